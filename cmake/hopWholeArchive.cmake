# Whole-archive linking (hop::platform and hop::toolkit register their components and systems
# from static initialisers, so every object file of them must be linked). CMake knows the flags
# for Linux toolchains only; emscripten's linker takes the same ones.
if(EMSCRIPTEN AND NOT CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED)
  set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
      "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endif()
