#!/usr/bin/env bash
# Installs what is missing, builds the debug preset and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset debug
cmake --build --preset debug -j "$(bash scripts/build-jobs.sh)"
ctest --preset debug -j "$(nproc)"
# The browser build: its unit tests under node, the same run in wasm twice (and as on the desktop
# up to the first fight), the page in headless Chromium. Asked for with GRAVERUN_WEB_TESTS=1: on
# two cores from a clean clone it adds some 24 minutes (20 to fetch Bullet's source and compile
# everything again with Emscripten's clang, 2 to 3 to run), and the desktop build and tests take
# some 25, more than a 45-minute CI run holds.
if [ "${GRAVERUN_WEB_TESTS:-0}" = 1 ]; then
  bash scripts/web.sh --tests
fi
