#!/usr/bin/env bash
# Measures showerid and magdist on large generated inputs and prints one table of figures,
# ratios and targets.  Usage: bench/run_bench.sh BUILD_DIR   (a Release build with the bench
# targets, as `make bench` makes it).  A target that is not met is reported, never an error.
set -uo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)
inputs="$build/bench_inputs"
work="$build/bench_run"
mkdir -p "$inputs" "$work"

generate="$build/bench/generate_inputs"
timed="$build/bench/run_timed"
shim="$build/bench/libmeteor_alloc_count.so"
kernel="$build/bench/association_bench"
showerid="$build/showerid/showerid"
magdist="$build/magdist/magdist"
showerchart="$build/showerchart/showerchart"

for tool in "$generate" "$timed" "$shim" "$kernel"; do
  if [ ! -e "$tool" ]; then
    echo "missing $tool: build the bench targets first (make bench)" >&2
    exit 2
  fi
done

# ---------------------------------------------------------------- inputs
# Made again only when the generator or the catalogue is newer than the file.
make_input() {  # file, then the generator's arguments
  local file=$1
  shift
  if [ -s "$file" ] && [ "$file" -nt "$generate" ] && [ "$file" -nt "$repo/examples/roje.tab" ]; then
    return
  fi
  "$generate" "$@" >> "$work/generate.log" || { echo "generating $file failed" >&2; exit 1; }
}

echo "Generating inputs in $inputs ..."
: > "$work/generate.log"
catalogue="$repo/examples/roje.tab"
make_input "$inputs/report_1m.obs" report "$catalogue" 1000000 1 "$inputs/report_1m.txt" "$inputs/report_1m.obs"
make_input "$inputs/report_100k.txt" report "$catalogue" 100000 2 "$inputs/report_100k.txt"
make_input "$inputs/report_10k.txt" report "$catalogue" 10000 3 "$inputs/report_10k.txt"
make_input "$inputs/quiet_1m.txt" quiet "$catalogue" 1000000 4 "$inputs/quiet_1m.txt"
make_input "$inputs/magnitudes_1m.txt" magdist 1000000 5 "$inputs/magnitudes_1m.txt"
echo "5 10" > "$inputs/magdist_columns.txt"

# ---------------------------------------------------------------- helpers
value_of() {  # key, text of "key=value" words
  sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<< "$2"
}
calc() {  # an awk expression of numbers
  awk "BEGIN { printf \"%s\", $1 }"
}
holds() {  # an awk condition: prints met or NOT met
  if [ "$(awk "BEGIN { print (($1) ? 1 : 0) }")" = 1 ]; then echo "met"; else echo "NOT met"; fi
}

# A fresh folder with the catalogue, for one program run.
fresh_folder() {
  local folder="$work/$1"
  rm -rf "$folder"
  mkdir -p "$folder"
  cp "$repo/examples/roje.tab" "$repo/examples/roje.kor" "$folder/"
  echo "$folder"
}

# Runs showerid RUNS times on a report in a fresh folder; prints run_timed's line and checks that
# it ended with its stop word and exit status 0.
time_showerid() {  # name, runs, report, extra run_timed options...
  local name=$1 runs=$2 report=$3
  shift 3
  local folder line
  folder=$(fresh_folder "$name")
  line=$("$timed" -n "$runs" -C "$folder" -o "$folder/console.txt" "$@" -- \
         "$showerid" "$report" results.txt errors.txt)
  if [ "$(value_of status "$line")" != 0 ] || ! tail -n 1 "$folder/console.txt" | grep -qx 'Fin'; then
    echo "showerid on $report did not end with Fin (see $folder)" >&2
    line="failed $line"
  fi
  echo "$line"
}

rows=()
row() {  # measurement | figure | ratio | target | result
  rows+=("$1|$2|$3|$4|$5")
}
not_measured() {  # measurement, target, why
  row "$1" "n/a: $3" "" "$2" "not measured"
}

# ---------------------------------------------------------------- showerid end to end
echo "Timing showerid end to end (best of 5 at N = 1,000,000, of 3 below) ..."
sid_1m=""
if [ -x "$showerid" ]; then
  sid_1m=$(time_showerid showerid_1m 5 "$inputs/report_1m.txt")
  sid_100k=$(time_showerid showerid_100k 3 "$inputs/report_100k.txt")
  sid_10k=$(time_showerid showerid_10k 3 "$inputs/report_10k.txt")
