# Records the autopilot's drive of Level1 with train 2, plays it back (same result), then plays
# it against a content copy whose Level1 changed (refused, exit 2, saying to record again).
# A scratch folder of this run's own: runs going at once in one build never share it.
string(RANDOM LENGTH 10 tag)
set(WORK "${WORK}-${tag}")
file(MAKE_DIRECTORY ${WORK}/data)
file(WRITE ${WORK}/train.scn "prefs set-int SelTrain 2\n")
execute_process(COMMAND ${RUNNER} --headless --data-dir ${WORK}/data --script ${WORK}/train.scn
                --content ${CONTENT} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${RUNNER} --headless --data-dir ${WORK}/data --autopilot --scene Level1
                --record ${WORK}/Level1.replay --content ${CONTENT}
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0 OR NOT err MATCHES "replay: recorded Level1 \\(LevelComplete")
  message(FATAL_ERROR "recording failed (${rc}):\n${err}")
endif()
file(READ ${WORK}/Level1.replay text)
if(NOT text MATCHES "\ntrain 2\n")
  message(FATAL_ERROR "the replay does not name the stored train 2")
endif()
execute_process(COMMAND ${RUNNER} --headless --replay ${WORK}/Level1.replay --content ${CONTENT}
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0 OR NOT err MATCHES "replay: same result \\(LevelComplete")
  message(FATAL_ERROR "playback differed (${rc}):\n${err}")
endif()
file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
file(APPEND ${WORK}/content/levels/Level1.route.json "\n")
execute_process(COMMAND ${RUNNER} --headless --replay ${WORK}/Level1.replay --content ${WORK}/content
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 2 OR NOT err MATCHES "Level1 has changed since it was recorded.*record it again")
  message(FATAL_ERROR "a changed level was not refused (${rc}):\n${err}")
endif()
file(REMOVE_RECURSE ${WORK})
