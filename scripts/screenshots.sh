#!/usr/bin/env bash
# Screenshots of the real game under Xvfb at phone sizes: the screenshot tour (ringfall --shots)
# at 540x960 (9:16), 540x1200 (9:20) and 768x1024 (3:4), and at 540x1200 with a 90-pixel notch
# at the top (--safe-area 90,0,0,0), each on a fresh data folder, into
# docs/screenshots/<size>[-notch]-<moment>.png, shrunk with pngquant.
# Usage: scripts/screenshots.sh [build-folder]   (default build/release, built when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
scripts/setup.sh --shots
if [[ ! -x "$build/app/ringfall" ]]; then
  cmake --preset release
  cmake --build --preset release --target ringfall
fi
out=docs/screenshots
mkdir -p "$out"
# size, name prefix, safe-area insets (top,right,bottom,left)
for run in 540x960:540x960:0,0,0,0 540x1200:540x1200:0,0,0,0 768x1024:768x1024:0,0,0,0 \
  540x1200:540x1200-notch:90,0,0,0; do
  IFS=: read -r size prefix insets <<<"$run"
  data="$(mktemp -d)"
  shots="$(mktemp -d)"
  echo "screenshots: $prefix"
  ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1600x1600x24" \
    "$build/app/ringfall" --window "$size" --safe-area "$insets" --shots "$shots" --seed 3 --data-dir "$data" \
    >/dev/null
  for f in "$shots"/*.png; do
    name="$out/$prefix-$(basename "$f")"
    pngquant --force --quality 70-90 --speed 1 --output "$name" "$f"
  done
  rm -rf "$data" "$shots"
done
ls -l "$out"
