#!/usr/bin/env bash
# `make test-web`: the browser build in headless Chromium (web/test-web.mjs says what is checked).
# Needs build/web/ and build/web-test-page/ (web/build.sh --test) and builds the native parts it
# uses: the game (the reference picture of the menu) and the board server the page posts its
# runs to. Installs puppeteer-core from web/package-lock.json into build/web-test/ (no browser is
# downloaded: the test drives Debian's chromium).
set -euo pipefail
cd "$(dirname "$0")/.."
bash web/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target hopball hopball-server

out=build/web-test
mkdir -p "$out"
if ! cmp -s web/package-lock.json "$out/package-lock.json" || [ ! -d "$out/node_modules" ]; then
  cp web/package.json web/package-lock.json "$out/"
  (cd "$out" && npm ci --no-audit --no-fund --loglevel=error)
fi

# The native software renderer's picture of the menu at the frame the browser is compared at.
frame=90
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
build/release/hopball --headless --mute --quiet --frames "$frame" --data-dir "$data" \
  --screenshot "$out/menu-native.png" >/dev/null

node web/test-web.mjs --web build/web --test-page build/web-test-page \
  --modules "$out/node_modules" --reference "$out/menu-native.png" --reference-frame "$frame" \
  --out "$out" --server build/release/hopball-server --settings assets/settings.json \
  --serve web/serve.py
