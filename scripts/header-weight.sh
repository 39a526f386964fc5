#!/usr/bin/env bash
# Prints the five project headers that pull in the most other project headers (counted
# transitively, each header once), and fails when any pulls in more than 15 (--max N sets the
# limit). Run by CI and by the landing script.
#   usage: scripts/header-weight.sh [--max N] [--top N]
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - "$@" <<'PY'
import os, re, sys

args = sys.argv[1:]
limit = 15
top = 5
while args:
    flag = args.pop(0)
    if flag == "--max":
        limit = int(args.pop(0))
    elif flag == "--top":
        top = int(args.pop(0))
    else:
        sys.exit(f"header-weight: unknown argument {flag}")

ROOTS = ["src", "app", "server", "tools"]
# The convenience header that includes every keyframe class for a game's own code: it is heavy by
# design, and no source of ours includes it.
CONVENIENCE = {os.path.join("src", "animate", "keyframes.h")}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def resolve(name, here):
    """The project file an #include "name" in directory `here` names, or None."""
    candidates = [os.path.join(here, name)]
    if name.startswith("hop/"):
        candidates.append(os.path.join("src", name[4:]))
    candidates += [os.path.join(root, name) for root in ROOTS]
    candidates.append(os.path.join("src", name))
    candidates.append(os.path.join("tools", name))
    for path in candidates:
        if os.path.isfile(path):
            return os.path.normpath(path)
    return None


direct = {}
for root in ROOTS:
    for folder, _, files in os.walk(root):
        for file in files:
            if file.endswith((".h", ".hpp")):
                path = os.path.normpath(os.path.join(folder, file))
                with open(path, encoding="utf-8", errors="replace") as f:
                    names = INCLUDE.findall(f.read())
                direct[path] = {r for r in (resolve(n, folder) for n in names) if r}

closure = {}


def pulls(path):
    if path in closure:
        return closure[path]
    seen, stack = set(), list(direct.get(path, ()))
    while stack:
        dep = stack.pop()
        if dep in seen or dep == path:
            continue
        seen.add(dep)
        stack.extend(direct.get(dep, ()))
    closure[path] = seen
    return seen


ranked = sorted((p for p in direct if p not in CONVENIENCE), key=lambda p: (-len(pulls(p)), p))
print(f"heaviest headers (project headers pulled in, transitively):")
for path in ranked[:top]:
    print(f"  {len(pulls(path)):3d}  {path}")
over = [p for p in ranked if len(pulls(p)) > limit]
for path in over:
    print(f"header-weight: {path} pulls in {len(pulls(path))} project headers (at most {limit})",
          file=sys.stderr)
sys.exit(1 if over else 0)
PY
