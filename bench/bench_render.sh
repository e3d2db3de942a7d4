#!/usr/bin/env bash
# The sound module offline: orvtool render against fluidsynth's own command line on the same
# SoundFont at the same polyphony (the module gives fluidsynth four voices for each of the
# card's 26: 104), on a dense 16-part phrase (20 s) and on real songs where installed. Runs
# alternate, orvtool then fluidsynth; each pair's CPU ratio is taken, and the median of the
# pairs is printed (orvtool writes as many seconds as fluidsynth did) with the medians of CPU per second of audio, real-time factor and peak memory.
# Then what bounds one render: a whole song runs on one core, so N renders side by side are
# measured too (what a --jobs option could at most give).
#   bench/bench_render.sh [build directory] [pairs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
pairs=${2:-5}
tool=$build/bin/orvtool
font=/usr/share/sounds/sf2/FluidR3_GM.sf2
polyphony=104
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_dense_phrase.py" "$work/dense.mid" 20
printf 'KX\0\0' >"$work/leer.orv"

songs=("$work/dense.mid")
for s in /usr/share/games/openttd/baseset/openmsx/keep_on_rolling.mid \
         /usr/share/games/openttd/baseset/openmsx/midnight_snow_run.mid \
         /usr/share/planetblupi/music/music004.mid; do
  [ -f "$s" ] && songs+=("$s")
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
seconds_of() { awk -v n="$(stat -c %s "$1")" 'BEGIN { printf "%.2f", (n - 44) / 176400 }'; }
# "cpu wall kB" of one run
timed() {
  /usr/bin/time -f '%U %S %e %M' -o "$work/time" "$@" >/dev/null 2>"$work/err" ||
    { cat "$work/err" >&2; exit 1; }
  read -r user sys wall kb <"$work/time"
  echo "$(awk -v a="$user" -v b="$sys" 'BEGIN { print a + b }') $wall $kb"
}

printf '%-24s %8s %8s %9s %9s %8s %8s %9s %9s %7s\n' song "orv s" "fl s" "orv CPU/s" "fl CPU/s" \
  "orv x RT" "fl x RT" "orv kB" "fl kB" "ratio"
for song in "${songs[@]}"; do
  : >"$work/rows"
  for _ in $(seq "$pairs"); do
    # fluidsynth first: orvtool then writes as many seconds, so both render the same audio.
    read -r fc fw fk < <(timed fluidsynth -ni -q -r 44100 -o synth.cpu-cores=1 \
      -o synth.polyphony=$polyphony -F "$work/fl.wav" "$font" "$song")
    fl=$(seconds_of "$work/fl.wav")
    read -r oc ow ok < <(timed "$tool" render --force --soundfont "$font" --play "$song" \
      --seconds "$fl" "$work/leer.orv" "$work/orv.wav")
    ol=$(seconds_of "$work/orv.wav")
    echo "$ol $fl $oc $fc $ow $fw $ok $fk" >>"$work/rows"
  done
  col() { awk -v c="$1" '{ print $c }' "$work/rows" | median; }
  ratio=$(awk '{ print ($3 / $1) / ($4 / $2) }' "$work/rows" | median)
  printf '%-24s %8.1f %8.1f %9.4f %9.4f %8.1f %8.1f %9d %9d %6.2fx\n' "$(basename "$song")" \
    "$(col 1)" "$(col 2)" \
    "$(awk '{ print $3 / $1 }' "$work/rows" | median)" "$(awk '{ print $4 / $2 }' "$work/rows" | median)" \
    "$(awk '{ print $1 / $5 }' "$work/rows" | median)" "$(awk '{ print $2 / $6 }' "$work/rows" | median)" \
    "$(col 7)" "$(col 8)" "$ratio"
done
echo "ratio: orvtool's CPU per second of audio over fluidsynth's, median of the pairs"

# One song, one core: how far N renders side by side go, as real time of audio per wall second.
song=${songs[-1]}
len=$(seconds_of "$work/orv.wav")
for n in 1 $(( $(nproc) < 8 ? $(nproc) : 8 )); do
  start=$(date +%s.%N)
  for i in $(seq "$n"); do
    "$tool" render --force --soundfont "$font" --play "$song" "$work/leer.orv" "$work/j$i.wav" \
      2>/dev/null &
  done
  wait
  end=$(date +%s.%N)
  awk -v n="$n" -v l="$len" -v s="$start" -v e="$end" -v c="$(nproc)" 'BEGIN {
    printf "%d render(s) side by side on %d cores: %.0fx real time in all, %.0fx each\n", n, c, n * l / (e - s), l / (e - s) }'
done
