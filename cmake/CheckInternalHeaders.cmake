# Fails when a file includes a header from another module's internal/ folder: an engine
# area's internal headers (engine/AREA/internal/) are for that area's own files and tests.
# Usage: cmake -DSOURCE_DIR=... -P CheckInternalHeaders.cmake
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.inl)
set(faults "")
foreach(f ${sources})
  if(f MATCHES "^build")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${f} lines REGEX "#include \"[^\"]*/internal/")
  foreach(line ${lines})
    string(REGEX MATCH "\"([^\"]*)/internal/" m "${line}")
    set(owner "${CMAKE_MATCH_1}/")
    string(FIND "${f}" "${owner}" at)
    if(NOT at EQUAL 0)
      string(APPEND faults "  ${f}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "internal headers included from outside their module (give the caller "
                      "what it needs through the module's public headers):\n${faults}")
endif()
