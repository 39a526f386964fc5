#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, FreeType, SDL2_ttf, SDL2_image with its
# built-in PNG and SVG loaders, SDL2_mixer with WAV, Box2D) with emscripten from Debian's source
# packages, into a prefix under the build tree. A library already installed there is skipped, so
# a second run costs nothing. Usage: build-libs.sh <work dir>; the prefix is <work dir>/prefix.
# JOBS (default: the number of processors) is the parallel jobs of the whole script: builds that
# run side by side share it.
set -euo pipefail

work=$(realpath -m "${1:?usage: build-libs.sh <work dir>}")
prefix="$work/prefix"
jobs=${JOBS:-$(nproc)}
mkdir -p "$work/src" "$prefix"

source "$(dirname "$0")/env.sh"

# Fetches and unpacks a Debian source package (patches applied) once; prints its directory.
unpack() {
  local pkg=$1 dir
  dir=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "${2}-[0-9]*" | head -n1)
  if [ -z "$dir" ]; then
    (cd "$work/src" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
      echo "build-libs: apt-get source $pkg failed (is a deb-src entry configured?)" >&2
      exit 1
    }
    dir=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "${2}-[0-9]*" | head -n1)
  fi
  echo "$dir"
}

# SDL2's configure runs about 160 checks, each a compiler run (slow with emscripten). Their
# results for one SDL2 source and one emscripten version are kept in web/sdl2-checks.cmake and
# seed the configure (cmake -C) when both match; otherwise every check runs, and the results are
# written to <work dir>/sdl2-checks.cmake for committing.
sdl2_key() { echo "$(basename "$1") emscripten $(dpkg-query -W -f='${Version}' emscripten)"; }
sdl2_seed() {
  local seed seed_key
  seed="$(dirname "$0")/sdl2-checks.cmake"
  seed_key=$(sed -n '1s/^# key: //p' "$seed" 2>/dev/null || true)
  if [ -n "$seed_key" ] && [ "$seed_key" = "$(sdl2_key "$1")" ]; then realpath "$seed"; fi
}
# The check results of a configured SDL2 build as an initial cache (those CMake's comment marks
# as "Have ..." or "Test ...").
sdl2_write_seed() {
  { echo "# key: $(sdl2_key "$1")"
    echo "# SDL2's configure check results for this source and emscripten (web/build-libs.sh)."
    awk '/^\/\/(Have|Test) /{ getline line
           if (match(line, /^[A-Za-z0-9_]+:INTERNAL=/)) {
             name = substr(line, 1, index(line, ":") - 1); value = substr(line, index(line, "=") + 1)
             printf "set(%s \"%s\" CACHE INTERNAL \"\")\n", name, value } }' "$2/CMakeCache.txt"
  } >"$work/sdl2-checks.cmake"
}

# build <lanes> <name> <debian source package> <unpacked dir prefix> <cmake options...>: the build
# gets its share of the jobs when <lanes> builds run side by side.
build() {
  local lanes=$1 name=$2 pkg=$3 stem=$4
  shift 4
  local share=$(( jobs / lanes ))
  [ "$share" -ge 1 ] || share=1
  if [ -f "$prefix/.done-$name" ]; then return 0; fi
  local src seed=
  src=$(unpack "$pkg" "$stem")
  [ "$name" = sdl2 ] && seed=$(sdl2_seed "$src")
  echo "build-libs: $name from $(basename "$src")${seed:+ (configure checks from web/sdl2-checks.cmake)}"
  rm -rf "$work/build-$name"
  emcmake cmake ${seed:+-C "$seed"} -S "$src" -B "$work/build-$name" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/build-$name.log" 2>&1 ||
    { tail -n 30 "$work/build-$name.log" >&2; exit 1; }
  if [ "$name" = sdl2 ] && [ -z "$seed" ]; then
    sdl2_write_seed "$src" "$work/build-$name"
    echo "build-libs: SDL2's check results are in $work/sdl2-checks.cmake (copy to web/ to reuse)"
  fi
  cmake --build "$work/build-$name" -j "$share" >>"$work/build-$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/build-$name.log" 2>&1 ||
    { tail -n 30 "$work/build-$name.log" >&2; exit 1; }
  touch "$prefix/.done-$name"
}

# The sources first (apt-get one at a time), then the builds in two lanes: SDL2 and what needs
# only it, beside FreeType and Box2D; SDL2_ttf needs both SDL2 and FreeType.
for p in libsdl2:libsdl2 freetype:freetype libsdl2-ttf:libsdl2-ttf libsdl2-image:libsdl2-image \
    libsdl2-mixer:libsdl2-mixer box2d:box2d; do
  unpack "${p%%:*}" "${p#*:}" >/dev/null
done

(
  build 2 freetype freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  build 2 box2d box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
) &
side=$!
build 2 sdl2 libsdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build 3 sdl2_image libsdl2-image libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF &
image=$!
build 3 sdl2_mixer libsdl2-mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF &
mixer=$!
wait "$side"
build 3 sdl2_ttf libsdl2-ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF
wait "$image"
wait "$mixer"

# Header-only libraries are architecture-independent: their Debian headers and CMake packages
# are copied into the prefix so the emscripten build finds them there.
if [ ! -f "$prefix/.done-headers" ]; then
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  cp -r /usr/include/CLI "$prefix/include/"
  cli11_cfg=$(dpkg -L libcli11-dev | grep '/cmake/CLI11$' || true)
  [ -n "$cli11_cfg" ] && cp -r "$cli11_cfg" "$prefix/share/cmake/"
  touch "$prefix/.done-headers"
fi
echo "build-libs: libraries ready in $prefix"
