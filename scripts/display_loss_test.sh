#!/usr/bin/env bash
# A window run whose X server goes away mid-run ends as on SIGHUP: exit 129, with its summary,
# recording and screenshot written. Usage: display_loss_test.sh HOPBALL WORKDIR
# Exits 77 (skipped) without Xvfb.
set -uo pipefail
game=$1 dir=$2
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed: skipped"; exit 77; }
rm -rf "$dir" && mkdir -p "$dir"
# Xvfb picks a free display and writes its number to fd 3.
Xvfb -displayfd 3 -nolisten tcp -screen 0 600x1000x24 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
for _ in $(seq 50); do [ -s "$dir/display" ] && break; sleep 0.1; done
[ -s "$dir/display" ] || { echo "Xvfb did not start"; kill "$xvfb"; exit 1; }
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy DISPLAY=":$(cat "$dir/display")" \
  timeout 60 "$game" --bot --data-dir "$dir/data" --record "$dir/run.txt" \
  --screenshot "$dir/shot.png" >"$dir/out" 2>"$dir/err" &
game_pid=$!
# Until the game has drawn frames, then the display goes.
sleep 3
kill "$xvfb"
wait "$xvfb"
wait "$game_pid"
rc=$?
cat "$dir/err"
[ "$rc" -eq 129 ] || { echo "exit code $rc, expected 129"; exit 1; }
grep -q '^summary: {"frames":[1-9]' "$dir/out" || { echo "no summary"; exit 1; }
grep -q ' end$' "$dir/run.txt" || { echo "no recording"; exit 1; }
test -s "$dir/shot.png" || { echo "no screenshot"; exit 1; }
echo "the run ended with its summary, recording and screenshot"
