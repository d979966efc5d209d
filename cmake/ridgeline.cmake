# Build settings shared by every target of our own.

set(RIDGELINE_CONTENT_DIR "${CMAKE_SOURCE_DIR}/content")
# Data the build makes from the content (the level prefabs); searched after the content's own.
set(RIDGELINE_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")

function(ridgeline_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
  # Replays must stay bit-exact: no fused multiply-add contraction, never fast-math.
  target_compile_options(${target} PRIVATE -ffp-contract=off)
  if(RIDGELINE_SANITIZE)
    # Undefined behaviour stops the program, so a test that meets it fails instead of passing.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all)
    # g++ says so with __SANITIZE_ADDRESS__, clang only through __has_feature: one name for both.
    target_compile_definitions(${target} PRIVATE RIDGELINE_ASAN=1)
  endif()
  if(RIDGELINE_FUZZ)
    # Coverage feedback for the fuzz targets from every library they reach.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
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

# ridgeline_test(NAME SOURCES ... DEPS ... [TIMEOUT SECONDS]): one GoogleTest binary, its cases
# listed in CTest. TIMEOUT replaces the presets' limit per case for binaries with long cases.
function(ridgeline_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE RIDGELINE_CONTENT_DIR="${RIDGELINE_CONTENT_DIR}")
  ridgeline_options(${name})
  include(GoogleTest)
  set(timeout "")
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "RIDGELINE_CONTENT_DIR=${RIDGELINE_CONTENT_DIR}" ${timeout})
endfunction()

# ridgeline_bench(NAME SOURCES ... DEPS ...): a Google Benchmark program (not run by the tests).
function(ridgeline_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE RIDGELINE_CONTENT_DIR="${RIDGELINE_CONTENT_DIR}")
  ridgeline_options(${name})
endfunction()

# ridgeline_fuzz(NAME SOURCES ... DEPS ...): a libFuzzer target, built when RIDGELINE_FUZZ is on.
# Its seed corpus is fuzz/corpus/NAME/; the suite replays the seeds once, scripts/fuzz explores.
function(ridgeline_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE RIDGELINE_CONTENT_DIR="${RIDGELINE_CONTENT_DIR}")
  ridgeline_options(${name})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_test(NAME Fuzz.${name}.Seeds COMMAND ${name} -runs=0 ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  set_tests_properties(Fuzz.${name}.Seeds PROPERTIES ENVIRONMENT "RIDGELINE_CONTENT_DIR=${RIDGELINE_CONTENT_DIR}")
endfunction()
