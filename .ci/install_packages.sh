#!/usr/bin/env bash
# Installs, from Debian's packages, what building, testing and the demo need and the machine
# lacks: g++, cmake, make, GoogleTest, CLI11, {fmt}, fast_float, libxml2 and libpng for the chart tests, clang with
# its fuzzer runtime, and Chromium for the browser tests and the pictures.  Does nothing when everything is there.  Uses apt-get,
# through sudo when not run as root.
set -euo pipefail

missing=()
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v make >/dev/null 2>&1 || missing+=(make)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/CLI/CLI.hpp ] || missing+=(libcli11-dev)
# Decimal conversions where the C++ library lacks them (the page): {fmt} and fast_float.
[ -f /usr/include/fmt/format.h ] || missing+=(libfmt-dev)
[ -f /usr/include/fast_float/fast_float.h ] || missing+=(libfast-float-dev)
# The chart tests read SVG and HTML back with libxml2 and Chromium's screenshots with libpng.
[ -f /usr/include/libxml2/libxml/parser.h ] || missing+=(libxml2-dev)
[ -f /usr/include/png.h ] || missing+=(libpng-dev)
command -v chromium >/dev/null 2>&1 || missing+=(chromium)
# A font with the usual Latin, Czech and Greek letters for the charts Chromium draws.
[ -d /usr/share/fonts/truetype/dejavu ] || missing+=(fonts-dejavu-core)
# The Sun's place (ERFA) and the sky grid (HEALPix) of zhr and radiantmap.
[ -f /usr/include/erfa.h ] || missing+=(liberfa-dev)
[ -f /usr/include/healpix_cxx/healpix_base.h ] || missing+=(libhealpix-cxx-dev)
# The page's and Windows' builds compile ERFA and HEALPix from Debian's source packages, fetched
# with apt-get source (checked with Debian's archive keyring) and unpacked with dpkg-source.
command -v dpkg-source >/dev/null 2>&1 || missing+=(dpkg-dev)
command -v xz >/dev/null 2>&1 || missing+=(xz-utils)
[ -f /usr/share/keyrings/debian-archive-keyring.gpg ] || missing+=(debian-archive-keyring)
# The release's Debian package: CPack finds its dependencies with dpkg-shlibdeps (dpkg-dev) and
# file, and strips the programs with binutils.
command -v file >/dev/null 2>&1 || missing+=(file)
command -v objcopy >/dev/null 2>&1 || missing+=(binutils)
# The fuzzing harnesses: clang++ and its libFuzzer runtime.
command -v clang++ >/dev/null 2>&1 || missing+=(clang)
compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a' >/dev/null \
  || missing+=(libclang-rt-dev)
# The Windows build: mingw-w64's posix-thread cross-compiler, Wine to test it, zip to pack it.
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || missing+=(g++-mingw-w64-x86-64-posix)
command -v wine >/dev/null 2>&1 || missing+=(wine)
command -v wine64 >/dev/null 2>&1 || [ -x /usr/lib/wine/wine64 ] || missing+=(wine64)
command -v zip >/dev/null 2>&1 || missing+=(zip)
command -v unzip >/dev/null 2>&1 || missing+=(unzip)

# The page (make web, make test): Debian's emscripten (with its node and acorn), and npm for the
# page's test drivers.
command -v em++ >/dev/null 2>&1 || missing+=(emscripten)
[ -d /usr/share/nodejs/acorn ] || missing+=(node-acorn)
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
command -v python3 >/dev/null 2>&1 || missing+=(python3)
# Firefox, the page's second browser in the tests.
command -v firefox-esr >/dev/null 2>&1 || command -v firefox >/dev/null 2>&1 || missing+=(firefox-esr)

[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
