#!/usr/bin/env bash
# `make docs`: the API reference of the SDK's headers (docs/Doxyfile) in build/docs/html/, with
# docs/getting-started.md as its front page. Fails, listing them, when Doxygen warns: a public
# class or member of the installed headers without a comment, or a comment it cannot read.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v doxygen >/dev/null || bash scripts/deps.sh
rm -rf build/docs
mkdir -p build/docs
doxygen docs/Doxyfile
if [ -s build/docs/warnings.txt ]; then
  sed "s|^$(pwd)/||" build/docs/warnings.txt | head -n 40 >&2
  echo "docs: $(wc -l < build/docs/warnings.txt) Doxygen warnings (build/docs/warnings.txt)" >&2
  exit 1
fi
echo "docs: build/docs/html/index.html"
