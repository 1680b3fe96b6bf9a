#!/usr/bin/env bash
# Runs every fuzzing harness for a bounded time.
#
#   run_fuzzers.sh BUILD_DIR SECONDS [HARNESS...]
#
# BUILD_DIR is the fuzzing build (tests/fuzz with clang++); SECONDS the time each harness runs.
# Seed corpora are made anew from the repository's test inputs and examples on every run; what
# a harness finds beyond them is kept in BUILD_DIR/corpus/<harness>.  A crash, leak, hang or
# sanitizer report leaves its input in BUILD_DIR/artifacts/ and the log in BUILD_DIR/logs/,
# and the script ends with status 1.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
shift 2
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(record_fields report catalogue magdist showerchart zhr radiantmap decimal_conversion)

seeds="$build/seeds"
mkdir -p "$seeds" "$build/corpus" "$build/artifacts" "$build/logs"

# seed HARNESS: one seed file, its bytes from the standard input.
seed() {
  mkdir -p "$seeds/$1"
  cat > "$(mktemp "$seeds/$1/seed-XXXXXX")"
}

# byte N: the byte of value N.
byte() { printf "\\$(printf '%03o' "$1")"; }

make_record_fields_seeds() {
  local line layout
  # Lines of reports and catalogues through each input layout of the programs (mode 0).
  for line in "1995 08 12 13 Ondrejov" "   1 21530 1.0C    30.00 45.00 22.45 34.48X" \
              "PER  Jul 17 Aug 24  59 0" "Dec 28  225 +51" "A5" " -5" "12,3" "1.5E1 "; do
    for layout in 0 1 2 3 4 5 6; do
      { printf '\000'; byte "$layout"; printf '%s' "$line"; } | seed record_fields
    done
  done
  # Single input fields (mode 1): Iw and Fw.d of several widths.
  for line in "  1234" "1.5E1 " "1.5+1 " " 1..5 " " -5" "1 2" "-" "2.5" "  3." "+.25" "2147483648"; do
    printf '\001\001\003%s' "$line" | seed record_fields
    printf '\001\000\017%s' "$line" | seed record_fields
  done
  # Single output fields (mode 2): integers, decimal fractions and bit patterns.
  printf '\002\001\003\000\000\003\350' | seed record_fields
  printf '\002\000\020\000\001\000\000\000\031' | seed record_fields
  printf '\002\000\021\001\177\357\377\377\377\377\377\377' | seed record_fields
  printf '\002\000\021\001\200\000\000\000\000\000\000\001' | seed record_fields
  # Program output layouts (mode 3).
  for layout in 0 6 14 18; do
    { printf '\003\377'; byte "$layout"; printf '\000\000\000\014\000\000\120\062%s' "ABCDEFGHIJKLMNOPQRSTUVWXYZ"; } | seed record_fields
  done
}

make_report_seeds() {
  local file
  for file in "$root"/tests/programs/cases/report_*/input/*; do
    [ -f "$file" ] && seed report < "$file"
  done
  return 0
}

# showerchart reads the reports showerid reads: the same seeds (and dictionary), and the demo.
make_showerchart_seeds() {
  local file
  for file in "$root"/tests/programs/cases/report_*/input/* "$root"/examples/report.txt; do
    [ -f "$file" ] && seed showerchart < "$file"
  done
  return 0
}

# radiantmap reads the same reports; the demo and a night of a few meteors are mapped.
make_radiantmap_seeds() {
  local file
  for file in "$root"/tests/programs/cases/report_*/input/* "$root"/examples/report.txt \
              "$root"/tests/programs/cases/radiantmap_*/input/*; do
    [ -f "$file" ] && seed radiantmap < "$file"
  done
  head -n 11 "$root/examples/report.txt" | seed radiantmap
  return 0
}

make_catalogue_seeds() {
  local case_dir tab kor
  for case_dir in "$root"/tests/programs/fixtures/catalogue "$root"/tests/programs/cases/catalogue_*/input; do
    tab="$case_dir/roje.tab"
    kor="$case_dir/roje.kor"
    [ -f "$tab" ] || tab="$root/tests/programs/fixtures/catalogue/roje.tab"
    [ -f "$kor" ] || kor="$root/tests/programs/fixtures/catalogue/roje.kor"
    { cat "$tab"; printf '\000'; cat "$kor"; } | seed catalogue
  done
}

