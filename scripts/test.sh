#!/usr/bin/env bash
# Installs what is missing, builds the debug preset and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset debug
cmake --build --preset debug -j "$(bash scripts/build-jobs.sh)"
ctest --preset debug -j "$(nproc)"
# The browser build: its unit tests under node, the same run as the desktop's, the page in
# headless Chromium. Asked for with GRAVERUN_WEB_TESTS=1: compiling the game a second time with
# Emscripten's clang takes longer than the whole desktop build on two cores.
if [ "${GRAVERUN_WEB_TESTS:-0}" = 1 ]; then
  bash scripts/web.sh --tests
fi
