# `make package`: a Debian package of the installed tree, named vexilo_X.Y_ARCH.deb, whose
# library dependencies dpkg-shlibdeps finds from the program and its window module. Its files,
# stripped of debugging data and of the compilers' notes, carry the time in SOURCE_DATE_EPOCH,
# which `make package` sets to the last commit's, so that the same tree gives the same bytes.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexilo)
set(CPACK_PACKAGE_VENDOR "The Vexilo developers")
set(CPACK_PACKAGE_CONTACT "The Vexilo developers <developers@vexilo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw wire-frame figures in perspective")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
Vexilo draws wire-frame 3D figures (a cube, a sphere, a sphere in a cube,
a surface and a football field) in perspective, as seen from an eye placed
by azimuth, elevation and distance, onto a screen of a set size and
distance. Every change redraws at once; two speed controls turn the eye by
themselves. The window opens Wavefront OBJ models too, and the command line
writes the same pictures as PNG or SVG, or the rotation as an animated GIF,
without a display.]])
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VEXILO_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program loads by name rather than by linking: the window's platform plugins and the
# fonts its layout is measured in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core, fonts-liberation")
set(CPACK_STRIP_FILES ON)
# Regular expressions, written once more into CPack's own configuration: hence the doubled escape.
set(CPACK_SOURCE_IGNORE_FILES /build "/\\\\.git/")
include(CPack)
