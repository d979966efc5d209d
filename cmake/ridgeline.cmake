# Build settings shared by every target of our own.

set(RIDGELINE_CONTENT_DIR "${CMAKE_SOURCE_DIR}/content")
# Data the build makes from the content (the level prefabs); searched after the content's own.
set(RIDGELINE_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")

function(ridgeline_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
  # Replays must stay bit-exact: no fused multiply-add contraction, never fast-math.
  target_compile_options(${target} PRIVATE -ffp-contract=off)
  if(RIDGELINE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# ridgeline_library(NAME SOURCES ... DEPS ... [PRIVATE_DEPS ...])
function(ridgeline_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  ridgeline_options(${name})
endfunction()

# ridgeline_test(NAME SOURCES ... DEPS ...): one GoogleTest binary, its cases listed in CTest.
function(ridgeline_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE RIDGELINE_CONTENT_DIR="${RIDGELINE_CONTENT_DIR}")
  ridgeline_options(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "RIDGELINE_CONTENT_DIR=${RIDGELINE_CONTENT_DIR}")
endfunction()

# ridgeline_bench(NAME SOURCES ... DEPS ...): a Google Benchmark program (not run by the tests).
function(ridgeline_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE RIDGELINE_CONTENT_DIR="${RIDGELINE_CONTENT_DIR}")
  ridgeline_options(${name})
endfunction()
