#!/usr/bin/env bash
# Sets up, builds the dev preset and runs every test suite (unit, scene, end-to-end, screenshots).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
preset="${PRESET:-dev}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
