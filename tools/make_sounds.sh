#!/usr/bin/env bash
# Generates the game's sound clips with sox and oggenc into content/audio/. The results are
# committed; run this again only after changing a recipe, then even out their loudness with
# tools/sound_levels.sh --fix.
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

# --- The bath ---------------------------------------------------------------------------------------

# parts NAME WAV...: joins rendered pieces into one clip and encodes it.
parts() {
  local name=$1; shift
  sox "$@" "$tmp/$name-joined.wav"
  encode "$tmp/$name-joined.wav" "$name"
}
# piece OUT SOX_SYNTH_ARGS...: one rendered piece of a clip, mono at RATE.
piece() {
  local out=$1; shift
  sox -r $RATE -c 1 -n -b 16 -e signed-integer "$out" "$@"
}

# Toys: the duck squeaks (a rubbery tone bent up and down), the boat toots, the whale goes "blub".
piece "$tmp/sq1.wav" synth 0.07 square 1500-2400 vol 0.22 lowpass 3600 fade 0.004 0.07 0
piece "$tmp/sq2.wav" synth 0.13 square 2400-1600 vol 0.22 lowpass 3600 fade 0 0.13 0.07
parts squeak "$tmp/sq1.wav" "$tmp/sq2.wav"
piece "$tmp/toot1.wav" synth 0.14 square 392 vol 0.25 lowpass 1800 fade 0.01 0.14 0.03
piece "$tmp/toot2.wav" synth 0.26 square 330 vol 0.25 lowpass 1800 fade 0.01 0.26 0.1
parts toot "$tmp/toot1.wav" "$tmp/toot2.wav"
make blub synth 0.3 sine 260-110 tremolo 18 60 fade 0.01 0.3 0.12 vol 0.8

# The bear giggles when tickled: three quick rising plucks.
# (The plucked voice needs 44.1 kHz; the joined clip is brought down to RATE.)
for n in 15:1 19:2 22:3; do
  sox -r $TUNE_RATE -c 1 -n -b 16 "$tmp/gg${n#*:}.wav" synth 0.1 pluck "%${n%:*}" fade 0 0.1 0.04 vol 0.7
done
sox "$tmp/gg1.wav" "$tmp/gg2.wav" "$tmp/gg3.wav" "$tmp/giggle.wav" pad 0 0.1 rate $RATE
encode "$tmp/giggle.wav" giggle

# Water: a splash (a noise burst with a low bloop under it) and the shower (running water that loops).
piece "$tmp/spl_noise.wav" synth 0.5 pinknoise vol 0.5 highpass 300 lowpass 3000 fade 0.004 0.5 0.42
piece "$tmp/spl_bloop.wav" synth 0.5 sine 520-160 fade 0.004 0.2 0.15 vol 0.5
sox -m "$tmp/spl_noise.wav" "$tmp/spl_bloop.wav" "$tmp/splash.wav" norm -4
encode "$tmp/splash.wav" splash
make shower synth 2.0 pinknoise vol 0.45 highpass 900 lowpass 6500 tremolo 7 12 fade 0.02 2.0 0.02 norm -9

# Soap: the sponge scrubs (brown noise rubbed at 14 Hz), the bottle squishes, a bubble pops.
make scrub synth 0.35 brownnoise vol 0.8 highpass 700 lowpass 4000 tremolo 14 90 fade 0.02 0.35 0.1 norm -5
piece "$tmp/sqz_air.wav" synth 0.22 pinknoise vol 0.6 bandpass 1400 600 fade 0.02 0.22 0.14
piece "$tmp/sqz_low.wav" synth 0.22 sine 190-120 fade 0.01 0.22 0.12 vol 0.4
sox -m "$tmp/sqz_air.wav" "$tmp/sqz_low.wav" "$tmp/squeeze.wav" norm -4
encode "$tmp/squeeze.wav" squeeze
make bubble_pop synth 0.07 sine 700-1700 fade 0 0.07 0.06 vol 0.6
# A bubble the child pops: a tiny wet click with a bright drop in pitch.
piece "$tmp/bb_click.wav" synth 0.09 pinknoise vol 0.35 highpass 2000 fade 0 0.09 0.08
piece "$tmp/bb_tone.wav" synth 0.09 sine 1900-600 fade 0 0.09 0.07 vol 0.55
sox -m "$tmp/bb_click.wav" "$tmp/bb_tone.wav" "$tmp/bubble_burst.wav" norm -4
encode "$tmp/bubble_burst.wav" bubble_burst

