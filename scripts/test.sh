#!/usr/bin/env bash
# Sets up, builds the dev preset and runs every test suite (unit, scene, end-to-end, screenshots).
# PRESET picks another preset (asan); RINGFALL_WERROR=ON makes the project's warnings errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
preset="${PRESET:-dev}"
cmake --preset "$preset" -DRINGFALL_WERROR="${RINGFALL_WERROR:-OFF}" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
