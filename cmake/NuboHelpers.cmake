# Small helpers shared by every folder of the tree.

# Strict warnings for our own targets; third-party headers come in as system headers.
# -Wconversion and -Wsign-conversion are not among them: they were never in effect (each was switched
# off again right after it), and the code has not been made clean for them. They are to come on target
# by target, each once it builds clean with them.
function(nubo_strict_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual)
  if(NUBO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# All sources of one library, gathered from the given sub-folders.
function(nubo_collect_sources out_var)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
                                      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND files ${found})
  endforeach()
  set(${out_var} ${files} PARENT_SCOPE)
endfunction()

# Makes a test program part of the suite: strict warnings, built into build/tests, and run by CTest with
# the folders the tests look for. GUI: the program shows windows, on the offscreen platform.
function(nubo_register_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GUI" "" "")
  nubo_strict_warnings(${target})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  add_test(NAME ${target} COMMAND ${target})
  set(environment "NUBO_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;NUBO_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
                  "NUBO_DRIVER_DIR=${CMAKE_BINARY_DIR}/driver;NUBO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(arg_GUI)
    list(APPEND environment "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "${environment}")
endfunction()

# One GoogleTest program per test file: tests/core/model/TestFoo.cpp becomes core_model_TestFoo.
function(nubo_add_core_tests dir)
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/Test*.cpp")
  string(REPLACE "/" "_" prefix "${dir}")
  foreach(src IN LISTS tests)
    get_filename_component(name "${src}" NAME_WE)
    set(target "${prefix}_${name}")
    add_executable(${target} "${src}")
    target_link_libraries(${target} PRIVATE nubo_core nubo_testsupport GTest::gtest_main GTest::gmock)
    nubo_register_test(${target})
  endforeach()
endfunction()

# One Qt Test program per test file, run headless.
function(nubo_add_gui_tests dir)
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/Test*.cpp")
  string(REPLACE "/" "_" prefix "${dir}")
  foreach(src IN LISTS tests)
    get_filename_component(name "${src}" NAME_WE)
    set(target "${prefix}_${name}")
    add_executable(${target} "${src}")
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PRIVATE nubo_gui nubo_core Qt6::Test)
    nubo_register_test(${target} GUI)
  endforeach()
endfunction()
