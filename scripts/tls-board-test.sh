#!/usr/bin/env bash
# The game talks to an https board only when it trusts the board's certificate. A local CA signs
# a certificate for 127.0.0.1; a stand-in board (python's TLS server) logs what reaches it. With
# the CA trusted (SSL_CERT_FILE) the game's requests arrive; with the system's CAs alone none
# does, and the game's run stays queued on disk either way.
# Usage: tls-board-test.sh HOPBALL WORKDIR
set -euo pipefail
game=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
cd "$work"
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; true' EXIT
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
    -subj "/CN=hopball test CA" >/dev/null 2>&1
openssl req -newkey rsa:2048 -nodes -keyout board.key -out board.csr -subj "/CN=127.0.0.1" \
    >/dev/null 2>&1
printf 'subjectAltName=IP:127.0.0.1\n' > san.cnf
openssl x509 -req -in board.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out board.pem -days 2 \
    -extfile san.cnf >/dev/null 2>&1
cat > board.py <<'PY'
import http.server, ssl, sys
class Board(http.server.BaseHTTPRequestHandler):
    def answer(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        print(self.command, self.path, flush=True)
        self.send_response(503)
        self.send_header("Retry-After", "1")
        self.send_header("Content-Length", "0")
        self.end_headers()
    do_GET = do_POST = answer
    def log_message(self, *args): pass
server = http.server.HTTPServer(("127.0.0.1", 0), Board)
tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
tls.load_cert_chain("board.pem", "board.key")
server.socket = tls.wrap_socket(server.socket, server_side=True)
print("port", server.server_address[1], flush=True)
server.serve_forever()
PY
python3 board.py > board.log 2>&1 &
pid=$!
port=
for _ in $(seq 50); do
    port=$(sed -n 's/^port //p' board.log)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { cat board.log; echo "tls-board-test: the stand-in board did not start" >&2; exit 1; }
play() {
    "$game" --headless --quiet --bot --bot-skill 0.3 --frames 2500 --seed 3 --data-dir "$1" \
        --leaderboard "https://127.0.0.1:$port" --board-test > "$1.out" 2>&1
}
SSL_CERT_FILE="$work/ca.pem" play "$work/trusted"
sleep 1
trusted=$(grep -c '^\(GET\|POST\) ' board.log || true)
play "$work/untrusted"
sleep 1
untrusted=$(( $(grep -c '^\(GET\|POST\) ' board.log || true) - trusted ))
queued_trusted=$(ls "$work/trusted/board-queue" | grep -c '\.json' || true)
queued_untrusted=$(ls "$work/untrusted/board-queue" | grep -c '\.json' || true)
echo "trusted CA: $trusted requests; system CAs only: $untrusted; runs kept: $queued_trusted, $queued_untrusted"
[ "$trusted" -gt 0 ] && [ "$untrusted" -eq 0 ] && [ "$queued_trusted" -gt 0 ] && [ "$queued_untrusted" -gt 0 ]
