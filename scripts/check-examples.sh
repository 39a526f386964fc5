#!/usr/bin/env bash
# Runs every example scene (examples/scenes/*.json, and the demo and sprite-demo scenes of
# assets/) for 120 headless frames with the given hopball binary; fails when a run exits with an
# error or writes an error line.
# Usage: scripts/check-examples.sh path/to/hopball
set -uo pipefail
cd "$(dirname "$0")/.."
hopball=${1:?usage: $0 path/to/hopball}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
scenes=(demo sprite-demo)
# Each example by the first of its scene names.
for f in examples/scenes/*.json; do
  scenes+=("$(tr -d '\n' < "$f" | sed -n 's/^[^[]*"names": *\[ *"\([^"]*\)".*/\1/p')")
done
failed=0
for scene in "${scenes[@]}"; do
  if ! out=$("$hopball" --headless --frames 120 --scene "$scene" --data-dir "$data" 2>&1); then
    echo "example $scene: hopball failed"; echo "$out"; failed=1; continue
  fi
  if grep -q '^error: ' <<<"$out"; then
    echo "example $scene: error lines"; grep '^error: ' <<<"$out"; failed=1; continue
  fi
  echo "example $scene: 120 frames, no error"
done
exit $failed
