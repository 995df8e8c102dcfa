#!/usr/bin/env bash
# Makes the game's sound set in assets/audio/ from nothing but synthesis: sox for every sound,
# espeak-ng for the zombies' voices. The results are committed; run this by hand after changing
# a sound (Debian: apt-get install sox libsox-fmt-base espeak-ng). The build never needs it.
#
# Every sound is mono 44.1 kHz (the music loops stereo), peak-normalised below full scale and
# written as OGG Vorbis. sox runs with -R, so the same script makes the same files.
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/assets/audio"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

for tool in sox espeak-ng; do
  command -v "$tool" >/dev/null || { echo "make-sounds: $tool is missing" >&2; exit 1; }
done

rate=44100
sx() { sox -R -V1 "$@"; }
# A mono layer of `dur` seconds from sox's synth: layer FILE DUR SYNTH-ARGS... -- EFFECTS...
layer() {
  local file=$1 dur=$2
  shift 2
  local synth=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do synth+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  # The closing 5 ms fade makes every layer end at silence, so no layer ends in a click.
  sx -n -r $rate -c 1 "$work/$file" synth "$dur" "${synth[@]}" "$@" fade t 0 "$dur" 0.005
}
# Mixes layers (each may start later: NAME@SECONDS) into one file.
mixdown() {
  local file=$1
  shift
  local inputs=() n=0
  for part in "$@"; do
    local name=${part%@*} start=0
    [ "$part" != "$name" ] && start=${part#*@}
    n=$((n + 1))
    sx "$work/$name" "$work/at${n}_$file" pad "$start"
    inputs+=(-v 1 "$work/at${n}_$file")
  done
  if [ $n -eq 1 ]; then cp "${inputs[2]}" "$work/$file"; else sx -m "${inputs[@]}" "$work/$file"; fi
}
# Normalises, fades the very end and writes assets/audio/NAME.ogg.
finish() {
  local file=$1 name=$2 peak=${3:--1}
  shift 3 || true
  sx "$work/$file" -r $rate -C 5 "$out/$name.ogg" "$@" norm "$peak"
  echo "make-sounds: $name.ogg $(soxi -D "$out/$name.ogg" | cut -c1-5) s"
}

# ---- Firearms -------------------------------------------------------------------------------
# A shot: a crack of white noise, a body of filtered noise that dies away, a low thump falling
# in pitch, and the room.
shot() {
  local name=$1 body=$2 cutoff=$3 thump=$4 room=$5
  layer crack.wav 0.03 whitenoise -- highpass 2500 fade 0 0.03 0.028
  layer body.wav "$body" brownnoise -- lowpass "$cutoff" fade l 0 "$body" "$body" gain 6
  layer thump.wav 0.25 sine "$thump-35" -- fade l 0 0.25 0.24 gain 3
  mixdown shot.wav crack.wav body.wav thump.wav
  sx "$work/shot.wav" "$work/shot_room.wav" overdrive 8 pad 0 0.3 reverb "$room" 50 60
  finish shot_room.wav "$name" -1.5
}
shot shotgun_shot 0.55 1800 70 40
shot pistol_shot 0.22 4200 110 25
shot rifle_shot 0.32 3200 90 30

# Dry fire: a tiny metallic tick.
layer tick.wav 0.04 square 2600 -- highpass 1500 fade 0 0.04 0.038
layer tock.wav 0.05 sine 900 -- fade 0 0.05 0.045
mixdown empty.wav tick.wav tock.wav@0.004
finish empty.wav weapon_empty -3

# Mechanical clacks for the reloads: a band of noise struck and stopped at once.
clack() { layer "$1" "$2" whitenoise -- bandpass "$3" 600h fade 0 "$2" "$(echo "$2 * 0.9" | bc -l)" gain 2; }
clack c1.wav 0.06 1400
clack c2.wav 0.08 900
clack c3.wav 0.05 2400
layer slide.wav 0.18 pinknoise -- bandpass 2000 1200h fade h 0.05 0.18 0.1 gain -6
mixdown shotgun_reload.wav c3.wav slide.wav@0.25 c2.wav@0.42 c1.wav@0.75 slide.wav@0.95 c2.wav@1.1
finish shotgun_reload.wav shotgun_reload -3
mixdown pistol_reload.wav c1.wav c3.wav@0.35 slide.wav@0.7 c2.wav@0.88
finish pistol_reload.wav pistol_reload -3
mixdown rifle_reload.wav c2.wav c1.wav@0.4 c3.wav@0.55 slide.wav@0.95 c2.wav@1.15
finish rifle_reload.wav rifle_reload -3

# ---- Blade ----------------------------------------------------------------------------------
layer swoosh.wav 0.38 pinknoise -- bandpass 1100 900h fade h 0.15 0.38 0.2 tremolo 18 20
finish swoosh.wav blade_swoosh -3
layer chop.wav 0.18 brownnoise -- lowpass 700 fade l 0 0.18 0.17 gain 6
layer slice.wav 0.09 whitenoise -- bandpass 3000 2000h fade 0 0.09 0.08
mixdown blade_hit.wav chop.wav slice.wav
finish blade_hit.wav blade_hit -2

# ---- Zombies --------------------------------------------------------------------------------
# A voice: espeak-ng says it slowly and low; sox drops it further, roughens it and gives it a
# throat.
voice() {
  local file=$1 text=$2 speed=$3 shift_cents=$4
  shift 4
  espeak-ng -v en-us -p 5 -s "$speed" -a 180 -w "$work/raw_$file" "$text"
  sx "$work/raw_$file" -r $rate -c 1 "$work/$file" silence 1 0.01 0.5% reverse silence 1 0.01 0.5% \
    reverse pitch "$shift_cents" overdrive 14 lowpass 2400 "$@" pad 0 0.3 reverb 25 40 50
}
voice groan1.wav "uuuuurrrrrgh" 70 -700 tremolo 5 30
finish groan1.wav zombie_groan_1 -2
voice groan2.wav "hhhaaaaawww" 60 -900 tremolo 7 45
finish groan2.wav zombie_groan_2 -2
voice groan3.wav "mmmmmuuuhhh" 55 -800 tremolo 4 35
finish groan3.wav zombie_groan_3 -2
voice attack.wav "raaagh" 140 -500 gain 3
finish attack.wav zombie_attack -1.5
# Hit: a wet slap and a grunt.
layer slap.wav 0.12 brownnoise -- lowpass 900 fade l 0 0.12 0.11 gain 6
voice grunt.wav "uh" 160 -600
mixdown zombie_hit.wav slap.wav grunt.wav@0.02
finish zombie_hit.wav zombie_hit -2
voice death.wav "uuuuuuaaaaaahhhh" 45 -800 bend 0.2,-600,1.2 tremolo 3 40
finish death.wav zombie_death -2
# Limb tear: a ripping crackle over a squelch.
for i in 1 2 3 4 5; do
  layer "rip$i.wav" 0.05 whitenoise -- bandpass $((1500 + i * 300)) 1500h fade 0 0.05 0.045
done
layer squelch.wav 0.3 brownnoise -- lowpass 500 tremolo 25 70 fade h 0.02 0.3 0.2 gain 6
mixdown tear.wav squelch.wav rip1.wav rip2.wav@0.04 rip3.wav@0.07 rip4.wav@0.11 rip5.wav@0.16
finish tear.wav limb_tear -2
# Body fall: a heavy, dull thud and a short slump.
layer fall1.wav 0.35 brownnoise -- lowpass 260 fade l 0 0.35 0.33 gain 8
layer fall2.wav 0.3 sine 55-38 -- fade l 0 0.3 0.29 gain 2
layer fall3.wav 0.2 brownnoise -- lowpass 400 fade l 0 0.2 0.19
mixdown body_fall.wav fall1.wav fall2.wav fall3.wav@0.17
finish body_fall.wav body_fall -2

# ---- Props ----------------------------------------------------------------------------------
# Wood: a crack and splinters over a knock.
layer knock.wav 0.25 brownnoise -- lowpass 600 fade l 0 0.25 0.24 gain 6
for i in 1 2 3 4; do
  layer "splinter$i.wav" 0.07 whitenoise -- bandpass $((900 + i * 450)) 700h fade 0 0.07 0.065
done
mixdown wood.wav knock.wav splinter1.wav splinter2.wav@0.03 splinter3.wav@0.09 splinter4.wav@0.17
sx "$work/wood.wav" "$work/wood_room.wav" pad 0 0.25 reverb 20 50 40
finish wood_room.wav wood_break -2
# Glass: a bright smash and tinkling shards.
layer smash.wav 0.3 whitenoise -- highpass 2500 fade l 0 0.3 0.28
parts=(smash.wav)
start=0.05
for f in 3100 4700 3900 5600 4300 6200 3500; do
  layer "shard$f.wav" 0.25 sine "$f" -- fade 0 0.25 0.24 gain -8
  parts+=("shard$f.wav@$start")
  start=$(echo "$start + 0.07" | bc -l)
done
mixdown glass.wav "${parts[@]}"
sx "$work/glass.wav" "$work/glass_room.wav" pad 0 0.3 reverb 30 50 60
finish glass_room.wav glass_break -2
# Metal: a clang of inharmonic partials and a scrape.
layer hit.wav 0.08 whitenoise -- bandpass 2500 2000h fade 0 0.08 0.07
parts=(hit.wav)
for f in 410 1130 1790 2470 3310; do
  layer "partial$f.wav" 0.9 sine "$f" -- fade l 0 0.9 0.88 gain -4
  parts+=("partial$f.wav")
done
layer scrape.wav 0.4 pinknoise -- bandpass 3500 1500h tremolo 40 60 fade h 0.05 0.4 0.3 gain -8
parts+=("scrape.wav@0.25")
mixdown metal.wav "${parts[@]}"
finish metal.wav metal_break -2
# Barrel: a long low boom with rumble and a falling sub.
layer blast.wav 1.8 brownnoise -- lowpass 900 fade l 0 1.8 1.75 gain 10
layer sub.wav 1.2 sine 75-28 -- fade l 0 1.2 1.15 gain 4
layer blastcrack.wav 0.06 whitenoise -- fade 0 0.06 0.05
mixdown boom.wav blastcrack.wav blast.wav sub.wav
sx "$work/boom.wav" "$work/boom_room.wav" overdrive 20 pad 0 0.6 reverb 60 50 80
finish boom_room.wav barrel_explosion -1.5

# ---- Level flow -----------------------------------------------------------------------------
# Door kick: boot on wood, the frame cracking.
layer boot.wav 0.3 brownnoise -- lowpass 350 fade l 0 0.3 0.29 gain 10
layer boot_sub.wav 0.2 sine 70-45 -- fade l 0 0.2 0.19 gain 3
mixdown kick.wav boot.wav boot_sub.wav splinter2.wav@0.02 splinter4.wav@0.06 knock.wav@0.05
sx "$work/kick.wav" "$work/kick_room.wav" pad 0 0.3 reverb 25 50 50
finish kick_room.wav door_kick -1.5
# Coins: small bells with a second partial, falling into a pile.
parts=()
start=0
for f in 2637 3136 2349 3520 2794; do
  layer "bell$f.wav" 0.35 sine "$f" -- fade 0 0.35 0.34 gain -3
  layer "bell2$f.wav" 0.2 sine "$(echo "$f * 2.76" | bc -l)" -- fade 0 0.2 0.19 gain -12
  parts+=("bell$f.wav@$start" "bell2$f.wav@$start")
  start=$(echo "$start + 0.06" | bc -l)
done
mixdown coins.wav "${parts[@]}"
finish coins.wav coins -3
# UI: a short tick for buttons and a softer one for toggles.
layer ui1.wav 0.05 sine 1500 -- fade 0 0.05 0.047
layer ui2.wav 0.012 whitenoise -- highpass 3000 fade 0 0.012 0.011 gain -6
mixdown ui_click.wav ui1.wav ui2.wav
finish ui_click.wav ui_click -6
layer ui3.wav 0.07 sine 900 -- fade 0 0.07 0.066
finish ui3.wav ui_toggle -8

# Stingers: plucked arpeggios, up in C major for a win, down in C minor for a loss.
note() { layer "$1" "$2" pluck "$3" -- fade 0 "$2" "$(echo "$2 * 0.6" | bc -l)"; }
note w1.wav 0.6 C4; note w2.wav 0.6 E4; note w3.wav 0.6 G4; note w4.wav 1.4 C5
layer wpad.wav 1.6 triangle C5 -- fade h 0.2 1.6 1.0 gain -14
mixdown win.wav w1.wav w2.wav@0.12 w3.wav@0.24 w4.wav@0.36 wpad.wav@0.36
sx "$work/win.wav" "$work/win_room.wav" pad 0 0.5 reverb 40 50 70
finish win_room.wav win_stinger -2
layer l1.wav 0.7 sawtooth G3 -- lowpass 1200 fade 0 0.7 0.3
layer l2.wav 0.7 sawtooth Eb3 -- lowpass 1100 fade 0 0.7 0.3
layer l3.wav 0.7 sawtooth C3 -- lowpass 1000 fade 0 0.7 0.3
layer l4.wav 1.8 sawtooth B2 -- lowpass 700 tremolo 5 40 fade 0 1.8 1.2
mixdown lose.wav l1.wav l2.wav@0.35 l3.wav@0.7 l4.wav@1.05
sx "$work/lose.wav" "$work/lose_room.wav" pad 0 0.6 reverb 50 50 80
finish lose_room.wav lose_stinger -3

# ---- Music loops ----------------------------------------------------------------------------
# Built from notes placed on a beat grid and trimmed to whole bars, so the loops join cleanly.
# tone FILE SECONDS WAVE NOTE EFFECTS...
tone() { local f=$1 d=$2 w=$3 n=$4; shift 4; layer "$f" "$d" "$w" "$n" -- "$@"; }

# Menu: slow, dark pads (Am F C E) at 70 BPM, 4 bars of 4 beats, with a soft heartbeat.
beat=$(echo "60 / 70" | bc -l)
bar=$(echo "$beat * 4" | bc -l)
loop=$(echo "$bar * 4" | bc -l)
parts=()
i=0
for chord in "A2 C4 E4" "F2 A3 C4" "C3 G3 E4" "E2 B3 G#4"; do
  at=$(echo "$i * $bar" | bc -l)
  for n in $chord; do
    tone "pad_${i}_$n.wav" "$bar" triangle "$n" fade h 0.8 "$bar" 1.2 gain -6
    parts+=("pad_${i}_$n.wav@$at")
  done
  for b in 0 2; do
    tone "heart_${i}_$b.wav" 0.25 sine 55-40 fade l 0 0.25 0.24 gain -2
    parts+=("heart_${i}_$b.wav@$(echo "$at + $b * $beat" | bc -l)")
    parts+=("heart_${i}_$b.wav@$(echo "$at + $b * $beat + 0.28" | bc -l)")
  done
  i=$((i + 1))
done
mixdown menu_mono.wav "${parts[@]}"
sx "$work/menu_mono.wav" -c 2 "$work/menu.wav" reverb 70 50 100 100 20 trim 0 "$loop" \
  remix 1v0.9,2v0.1 1v0.1,2v0.9
finish menu.wav music_menu -4 channels 2

# Level: driving D minor at 120 BPM, 8 bars: an eighth-note bass, kick and hats, a pad.
beat=0.5
bar=2
loop=16
parts=()
roots=(D2 D2 Bb1 C2 D2 D2 F2 A1)
pads=("D3 F3 A3" "D3 F3 A3" "Bb2 D3 F3" "C3 E3 G3" "D3 F3 A3" "D3 F3 A3" "F3 A3 C4" "A2 C#3 E3")
layer kick.wav 0.2 sine 110-40 -- fade l 0 0.2 0.19 gain 4
layer hat.wav 0.04 whitenoise -- highpass 7000 fade 0 0.04 0.035 gain -10
layer snare.wav 0.15 whitenoise -- bandpass 1800 1500h fade l 0 0.15 0.14 gain -2
for b in $(seq 0 7); do
  at=$((b * bar))
  root=${roots[$b]}
  tone "bass_$b.wav" 0.22 sawtooth "$root" lowpass 500 fade 0 0.22 0.1
  for e in $(seq 0 7); do
    parts+=("bass_$b.wav@$(echo "$at + $e * 0.25" | bc -l)")
    parts+=("hat.wav@$(echo "$at + $e * 0.25 + 0.125" | bc -l)")
  done
  for q in 0 1 2 3; do
    parts+=("kick.wav@$(echo "$at + $q * $beat" | bc -l)")
  done
  parts+=("snare.wav@$(echo "$at + 0.5" | bc -l)" "snare.wav@$(echo "$at + 1.5" | bc -l)")
  for n in ${pads[$b]}; do
    tone "lpad_${b}_$n.wav" "$bar" square "$n" lowpass 900 fade h 0.3 "$bar" 0.5 gain -16
    parts+=("lpad_${b}_$n.wav@$at")
  done
done
mixdown level_mono.wav "${parts[@]}"
sx "$work/level_mono.wav" -c 2 "$work/level.wav" reverb 30 50 60 100 10 trim 0 "$loop" \
  remix 1v0.85,2v0.15 1v0.15,2v0.85
finish level.wav music_level -4 channels 2

du -ch "$out"/*.ogg | tail -1
