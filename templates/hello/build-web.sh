#!/usr/bin/env bash
# Builds hello for the browser with the hop repository's web toolchain (emscripten from Debian):
# the browser libraries (built once by web/build-libs.sh, reused afterwards), the SDK built for
# the browser and installed into a prefix, then this game on it. Output: build/web-hello/ in the
# repository (index.html, hello.js, hello.wasm, hello.data); serve it over HTTP and open it. Run from a checkout of the repository (the template's own folder or a copy; set
# HOP_REPO to the repository when the copy lives elsewhere).
#   HOP_WEB_LIBS   the browser libraries' work folder (default: <repo>/build/web-libs)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "${HOP_REPO:-$here/../..}" && pwd)
libs=$(realpath -m "${HOP_WEB_LIBS:-$repo/build/web-libs}")
sdk="$repo/build/web-sdk"
out="$repo/build/web-hello"
cd "$repo"

bash web/deps.sh
bash web/build-libs.sh "$libs"
source web/env.sh
prefix="$libs/prefix"

# The SDK for the browser: the two libraries only.
emcmake cmake -S "$repo" -B "$sdk/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOP_BUILD_GAME=OFF \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >/dev/null
cmake --build "$sdk/build" --target hop_platform hop_toolkit
cmake --install "$sdk/build" --prefix "$sdk/prefix" --component sdk >/dev/null

# The page has no fontconfig: the text's two faces are packed with the assets.
fonts="$sdk/fonts"
mkdir -p "$fonts"
for style in Book Bold; do
  font=$(fc-match -f '%{file}' "DejaVu Sans:style=$style")
  [ -f "$font" ] || { echo "build-web: DejaVu Sans $style not found (fonts-dejavu-core)" >&2; exit 1; }
  cp "$font" "$fonts/"
done

emcmake cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$sdk/prefix;$prefix" -DCMAKE_FIND_ROOT_PATH="$sdk/prefix;$prefix" \
  -DHELLO_WEB_FONTS="$fonts" >/dev/null
rm -f "$out/hello.js"  # the assets are packed at link time: link again so they are current
cmake --build "$out"
echo "build-web: $out/index.html is ready; serve it: python3 -m http.server -d $out"
