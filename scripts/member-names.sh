#!/usr/bin/env bash
# Names every private or protected data member of a class in src/, server/ and app/ that breaks
# the naming scheme of CONVENTIONS.md: a data member is `camelCase_` with a trailing underscore, a
# static constant (`static const`/`constexpr`) is `kPascalCase`. Members whose published spelling
# must stay (a name the game's or the toolkit's reference documents, or one that scene data,
# prefabs or saved files refer to) are listed in scripts/member-names.known as
# "<file> <Class>::<member> <why>" and pass. With --print-only offenders are printed but pass.
# Needs universal-ctags (its access field tells private and protected members from public ones).
set -euo pipefail
cd "$(dirname "$0")/.."
known=scripts/member-names.known
strict=1
case "${1:-}" in
  --print-only) strict=0 ;;
  '') ;;
  *) echo "member-names: unknown argument $1 (usage: member-names.sh [--print-only])" >&2; exit 2 ;;
esac

if ! ctags --version 2>/dev/null | grep -q 'Universal Ctags'; then
  echo "member-names: universal-ctags is needed (scripts/deps.sh installs it)" >&2
  exit 2
fi

# "<file>:<line> <Class>::<member> <rule>" for each private or protected member off the scheme.
offenders=$(ctags -R --languages=C++ --kinds-C++=m --fields=+naK --fields-C++=+'{properties}' \
  -o - src server app |
  awk -F'\t' '{
      access = ""; line = ""; scope = ""; props = ""
      for (i = 4; i <= NF; ++i) {
          if ($i ~ /^access:/) access = substr($i, 8)
          else if ($i ~ /^line:/) line = substr($i, 6)
          else if ($i ~ /^properties:/) props = substr($i, 12)
          else if ($i ~ /^(class|struct|union):/) scope = substr($i, index($i, ":") + 1)
      }
      if (access != "private" && access != "protected") next
      n = split(scope, parts, "::")
      owner = n ? parts[n] : "?"
      constant = props ~ /(^|,)static(,|$)/ && $3 ~ /(^|[^A-Za-z0-9_])(constexpr|const)[^A-Za-z0-9_]/
      if (constant) {
          if ($1 !~ /^k[A-Z]/) print $2 ":" line, owner "::" $1, "constant"
      } else if ($1 !~ /^[a-z][A-Za-z0-9]*_$/) {
          print $2 ":" line, owner "::" $1, "member"
      }
  }' | sort -t: -k1,1 -k2,2n)

count=0
while read -r where name rule; do
  [ -n "${where:-}" ] || continue
  file=${where%%:*}
  grep -q "^$file $name " "$known" && continue
  if [ "$rule" = constant ]; then
    echo "member-names: $where $name: a static constant is kPascalCase" >&2
  else
    echo "member-names: $where $name: a private data member is camelCase_ (trailing underscore)" >&2
  fi
  count=$((count + 1))
done <<<"$offenders"

while read -r file name _; do
  case "$file" in '' | '#'*) continue ;; esac
  if ! grep -q " $name " <<<"$(grep "^$file:" <<<"$offenders")"; then
    echo "member-names: $file $name is not found any more: delete its line from $known"
  fi
done <"$known"

if [ "$count" -gt 0 ]; then
  echo "member-names: $count name(s) off the scheme: rename them, or, when the name is published" \
    "(reference docs, scene data), list it in $known with the reason" >&2
  [ "$strict" = 0 ] || exit 1
fi
exit 0