fi
if [ -z "$sid_1m" ] || [[ "$sid_1m" == failed* ]]; then
  not_measured "showerid end to end, N = 1,000,000" "" "showerid did not run through"
  sid_ok=0
else
  sid_ok=1
  t_1m=$(value_of seconds "$sid_1m")
  rate_1m=$(calc "1000000 / $t_1m")
  row "showerid end to end, N = 1,000,000" "$(calc "sprintf(\"%.0f meteors/s (%.3f s)\", $rate_1m, $t_1m)")" "" "" ""
fi

# ---------------------------------------------------------------- showerchart beside showerid
# Runs showerchart RUNS times on a report in a fresh folder with the catalogue; prints
# run_timed's line, marked failed unless it ended with status 0 and its summary line.
time_showerchart() {  # name, runs, report
  local name=$1 runs=$2 report=$3
  local folder line
  folder=$(fresh_folder "$name")
  line=$("$timed" -n "$runs" -C "$folder" -o "$folder/console.txt" -- \
         "$showerchart" -o charts "$report")
  if [ "$(value_of status "$line")" != 0 ] || ! grep -q ' -> charts/index.html$' "$folder/console.txt"; then
    echo "showerchart on $report did not run through (see $folder)" >&2
    line="failed $line"
  fi
  echo "$line"
}

if [ -x "$showerchart" ] && [ "$sid_ok" = 1 ]; then
  echo "Timing showerchart beside showerid (best of 3) ..."
  chart_1m=$(time_showerchart showerchart_1m 3 "$inputs/report_1m.txt")
  chart_100k=$(time_showerchart showerchart_100k 3 "$inputs/report_100k.txt")
  if [[ "$chart_1m" == failed* ]] || [[ "$chart_100k" == failed* ]]; then
    not_measured "showerchart end to end, N = 1,000,000" "<= 3 x showerid" "showerchart did not run through"
  else
    tc_1m=$(value_of seconds "$chart_1m")
    ratio=$(calc "$tc_1m / $t_1m")
    row "showerchart end to end, N = 1,000,000 (showerid $(calc "sprintf(\"%.3f\", $t_1m)") s)" \
        "$(calc "sprintf(\"%.0f meteors/s (%.3f s)\", 1000000 / $tc_1m, $tc_1m)")" \
        "$(calc "sprintf(\"%.2f\", $ratio)") x" "<= 3 x showerid" "$(holds "$ratio <= 3")"
    crss_100k=$(value_of maxrss_kb "$chart_100k")
    crss_1m=$(value_of maxrss_kb "$chart_1m")
    ratio=$(calc "$crss_1m / $crss_100k")
    row "peak resident memory of showerchart, N = 100,000 / 1,000,000" \
        "$(calc "sprintf(\"%.2f MiB / %.2f MiB\", $crss_100k / 1024, $crss_1m / 1024)")" \
        "$(calc "sprintf(\"%.3f\", $ratio)")" "within 10 %" "$(holds "$ratio >= 0.9 && $ratio <= 1.1")"
  fi
else
  not_measured "showerchart end to end, N = 1,000,000" "<= 3 x showerid" "showerchart or showerid did not run"
fi

