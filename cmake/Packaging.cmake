# The installed layout and the Debian package.
#
#   bin/varnholt, bin/portfind
#   share/varnholt/             the form library, help, lists and sample tone table
#   share/man/man1/             varnholt.1.gz, portfind.1.gz
#   share/doc/varnholt/         README.md, copyright, changelog.Debian.gz
#   share/lintian/overrides/    varnholt
#   lib/udev/rules.d/           70-varnholt-ftdi.rules (the USB adapters to the seat's user and
#                               group plugdev; udev reads it where the package puts it, /usr)
#
# The program finds share/varnholt from where it runs, so any install prefix works.

install(DIRECTORY resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/varnholt)

find_program(GZIP_PROGRAM gzip REQUIRED)
set(VARNHOLT_PACKAGE_FILES_DIR "${CMAKE_BINARY_DIR}/package-files")

# A file of the source tree, with @VERSION@ filled in, compressed as Debian wants its manual pages
# and changelogs (-n: no name or time stamp inside, so two builds give the same bytes).
function(varnholt_compressed_file source output)
  configure_file("${source}" "${VARNHOLT_PACKAGE_FILES_DIR}/${output}.in" @ONLY)
  add_custom_command(
    OUTPUT "${VARNHOLT_PACKAGE_FILES_DIR}/${output}.gz"
    COMMAND "${GZIP_PROGRAM}" -9nc "${VARNHOLT_PACKAGE_FILES_DIR}/${output}.in"
            > "${VARNHOLT_PACKAGE_FILES_DIR}/${output}.gz"
    DEPENDS "${VARNHOLT_PACKAGE_FILES_DIR}/${output}.in"
    VERBATIM)
endfunction()

set(VERSION "${PROJECT_VERSION}")
varnholt_compressed_file(man/varnholt.1 varnholt.1)
varnholt_compressed_file(man/portfind.1 portfind.1)
varnholt_compressed_file(cmake/changelog.Debian changelog.Debian)
add_custom_target(package_files ALL DEPENDS
  "${VARNHOLT_PACKAGE_FILES_DIR}/varnholt.1.gz"
  "${VARNHOLT_PACKAGE_FILES_DIR}/portfind.1.gz"
  "${VARNHOLT_PACKAGE_FILES_DIR}/changelog.Debian.gz")

install(FILES "${VARNHOLT_PACKAGE_FILES_DIR}/varnholt.1.gz" "${VARNHOLT_PACKAGE_FILES_DIR}/portfind.1.gz"
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md cmake/copyright "${VARNHOLT_PACKAGE_FILES_DIR}/changelog.Debian.gz"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The tags lintian gives that do not apply to this package, each with its reason.
install(FILES cmake/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME varnholt)

# The udev rule gives the FT232H-class adapters to the user at the seat (uaccess, which must come
# before systemd's 73-seat-late.rules) and to group plugdev. lib/, not the multiarch library
# folder: udev reads /usr/lib/udev/rules.d.
install(FILES cmake/70-varnholt-ftdi.rules DESTINATION lib/udev/rules.d)

# cpack -G DEB in the build folder makes varnholt_VERSION-1_ARCH.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnholt)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "varnholt maintainers <maintainers@varnholt.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "field programmer for VHF and UHF two-way radios")
set(CPACK_PACKAGE_DESCRIPTION
    "varnholt builds and edits sixteen-channel radio personalities, reads a radio\n\
into a personality file, programs a radio from one and prints its report, in an\n\
80 x 25 text screen of menus and forms. The radio hangs on a parallel port,\n\
reached through the kernel's ppdev driver; --simulate answers with simulated\n\
radios instead; an FTDI FT232H, FT2232H or FT4232H USB adapter can stand in\n\
for the parallel port. portfind reports the machine's serial and parallel port\n\
addresses and the USB adapters it finds.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# lp, for the printer choice CUPS and for printer devices that are missing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS cups-client)
include(CPack)
