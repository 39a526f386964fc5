#!/usr/bin/env bash
# Installs the Debian packages hopball builds and tests with, skipping those already present.
# Idempotent; runs as root directly or through sudo otherwise. `deps.sh fuzz` adds the compiler
# and runtime of the fuzz build.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
  fonts-dejavu-core fontconfig xvfb xauth xdg-utils jq openssl curl python3 doxygen universal-ctags
  dpkg-dev desktop-file-utils appstream
  libcpp-httplib-dev libsqlite3-dev libpqxx-dev libseccomp-dev postgresql-15 libssl-dev
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "deps: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
# The tests start PostgreSQL clusters of their own (a socket directory only their user may enter,
# password authentication): only its programs are needed, so no system cluster is made or
# started when the server package arrives.
if [[ " ${missing[*]} " == *" postgresql-15 "* ]] && [ ! -e /etc/postgresql-common/createcluster.conf ]; then
  "${as_root[@]}" mkdir -p /etc/postgresql-common
  echo "create_main_cluster = false" | "${as_root[@]}" tee /etc/postgresql-common/createcluster.conf >/dev/null
fi
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 -o DPkg::Options::=--force-confold install -y -qq \
  --no-install-recommends "${missing[@]}"
