# Fuzz targets (libFuzzer). Built only in the fuzz build that scripts/fuzz.sh configures with
# clang and -DTRAINSIM_FUZZ=ON; in every other build trainsim_fuzz_target does nothing, so the
# normal build and tests never need clang.
#
#   trainsim_fuzz_target(NAME SOURCES <files...> [SEEDS <globs below the source root...>])
#
# One line per target, in the room that owns the input. NAME becomes the executable fuzz_NAME;
# each source defines LLVMFuzzerTestOneInput (see engine/core/testing/FuzzSupport.h). SEEDS
# name the files that seed its corpus (content files of that kind).
option(TRAINSIM_FUZZ "Build the libFuzzer targets (clang only; run scripts/fuzz.sh)" OFF)

if(TRAINSIM_FUZZ)
  add_custom_target(fuzz_all)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-targets.txt "")
endif()

function(trainsim_fuzz_target name)
  if(NOT TRAINSIM_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;SEEDS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(fuzz_${name} PRIVATE trainsim_all)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_compile_definitions(fuzz_${name} PRIVATE TRAINSIM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_dependencies(fuzz_all fuzz_${name})
  set(seeds "")
  foreach(g ${ARG_SEEDS})
    file(GLOB_RECURSE found ${PROJECT_SOURCE_DIR}/${g})
    list(APPEND seeds ${found})
  endforeach()
  list(JOIN seeds "\n" seed_lines)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz-seeds/${name}.txt "${seed_lines}\n")
  file(APPEND ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${name}\n")
endfunction()
