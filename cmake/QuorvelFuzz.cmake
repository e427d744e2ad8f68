# Fuzz targets. Each is one entry function (LLVMFuzzerTestOneInput), the libraries it exercises and
# a folder of seed inputs; adding one is one line in tests/fuzz/CMakeLists.txt:
#
#   quorvel_fuzz_target(fuzz_name SOURCES dir/FuzzName.cpp LIBS some_library SEEDS dir/seeds)
#
# With QUORVEL_FUZZ (`make fuzz`: clang++, libFuzzer, address and undefined-behaviour sanitizers on
# everything built) it becomes a fuzzing program, listed in fuzz-targets.txt for scripts/run-fuzz.
# In the ordinary build it becomes a test (label LABEL, default "fuzz") that replays the seeds
# through the same entry function.
option(QUORVEL_FUZZ "Build the fuzz targets with clang's libFuzzer and sanitizers (make fuzz)" OFF)

set(QUORVEL_FUZZ_LIST ${CMAKE_BINARY_DIR}/fuzz-targets.txt)
if(QUORVEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUORVEL_FUZZ needs clang++ (make fuzz configures it)")
  endif()
  # Coverage for the fuzzer and both sanitizers in every library the targets link; any undefined
  # behaviour stops the run, so the fuzzer keeps the input.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
  file(WRITE ${QUORVEL_FUZZ_LIST} "")
  add_custom_target(quorvel_fuzzers)
endif()

function(quorvel_fuzz_target name)
  cmake_parse_arguments(ARG "" "SEEDS;LABEL" "SOURCES;LIBS" ${ARGN})
  get_filename_component(seeds ${ARG_SEEDS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT ARG_LABEL)
    set(ARG_LABEL fuzz)
  endif()
  if(QUORVEL_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
    add_dependencies(quorvel_fuzzers ${name})
    file(APPEND ${QUORVEL_FUZZ_LIST} "${name}\t${CMAKE_BINARY_DIR}/fuzzers/${name}\t${seeds}\n")
  elseif(QUORVEL_TESTS)
    set(exe test_${name})
    add_executable(${exe} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzReplayTest.cpp)
    target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz)
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} quorvel_test_support)
    target_compile_definitions(${exe} PRIVATE QUORVEL_FUZZ_SEEDS="${seeds}")
    gtest_discover_tests(${exe}
      TEST_PREFIX "${name}."
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300)
  endif()
endfunction()
