# The Windows build (quellix.scr and the Wine test driver) as a step of the
# native build, in <build>/windows (QUELLIX_WINDOWS, cmake/options.cmake).
if(NOT QUELLIX_WINDOWS)
  return()
endif()
include(ExternalProject)
set(QUELLIX_WINDOWS_BINARY_DIR ${CMAKE_BINARY_DIR}/windows)
ExternalProject_Add(quellix_windows_build
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${QUELLIX_WINDOWS_BINARY_DIR}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchain-i686-w64-mingw32.cmake
             -DCMAKE_BUILD_TYPE=Release
             -DQUELLIX_WERROR=${QUELLIX_WERROR}
  INSTALL_COMMAND ""
  USES_TERMINAL_CONFIGURE ON
  USES_TERMINAL_BUILD ON)
# Its build step runs again only when a file it may read has changed, so that
# an up-to-date tree builds with nothing to do.
file(GLOB_RECURSE QUELLIX_WINDOWS_INPUTS CONFIGURE_DEPENDS LIST_DIRECTORIES false
     ${CMAKE_SOURCE_DIR}/host/* ${CMAKE_SOURCE_DIR}/scene/* ${CMAKE_SOURCE_DIR}/palette/*
     ${CMAKE_SOURCE_DIR}/settings/* ${CMAKE_SOURCE_DIR}/random/* ${CMAKE_SOURCE_DIR}/res/*
     ${CMAKE_SOURCE_DIR}/platform/* ${CMAKE_SOURCE_DIR}/tests/* ${CMAKE_SOURCE_DIR}/cmake/*
     ${CMAKE_SOURCE_DIR}/CMakeLists.txt)
ExternalProject_Add_StepDependencies(quellix_windows_build build ${QUELLIX_WINDOWS_INPUTS})
