#!/usr/bin/env bash
# `make test-sdk`: the SDK as another game uses it. Installs it (make install-sdk) into a temporary
# prefix, copies templates/hello out of the tree, configures it with only CMAKE_PREFIX_PATH, builds
# it and runs it headless: the screenshots must show its sprites (the star, the crate that fell on
# the ground), a tap's burst clip and a fade. Then installs hello itself and runs it with its
# source folder gone (assets from <prefix>/share/hello), and configures a project that takes the
# repository with add_subdirectory. Run by `make test-sdk` (its PRESET picks the build).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
probe() { python3 "$root/scripts/png_probe.py" "$@"; }

make --no-print-directory install-sdk PREFIX="$work/sdk" >/dev/null
cp -r templates/hello "$work/hello"
cmake -S "$work/hello" -B "$work/hello-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$work/sdk" >/dev/null
cmake --build "$work/hello-build" >/dev/null
hello="$work/hello-build/hello"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

# 90 frames: the star (idle clip), the crate resting on the ground, the ground.
"$hello" --headless --frames 90 --screenshot "$work/still.png" >/dev/null
probe "$work/still.png" --near 190 420 255 213 79 16    # the star's yellow
probe "$work/still.png" --near 458 730 188 170 164 16   # the crate's face, down on the ground
probe "$work/still.png" --near 270 815 102 187 106 16   # the grass
# A tap at frame 30: 16 frames later the burst clip shows its rays beside the popped star.
"$hello" --headless --frames 46 --tap-star-at 30 --screenshot "$work/tap.png" >/dev/null
probe "$work/tap.png" --near 40 403 255 245 157 16
# F at frame 10: by frame 60 the screen is held at half dark (the sky's top 27 36 127 halves).
"$hello" --headless --frames 60 --fade-at 10 --screenshot "$work/fade.png" >/dev/null
probe "$work/fade.png" --near 270 20 13 18 63 8

# Installed, it finds its assets in <prefix>/share/hello without its source folder.
cmake --install "$work/hello-build" --prefix "$work/game" >/dev/null
mv "$work/hello" "$work/hello-moved"
"$work/game/bin/hello" --headless --frames 90 --screenshot "$work/installed.png" >/dev/null
probe "$work/installed.png" --near 190 420 255 213 79 16
mv "$work/hello-moved" "$work/hello"

# The convenience header of every keyframe kind compiles alone against the installed SDK (no
# source of the tree or of the template includes it).
pc_dir=$(dirname "$(find "$work/sdk" -name hop.pc | head -1)")
echo '#include <hop/animate/keyframes.h>' |
  c++ -std=c++20 -fsyntax-only $(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags hop) -x c++ -

# The repository as a subproject: only its libraries are configured (no game, tests or server).
mkdir -p "$work/sub"
cat > "$work/sub/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(sub CXX)
add_subdirectory("$root" hop)
add_executable(hello $work/hello/src/main.cpp $work/hello/src/hello_star.cpp)
target_link_libraries(hello PRIVATE hop::toolkit)
target_compile_definitions(hello PRIVATE HELLO_ASSETS="$work/hello/assets")
foreach(t hopball hopball-server hop_game test_platform)
  if(TARGET \${t})
    message(FATAL_ERROR "a subproject build has \${t}")
  endif()
endforeach()
CMAKE
cmake -S "$work/sub" -B "$work/sub-build" -G Ninja >/dev/null
echo "test-sdk: hello built on the installed SDK and checked (still, tap, fade, installed); keyframes.h compiles alone; subproject configures"
