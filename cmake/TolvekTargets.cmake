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

# A test program of one source folder: test_<folder>, every test labelled <folder>.
#   tolvek_add_test_program(<folder> SOURCES ... [LIBRARIES ...] [NAME name]
#                           [RESOURCE_LOCK lock] [QT_OFFSCREEN])
# The test main creates the Qt application object; QT_OFFSCREEN gives it Qt's offscreen
# platform (widgets without OpenGL or the X display). RESOURCE_LOCK serialises every test
# of the program with the other holders of that lock: tests that use the desktop's clipboard,
# pointer position or keyboard focus (one X display resource) put them in a program of their
# own (NAME test_<folder>_display) with RESOURCE_LOCK x_display.
function(tolvek_add_test_program folder)
  cmake_parse_arguments(T "QT_OFFSCREEN" "RESOURCE_LOCK;NAME" "SOURCES;LIBRARIES" ${ARGN})
  if(T_NAME)
    set(target ${T_NAME})
  else()
    set(target test_${folder})
  endif()
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE TolvekTestSupport ${T_LIBRARIES})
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
  if(T_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${folder}
    PROPERTIES ${props})
endfunction()
