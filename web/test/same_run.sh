#!/usr/bin/env bash
# The browser build is deterministic: the same flags, seed and bot give the same run summary,
# progress lines and save files in two wasm runs, fight included. Against the desktop build the
# runs agree until the first fight: Emscripten's C library and glibc round sinf, cosf, atan2f,
# acosf, asinf and tanf differently in the last bit, and the physics of a fight carries such a
# difference on until the outcome changes.
#   bash web/test/same_run.sh NATIVE_GRAVERUN WASM_GRAVERUN_JS [SECONDS] [NATIVE_SECONDS]
set -euo pipefail
native=$1
wasm=$2
seconds=${3:-60}
native_seconds=${4:-12}  # the start and the walk to the first stand
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
  local name=$1 length=$2
  shift 2
  mkdir -p "$work/$name"
  "$@" --headless --autoplay --seed 11 --seconds "$length" --data-dir "$work/$name/data" \
    --summary "$work/$name/summary.json" >"$work/$name/out.txt" 2>"$work/$name/err.txt" || {
    echo "same-run: the $name run failed:" >&2
    cat "$work/$name/err.txt" >&2
    exit 1
  }
}

status=0
same() {
  local a=$1 b=$2
  if ! diff -u "$work/$a/summary.json" "$work/$b/summary.json"; then
    echo "same-run: the run summaries of $a and $b differ" >&2
    status=1
  fi
  if ! diff -u "$work/$a/out.txt" "$work/$b/out.txt"; then
    echo "same-run: the progress lines of $a and $b differ" >&2
    status=1
  fi
  # The save files; the lock and the append-only logs' timestamps are not the game's state.
  if ! diff -r -x .lock -x '*.jsonl' "$work/$a/data" "$work/$b/data"; then
    echo "same-run: the save files of $a and $b differ" >&2
    status=1
  fi
}

run wasm "$seconds" node --no-experimental-fetch "$wasm"
run wasm-again "$seconds" node --no-experimental-fetch "$wasm"
same wasm wasm-again
run native-walk "$native_seconds" "$native"
run wasm-walk "$native_seconds" node --no-experimental-fetch "$wasm"
same native-walk wasm-walk
if ! grep -q "level started" "$work/wasm/out.txt" || ! grep -q '"enemies_killed": [1-9]' "$work/wasm/summary.json"; then
  echo "same-run: the wasm run did not reach the fight" >&2
  status=1
fi
[ $status -eq 0 ] && echo "same-run: two wasm runs gave the same summary, progress and saves" \
  "($(tr -d '\n ' <"$work/wasm/summary.json" | cut -c1-160)...), and the desktop's up to the fight"
exit $status
