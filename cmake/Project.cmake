# Shared compile settings and the helpers that tests, benchmarks and fuzzers use.

add_library(rhm_options INTERFACE)
target_compile_options(rhm_options INTERFACE -Wall -Wextra)
if(RHM_SANITIZE)
  target_compile_options(rhm_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rhm_options INTERFACE -fsanitize=address,undefined)
endif()
if(RHM_TSAN)
  target_compile_options(rhm_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(rhm_options INTERFACE -fsanitize=thread)
endif()
if(RHM_FUZZ)
  # Libraries get coverage instrumentation; only the fuzz targets link the driver.
  # Undefined behaviour stops the run like any other finding.
  target_compile_options(rhm_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rhm_options INTERFACE -fsanitize=address,undefined)
endif()

# rhm_add_test(NAME <name> LABEL <label> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable; its cases are registered with CTest under <label>,
# and the executable joins the build target check-<label>.
include(GoogleTest)
find_package(GTest REQUIRED)
# While several people work in one tree, a test whose sources are still being
# written is skipped with a warning; on CI a missing source is an error.
function(rhm_sources_present out)
  set(_ok TRUE)
  foreach(src IN LISTS ARGN)
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(NOT EXISTS ${src})
      if(DEFINED ENV{CI})
        message(FATAL_ERROR "missing source ${src}")
      endif()
      message(WARNING "skipping a target: ${src} does not exist yet")
      set(_ok FALSE)
    endif()
  endforeach()
  set(${out} ${_ok} PARENT_SCOPE)
endfunction()

# The test executables that read bytes from outside (the network, installation and
# user files) besides the engine's: with the engine's they carry the label "asan"
# as well and run under AddressSanitizer + UndefinedBehaviorSanitizer in the asan
# preset (build target check-asan).
set(RHM_ASAN_TESTS
  gamestate_tests
  rpc_tests replica_tests net_core_tests
  renderer_tests sound_tests toolkit_tests
  world_files_tests world_render_tests world_scene_tests world_frame_tests world_icon_tests
  estate_tests app_services_tests objects_tests
  launcher_update_tests launcher_format_tests launcher_startup_tests
  world_character_tests chat_tests
  mainwindow_tests
  creatures_tests
  gamepass_tests gamepass_session_tests
  objects_hobby_tests)

# Every test object parses GoogleTest and GoogleMock, a good share of its compile
# time: the test executables share one precompiled header of them. They compile
# with the same flags, which the shared header needs (under -Winvalid-pch a target
# with flags of its own would warn that the header was not used).
option(RHM_TEST_PCH "Test executables share one precompiled GoogleTest header" ON)
function(rhm_use_test_pch target)
  if(NOT RHM_TEST_PCH)
    return()
  endif()
  if(NOT TARGET rhm_test_pch)
    add_executable(rhm_test_pch EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/TestPch.cpp)
    target_link_libraries(rhm_test_pch PRIVATE rhm_options GTest::gtest GTest::gmock GTest::gtest_main)
    target_precompile_headers(rhm_test_pch PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} REUSE_FROM rhm_test_pch)
  if(CCACHE_PROGRAM)
    # ccache caches objects built with a precompiled header only with these.
    set_property(TARGET ${target} rhm_test_pch PROPERTY CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  endif()
endfunction()

function(rhm_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  rhm_sources_present(_present ${T_SOURCES})
  if(NOT _present)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} rhm_options GTest::gtest GTest::gmock GTest::gtest_main)
  rhm_use_test_pch(${T_NAME})
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${T_LABEL} TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(T_LABEL STREQUAL "engine" OR T_NAME IN_LIST RHM_ASAN_TESTS)
    # The discovered tests get their labels from a list the discovery cannot pass
    # on, so a second file, read by CTest after the discovered tests, adds "asan".
    set(_asan_labels ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_asan_labels.cmake)
    file(WRITE ${_asan_labels}
      "foreach(t IN LISTS ${T_NAME}_TESTS)\n"
      "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${T_LABEL};asan\")\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_asan_labels})
    if(NOT TARGET check-asan)
      add_custom_target(check-asan)
    endif()
    add_dependencies(check-asan ${T_NAME})
  endif()
  if(NOT TARGET check-${T_LABEL})
    add_custom_target(check-${T_LABEL})
  endif()
  add_dependencies(check-${T_LABEL} ${T_NAME})
endfunction()

# rhm_add_fuzzer(NAME <name> SOURCES <files...> LIBS <targets...>)
function(rhm_add_fuzzer)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS} rhm_options)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${F_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  # Every fuzzer lands in one folder, where the fuzz smoke of scripts/test runs it.
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  set_property(GLOBAL APPEND PROPERTY RHM_FUZZERS ${F_NAME})
endfunction()