# ---------------------------------------------------------------- the chart of a large night
# A generated night of 10,000 meteors drawn to an SVG: its size against 5 MB, and whether
# headless Chromium renders it (a screenshot of the whole chart), with the time it takes.
chart_bench="$build/bench/chart_bench"
chart_folder="$work/chart_10k"
rm -rf "$chart_folder"
mkdir -p "$chart_folder"
if [ -x "$chart_bench" ] && chart_line=$("$chart_bench" 10000 11 "$chart_folder/night.svg"); then
  chart_bytes=$(value_of bytes "$chart_line")
  row "night chart of 10,000 meteors, SVG size" \
      "$(calc "sprintf(\"%.2f MB (%d bytes), drawn in %.3f s\", $chart_bytes / 1e6, $chart_bytes, $(value_of seconds "$chart_line"))")" \
      "" "under 5 MB" "$(holds "$chart_bytes < 5000000")"
  if command -v chromium > /dev/null; then
    echo "Rendering the chart of 10,000 meteors with Chromium ..."
    sandbox=()
    [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
    render=$("$timed" -n 1 -C "$chart_folder" -o "$chart_folder/chromium.txt" -- \
             chromium --headless "${sandbox[@]}" --disable-gpu --no-first-run \
             --disable-background-networking --disable-component-update --disable-sync \
             --user-data-dir="$chart_folder/profile" --screenshot="$chart_folder/night.png" \
             --window-size=1240,960 "file://$chart_folder/night.svg")
    if [ "$(value_of status "$render")" = 0 ] && [ -s "$chart_folder/night.png" ]; then
      row "Chromium renders the chart of 10,000 meteors" \
          "$(calc "sprintf(\"rendered in %.2f s\", $(value_of seconds "$render"))")" "" \
          "renders" "met"
    else
      row "Chromium renders the chart of 10,000 meteors" "no screenshot (see $chart_folder)" "" \
          "renders" "NOT met"
    fi
  else
    not_measured "Chromium renders the chart of 10,000 meteors" "renders" "chromium is not installed"
  fi
else
  not_measured "night chart of 10,000 meteors, SVG size" "under 5 MB" "chart_bench did not run"
fi

# ---------------------------------------------------------------- association kernel
echo "Running the association kernel benchmark ..."
kernel_folder=$(fresh_folder kernel)
kernel_json="$kernel_folder/association.json"
(cd "$kernel_folder" && "$kernel" --observations="$inputs/report_1m.obs" \
   --benchmark_out="$kernel_json" --benchmark_out_format=json > console.txt 2> stderr.txt)
json_value() {  # field of the "min" aggregate
  if command -v jq > /dev/null; then
    jq -r ".benchmarks[] | select(.aggregate_name == \"min\") | .$1" "$kernel_json"
  else
    python3 -c "import json,sys; print([b for b in json.load(open(sys.argv[1]))['benchmarks'] if b.get('aggregate_name') == 'min'][0][sys.argv[2]])" "$kernel_json" "$1"
  fi
}
if [ -s "$kernel_json" ]; then
  k_ms=$(json_value real_time)
  k_meteors=$(json_value meteors)
  k_tests=$(json_value radiant_tests)
  k_rate=$(calc "$k_meteors / ($k_ms / 1000)")
  k_ns=$(calc "$k_ms * 1e6 / $k_tests")
  figure=$(calc "sprintf(\"%.0f meteors/s (%.3f s), %.1f ns per meteor-radiant test\", $k_rate, $k_ms / 1000, $k_ns)")
  echo "  kernel: $k_meteors meteors, $k_tests meteor-radiant tests ($(calc "sprintf(\"%.2f\", $k_tests / $k_meteors)") per meteor)"
  if [ "$sid_ok" = 1 ]; then
    ratio=$(calc "$t_1m / ($k_ms / 1000)")
    row "associateMeteor alone, the same meteors in memory" "$figure" \
        "$(calc "sprintf(\"%.3f\", $ratio)") x" "showerid <= 1.3 x kernel" "$(holds "$ratio <= 1.3")"
  else
    row "associateMeteor alone, the same meteors in memory" "$figure" "" "showerid <= 1.3 x kernel" "not measured"
  fi
else
  not_measured "associateMeteor alone, the same meteors in memory" "showerid <= 1.3 x kernel" \
      "the kernel benchmark failed (see $kernel_folder)"
fi

