# Two builds: an optimised one, and one under AddressSanitizer + UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
SANITIZE_DIR := build/sanitize

.PHONY: all build test test-release test-sanitize demo bench clean

all: build

build:
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(RELEASE_DIR) -j $(JOBS)

test-release: build
	ctest --test-dir $(RELEASE_DIR) --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DMETEOR_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

test: test-release test-sanitize

demo: build
	bash examples/run_demo.sh $(RELEASE_DIR)

bench:
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DMETEOR_BENCH=ON -DMETEOR_TESTS=OFF
	cmake --build build/bench -j $(JOBS)
	bash bench/run_bench.sh build/bench

clean:
	rm -rf build
