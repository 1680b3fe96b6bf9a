#!/usr/bin/env bash
# Packs the Windows programs of BUILD/bin with the example catalogues, the demo report and
# README.txt (CRLF line ends) into BUILD/meteor-tools-windows.zip.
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
sed 's/$/\r/' "$here/README.txt" > "$stage/README.txt"

zip="$(cd "$build" && pwd)/meteor-tools-windows.zip"
rm -f "$zip"
(cd "$stage" && zip -q -X -r "$zip" .)
echo "packed $zip"
