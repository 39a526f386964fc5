#!/usr/bin/env bash
# The scores card's pictures for docs/: without a board server (the runs of this device) and with
# one (a board server started here on a free port, filled by bot sessions of four players).
# Usage: board_pictures.sh GAME SERVER OUTDIR
set -euo pipefail
game=$1 server=$2 out=$3
work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
shot() { "$game" --headless --quiet "$@" >/dev/null; }

shot --seed 3 --leaderboard none --data-dir "$work/local" --bot --bot-skill 0.7 --frames 6000
shot --seed 3 --leaderboard none --data-dir "$work/local" --replay docs/replays/scores.txt \
    --screenshot "$out/scores.png"

# The server refuses to run as root: started as root, it runs as nobody.
as_user=()
if [ "$(id -u)" = 0 ]; then chmod 711 "$work"; as_user=(--user nobody); fi
"$server" --port 0 --data-dir "$work/server" --workers 2 --prefix-budget 100000 "${as_user[@]}" \
    >"$work/server.log" 2>&1 &
pid=$!
url=
for _ in $(seq 100); do
    url=$(grep -o 'http://[0-9.]*:[0-9]*' "$work/server.log" || true)
    [ -n "$url" ] && break
    sleep 0.1
done
[ -n "$url" ] || { cat "$work/server.log" >&2; echo "board_pictures: the server did not start" >&2; exit 1; }
seed=11
for player in ana player bo cy; do
    # A first start at the menu fetches the player's run tokens, so that every run is ranked.
    shot --seed $seed --board-name "$player" --leaderboard "$url" --board-test --data-dir "$work/$player" --frames 5
    shot --seed $seed --board-name "$player" --leaderboard "$url" --board-test --data-dir "$work/$player" --bot \
        --bot-skill 0.8 --frames 8000
    seed=$((seed + 1))
done
# The card asks the board for its standings in the background: it stays up for a few seconds of
# wall time, then SIGINT ends the run and writes the picture of its last frame.
"$game" --headless --quiet --seed 3 --board-name player --leaderboard "$url" --board-test --data-dir "$work/player" \
    --replay docs/replays/scores-online.txt --screenshot "$out/scores-online.png" >/dev/null 2>&1 &
viewer=$!
sleep 3
kill -INT "$viewer"
wait "$viewer" || [ $? -eq 130 ] || { echo "board_pictures: the card's run failed" >&2; exit 1; }