# The bear is clean: a cheerful rising arpeggio of plucks with a last bright note held.
for n in 3:1 7:2 10:3 15:4; do
  sox -r $TUNE_RATE -c 1 -n -b 16 "$tmp/ch${n#*:}.wav" synth 0.12 pluck "%${n%:*}" fade 0 0.12 0.04 vol 0.7
done
sox -r $TUNE_RATE -c 1 -n -b 16 "$tmp/ch5.wav" synth 0.5 pluck %22 fade 0 0.5 0.3 vol 0.7
sox "$tmp/ch1.wav" "$tmp/ch2.wav" "$tmp/ch3.wav" "$tmp/ch4.wav" "$tmp/ch5.wav" "$tmp/cheer.wav" rate $RATE norm -3
encode "$tmp/cheer.wav" cheer

# The menu's teddy waves hello: two soft rising notes.
for n in 10:1 17:2; do
  sox -r $TUNE_RATE -c 1 -n -b 16 "$tmp/hi${n#*:}.wav" synth 0.16 pluck "%${n%:*}" fade 0 0.16 0.08 vol 0.7
done
sox "$tmp/hi1.wav" "$tmp/hi2.wav" "$tmp/hello.wav" pad 0 0.1 rate $RATE
encode "$tmp/hello.wav" hello

# Hidden surprises. The window cloud rains: a patter of soft drops (noise chopped into drips).
piece "$tmp/rn_noise.wav" synth 0.7 pinknoise vol 0.5 highpass 2500 lowpass 7000 tremolo 23 85 fade 0.03 0.7 0.35
piece "$tmp/rn_drips.wav" synth 0.7 sine 1300-900 tremolo 9 95 fade 0.01 0.7 0.3 vol 0.25
sox -m "$tmp/rn_noise.wav" "$tmp/rn_drips.wav" "$tmp/rain_patter.wav" norm -6
encode "$tmp/rain_patter.wav" rain_patter
# The fish jumps: a round bloop sweeping up, and a small plop as it lands.
piece "$tmp/fj_up.wav" synth 0.2 sine 200-700 fade 0.005 0.2 0.06 vol 0.7 pad 0 0.12
piece "$tmp/fj_plop.wav" synth 0.12 sine 500-180 fade 0.003 0.12 0.08 vol 0.7
parts fish_jump "$tmp/fj_up.wav" "$tmp/fj_plop.wav"
# The star in its bubble chimes: two bright plucks a fifth apart, the second left to ring.
sox -r $TUNE_RATE -c 1 -n -b 16 "$tmp/st1.wav" synth 0.12 pluck %19 fade 0 0.12 0.04 vol 0.7
sox -r $TUNE_RATE -c 1 -n -b 16 "$tmp/st2.wav" synth 0.5 pluck %26 fade 0 0.5 0.35 vol 0.7
sox "$tmp/st1.wav" "$tmp/st2.wav" "$tmp/star_chime.wav" rate $RATE
encode "$tmp/star_chime.wav" star_chime
# The mouse squeaks twice, high and thin.
piece "$tmp/ms1.wav" synth 0.08 sine 2300-3000 fade 0.004 0.08 0.03 vol 0.45 pad 0 0.05
piece "$tmp/ms2.wav" synth 0.1 sine 2600-3300 fade 0.004 0.1 0.05 vol 0.45
parts mouse_squeak "$tmp/ms1.wav" "$tmp/ms2.wav"
# The ladybird buzzes: a soft low hum with fluttering wings.
make ladybird_buzz synth 0.45 sawtooth 190 tremolo 32 70 lowpass 1100 fade 0.03 0.45 0.15 norm -10

