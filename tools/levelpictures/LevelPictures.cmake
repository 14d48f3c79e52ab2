# Renders every level's picture from the level itself: the headless runner loads "LevelN" with
# train 1, ends the opening, puts a camera behind and above the train looking down the line,
# hides the HUD and writes the frame box-filtered to the picture size. Then the contact sheet,
# and the docs' screenshots of every scenery set, the garage and the map (docs/images).
# -DRUNNER -DSHEET -DSOURCE (the source tree) -DWORK (a scratch folder)
set(levels 20)
set(out ${SOURCE}/content/levelpictures)
file(MAKE_DIRECTORY ${out} ${WORK} ${SOURCE}/docs/images)
set(pictures "")
foreach(n RANGE 1 ${levels})
  set(script ${WORK}/Level${n}.scn)
  file(WRITE ${script} "prefs set-int SelTrain 1
load Level${n}
frames 1
call GameManager:TrainController.FinishAction
frames 30
picture.camera EngineCollider 24 -9 13 45 55
picture.hud off
picture.size 440 320
screenshot ${out}/Level${n}.png
")
  file(REMOVE_RECURSE ${WORK}/data)
  file(MAKE_DIRECTORY ${WORK}/data)
  execute_process(COMMAND ${RUNNER} --headless --script ${script} --data-dir ${WORK}/data
                          --content ${SOURCE}/content --screen 880x640
                  RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Level${n}: the runner exited ${rc}\n${o}\n${e}")
  endif()
  list(APPEND pictures ${out}/Level${n}.png)
endforeach()
execute_process(COMMAND ${SHEET} ${SOURCE}/docs/images/levels-contact-sheet.png 5 ${pictures}
                RESULT_VARIABLE rc ERROR_VARIABLE e)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "contact sheet: ${e}")
endif()
# The docs' screenshots: one per scenery set (the golden test's script), the garage and the map.
set(docs ${SOURCE}/docs/images)
file(REMOVE_RECURSE ${WORK}/data)
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(COMMAND ${RUNNER} --headless --script ${SOURCE}/engine/render/tests/scenery_sets.shots
                        --data-dir ${WORK}/data --content ${SOURCE}/content --screen 1280x720
                WORKING_DIRECTORY ${docs} RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenery sets: the runner exited ${rc}\n${o}\n${e}")
endif()
file(WRITE ${WORK}/frontend.scn "prefs set-int SelTrain 1
load TrainSelection
frames 30
screenshot ${docs}/garage.png
load LevelSelection
frames 30
set Canvas/Objective.self false
frames 2
screenshot ${docs}/map.png
")
file(REMOVE_RECURSE ${WORK}/data)
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(COMMAND ${RUNNER} --headless --script ${WORK}/frontend.scn --data-dir ${WORK}/data
                        --content ${SOURCE}/content --screen 1280x720
                RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "garage and map: the runner exited ${rc}\n${o}\n${e}")
endif()
message("level pictures written to ${out}, contact sheet to docs/images/levels-contact-sheet.png")
