# The Windows build (quellix.scr and the Wine test driver) as a step of the
# native build, in <build>/windows, when the cross compiler is there. The
# sanitizer build leaves it out: it would make the same programs again.
find_program(QUELLIX_MINGW_CXX i686-w64-mingw32-g++-posix)
if(QUELLIX_MINGW_CXX AND NOT QUELLIX_SANITIZE)
  set(QUELLIX_WINDOWS_DEFAULT ON)
else()
  set(QUELLIX_WINDOWS_DEFAULT OFF)
endif()
option(QUELLIX_WINDOWS "Also make the Windows build in <build>/windows" ${QUELLIX_WINDOWS_DEFAULT})

if(QUELLIX_WINDOWS)
  include(ExternalProject)
  set(QUELLIX_WINDOWS_BINARY_DIR ${CMAKE_BINARY_DIR}/windows)
  ExternalProject_Add(quellix_windows_build
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${QUELLIX_WINDOWS_BINARY_DIR}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchain-i686-w64-mingw32.cmake
               -DCMAKE_BUILD_TYPE=Release
               -DQUELLIX_WERROR=${QUELLIX_WERROR}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_CONFIGURE ON
    USES_TERMINAL_BUILD ON)
endif()
