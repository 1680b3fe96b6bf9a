#!/usr/bin/env bash
# A release is built from a commit: refuses a work tree with changes or files git does not know
# (those in .gitignore, such as build/, aside).
set -euo pipefail
cd "$(dirname "$0")/.."
changes=$(git status --porcelain --untracked-files=all)
if [ -n "$changes" ]; then
  echo "make release: the work tree differs from its commit; commit or set aside first:" >&2
  echo "$changes" | head -n 20 >&2
  exit 1
fi