# Bath music: a bouncy tune in F major, eight bars at 120 beats a minute, looped by the game.
tune bg_bath 11025 64 \
  "3:1 8:1 12:1 8:1 10:2 7:2  8:1 7:1 5:1 3:1 0:2 3:2  5:1 8:1 13:1 8:1 12:2 8:2  10:1 8:1 7:1 10:1 8:4  12:1 12:1 10:1 8:1 10:2 3:2  8:1 10:1 12:1 13:1 15:2 12:2  13:1 12:1 10:1 8:1 7:2 10:2  8:2 r:1 3:1 8:4" \
  "-28:2 -21:2 -28:2 -21:2  -28:2 -21:2 -28:2 -21:2  -23:2 -16:2 -23:2 -16:2  -21:2 -14:2 -21:2 -14:2  -28:2 -21:2 -28:2 -21:2  -23:2 -16:2 -23:2 -16:2  -21:2 -14:2 -21:2 -14:2  -28:2 -21:2 -28:4"
# --- The block-stack game ----------------------------------------------------------------------------
# A block lands on the tower (a wooden knock with a bright chime), bounces off (a springy boing), and
# the claw lets go (a short falling whistle).
piece "$tmp/stk_knock.wav" synth 0.12 sine 180-90 fade 0.002 0.12 0.1 vol 0.8
piece "$tmp/stk_chime.wav" synth 0.3 sine 1318 fade 0.002 0.3 0.26 vol 0.35
sox -m "$tmp/stk_knock.wav" "$tmp/stk_chime.wav" "$tmp/stack.wav" norm -4
encode "$tmp/stack.wav" stack
make bounce synth 0.35 sine 220-520 tremolo 12 70 fade 0.005 0.35 0.2 vol 0.7
make fall synth 0.3 sine 1400-500 fade 0.005 0.3 0.12 vol 0.5
# Its music: a perky tune in F major, a little quicker than the menu's.
tune bg_blockstack 9800 32 \
  "8:1 12:1 15:1 12:1 20:2 15:2  13:1 17:1 15:1 13:1 12:2 8:2  10:1 12:1 13:1 15:1 17:2 15:2  13:1 12:1 10:1 12:1 8:4" \
  "-16:2 -9:2 -16:2 -9:2  -11:2 -4:2 -16:2 -9:2  -14:2 -7:2 -9:2 -2:2  -9:2 -11:2 -16:4"
# --- The bird game -----------------------------------------------------------------------------------
# Catching an item (a bright two-note ding), an aeroplane's bump (a soft low thud with a wobble), the
# bird's flap to another lane (an airy swish), and the warning (a gentle two-tone beep, played twice).
piece "$tmp/hi1.wav" synth 0.08 sine 1046 fade 0.002 0.08 0.03 vol 0.5
piece "$tmp/hi2.wav" synth 0.2 sine 1568 fade 0.002 0.2 0.16 vol 0.5
parts hit_item "$tmp/hi1.wav" "$tmp/hi2.wav"
make hit_plane synth 0.4 sine 200-70 tremolo 9 60 fade 0.005 0.4 0.25 vol 0.8
make bird_move synth 0.2 pinknoise vol 0.5 bandpass 1800 900 fade 0.03 0.2 0.12 norm -8
piece "$tmp/wn1.wav" synth 0.09 square 880 vol 0.18 lowpass 2400 fade 0.003 0.09 0.02
piece "$tmp/wn2.wav" synth 0.09 square 660 vol 0.18 lowpass 2400 fade 0.003 0.09 0.02
parts warning "$tmp/wn1.wav" "$tmp/wn2.wav"
# Its music: light and airy, in D major.
tune bg_bird 10800 32 \
  "5:1 9:1 12:1 17:2 12:1 9:2  7:1 10:1 14:1 12:2 10:1 9:2  5:1 9:1 12:1 14:2 12:1 10:2  9:1 7:1 5:1 4:1 5:4" \
  "-19:2 -12:2 -19:2 -12:2  -17:2 -10:2 -19:2 -12:2  -22:2 -15:2 -17:2 -10:2  -12:2 -14:2 -19:4"
# --- The blocks puzzle -------------------------------------------------------------------------------
# A piece set down (a soft wooden clack), sliding back (a low falling slide), a line cleared (a bright
# rising arpeggio), the bomb (a round boom with a sparkle), a rotation charge won (a magic shimmer),
# the rotate button and a piece turning (two short clicks of different pitch), the end count's last
# tick and a new record (a little fanfare).
make drop synth 0.09 sine 420-260 fade 0.002 0.09 0.06 vol 0.8
make snap_back synth 0.25 sine 500-200 fade 0.005 0.25 0.12 vol 0.55
for n in 3:1 7:2 10:3 15:4; do
  sox -r $TUNE_RATE -c 1 -n -b 16 "$tmp/lc${n#*:}.wav" synth 0.08 pluck "%${n%:*}" fade 0 0.08 0.03 vol 0.7
