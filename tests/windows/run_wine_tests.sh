#!/usr/bin/env bash
# Runs the tests of the Windows build under Wine: the whole-program cases, the agreement test, the
# platform unit tests and the package check.  One Wine prefix (under the build folder) and one
# wineserver, started here and kept running (-p) for the whole run, so that each program starts
# in a fraction of a second; the server is ended afterwards, also when a test fails.
#   run_wine_tests.sh BUILD_WINDOWS [JOBS]
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
jobs=${2:-8}

export WINEPREFIX="$build/wine-prefix"
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs while the prefix is made; UTF-8 names between Linux and Wine.
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
unset DISPLAY

# The server's output goes nowhere, so that it holds no pipe of the caller open.
# A server left running for this prefix (by a run that was cut short) is used as it is.
wineserver -p </dev/null >/dev/null 2>&1 || true
trap 'wineserver -k || true' EXIT
# The prefix is made (or brought up to date) once, before the tests start in parallel.
wine cmd /c exit 0 >/dev/null 2>&1 || true

echo "Cases not run on the Windows build:"
grep -v '^#' "$repo/tests/windows/skipped_cases.txt" | sed 's/^/  /'

# The unit tests of common/platform, built for Windows beside the programs.
cmake --build "$build/cmake" -j "$jobs" --target platform_tests
tests="$build/tests"
cmake -S "$repo" -B "$tests" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMETEOR_WINDOWS_BIN="$build/bin" \
  -DMETEOR_WINDOWS_PLATFORM_TESTS="$build/cmake/tests/platform_tests.exe" >/dev/null
cmake --build "$tests" -j "$jobs"
start=$(date +%s%N)
status=0
ctest --test-dir "$tests" --output-on-failure -j "$jobs" || status=$?
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
echo "Wine tests took $((elapsed / 1000)).$(printf %03d $((elapsed % 1000))) s"
exit $status
