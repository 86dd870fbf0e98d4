# Wayland protocols: the client code of each protocol's XML, made with
# wayland-scanner at build time. The stable and staging protocols come from
# wayland-protocols; the wlroots ones (layer shell, input inhibitor, virtual
# pointer) from the package that has them: wlr-protocols where it installs a
# pkg-config file, else the Rust crate's package whose files dpkg lists
# (Debian 13's librust-wayland-protocols-wlr-dev, Debian 12's
# librust-wayland-protocols-dev).
find_package(PkgConfig REQUIRED)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT WAYLAND_PROTOCOLS_DIR OR NOT WAYLAND_SCANNER)
  message(FATAL_ERROR "wayland-protocols and wayland-scanner (libwayland-dev) are needed")
endif()

pkg_get_variable(WLR_PROTOCOLS_DATA_DIR wlr-protocols pkgdatadir)
if(WLR_PROTOCOLS_DATA_DIR)
  set(WLR_PROTOCOLS_DIR ${WLR_PROTOCOLS_DATA_DIR}/unstable)
else()
  find_program(QUELLIX_DPKG_QUERY dpkg-query)
  if(QUELLIX_DPKG_QUERY)
    execute_process(COMMAND ${QUELLIX_DPKG_QUERY} -L librust-wayland-protocols-wlr-dev
                            librust-wayland-protocols-dev
                    OUTPUT_VARIABLE packageFiles ERROR_QUIET)
    string(REGEX MATCH "[^\n]*/wlr-protocols/unstable/wlr-layer-shell-unstable-v1\\.xml" layerShell
           "${packageFiles}")
    if(layerShell)
      get_filename_component(WLR_PROTOCOLS_DIR ${layerShell} DIRECTORY)
    endif()
  endif()
endif()
if(NOT EXISTS ${WLR_PROTOCOLS_DIR}/wlr-layer-shell-unstable-v1.xml)
  message(FATAL_ERROR "the wlroots protocol files are needed (wlr-protocols; on Debian 13 "
                      "librust-wayland-protocols-wlr-dev, on 12 librust-wayland-protocols-dev), "
                      "or -DQUELLIX_WAYLAND=OFF")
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
