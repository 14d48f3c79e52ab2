#!/usr/bin/env bash
# Speaks the driver's spoken cues into WAV clips with espeak-ng, at build time: one folder per
# language of the text table (content/text/MultiLanguageData.txt, rows SPEAK_*), one clip per
# cue. The game plays them (levelrun/SpokenCues); nothing speaks at run time.
# Usage: make_speech.sh TABLE OUTDIR
set -euo pipefail
table=$1
out=$2
command -v espeak-ng >/dev/null || { echo "make_speech: espeak-ng is not installed (scripts/deps.sh installs it); no spoken cues" >&2; exit 0; }
# espeak-ng's voice for each language of the table; a language without one is left out and the
# game falls back to English for it.
voice_of() {
  case "$1" in
    English) echo en ;;
    French) echo fr-fr ;;
    ChineseSimplified) echo cmn ;;
    *) echo "" ;;
  esac
}
IFS=$'\t' read -r -a header < "$table"
text_of() { # KEY COLUMN
  awk -F'\t' -v key="$1" -v col="$2" '$1 == key { gsub(/\r/, "", $col); print $col; exit }' "$table"
}
speak() { # VOICE TEXT FILE
  local tmp="$3.tmp.wav"
  espeak-ng -v "$1" -s 165 -w "$tmp" "$2"
  mv "$tmp" "$3"
}
for ((c = 1; c < ${#header[@]}; c++)); do
  lang=$(printf '%s' "${header[$c]}" | tr -d '\r')
  voice=$(voice_of "$lang")
  [ -n "$voice" ] || continue
  col=$((c + 1))
  dir="$out/$lang"
  mkdir -p "$dir"
  speak "$voice" "$(text_of SPEAK_STATION_AHEAD $col)" "$dir/station_ahead.wav"
  speak "$voice" "$(text_of SPEAK_SIGNAL_DANGER $col)" "$dir/signal_danger.wav"
  stop=$(text_of SPEAK_STOP_IN $col)
  for m in 500 300 100; do speak "$voice" "${stop//\{N\}/$m}" "$dir/stop_$m.wav"; done
  limit=$(text_of SPEAK_SPEED_LIMIT $col)
  for n in $(seq 10 10 160); do speak "$voice" "${limit//\{N\}/$n}" "$dir/limit_$n.wav"; done
done
touch "$out/.stamp"
