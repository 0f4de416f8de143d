#!/usr/bin/env bash
# The checks CI makes before it builds: the tree is formatted as .clang-format says, and
# clang-tidy (.clang-tidy: bugprone-*, performance-*) finds nothing in the project's own
# sources. clang-tidy reads build/dev/compile_commands.json (scripts/test.sh makes it).
# Usage: scripts/lint.sh [format|tidy]   (both when no argument is given)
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
  echo "lint: clang-tidy on $(nproc) cores"
  start=$(date +%s)
  # engine/, game/ and app/ only: tests, benches and generated sources are not linted.
  run-clang-tidy -p build/dev -j "$(nproc)" -quiet "$PWD/(engine|game|app)/" >build/dev/clang-tidy.log 2>&1 ||
    { grep -E "(warning|error):" build/dev/clang-tidy.log | sort -u >&2; echo "lint: clang-tidy found the above" >&2; exit 1; }
  echo "lint: clang-tidy clean in $(($(date +%s) - start)) s"
fi
