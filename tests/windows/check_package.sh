#!/usr/bin/env bash
# Checks build/windows/meteor-tools-windows.zip: the six programs, the same files as in bin/;
# the catalogues, the IMO working list and the demo data as byte copies of examples/; README.txt
# with CR LF line ends; nothing else; and programs that import only DLLs of Windows itself.
#   check_package.sh BUILD_WINDOWS REPO
set -euo pipefail
build=$1
repo=$2
zip="$build/meteor-tools-windows.zip"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

[ -f "$zip" ] || { echo "FAIL: no $zip" >&2; exit 1; }
unzip -q "$zip" -d "$unpacked"

expected="README.txt
examples/imo-excerpt/README.md
examples/imo-excerpt/magnitude.csv
examples/imo-excerpt/rate.csv
examples/imo-excerpt/session.csv
examples/imo-working-list/README.md
examples/imo-working-list/roje.kor
examples/imo-working-list/roje.tab
examples/magnitudes.txt
examples/report.txt
examples/roje.kor
examples/roje.tab
magdist.exe
popindex.exe
radiantmap.exe
showerchart.exe
showerid.exe
zhr.exe"
found=$(cd "$unpacked" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$found" = "$expected" ] || fail "the zip holds:"$'\n'"$found"$'\n'"expected:"$'\n'"$expected"

for program in showerid magdist showerchart popindex zhr radiantmap; do
  cmp -s "$unpacked/$program.exe" "$build/bin/$program.exe" || fail "$program.exe differs from bin/"
done
for file in roje.tab roje.kor report.txt magnitudes.txt imo-working-list/roje.tab \
            imo-working-list/roje.kor imo-working-list/README.md imo-excerpt/README.md \
            imo-excerpt/rate.csv imo-excerpt/session.csv imo-excerpt/magnitude.csv; do
  cmp -s "$unpacked/examples/$file" "$repo/examples/$file" || fail "examples/$file is no byte copy"
done

readme="$unpacked/README.txt"
lines=$(grep -c '' "$readme")
crlf=$(grep -c $'\r$' "$readme")
[ "$lines" -gt 10 ] || fail "README.txt has only $lines lines"
[ "$crlf" -eq "$lines" ] || fail "README.txt: $crlf of $lines lines end in CR LF"
grep -q $'\r\r' "$readme" && fail "README.txt has a doubled CR"
for demo in 'showerchart.exe report.txt' 'zhr.exe -c imo-working-list' 'radiantmap.exe report.txt'; do
  grep -qF "$demo" "$readme" || fail "README.txt does not show the demo line '$demo'"
done

bash "$repo/windows/check_imports.sh" "$unpacked" || fail "a program imports a DLL Windows lacks"

[ "$failures" -eq 0 ] && echo "the package holds what it should"
exit $((failures > 0))
