#!/usr/bin/env bash
# Runs the programs on the example data, in a fresh copy of examples/ under the build folder,
# and shows what they print and write.
#   run_demo.sh [BUILD]                       the programs of a build folder, into BUILD/demo
#   run_demo.sh --installed BIN DEMO_FOLDER   installed programs (the Debian package: /usr/bin),
#                                             with the examples beside this script
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = "--installed" ]; then
  bin=$(cd "$2" && pwd)
  program() { echo "$bin/$1"; }
  demo=$3
else
  build=$(cd "${1:-build/release}" && pwd)
  program() { echo "$build/$1/$1"; }
  demo="$build/demo"
fi
rm -rf "$demo"
mkdir -p "$demo"
demo=$(cd "$demo" && pwd)
cp "$here"/roje.tab "$here"/roje.kor "$here"/report.txt "$here"/magnitudes.txt "$here"/magdist_columns.txt "$demo"/
cp -r "$here"/imo-working-list "$here"/imo-excerpt "$demo"/
cd "$demo"

show() {
  echo "---------------- $1"
  if [ -f "$1" ]; then tr -d '\r' < "$1"; else echo "(no such file)"; fi
}

echo "================ showerid report.txt results.txt errors.txt"
"$(program showerid)" report.txt results.txt errors.txt
show results.txt
show errors.txt

echo
echo "================ showerchart report.txt   (the same report on sky charts, and as one CSV table)"
"$(program showerchart)" report.txt
echo "---------------- charts/associations.csv, the first lines:"
head -n 8 charts/associations.csv
echo
echo "================ showerchart -c imo-working-list -o charts-imo report.txt   (the IMO working list)"
"$(program showerchart)" -c imo-working-list -o charts-imo report.txt
echo
echo "Open the charts in a browser:"
echo "  file://$demo/charts/index.html"
echo "  file://$demo/charts-imo/index.html"

echo
echo "================ magdist magnitudes.txt tables.txt   (columns typed: $(cat magdist_columns.txt))"
"$(program magdist)" magnitudes.txt tables.txt < magdist_columns.txt
echo
show tables.txt

echo
echo "================ popindex tables.txt --csv popindex.csv --svg popindex-charts"
"$(program popindex)" tables.txt --csv popindex.csv --svg popindex-charts
show popindex.csv
echo "---------------- the charts of popindex, one per section:"
for chart in popindex-charts/*.svg; do echo "$demo/$chart"; done

echo
echo "================ zhr -c imo-working-list imo-excerpt/*.csv --csv zhr.csv --svg zhr-charts   (the IMO's CSV files)"
"$(program zhr)" -c imo-working-list imo-excerpt/rate.csv imo-excerpt/session.csv \
  imo-excerpt/magnitude.csv --csv zhr.csv --svg zhr-charts
show zhr.csv
echo
echo "================ zhr ... --shower PER --shower SDA --bin 0.25 --r SDA=2.5   (finer bins, r given for SDA)"
"$(program zhr)" -c imo-working-list imo-excerpt/rate.csv imo-excerpt/session.csv \
  imo-excerpt/magnitude.csv --shower PER --shower SDA --bin 0.25 --r SDA=2.5 --svg zhr-charts-fine
echo
echo "================ zhr ... --shower PER --fit zhr-fit.csv --observers zhr-observers.csv --svg zhr-charts-fit   (the fitted profile, every observer against it)"
"$(program zhr)" -c imo-working-list imo-excerpt/rate.csv imo-excerpt/session.csv \
  imo-excerpt/magnitude.csv --shower PER --fit zhr-fit.csv --observers zhr-observers.csv --svg zhr-charts-fit
show zhr-fit.csv
show zhr-observers.csv
echo "---------------- the charts of zhr, one per shower and return:"
for chart in zhr-charts/*.svg zhr-charts-fine/*.svg zhr-charts-fit/*.svg; do echo "$demo/$chart"; done

echo
echo "================ radiantmap report.txt   (the radiants the plotted meteors show by themselves)"
"$(program radiantmap)" report.txt
show radiants/radiants.csv
echo "Open the maps in a browser:"
echo "  file://$demo/radiants/index.html"
echo
echo "The files are in $demo"
