# Renders every level's picture from the level itself: the headless runner loads "LevelN" with
# train 1, ends the opening, puts a camera behind and above the train looking down the line,
# hides the HUD and writes the frame box-filtered to the picture size. Then the contact sheet.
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
message("level pictures written to ${out}, contact sheet to docs/images/levels-contact-sheet.png")