done
sox "$tmp/lc1.wav" "$tmp/lc2.wav" "$tmp/lc3.wav" "$tmp/lc4.wav" "$tmp/line_complete.wav" pad 0 0.15 rate $RATE
encode "$tmp/line_complete.wav" line_complete
piece "$tmp/vb_boom.wav" synth 0.5 sine 140-50 fade 0.005 0.5 0.35 vol 0.8
piece "$tmp/vb_spark.wav" synth 0.5 pinknoise vol 0.25 highpass 5000 fade 0.005 0.5 0.45
sox -m "$tmp/vb_boom.wav" "$tmp/vb_spark.wav" "$tmp/victory.wav" norm -3
encode "$tmp/victory.wav" victory
make rotate_upgrade synth 0.5 sine 900-1800 tremolo 20 50 fade 0.01 0.5 0.3 vol 0.45
make button_rotate synth 0.07 square 700 vol 0.2 lowpass 2500 fade 0.002 0.07 0.04
make block_rotate synth 0.06 square 1100 vol 0.18 lowpass 3000 fade 0.002 0.06 0.04
make end_score synth 0.18 sine 1318 fade 0.002 0.18 0.14 vol 0.5
for n in 3:1 7:2 10:3 15:4; do
  sox -r $TUNE_RATE -c 1 -n -b 16 "$tmp/bw${n#*:}.wav" synth 0.14 pluck "%${n%:*}" fade 0 0.14 0.05 vol 0.75
done
sox "$tmp/bw1.wav" "$tmp/bw2.wav" "$tmp/bw3.wav" "$tmp/bw4.wav" "$tmp/bw4.wav" "$tmp/big_win.wav" pad 0 0.2 rate $RATE
encode "$tmp/big_win.wav" big_win

# --- The shop ---------------------------------------------------------------------------------------

# The till: each key beeps (a short square blip), the green key rings the till (two bright bells).
make cashier_button synth 0.07 square 1320 vol 0.18 lowpass 3000 fade 0.002 0.07 0.04
piece "$tmp/ring1.wav" synth 0.12 sine 1568 fade 0.002 0.12 0.06 vol 0.6
piece "$tmp/ring2.wav" synth 0.36 sine 2093 fade 0.002 0.36 0.3 vol 0.6
parts submit_button "$tmp/ring1.wav" "$tmp/ring2.wav"
# Groceries: picked off the shelf (a soft rising boop), into the cart (a metal clunk), into the bag (a
# paper rustle).
make shop_pick synth 0.12 sine 420-760 fade 0.005 0.12 0.08 vol 0.6
piece "$tmp/clk_hit.wav" synth 0.18 square 180-120 vol 0.25 lowpass 1400 fade 0.002 0.18 0.15
piece "$tmp/clk_ring.wav" synth 0.18 sine 880 tremolo 30 40 fade 0.002 0.18 0.16 vol 0.25
sox -m "$tmp/clk_hit.wav" "$tmp/clk_ring.wav" "$tmp/shop_cart.wav" norm -4
encode "$tmp/shop_cart.wav" shop_cart
make shop_bag synth 0.3 pinknoise vol 0.5 highpass 2000 lowpass 7000 tremolo 22 80 fade 0.01 0.3 0.15 norm -8
# The door: a shop bell when the child may go, a gentle "uh-uh" (two low falling notes) when the cart
# still has to go through the till.
piece "$tmp/bell1.wav" synth 0.25 sine 1319 fade 0.002 0.25 0.2 vol 0.5
piece "$tmp/bell2.wav" synth 0.45 sine 1047 fade 0.002 0.45 0.4 vol 0.5
parts shop_bell "$tmp/bell1.wav" "$tmp/bell2.wav"
piece "$tmp/uh1.wav" synth 0.16 triangle 330 fade 0.01 0.16 0.05 vol 0.6
piece "$tmp/uh2.wav" synth 0.26 triangle 262 fade 0.01 0.26 0.12 vol 0.6
parts shop_uhuh "$tmp/uh1.wav" "$tmp/uh2.wav"
# Every item bagged: a quick rising fanfare under the confetti.
for n in 3:1 7:2 10:3 15:4; do
  sox -r $TUNE_RATE -c 1 -n -b 16 "$tmp/fan${n#*:}.wav" synth 0.12 pluck "%${n%:*}" fade 0 0.12 0.05 vol 0.7
