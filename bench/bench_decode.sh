#!/usr/bin/env bash
# Decoding and importing a 1 MB .syx and a 1 MB .mid file with orvtool, each as a whole process
# under /usr/bin/time: wall time and peak memory, beside the same commands on a one-message file
# (what the process costs before any input).
#   bench/bench_decode.sh [build directory]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
tool=$build/bin/orvtool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_decode_files.py" "$tool" "$work"
printf '\xf0\x41\x10\x56\x12\x00\x00\x00\x04\x7c\xf7' >"$work/one.syx"

measure() { # label, then the command
  local label=$1
  shift
  local best_us=999999999 rss=0
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    local start=${EPOCHREALTIME/./}
    /usr/bin/time -f '%M' -o "$work/time" "$@" >/dev/null 2>"$work/err" ||
      { cat "$work/err" >&2; exit 1; }
    local us=$((${EPOCHREALTIME/./} - start))
    ((us < best_us)) && best_us=$us
    read -r kb <"$work/time"
    ((kb > rss)) && rss=$kb
  done
  printf '%-28s %7.1f ms  %7d kB peak\n' "$label" "$(awk -v u="$best_us" 'BEGIN { print u / 1000 }')" "$rss"
}

for f in one.syx bench.syx bench.mid; do
  printf '%s: %d bytes\n' "$f" "$(stat -c %s "$work/$f")"
done
measure "decode one.syx" "$tool" decode "$work/one.syx"
measure "import one.syx" "$tool" import --force "$work/one.syx" "$work/out.orv"
measure "decode bench.syx (1 MB)" "$tool" decode "$work/bench.syx"
measure "import bench.syx (1 MB)" "$tool" import --force "$work/bench.syx" "$work/out.orv"
measure "decode bench.mid (1 MB)" "$tool" decode "$work/bench.mid"
measure "import bench.mid (1 MB)" "$tool" import --force "$work/bench.mid" "$work/out.orv"
echo "(best wall time of ten runs, each a whole process; peak resident memory as /usr/bin/time reports it)"
