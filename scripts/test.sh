#!/usr/bin/env bash
# Sets up, builds the dev preset and runs every test suite (unit, scene, end-to-end, screenshots).
# PRESET picks another preset (asan); RINGFALL_WERROR=ON makes the project's warnings errors;
# CMAKE_ARGS adds cache settings of its own (CI: line tables only, no one debugs its build).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${PRESET:-dev}"
setup=()
[[ "$preset" == asan ]] && setup=(--fuzz)  # the asan tree is clang's and holds the fuzz targets too
scripts/setup.sh "${setup[@]}"
fresh=()
# A tree GCC configured before the asan preset moved to clang starts anew, not with GCC's cache.
if [[ "$preset" == asan ]] && grep -qs '^CMAKE_CXX_COMPILER:.*g++' build/asan/CMakeCache.txt; then
  fresh=(--fresh)
fi
read -ra extra <<<"${CMAKE_ARGS:-}"
cmake --preset "$preset" "${fresh[@]}" -DRINGFALL_WERROR="${RINGFALL_WERROR:-OFF}" "${extra[@]}" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
