# Writes the GLSL files of shaders/ into one C++ header of raw string constants, so the shaders
# are edited as files and still built into the program. -DOUT=header -DDIR=shaders folder
file(GLOB FILES ${DIR}/*)
list(SORT FILES)
set(text "// Generated from engine/render/shaders by EmbedShaders.cmake: edit the .glsl/.vert/.frag files.\n#pragma once\nnamespace engine::shaders {\n")
foreach(f ${FILES})
  get_filename_component(name ${f} NAME)
  string(REGEX REPLACE "[^A-Za-z0-9]" "_" id ${name})
  file(READ ${f} body)
  string(APPEND text "inline constexpr const char* ${id} = R\"glsl(${body})glsl\";\n")
endforeach()
string(APPEND text "} // namespace engine::shaders\n")
file(WRITE ${OUT}.tmp "${text}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.tmp ${OUT})
