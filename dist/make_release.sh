#!/usr/bin/env bash
# Puts the release together in BUILD/dist/ from what `make web`, `make windows` and `make deb`
# built, all named with the project's version (CMakeLists.txt):
#   meteor-tools-VERSION.html                  the page
#   meteor-tools-VERSION-windows-x86_64.zip    the Windows programs with the examples
#   meteor-tools_VERSION_ARCH.deb              the Debian package
#   meteor-tools-VERSION.tar.gz                the source of the commit (git archive)
#   SHA256SUMS                                 their SHA-256 sums, as sha256sum --check reads them
# The page, the zip and the tarball are the same bytes for the same commit.
#   make_release.sh BUILD
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/package/CMakeCache.txt")
[ -n "$version" ] || { echo "make_release: no version in $build/package (make deb first)" >&2; exit 1; }
architecture=$(dpkg --print-architecture)

dist="$build/dist"
rm -rf "$dist"
mkdir -p "$dist"
cp "$build/web/meteor-tools.html" "$dist/meteor-tools-$version.html"
cp "$build/windows/meteor-tools-windows.zip" "$dist/meteor-tools-$version-windows-x86_64.zip"
cp "$build/package/meteor-tools_${version}_${architecture}.deb" "$dist/"
# git archive gives every file the commit's time and a fixed order; gzip -n leaves out its own
# name and time.
git -C "$root" archive --format=tar --prefix="meteor-tools-$version/" HEAD \
  | gzip -n -9 > "$dist/meteor-tools-$version.tar.gz"
(cd "$dist" && LC_ALL=C ls | grep -v '^SHA256SUMS$' | xargs sha256sum > SHA256SUMS)

echo "The release $version of $(git -C "$root" rev-parse --short HEAD) in $dist:"
(cd "$dist" && ls -l --time-style=+ | tail -n +2 | awk '{ printf "  %10d  %s\n", $5, $NF }')
