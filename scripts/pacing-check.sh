#!/usr/bin/env bash
# The window's frame pacing under a virtual display with SDL's software renderer (whose present
# does not wait for the display): a bot run of 300 frames at each size, with the frames a second
# and the CPU time as a share of one core. Usage: scripts/pacing-check.sh [BUILD_DIR] [SIZE...]
set -euo pipefail
build=${1:-build/release}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(540x960 1920x1080)
frames=300
for size in "${sizes[@]}"; do
    data=$(mktemp -d)
    out=$(SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software xvfb-run -a -s '-screen 0 1920x1080x24' \
        /usr/bin/time -f '%e %U %S' "$build/hopball" --bot --scene gamePlay --frames $frames \
        --window-size "$size" --data-dir "$data" --mute --quiet 2>&1 | tail -1)
    rm -rf "$data"
    read -r wall user sys <<<"$out"
    awk -v s="$size" -v f=$frames -v w="$wall" -v u="$user" -v k="$sys" 'BEGIN {
        printf "%s: %d frames in %.2f s = %.1f frames a second, CPU %.2f s = %.0f %% of a core\n",
               s, f, w, f / w, u + k, 100 * (u + k) / w }'
done
