# Read by cpack before it builds a package (CPACK_PROJECT_CONFIG_FILE). Without the dpkg tools
# CPack would still build a Debian package, for the wrong architecture and without its
# dependencies: stop with a message instead. Only PATH is searched, as a shell would.
if(CPACK_GENERATOR STREQUAL "DEB")
  foreach(tool dpkg dpkg-shlibdeps)
    find_program(${tool}_path ${tool} NO_CACHE NO_CMAKE_SYSTEM_PATH NO_CMAKE_INSTALL_PREFIX)
    if(NOT ${tool}_path)
      message(FATAL_ERROR
        "The Debian package needs ${tool}, which is not on PATH: install dpkg and dpkg-dev "
        "(scripts/install-deps.sh does) and run cpack again.")
    endif()
  endforeach()
endif()
