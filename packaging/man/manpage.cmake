# Makes a manual page: TEMPLATE with @VERSION@ filled in and, when CLI is given, @COMMANDS@ with
# the tool's help in roff (CLI help --roff); written gzipped (without name and time, so that the
# same page gives the same bytes) to OUTPUT.
#
#   cmake -DTEMPLATE=page.1.in -DOUTPUT=page.1.gz -DVERSION=X.Y.Z [-DCLI=zentrop-cli] -P manpage.cmake
foreach(required TEMPLATE OUTPUT VERSION)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "manpage.cmake: ${required} is not set")
  endif()
endforeach()

set(COMMANDS "")
if(CLI)
  execute_process(COMMAND ${CLI} help --roff
    OUTPUT_VARIABLE COMMANDS ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR COMMANDS STREQUAL "")
    message(FATAL_ERROR "manpage.cmake: ${CLI} help --roff failed (${result}): ${errors}")
  endif()
  string(STRIP "${COMMANDS}" COMMANDS)
endif()

string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
configure_file(${TEMPLATE} ${page} @ONLY)
execute_process(COMMAND gzip -9 -n -f ${page} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "manpage.cmake: gzip ${page} failed")
endif()
