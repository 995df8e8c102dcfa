#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests (the check preset: debug, compiled in
# batches of files, the quickest clean build) and runs them; then the browser build's tests: its
# unit tests under node, the same run in wasm twice (and as on the desktop up to the first
# fight), and the page in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --web
jobs=$(bash scripts/build-jobs.sh)
cmake --preset check
cmake --build --preset check -j "$jobs"
ctest --preset check -j "$(nproc)"
bash scripts/web.sh --tests
