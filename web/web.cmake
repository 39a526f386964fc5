# Link settings of the browser build (included by the top-level CMakeLists.txt under emscripten).
# Two pages are linked from the same libraries: hopball (what players get: hopball.js loader,
# hopball.wasm, hopball.data with the packed assets) and hopball-test (the same game with the
# page's test hooks, for make test-web). The page is web/index.html. HOP_WEB_GENERATED names the
# directory packed at /generated: the native build's generated assets plus the fonts
# (web/build.sh stages it, and writes HOP_WEB_ASSETS_STAMP when what is packed changed).
set(HOP_WEB_GENERATED "" CACHE PATH "Generated assets to pack at /generated")
set(HOP_WEB_ASSETS_STAMP "" CACHE FILEPATH "File changed whenever the packed assets change")
if(NOT IS_DIRECTORY "${HOP_WEB_GENERATED}")
  message(FATAL_ERROR "HOP_WEB_GENERATED must name the staged generated assets (see web/build.sh)")
endif()

set(hop_web_link_options
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sMAX_WEBGL_VERSION=2
  -sFETCH=1
  -sFETCH_SUPPORT_INDEXEDDB=0
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/sdl_helpers.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=hop_sdl_helpers
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${HOP_WEB_GENERATED}@/generated")
# The packed assets are read at link time: the stamp makes a change to them relink.
set(hop_web_link_depends "${CMAKE_SOURCE_DIR}/web/pre.js;${CMAKE_SOURCE_DIR}/web/sdl_helpers.js")
if(HOP_WEB_ASSETS_STAMP)
  list(APPEND hop_web_link_depends "${HOP_WEB_ASSETS_STAMP}")
endif()

set_target_properties(hopball PROPERTIES SUFFIX ".js" LINK_DEPENDS "${hop_web_link_depends}")
target_link_options(hopball PRIVATE ${hop_web_link_options}
  -sEXPORTED_FUNCTIONS=_main,_hop_web_storage_owned,_hop_web_fonts_replaced
  -sEXPORTED_RUNTIME_METHODS=[])

add_executable(hopball-test ${app_sources})
target_include_directories(hopball-test PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(hopball-test PRIVATE hop_all CLI11::CLI11)
target_compile_definitions(hopball-test PRIVATE HOP_WEB_TEST_HOOKS=1)
set_target_properties(hopball-test PROPERTIES SUFFIX ".js" LINK_DEPENDS "${hop_web_link_depends}")
target_link_options(hopball-test PRIVATE ${hop_web_link_options}
  -sEXPORTED_FUNCTIONS=_main,_hop_web_storage_owned,_hop_web_fonts_replaced,_hop_web_summary,_hop_web_advise,_hop_web_take_advice,_hop_web_hold,_hop_web_frame_time,_hop_web_board
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,FS)

# The JSON library and the standard headers are most of what each file parses, and every
# em++ run is slow to start: they are parsed once, into a precompiled header all targets use.
# (It is built without the targets' own definitions, which may be added on top of it.)
set(hop_pch_source "${CMAKE_BINARY_DIR}/generated/hop_web_pch.cpp")
file(CONFIGURE OUTPUT "${hop_pch_source}" CONTENT "// The precompiled header's own translation unit.\n")
add_library(hop_web_pch OBJECT "${hop_pch_source}")
target_link_libraries(hop_web_pch PRIVATE nlohmann_json::nlohmann_json)
target_precompile_headers(hop_web_pch PRIVATE <nlohmann/json.hpp> <string> <string_view>
                          <vector> <memory> <functional> <unordered_map> <optional>)
foreach(target hop_platform hop_toolkit hop_game hopball hopball-test)
  target_precompile_headers(${target} REUSE_FROM hop_web_pch)
endforeach()
