# What make install and the Debian package ship: the programs, their manual
# pages, the entry that lists the saver in xscreensaver, and the README.
include(GNUInstallDirs)

# Installing and packaging build nothing themselves: the "shipped" target
# below is built first, and never the tests nor the Windows program.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CMAKE_SKIP_PACKAGE_ALL_DEPENDENCY ON)

# The manual pages get the project's version; they and the README are
# compressed, as Debian keeps documentation.
set(SHIPPED ${CMAKE_BINARY_DIR}/shipped)
foreach(program quellix quellix-render)
  configure_file(man/${program}.1.in ${SHIPPED}/${program}.1 @ONLY)
endforeach()
set(MAN_PAGES ${SHIPPED}/quellix.1.gz ${SHIPPED}/quellix-render.1.gz)
add_custom_command(OUTPUT ${MAN_PAGES} ${SHIPPED}/README.md.gz
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/README.md README.md
                   COMMAND gzip -9 -n -k -f quellix.1 quellix-render.1 README.md
                   WORKING_DIRECTORY ${SHIPPED}
                   DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${SHIPPED}/quellix.1 ${SHIPPED}/quellix-render.1
                   VERBATIM)
add_custom_target(shipped ALL DEPENDS ${MAN_PAGES} ${SHIPPED}/README.md.gz)
add_dependencies(shipped quellix quellix-render)

install(TARGETS quellix quellix-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES platform/emu/x11/xscreensaver.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config RENAME quellix.xml)
install(FILES ${MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${SHIPPED}/README.md.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quellix)
