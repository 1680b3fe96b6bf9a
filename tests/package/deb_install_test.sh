#!/usr/bin/env bash
# Installs the release's Debian package with apt-get as an observer would, runs the demo from the
# installed files (the programs in /usr/bin, the examples and the demo script in
# /usr/share/meteor-tools/), compares what it prints and writes with the same demo run by the
# programs of a native build, and removes the package again.  Needs root: skipped otherwise.
#   deb_install_test.sh PACKAGE_BUILD NATIVE_BUILD
# PACKAGE_BUILD is the build folder of `make deb`, which holds the package and names the version.
set -euo pipefail
package_build=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$package_build/CMakeCache.txt")
deb="$package_build/meteor-tools_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "no package $deb: run make deb first" >&2; exit 1; }
repo=$(cd "$(dirname "$0")/../.." && pwd)
programs=(showerid magdist showerchart popindex zhr radiantmap)

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: the Debian package test installs meteor-tools with apt-get and needs root"
  echo "0 passed, 0 failed, 1 skipped"
  exit 0
fi

# One install at a time on this machine: another work tree's test run may be installing too.
exec 9>/run/lock/meteor-tools-deb-test.lock
flock -w 900 9 || { echo "another test of the package holds its lock for 15 minutes" >&2; exit 1; }

passed=0 failed=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $1" >&2; fi
}
work=$(mktemp -d)
apt_wait=(-o DPkg::Lock::Timeout=300)
remove_package() {
  dpkg -s meteor-tools >/dev/null 2>&1 && apt-get remove -y -qq "${apt_wait[@]}" meteor-tools >/dev/null
  rm -rf "$work"
}
trap remove_package EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${apt_wait[@]}" \
  "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; exit 1; }

depends=$(dpkg-query -W -f '${Depends}' meteor-tools)
check "the package depends on Debian's liberfa1 (it has: $depends)" grep -q 'liberfa1' <<<"$depends"
check "the package depends on Debian's libhealpix-cxx3 (it has: $depends)" \
  grep -q 'libhealpix-cxx3' <<<"$depends"
for program in "${programs[@]}"; do
  check "/usr/bin/$program --version prints '$program $version'" \
    test "$("/usr/bin/$program" --version)" = "$program $version"
done
share=/usr/share/meteor-tools
for pair in README.md:README.md LICENSE-d3-celestial:data/sky/LICENSE-d3-celestial \
            examples/roje.tab:examples/roje.tab examples/report.txt:examples/report.txt \
            examples/imo-excerpt/rate.csv:examples/imo-excerpt/rate.csv \
            examples/imo-working-list/roje.tab:examples/imo-working-list/roje.tab; do
  check "$share/${pair%%:*} is installed as in the source" cmp -s "$share/${pair%%:*}" "$repo/${pair#*:}"
done

# The demo from the installed files, and from the native build: the same console and files.
bash "$share/examples/run_demo.sh" --installed /usr/bin "$work/installed" \
  >"$work/installed.txt" 2>&1 || { failed=$((failed + 1)); echo "FAIL: the installed demo" >&2; }
mkdir -p "$work/native-build"
for program in "${programs[@]}"; do
  mkdir -p "$work/native-build/$program" && ln -s "$native/$program/$program" "$work/native-build/$program/"
done
bash "$repo/examples/run_demo.sh" "$work/native-build" >"$work/native.txt" 2>&1
sed "s|$work/installed|DEMO|g" "$work/installed.txt" >"$work/installed-console.txt"
sed "s|$work/native-build/demo|DEMO|g" "$work/native.txt" >"$work/native-console.txt"
check "the installed demo prints what the native one prints" \
  diff "$work/native-console.txt" "$work/installed-console.txt"
check "the installed demo writes what the native one writes" \
  diff -r "$work/native-build/demo" "$work/installed"
check "the installed demo wrote radiantmap's and zhr's files" \
  test -s "$work/installed/radiants/radiants.csv" -a -s "$work/installed/zhr.csv"

apt-get remove -y -qq "${apt_wait[@]}" meteor-tools >/dev/null
check "removing the package leaves no program in /usr/bin" test ! -e /usr/bin/showerid
check "removing the package leaves no $share" test ! -e "$share"

echo "deb: $passed passed, $failed failed"
exit $((failed > 0))
