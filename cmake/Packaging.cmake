# The Debian package: `cmake --build build --target package` leaves
# build/pvorbel_<version>_<arch>.deb. The program, its menu entry and its icon
# come with their own install rules; this adds what a Debian package carries
# besides (AppStream metadata, manual page, copyright file, changelog) and the
# CPack settings.
include(GNUInstallDirs)

# The program has no public address yet. .invalid is the top-level domain
# reserved for names that never resolve, so the default claims nobody's
# address; a release names a real one.
set(PVORBEL_PACKAGE_CONTACT "The PVorbel developers <developers@pvorbel.invalid>"
    CACHE STRING "Maintainer of the Debian package: name <mail address>")
set(PVORBEL_SCREENSHOT_URL ""
    CACHE STRING "Public web address of docs/screenshot.png, named in the AppStream metadata")

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
set(CPACK_PACKAGE_CONTACT "${PVORBEL_PACKAGE_CONTACT}")

include(${packaging_dir}/WriteMetainfo.cmake)
pvorbel_write_metainfo(${packaging_out}/PVorbel.metainfo.xml "${PVORBEL_SCREENSHOT_URL}")

# The copyright file is built from LICENSE, so that the licence text has one
# source: the notice goes to the Copyright field, the text after it becomes
# the License paragraph, one space in and "." for each empty line.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
  message(FATAL_ERROR "LICENSE: no \"Copyright (c) ...\" line followed by the licence text")
endif()
set(COPYRIGHT_NOTICE "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" LICENSE_TEXT "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " LICENSE_TEXT " ${LICENSE_TEXT}")
configure_file(${packaging_dir}/copyright.in ${packaging_out}/copyright @ONLY)

# Debian wants the changelog and the manual page compressed without a time
# stamp or a file name in the gzip header (gzip -n), so that a rebuild is
# byte for byte the same.
configure_file(${packaging_dir}/changelog.in ${packaging_out}/changelog @ONLY)
configure_file(${packaging_dir}/PVorbel.1 ${packaging_out}/PVorbel.1 @ONLY)
set(compressed)
foreach(name IN ITEMS changelog PVorbel.1)
  add_custom_command(OUTPUT ${packaging_out}/${name}.gz
                     COMMAND gzip -9nc ${packaging_out}/${name} > ${packaging_out}/${name}.gz
                     DEPENDS ${packaging_out}/${name}
                     VERBATIM)
  list(APPEND compressed ${packaging_out}/${name}.gz)
endforeach()
add_custom_target(packaging_data ALL DEPENDS ${compressed})

install(FILES ${packaging_out}/PVorbel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_out}/PVorbel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_out}/copyright ${packaging_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pvorbel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pvorbel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "correlation and least-squares regression, drawn")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
A teaching program: type a sample size N and a population correlation R and
press GO. The window fills the screen with N points of a simulated bivariate
normal sample whose correlation is R, shows the sample's correlation
coefficient r, and draws the least-squares line y = a·x + b through the
points with a and b.

All numbers are computed in 80-bit extended arithmetic. Every start seeds
the random numbers the same way, so a session's pictures can be reproduced.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps derives the libraries from the binary. The window's Japanese
# texts need a Japanese font, which nothing in the binary names; the X11
# platform plugin comes with libqt6gui6, which the binary does name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-monapo | fonts-ipafont-gothic")
# The normal build keeps debug information; the package must not.
set(CPACK_STRIP_FILES ON)
# Modes as Debian policy wants them whatever the umask of the building user.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
