# Sourced by the web scripts. emscripten's JavaScript optimiser loads Debian's acorn module; the
# machine's node may not be Debian's, so NODE_PATH names the folder Debian installs modules in.
acorn_pkg=$(dpkg -L node-acorn | grep '/acorn/package.json$' || true)
if [ -z "$acorn_pkg" ]; then
  echo "web: node-acorn is not installed (bash web/deps.sh)" >&2
  exit 1
fi
NODE_PATH="$(dirname "$(dirname "$acorn_pkg")")${NODE_PATH:+:$NODE_PATH}"
export NODE_PATH
