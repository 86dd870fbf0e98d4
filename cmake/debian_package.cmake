# make package: what make install installs, as a Debian package for /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quellix)
set(CPACK_PACKAGE_CONTACT "${QUELLIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver: a bouncing polygon whose whole trail keeps changing colour")
set(CPACK_PACKAGE_DESCRIPTION "\
One random polygon of up to 100 vertices bounces around a black screen, and
every step fills it, on top of all earlier steps, with the next entry of a
235-entry animated palette, so that the whole trail keeps changing colour.
It runs full screen on X11 or inside the window of a host such as
xscreensaver or xsecurelock, with its own settings dialog and an optional
password; quellix-render draws it without a display, into pictures.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
# The libraries the programs need, from the programs themselves (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver, xsecurelock")
include(CPack)