done
sox "$tmp/fan1.wav" "$tmp/fan2.wav" "$tmp/fan3.wav" "$tmp/fan4.wav" "$tmp/shop_tada.wav" pad 0 0.3 rate $RATE
encode "$tmp/shop_tada.wav" shop_tada
# Shop music: a cheerful walking tune in D major, eight bars at about 116 beats a minute.
tune shop_music 11400 64 \
  "5:1 9:1 12:1 9:1 10:2 9:2  7:1 9:1 10:1 7:1 5:2 2:2  4:1 7:1 11:1 7:1 9:2 7:2  5:1 4:1 2:1 4:1 5:4  9:1 9:1 10:1 12:1 14:2 12:2  10:1 9:1 7:1 9:1 10:2 7:2  5:1 7:1 9:1 10:1 12:2 9:2  7:2 r:1 4:1 5:4" \
  "-19:2 -12:2 -19:2 -12:2  -24:2 -17:2 -24:2 -17:2  -22:2 -15:2 -22:2 -15:2  -17:2 -10:2 -19:4  -19:2 -12:2 -19:2 -12:2  -14:2 -7:2 -14:2 -7:2  -22:2 -15:2 -17:2 -10:2  -17:2 -10:2 -19:4"

# --- Achievements ----------------------------------------------------------------------------------

# The task list: a sheet of paper unfolds (a rustle that rises) and folds away (a shorter, falling one).
piece "$tmp/po1.wav" synth 0.22 pinknoise vol 0.5 highpass 1800 lowpass 7000 tremolo 34 70 fade 0.02 0.22 0.1
piece "$tmp/po2.wav" synth 0.22 sine 300-700 vol 0.15 fade 0.02 0.22 0.1
sox -m "$tmp/po1.wav" "$tmp/po2.wav" "$tmp/paper_open.wav" norm -8
encode "$tmp/paper_open.wav" paper_open
piece "$tmp/pc1.wav" synth 0.16 pinknoise vol 0.5 highpass 1500 lowpass 5000 tremolo 28 70 fade 0.01 0.16 0.08
piece "$tmp/pc2.wav" synth 0.16 sine 600-260 vol 0.15 fade 0.01 0.16 0.08
sox -m "$tmp/pc1.wav" "$tmp/pc2.wav" "$tmp/paper_close.wav" norm -9
encode "$tmp/paper_close.wav" paper_close
# A task completed: four bright plucks rising through a major chord, the last one ringing.
for n in 15:1:0.09 19:2:0.09 22:3:0.09 27:4:0.35; do
  IFS=: read -r semi idx len <<<"$n"
  sox -r $TUNE_RATE -c 1 -n -b 16 "$tmp/ua$idx.wav" synth "$len" pluck "%$semi" fade 0 "$len" 0.05 vol 0.6
done
sox "$tmp/ua1.wav" "$tmp/ua2.wav" "$tmp/ua3.wav" "$tmp/ua4.wav" "$tmp/unlock.wav" pad 0 0.05 rate $RATE
encode "$tmp/unlock.wav" unlock_achievement
# --- The scene map -----------------------------------------------------------------------------------
# Knock-knock on a door: two short wooden knocks (a low falling thump under a dry click).
piece "$tmp/knk_low.wav" synth 0.09 sine 240-120 fade 0.001 0.09 0.07 vol 0.8
piece "$tmp/knk_tick.wav" synth 0.09 pinknoise vol 0.35 bandpass 1800 800 fade 0.001 0.09 0.08
sox -m "$tmp/knk_low.wav" "$tmp/knk_tick.wav" "$tmp/knk_one.wav" norm -3 pad 0 0.05
parts map_knock "$tmp/knk_one.wav" "$tmp/knk_one.wav"
# Map music: a light strolling tune in B flat major, eight bars at about 112 beats a minute.
tune bg_map 11800 64 \
  "1:1 5:1 8:1 5:1 10:2 8:2  6:1 5:1 3:1 5:1 1:2 -2:2  3:1 6:1 10:1 6:1 8:2 6:2  5:1 3:1 1:1 3:1 5:4  8:1 8:1 10:1 12:1 13:2 10:2  8:1 6:1 5:1 6:1 8:2 5:2  3:1 5:1 6:1 8:1 10:2 6:2  5:2 r:1 3:1 1:4" \
  "-23:2 -16:2 -23:2 -16:2  -18:2 -11:2 -23:2 -16:2  -20:2 -13:2 -20:2 -13:2  -16:2 -9:2 -23:4  -23:2 -16:2 -23:2 -16:2  -18:2 -11:2 -18:2 -11:2  -20:2 -13:2 -16:2 -9:2  -16:2 -9:2 -23:4"
