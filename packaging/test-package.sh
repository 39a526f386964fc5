#!/usr/bin/env bash
# Installs the Debian package built in BUILD, moves the build tree and the checkout's assets/ out
# of the way, plays a bot run and takes a screenshot with the installed game, and checks both
# against the same run from the build tree; validates the desktop entry and the metainfo; then
# removes the package again. Needs root (or sudo) for dpkg.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
deb=$(ls -t "$build"/hopball_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "test-package: no package in $build (make package)" >&2; exit 1; }

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
else
    echo "test-package: installing a package needs root or sudo: skipped"
    exit 0
fi
if dpkg-query -W -f='${Status}' hopball 2>/dev/null | grep -q "install ok installed"; then
    echo "test-package: hopball is already installed on this machine; not touching it" >&2
    exit 1
fi

work=$(mktemp -d)
away="$work/away"
mkdir -p "$away"
restore() {
    [ -d "$away/build" ] && mv "$away/build" "$build"
    [ -d "$away/assets" ] && mv "$away/assets" assets
    "${as_root[@]}" dpkg -r hopball >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap restore EXIT

run() {  # run BINARY NAME: a seeded bot run and its last frame as a picture
    env -u HOPBALL_ASSETS SDL_AUDIODRIVER=dummy "$1" --headless --quiet --bot --frames 2000 \
        --seed 3 --data-dir "$work/data-$2" --screenshot "$work/$2.png" | grep '^summary:'
}
expected=$(run "$build/hopball" build)

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "./$deb" >/dev/null
mv "$build" "$away/build"
mv assets "$away/assets"

installed=$(command -v hopball)
[ "$installed" = /usr/bin/hopball ] || { echo "test-package: hopball is not /usr/bin/hopball" >&2; exit 1; }
got=$(run "$installed" installed)
[ "$got" = "$expected" ] || { echo "test-package: installed run differs:"; echo " build:     $expected"; echo " installed: $got"; exit 1; } >&2
cmp -s "$work/build.png" "$work/installed.png" ||
    { echo "test-package: the installed game's screenshot differs from the build tree's" >&2; exit 1; }

desktop-file-validate /usr/share/applications/game.hopball.Hopball.desktop
appstreamcli validate --no-net --pedantic /usr/share/metainfo/game.hopball.Hopball.metainfo.xml >/dev/null
for size in 16 32 48 64 128 256; do
    test -s "/usr/share/icons/hicolor/${size}x${size}/apps/game.hopball.Hopball.png"
done
test -s /usr/share/hopball/sounds/jump.wav
echo "test-package: installed $(basename "$deb"), ran it without the build tree: $got"
