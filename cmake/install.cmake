# What make install and the Debian package ship: the programs, their manual
# pages, the entries that list the saver in xscreensaver and xsecurelock, the
# README, the licence as Debian's copyright file and the changelog.
include(GNUInstallDirs)

# Installing and packaging build nothing themselves: the "shipped" target
# below is built first, and never the tests nor the Windows program.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CMAKE_SKIP_PACKAGE_ALL_DEPENDENCY ON)

# The manual pages get the project's version; they, the README and the
# changelog are compressed, as Debian keeps documentation.
set(SHIPPED ${CMAKE_BINARY_DIR}/shipped)
foreach(program quellix quellix-render)
  configure_file(man/${program}.1.in ${SHIPPED}/${program}.1 @ONLY)
endforeach()
set(MAN_PAGES ${SHIPPED}/quellix.1.gz ${SHIPPED}/quellix-render.1.gz)
set(DOCUMENTS ${SHIPPED}/README.md.gz ${SHIPPED}/changelog.gz)
add_custom_command(OUTPUT ${MAN_PAGES} ${DOCUMENTS}
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/README.md README.md
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/cmake/debian/changelog changelog
                   COMMAND gzip -9 -n -k -f quellix.1 quellix-render.1 README.md changelog
                   WORKING_DIRECTORY ${SHIPPED}
                   DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/cmake/debian/changelog
                           ${SHIPPED}/quellix.1 ${SHIPPED}/quellix-render.1
                   VERBATIM)
add_custom_target(shipped ALL DEPENDS ${MAN_PAGES} ${DOCUMENTS})
add_dependencies(shipped quellix quellix-render)
if(TARGET quellix-locker)
  add_dependencies(shipped quellix-locker)
endif()

# Debian's machine-readable copyright file, its licence text that of LICENSE.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE LICENSE_TEXT)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${LICENSE_TEXT}")
set(QUELLIX_COPYRIGHT "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" QUELLIX_LICENSE_TEXT "${LICENSE_TEXT}")
string(STRIP "${QUELLIX_LICENSE_TEXT}" QUELLIX_LICENSE_TEXT)
string(REPLACE "\n\n" "\n.\n" QUELLIX_LICENSE_TEXT "${QUELLIX_LICENSE_TEXT}")
string(REPLACE "\n" "\n " QUELLIX_LICENSE_TEXT " ${QUELLIX_LICENSE_TEXT}")
configure_file(cmake/debian/copyright.in ${SHIPPED}/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)

install(TARGETS quellix quellix-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(INSTALLED_PROGRAMS ${CMAKE_INSTALL_BINDIR}/quellix ${CMAKE_INSTALL_BINDIR}/quellix-render)
# The locker, where quellix looks for it (platform/emu/startup/CMakeLists.txt).
if(TARGET quellix-locker)
  install(TARGETS quellix-locker RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/quellix)
  list(APPEND INSTALLED_PROGRAMS ${CMAKE_INSTALL_LIBEXECDIR}/quellix/quellix-locker)
endif()
# Stripping leaves the compiler's .comment section, which nothing reads.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${INSTALLED_PROGRAMS})
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
install(FILES platform/emu/x11/xscreensaver.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config RENAME quellix.xml)
# xsecurelock runs the saver modules of its folder of helpers without
# arguments; ours runs quellix from where this install puts it.
install(CODE "
  set(QUELLIX_PROGRAM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quellix\")
  set(module \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/xsecurelock/saver_quellix\")
  message(STATUS \"Installing: \${module}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/platform/emu/x11/saver_quellix.in\" \"\${module}\" @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${module}\")")
install(FILES ${MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${DOCUMENTS} ${SHIPPED}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quellix)
