# Helpers shared by the folders' CMakeLists: deliverable libraries and test programs.
include(GoogleTest)

# A shared library or module of the run folder: no "lib" prefix, hidden symbols,
# libraries found next to it through $ORIGIN.
function(tolvek_library_shell target)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    BUILD_RPATH "$ORIGIN"
    INSTALL_RPATH "$ORIGIN"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # Under clang's sanitizers a library leaves the sanitizer runtime to the program that loads it.
  if(NOT TOLVEK_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# Links a program to the platform layer's test variant (TolvekPlatformTestHooks) in place of the
# program's library:
#   tolvek_use_platform_test_variant(<target>)
# Call it after the program's other links. Both are TolvekPlatform.so, and the linker reads the exports
# of the first it meets after the program's objects, so the variant takes the place of the program's
# library on the program's own list of links, first; the libraries it links bring the program's library
# after it. The loader loads the first TolvekPlatform.so it finds: the variant's folder comes ahead of the
# run folder in the program's search path, which is set by hand, since CMake's own would hold both
# folders in no order it can vouch for.
function(tolvek_use_platform_test_variant target)
  get_target_property(links ${target} LINK_LIBRARIES)
  if(NOT links)
    set(links)
  endif()
  list(REMOVE_ITEM links TolvekPlatform TolvekPlatformTestVariant)
  set_property(TARGET ${target} PROPERTY LINK_LIBRARIES TolvekPlatformTestVariant TolvekPlatformTestHooks ${links})
  set_target_properties(${target} PROPERTIES SKIP_BUILD_RPATH TRUE)
  target_link_options(${target} PRIVATE
    "LINKER:-rpath,${TOLVEK_PLATFORM_TEST_VARIANT_DIR}:${TOLVEK_RUN_DIR}")
endfunction()

# A test program of one source folder: test_<folder>, every test labelled <folder>.
#   tolvek_add_test_program(<folder> SOURCES ... [LIBRARIES ...] [NAME name]
#                           [RESOURCE_LOCK lock] [QT_OFFSCREEN] [WITHOUT_PLATFORM] [LABELS label ...])
# The test main creates the Qt application object; QT_OFFSCREEN gives it Qt's offscreen
# platform (widgets without OpenGL or the X display). WITHOUT_PLATFORM leaves out the test main and
# the test support with the platform layer they link: the program runs on GoogleTest's own main, for
# code that needs no window, display or box policy. RESOURCE_LOCK serialises every test
# of the program with the other holders of that lock: tests that use the desktop's clipboard,
# pointer position or keyboard focus (one X display resource) put them in a program of their
# own (NAME test_<folder>_display) with RESOURCE_LOCK x_display. LABELS adds labels beside the
# folder's: "tsan" marks threads that meet on shared data, which tools/sanitize.sh thread runs
# again under the thread sanitizer (the target TolvekTsanTests builds their programs); "asan"
# marks readers of hostile input, which tools/sanitize.sh address runs again under the address
# and undefined-behaviour sanitizers (the target TolvekAsanTests).
function(tolvek_add_test_program folder)
  cmake_parse_arguments(T "QT_OFFSCREEN;WITHOUT_PLATFORM" "RESOURCE_LOCK;NAME" "SOURCES;LIBRARIES;LABELS" ${ARGN})
  if(T_NAME)
    set(target ${T_NAME})
  else()
    set(target test_${folder})
  endif()
  add_executable(${target} ${T_SOURCES})
  if(T_WITHOUT_PLATFORM)
    # Without the test support target, its folder's root too: such a program may compile the
    # support's writers, which need no platform layer.
    target_link_libraries(${target} PRIVATE GTest::gtest_main ${T_LIBRARIES})
    tolvek_include_root(${target} PRIVATE tests/support)
  else()
    target_link_libraries(${target} PRIVATE TolvekTestSupport ${T_LIBRARIES})
    tolvek_use_platform_test_variant(${target})
  endif()
  tolvek_include_root(${target} PRIVATE tests/${folder})
  target_compile_definitions(${target} PRIVATE
    TOLVEK_TEST_FOLDER="${folder}"
    TOLVEK_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/${folder}/data"
    TOLVEK_TEST_RUN_DIR="${TOLVEK_RUN_DIR}"
    TOLVEK_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}/tests/${folder}"
    TOLVEK_TEST_QT_OFFSCREEN=$<IF:$<BOOL:${T_QT_OFFSCREEN}>,1,0>)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${folder}
    BUILD_RPATH "${TOLVEK_RUN_DIR}")
  set(props LABELS ${folder} TIMEOUT 300)
  if("tsan" IN_LIST T_LABELS)
    add_dependencies(TolvekTsanTests ${target})
  endif()
  if("asan" IN_LIST T_LABELS)
    add_dependencies(TolvekAsanTests ${target})
  endif()
  if(T_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${folder}
    PROPERTIES ${props})
  if(T_LABELS)
    # The further labels join the folder's after discovery, from a file of their own: passed
    # through the discovery's properties, every label after the first is read as a property name.
    set(label_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
    file(WRITE ${label_file}
      "if(${target}_TESTS)\n"
      "  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${folder};${T_LABELS}\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_file})
  endif()
endfunction()

# Sets a property of one discovered test of a test program, after discovery, from a file of its own
# as the further labels are (a test the program does not hold is passed over):
#   tolvek_discovered_test_property(<target> <test name> <property> <value>)
function(tolvek_discovered_test_property target test property value)
  set(property_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_${property}_${test}.cmake)
  file(WRITE ${property_file}
    "list(FIND ${target}_TESTS ${test} index)\n"
    "if(NOT index EQUAL -1)\n"
    "  set_tests_properties(${test} PROPERTIES ${property} ${value})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${property_file})
endfunction()

# Runs one discovered test of a test program alone (RUN_SERIAL):
#   tolvek_run_test_alone(<target> <test name>)
# For tests that need what parallel programs on the one X display may take, such as the keyboard
# focus that a window takes by itself only while no other program holds it.
function(tolvek_run_test_alone target test)
  tolvek_discovered_test_property(${target} ${test} RUN_SERIAL TRUE)
endfunction()

# Serialises discovered tests of a test program with the other holders of the X display's lock:
#   tolvek_test_holds_display(<target> <test name> ...)
# For single tests of a program that otherwise runs in parallel that move or read the desktop's one
# pointer, which tests of other programs move too.
function(tolvek_test_holds_display target)
  foreach(test ${ARGN})
    tolvek_discovered_test_property(${target} ${test} RESOURCE_LOCK x_display)
  endforeach()
endfunction()

# Builds a file's bytes into a target, as a resource compiler builds a file into a program:
#   tolvek_embed_file(<target> <file> <symbol>)
# defines `extern const unsigned char <symbol>[]` and `extern const std::size_t <symbol>Size`.
function(tolvek_embed_file target file symbol)
  get_filename_component(input ${file} ABSOLUTE)
  get_filename_component(name ${file} NAME)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${name}.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    COMMENT "Building ${name} into ${target}")
  target_sources(${target} PRIVATE ${output})
endfunction()
