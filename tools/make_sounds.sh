#!/usr/bin/env bash
# Generates the game's sound clips with sox and oggenc into content/audio/. The results are
# committed; run this again only after changing a recipe.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

RATE=22050
# Tunes are played at 44.1 kHz (the plucked voice needs it) and resampled to RATE when mixed.
TUNE_RATE=44100

# encode WAV OUT: writes content/audio/OUT.ogg from a rendered clip.
encode() {
  local out=content/audio/$2.ogg
  mkdir -p "$(dirname "$out")"
  oggenc -Q -q 2 "$1" -o "$out"
  echo "made $out"
}

# make NAME SOX_SYNTH_ARGS...: renders a mono 22 kHz clip and encodes it as OGG Vorbis.
make() {
  local name=$1; shift
  sox -r $RATE -c 1 -n -b 16 -e signed-integer "$tmp/clip.wav" "$@"
  encode "$tmp/clip.wav" "$name"
}

# voice OUT UNIT WAVE "SEMITONES:UNITS ..." [EFFECTS...]: one line of a tune. Each note is
# SEMITONES from A4 (440 Hz) held for UNITS steps of UNIT samples, "r" is a rest. Lengths are counted
# in samples so that every voice of a tune ends on exactly the same sample and the loop stays in time.
voice() {
  local out=$1 unit=$2 wave=$3 notes=$4; shift 4
  local parts=() i=0
  for n in $notes; do
    local semi=${n%%:*} units=${n##*:}
    local len=$((unit * units)) f="$tmp/${out##*/}_$i.wav"
    if [ "$semi" = r ]; then
      sox -r $TUNE_RATE -c 1 -n -b 16 "$f" trim 0 "${len}s"
    else
      # A short attack and a release that ends on the note's last sample: no clicks between notes.
      sox -r $TUNE_RATE -c 1 -n -b 16 "$f" synth "${len}s" "$wave" "%$semi" fade 0.004 "${len}s" 0.06 "$@"
    fi
    parts+=("$f"); i=$((i + 1))
  done
  sox "${parts[@]}" "$out"
}

# ticks OUT UNIT COUNT: a soft shaker (1544 samples, 35 ms) on every other step, for a light beat under the tune.
ticks() {
  local out=$1 unit=$2 count=$3 parts=() i
  sox -r $TUNE_RATE -c 1 -n -b 16 "$tmp/tick_on.wav" synth 1544s whitenoise vol 0.35 highpass 4000 fade 0 1544s 0.03 pad 0 "$(( unit - 1544 ))s"
  sox -r $TUNE_RATE -c 1 -n -b 16 "$tmp/tick_off.wav" trim 0 "${unit}s"
  for ((i = 0; i < count; i++)); do
    if ((i % 2 == 1)); then parts+=("$tmp/tick_on.wav"); else parts+=("$tmp/tick_off.wav"); fi
  done
  sox "${parts[@]}" "$out"
}

# tune NAME UNIT STEPS MELODY BASS: melody (plucked), bass (soft triangle) and shaker mixed into one
# looping clip of STEPS steps.
tune() {
  local name=$1 unit=$2 steps=$3 melody=$4 bass=$5
  voice "$tmp/$name-melody.wav" "$unit" pluck "$melody" vol 0.8
  voice "$tmp/$name-bass.wav" "$unit" triangle "$bass" vol 0.45
  ticks "$tmp/$name-ticks.wav" "$unit" "$steps"
  sox -m "$tmp/$name-melody.wav" "$tmp/$name-bass.wav" "$tmp/$name-ticks.wav" "$tmp/$name.wav" norm -3 rate $RATE
  encode "$tmp/$name.wav" "$name"
}

make sample/quack synth 0.25 sine 700-400 fade 0.01 0.25 0.08 vol 0.6

# Button sounds: a short bright tick, and a round pop that rises.
make click synth 0.06 sine 1500 fade 0 0.06 0.05 vol 0.5
make pop synth 0.13 sine 320-940 fade 0.005 0.13 0.09 vol 0.7

# Menu music: a bouncy tune in C major, four bars at about 126 beats a minute, looped by the game.
tune bg_kids_menu 10500 32 \
  "3:1 7:1 10:1 7:1 15:2 10:2  8:1 12:1 10:1 8:1 7:2 3:2  5:1 7:1 8:1 10:1 12:2 10:2  8:1 7:1 5:1 7:1 3:4" \
  "-21:2 -14:2 -21:2 -14:2  -16:2 -9:2 -21:2 -14:2  -19:2 -12:2 -14:2 -7:2  -14:2 -16:2 -21:4"

# Music of the care scenes: calmer, in G major.
tune bg_kids_gameplay 11600 32 \
  "5:1 2:1 5:1 10:1 7:2 5:2  3:1 7:1 5:1 3:1 2:2 -2:2  0:1 2:1 3:1 5:1 7:2 9:2  10:2 5:2 10:4" \
  "-26:2 -19:2 -26:2 -19:2  -21:2 -14:2 -26:2 -19:2  -24:2 -17:2 -19:2 -12:2  -26:2 -19:2 -26:4"
