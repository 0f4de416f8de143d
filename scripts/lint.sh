#!/usr/bin/env bash
# The checks CI makes: the tree is formatted as .clang-format says, and clang-tidy
# (.clang-tidy: bugprone-*, performance-*) finds nothing in the project's own sources.
# clang-tidy reads build/dev/compile_commands.json (scripts/test.sh makes it). It is Debian's
# clang-tidy-22 (scripts/setup.sh): unlike 14 it skips the system headers' code, a third of
# the time on this tree.
# Usage: scripts/lint.sh [format|tidy]   (both when no argument is given; JOBS=N for N at once)
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-all}"

if [[ "$what" == all || "$what" == format ]]; then
  echo "lint: clang-format"
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
fi

if [[ "$what" == all || "$what" == tidy ]]; then
  db=build/dev/compile_commands.json
  [[ -f "$db" ]] || { echo "lint: $db is missing; configure the dev preset first" >&2; exit 1; }
  jobs="${JOBS:-$(nproc)}"
  echo "lint: clang-tidy-22, $jobs at once"
  start=$(date +%s)
  # engine/, game/ and app/ only: tests, benches and generated sources are not linted.
  # -Wno-error: a build with RINGFALL_WERROR=ON (CI) would make clang's own warnings errors here,
  # about GCC's flags and libstdc++'s deprecations; the compiler's warnings are the build's to judge.
  # The commands without the build's precompiled header, which clang would parse as text in every
  # file: each file is checked with what it includes itself.
  mkdir -p build/dev/tidy
  python3 - "$db" build/dev/tidy/compile_commands.json <<'PY'
import json, re, sys
entries = json.load(open(sys.argv[1]))
for e in entries:
    e["command"] = re.sub(r" -Winvalid-pch| -include \S*cmake_pch\.hxx", "", e["command"])
json.dump(entries, open(sys.argv[2], "w"), indent=1)
PY
  run-clang-tidy-22 -clang-tidy-binary clang-tidy-22 -use-color=false -p build/dev/tidy -j "$jobs" -quiet \
    -extra-arg=-Wno-error "$PWD/(engine|game|app)/" >build/dev/clang-tidy.log 2>&1 ||
    { grep -E "(warning|error):" build/dev/clang-tidy.log | sort -u >&2; echo "lint: clang-tidy found the above" >&2; exit 1; }
  echo "lint: clang-tidy clean in $(($(date +%s) - start)) s"
fi
