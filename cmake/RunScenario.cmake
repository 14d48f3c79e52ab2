# Runs one scenario script headless in a fresh data folder and checks its exit status.
string(RANDOM LENGTH 8 tag)
set(data "${CMAKE_CURRENT_BINARY_DIR}/scn-data-${tag}")
file(MAKE_DIRECTORY ${data})
execute_process(COMMAND ${RUNNER} --headless --script ${SCRIPT} --data-dir ${data} --content ${CONTENT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${data})
if(NOT "${rc}" STREQUAL "${EXPECT}")
  message("${out}")
  message("---- log ----")
  message("${err}")
  message(FATAL_ERROR "scenario ${SCRIPT} exited ${rc}, expected ${EXPECT}")
endif()
