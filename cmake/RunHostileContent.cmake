# Plays `load SCENE` against a small content folder holding one hostile file, generated here
# (never committed: some are megabytes), and checks that the runner ends with exit status 2
# and a report naming the file and the field.
#   -DRUNNER=path/to/trainsim -DSOURCE=<source root> -DCASE=<name> -DWORK=<scratch folder>
# Cases:
#   deep-scene   a scene whose objects nest 20,000 children deep
#   deep-trains  the trains table with a field nested 200,000 arrays deep
string(RANDOM LENGTH 8 tag)
set(root "${WORK}/hostile-${CASE}-${tag}")
set(content "${root}/content")
file(REMOVE_RECURSE ${root})
file(MAKE_DIRECTORY ${content}/scenes ${content}/levels ${content}/prefabs ${root}/data)

if(CASE STREQUAL "deep-scene")
  set(scene Deep)
  file(WRITE ${content}/scenes/build.json
       "{\"scenes\": [{\"name\": \"Deep\", \"file\": \"scenes/Deep.scene.json\"}]}")
  string(REPEAT "{\"name\": \"N\", \"children\": [" 20000 open)
  string(REPEAT "]}" 20000 close)
  file(WRITE ${content}/scenes/Deep.scene.json "{\"objects\": [${open}${close}]}")
  set(wanted "scenes/Deep.scene.json" "field 'children'" "nests deeper than 64")
elseif(CASE STREQUAL "deep-trains")
  set(scene Level1)
  file(WRITE ${content}/scenes/build.json
       "{\"scenes\": [{\"name\": \"Level1\", \"file\": \"levels/Level1.route.json\"}]}")
  file(COPY ${SOURCE}/content/levels/Level1.route.json ${SOURCE}/content/levels/objectives.json
       DESTINATION ${content}/levels)
  string(REPEAT "[" 200000 open)
  string(REPEAT "]" 200000 close)
  file(WRITE ${content}/prefabs/Trains.json
       "{\"trains\": [{\"coaches\": 0, \"set\": ${open}${close}}]}")
  set(wanted "prefabs/Trains.json" "field 'set'" "nests deeper than 64")
else()
  message(FATAL_ERROR "unknown CASE '${CASE}'")
endif()

file(WRITE ${root}/load.scn "load ${scene}\n")
execute_process(COMMAND ${RUNNER} --headless --script ${root}/load.scn --data-dir ${root}/data
                        --content ${content}
                WORKING_DIRECTORY ${root}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${root})
if(NOT "${rc}" STREQUAL "2")
  message("${out}\n---- log ----\n${err}")
  message(FATAL_ERROR "${CASE}: the runner exited '${rc}', expected 2 (a clean load error)")
endif()
foreach(w ${wanted})
  string(FIND "${out}" "${w}" at)
  if(at EQUAL -1)
    message("${out}")
    message(FATAL_ERROR "${CASE}: the report lacks \"${w}\"")
  endif()
endforeach()
message("${out}")
