#!/usr/bin/env bash
# Names every function in src/, server/ and app/ longer than 80 lines (signature to closing
# brace, lambdas inside counted with it). Functions listed in scripts/function-length.known are
# known offenders in files being worked on elsewhere: they are printed but pass, and the list only
# shrinks (delete a line once its function is split). Any other function over the limit fails.
# Needs universal-ctags.
set -euo pipefail
cd "$(dirname "$0")/.."
limit=80
known=scripts/function-length.known

if ! ctags --version 2>/dev/null | grep -q 'Universal Ctags'; then
  echo "function-length: universal-ctags is needed (scripts/deps.sh installs it)" >&2
  exit 2
fi

# "<lines> <file> <function>" for each function over the limit.
offenders=$(ctags -R --languages=C++ --kinds-C++=f --fields=+ne -o - src server app |
  awk -F'\t' -v limit="$limit" '{
      start = 0; end = 0
      for (i = 4; i <= NF; ++i) {
          if ($i ~ /^line:/) start = substr($i, 6)
          if ($i ~ /^end:/) end = substr($i, 5)
      }
      if (end - start + 1 > limit) print end - start + 1, $2, $1
  }' | sort -k2,2 -k3,3)

status=0
while read -r lines file name; do
  [ -n "${lines:-}" ] || continue
  if grep -qxF "$file $name" "$known"; then
    echo "function-length: known, still to split: $file $name ($lines lines)"
  else
    echo "function-length: $file $name has $lines lines (at most $limit): split it" >&2
    status=1
  fi
done <<<"$offenders"

while read -r file name; do
  case "$file" in '' | '#'*) continue ;; esac
  if ! grep -q " $file $name\$" <<<"$offenders"; then
    echo "function-length: $file $name is within $limit lines now: delete its line from $known"
  fi
done <"$known"
exit $status
