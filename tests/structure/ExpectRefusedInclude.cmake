# Builds a target whose source includes a header its setting reaches and then one of a folder it
# does not link, and passes when the compiler refuses that second header (and only that one).
#
#   cmake -DBUILD_DIR=<build folder> -DTARGET=<target> -DREFUSED=<header> -P ExpectRefusedInclude.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
message("${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} was built: its include roots reach ${REFUSED}, of a folder it does not link.")
endif()
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" header "${REFUSED}")
# GCC says "<header>: No such file or directory", clang "'<header>' file not found".
if(NOT output MATCHES "${header}: No such file or directory|'${header}' file not found")
  message(FATAL_ERROR "The build of ${TARGET} failed, but not because ${REFUSED} was out of its reach.")
endif()
