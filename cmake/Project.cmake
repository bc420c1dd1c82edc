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
  target_compile_options(rhm_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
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

function(rhm_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  rhm_sources_present(_present ${T_SOURCES})
  if(NOT _present)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} rhm_options GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${T_LABEL} TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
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
  # Every fuzzer lands in one folder, where the fuzz smoke of scripts/test runs it.
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  set_property(GLOBAL APPEND PROPERTY RHM_FUZZERS ${F_NAME})
endfunction()
