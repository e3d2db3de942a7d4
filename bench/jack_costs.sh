#!/usr/bin/env bash
# What JACK costs the programs, side by side in one sitting on a private JACK server (dummy
# driver, its default period of 1024 frames at 48 kHz), each figure the median ratio of pairs
# taken in turn:
#   1 orvtool send of one 11-byte message to a JACK port, whole process, against jack_lsp plus
#     the message's cable time and the pause after it (what no program can be quicker than), and
#     against a plain JACK program that sends it (bench/jack_plain_sender.c: open, port, activate,
#     wire, one cycle, cable time and pause, close), which pays the server's cycle for the
#     activation, the deactivation and the close that jack_lsp does not
#   2 resident memory of orvialst and orvorgel 2 s after their window is mapped, with the server
#     running and a MIDI port to play on, against a bare Qt window drawing the same labels
#     (bench/bare_qt_text_window.cpp)
#   3 orvorgel from start to idle in the same run against the same bare window; idle allows 1 % of
#     a processor (PROBE_IDLE_PERCENT), since the organ's open port is woken every period; and
#     against the bare window that opens a JACK port wired to the same port once it is shown
#     (bare_qt_text_window --jack), as the organ must open its device at its start
#   and, without a goal, the organ from start to idle with no JACK server to be found: it then opens
#     the sound module, and the time is the SoundFont's loading
#
#   bench/jack_costs.sh [BUILD_DIR [EARLIER_BUILD_DIR]]
#     BUILD_DIR defaults to build/; with EARLIER_BUILD_DIR both are measured in turn, each figure
#     printed as earlier -> now; PAIRS=9 pairs per figure
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=$(cd "${1:-$top/build}" && pwd)
earlier=
if [ -n "${2:-}" ]; then earlier=$(cd "$2" && pwd); fi
pairs=${PAIRS:-9}

if [ -z "${ORVTEST_JACKD_PID:-}" ]; then
  exec "$top/tests/integration/with_jackd.sh" "$0" "$target" ${earlier:+"$earlier"}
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
cc -O2 -o "$work/plain" "$top/bench/jack_plain_sender.c" -ljack
# shellcheck disable=SC2046
g++ -O2 -fPIC -std=c++17 -o "$work/bare_qt" "$top/bench/bare_qt_text_window.cpp" \
  $(pkg-config --cflags --libs Qt6Widgets jack)
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

builds=("$target")
[ -n "$earlier" ] && builds=("$earlier" "$target")
tag() { if [ "$1" = "$target" ]; then echo now; else echo earlier; fi; }

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f\n", a / b }'; }
maxrss() { sed -n 's/.*Maximum resident set size (kbytes): *//p' "$1"; }
of() { median <"$work/$1"; }
# "earlier -> now" when there is an earlier build, else the figure alone.
both() {
  if [ -n "$earlier" ]; then echo "$(of "earlier.$1") -> $(of "now.$1")"; else of "now.$1"; fi
}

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
for ((i = 0; i < pairs; i++)); do
  for build in "${builds[@]}"; do
    t=$(tag "$build")
    a=$("$work/probe" run /usr/bin/time -v -o "$work/t.a" "$build/bin/orvtool" send --device "$port" --hex "$hex")
    b=$("$work/probe" run /usr/bin/time -v -o "$work/t.b" jack_lsp)
    c=$("$work/probe" run /usr/bin/time -v -o "$work/t.c" "$work/plain" "$port" 40 $hex)
    echo "$a" >>"$work/$t.send"; echo "$b" >>"$work/$t.lsp"; echo "$c" >>"$work/$t.plain"
    maxrss "$work/t.a" >>"$work/$t.sendrss"
    ratio "$a" "$(awk -v b="$b" -v c="$cable" 'BEGIN { print b + c }')" >>"$work/$t.send.r"
    ratio "$a" "$c" >>"$work/$t.plain.r"
  done
done

# Figures 2 and 3 on a private X server; the programs are ended with SIGTERM, never killed
# while they may hold a JACK client.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(cat "$work/display")"
export DISPLAY PROBE_STOP=TERM PROBE_IDLE_PERCENT=1
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
for ((i = 0; i < pairs; i++)); do
  for build in "${builds[@]}"; do
    t=$(tag "$build")
    read -r _ _ er < <("$work/probe" window "$build/bin/orvialst")
    read -r _ oi orr < <("$work/probe" window "$build/bin/orvorgel")
    read -r _ bi br < <("$work/probe" window "$work/bare_qt")
    read -r _ ji _ < <("$work/probe" window "$work/bare_qt" --jack "$port")
    read -r _ mi _ < <(JACK_DEFAULT_SERVER="$JACK_DEFAULT_SERVER-nirgends" "$work/probe" window "$build/bin/orvorgel")
    echo "$er" >>"$work/$t.editor"; echo "$orr" >>"$work/$t.organ"; echo "$br" >>"$work/$t.bare"
    echo "$oi" >>"$work/$t.idle"; echo "$bi" >>"$work/$t.bareidle"; echo "$mi" >>"$work/$t.module"
    echo "$ji" >>"$work/$t.jackidle"
    ratio "$er" "$br" >>"$work/$t.editor.r"; ratio "$orr" "$br" >>"$work/$t.organ.r"
    ratio "$oi" "$bi" >>"$work/$t.idle.r"; ratio "$mi" "$bi" >>"$work/$t.module.r"
    ratio "$oi" "$ji" >>"$work/$t.jackidle.r"
  done
done

echo "Build: $target${earlier:+ against $earlier} ($pairs pairs each, JACK server $JACK_DEFAULT_SERVER, dummy driver)"
printf '1 orvtool send / (jack_lsp + cable)        %s x   (%s ms / %s ms + %s ms; max RSS %s kB)\n' \
  "$(both send.r)" "$(both send)" "$(of now.lsp)" "$cable" "$(both sendrss)"
printf '  orvtool send / plain JACK sender          %s x   (%s ms / %s ms)\n' \
  "$(both plain.r)" "$(both send)" "$(of now.plain)"
printf '2 orvialst resident / bare Qt text          %s x   (%s kB / %s kB)\n' \
  "$(both editor.r)" "$(both editor)" "$(of now.bare)"
printf '  orvorgel resident / bare Qt text          %s x   (%s kB / %s kB)\n' \
  "$(both organ.r)" "$(both organ)" "$(of now.bare)"
printf '3 orvorgel idle / bare Qt text              %s x   (%s ms / %s ms)\n' \
  "$(both idle.r)" "$(both idle)" "$(of now.bareidle)"
printf '  orvorgel idle / bare Qt text + JACK port  %s x   (%s ms / %s ms)\n' \
  "$(both jackidle.r)" "$(both idle)" "$(of now.jackidle)"
printf '  orvorgel with the sound module (no JACK)  %s x   (%s ms / %s ms)\n' \
  "$(both module.r)" "$(both module)" "$(of now.bareidle)"