# --- The kitchen -------------------------------------------------------------------------------------
# The bear chews (three soft crunchy bites), the fridge door opens and shuts with a rubbery thump.
piece "$tmp/chw1.wav" synth 0.09 brownnoise vol 0.7 bandpass 900 500 fade 0.005 0.09 0.06 pad 0 0.07
piece "$tmp/chw_low.wav" synth 0.09 sine 160-110 fade 0.005 0.09 0.06 vol 0.5 pad 0 0.07
sox -m "$tmp/chw1.wav" "$tmp/chw_low.wav" "$tmp/chw.wav" norm -4
parts kitchen_chew "$tmp/chw.wav" "$tmp/chw.wav" "$tmp/chw.wav"
piece "$tmp/frd_air.wav" synth 0.18 pinknoise vol 0.4 lowpass 1200 fade 0.01 0.18 0.12
piece "$tmp/frd_low.wav" synth 0.18 sine 130-80 fade 0.003 0.18 0.14 vol 0.7
sox -m "$tmp/frd_air.wav" "$tmp/frd_low.wav" "$tmp/kitchen_fridge.wav" norm -4
encode "$tmp/kitchen_fridge.wav" kitchen_fridge
# The cuckoo clock calls twice (two falling sine notes), the sun twinkles (quick high plucks), the kettle
# whistles (a wavering tone that rises), a spoon clinks in its drawer, sprinkles patter on the cake.
piece "$tmp/cu1.wav" synth 0.16 sine 880 fade 0.01 0.16 0.06 vol 0.6 pad 0 0.04
piece "$tmp/cu2.wav" synth 0.24 sine 698 fade 0.01 0.24 0.12 vol 0.6 pad 0 0.12
parts kitchen_cuckoo "$tmp/cu1.wav" "$tmp/cu2.wav" "$tmp/cu1.wav" "$tmp/cu2.wav"
for n in 24:1 28:2 31:3; do
  sox -r $TUNE_RATE -c 1 -n -b 16 "$tmp/tw${n#*:}.wav" synth 0.09 pluck "%${n%:*}" fade 0 0.09 0.05 vol 0.6
done
sox "$tmp/tw1.wav" "$tmp/tw2.wav" "$tmp/tw3.wav" "$tmp/kitchen_twinkle.wav" pad 0 0.1 rate $RATE
encode "$tmp/kitchen_twinkle.wav" kitchen_twinkle
make kitchen_whistle synth 0.7 sine 1200-1700 tremolo 9 40 fade 0.08 0.7 0.2 vol 0.35
piece "$tmp/cl1.wav" synth 0.07 sine 2600 sine 3900 fade 0 0.07 0.06 vol 0.4 pad 0 0.05
piece "$tmp/cl2.wav" synth 0.12 sine 3100 sine 4400 fade 0 0.12 0.11 vol 0.4
parts kitchen_clink "$tmp/cl1.wav" "$tmp/cl2.wav"
make kitchen_sprinkle synth 0.18 whitenoise vol 0.3 highpass 3000 tremolo 30 90 fade 0.005 0.18 0.12
# Food taken from the fridge lands on the plate with a soft rising bloop.
make kitchen_plop synth 0.16 sine 260-620 fade 0.005 0.16 0.1 vol 0.6
# Kitchen music: a skipping tune in E flat major, eight bars at about 120 beats a minute.
tune bg_kitchen 11025 64 \
  "6:1 10:1 13:1 10:1 15:2 13:2  11:1 10:1 8:1 10:1 6:2 3:2  8:1 11:1 15:1 11:1 13:2 11:2  10:1 8:1 6:1 8:1 10:4  13:1 13:1 15:1 17:1 18:2 15:2  13:1 11:1 10:1 11:1 13:2 10:2  8:1 10:1 11:1 13:1 15:2 11:2  10:2 r:1 8:1 6:4" \
  "-18:2 -11:2 -18:2 -11:2  -13:2 -6:2 -18:2 -11:2  -16:2 -9:2 -16:2 -9:2  -11:2 -4:2 -18:4  -18:2 -11:2 -18:2 -11:2  -13:2 -6:2 -13:2 -6:2  -16:2 -9:2 -11:2 -4:2  -11:2 -4:2 -18:4"
