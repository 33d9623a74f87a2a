# Runs the include check on a small tree and passes when the check fails with the faults that the
# tree's expected.txt describes, one regular expression a line: each must be in the check's output,
# and each include the check names as a fault ("<file>: includes ...") must be one of them.
#
#   cmake -DCHECK=<CheckFolderIncludes.cmake> -DTREE=<folder> -P ExpectCheckFailure.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${TREE} -DLINKS_FILE=${TREE}/links.txt -P ${CHECK}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
message("${output}")
file(STRINGS ${TREE}/expected.txt expectedLines)
if(result EQUAL 0)
  message(FATAL_ERROR "The check passed the tree ${TREE}, which it must fail.")
endif()
foreach(expected IN LISTS expectedLines)
  if(NOT output MATCHES "${expected}")
    message(FATAL_ERROR "The check failed without naming the fault: ${expected}")
  endif()
endforeach()
string(REGEX MATCHALL "(^|\n)[^ \n][^\n]*: includes [^\n]*" faultLines "${output}")
foreach(fault IN LISTS faultLines)
  string(STRIP "${fault}" fault)
  set(known FALSE)
  foreach(expected IN LISTS expectedLines)
    if(fault MATCHES "${expected}")
      set(known TRUE)
    endif()
  endforeach()
  if(NOT known)
    message(FATAL_ERROR "The check named a fault that the tree does not have: ${fault}")
  endif()
endforeach()
