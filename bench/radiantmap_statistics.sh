#!/usr/bin/env bash
# Injection and recovery over many seeds: how often radiantmap lists a simulated radiant near its
# place, and how often sporadic meteors alone give a listed peak.  One night of 200 sporadic
# meteors (the simulator of tests/radiantmap/), the defaults of radiantmap.
#
#   radiantmap_statistics.sh BUILD_DIR [SEEDS]     (SEEDS per case, 20 by default)
set -uo pipefail

if [ $# -lt 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 BUILD_DIR [SEEDS]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seeds=${2:-20}
repo=$(cd "$(dirname "$0")/.." && pwd)
radiantmap="$build/radiantmap/radiantmap"
simulate="$build/bench/radiantmap_report"
work="$build/bench_run/radiantmap_statistics"
for tool in "$radiantmap" "$simulate"; do
  [ -x "$tool" ] || { echo "missing $tool: build the bench targets first (make bench)" >&2; exit 2; }
done
rm -rf "$work"
mkdir -p "$work"
cp "$repo/examples/roje.tab" "$repo/examples/roje.kor" "$work/"

ra=300
dec=20
velocity=40

# case NAME METEORS: runs every seed; prints the share listed within 3 and 6 degrees of the
# radiant (as the first peak or any), and the share of seeds with any listed peak.
run_case() {
  local name=$1 meteors=$2
  local within3=0 within6=0 anyPeak=0 seed report folder
  for seed in $(seq 1 "$seeds"); do
    report="$work/$name-$seed.txt"
    folder="$work/$name-$seed"
    if [ "$meteors" -gt 0 ]; then
      "$simulate" "$report" $((1000 + seed)) 1 200 "$ra,$dec,$velocity,$meteors"
    else
      "$simulate" "$report" $((1000 + seed)) 1 200
    fi
    (cd "$work" && "$radiantmap" -o "$folder" "$report" > "$folder.console.txt" 2>&1) ||
      { echo "radiantmap failed on $report" >&2; continue; }
    # The nearest listed peak of the night to the radiant, degrees.
    nearest=$(awk -F, -v ra="$ra" -v dec="$dec" '
      NR > 1 && $1 == "night-001" {
        f = atan2(1, 1) / 45
        c = sin(dec * f) * sin($6 * f) + cos(dec * f) * cos($6 * f) * cos((ra - $5) * f)
        if (c > 1) c = 1
        d = atan2(sqrt(1 - c * c), c) / f
        if (best == "" || d < best) best = d
      }
      END { print (best == "" ? "none" : best) }' "$folder/radiants.csv")
    rows=$(($(wc -l < "$folder/radiants.csv") - 1))
    [ "$rows" -gt 0 ] && anyPeak=$((anyPeak + 1))
    if [ "$nearest" != none ]; then
      awk -v d="$nearest" 'BEGIN { exit !(d <= 3) }' && within3=$((within3 + 1))
      awk -v d="$nearest" 'BEGIN { exit !(d <= 6) }' && within6=$((within6 + 1))
    fi
  done
  if [ "$meteors" -gt 0 ]; then
    printf '%-36s %5s %16s %16s %14s\n' "radiant of $meteors meteors" "$seeds" \
      "$within3 ($((100 * within3 / seeds)) %)" "$within6 ($((100 * within6 / seeds)) %)" \
      "$anyPeak ($((100 * anyPeak / seeds)) %)"
  else
    printf '%-36s %5s %16s %16s %14s\n' "sporadic meteors alone" "$seeds" "" "" \
      "$anyPeak ($((100 * anyPeak / seeds)) %)"
  fi
}

echo "radiantmap injection and recovery: 1 night, 200 sporadic meteors, radiant at RA $ra Dec $dec, $velocity km/s, defaults"
printf '%-36s %5s %16s %16s %14s\n' "case" "seeds" "listed <= 3 deg" "listed <= 6 deg" "any peak"
run_case radiant100 100
run_case radiant40 40
run_case sporadic 0
echo "(expected from the method: a radiant of 40 within 3 deg in about 85 % of seeds, one of 100"
echo " in all of them; sporadic meteors alone a listed peak in about alpha = 5 % of the seeds)"
