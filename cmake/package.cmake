# The Debian package: `make deb` (cpack in the build tree) writes
# corvalo_<version>_<arch>.deb of what `cmake --install` puts under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvalo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "flight-log planner for light aircraft, in a text terminal")
# Lines as dpkg and apt show them, none wider than a terminal.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "Corvalo works out a flight log for one of twenty light-aircraft types:\n"
       "wind correction, magnetic heading, ground speed, leg time and fuel of\n"
       "every segment, climb and descent, totals and a performance summary, on\n"
       "an 80 x 25 terminal with keyboard and mouse. It saves routes as trip\n"
       "files and prints the log as a one-page form; corvalo import turns a\n"
       "route from another planner (GPX, .fpl, .pln, .fms, .lnmpln, .fgfp)\n"
       "into a trip file, and corvalo plan makes the log, a fuel plan and the\n"
       "times of arrival from the command line. Start it with the command\n"
       "corvalo.")
# The same name and address close the entries of packaging/changelog.
set(CPACK_PACKAGE_CONTACT "Corvalo developers <corvalo@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The run-time libraries (ncurses, GeographicLib, pugixml, ICU, cairo and
# fontconfig, ecCodes with its definitions in libeccodes-data, the C and C++
# libraries) come from what the programs are linked against; the fonts the
# kneeboard is set in are no library, so they are named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
