#!/usr/bin/env bash
# `make web`: builds the browser version into build/web/ (index.html, hopball.js, hopball.wasm,
# hopball.data). Installs emscripten and the rest from Debian (web/deps.sh), builds the
# libraries once into build/web-libs/ (web/build-libs.sh), builds the native tools that make the
# generated assets (the sounds and whatever else the native build generates), packs those with
# assets/ and the fonts, and links the game. A second run rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/deps.sh
bash web/deps.sh

# The native build makes the generated assets (and the reference picture of the web test).
cmake --preset release >/dev/null
cmake --build --preset release --target hopball

bash web/build-libs.sh build/web-libs
prefix="$root/build/web-libs/prefix"
source web/env.sh

# What is packed at /generated: the native build's generated assets, plus the fonts (the page
# has no fontconfig to ask).
stage=build/web-stage/generated
rm -rf "$stage"
mkdir -p "$stage/fonts"
cp -r build/release/assets/. "$stage/"
for style in Book Bold; do
  font=$(fc-match -f '%{file}' "DejaVu Sans:style=$style")
  [ -f "$font" ] || { echo "web: DejaVu Sans $style not found (fonts-dejavu-core)" >&2; exit 1; }
  cp "$font" "$stage/fonts/"
done

emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DHOP_WEB_GENERATED="$root/$stage" >/dev/null
# The packed assets are made at link time: link again so they are always current.
rm -f build/web-build/hopball.js
cmake --build build/web-build --target hopball

mkdir -p build/web
cp web/index.html build/web-build/hopball.js build/web-build/hopball.wasm \
  build/web-build/hopball.data build/web/
echo "web: build/web/ is ready ($(du -cb build/web/* | tail -n1 | cut -f1) bytes); make serve-web serves it"
