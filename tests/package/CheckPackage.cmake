# Builds the Debian package of the build with cpack, checks its control fields, unpacks it with
# dpkg -x into a scratch root and checks the layout and the unpacked vorlex-dump, and runs lintian,
# which must report no error. Then cpack without the dpkg tools on PATH must stop with a message.
#   cmake -DBUILD_DIR=... -DCPACK=... -DLINTIAN=... -DVERSION=... -DAPP_ID=... -DEXPECT_GUI=0|1
#         -DSAMPLE=<wdb.t9> -DWORK_DIR=... -P CheckPackage.cmake
file(REMOVE_RECURSE ${WORK_DIR})
set(config ${BUILD_DIR}/CPackConfig.cmake)
execute_process(COMMAND ${CPACK} -G DEB --config ${config} -B ${WORK_DIR}/out
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(GLOB deb ${WORK_DIR}/out/vorlex_${VERSION}_*.deb)
if(NOT result EQUAL 0 OR NOT deb)
  message(FATAL_ERROR "cpack made no package:\n${output}${errors}")
endif()

# The control fields; the dependencies come from dpkg-shlibdeps, with versions.
foreach(field Package Version Maintainer Section Priority Description Depends)
  execute_process(COMMAND dpkg-deb --field ${deb} ${field} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${field} "${value}")
endforeach()
set(libraries "libc6 \\(>= " "libstdc\\+\\+6 \\(>= " "libicu[0-9]+ \\(>= ")
if(EXPECT_GUI)
  list(APPEND libraries "libqt6widgets6 \\(>= ")
endif()
foreach(library ${libraries})
  if(NOT Depends MATCHES "${library}")
    message(FATAL_ERROR "Depends lacks ${library}: ${Depends}")
  endif()
endforeach()
if(NOT Package STREQUAL "vorlex" OR NOT Version STREQUAL VERSION OR NOT Maintainer MATCHES "<.+@.+>"
   OR Section STREQUAL "" OR NOT Description MATCHES "\n .+")
  message(FATAL_ERROR "Control fields: ${Package} ${Version} ${Maintainer} ${Section}\n${Description}")
endif()

# The layout, as dpkg -x unpacks it.
set(root ${WORK_DIR}/root)
execute_process(COMMAND dpkg -x ${deb} ${root} RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg -x failed: ${errors}")
endif()
set(expected
  usr/bin/vorlex-dump
  usr/share/man/man1/vorlex-dump.1.gz
  usr/share/bash-completion/completions/vorlex-dump
  usr/share/doc/vorlex/copyright
  usr/share/doc/vorlex/changelog.gz
  usr/share/locale/ru/LC_MESSAGES/default.mo
  usr/share/icons/hicolor/16x16/apps/${APP_ID}.png
  usr/share/icons/hicolor/32x32/apps/${APP_ID}.png
  usr/share/icons/hicolor/48x48/apps/${APP_ID}.png
  usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
  usr/share/applications/${APP_ID}.desktop
  usr/share/metainfo/${APP_ID}.metainfo.xml
  usr/share/mime/packages/${APP_ID}.xml)
if(EXPECT_GUI)
  list(APPEND expected usr/bin/vorlex usr/share/man/man1/vorlex.1.gz)
endif()
file(GLOB_RECURSE unpacked LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
list(SORT expected)
list(SORT unpacked)
if(NOT unpacked STREQUAL expected)
  string(REPLACE ";" "\n  " unpacked "${unpacked}")
  string(REPLACE ";" "\n  " expected "${expected}")
  message(FATAL_ERROR "The package holds\n  ${unpacked}\ninstead of\n  ${expected}")
endif()

# The unpacked vorlex-dump runs, finds its Russian catalogue under the root, and its manual
# page renders.
execute_process(COMMAND ${root}/usr/bin/vorlex-dump --version OUTPUT_VARIABLE version)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LANG=C.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE=ru
          ${root}/usr/bin/vorlex-dump --jsonl ${SAMPLE}
  RESULT_VARIABLE result OUTPUT_VARIABLE jsonl)
string(FIND "${jsonl}" "{\"header\": {\"info\": \"\\u0427" russian)
if(NOT version STREQUAL "vorlex-dump ${VERSION}\n" OR NOT result EQUAL 0 OR NOT russian EQUAL 0)
  message(FATAL_ERROR "The unpacked vorlex-dump: ${version}${jsonl}")
endif()
execute_process(COMMAND man --warnings -l ${root}/usr/share/man/man1/vorlex-dump.1.gz
                RESULT_VARIABLE result OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT result EQUAL 0 OR warnings OR NOT page MATCHES "vorlex-dump --jsonl")
  message(FATAL_ERROR "The unpacked manual page: ${warnings}")
endif()

# lintian: no error; what it reports besides is printed.
execute_process(COMMAND ${LINTIAN} --fail-on error ${deb}
                RESULT_VARIABLE result OUTPUT_VARIABLE tags ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lintian reports errors:\n${tags}${errors}")
endif()
message(STATUS "lintian:\n${tags}")

# Without dpkg on PATH, cpack says what is missing instead of making a package without
# dependencies.
execute_process(COMMAND ${CMAKE_COMMAND} -E env PATH=${WORK_DIR}/empty
                        ${CPACK} -G DEB --config ${config} -B ${WORK_DIR}/no-dpkg
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(GLOB made ${WORK_DIR}/no-dpkg/*.deb)
if(result EQUAL 0 OR made OR NOT "${output}${errors}" MATCHES "needs dpkg, which is not on PATH")
  message(FATAL_ERROR "cpack without dpkg: ${result}\n${output}${errors}")
endif()
message(STATUS "The package's layout, fields and lintian check are as expected.")
