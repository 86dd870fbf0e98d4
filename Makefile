# Quick start: `make run` runs the saver, `make test` runs the whole suite.
# Both install what they need first (tools/install-deps.sh).

JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_GEN := -G Ninja
RELEASE := build/release
ASAN := build/asan
BENCH := build/bench
FUZZ := build/fuzz
FUZZ_SECONDS ?= 600

.PHONY: help deps build build-asan build-fuzz test fuzz run bench bench-build install clean

help:
	@echo "make run    run the saver (full screen on \$$DISPLAY)"
	@echo "make test   build and run the whole test suite, also under sanitizers, and each fuzz target briefly"
	@echo "make build  build the native programs into $(RELEASE)"
	@echo "make bench  build and run the benchmarks (optimised, in $(BENCH)); tools/check-bench-ratios checks their targets"
	@echo "make fuzz   run every fuzz target for FUZZ_SECONDS (default $(FUZZ_SECONDS)) each, keeping"
	@echo "            what they find in $(FUZZ)/corpus"
	@echo "make install [PREFIX=/usr/local]   install quellix, quellix-render, the xscreensaver entry"
	@echo "make clean  remove the build folders"

deps:
	@tools/install-deps.sh

$(RELEASE)/build.ninja:
	cmake -S . -B $(RELEASE) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN)/build.ninja:
	cmake -S . -B $(ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUELLIX_SANITIZE=ON

build: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)

build-asan: deps $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS)

# The fuzz targets: clang with libFuzzer and the sanitizers, in a build of their own.
$(FUZZ)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUELLIX_FUZZ=ON -DQUELLIX_TESTS=OFF

build-fuzz: deps $(FUZZ)/build.ninja
	cmake --build $(FUZZ) -j $(JOBS) --target fuzzers

test: build build-asan build-fuzz
	@echo "== tests (release build)"
	ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS) --timeout 600
	@echo "== tests (address and undefined-behaviour sanitizers)"
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS) --timeout 900
	@echo "== fuzz targets, briefly"
	ctest --test-dir $(FUZZ) --output-on-failure -j $(JOBS) --timeout 300

fuzz: build-fuzz
	@for f in $(FUZZ)/tests/fuzz/fuzz_*; do \
	  tools/run-fuzzer.sh $$f tests/fuzz/corpus/$$(basename $$f) $(FUZZ_SECONDS) $(FUZZ)/corpus/$$(basename $$f) || exit 1; \
	done

# Optimised as the programs are (make build), so that the numbers are theirs.
$(BENCH)/build.ninja:
	cmake -S . -B $(BENCH) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELLIX_BENCHMARKS=ON -DQUELLIX_TESTS=OFF \
	  -DQUELLIX_WINDOWS=OFF

bench-build: deps $(BENCH)/build.ninja
	cmake --build $(BENCH) -j $(JOBS)

bench: bench-build
	@for b in $(BENCH)/tools/bench_*; do echo "== $$b"; $$b; done

run: build
	@tools/run-saver.sh $(RELEASE)

install: build
	cmake --install $(RELEASE) --prefix $(PREFIX)

clean:
	rm -rf build
