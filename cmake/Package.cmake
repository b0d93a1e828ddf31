# The Debian package: what `cmake --install` puts under the prefix, packaged by CPack's DEB
# generator (./scripts/package configures a build of its own with the prefix /usr).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME moltrane)
set(CPACK_PACKAGE_VENDOR "Moltrane developers")
set(CPACK_PACKAGE_CONTACT "Moltrane developers <moltrane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "CNC controller for small mills, drills and lathes on the PC's parallel ports")
set(CPACK_PACKAGE_DESCRIPTION
    "Reads RS-274 G-code part programs and drives up to eight stepper axes by timing every step\n\
pulse in software on the parallel ports, with a full-screen text interface, a simulated machine\n\
and headless verification and simulation of programs.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries: ncurses named, so the dependency stands even where dpkg-shlibdeps
# (dpkg-dev) is missing; with it, the C and C++ libraries found from the binary's own links.
find_program(MOLTRANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(MOLTRANE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libncursesw6")
include(CPack)
