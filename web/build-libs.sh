#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, FreeType, SDL2_ttf, SDL2_image with its
# built-in PNG and SVG loaders, SDL2_mixer with WAV, Box2D) with emscripten from Debian's source
# packages, into a prefix under the build tree. A library already installed there is skipped, so
# a second run costs nothing. Usage: build-libs.sh <work dir>; the prefix is <work dir>/prefix.
set -euo pipefail

work=$(realpath -m "${1:?usage: build-libs.sh <work dir>}")
prefix="$work/prefix"
jobs=$(nproc)
mkdir -p "$work/src" "$prefix"

source "$(dirname "$0")/env.sh"

# Fetches and unpacks a Debian source package (patches applied) once; prints its directory.
unpack() {
  local pkg=$1 dir
  dir=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "${2}-*" | head -n1)
  if [ -z "$dir" ]; then
    (cd "$work/src" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
      echo "build-libs: apt-get source $pkg failed (is a deb-src entry configured?)" >&2
      exit 1
    }
    dir=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "${2}-*" | head -n1)
  fi
  echo "$dir"
}

# build <name> <debian source package> <unpacked dir prefix> <cmake options...>
build() {
  local name=$1 pkg=$2 stem=$3
  shift 3
  if [ -f "$prefix/.done-$name" ]; then return 0; fi
  local src
  src=$(unpack "$pkg" "$stem")
  echo "build-libs: $name from $(basename "$src")"
  rm -rf "$work/build-$name"
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/build-$name.log" 2>&1 ||
    { tail -n 30 "$work/build-$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/build-$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/build-$name.log" 2>&1 ||
    { tail -n 30 "$work/build-$name.log" >&2; exit 1; }
  touch "$prefix/.done-$name"
}

build sdl2 libsdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build freetype freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_ttf libsdl2-ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF
build sdl2_image libsdl2-image libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
build sdl2_mixer libsdl2-mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
build box2d box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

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
