#!/usr/bin/env bash
# Installs the server's Debian package (and the game's, which it depends on) built in BUILD,
# starts the service (systemd's unit where systemd runs; elsewhere the unit's own command line
# with the installed config, as an unprivileged user), plays a bot session against it with the
# installed game, reads the ranked run back, checks /healthz and /metrics, then removes both
# packages. Needs root (or sudo) for dpkg.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
game_deb=$(ls -t "$build"/hopball_*.deb 2>/dev/null | head -n 1)
server_deb=$(ls -t "$build"/hopball-server_*.deb 2>/dev/null | head -n 1)
[ -n "$game_deb" ] && [ -n "$server_deb" ] ||
    { echo "test-server-package: no packages in $build (make package)" >&2; exit 1; }

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
else
    echo "test-server-package: installing a package needs root or sudo: skipped"
    exit 0
fi
for p in hopball hopball-server; do
    if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        echo "test-server-package: $p is already installed on this machine; not touching it" >&2
        exit 1
    fi
done

unit=/usr/lib/systemd/system/hopball-server.service
conf=/etc/hopball-server/hopball-server.conf
dropin=/run/systemd/system/hopball-server.service.d
work=$(mktemp -d)
chmod 711 "$work"
pid=
with_systemd=
[ -d /run/systemd/system ] && with_systemd=1
fail() { echo "test-server-package: $*" >&2; [ -f "$work/server.log" ] && cat "$work/server.log" >&2; exit 1; }
cleanup() {
    if [ -n "$pid" ]; then "${as_root[@]}" kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    if [ -n "$with_systemd" ]; then
        "${as_root[@]}" systemctl stop hopball-server 2>/dev/null || true
        "${as_root[@]}" rm -rf "$dropin"
        "${as_root[@]}" systemctl daemon-reload 2>/dev/null || true
    fi
    "${as_root[@]}" dpkg --purge hopball-server hopball >/dev/null 2>&1 || true
    "${as_root[@]}" rm -rf "$work"
}
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
    "./$game_deb" "./$server_deb" >/dev/null
[ "$(command -v hopball-server)" = /usr/bin/hopball-server ] || fail "hopball-server is not /usr/bin/hopball-server"
test -f "$unit" || fail "no unit at $unit"
[ "$(stat -c %a "$conf")" = 600 ] || fail "$conf is not 0600"
dpkg-query --control-show hopball-server conffiles | grep -qx "$conf" || fail "$conf is no conffile"
grep -q '^DynamicUser=yes' "$unit" || fail "the unit has no DynamicUser"
# systemd's own check of the unit's options, which works without systemd running.
if command -v systemd-analyze >/dev/null; then
    systemd-analyze verify "$unit" || fail "systemd-analyze rejects the unit"
fi
grep -q '^HOPBALL_SERVER_ARGS=.*--port 8080' "$conf" || fail "the config has no --port 8080 to replace"

# The installed config, on a free port for this test.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
sed "s/--port 8080/--port $port/" "$conf" >"$work/test.conf"
url="http://127.0.0.1:$port"
if [ -n "$with_systemd" ]; then
    "${as_root[@]}" mkdir -p "$dropin"
    printf '[Service]\nEnvironmentFile=\nEnvironmentFile=%s\n' "$work/test.conf" |
        "${as_root[@]}" tee "$dropin/test.conf" >/dev/null
    "${as_root[@]}" systemctl daemon-reload
    "${as_root[@]}" systemctl start hopball-server
else
    # What systemd would run: the unit's ExecStart with the config's variables, a clean
    # environment and a state directory of the server's own, as an unprivileged user.
    exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
    mkdir -p "$work/state"
    chown nobody "$work/state"
    chmod 700 "$work/state"
    # shellcheck disable=SC1091
    (set -a; . "$work/test.conf"; STATE_DIRECTORY="$work/state"; eval "set -- $exec_start"
     exec env -i PATH=/usr/bin:/bin STATE_DIRECTORY="$STATE_DIRECTORY" \
         HOPBALL_SERVER_ARGS="$HOPBALL_SERVER_ARGS" \
         setpriv --reuid=nobody --regid=nogroup --clear-groups --no-new-privs "$@") \
        >"$work/server.log" 2>&1 &
    pid=$!
fi
for _ in $(seq 100); do
    curl -fs "$url/healthz" >/dev/null 2>&1 && break
    sleep 0.1
done
health=$(curl -fsS "$url/healthz") || fail "/healthz did not answer 200"
[ "$(jq -r .status <<<"$health")" = ok ] || fail "unhealthy: $health"

# A genuine session of the installed game: a first start fetches run tokens, then the bot plays.
play() { SDL_AUDIODRIVER=dummy hopball --headless --quiet --seed 11 --leaderboard "$url" \
             --board-test --board-name packager --data-dir "$work/game" "$@" | grep '^summary:'; }
play --frames 5 >/dev/null
summary=$(play --bot --bot-skill 0.8 --frames 3000)
best=$(sed 's/^summary: //' <<<"$summary" | jq .best)
[ "$best" -gt 0 ] || fail "the bot scored nothing: $summary"
# The session's last runs may still be in the checker when the game exits: wait for the best.
board="" got=""
for _ in $(seq 100); do
    board=$(curl -fsS "$url/v1/boards/hopball.leaderboard.highscores")
    got=$(jq '[.entries[] | select(.player == "packager") | .score] | max // 0' <<<"$board")
    [ "$got" = "$best" ] && break
    sleep 0.2
done
# A run the game had queued but not yet sent when it exited goes with its next start; one of the
# session's runs ranked, and none above the game's best, is what the service must show.
[ "$got" -gt 0 ] && [ "$got" -le "$best" ] ||
    fail "the board shows $got for the player, the game's best was $best: $board"

metrics=$(curl -fsS "$url/metrics")
checks=$(awk '$1 == "hopball_checks_total" {print $2}' <<<"$metrics")
[ "${checks:-0}" -gt 0 ] || fail "/metrics counts no checks"
grep -q '^hopball_requests_total{status="200"}' <<<"$metrics" || fail "/metrics counts no 200 answers"
if [ -z "$with_systemd" ]; then
    test -s "$work/state/board.sqlite" || fail "no board in the state directory"
    [ "$(stat -c %U "$work/state/board.sqlite")" = nobody ] || fail "the board is not the service user's"
fi
echo "test-server-package: installed $(basename "$server_deb"), $([ -n "$with_systemd" ] && echo "its unit" || echo "its unit's command line as nobody") ranked a run of $best ($checks checks)"
