# Checks that the program's platform library exports none of the functions that exist for tests, and
# that the test variant exports every one of them. Fails (non-zero exit) with one line per fault.
#
#   cmake -DNM=<nm> -DPROGRAM_LIBRARY=<TolvekPlatform.so> -DTEST_VARIANT=<TolvekPlatform.so>
#         -DHOOK_HEADERS=<folder> -DNAMES_MAP=<TestOnlyNames.map> -P CheckTestOnlyExports.cmake
#
# The names are those of the functions the test hooks' headers declare (each declaration begins with
# TOLVEK_PLATFORM_EXPORT) and those the map makes local to the program's library.
cmake_minimum_required(VERSION 3.25)

set(names)
file(GLOB headers ${HOOK_HEADERS}/*.h)
foreach(header IN LISTS headers)
  file(STRINGS ${header} declarations REGEX "^[ \t]*TOLVEK_PLATFORM_EXPORT ")
  foreach(declaration IN LISTS declarations)
    if(declaration MATCHES "([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\(")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
endforeach()
file(STRINGS ${NAMES_MAP} entries REGEX "^[ \t]*[A-Za-z_][A-Za-z0-9_:]*\\*?;")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^[ \t]*([A-Za-z0-9_:]+).*$" "\\1" name "${entry}")
  list(APPEND names ${name})
endforeach()
list(REMOVE_DUPLICATES names)
list(LENGTH names count)
if(count LESS 10)
  message(FATAL_ERROR "Only ${count} test-only names found in ${HOOK_HEADERS} and ${NAMES_MAP}: ${names}")
endif()

# The names of the functions a library exports, demangled, without parameters or return type.
function(exported_names library out)
  execute_process(COMMAND ${NM} -D -C --defined-only ${library}
    RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${library}: ${error}")
  endif()
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(found)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-fA-F]+ [TWi] (.*)$")
      string(REGEX REPLACE "[[(].*$" "" name "${CMAKE_MATCH_1}")
      list(APPEND found ${name})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

exported_names(${PROGRAM_LIBRARY} programNames)
exported_names(${TEST_VARIANT} variantNames)
set(faults 0)
foreach(name IN LISTS names)
  if(name IN_LIST programNames)
    message("${PROGRAM_LIBRARY} exports ${name}, which exists for tests")
    math(EXPR faults "${faults} + 1")
  endif()
  if(NOT name IN_LIST variantNames)
    message("${TEST_VARIANT} does not export ${name}, which tests call")
    math(EXPR faults "${faults} + 1")
  endif()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "The platform libraries above export the wrong set of test-only functions.")
endif()
message("The program's platform library exports none of the ${count} test-only functions; the test variant exports them all.")
