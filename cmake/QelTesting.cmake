# Tests: GoogleTest programs registered with CTest.
#
#   qel_add_test(<name> SOURCES ... [LIBS ...] [GUI] [TIMEOUT <s>] [ENV k=v ...])
#   qel_add_test_objects(<name> SOURCES ... [LIBS ...])
#
# qel_add_test_objects compiles sources that several test programs share (fixtures, steps)
# once, as test sources are compiled, into an object library the programs list in LIBS.
#
# Test sources compile with -Og: a fifth quicker to compile than -O2 and quick enough to run. The
# code under test keeps the build type's optimisation in its own libraries; Debug builds keep -O0.
#
# GUI tests run under their own Xvfb (xvfb-run -a) on a 1024x768x24 screen and carry the
# CTest label "gui": `ctest -LE gui` runs the window-free tests alone, `ctest -L gui` the others.
# With QEL_SANITIZE every test reads the leak suppressions of
# tests/support/lsan.supp (libraries' process-long state that is not ours).
if(QEL_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  find_program(XVFB_RUN xvfb-run)
endif()

set(QEL_TEST_PLUGIN_DIR ${CMAKE_BINARY_DIR}/test-plugins)
set(QEL_TEST_LSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/tests/support/lsan.supp)

# In a unit of several test sources a fixture in one file's anonymous namespace is not the unit's
# own, and GCC warns of each test derived from it (-Wsubobject-linkage): not a fault, so unsaid.
set(QEL_TEST_COMPILE_OPTIONS "$<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<CONFIG:Debug>>>:-Og>"
                             "$<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>")

# How test sources compile: the folders they may name, the optimisation above; marked QEL_TEST
# (cmake/QelPrecompiled.cmake gives them the tests' precompiled headers).
function(_qel_test_compile target)
  target_compile_definitions(${target} PRIVATE
    QEL_TEST_PLUGIN_DIR="${QEL_TEST_PLUGIN_DIR}"
    QEL_OUTPUT_DIR="${QEL_OUTPUT_DIR}"
    QEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_compile_options(${target} PRIVATE ${QEL_TEST_COMPILE_OPTIONS})
  set_target_properties(${target} PROPERTIES QEL_TEST ON)
endfunction()

function(qel_add_test_objects name)
  if(NOT QEL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} OBJECT ${T_SOURCES})
  # Position-independent executable code, as the test programs' own sources.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${name} PRIVATE -fPIE)
  target_link_libraries(${name} PUBLIC GTest::gtest Threads::Threads ${T_LIBS})
  _qel_test_compile(${name})
endfunction()

function(qel_add_test name)
  if(NOT QEL_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "GUI" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads ${T_LIBS})
  _qel_test_compile(${name})
  if(T_GUI)
    if(NOT XVFB_RUN)
      message(FATAL_ERROR "xvfb-run is needed for GUI tests (scripts/setup installs it)")
    endif()
    add_test(NAME ${name}
             COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24 -nolisten tcp" $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_GUI)
    set_tests_properties(${name} PROPERTIES LABELS gui)
    list(APPEND T_ENV "GDK_BACKEND=x11" "NO_AT_BRIDGE=1")
  endif()
  # The program's record of what a run cut short leaves behind (common/ScratchRecord.h) is kept
  # in the build folder, not in the account's home; first, so that a test's own setting wins.
  list(PREPEND T_ENV "XDG_STATE_HOME=${CMAKE_BINARY_DIR}/test-state")
  if(QEL_SANITIZE)
    # First, so that a test's own LSAN_OPTIONS (later in the list) wins.
    list(PREPEND T_ENV "LSAN_OPTIONS=suppressions=${QEL_TEST_LSAN_SUPPRESSIONS}")
  endif()
  if(T_ENV)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${T_ENV}")
  endif()
endfunction()
