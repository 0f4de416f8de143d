#!/usr/bin/env bash
# Runs every fuzz target (clang, libFuzzer, ASan + UBSan) over its seed corpus in
# fuzz/corpus/<target>, for a bounded count of runs each. The targets come from the asan tree
# when PRESET=asan scripts/test.sh has built one (CI: the same objects as the suites ran), else
# from the fuzz preset's own optimised tree, build/fuzz (FUZZ_TREE=fuzz asks for that one).
# Usage: scripts/fuzz.sh [RUNS] [TARGET...]   (RUNS per target, default 20000; all targets by default)
# A long run of one target: see the README ("Fuzzing").
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --fuzz
runs="${1:-20000}"
shift || true
tree="${FUZZ_TREE:-}"
if [[ -z "$tree" ]]; then
  tree=fuzz
  grep -qs '^RINGFALL_FUZZ:BOOL=ON$' build/asan/CMakeCache.txt && tree=asan
fi
[[ "$tree" == asan || "$tree" == fuzz ]] || { echo "fuzz: FUZZ_TREE is asan or fuzz, not $tree" >&2; exit 2; }
cmake --preset "$tree" >/dev/null
cmake --build --preset "$tree" --target fuzzers
echo "fuzz: the targets of build/$tree"
targets=("$@")
((${#targets[@]})) || targets=(level rings decorations pool skins colorset settings prefs bonus options)
work="$(mktemp -d)"
# The prefs target's store folders: memory-backed where there is such a place, and checked
# after the run for anything left behind.
scratch="$(mktemp -d -p "$([[ -d /dev/shm ]] && echo /dev/shm || echo "$work")" rf-fuzz-scratch.XXXXXX)"
trap 'rm -rf "$work" "$scratch"' EXIT
export RF_FUZZ_SCRATCH="$scratch"
for t in "${targets[@]}"; do
  # New inputs go to a scratch folder: the seeds in the repo stay as they are.
  mkdir -p "$work/$t"
  dict=()
  [[ "$t" == bonus || "$t" == options || "$t" == prefs ]] || dict=(-dict=fuzz/json.dict)
  echo "fuzz: $t, $runs runs"
  if [[ "$t" == prefs ]]; then
    # A folder as a run that crashed leaves it: the next run clears it.
    sh -c 'exit 0' &
    dead=$!
    wait "$dead"
    mkdir -p "$scratch/rf-fuzz-prefs-$dead"
  fi
  build/"$tree"/fuzz/fuzz_"$t" -runs="$runs" -max_len=8192 -rss_limit_mb=2048 -print_final_stats=1 \
    "${dict[@]}" "$work/$t" fuzz/corpus/"$t" 2>"$work/$t.log" || {
    tail -n 60 "$work/$t.log"
    echo "fuzz: $t failed (the crashing input is named above)" >&2
    exit 1
  }
  grep -E "stat::number_of_executed_units|Done" "$work/$t.log" | tr '\n' ' '
  echo
  if [[ -n "$(ls -A "$scratch")" ]]; then
    echo "fuzz: $t left files behind in its scratch folder: $(ls -A "$scratch")" >&2
    exit 1
  fi
done
echo "fuzz: all ${#targets[@]} targets ran $runs runs with no report"
