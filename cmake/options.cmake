# Every option of the build, in one place (cmake -D NAME=ON|OFF).

option(QUELLIX_TESTS "Build the tests" ON)
option(QUELLIX_BENCHMARKS "Build the benchmarks (make bench): they report and never fail a build" OFF)
option(QUELLIX_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
option(QUELLIX_FUZZ "Build the libFuzzer targets of tests/fuzz (needs clang)" OFF)
set(QUELLIX_FUZZ_TEST_SECONDS 20 CACHE STRING "How long make test runs each fuzz target")
# Warnings fail the build only where we choose it (the Makefile's builds): a
# packager's compiler or flags may warn about things ours do not.
option(QUELLIX_WERROR "Treat warnings as errors" OFF)
option(QUELLIX_HARDENING "Build the programs with Debian's hardening flags (cmake/hardening.cmake)" ON)
# The package's Maintainer field: whoever builds a package to hand on names themselves.
set(QUELLIX_MAINTAINER "The Quellix developers <developers@quellix.invalid>"
    CACHE STRING "The Debian package's Maintainer, as \"Name <address>\"")

# The Linux program's parts: the display back ends and the dialog view. A
# build without one leaves out its code and what it needs.
option(QUELLIX_X11 "The X11 display back end" ON)
option(QUELLIX_WAYLAND "The Wayland display back end" ON)
option(QUELLIX_GTK "Dialogs shown with GTK 3 (without it the program shows none)" ON)

# The Windows build (quellix.scr and the Wine test driver) as a step of the
# native build, in <build>/windows, when the cross compiler is there. The
# sanitizer build leaves it out: it would make the same programs again.
find_program(QUELLIX_MINGW_CXX i686-w64-mingw32-g++-posix)
if(QUELLIX_MINGW_CXX AND NOT QUELLIX_SANITIZE AND NOT CMAKE_CROSSCOMPILING)
  set(QUELLIX_WINDOWS_DEFAULT ON)
else()
  set(QUELLIX_WINDOWS_DEFAULT OFF)
endif()
option(QUELLIX_WINDOWS "Also make the Windows build in <build>/windows" ${QUELLIX_WINDOWS_DEFAULT})