# ---------------------------------------------------------------- the record layer
# Records per second of the record layer alone (bench/record_io_bench.cpp, Google Benchmark):
# meteor lines read through their layout, result lines written through theirs.
record_bench="$build/bench/record_io_bench"
if [ -x "$record_bench" ] && records=$("$record_bench" --benchmark_format=csv 2> "$work/record_io_bench.log"); then
  for case in readMeteorLines:"record layer, meteor lines read" writeResultLines:"record layer, result lines written"; do
    per_second=$(awk -F, -v name="\"${case%%:*}\"" '
      $1 == "name" { for (i = 1; i <= NF; ++i) if ($i == "items_per_second") column = i; next }
      $1 == name { print $column }' <<<"$records")
    row "${case#*:}" "$(calc "sprintf(\"%.2f million records/s\", ${per_second:-0} / 1e6)")" "" "" ""
  done
else
  not_measured "record layer throughput" "" "record_io_bench did not run (see $work/record_io_bench.log)"
fi

# ---------------------------------------------------------------- heap and resident memory
if [ "$sid_ok" = 1 ]; then
  echo "Counting heap allocations ..."
  count_allocations() {  # name, report
    local file="$work/allocations_$1.txt"
    rm -f "$file"
    time_showerid "alloc_$1" 1 "$2" -e "LD_PRELOAD=$shim" -e "METEOR_ALLOC_COUNT_FILE=$file" > /dev/null
    value_of allocations "$(cat "$file" 2> /dev/null)"
  }
  a_10k=$(count_allocations 10k "$inputs/report_10k.txt")
  a_1m=$(count_allocations 1m "$inputs/report_1m.txt")
  if [ -n "$a_10k" ] && [ -n "$a_1m" ]; then
    row "heap allocations of showerid, N = 10,000 / 1,000,000" "$a_10k / $a_1m" "" \
        "the same for both" "$(holds "$a_10k == $a_1m")"
  else
    not_measured "heap allocations of showerid, N = 10,000 / 1,000,000" "the same for both" \
        "no count written at exit"
  fi
  rss_10k=$(value_of maxrss_kb "$sid_10k")
  rss_1m=$(value_of maxrss_kb "$sid_1m")
  row "peak resident memory of showerid, N = 10,000 / 1,000,000" \
      "$(calc "sprintf(\"%.2f MiB / %.2f MiB\", $rss_10k / 1024, $rss_1m / 1024)")" "" \
      "under 8 MiB" "$(holds "$rss_10k < 8192 && $rss_1m < 8192")"

  # ---------------------------------------------------------------- linear growth
  t_100k=$(value_of seconds "$sid_100k")
  rate_100k=$(calc "100000 / $t_100k")
  ratio=$(calc "$rate_1m / $rate_100k")
  row "showerid meteors/s, N = 100,000 / 1,000,000" \
      "$(calc "sprintf(\"%.0f / %.0f\", $rate_100k, $rate_1m)")" \
      "$(calc "sprintf(\"%.3f\", $ratio)")" "within 10 %" "$(holds "$ratio >= 0.9 && $ratio <= 1.1")"

  # ---------------------------------------------------------------- instructions
  if command -v valgrind > /dev/null; then
    echo "Counting instructions with callgrind (N = 10,000) ..."
    cg_folder=$(fresh_folder callgrind_10k)
    (cd "$cg_folder" && valgrind --tool=callgrind --callgrind-out-file=callgrind.out \
       "$showerid" "$inputs/report_10k.txt" results.txt errors.txt > console.txt 2> valgrind.txt)
    ir=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$cg_folder/callgrind.out" 2> /dev/null)
    if [ -n "$ir" ]; then
      row "instructions per meteor (callgrind, N = 10,000)" \
          "$(calc "sprintf(\"%.0f (%.0f in all)\", $ir / 10000, $ir)")" "" "" ""
    else
      not_measured "instructions per meteor (callgrind, N = 10,000)" "" "callgrind gave no total"
    fi
  else
    row "instructions per meteor (callgrind, N = 10,000)" "skipped: valgrind is not installed" "" "" ""
  fi
else
  not_measured "heap allocations of showerid, N = 10,000 / 1,000,000" "the same for both" "showerid did not run through"
  not_measured "peak resident memory of showerid" "under 8 MiB" "showerid did not run through"
  not_measured "showerid meteors/s, N = 100,000 / 1,000,000" "within 10 %" "showerid did not run through"
fi

# ---------------------------------------------------------------- the page
# The page (make web) in headless Chromium beside the native programs of this build, over the
# report of 100,000 meteors.
page="$repo/build/web/meteor-tools.html"
# Its size, what an observer downloads: at most 3 MiB with all its programs.
if [ -f "$page" ]; then
  bytes=$(stat -c %s "$page")
  row "the page meteor-tools.html, its size" \
      "$(calc "sprintf(\"%.2f MiB (%d bytes)\", $bytes / 1048576, $bytes)")" "" \
      "at most 3 MiB" "$(holds "$bytes <= 3 * 1048576")"
else
  not_measured "the page meteor-tools.html, its size" "at most 3 MiB" "no page: make web builds it"
fi
# The programs in the page beside the same programs natively on one thread (--threads 1, or
# held to one core where a program has no such option): showerid and showerchart over the
# report of 100,000 meteors, zhr over ten years of exports (250,000 rate rows, made here as
# the zhr section below uses them), radiantmap over one night of 260 meteors at its defaults;
# and how soon the console of a radiantmap run shows its first progress line after Run.
if [ -f "$page" ] && command -v node > /dev/null && [ -x "$showerid" ] && [ -x "$showerchart" ]; then
  echo "Timing the page beside the native programs (best of 3) ..."
  npm_dir="$repo/build/web/npm"
  mkdir -p "$npm_dir"
  cp "$repo/tests/web/package.json" "$repo/tests/web/package-lock.json" "$npm_dir/"
  page_options=()
  if [ -x "$build/bench/imo_generator" ]; then
    mkdir -p "$inputs/imo_10y"
    if [ ! -s "$inputs/imo_10y/rate.csv" ] || [ "$build/bench/imo_generator" -nt "$inputs/imo_10y/rate.csv" ]; then
      "$build/bench/imo_generator" 10 250000 100000 17 "$inputs/imo_10y" >> "$work/generate.log"
    fi
    page_options+=(--imo "$inputs/imo_10y")
  fi
  if [ -x "$build/bench/radiantmap_report" ]; then
    [ -s "$inputs/radiantmap_1x260.txt" ] ||
      "$build/bench/radiantmap_report" "$inputs/radiantmap_1x260.txt" 11 1 200 46,58,59,60
    page_options+=(--radiantmap-report "$inputs/radiantmap_1x260.txt")
  fi
  page_figures=""
  if (cd "$npm_dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) > "$work/page_npm.log" 2>&1; then
    page_figures=$(NODE_PATH="$npm_dir/node_modules" node "$repo/bench/page_bench.js" --page "$page" \
      --native "$build" --catalogue "$repo/examples" --report "$inputs/report_100k.txt" "${page_options[@]}" \
      2> "$work/page_bench.log" | tr '\n' ' ')
  fi
  if [ -n "$(value_of page_bytes "$page_figures")" ]; then
    ready=$(value_of ready_ms_median "$page_figures")
    row "the page opened from disk until meteorTools.ready (median of 5)" \
        "$ready ms (worst $(value_of ready_ms_worst "$page_figures") ms)" "" "under 2 s" "$(holds "$ready < 2000")"
    # The page has one thread: it is held against the native program on one thread.
    for entry in "showerid:N = 100,000::" "showerchart:N = 100,000:within 3 x:3" \
                 "zhr:250,000 rate rows:within 2 x:2" "radiantmap:260 meteors at the defaults:within 2 x:2"; do
      IFS=: read -r program what target factor <<< "$entry"
      in_page=$(value_of "${program}_page_s" "$page_figures")
      one_thread=$(value_of "${program}_native_one_thread_s" "$page_figures")
      natively=$(value_of "${program}_native_s" "$page_figures")
      if [ -z "$in_page" ]; then
        not_measured "$program, $what: in the page / native on one thread" "$target" "no input (the bench build makes it)"
        continue
      fi
      verdict=""
      [ -n "$factor" ] && verdict=$(holds "$in_page <= $factor * $one_thread")
      row "$program, $what: in the page / native on one thread" "$in_page s / $one_thread s" \
          "$(calc "sprintf(\"%.2f\", $in_page / $one_thread)")" "$target" "$verdict"
      row "$program, $what: native on all threads" "$natively s" "" "" ""
    done
    in_page=$(value_of radiantmap_page_s "$page_figures")
    [ -n "$in_page" ] && row "radiantmap in the page: one night of 260 meteors at the defaults" \
        "$in_page s" "" "at most 4 s" "$(holds "$in_page <= 4")"
    first=$(value_of radiantmap_first_progress_ms "$page_figures")
    row "radiantmap in the page: its first progress line after Run (median of 3)" "$first ms" "" \
        "within 1 s" "$(holds "$first <= 1000")"
  else
    not_measured "the page beside the native programs" "" "page_bench.js failed (see $work/page_bench.log)"
  fi
else
  not_measured "the page beside the native programs" "" "no page: make web builds it"
fi

# ---------------------------------------------------------------- zhr over ten years of IMO data
# Seeded exports of 1 and 10 years (25,000 and 250,000 rate rows, 10,000 and 100,000 magnitude
# rows), profiled with the IMO working list.  Memory: every shower profiled, and none (--shower
# with a code no row has), so that what the files cost apart from the rows kept shows.
zhr="$build/zhr/zhr"
imo_generator="$build/bench/imo_generator"
time_zhr() {  # name, runs, folder of the exports, extra options...
  local name=$1 runs=$2 data=$3
  shift 3
  local folder line
  folder="$work/$name"
  rm -rf "$folder"
  mkdir -p "$folder"
  line=$("$timed" -n "$runs" -C "$folder" -o "$folder/console.txt" -- "$zhr" \
         -c "$repo/examples/imo-working-list" "$data/rate.csv" "$data/magnitude.csv" \
         "$data/session.csv" "$@")
  if [ "$(value_of status "$line")" != 0 ] || ! grep -q '^Skipped rows' "$folder/console.txt"; then
    echo "zhr on $data did not run through (see $folder)" >&2
    line="failed $line"
  fi
  echo "$line"
}
if [ -x "$zhr" ] && [ -x "$imo_generator" ]; then
  echo "Timing zhr over 1 and 10 years of IMO data (best of 3) ..."
  for years in 1 10; do
    data="$inputs/imo_${years}y"
    mkdir -p "$data"
    if [ ! -s "$data/rate.csv" ] || [ "$imo_generator" -nt "$data/rate.csv" ]; then
      "$imo_generator" "$years" "$((years * 25000))" "$((years * 10000))" 17 "$data" >> "$work/generate.log"
    fi
  done
  zhr_10=$(time_zhr zhr_10y 3 "$inputs/imo_10y")
  zhr_1=$(time_zhr zhr_1y 3 "$inputs/imo_1y")
  zhr_10_fit=$(time_zhr zhr_10y_fit 3 "$inputs/imo_10y" --fit fit.csv --observers observers.csv)
  zhr_10_none=$(time_zhr zhr_10y_none 1 "$inputs/imo_10y" --shower NONE)
  zhr_1_none=$(time_zhr zhr_1y_none 1 "$inputs/imo_1y" --shower NONE)
  if [[ "$zhr_10" == failed* ]] || [[ "$zhr_1" == failed* ]] || [[ "$zhr_10_none" == failed* ]] ||
     [[ "$zhr_1_none" == failed* ]]; then
    not_measured "zhr, 10 years: 250,000 rate and 100,000 magnitude rows" "under 2 s" "zhr did not run through"
  else
    t_zhr=$(value_of seconds "$zhr_10")
    row "zhr, 10 years: 250,000 rate and 100,000 magnitude rows" \
        "$(calc "sprintf(\"%.3f s (1 year: %.3f s)\", $t_zhr, $(value_of seconds "$zhr_1"))")" "" \
        "under 2 s" "$(holds "$t_zhr < 2")"
    # The fitted profile of every return and the observers against it, on the same rows.
    if [[ "$zhr_10_fit" == failed* ]]; then
      not_measured "zhr --fit --observers, 10 years: time added" "<= 1 s" "zhr --fit did not run through"
    else
      t_fit=$(value_of seconds "$zhr_10_fit")
      fitted=$(($(wc -l < "$work/zhr_10y_fit/fit.csv") - 1))
      tables=$(($(wc -l < "$work/zhr_10y_fit/observers.csv") - 1))
      added=$(calc "$t_fit - $t_zhr")
      row "zhr --fit --observers, 10 years: time added ($fitted returns fitted, $tables observer rows)" \
          "$(calc "sprintf(\"%.3f s (%.3f s with, %.3f s without)\", $added, $t_fit, $t_zhr)")" "" \
          "<= 1 s" "$(holds "$added <= 1")"
    fi
    m1=$(value_of maxrss_kb "$zhr_1")
    m10=$(value_of maxrss_kb "$zhr_10")
    n1=$(value_of maxrss_kb "$zhr_1_none")
    n10=$(value_of maxrss_kb "$zhr_10_none")
    # Rows kept: the rate rows of the profiled showers (two in three are not SPO) and every
    # magnitude row.
    kept=$(calc "(250000 - 25000) * 2 / 3 + (100000 - 10000)")
    row "peak resident memory of zhr, 1 / 10 years" \
        "$(calc "sprintf(\"%.1f MiB / %.1f MiB, %.0f bytes per row kept\", $m1 / 1024, $m10 / 1024, ($m10 - $m1) * 1024 / $kept)")" \
        "" "" ""
    # Without a shower profiled only the sessions are kept: what grows is their table alone.
    s1=$(($(wc -l < "$inputs/imo_1y/session.csv") - 1))
    s10=$(($(wc -l < "$inputs/imo_10y/session.csv") - 1))
    per_session=$(calc "($n10 - $n1) * 1024 / ($s10 - $s1)")
    row "peak resident memory of zhr keeping the sessions only, 1 / 10 years" \
        "$(calc "sprintf(\"%.1f MiB / %.1f MiB, %.0f bytes per session (%d / %d sessions)\", $n1 / 1024, $n10 / 1024, $per_session, $s1, $s10)")" \
        "" "guard: <= 256 bytes per session" "$(holds "$per_session <= 256")"
  fi
else
  not_measured "zhr, 10 years: 250,000 rate and 100,000 magnitude rows" "under 2 s" "zhr or imo_generator is not built"
fi

# ---------------------------------------------------------------- radiantmap
# Simulated plotted meteors (the simulator of tests/radiantmap/): 10 nights of 1,000 meteors
# each (200 of a radiant, 800 sporadic) at the defaults; the same on one thread for the speed-up
# on a report of 2 nights; and the peak memory of 5 nights of 1,000 meteors beside 10 of them.
radiantmap="$build/radiantmap/radiantmap"
radiantmap_report="$build/bench/radiantmap_report"
time_radiantmap() {  # name, report, options...
  local name=$1 report=$2
  shift 2
  local folder line
  folder=$(fresh_folder "$name")
  line=$("$timed" -n 1 -C "$folder" -o "$folder/console.txt" -- "$radiantmap" "$@" "$report")
  if [ "$(value_of status "$line")" != 0 ] || ! grep -q ' -> radiants/index.html$' "$folder/console.txt"; then
    echo "radiantmap on $report did not run through (see $folder)" >&2
    line="failed $line"
  fi
  echo "$line"
}
if [ -x "$radiantmap" ] && [ -x "$radiantmap_report" ]; then
  echo "Timing radiantmap on simulated reports ..."
  [ -s "$inputs/radiantmap_10x1000.txt" ] || "$radiantmap_report" "$inputs/radiantmap_10x1000.txt" 7 10 800 46,58,59,200
  [ -s "$inputs/radiantmap_5x1000.txt" ] || "$radiantmap_report" "$inputs/radiantmap_5x1000.txt" 10 5 800 46,58,59,200
  [ -s "$inputs/radiantmap_2x500.txt" ] || "$radiantmap_report" "$inputs/radiantmap_2x500.txt" 9 2 400 46,58,59,100
  rm_10k=$(time_radiantmap radiantmap_10k "$inputs/radiantmap_10x1000.txt")
  rm_5k=$(time_radiantmap radiantmap_5k "$inputs/radiantmap_5x1000.txt")
  rm_all=$(time_radiantmap radiantmap_all_cores "$inputs/radiantmap_2x500.txt")
  rm_one=$(time_radiantmap radiantmap_one_core "$inputs/radiantmap_2x500.txt" --threads 1)
  rm_drift=$(time_radiantmap radiantmap_drift "$inputs/radiantmap_2x500.txt" --drift 1.0,0.3)
  if [[ "$rm_10k" == failed* ]] || [[ "$rm_5k" == failed* ]] || [[ "$rm_all" == failed* ]] || [[ "$rm_one" == failed* ]]; then
    not_measured "radiantmap, 10,000 meteors over 10 nights" "<= 15 s" "radiantmap did not run through"
  else
    t_rm=$(value_of seconds "$rm_10k")
    # Every meteor goes into its night's map, whose sums add up to the map of all nights: one
    # pass of 10,000 meteors x 100 maps (the observed one and 99 null maps) x 6 velocities.
    row "radiantmap, 10,000 meteors over 10 nights, defaults ($(nproc) threads)" \
        "$(calc "sprintf(\"%.1f s, %.1f us per meteor and map (x 6 velocities)\", $t_rm, $t_rm * 1e6 / (10000 * 100))")" \
        "" "<= 15 s" "$(holds "$t_rm <= 15")"
    t_one=$(value_of seconds "$rm_one")
    t_all=$(value_of seconds "$rm_all")
    cpu_one=$(calc "$(value_of user_s "$rm_one") + $(value_of sys_s "$rm_one")")
    # Processor time on one thread over the 1,000 meteors x 100 maps of the 2 nights.
    row "radiantmap, processor time per meteor and map, one thread (1,000 meteors, 2 nights)" \
        "$(calc "sprintf(\"%.1f us (%.1f s)\", $cpu_one * 1e6 / (1000 * 100), $cpu_one)")" \
        "" "<= 50 us" "$(holds "$cpu_one * 1e6 / (1000 * 100) <= 50")"
    # With a drift the map of all nights places every cell anew for each meteor (its shift to
    # that map's solar longitude is not the one to its night's): two passes of the meteors.
    if [[ "$rm_drift" != failed* ]]; then
      cpu_drift=$(calc "$(value_of user_s "$rm_drift") + $(value_of sys_s "$rm_drift")")
      row "radiantmap with a drift, processor time per meteor and map (1,000 meteors x 2 passes, $(nproc) threads)" \
          "$(calc "sprintf(\"%.1f us (%.1f s)\", $cpu_drift * 1e6 / (2 * 1000 * 100), $cpu_drift)")" "" "" ""
    fi
    ratio=$(calc "$t_one / $t_all")
    row "radiantmap speed-up, 1 to $(nproc) threads (1,000 meteors, 2 nights)" \
        "$(calc "sprintf(\"%.1f s / %.1f s\", $t_one, $t_all)")" \
        "$(calc "sprintf(\"%.1f\", $ratio)") x" ">= 8 x on 15 cores" "$(holds "$ratio >= 8")"
    rss_rm=$(value_of maxrss_kb "$rm_10k")
    rss_rm_small=$(value_of maxrss_kb "$rm_5k")
    row "peak resident memory of radiantmap, 5,000 / 10,000 meteors (nights of 1,000)" \
        "$(calc "sprintf(\"%.1f MiB / %.1f MiB\", $rss_rm_small / 1024, $rss_rm / 1024)")" \
        "$(calc "sprintf(\"%.3f\", $rss_rm / $rss_rm_small)")" \
        "<= 400 MB, within 10 %" \
        "$(holds "$rss_rm * 1024 <= 400000000 && $rss_rm <= 1.1 * $rss_rm_small")"
  fi
else
  not_measured "radiantmap, 10,000 meteors over 10 nights" "<= 15 s" "radiantmap is not built"
fi

# ---------------------------------------------------------------- the table
echo
echo "Benchmarks on $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
{
  echo "Measurement|Figure|Ratio|Target|Result"
  echo "-----------|------|-----|------|------"
  printf '%s\n' "${rows[@]}"
} | awk -F'|' '
  { for (i = 1; i <= NF; ++i) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) } rowsSeen = NR }
  END {
    for (r = 1; r <= rowsSeen; ++r) {
      line = ""
      for (i = 1; i <= 5; ++i) {
        text = cell[r, i]
        if (r == 2) { text = ""; while (length(text) < width[i]) text = text "-" }
        line = line sprintf("%-" width[i] "s", text) (i < 5 ? "  " : "")
      }
      sub(/ +$/, "", line)
      print line
    }
  }'
echo
echo "Inputs: $inputs   Runs: $work"
