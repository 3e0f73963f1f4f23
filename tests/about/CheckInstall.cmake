# Installs the build into a fresh prefix, checks the layout and runs the installed vorlex-dump
# in Russian, which works only if it finds its catalogue under the prefix.
#   cmake -DBUILD_DIR=... -DAPP_ID=... -DSAMPLE=<wdb.t9> -DEXPECT_GUI=0|1 -DWORK_DIR=...
#         -P CheckInstall.cmake
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${errors}")
endif()

set(expected
  bin/vorlex-dump
  share/locale/ru/LC_MESSAGES/default.mo
  share/icons/hicolor/16x16/apps/${APP_ID}.png
  share/icons/hicolor/32x32/apps/${APP_ID}.png
  share/icons/hicolor/48x48/apps/${APP_ID}.png
  share/icons/hicolor/scalable/apps/${APP_ID}.svg
  share/applications/${APP_ID}.desktop
  share/metainfo/${APP_ID}.metainfo.xml
  share/mime/packages/${APP_ID}.xml)
if(EXPECT_GUI)
  list(APPEND expected bin/vorlex)
endif()
foreach(file ${expected})
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "The install lacks ${file}")
  endif()
endforeach()

# The MIME package, as the desktop's database tool reads it: wdb.t9 files get the type that the
# desktop entry declares.
if(UPDATE_MIME_DATABASE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${prefix}/share XDG_DATA_DIRS=${prefix}/share
                          ${UPDATE_MIME_DATABASE} ${prefix}/share/mime
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  file(READ ${prefix}/share/mime/globs2 globs)
  file(READ ${prefix}/share/applications/${APP_ID}.desktop entry)
  string(REGEX MATCH "MimeType=([^;\n]+);" declared "${entry}")
  set(type "${CMAKE_MATCH_1}")
  string(FIND "${globs}" ":${type}:wdb.t9" glob)
  if(NOT result EQUAL 0 OR errors OR type STREQUAL "" OR glob EQUAL -1)
    message(FATAL_ERROR "The MIME package does not give wdb.t9 the type '${type}':\n${errors}${globs}")
  endif()
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LANG=C.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE=ru
          ${prefix}/bin/vorlex-dump --log ${SAMPLE}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(FIND "${output}" "Число символов: " at)
if(NOT result EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "The installed vorlex-dump does not speak Russian:\n${output}${errors}")
endif()
message(STATUS "The install is complete and finds its catalogues.")
