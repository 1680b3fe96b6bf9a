# Two builds: an optimised one, and one under AddressSanitizer + UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
SANITIZE_DIR := build/sanitize

.PHONY: all setup build test test-release test-sanitize demo bench clean web test-web

all: build

# Installs the Debian packages that are missing (nothing when all are there).
setup:
	@bash .ci/install_packages.sh

build: setup
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(RELEASE_DIR) -j $(JOBS)

test-release: build
	ctest --test-dir $(RELEASE_DIR) --output-on-failure -j $(JOBS)

test-sanitize: setup
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DMETEOR_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

test: test-release test-sanitize test-fuzz test-web test-windows test-deb

demo: build
	bash examples/run_demo.sh $(RELEASE_DIR)

bench: setup web
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DMETEOR_BENCH=ON -DMETEOR_TESTS=OFF
	cmake --build build/bench -j $(JOBS)
	bash bench/run_bench.sh build/bench
	bash bench/radiantmap_statistics.sh build/bench 10

# libFuzzer harnesses (clang++): `make fuzz` runs each for FUZZ_SECONDS (60 by default),
# `make test-fuzz` for a few seconds each so that every test run exercises them.
FUZZ_DIR := build/fuzz
FUZZ_CONFIGURE := cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMETEOR_FUZZ=ON -DMETEOR_TESTS=OFF
.PHONY: fuzz test-fuzz

fuzz: setup
	$(FUZZ_CONFIGURE)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	bash tests/fuzz/run_fuzzers.sh $(FUZZ_DIR) $(or $(FUZZ_SECONDS),60)

test-fuzz: setup
	$(FUZZ_CONFIGURE)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	bash tests/fuzz/run_fuzzers.sh $(FUZZ_DIR) $(or $(FUZZ_SECONDS),5)

# The page: the programs compiled by emscripten into build/web/meteor-tools.html.
# Debian's emscripten finds its JavaScript tools (acorn) through NODE_PATH.
WEB_DIR := build/web
WEB_ENV := NODE_PATH=$(or $(NODE_PATH),/usr/share/nodejs)

web: setup
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release
	$(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS)

# The page's tests in headless Chromium (the npm test drivers from tests/web/package-lock.json),
# and the native programs for the comparisons.
test-web: web build
	bash tests/web/run_web_tests.sh $(WEB_DIR)/meteor-tools.html $(RELEASE_DIR)

# Windows: the six programs cross-compiled with mingw-w64, linked statically, into
# build/windows/bin/, and packed with the examples into build/windows/meteor-tools-windows.zip.
# `make test-windows` runs the whole-program cases, the agreement test, the platform unit tests
# and a check of the zip on them under Wine.
WINDOWS_DIR := build/windows
.PHONY: windows test-windows

windows: setup
	cmake -S . -B $(WINDOWS_DIR)/cmake -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/windows/mingw-w64-toolchain.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DMETEOR_TESTS=OFF -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=$(CURDIR)/$(WINDOWS_DIR)/bin
	cmake --build $(WINDOWS_DIR)/cmake -j $(JOBS) --target showerid magdist showerchart popindex zhr radiantmap
	bash windows/package.sh $(WINDOWS_DIR)

test-windows: windows
	bash tests/windows/run_wine_tests.sh $(WINDOWS_DIR) $(JOBS)

# The Debian package: the six programs built for release, packed by CPack into
# build/package/meteor-tools_VERSION_ARCH.deb.  `make test-deb` installs it with apt-get (as
# root; skipped otherwise), runs the demo from the installed files and removes it.
PACKAGE_DIR := build/package
.PHONY: deb test-deb release check-release

deb: setup
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DMETEOR_TESTS=OFF -DMETEOR_RELEASE_PATHS=ON
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack -G DEB >/dev/null && ls meteor-tools_*.deb

test-deb: deb build
	bash tests/package/deb_install_test.sh $(PACKAGE_DIR) $(RELEASE_DIR)

# The release, from a clean work tree, into build/dist/: the page, the Windows zip, the Debian
# package, the source (git archive) and SHA256SUMS, all named with the project's version; the
# commit's time is SOURCE_DATE_EPOCH, the time of every file in the zip and the package.
# `make check-release` builds it twice from fresh clones of HEAD and compares the bytes.
release: setup
	bash dist/check_clean_tree.sh
	SOURCE_DATE_EPOCH=$$(git log -1 --format=%ct) $(MAKE) web windows deb
	bash dist/make_release.sh build

check-release: setup
	bash dist/check_reproducible.sh $(JOBS)

clean:
	rm -rf build
