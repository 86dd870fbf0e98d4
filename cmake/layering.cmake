# The layers link only downward (cmake/layers.cmake has their order):
# - at configure time, each layer's library may name only the layers it links;
# - at build time, each library is linked whole into a program of its own with
#   only the libraries it names, so that a call into a layer above it, which
#   an archive would otherwise leave unresolved until some program needs it,
#   fails to link there (layer_check_NAME);
# - make test runs the include check (cmake/check_layer_includes.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

set(QUELLIX_LAYER_CHECK_MAIN ${CMAKE_BINARY_DIR}/layer_check_main.cpp)
file(WRITE ${QUELLIX_LAYER_CHECK_MAIN} "int main() { return 0; }\n")

foreach(layer ${QUELLIX_LAYERS})
  if(NOT TARGET quellix_${layer})
    continue()  # not in this build, or not a library
  endif()
  get_target_property(links quellix_${layer} LINK_LIBRARIES)
  get_target_property(interfaceLinks quellix_${layer} INTERFACE_LINK_LIBRARIES)
  foreach(link IN LISTS links interfaceLinks)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(link MATCHES "^quellix_(.*)$" AND NOT CMAKE_MATCH_1 IN_LIST QUELLIX_LAYER_LINKS_${layer})
      message(FATAL_ERROR "quellix_${layer} links ${link}, which is not a layer below it")
    endif()
  endforeach()
  get_target_property(type quellix_${layer} TYPE)
  if(type STREQUAL STATIC_LIBRARY)
    add_executable(layer_check_${layer} ${QUELLIX_LAYER_CHECK_MAIN})
    target_link_libraries(layer_check_${layer} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,quellix_${layer}>")
  endif()
endforeach()

if(QUELLIX_TESTS)
  add_test(NAME layer_includes
           COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/check_layer_includes.cmake)
  set_tests_properties(layer_includes PROPERTIES LABELS unit)
endif()