# --- Dress-up ----------------------------------------------------------------------------------------
# A garment changes with a soft cloth swish (noise swept up through a band-pass).
make dressup_swish synth 0.22 pinknoise vol 0.5 sinc 1200-5000 fade 0.02 0.22 0.14 norm -8
# The wardrobe door creaks (a slow, bent square tone, softened), the mirror twinkles.
make dressup_creak synth 0.35 square 180-260 vol 0.15 lowpass 900 tremolo 24 60 fade 0.03 0.35 0.15
for n in 19:1 26:2 31:3; do
  sox -r $TUNE_RATE -c 1 -n -b 16 "$tmp/mw${n#*:}.wav" synth 0.08 pluck "%${n%:*}" fade 0 0.08 0.04 vol 0.6
done
sox "$tmp/mw1.wav" "$tmp/mw2.wav" "$tmp/mw3.wav" "$tmp/dressup_twinkle.wav" pad 0 0.1 rate $RATE
encode "$tmp/dressup_twinkle.wav" dressup_twinkle
# Dress-up music: a gentle waltz-like tune in A major, eight bars at about 126 beats a minute.
tune bg_dressup 10500 64 \
  "0:1 4:1 7:1 4:1 9:2 7:2  5:1 4:1 2:1 4:1 0:2 -3:2  2:1 5:1 9:1 5:1 7:2 5:2  4:1 2:1 0:1 2:1 4:4  7:1 7:1 9:1 11:1 12:2 9:2  7:1 5:1 4:1 5:1 7:2 4:2  2:1 4:1 5:1 7:1 9:2 5:2  4:2 r:1 2:1 0:4" \
  "-24:2 -17:2 -24:2 -17:2  -19:2 -12:2 -24:2 -17:2  -22:2 -15:2 -22:2 -15:2  -17:2 -10:2 -24:4  -24:2 -17:2 -24:2 -17:2  -19:2 -12:2 -19:2 -12:2  -22:2 -15:2 -17:2 -10:2  -17:2 -10:2 -24:4"
# --- The doctor --------------------------------------------------------------------------------------
# The thermometer beeps twice; the stethoscope hears a heartbeat (lub-dub); all better: a cheer.
piece "$tmp/bp.wav" synth 0.08 sine 1760 fade 0.003 0.08 0.02 vol 0.45 pad 0 0.06
parts doctor_beep "$tmp/bp.wav" "$tmp/bp.wav"
piece "$tmp/lub.wav" synth 0.12 sine 70-45 fade 0.005 0.12 0.08 vol 0.95 pad 0 0.08
piece "$tmp/dub.wav" synth 0.1 sine 85-55 fade 0.005 0.1 0.07 vol 0.8 pad 0 0.3
parts doctor_heartbeat "$tmp/lub.wav" "$tmp/dub.wav"
for n in 7:1 11:2 14:3 19:4; do
  sox -r $TUNE_RATE -c 1 -n -b 16 "$tmp/chr${n#*:}.wav" synth 0.11 pluck "%${n%:*}" fade 0 0.11 0.05 vol 0.7
