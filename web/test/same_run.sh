#!/usr/bin/env bash
# The browser build plays as the desktop build does: the same flags, seed and bot give the same
# run summary and the same save files, whether the game runs natively or as wasm under node.
#   bash web/test/same_run.sh NATIVE_GRAVERUN WASM_GRAVERUN_JS [SECONDS]
set -euo pipefail
native=$1
wasm=$2
seconds=${3:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  "$@" --headless --autoplay --seed 11 --seconds "$seconds" --data-dir "$work/$name/data" \
    --summary "$work/$name/summary.json" >"$work/$name/out.txt" 2>"$work/$name/err.txt" || {
    echo "same-run: the $name run failed:" >&2
    cat "$work/$name/err.txt" >&2
    exit 1
  }
}
run native "$native"
run wasm node --no-experimental-fetch "$wasm"

status=0
if ! diff -u "$work/native/summary.json" "$work/wasm/summary.json"; then
  echo "same-run: the run summaries differ" >&2
  status=1
fi
if ! diff -u "$work/native/out.txt" "$work/wasm/out.txt"; then
  echo "same-run: the progress lines differ" >&2
  status=1
fi
# The save files; the lock and the append-only logs' timestamps are not the game's state.
if ! diff -r -x .lock -x '*.jsonl' "$work/native/data" "$work/wasm/data"; then
  echo "same-run: the save files differ" >&2
  status=1
fi
[ $status -eq 0 ] && echo "same-run: native and wasm gave the same summary, progress and saves" \
  "($(tr -d '\n ' <"$work/native/summary.json" | cut -c1-160)...)"
exit $status
