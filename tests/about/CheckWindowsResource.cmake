# Compiles the Windows resource script with the MinGW resource compiler, turns the result back
# into a script and checks the version record in it.
#   cmake -DWINDRES=... -DRC=<vorlex.rc> -DWORK_DIR=<folder> -P CheckWindowsResource.cmake
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
  COMMAND ${WINDRES} --preprocessor=cpp --input=${RC} --output=${WORK_DIR}/vorlex.res
          --output-format=res
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The resource script does not compile:\n${errors}")
endif()
execute_process(
  COMMAND ${WINDRES} --input=${WORK_DIR}/vorlex.res --input-format=res --output-format=rc
  RESULT_VARIABLE result OUTPUT_VARIABLE script ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The compiled resource cannot be read back:\n${errors}")
endif()

set(expected
  "FILEVERSION 0, 1, 4, 45"
  "PRODUCTVERSION 0, 1, 0, 0"
  "VALUE \"FileVersion\", \"0.1.4.45\""
  "VALUE \"ProductVersion\", \"0.1\""
  "VALUE \"ProductName\", \"Vorlex\""
  "VALUE \"InternalName\", \"Vorlex\""
  "VALUE \"FileDescription\", \"Vorlex main exe\""
  "Microsoft.Windows.Common-Controls"
  "ICON")
foreach(text ${expected})
  string(FIND "${script}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The compiled resource lacks `${text}`:\n${script}")
  endif()
endforeach()
message(STATUS "The Windows resource carries the icon, the version record and the manifest.")
