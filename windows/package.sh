#!/usr/bin/env bash
# Packs the six Windows programs of BUILD/bin with the example catalogues, the demo report and
# magnitudes, the IMO excerpt and README.txt into BUILD/meteor-tools-windows.zip.  Every text file
# gets CR LF line ends, so that Notepad of any Windows shows its lines.
#   package.sh BUILD
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
bash "$here/check_imports.sh" "$build/bin"

stage="$build/package"
rm -rf "$stage"
mkdir -p "$stage/examples/imo-working-list" "$stage/examples/imo-excerpt"
for program in showerid magdist showerchart popindex zhr radiantmap; do cp "$build/bin/$program.exe" "$stage/"; done
cp "$root"/examples/{roje.tab,roje.kor,report.txt,magnitudes.txt} "$stage/examples/"
cp "$root"/examples/imo-working-list/* "$stage/examples/imo-working-list/"
cp "$root"/examples/imo-excerpt/* "$stage/examples/imo-excerpt/"
cp "$here/README.txt" "$stage/README.txt"
# CR LF for every line of every text file (a line that has one keeps it).
find "$stage" -type f ! -name '*.exe' -print0 | while IFS= read -r -d '' text; do
  sed -i 's/\r$//; s/$/\r/' "$text"
done

# The same zip from the same commit: every entry with the commit's time (SOURCE_DATE_EPOCH when
# set; zip keeps local time, so the clock is UTC), fixed permissions, no extra fields, no folder
# entries, names in byte order.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)}
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$stage"/*.exe
find "$stage" -exec touch -h -d "@$epoch" {} +
zip="$(cd "$build" && pwd)/meteor-tools-windows.zip"
rm -f "$zip"
(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | TZ=UTC zip -q -X -D "$zip" -@)
echo "packed $zip"
