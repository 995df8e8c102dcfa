#!/usr/bin/env bash
# Takes the README's screenshots from headless runs of the release build and writes them to
# docs/screenshots/: the first stand, a torn zombie, a barrel chain, the garage and the win
# screen. Rerun it whenever the looks change. Needs the release build (cmake --preset release &&
# cmake --build --preset release).
#
#   bash scripts/screenshots.sh [OUT_DIR]      (default docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshots}"
bin=build/release/app
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {  # a headless run in its own data folder
  "$bin/graverun" --headless --seed 1 --data-dir "$work/data-$1" "${@:2}" >"$work/$1.log" 2>&1 ||
    { cat "$work/$1.log" >&2; exit 1; }
}

# The bot plays the first level: its first stand with the walkers coming, then the win screen.
# Its ads never fill here (a copy of the assets with a fill rate of 0), or the bot would watch a
# reward ad over the win screen.
cp -r assets "$work/assets"
sed -i 's/"fillRate": [0-9.]*/"fillRate": 0/' "$work/assets/services/ads.json"
run level --autoplay --assets "$work/assets" --seconds 67 \
  --screenshot "$out/first_stand.png" --at 25 --screenshot "$out/win_screen.png" --at 65.5

# The skins line-up: shotgun hits tear the redneck's legs off; it lies in its spreading blood
# with a leg still in the air.
python3 - "$work/tear.jsonl" <<'CLICKS'
import json, sys
events, t = [], 1.0
for x, y, hits in ((272, 150, 4), (190, 250, 4), (300, 100, 3)):
    for _ in range(hits):
        events += [{"t": round(t, 2), "type": "down", "x": x, "y": y},
                   {"t": round(t + 0.05, 2), "type": "up", "x": x, "y": y}]
        t += 0.3
open(sys.argv[1], "w").write("".join(json.dumps(event) + "\n" for event in events))
CLICKS
run tear --scene zombie_skins --width 960 --height 540 --seconds 5 --script "$work/tear.jsonl" \
  --screenshot "$out/torn_zombie.png" --at 4.8

# The main screen, then the garage it opens.
printf '{"t": 2, "tap": "ButtonGarage"}\n' >"$work/garage.jsonl"
run garage --seconds 5 --script "$work/garage.jsonl" --screenshot "$out/garage.png" --at 4.5

# A barrel chain among zombies on the props stage.
"$bin/prop_viewer" --out "$work/props" --at 1.5 >"$work/props.log" 2>&1 ||
  { cat "$work/props.log" >&2; exit 1; }
cp "$work/props/props_1.5s.png" "$out/barrel_chain.png"

ls -l "$out"
