#!/usr/bin/env bash
# Fails when a source file includes a header from a layer above its own. The layers, lowest first:
#   libraries:        platform <- toolkit (input animate sprite effects) <- game <- app
#   platform folders: math <- base <- core <- data <- input <- runtime
#                     <- physics, audio, tween <- render <- text <- window, services
# A file may include its own folder and any lower one; folders on one level do not include each
# other.
set -euo pipefail
cd "$(dirname "$0")/.."

grep -rHo '^#include "[^"]*"' src --include='*.h' --include='*.cpp' | awk -F'"' '
function folder(p,   a, n) {
    n = split(p, a, "/")
    return (a[1] == "platform" && n > 2) ? a[1] "/" a[2] : a[1]
}
BEGIN {
    split("math base core data input runtime", low, " ")
    for (i = 1; i <= 6; ++i) rank["platform/" low[i]] = i
    rank["platform/physics"] = rank["platform/audio"] = rank["platform/tween"] = 7
    rank["platform/render"] = 8
    rank["platform/text"] = 9
    rank["platform/window"] = rank["platform/services"] = 10
    # The toolkit folders are one library and may include each other.
    rank["input"] = rank["animate"] = rank["sprite"] = rank["effects"] = 20
    rank["game"] = 30
    bad = 0
}
{
    file = substr($1, 1, index($1, ":") - 1)
    from = folder(substr(file, 5))
    to = $2
    sub(/^hop\//, "", to)
    to = folder(to)
    if (from == to || !(from in rank) || !(to in rank)) next
    if (rank[to] == 20 && rank[from] == 20) next
    if (rank[to] >= rank[from]) {
        printf "layer violation: %s includes %s (%s is not below %s)\n", file, $2, to, from > "/dev/stderr"
        bad = 1
    }
}
END { exit bad }'
