# Plays a scenario script that takes screenshots, then compares each with its golden picture.
# -DRUNNER -DPNGDIFF -DSCRIPT -DCONTENT -DOUTDIR -DGOLDENDIR -DSHOTS=a;b (names without .png)
# With TRAINSIM_UPDATE_GOLDEN=1 in the environment the goldens are rewritten instead.
# The pictures of this run go into a folder of its own (runs going at once in one build
# never share it), kept when a picture differs and removed when all match.
string(RANDOM LENGTH 10 tag)
set(OUTDIR "${OUTDIR}/run-${tag}")
file(MAKE_DIRECTORY ${OUTDIR})
set(data "${OUTDIR}/data")
file(MAKE_DIRECTORY ${data})
execute_process(COMMAND ${RUNNER} --headless --script ${SCRIPT} --data-dir ${data} --content ${CONTENT}
                        --screen 1280x720
                WORKING_DIRECTORY ${OUTDIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${data})
if(NOT rc EQUAL 0)
  message("${out}\n---- log ----\n${err}")
  message(FATAL_ERROR "${SCRIPT} exited ${rc}")
endif()
foreach(shot ${SHOTS})
  if("$ENV{TRAINSIM_UPDATE_GOLDEN}" STREQUAL "1")
    file(COPY_FILE ${OUTDIR}/${shot}.png ${GOLDENDIR}/${shot}.png)
    message("rewrote ${GOLDENDIR}/${shot}.png")
  else()
    execute_process(COMMAND ${PNGDIFF} ${OUTDIR}/${shot}.png ${GOLDENDIR}/${shot}.png
                    RESULT_VARIABLE drc ERROR_VARIABLE derr)
    if(NOT drc EQUAL 0)
      message(FATAL_ERROR "${shot}: ${derr}(picture: ${OUTDIR}/${shot}.png; after an intended change "
                          "rerun with TRAINSIM_UPDATE_GOLDEN=1)")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE ${OUTDIR})
