#!/usr/bin/env bash
# Checks (or, with --fix, evens out) the loudness of every shipped sound, so no clip startles a small
# child: peaks at or below -1 dBFS, effects within a narrow loudness band, music quieter than effects.
# Loudness is the clip's RMS level as sox measures it. --fix applies one gain per clip out of range (never past the
# peak limit) and encodes it again; run it after adding or regenerating clips, then commit the clips.
set -euo pipefail
cd "$(dirname "$0")/.."

PEAK_MAX=-1.0       # dBFS
EFFECT_TARGET=-16   # dB RMS
EFFECT_BAND=3       # effects stay within EFFECT_TARGET +- EFFECT_BAND
MUSIC_TARGET=-21    # dB RMS; music must stay below the quietest effect band edge
fix=0
[ "${1:-}" = "--fix" ] && fix=1

levels() {  # FILE -> "peak rms"
  sox "$1" -n stats 2>&1 | awk '/Pk lev dB/{p=$4} /RMS lev dB/{r=$4} END{print p, r}'
}

is_music() { case "$(basename "$1")" in bg_*|*_music.ogg) return 0 ;; *) return 1 ;; esac; }

bad=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
while IFS= read -r -d '' f; do
  read -r peak rms < <(levels "$f")
  if is_music "$f"; then target=$MUSIC_TARGET; low=-99; high=$((MUSIC_TARGET + EFFECT_BAND)); else
    target=$EFFECT_TARGET; low=$((EFFECT_TARGET - EFFECT_BAND)); high=$((EFFECT_TARGET + EFFECT_BAND)); fi
  in_range() { awk -v p="$peak" -v m="$PEAK_MAX" -v r="$rms" -v lo="$low" -v hi="$high" \
    'BEGIN{exit !(p <= m && r >= lo && r <= hi)}'; }
  # Only a clip out of range is touched: every encoding loses a little, so a clip that already fits
  # is never encoded again.
  if [ $fix -eq 1 ] && ! in_range; then
    # The gain that brings the clip to its target, held back so the peak stays under the limit.
    gain=$(awk -v t="$target" -v r="$rms" -v p="$peak" -v m="$PEAK_MAX" \
      'BEGIN{g=t-r; if (p+g > m-0.5) g=m-0.5-p; printf "%.2f", g}')
    if awk -v g="$gain" 'BEGIN{exit !(g > 0.5 || g < -0.5)}'; then
      cp "$f" "$tmp/original.ogg"
      # Encoding moves the peak a little: encode again from the original with less gain until it holds.
      for _ in 1 2 3 4; do
        sox "$tmp/original.ogg" "$tmp/clip.wav" gain "$gain"
        oggenc -Q -q 2 "$tmp/clip.wav" -o "$f"
        read -r peak rms < <(levels "$f")
        awk -v p="$peak" -v m="$PEAK_MAX" 'BEGIN{exit !(p <= m)}' && break
        gain=$(awk -v g="$gain" -v p="$peak" -v m="$PEAK_MAX" 'BEGIN{printf "%.2f", g - (p - m) - 0.5}')
      done
      echo "sound levels: $f: gain $gain dB -> peak $peak, rms $rms"
    fi
  fi
  if ! in_range; then
    echo "sound levels: $f: peak $peak dBFS, rms $rms dB (want peak <= $PEAK_MAX, rms in [$low, $high])" >&2
    bad=1
  fi
done < <(find content/audio -name '*.ogg' -print0 | sort -z)
if [ $bad -ne 0 ]; then
  echo "sound levels: some clips are out of range; run bash tools/sound_levels.sh --fix" >&2
  exit 1
fi
echo "sound levels: every clip within range"
