#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for FUZZ_SECONDS each (FUZZ_JOBS at a time), seeded from
# the real files of assets/ and fuzz/seeds/, and prints how many inputs each ran. Fails when any
# target finds a crash, leak, timeout or memory blow-up; the input is kept in
# build/fuzz/artifacts/<target>/ and the target's log in build/fuzz/logs/<target>.log.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc)}
out=build/fuzz
# The prefs and leaderboard targets save (with fsync) on every input: a memory file system keeps
# that cheap where there is one.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
bin=$out/fuzz

# Seed files per target.
declare -A seeds=(
  [scene]="assets/scenes/*.json"
  [prefab]="assets/prefabs/*.json assets/prefabs/*/*.json"
  [material]="assets/materials/*.json assets/materials/*/*.json"
  [mesh]="assets/meshes/*.json"
  [sprite]="assets/sprites/*.anim.json"
  [settings]="assets/settings.json"
  [prefs]="fuzz/seeds/prefs/*"
  [leaderboard]="fuzz/seeds/leaderboard/*"
  [sound]="assets/sounds/*.txt"
  [input_replay]="docs/replays/*.txt fuzz/seeds/input_replay/*"
)

run_one() {
  local name=$1 corpus=$out/corpus/$1 art=$out/artifacts/$1/ log=$out/logs/$1.log
  mkdir -p "$corpus" "$art" "$out/logs"
  # shellcheck disable=SC2086
  for f in ${seeds[$name]}; do [ -f "$f" ] && cp -n "$f" "$corpus/"; done
  local dirs=("$corpus")
  [ -d "fuzz/regressions/$name" ] && dirs+=("fuzz/regressions/$name")
  "$bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$art" -print_final_stats=1 "${dirs[@]}" >"$log" 2>&1
  local rc=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ $rc -eq 0 ]; then
    echo "fuzz $name: ${runs:-?} inputs in ${seconds} s, no fault"
  else
    echo "fuzz $name: FAILED after ${runs:-?} inputs (exit $rc); see $log and $art" >&2
  fi
  return $rc
}

names=()
for n in "${!seeds[@]}"; do
  [ -x "$bin/fuzz_$n" ] || { echo "fuzz: $bin/fuzz_$n is not built" >&2; exit 1; }
  names+=("$n")
done
mapfile -t names < <(printf '%s\n' "${names[@]}" | sort)

failed=0
running=0
for n in "${names[@]}"; do
  run_one "$n" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