done
sox "$tmp/chr1.wav" "$tmp/chr2.wav" "$tmp/chr3.wav" "$tmp/chr4.wav" "$tmp/doctor_cheer.wav" pad 0 0.3 rate $RATE
encode "$tmp/doctor_cheer.wav" doctor_cheer
# Care sounds and the room's surprises: the swab dabs (a short soft rub), the tape tears off its roll,
# the skeleton poster rattles (dry clicks), the bird at the fish tank tweets, the clock dings.
make doctor_swab synth 0.2 brownnoise vol 0.8 highpass 900 lowpass 3500 tremolo 24 80 fade 0.01 0.2 0.08 norm -6
make doctor_tape synth 0.3 pinknoise vol 0.6 bandpass 2500 1500 tremolo 40 90 fade 0.005 0.3 0.05 norm -7
make doctor_rattle synth 0.35 pinknoise vol 0.7 bandpass 2000 800 tremolo 28 100 fade 0.005 0.35 0.08 norm -6
piece "$tmp/tw1.wav" synth 0.09 sine 2600-3600 fade 0.005 0.09 0.04 vol 0.5 pad 0 0.04
piece "$tmp/tw2.wav" synth 0.12 sine 3000-2200 fade 0.005 0.12 0.06 vol 0.5
parts doctor_tweet "$tmp/tw1.wav" "$tmp/tw1.wav" "$tmp/tw2.wav"
make doctor_ding synth 0.9 sine 1320 sine 1980 fade 0.002 0.9 0.8 vol 0.4
# Doctor music: a calm, kind tune in C major, eight bars at about 108 beats a minute.
tune bg_doctor 12250 64 \
  "3:1 7:1 10:1 7:1 12:2 10:2  8:1 7:1 5:1 7:1 3:2 0:2  5:1 8:1 12:1 8:1 10:2 8:2  7:1 5:1 3:1 5:1 7:4  10:1 10:1 12:1 14:1 15:2 12:2  10:1 8:1 7:1 8:1 10:2 7:2  5:1 7:1 8:1 10:1 12:2 8:2  7:2 r:1 5:1 3:4" \
  "-21:2 -14:2 -21:2 -14:2  -16:2 -9:2 -21:2 -14:2  -19:2 -12:2 -19:2 -12:2  -14:2 -7:2 -21:4  -21:2 -14:2 -21:2 -14:2  -16:2 -9:2 -16:2 -9:2  -19:2 -12:2 -14:2 -7:2  -14:2 -7:2 -21:4"
# --- The drawing room --------------------------------------------------------------------------------
# Surprises and stamps: a paint pot bubbles (blop), the cat meows (a bent, nasal tone), the sun
# picture twinkles (three high notes), a stamp thumps onto the paper.
make drawing_blop synth 0.25 sine 180-520 tremolo 10 40 fade 0.005 0.25 0.12 vol 0.8
make drawing_meow synth 0.55 sawtooth 520-760 vol 0.3 lowpass 1800 bend 0.2,400,0.25 fade 0.04 0.55 0.25
for n in 19:1 24:2 28:3; do
  sox -r $TUNE_RATE -c 1 -n -b 16 "$tmp/twk${n#*:}.wav" synth 0.12 pluck "%${n%:*}" fade 0 0.12 0.06 vol 0.6
done
sox "$tmp/twk1.wav" "$tmp/twk2.wav" "$tmp/twk3.wav" "$tmp/drawing_twinkle.wav" pad 0 0.2 rate $RATE
encode "$tmp/drawing_twinkle.wav" drawing_twinkle
make drawing_stamp synth 0.12 sine 160-70 fade 0.002 0.12 0.08 vol 0.9
# Drawing-room music: a light, curious tune in G major, eight bars at about 116 beats a minute.
tune bg_drawing 11400 64 \
  "-2:1 2:1 5:1 2:1 7:2 5:2  3:1 2:1 0:1 2:1 -2:2 -5:2  0:1 3:1 7:1 3:1 5:2 3:2  2:1 0:1 -2:1 0:1 2:4  5:1 5:1 7:1 9:1 10:2 7:2  5:1 3:1 2:1 3:1 5:2 2:2  0:1 2:1 3:1 5:1 7:2 3:2  2:2 r:1 0:1 -2:4" \
  "-26:2 -19:2 -26:2 -19:2  -21:2 -14:2 -26:2 -19:2  -24:2 -17:2 -24:2 -17:2  -19:2 -12:2 -26:4  -26:2 -19:2 -26:2 -19:2  -21:2 -14:2 -21:2 -14:2  -24:2 -17:2 -19:2 -12:2  -19:2 -12:2 -26:4"
