#!/usr/bin/env bash
# `make web`: builds the browser version into build/web/ (the page players get; web/assemble.py
# says what is in it). With --test it also builds the test page (the same game with the page's
# test hooks, loopback board servers allowed) into build/web-test-page/.
#
# Installs emscripten and the rest from Debian (web/deps.sh), builds the libraries once into
# build/web-libs/ (web/build-libs.sh), builds the native tools that make the generated assets
# (the sounds, the rasterised art, the icons), packs those with assets/ and a cut of the fonts,
# and links the game. Nothing is rebuilt or rewritten when nothing changed. JOBS (default: the
# number of processors) caps the parallel jobs of every step.
#
# HOP_WEB_BOARDS: comma-separated origins (https://board.example:8081) a page's ?board= may name;
# the settings file's BoardUrl is always allowed. The page's Content-Security-Policy lets it
# connect to these only.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
test_page=0
[ "${1:-}" = --test ] && test_page=1
export JOBS=${JOBS:-$(nproc)}

bash scripts/deps.sh
bash web/deps.sh

# The native build makes the generated assets and the icons.
cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS" --target hopball hop_icon

bash web/build-libs.sh build/web-libs
prefix="$root/build/web-libs/prefix"
source web/env.sh

# What is packed at /generated: the native build's generated assets, plus the fonts cut to the
# characters the game draws (the page has no fontconfig to ask). The stamp changes only when
# what is packed does, and relinks the game then.
stage=build/web-stage
mkdir -p "$stage/generated" "$stage/fonts" "$stage/icons"
python3 web/stage.py --generated build/release/assets --out "$stage/generated" \
  --fonts-out "$stage/fonts" --stamp "$stage/assets.stamp" --assets assets --sources src app

for size in 192 512; do
  icon="$stage/icons/icon-$size.png"
  if [ ! -f "$icon" ] || [ assets/art/ball.svg -nt "$icon" ]; then
    build/release/tools/hop_icon assets/art/ball.svg "$size" "$icon"
  fi
done

# -Oz (size) for the game's code and the link: a module 7 % smaller than -O3 once compressed
# (docs/performance.md), which a phone link downloads faster than -O3 runs the game faster.
if [ ! -f build/web-build/build.ninja ] ||
    ! grep -q '^CMAKE_CXX_FLAGS_RELEASE:STRING=-Oz' build/web-build/CMakeCache.txt; then
  emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-Oz -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS_RELEASE="-Oz" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DHOP_WEB_GENERATED="$root/$stage/generated" \
    -DHOP_WEB_ASSETS_STAMP="$root/$stage/assets.stamp" >/dev/null
fi
targets=(hopball)
[ "$test_page" -eq 1 ] && targets+=(hopball-test)
cmake --build build/web-build -j "$JOBS" --target "${targets[@]}"

boards=${HOP_WEB_BOARDS:-}
board_url=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get("BoardUrl", ""))' \
  assets/settings.json)
if [ -n "$board_url" ]; then
  board_origin=$(python3 -c 'import sys, urllib.parse as u; p = u.urlsplit(sys.argv[1]); print(p.scheme + "://" + p.netloc)' "$board_url")
  boards="${boards:+$boards,}$board_origin"
fi
python3 web/assemble.py --build build/web-build --name hopball --out build/web \
  --icons "$stage/icons" --fonts "$stage/fonts" --boards "$boards"
if [ "$test_page" -eq 1 ]; then
  python3 web/assemble.py --build build/web-build --name hopball-test --out build/web-test-page \
    --icons "$stage/icons" --fonts "$stage/fonts" --boards "$boards" --test
fi
echo "web: build/web/ is ready; make serve-web serves it"