make_magdist_seeds() {
  local case_dir file answer
  for case_dir in "$root"/tests/programs/cases/magdist_* "$root"/tests/programs/cases/demo_magdist; do
    answer="$(head -n 1 "$case_dir/stdin" 2>/dev/null || true)"
    for file in "$case_dir"/input/*; do
      [ -f "$file" ] || continue
      { printf '\001%s\n' "$answer"; cat "$file"; } | seed magdist
      { printf '\000\015\022'; cat "$file"; } | seed magdist
    done
  done
  { printf '\001%s\n' "$(cat "$root/examples/magdist_columns.txt")"; cat "$root/examples/magnitudes.txt"; } | seed magdist
}

# zhr reads up to three IMO files separated by NUL bytes, after a byte of options.
make_zhr_seeds() {
  local case_dir excerpt="$root/examples/imo-excerpt"
  { printf '\000'; head -c 20000 "$excerpt/rate.csv"; printf '\000'; cat "$excerpt/session.csv";
    printf '\000'; head -c 12000 "$excerpt/magnitude.csv"; } | seed zhr
  { printf '\003'; cat "$excerpt/session.csv"; printf '\000'; head -c 8000 "$excerpt/rate.csv"; } | seed zhr
  for case_dir in "$root"/tests/programs/cases/zhr_*/input; do
    [ -d "$case_dir" ] || continue
    { printf '\005'; local first=1 file
      for file in "$case_dir"/*.csv; do
        [ -f "$file" ] || continue
        [ "$first" = 1 ] || printf '\000'
        first=0
        cat "$file"
      done; } | seed zhr
  done
}

failed=0
passed=0
# Texts of numbers, the forms the reader knows and some it must refuse, each followed by the
# bytes of a double and a precision.
make_decimal_conversion_seeds() {
  local text
  for text in "0" "-0" "1.5" "2.675" "1e308" "1.7976931348623159e308" "4.9406564584124654e-324" \
              "2.4703282292062327e-324" "9007199254740993" ".5" "5." "1e" "1e+" "inf" "-nan(x)" \
              "0.1000000000000000055511151231257827021181583404541015625" "+1" " 1" "12abc"; do
    printf '%s' "$text" | seed decimal_conversion
  done
  printf '\x00\x00\x00\x00\x00\x00\x04\x40\x02\x00' | seed decimal_conversion  # 2.5, 2 decimals
  printf '\x9a\x99\x99\x99\x99\x99\xb9\x3f\x0f\x01' | seed decimal_conversion  # 0.1, 15 digits
}

for harness in "${harnesses[@]}"; do
  binary="$build/tests/fuzz/${harness}_fuzzer"
  if [ ! -x "$binary" ]; then
    echo "fuzz $harness: no harness $binary (build the target 'fuzzers' first)"
    failed=$((failed + 1))
    continue
  fi
  rm -rf "${seeds:?}/$harness"
  "make_${harness}_seeds"
  corpus="$build/corpus/$harness"
  mkdir -p "$corpus"
  log="$build/logs/$harness.log"
  dictionary=()
  [ -f "$root/tests/fuzz/$harness.dict" ] && dictionary=(-dict="$root/tests/fuzz/$harness.dict")
  [ "$harness" = showerchart ] && dictionary=(-dict="$root/tests/fuzz/report.dict")
  [ "$harness" = radiantmap ] && dictionary=(-dict="$root/tests/fuzz/report.dict")
  # Every night of a report is a chart of tens of kB drawn under the sanitizers: 64 kB of
  # empty nights (1,400 charts) take most of the timeout, 16 kB a few seconds.
  max_len=65536
  [ "$harness" = showerchart ] && max_len=16384
  [ "$harness" = radiantmap ] && max_len=16384
  # The harnesses work in a scratch folder of their own: every path given them is absolute.
  start=$(date +%s)
  if "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len="$max_len" \
       -print_final_stats=1 -artifact_prefix="$build/artifacts/$harness-" "${dictionary[@]}" \
       "$corpus" "$seeds/$harness" > "$log" 2>&1; then
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
    echo "fuzz $harness: $runs inputs in $(( $(date +%s) - start )) s, corpus $(ls "$corpus" | wc -l) files, no fault"
    passed=$((passed + 1))
  else
    echo "fuzz $harness: FAULT (log $log, inputs in $build/artifacts/)"
    tail -n 60 "$log"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
