#!/usr/bin/env bash
# Builds the release of HEAD twice, each time in a fresh clone at another path (under
# build/reproduce/), and compares the bytes: the page, the Windows zip and the source tarball must
# be equal; the Debian package is compared too and reported.
#   check_reproducible.sh [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-4}
commit=$(git -C "$root" rev-parse HEAD)
work="$root/build/reproduce"
rm -rf "$work"
mkdir -p "$work"
for run in first second-run; do
  git clone -q --no-local "$root" "$work/$run"
  git -C "$work/$run" checkout -q --detach "$commit"
  echo "== make release in $work/$run"
  make -C "$work/$run" JOBS="$jobs" release >"$work/$run.log" 2>&1 \
    || { tail -n 30 "$work/$run.log" >&2; exit 1; }
done

status=0
for file in $(cd "$work/first/build/dist" && ls); do
  if cmp -s "$work/first/build/dist/$file" "$work/second-run/build/dist/$file"; then
    echo "same bytes: $file"
  elif [[ $file == *.deb || $file == SHA256SUMS ]]; then
    echo "differs (not required): $file"
  else
    echo "DIFFERS: $file" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "the page, the zip and the tarball of $commit are reproducible"
exit $status
