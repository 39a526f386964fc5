# Link settings of the browser build (included by the top-level CMakeLists.txt under emscripten).
# Output: hopball.js (loader), hopball.wasm, hopball.data (the packed assets); the page is
# web/index.html. HOP_WEB_GENERATED names the directory packed at /generated: the native build's
# generated assets plus the fonts (web/build.sh stages it).
set(HOP_WEB_GENERATED "" CACHE PATH "Generated assets to pack at /generated")
if(NOT IS_DIRECTORY "${HOP_WEB_GENERATED}")
  message(FATAL_ERROR "HOP_WEB_GENERATED must name the staged generated assets (see web/build.sh)")
endif()

set_target_properties(hopball PROPERTIES SUFFIX ".js" LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/pre.js;${CMAKE_SOURCE_DIR}/web/sdl_helpers.js")
target_link_options(hopball PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sMAX_WEBGL_VERSION=2
  -sEXPORTED_FUNCTIONS=_main,_hop_web_summary,_hop_web_advise,_hop_web_take_advice,_hop_web_hold,_hop_web_frame_time,_hop_web_board
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,FS
  -sFETCH=1
  -sFETCH_SUPPORT_INDEXEDDB=0
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/sdl_helpers.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=hop_sdl_helpers
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${HOP_WEB_GENERATED}@/generated")

# The JSON library and the standard headers are most of what each file parses, and every
# em++ run is slow to start: they are parsed once, into a precompiled header all four targets
# use. (It is built without the targets' own definitions, which may be added on top of it.)
set(hop_pch_source "${CMAKE_BINARY_DIR}/generated/hop_web_pch.cpp")
file(CONFIGURE OUTPUT "${hop_pch_source}" CONTENT "// The precompiled header's own translation unit.\n")
add_library(hop_web_pch OBJECT "${hop_pch_source}")
target_link_libraries(hop_web_pch PRIVATE nlohmann_json::nlohmann_json)
target_precompile_headers(hop_web_pch PRIVATE <nlohmann/json.hpp> <string> <string_view>
                          <vector> <memory> <functional> <unordered_map> <optional>)
foreach(target hop_platform hop_toolkit hop_game hopball)
  target_precompile_headers(${target} REUSE_FROM hop_web_pch)
endforeach()
