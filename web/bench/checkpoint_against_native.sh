#!/usr/bin/env bash
# The busiest checkpoint fight timed in the browser build under node and in the desktop release
# build on this machine, taking turns so that both see the same load. Each side's figure is the
# median of its runs' median frames; the last line is their ratio.
#   bash web/bench/checkpoint_against_native.sh WASM_BENCH_JS [NATIVE_BENCH] [ROUNDS]
# Without NATIVE_BENCH the release preset's bench_checkpoint is built and used.
set -euo pipefail
cd "$(dirname "$0")/../.."
wasm=${1:?usage: checkpoint_against_native.sh WASM_BENCH_JS [NATIVE_BENCH] [ROUNDS]}
native=${2:-}
rounds=${3:-3}
if [ -z "$native" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "${GRAVERUN_JOBS:-$(bash scripts/build-jobs.sh)}" \
    --target bench_checkpoint >/dev/null
  native=build/release/bench/bench_checkpoint
fi
[ -f "$wasm" ] || { echo "checkpoint bench: no wasm bench at '$wasm'" >&2; exit 2; }
[ -x "$native" ] || { echo "checkpoint bench: no native bench at '$native'" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

frame_ms() { sed -n 's/^busiest checkpoint: \([0-9.]*\) ms per frame (median)$/\1/p' "$1"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for round in $(seq "$rounds"); do
  "$native" >"$work/native-$round.txt" 2>"$work/native-$round.err" ||
    { cat "$work/native-$round.err" >&2; exit 1; }
  node --no-experimental-fetch "$wasm" >"$work/wasm-$round.txt" 2>"$work/wasm-$round.err" ||
    { cat "$work/wasm-$round.err" >&2; exit 1; }
  for side in native wasm; do
    [ -n "$(frame_ms "$work/$side-$round.txt")" ] ||
      { echo "checkpoint bench: the $side run printed no frame time" >&2; exit 1; }
  done
  echo "round $round: native $(frame_ms "$work/native-$round.txt") ms, wasm $(frame_ms "$work/wasm-$round.txt") ms"
done

native_ms=$(for round in $(seq "$rounds"); do frame_ms "$work/native-$round.txt"; done | median)
wasm_ms=$(for round in $(seq "$rounds"); do frame_ms "$work/wasm-$round.txt"; done | median)
native_fight=$(grep '^fight:' "$work/native-1.txt")
wasm_fight=$(grep '^fight:' "$work/wasm-1.txt")
echo "native $native_fight"
echo "wasm   $wasm_fight"
[ "$native_fight" = "$wasm_fight" ] || echo "note: the two builds' fights differ (see web/test/same_run.sh)"
printf 'native busiest checkpoint: %.2f ms per frame (median of %d runs)\n' "$native_ms" "$rounds"
printf 'wasm busiest checkpoint: %.2f ms per frame (median of %d runs)\n' "$wasm_ms" "$rounds"
awk -v w="$wasm_ms" -v n="$native_ms" 'BEGIN { printf "wasm/native: %.2f\n", w / n }'
