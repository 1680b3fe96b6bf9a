#!/usr/bin/env bash
# Packs the Windows programs of BUILD/bin with the example catalogues, the demo report and
# README.txt into BUILD/meteor-tools-windows.zip.  Every text file gets CR LF line ends, so that
# Notepad of any Windows shows its lines.
#   package.sh BUILD
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
bash "$here/check_imports.sh" "$build/bin"

stage="$build/package"
rm -rf "$stage"
mkdir -p "$stage/examples/imo-working-list"
for program in showerid magdist showerchart popindex; do cp "$build/bin/$program.exe" "$stage/"; done
cp "$root"/examples/{roje.tab,roje.kor,report.txt,magnitudes.txt} "$stage/examples/"
cp "$root"/examples/imo-working-list/* "$stage/examples/imo-working-list/"
cp "$here/README.txt" "$stage/README.txt"
# CR LF for every line of every text file (a line that has one keeps it).
find "$stage" -type f ! -name '*.exe' -print0 | while IFS= read -r -d '' text; do
  sed -i 's/\r$//; s/$/\r/' "$text"
done

zip="$(cd "$build" && pwd)/meteor-tools-windows.zip"
rm -f "$zip"
(cd "$stage" && zip -q -X -r "$zip" .)
echo "packed $zip"
