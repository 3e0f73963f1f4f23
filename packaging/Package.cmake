# The Debian package, made by CPack from the install layout: `cpack -G DEB` in the build folder
# (or the target `package`) writes vorlex_<version>_<architecture>.deb there. Its dependencies
# are found by dpkg-shlibdeps from the programs' libraries; CPackChecks.cmake stops cpack with
# a message where the dpkg tools are missing. Included at the end of the top-level list, once
# every install rule exists.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vorlex developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "examine the T9 word database of a mobile phone")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
Vorlex reads the T9 word database file (wdb.t9) of a mobile phone and shows
every raw field it reads beside the words it can decode: the header with its
symbol table, a trace of the ten word blocks, a sortable list of the word
records and a hex view of the file coloured by what was read.

vorlex-dump prints the same for scripts: as a table, TSV, JSON, JSON lines
streamed a row at a time, the decoded words or a map of the file's spans.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VORLEX_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/debian/CPackChecks.cmake)
include(CPack)
