#!/usr/bin/env bash
# `make docs`: the API reference of the SDK's headers (docs/Doxyfile) in build/docs/html/, with
# docs/getting-started.md as its front page. Fails, listing them, on Doxygen's warnings (a public
# class or member without a comment, a comment it cannot read) in the folders listed in
# docs/documented-folders.txt; the warnings of the other folders are counted, not fatal, until
# their headers are documented and the folders join the list.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v doxygen >/dev/null || bash scripts/deps.sh
rm -rf build/docs
mkdir -p build/docs
doxygen docs/Doxyfile
root="$(pwd)/"
sed "s|^$root||" build/docs/warnings.txt > build/docs/warnings-relative.txt
checked=$(grep -v '^#' docs/documented-folders.txt | sed '/^$/d; s|/*$|/|; s|^|^|' || true)
fatal=$(grep -E -f <(echo "$checked") build/docs/warnings-relative.txt || true)
others=$(grep -v -E -f <(echo "$checked") build/docs/warnings-relative.txt | grep -c . || true)
if [ -n "$fatal" ]; then
  echo "$fatal" | head -n 40 >&2
  echo "docs: $(echo "$fatal" | wc -l) Doxygen warnings in documented folders (build/docs/warnings.txt)" >&2
  exit 1
fi
echo "docs: build/docs/html/index.html ($others warnings in folders not yet documented)"
