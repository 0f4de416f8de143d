#!/usr/bin/env bash
# Builds the web version (web/build.sh) and runs the browser test on it in headless Chromium.
# Usage: web/run_browser_test.sh   (installs what it needs through scripts/setup.sh --web)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --web
web/build.sh
node web/test/browser_test.mjs build/web/site
