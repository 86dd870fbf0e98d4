# Wayland protocols: the client code of each protocol's XML, made with
# wayland-scanner at build time. The stable and staging protocols come from
# Debian's wayland-protocols; the wlroots ones (layer shell, input inhibitor,
# virtual pointer) from the copy of the wlroots protocol files that Debian's
# librust-wayland-protocols-dev ships, the only Debian 12 package that has them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT WAYLAND_PROTOCOLS_DIR OR NOT WAYLAND_SCANNER)
  message(FATAL_ERROR "wayland-protocols and wayland-scanner (libwayland-dev) are needed")
endif()
file(GLOB WLR_PROTOCOLS_DIRS /usr/share/cargo/registry/wayland-protocols-*/wlr-protocols/unstable)
list(SORT WLR_PROTOCOLS_DIRS)
list(POP_BACK WLR_PROTOCOLS_DIRS WLR_PROTOCOLS_DIR)
if(NOT WLR_PROTOCOLS_DIR)
  message(FATAL_ERROR "the wlroots protocol files are needed (Debian: librust-wayland-protocols-dev)")
endif()

set(WAYLAND_PROTOCOL_OUT ${CMAKE_BINARY_DIR}/wayland-protocols)

# quellix_wayland_protocol(LIBRARY XML): LIBRARY gets the protocol's code, and
# its users "wayland-protocols/NAME-client-protocol.h", NAME being the XML's.
function(quellix_wayland_protocol library xml)
  get_filename_component(name ${xml} NAME_WE)
  set(header ${WAYLAND_PROTOCOL_OUT}/wayland-protocols/${name}-client-protocol.h)
  set(code ${WAYLAND_PROTOCOL_OUT}/${name}-protocol.c)
  add_custom_command(OUTPUT ${header} ${code}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WAYLAND_PROTOCOL_OUT}/wayland-protocols
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
    DEPENDS ${xml} VERBATIM)
  target_sources(${library} PRIVATE ${header} ${code})
  target_include_directories(${library} PUBLIC ${WAYLAND_PROTOCOL_OUT})
endfunction()
