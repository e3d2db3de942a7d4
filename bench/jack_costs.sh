#!/usr/bin/env bash
# What JACK costs the programs, side by side in one sitting on a private JACK server (dummy
# driver), each figure the median ratio of pairs taken in turn:
#   1 orvtool send of one 11-byte message to a JACK port, whole process, against jack_lsp plus
#     the message's cable time and the pause after it (what no program can be quicker than)
#   2 resident memory of orvialst and orvorgel 2 s after their window is mapped, against a bare Qt
#     window drawing the same labels (bench/bare_qt_text_window.cpp)
#   3 orvorgel from start to idle against the same bare window, with no JACK server to be found
#     (with one, the organ holds the MIDI Mapper's port and JACK wakes its client every period,
#     so it never stops using processor time; figure 2 has it running with the server)
#
#   bench/jack_costs.sh [BUILD_DIR]     BUILD_DIR defaults to build/; PAIRS=9 pairs per figure
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=$(cd "${1:-$top/build}" && pwd)
pairs=${PAIRS:-9}

if [ -z "${ORVTEST_JACKD_PID:-}" ]; then
  exec "$top/tests/integration/with_jackd.sh" "$0" "$target"
fi

work=$(mktemp -d)
xvfb_pid=
dump_pid=
cleanup() {
  # The capture client first, then the X server; the JACK server is with_jackd.sh's.
  if [ -n "$dump_pid" ]; then kill -INT "$dump_pid" 2>/dev/null || true; wait "$dump_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/probe" "$top/bench/startup_probe.c" -lX11
# shellcheck disable=SC2046
g++ -O2 -fPIC -std=c++17 -o "$work/bare_qt" "$top/bench/bare_qt_text_window.cpp" \
  $(pkg-config --cflags --libs Qt6Widgets)
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f\n", a / b }'; }
maxrss() { sed -n 's/.*Maximum resident set size (kbytes): *//p' "$1"; }

# Figure 1. The message and what the cable takes for it: 11 bytes at 3125 bytes/s, then the
# pause after System Exclusive (40 ms unless win.ini says otherwise; it does not here).
hex="F0 41 10 42 12 40 00 7F 00 41 F7"
cable=$(awk 'BEGIN { printf "%.3f\n", 11 * 1000 / 3125 + 40 }')
jack_midi_dump >/dev/null 2>&1 &
dump_pid=$!
port=
for _ in $(seq 100); do
  port=$(jack_lsp 2>/dev/null | grep -m1 '^midi-monitor:' || true)
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "jack_costs.sh: jack_midi_dump has no port" >&2; exit 1; }
: >"$work/send.r"; : >"$work/send.a"; : >"$work/lsp.a"; : >"$work/send.m"; : >"$work/lsp.m"
for ((i = 0; i < pairs; i++)); do
  a=$("$work/probe" run /usr/bin/time -v -o "$work/t.a" "$target/bin/orvtool" send --device "$port" --hex "$hex")
  b=$("$work/probe" run /usr/bin/time -v -o "$work/t.b" jack_lsp)
  echo "$a" >>"$work/send.a"; echo "$b" >>"$work/lsp.a"
  maxrss "$work/t.a" >>"$work/send.m"; maxrss "$work/t.b" >>"$work/lsp.m"
  ratio "$a" "$(awk -v b="$b" -v c="$cable" 'BEGIN { print b + c }')" >>"$work/send.r"
done

# Figures 2 and 3 on a private X server; the programs are ended with SIGTERM, never killed
# while they may hold a JACK client.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(cat "$work/display")"
export DISPLAY PROBE_STOP=TERM
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
: >"$work/editor.r"; : >"$work/organ.r"; : >"$work/idle.r"
: >"$work/editor.a"; : >"$work/organ.a"; : >"$work/bare.a"
for ((i = 0; i < pairs; i++)); do
  read -r _ _ er < <("$work/probe" window "$target/bin/orvialst")
  read -r _ _ orr < <("$work/probe" window "$target/bin/orvorgel")
  read -r _ bi br < <("$work/probe" window "$work/bare_qt")
  read -r _ oi _ < <(JACK_DEFAULT_SERVER="$JACK_DEFAULT_SERVER-nirgends" "$work/probe" window "$target/bin/orvorgel")
  echo "$er" >>"$work/editor.a"; echo "$orr $oi" >>"$work/organ.a"; echo "$br $bi" >>"$work/bare.a"
  ratio "$er" "$br" >>"$work/editor.r"; ratio "$orr" "$br" >>"$work/organ.r"
  ratio "$oi" "$bi" >>"$work/idle.r"
done

col() { awk -v c="$1" '{ print $c }' "$2" | median; }
echo "Build: $target ($pairs pairs each, JACK server $JACK_DEFAULT_SERVER, dummy driver)"
printf '1 orvtool send / (jack_lsp + cable)     %6s x   (%s ms / %s ms + %s ms; max RSS %s kB / %s kB)\n' \
  "$(median <"$work/send.r")" "$(median <"$work/send.a")" "$(median <"$work/lsp.a")" "$cable" \
  "$(median <"$work/send.m")" "$(median <"$work/lsp.m")"
printf '2 orvialst resident / bare Qt text      %6s x   (%s kB / %s kB)\n' \
  "$(median <"$work/editor.r")" "$(median <"$work/editor.a")" "$(col 1 "$work/bare.a")"
printf '  orvorgel resident / bare Qt text      %6s x   (%s kB / %s kB)\n' \
  "$(median <"$work/organ.r")" "$(col 1 "$work/organ.a")" "$(col 1 "$work/bare.a")"
printf '3 orvorgel idle (no JACK) / bare Qt text %5s x   (%s ms / %s ms)\n' \
  "$(median <"$work/idle.r")" "$(col 2 "$work/organ.a")" "$(col 2 "$work/bare.a")"
