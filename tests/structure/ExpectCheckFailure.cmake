# Runs the include check on a small tree and passes when the check fails with the fault that the
# tree's expected.txt describes (a regular expression).
#
#   cmake -DCHECK=<CheckFolderIncludes.cmake> -DTREE=<folder> -P ExpectCheckFailure.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${TREE} -DLINKS_FILE=${TREE}/links.txt -P ${CHECK}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
message("${output}")
file(STRINGS ${TREE}/expected.txt expected LIMIT_COUNT 1)
if(result EQUAL 0)
  message(FATAL_ERROR "The check passed the tree ${TREE}, which it must fail.")
endif()
if(NOT output MATCHES "${expected}")
  message(FATAL_ERROR "The check failed without naming the fault: ${expected}")
endif()
