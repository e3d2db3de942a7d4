#!/usr/bin/env bash
# The sound module offline: orvtool render of a dense 16-part phrase (20 s) as a multiple of real
# time, its CPU time per second of audio and its peak memory, against fluidsynth's own command
# line rendering the same phrase with the same SoundFont for as long. Each the best of five runs.
# The module plays the card's 26 voices, fluidsynth up to 256: in the densest bars fluidsynth
# renders more notes.
#   bench/bench_render.sh [build directory]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
tool=$build/bin/orvtool
font=/usr/share/sounds/sf2/FluidR3_GM.sf2
seconds=20
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_dense_phrase.py" "$work/phrase.mid" "$seconds"
printf 'KX\0\0' >"$work/leer.orv"

# Best wall and CPU seconds and peak kB of five runs: "wall cpu kB".
measure() {
  local best_wall=999999 best_cpu=999999 rss=0
  for _ in 1 2 3 4 5; do
    rm -f "$work/out.wav"
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >/dev/null 2>"$work/err" ||
      { cat "$work/err" >&2; exit 1; }
    read -r wall user sys kb <"$work/time"
    best_wall=$(awk -v a="$best_wall" -v b="$wall" 'BEGIN { print (b < a) ? b : a }')
    best_cpu=$(awk -v a="$best_cpu" -v b="$user" -v c="$sys" 'BEGIN { print (b + c < a) ? b + c : a }')
    ((kb > rss)) && rss=$kb
  done
  echo "$best_wall $best_cpu $rss"
}

audio_seconds() { # the length of a 44.1 kHz 16-bit stereo WAV file
  awk -v n="$(stat -c %s "$1")" 'BEGIN { printf "%.2f", (n - 44) / 176400 }'
}

# fluidsynth first: orvtool then writes exactly as many seconds, so both render the same audio.
read -r f_wall f_cpu f_kb < <(measure fluidsynth -ni -q -r 44100 -o synth.cpu-cores=1 \
  -F "$work/out.wav" "$font" "$work/phrase.mid")
f_len=$(audio_seconds "$work/out.wav")
read -r o_wall o_cpu o_kb < <(measure "$tool" render --soundfont "$font" --play "$work/phrase.mid" \
  --seconds "$f_len" "$work/leer.orv" "$work/out.wav")
o_len=$(audio_seconds "$work/out.wav")

awk -v ow="$o_wall" -v oc="$o_cpu" -v ok="$o_kb" -v ol="$o_len" \
    -v fw="$f_wall" -v fc="$f_cpu" -v fk="$f_kb" -v fl="$f_len" 'BEGIN {
  printf "render, dense 16-part phrase of %d s\n", ol
  printf "  orvtool render   %5.1f s audio  %6.2f s wall  %5.1fx real time  %6.3f s CPU per s  %7d kB peak\n", ol, ow, ol / ow, oc / ol, ok
  printf "  fluidsynth -F    %5.1f s audio  %6.2f s wall  %5.1fx real time  %6.3f s CPU per s  %7d kB peak\n", fl, fw, fl / fw, fc / fl, fk
  printf "  orvtool against fluidsynth: CPU per second of audio %.2fx, peak memory %.2fx\n", (oc / ol) / (fc / fl), ok / fk
}'
