# Quick start: `make run` runs the saver, `make test` runs the whole suite.
# Both install what they need first (tools/install-deps.sh).

JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
CMAKE_GEN := -G Ninja
RELEASE := build/release
ASAN := build/asan
BENCH := build/bench
FUZZ := build/fuzz
# The Release build type (-O3, as packagers build), the programs only: it
# must compile without a warning too.
RELEASE_TYPE := build/release-type
# Warnings are errors in our own builds, not in a packager's.
WERROR := -DQUELLIX_WERROR=ON
FUZZ_SECONDS ?= 600

.PHONY: help deps build build-asan build-fuzz build-release-type test fuzz run bench bench-build shipped install \
        uninstall package clean

help:
	@echo "make run    run the saver (full screen on \$$DISPLAY)"
	@echo "make test   build and run the whole test suite, also under sanitizers, and each fuzz target briefly"
	@echo "make build  build the native programs into $(RELEASE)"
	@echo "make bench  build and run the benchmarks (optimised, in $(BENCH)); tools/check-bench-ratios checks their targets"
	@echo "make fuzz   run every fuzz target for FUZZ_SECONDS (default $(FUZZ_SECONDS)) each, keeping"
	@echo "            what they find in $(FUZZ)/corpus"
	@echo "make install [PREFIX=/usr/local]   install quellix, quellix-render, their manual pages, the"
	@echo "            xscreensaver entry, the xsecurelock module and the documents, stripped;"
	@echo "            make uninstall removes what it installed"
	@echo "make package  build the Debian package $(RELEASE)/quellix_VERSION_ARCH.deb"
	@echo "make clean  remove the build folders"

deps:
	@tools/install-deps.sh

$(RELEASE)/build.ninja:
	cmake -S . -B $(RELEASE) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR)

$(ASAN)/build.ninja:
	cmake -S . -B $(ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUELLIX_SANITIZE=ON $(WERROR)

build: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)

build-asan: deps $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS)

# The fuzz targets: clang with libFuzzer and the sanitizers, in a build of their own.
$(FUZZ)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUELLIX_FUZZ=ON -DQUELLIX_TESTS=OFF $(WERROR)

build-fuzz: deps $(FUZZ)/build.ninja
	cmake --build $(FUZZ) -j $(JOBS) --target fuzzers

$(RELEASE_TYPE)/build.ninja:
	cmake -S . -B $(RELEASE_TYPE) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQUELLIX_TESTS=OFF -DQUELLIX_WINDOWS=OFF \
	  $(WERROR)

build-release-type: deps $(RELEASE_TYPE)/build.ninja
	cmake --build $(RELEASE_TYPE) -j $(JOBS)

test: build build-asan build-fuzz build-release-type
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
	cmake -S . -B $(BENCH) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELLIX_BENCHMARKS=ON -DQUELLIX_TESTS=OFF $(WERROR) \
	  -DQUELLIX_WINDOWS=OFF

bench-build: deps $(BENCH)/build.ninja
	cmake --build $(BENCH) -j $(JOBS)

bench: bench-build
	@for b in $(BENCH)/tools/bench_*; do echo "== $$b"; $$b; done

# Only the program that runs: the saver, or the renderer without a display.
run: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS) --target $(if $(DISPLAY),quellix,quellix-render)
	@tools/run-saver.sh $(RELEASE)

# What is installed and packaged, built where it is not yet (never the tests
# nor the Windows program).
shipped: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS) --target shipped

install: shipped
	tools/install.sh $(RELEASE) $(PREFIX) $(RELEASE)/installed-files.txt

uninstall:
	tools/uninstall.sh $(RELEASE)/installed-files.txt

package: shipped
	cd $(RELEASE) && cpack -G DEB

clean:
	rm -rf build
