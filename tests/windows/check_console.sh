#!/usr/bin/env bash
# The programs in a Windows console, under Wine in a terminal (script(1) gives them one): names
# typed at showerid's questions, in double quotes and with Czech letters, open and create the
# files of those names (the console is read as wide characters), and Czech letters on the
# console show as letters (it is written as wide characters), from showerid's record layer and
# from showerchart's std::cout alike.  A program that waited for Enter here would not end.
#   check_console.sh BIN_DIR REPO
set -euo pipefail
bin=$(cd "$1" && pwd)
repo=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cp "$repo"/examples/{roje.tab,roje.kor} "$work/"
cp "$repo/examples/report.txt" "$work/Horáček 2024.txt"
cd "$work"

# Each answer is typed once the console reads keys (a terminal that has not been switched yet
# would turn the Enter into a line feed of the name); the input stays open while the program
# runs, so that the terminal does not end first.
typing() {
  sleep 8
  for answer in '"Horáček 2024.txt"' 'výsledky říjen.txt' 'chyby.txt'; do
    printf '%s\r' "$answer"
    sleep 3
  done
  sleep 60
}
shown=$(timeout 90 script -qec "wine '$bin/showerid.exe'" /dev/null < <(typing) | tr -d '\r' || true)
[ -f "výsledky říjen.txt" ] || fail "showerid made no \"výsledky říjen.txt\"; the console showed: $shown"
[ -f "chyby.txt" ] || fail "showerid made no \"chyby.txt\"; the console showed: $shown"
grep -q "^Fin" <<<"$shown" || fail "showerid did not end with Fin: $shown"
if grep -q "Press Enter" <<<"$shown"; then fail "showerid waited for Enter in a terminal"; fi

shown=$(timeout 60 script -qec "wine '$bin/showerchart.exe' -o 'charts Ř' 'Horáček 2024.txt'" /dev/null \
         < <(sleep 60) | tr -d '\r' || true)
grep -q -- "-> charts Ř/index.html" <<<"$shown" || fail "showerchart did not show \"charts Ř\": $shown"
[ -f "charts Ř/index.html" ] || fail "showerchart made no \"charts Ř/index.html\""

[ "$failures" -eq 0 ] && echo "names typed and letters shown in the console as they are"
exit $((failures > 0))
