#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(bash scripts/build-jobs.sh)"
exec build/release/app/graverun "$@"
