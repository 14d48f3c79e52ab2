# trainsim_module(NAME SOURCES <files...> [LIBS <system libraries...>] [PRIVATE_LIBS <...>])
#
# A module is a static library whose object files register reflection types while the program
# starts. A plain static link would drop object files nothing refers to, so every module joins
# the interface target `trainsim_all` "whole archive"; executables and tests link trainsim_all.
# Modules include each other through the source root and never link each other directly.
function(trainsim_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
  if(ARG_PRIVATE_LIBS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LIBS})
  endif()
  target_link_libraries(trainsim_all INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
endfunction()

# trainsim_test(NAME SOURCES <files...> [LIBS <...>] [LABELS <...>]) : a GoogleTest executable
# registered with CTest. LABELS: "threads" for tests that start threads (they also run under
# ThreadSanitizer, scripts/test.sh --tsan). Tests linking the counting allocator get the label
# "allocation" and are left out of sanitizer builds (TRAINSIM_ALLOCATION_TESTS=OFF).
function(trainsim_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  set(labels ${ARG_LABELS})
  if("trainsim_counting_allocator" IN_LIST ARG_LIBS)
    list(APPEND labels allocation)
    if(NOT TRAINSIM_ALLOCATION_TESTS)
      # Still defined (so a room's CMakeLists can add to it), but neither built nor run.
      add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
      target_link_libraries(${name} PRIVATE trainsim_all GTest::gtest GTest::gtest_main trainsim_test_teardown
                        ${ARG_LIBS})
      return()
    endif()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE trainsim_all GTest::gtest GTest::gtest_main trainsim_test_teardown
                        ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "TRAINSIM_CONTENT=${PROJECT_SOURCE_DIR}/content")
  if(labels)
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  endif()
endfunction()

# trainsim_benchmark(NAME SOURCES <files...>) : a Google Benchmark executable (not a test).
function(trainsim_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  # Sanitizer builds are for the tests: their benchmarks build only when asked for by name.
  if(TRAINSIM_SANITIZE STREQUAL "")
    add_executable(${name} ${ARG_SOURCES})
  else()
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE trainsim_all benchmark::benchmark ${ARG_LIBS})
endfunction()

# trainsim_scenario_tests(DIR) : every *.scn file in DIR runs as a CTest case through the
# headless runner and must exit 0; files named *.fail.scn must exit 1, *.bad.scn must exit 2.
# The cases are added once every room is in (trainsim_add_scenario_tests, from the root), since
# the runner target is defined last.
function(trainsim_scenario_tests dir)
  file(GLOB scripts CONFIGURE_DEPENDS ${dir}/*.scn)
  # Named after the script's folder below the source root, "tests" folders left out:
  # levelrun/stations/tests -> levelrun.stations, controls/tests/keys -> controls.keys.
  file(RELATIVE_PATH room ${PROJECT_SOURCE_DIR} ${dir})
  string(REGEX REPLACE "(^|/)tests(/|$)" "\\1" room "${room}")
  string(REGEX REPLACE "/$" "" room "${room}")
  string(REPLACE "/" "." room "${room}")
  foreach(s ${scripts})
    set_property(GLOBAL APPEND PROPERTY TRAINSIM_SCENARIOS "${room}|${s}")
  endforeach()
endfunction()

function(trainsim_add_scenario_tests)
  get_property(entries GLOBAL PROPERTY TRAINSIM_SCENARIOS)
  if(NOT TARGET trainsim)
    if(entries)
      message(STATUS "scenario scripts: the runner (app/) is not built; scenario tests skipped")
    endif()
    return()
  endif()
  foreach(e ${entries})
    string(FIND "${e}" "|" bar)
    string(SUBSTRING "${e}" 0 ${bar} room)
    math(EXPR start "${bar} + 1")
    string(SUBSTRING "${e}" ${start} -1 s)
    get_filename_component(base ${s} NAME)
    string(REGEX REPLACE "\\.scn$" "" base "${base}")
    set(tname "scenario.${room}.${base}")
    set(expect 0)
    if(s MATCHES "\\.fail\\.scn$")
      set(expect 1)
    elseif(s MATCHES "\\.bad\\.scn$")
      set(expect 2)
    endif()
    add_test(NAME ${tname}
      COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:trainsim> -DSCRIPT=${s} -DEXPECT=${expect}
              -DCONTENT=${PROJECT_SOURCE_DIR}/content -P ${PROJECT_SOURCE_DIR}/cmake/RunScenario.cmake)
  endforeach()
endfunction()
