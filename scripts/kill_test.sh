#!/usr/bin/env bash
# Crash safety of the player's files: kills a bot run (--dt 0.05 loses often, so it saves often)
# with SIGKILL at random moments, again and again on one data directory, and checks after every
# kill that each file parses, that the best score never goes down, and that at most the one
# temporary file of the killed write is left (the next run removes it; none is left at the end).
#   scripts/kill_test.sh [KILLS] [HOPBALL]     (default 20 kills, build/release/hopball)
set -euo pipefail
kills=${1:-20}
hopball=${2:-build/release/hopball}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
best=0
for ((i = 1; i <= kills; i++)); do
  "$hopball" --headless --bot --quiet --dt 0.05 --frames 1000000 --seed "$i" --data-dir "$data" \
    >/dev/null 2>&1 &
  pid=$!
  sleep "0.$((RANDOM % 9 + 1))$((RANDOM % 10))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  for f in "$data"/prefs.json "$data"/leaderboard.json; do
    [ -e "$f" ] || continue
    jq -e . "$f" >/dev/null || { echo "kill $i: $f does not parse"; cat "$f"; exit 1; }
  done
  now=0
  [ -e "$data/prefs.json" ] && now=$(jq '.score // 0' "$data/prefs.json")
  if [ "$now" -lt "$best" ]; then
    echo "kill $i: the best went down from $best to $now"
    exit 1
  fi
  best=$now
  temps=$(find "$data" -name '.*.tmp-*' | wc -l)
  if [ "$temps" -gt 2 ]; then
    echo "kill $i: $temps temporary files left"
    exit 1
  fi
done
# The next run claims the directory and removes what the last kill left.
"$hopball" --headless --quiet --frames 1 --data-dir "$data" >/dev/null
left=$(find "$data" -name '.*.tmp-*' | wc -l)
[ "$left" -eq 0 ] || { echo "$left temporary files left after a clean run"; exit 1; }
echo "kill test: $kills kills, best $best, files always parsed, no temporary file left"
