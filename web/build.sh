#!/usr/bin/env bash
# Builds the browser version into build/web/site: a native build lays the assets out (its
# synthesiser writes the sounds, the font comes from Debian), then Emscripten builds the game
# and packs those assets into ringfall.data.
# Usage: web/build.sh   (RINGFALL_NATIVE_PRESET picks the native preset, default release)
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # Emscripten's optimiser needs Debian's acorn
native="${RINGFALL_NATIVE_PRESET:-release}"
command -v emcc >/dev/null || { echo "web/build.sh: emcc not found; run scripts/setup.sh --web" >&2; exit 1; }
cmake --preset "$native" >/dev/null
cmake --build --preset "$native" --target ringfall_assets
cmake --preset web -DRINGFALL_WEB_ASSETS="$PWD/build/$native/assets" >/dev/null
cmake --build --preset web
echo "web/build.sh: the site is in build/web/site; serve it with: node web/serve.mjs"
