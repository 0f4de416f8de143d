#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need; safe to run again.
# Usage: scripts/setup.sh [--web] [--fuzz] [--shots]   (--web adds Emscripten, Chromium and
# playwright-core; --fuzz adds clang and its libFuzzer and sanitizer runtimes, which the asan
# preset and the fuzz targets are built with; --shots adds pngquant, which
# scripts/screenshots.sh shrinks its pictures with)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libglfw3-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libopenal-dev libsqlite3-dev libglm-dev nlohmann-json3-dev libstb-dev
  fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth clang-format clang-tidy-22
)
want_web=0
for arg in "$@"; do
  case "$arg" in
    --web) want_web=1 ;;
    # Debian's clang with its libFuzzer and sanitizer runtimes: the asan preset and scripts/fuzz.sh.
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --shots) packages+=(pngquant) ;;
    *) echo "setup: unknown option $arg" >&2; exit 2 ;;
  esac
done
if ((want_web)); then
  packages+=(emscripten node-acorn chromium)
  # A Node.js from elsewhere brings its own npm, which Debian's npm package would conflict with.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  as_root=()
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    as_root=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
else
  echo "setup: all packages present"
fi

if ((want_web)) && [[ -f web/package.json ]]; then
  (cd web && npm install --no-audit --no-fund)
fi
