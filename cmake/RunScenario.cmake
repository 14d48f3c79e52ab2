# Runs one scenario script headless in a fresh data folder and checks its exit status.
#   -DRUNNER=path/to/trainsim -DSCRIPT=file.scn -DEXPECT=0|1|2 [-DCONTENT=dir] [-DREPEAT=2]
# Lines of the script that start with "#> " name text that standard output must contain (the
# failure report of a *.fail.scn, the answers of dump/echo). With REPEAT=2 the script runs twice,
# each time in a fresh folder, and both runs must print the same standard output (determinism).
if(NOT DEFINED REPEAT)
  set(REPEAT 1)
endif()
set(outputs "")
foreach(run RANGE 1 ${REPEAT})
  string(RANDOM LENGTH 8 tag)
  set(data "${CMAKE_CURRENT_BINARY_DIR}/scn-data-${tag}")
  file(MAKE_DIRECTORY ${data})
  set(args --headless --script ${SCRIPT} --data-dir ${data})
  if(CONTENT)
    list(APPEND args --content ${CONTENT})
  endif()
  # Relative paths in the script (screenshots) land in the data folder.
  execute_process(COMMAND ${RUNNER} ${args} WORKING_DIRECTORY ${data}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  file(REMOVE_RECURSE ${data})
  if(NOT "${rc}" STREQUAL "${EXPECT}")
    message("${out}")
    message("---- log ----")
    message("${err}")
    message(FATAL_ERROR "scenario ${SCRIPT} exited ${rc}, expected ${EXPECT}")
  endif()
  if(run EQUAL 1)
    set(first "${out}")
  elseif(NOT "${out}" STREQUAL "${first}")
    message("---- first run ----\n${first}\n---- run ${run} ----\n${out}")
    message(FATAL_ERROR "scenario ${SCRIPT}: run ${run} printed something else than run 1")
  endif()
endforeach()

file(STRINGS ${SCRIPT} wanted REGEX "^#> ")
foreach(w ${wanted})
  string(SUBSTRING "${w}" 3 -1 text)
  string(FIND "${out}" "${text}" at)
  if(at EQUAL -1)
    message("${out}")
    message(FATAL_ERROR "scenario ${SCRIPT}: standard output lacks \"${text}\"")
  endif()
endforeach()
