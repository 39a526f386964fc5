#!/usr/bin/env bash
# Installs what the browser build and its test need from Debian: emscripten, the acorn module its
# JavaScript optimiser loads, chromium for the test, dpkg-dev for `apt-get source`, fonttools
# (the font cut) and brotli (the precompressed files), and a deb-src entry mirroring the machine's Debian entries so the libraries' source packages can be fetched.
# Idempotent; runs as root directly or through sudo otherwise.
set -euo pipefail

packages=(emscripten node-acorn chromium dpkg-dev python3 xz-utils fontconfig fonts-dejavu-core
  fonttools brotli)
# The browser test installs puppeteer-core with npm; Debian's npm when the machine has none.
command -v npm >/dev/null 2>&1 || packages+=(npm)

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  as_root=(false)
fi

need_update=0
src_list=/etc/apt/sources.list.d/hopball-deb-src.sources
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "web-deps: adding a deb-src entry for the libraries' source packages"
  entries=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # The same stanzas as the Debian entry, for sources instead of binaries.
    entries=$(sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources)
  elif [ -f /etc/apt/sources.list ]; then
    entries=$(grep '^deb ' /etc/apt/sources.list | sed -e 's/^deb /deb-src /')
    src_list=/etc/apt/sources.list.d/hopball-deb-src.list
  fi
  if [ -z "$entries" ]; then
    echo "web-deps: no Debian apt entry found to mirror as deb-src" >&2
    exit 1
  fi
  printf '%s\n' "$entries" | "${as_root[@]}" tee "$src_list" >/dev/null
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ] || [ "$need_update" -eq 1 ]; then
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-deps: installing ${missing[*]}"
  "${as_root[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends \
    "${missing[@]}"
fi
