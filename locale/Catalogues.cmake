# The message catalogues of the text domain "default", run as a script:
#   cmake -DMODE=extract -DSOURCE_DIR=<repository> -DVERSION=<version> -DOUTPUT=<file.pot> -P Catalogues.cmake
#       extracts the template from every source file under src/;
#   cmake -DMODE=check -DSOURCE_DIR=<repository> -DVERSION=<version> -DWORK_DIR=<folder> -P Catalogues.cmake
#       fails when locale/default.pot or a locale/<language>.po misses messages of the sources,
#       still holds messages that the sources no longer use, or leaves a message untranslated
#       or fuzzy;
#   cmake -DMODE=update -DSOURCE_DIR=<repository> -DVERSION=<version> -DWORK_DIR=<folder> -P Catalogues.cmake
#       rewrites locale/default.pot from the sources and merges it into each locale/*.po.
# Texts are marked for translation by N_("..."), Translate("...") and TranslateUtf8("...").

cmake_minimum_required(VERSION 3.25)

find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGCMP msgcmp REQUIRED)
find_program(MSGMERGE msgmerge REQUIRED)

set(LOCALE_DIR ${SOURCE_DIR}/locale)
set(TEMPLATE ${LOCALE_DIR}/default.pot)

function(extract_messages output)
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
  list(SORT sources)
  execute_process(
    COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8
            --keyword=N_ --keyword=Translate --keyword=TranslateUtf8
            --add-comments=TRANSLATORS: --add-location=file
            --package-name=Vorlex --package-version=${VERSION}
            --output=${output} ${sources}
    WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "xgettext failed")
  endif()
endfunction()

# Runs msgcmp; returns TRUE in `ok` when every message of `reference` is in `definitions`.
function(compare_messages definitions reference ok)
  execute_process(COMMAND ${MSGCMP} ${ARGN} ${definitions} ${reference}
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(result EQUAL 0)
    set(${ok} TRUE PARENT_SCOPE)
  else()
    message(STDERR "${errors}")
    set(${ok} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The template without its creation date, to tell whether anything else changed.
function(read_template file content)
  file(READ ${file} text)
  string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" text "${text}")
  set(${content} "${text}" PARENT_SCOPE)
endfunction()

function(check_catalogues fresh)
  set(failed FALSE)
  # The committed template against the sources, both ways.
  compare_messages(${TEMPLATE} ${fresh} missing_ok --use-untranslated)
  compare_messages(${fresh} ${TEMPLATE} stale_ok --use-untranslated)
  if(NOT missing_ok OR NOT stale_ok)
    message(STDERR "locale/default.pot does not match the sources")
    set(failed TRUE)
  endif()
  file(GLOB catalogues ${LOCALE_DIR}/*.po)
  foreach(catalogue ${catalogues})
    get_filename_component(name ${catalogue} NAME)
    # Every message of the sources translated (untranslated and fuzzy ones count as missing) ...
    compare_messages(${catalogue} ${fresh} translated_ok)
    # ... and no active message that the sources no longer use (obsolete "#~" entries may stay).
    compare_messages(${fresh} ${catalogue} current_ok --use-untranslated)
    if(NOT translated_ok OR NOT current_ok)
      message(STDERR "locale/${name} misses translations or has stale messages")
      set(failed TRUE)
    endif()
  endforeach()
  if(failed)
    message(FATAL_ERROR
      "The catalogues are out of date: run `cmake --build <build> --target update-translations`, "
      "then translate what is new in locale/*.po.")
  endif()
  message(STATUS "The catalogues match the sources.")
endfunction()

function(update_catalogues fresh)
  read_template(${fresh} fresh_text)
  set(old_text "")
  if(EXISTS ${TEMPLATE})
    read_template(${TEMPLATE} old_text)
  endif()
  if(NOT fresh_text STREQUAL old_text)
    file(COPY_FILE ${fresh} ${TEMPLATE})
    message(STATUS "Updated locale/default.pot")
  endif()
  file(GLOB catalogues ${LOCALE_DIR}/*.po)
  foreach(catalogue ${catalogues})
    execute_process(COMMAND ${MSGMERGE} --quiet --update --backup=none ${catalogue} ${TEMPLATE}
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "msgmerge failed for ${catalogue}")
    endif()
  endforeach()
endfunction()

if(MODE STREQUAL "extract")
  extract_messages(${OUTPUT})
elseif(MODE STREQUAL "check" OR MODE STREQUAL "update")
  file(MAKE_DIRECTORY ${WORK_DIR})
  set(fresh ${WORK_DIR}/fresh-default.pot)
  extract_messages(${fresh})
  if(MODE STREQUAL "check")
    check_catalogues(${fresh})
  else()
    update_catalogues(${fresh})
  endif()
else()
  message(FATAL_ERROR "MODE must be extract, check or update")
endif()
