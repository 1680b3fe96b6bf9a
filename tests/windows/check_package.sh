#!/usr/bin/env bash
# Checks build/windows/meteor-tools-windows.zip: the six programs, the same files as in bin/;
# the catalogues, the IMO working list, the IMO excerpt and the demo data as the lines of
# examples/; every text file with CR LF line ends; a README.txt that tells what a new user must
# know; nothing else; and programs that import only DLLs of Windows itself.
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
# The examples hold the lines of examples/, each ended by CR LF.
for file in roje.tab roje.kor report.txt magnitudes.txt imo-working-list/roje.tab \
            imo-working-list/roje.kor imo-working-list/README.md imo-excerpt/README.md \
            imo-excerpt/rate.csv imo-excerpt/session.csv imo-excerpt/magnitude.csv; do
  cmp -s "$unpacked/examples/$file" <(sed 's/\r$//; s/$/\r/' "$repo/examples/$file") ||
    fail "examples/$file does not hold the lines of examples/$file with CR LF"
done

# Every text file has CR LF line ends, none doubled.
readme="$unpacked/README.txt"
[ "$(grep -c '' "$readme")" -gt 10 ] || fail "README.txt has only $(grep -c '' "$readme") lines"
while IFS= read -r -d '' text; do
  lines=$(grep -c '' "$text")
  crlf=$(grep -c $'\r$' "$text" || true)
  [ "$crlf" -eq "$lines" ] || fail "${text#"$unpacked"/}: $crlf of $lines lines end in CR LF"
  if grep -q $'\r\r' "$text"; then fail "${text#"$unpacked"/} has a doubled CR"; fi
done < <(find "$unpacked" -type f ! -name '*.exe' -print0)
for topic in 'roje.tab' 'UNIT 10?' 'UNIT 11?' 'UNIT 12?' '64-bit' 'cmd'; do
  grep -qF "$topic" "$readme" || fail "README.txt does not speak of $topic"
done
for demo in 'showerchart.exe report.txt' 'zhr.exe -c imo-working-list' 'radiantmap.exe report.txt'; do
  grep -qF "$demo" "$readme" || fail "README.txt does not show the demo line '$demo'"
done

bash "$repo/windows/check_imports.sh" "$unpacked" || fail "a program imports a DLL Windows lacks"

[ "$failures" -eq 0 ] && echo "the package holds what it should"
exit $((failures > 0))
