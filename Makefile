# Quick start: `make run` runs the saver, `make test` runs the whole suite.
# Both install what they need first (tools/install-deps.sh): building and
# running the programs needs the build list alone, the tests the rest too.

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
# Without the Wayland back end and GTK: what the rest needs of them. Debug, the
# quickest to build; its headless and X11 tests run.
REDUCED := build/reduced
# Warnings are errors in our own builds, not in a packager's.
WERROR := -DQUELLIX_WERROR=ON
FUZZ_SECONDS ?= 600
# The Debian 13 root that the release pass also runs in (tools/debian13-root.sh).
DEBIAN13 := build/debian13
# The passes of make test, in this order; the Debian 13 root runs the release pass alone.
TEST_PASSES ?= release sanitizers reduced fuzz release-type debian13
# More of ctest's options for the release pass (-L/-LE LABEL, -R/-E NAME).
RELEASE_CTEST ?=

.PHONY: help deps deps-test build build-tested build-asan build-fuzz build-release-type build-reduced test \
        test-release test-sanitizers test-reduced test-fuzz test-release-type test-debian13 fuzz run windows bench \
        bench-build shipped install uninstall package clean

help:
	@echo "make run    run the saver (full screen on \$$WAYLAND_DISPLAY or \$$DISPLAY; a video without either)"
	@echo "make test   build and run the whole test suite, also under sanitizers, without Wayland and GTK and in"
	@echo "            a Debian 13 root ($(DEBIAN13)), and each fuzz target briefly;"
	@echo "            TEST_PASSES=\"$(TEST_PASSES)\" chooses passes"
	@echo "make build  build the native programs into $(RELEASE)"
	@echo "make windows  build the Windows program $(RELEASE)/windows/quellix.scr"
	@echo "make bench  build and run the benchmarks (optimised, in $(BENCH)); tools/check-bench-ratios checks their targets"
	@echo "make fuzz   run every fuzz target for FUZZ_SECONDS (default $(FUZZ_SECONDS)) each, keeping"
	@echo "            what they find in $(FUZZ)/corpus"
	@echo "make install [PREFIX=/usr/local]   install quellix, quellix-render, their manual pages, the"
	@echo "            xscreensaver entry, the xsecurelock module and the documents, stripped;"
	@echo "            make uninstall removes what it installed"
	@echo "make package  build the Debian package $(RELEASE)/quellix_VERSION_ARCH.deb"
	@echo "make clean  remove the build folders"

deps:
	@tools/install-deps.sh build

deps-test:
	@tools/install-deps.sh build windows test

# The release build makes the programs alone until make test (or make
# windows) asks it for the tests and the Windows program too.
RELEASE_CONFIGURE = cmake -S . -B $(RELEASE) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR)

$(RELEASE)/build.ninja:
	$(RELEASE_CONFIGURE) -DQUELLIX_TESTS=OFF -DQUELLIX_WINDOWS=OFF

$(ASAN)/build.ninja:
	cmake -S . -B $(ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUELLIX_SANITIZE=ON $(WERROR)

build: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)

build-tested: deps-test
	$(RELEASE_CONFIGURE) -DQUELLIX_TESTS=ON -DQUELLIX_WINDOWS=ON
	cmake --build $(RELEASE) -j $(JOBS)

windows: deps $(RELEASE)/build.ninja
	@tools/install-deps.sh windows
	cmake -S . -B $(RELEASE) -DQUELLIX_WINDOWS=ON
	cmake --build $(RELEASE) -j $(JOBS) --target quellix_windows_build

build-asan: deps-test $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS)

# The fuzz targets: clang with libFuzzer and the sanitizers, in a build of their own.
$(FUZZ)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUELLIX_FUZZ=ON -DQUELLIX_TESTS=OFF $(WERROR)

build-fuzz: deps-test $(FUZZ)/build.ninja
	cmake --build $(FUZZ) -j $(JOBS) --target fuzzers

$(RELEASE_TYPE)/build.ninja:
	cmake -S . -B $(RELEASE_TYPE) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DQUELLIX_TESTS=OFF -DQUELLIX_WINDOWS=OFF \
	  $(WERROR)

build-release-type: deps $(RELEASE_TYPE)/build.ninja
	cmake --build $(RELEASE_TYPE) -j $(JOBS)

$(REDUCED)/build.ninja:
	cmake -S . -B $(REDUCED) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DQUELLIX_WAYLAND=OFF -DQUELLIX_GTK=OFF \
	  -DQUELLIX_WINDOWS=OFF $(WERROR)

build-reduced: deps-test $(REDUCED)/build.ninja
	cmake --build $(REDUCED) -j $(JOBS)

test: $(addprefix test-,$(TEST_PASSES))

test-release: build-tested
	@echo "== tests (release build)"
	ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS) --timeout 600 $(RELEASE_CTEST)

test-sanitizers: build-asan
	@echo "== tests (address and undefined-behaviour sanitizers)"
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS) --timeout 900

test-reduced: build-reduced
	@echo "== tests (without Wayland and GTK)"
	ctest --test-dir $(REDUCED) --output-on-failure -j $(JOBS) --timeout 600 -L 'unit|x11'

test-fuzz: build-fuzz
	@echo "== fuzz targets, briefly"
	ctest --test-dir $(FUZZ) --output-on-failure -j $(JOBS) --timeout 300

test-release-type: build-release-type

# Debian 13's compilers, libraries, sway and Wine 10: the release pass again,
# in a root of that release kept under $(DEBIAN13), from the same command.
test-debian13: deps-test
	@echo "== tests (release build in Debian 13)"
	tools/debian13-root.sh $(DEBIAN13) make test TEST_PASSES=release JOBS=$(JOBS)

fuzz: build-fuzz
	@for f in $(FUZZ)/tests/fuzz/fuzz_*; do \
	  tools/run-fuzzer.sh $$f tests/fuzz/corpus/$$(basename $$f) $(FUZZ_SECONDS) $(FUZZ)/corpus/$$(basename $$f) || exit 1; \
	done

# Optimised as the programs are (make build), so that the numbers are theirs.
$(BENCH)/build.ninja:
	cmake -S . -B $(BENCH) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELLIX_BENCHMARKS=ON -DQUELLIX_TESTS=OFF $(WERROR) \
	  -DQUELLIX_WINDOWS=OFF

bench-build: deps-test $(BENCH)/build.ninja
	cmake --build $(BENCH) -j $(JOBS)

bench: bench-build
	@for b in $(BENCH)/tools/bench_*; do echo "== $$b"; $$b; done

# Only the program that runs: the saver on either display, or the renderer
# without one.
run: deps $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS) --target $(if $(WAYLAND_DISPLAY)$(DISPLAY),quellix,quellix-render)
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

# Never through a mount: the Debian 13 root's are its command's own, but one
# left behind would reach the machine's files.
clean:
	@! grep -q " $(CURDIR)/build/" /proc/self/mountinfo || \
	  { echo "make clean: something is mounted below build/ (see /proc/self/mountinfo): unmount it first" >&2; exit 1; }
	rm -rf build
