#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
if [ -x build/release/app/graverun ]; then
  exec build/release/app/graverun "$@"
fi
echo "play: the engine layer, its tests and benchmarks are built; the game executable" \
  "(build/release/app/graverun) is not part of the build yet."
