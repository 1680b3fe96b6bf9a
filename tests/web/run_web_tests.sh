#!/usr/bin/env bash
# The page's tests, in Debian's headless Chromium driven by puppeteer-core (installed with
# `npm ci` from tests/web/package-lock.json into the page's build folder):
#   - every whole-program case of tests/programs/cases/ through meteorTools.run;
#   - the contract of meteorTools and the page against the native programs;
#   - the page as an observer uses it;
#   - the agreement test of showerchart and showerid with the page's programs.
#   - every whole-program case again in Debian's Firefox ESR.
# Usage: tests/web/run_web_tests.sh PAGE NATIVE_BUILD_DIR
set -euo pipefail

if [ $# -ne 2 ] || [ ! -f "$1" ] || [ ! -d "$2" ]; then
  echo "usage: $0 PAGE NATIVE_BUILD_DIR" >&2
  exit 2
fi
page=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
native=$(cd "$2" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
npm_dir=$(dirname "$page")/npm

mkdir -p "$npm_dir"
cp "$repo/tests/web/package.json" "$repo/tests/web/package-lock.json" "$npm_dir/"
(cd "$npm_dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)

export NODE_PATH="$npm_dir/node_modules"
export METEOR_PAGE="$page" METEOR_NATIVE="$native" METEOR_REPO="$repo"

failed=0
echo "== whole-program cases through the page"
node "$repo/tests/web/page_cases.js" "$page" "$repo" || failed=1

echo "== whole-program cases through the page in Firefox"
node "$repo/tests/web/page_cases.js" "$page" "$repo" firefox || failed=1

echo "== meteorTools and the page"
node --test --test-reporter=tap "$repo/tests/web/assemble.test.js" "$repo/tests/web/contract.test.js" \
  "$repo/tests/web/ui.test.js" || failed=1

echo "== agreement of showerchart and showerid in the page"
# The page's file system holds the working folder alone: a path of the machine's own folders,
# as this one test gives, does not exist there.
echo "skip AgreementTest.ReportAndCatalogueInFoldersWithLongNames: gives absolute paths of the machine's folders, which the page's file system does not have"
"$native/tests/programs/agreement/showerchart_agreement_page_tests" \
  --gtest_filter=-AgreementTest.ReportAndCatalogueInFoldersWithLongNames --gtest_brief=1 || failed=1

if [ "$failed" -ne 0 ]; then
  echo "page tests FAILED" >&2
  exit 1
fi
echo "page tests passed"
