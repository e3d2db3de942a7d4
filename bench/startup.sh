#!/usr/bin/env bash
# Start-up figures of the programs against plain baselines, each the median ratio of runs taken
# in turn (the program and its baseline, in the other order every second round), as a new user
# would meet them:
#   1 orvtool export of the largest list (82 entries, every slot set) to .mid, whole process,
#     against a Python script writing the same messages to a .mid with mido
#   2 orvtool --help against /bin/true
#   3 orvialst from start to its main window mapped (X11) against a bare Qt program showing one
#     QMainWindow with a QListWidget
#   4 orvialst from start to idle, in both starts a user meets:
#     a without the card, so that it asks at its start whether to choose another device, against
#       the bare program asking one Yes/No question over its window (bare_qt_window --question);
#     b with the card found, so that it asks nothing, against the bare program as in 3; the card
#       is the software sound module under the card's name ([mididevices] in a win.ini of the
#       run's own), since a port is never called that by itself; and, as a second yardstick,
#       against a bare Qt window that draws what the editor's window draws, labelled grey faces
#       and a list (bench/bare_qt_text_window.cpp): the bare program of 3 draws no text at all
#   5 resident memory 2 s after the window is mapped, against the same bare program (and orvorgel)
#
#   bench/startup.sh [BUILD_DIR [OTHER_BUILD_DIR]]
# BUILD_DIR defaults to build/; PAIRS=15 pairs per figure. With OTHER_BUILD_DIR (an older build,
# say) its editor takes its turn in the same runs, and figures 3 to 5 are given for it as well,
# so that a change is measured before and after under the same load.
# The helpers (the probe, the bare program, the largest list) come from build/ of this tree, so an
# older build can be measured with the same yardstick.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=$(cd "${1:-$top/build}" && pwd)
other=
if [ $# -ge 2 ]; then other=$(cd "$2" && pwd); fi
pairs=${PAIRS:-15}

# What the figures need beyond the build: an X server without a screen, Xlib for the probe,
# Python's mido for the baseline script.
need=()
for p in xvfb libx11-dev python3-mido; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi
python=/usr/bin/python3 # the distribution's, which has mido

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/probe" "$top/bench/startup_probe.c" -lX11
# shellcheck disable=SC2046
g++ -O2 -fPIC -std=c++17 -o "$work/bare_qt" "$top/bench/bare_qt_window.cpp" \
  $(pkg-config --cflags --libs Qt6Widgets)
# shellcheck disable=SC2046
g++ -O2 -fPIC -std=c++17 -o "$work/bare_qt_text" "$top/bench/bare_qt_text_window.cpp" \
  $(pkg-config --cflags --libs Qt6Widgets jack)
"$top/build/bin/write_largest_list" "$work/largest.orv"

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The start with the card: its own configuration, in which the sound module is the card.
mkdir -p "$work/card/orvial"
printf '[mididevices]\nOrvial GS-Synthesizer=Roland Audio Producer VAV-10\n' \
  >"$work/card/orvial/win.ini"

# The baseline script gets the messages of orvtool's own export, so both write the same data;
# what it measures is a Python tool starting, building the file with mido and saving it.
"$target/bin/orvtool" export "$work/largest.orv" "$work/reference.mid"
"$python" - "$work/reference.mid" "$work/messages.txt" <<'EOF'
import sys, mido
with open(sys.argv[2], "w") as out:
    for track in mido.MidiFile(sys.argv[1]).tracks:
        for m in track:
            if not m.is_meta:
                out.write(m.hex() + " " + str(m.time) + "\n")
EOF
cat >"$work/export_mido.py" <<'EOF'
import sys, mido
track = mido.MidiTrack()
with open(sys.argv[1]) as f:
    for line in f:
        *data, time = line.split()
        track.append(mido.Message.from_hex(" ".join(data), time=int(time)))
mido.MidiFile(type=0, tracks=[track]).save(sys.argv[2])
EOF
"$python" "$work/export_mido.py" "$work/messages.txt" "$work/mido.mid"

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f\n", a / b }'; }

# Figures 1 and 2: wall time of whole processes, the program and its baseline in turn.
: >"$work/export.r"; : >"$work/help.r"
: >"$work/export.a"; : >"$work/export.b"; : >"$work/help.a"; : >"$work/help.b"
for ((i = 0; i < pairs; i++)); do
  rm -f "$work/out.mid" "$work/mido_out.mid"
  a=$("$work/probe" run "$target/bin/orvtool" export "$work/largest.orv" "$work/out.mid")
  b=$("$work/probe" run "$python" "$work/export_mido.py" "$work/messages.txt" "$work/mido_out.mid")
  echo "$a" >>"$work/export.a"; echo "$b" >>"$work/export.b"; ratio "$a" "$b" >>"$work/export.r"
  a=$("$work/probe" run "$target/bin/orvtool" --help)
  b=$("$work/probe" run /bin/true)
  echo "$a" >>"$work/help.a"; echo "$b" >>"$work/help.b"; ratio "$a" "$b" >>"$work/help.r"
done >/dev/null

# Figures 3 to 5 on a private X server.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 400); do [ -s "$work/display" ] && break; sleep 0.05; done
if [ ! -s "$work/display" ]; then
  echo "startup.sh: Xvfb gave no display within 20 s" >&2
  exit 1
fi
DISPLAY=":$(cat "$work/display")"
export DISPLAY
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# One start of a program on the display: "mapped idle resident" (ms ms kB).
window() { "$work/probe" window "$@"; }
card() { XDG_CONFIG_HOME="$work/card" "$work/probe" window "$@"; }
editors=("$target")
if [ -n "$other" ]; then editors+=("$other"); fi

: >"$work/bare.b"; : >"$work/ask.b"; : >"$work/organ.a"
for e in "${!editors[@]}"; do : >"$work/ask.$e"; : >"$work/card.$e"; done
: >"$work/text.b"
# Every second round the other way round: whatever goes first in a round (a cold cache, the
# display's first client) is not always the same program's.
for ((i = 0; i < pairs; i++)); do
  order=("${!editors[@]}")
  if ((i % 2)); then
    window "$work/bare_qt" --question >>"$work/ask.b"
    for ((k = ${#order[@]} - 1; k >= 0; k--)); do
      e=${order[$k]}
      window "${editors[$e]}/bin/orvialst" >>"$work/ask.$e"
      card "${editors[$e]}/bin/orvialst" >>"$work/card.$e"
    done
    window "$work/bare_qt_text" >>"$work/text.b"
    window "$work/bare_qt" >>"$work/bare.b"
  else
    for e in "${order[@]}"; do
      window "${editors[$e]}/bin/orvialst" >>"$work/ask.$e"
    done
    window "$work/bare_qt" --question >>"$work/ask.b"
    for e in "${order[@]}"; do
      card "${editors[$e]}/bin/orvialst" >>"$work/card.$e"
    done
    window "$work/bare_qt" >>"$work/bare.b"
    window "$work/bare_qt_text" >>"$work/text.b"
  fi
  window "$target/bin/orvorgel" | awk '{ print $3 }' >>"$work/organ.a"
done
for f in "$work"/ask.* "$work"/card.* "$work/bare.b" "$work/text.b" "$work/organ.a"; do
  [ "$(wc -l <"$f")" -eq "$pairs" ] || { echo "startup.sh: a start failed ($f)" >&2; exit 1; }
done

# The ratios of the runs taken together, line by line: column c of a over column c of b.
ratios() {
  paste -d' ' "$1" "$3" | awk -v c="$2" -v n="$(awk '{ print NF; exit }' "$1")" '{ print $c / $(n + c) }' |
    median | awk '{ printf "%.3f\n", $1 }'
}
col() { awk -v c="$1" '{ print $c }' "$2" | median; }
echo "Build: $target ($pairs pairs each)"
printf '1 orvtool export .mid / mido script     %6s x   (%s ms / %s ms)\n' \
  "$(median <"$work/export.r")" "$(median <"$work/export.a")" "$(median <"$work/export.b")"
printf '2 orvtool --help / /bin/true            %6s x   (%s ms / %s ms)\n' \
  "$(median <"$work/help.r")" "$(median <"$work/help.a")" "$(median <"$work/help.b")"
for e in "${!editors[@]}"; do
  if [ "$e" -gt 0 ]; then echo "Other build: ${editors[$e]}, in the same runs"; fi
  printf '3 orvialst window mapped / bare Qt      %6s x   (%s ms / %s ms; with the card)\n' \
    "$(ratios "$work/card.$e" 1 "$work/bare.b")" "$(col 1 "$work/card.$e")" "$(col 1 "$work/bare.b")"
  printf '4 orvialst idle        without the card  %6s x   (%s ms / %s ms: bare Qt asking one question)\n' \
    "$(ratios "$work/ask.$e" 2 "$work/ask.b")" "$(col 2 "$work/ask.$e")" "$(col 2 "$work/ask.b")"
  printf '                       with the card     %6s x   (%s ms / %s ms: bare Qt)\n' \
    "$(ratios "$work/card.$e" 2 "$work/bare.b")" "$(col 2 "$work/card.$e")" "$(col 2 "$work/bare.b")"
  printf '                       with the card     %6s x   (%s ms / %s ms: bare Qt drawing its faces)\n' \
    "$(ratios "$work/card.$e" 2 "$work/text.b")" "$(col 2 "$work/card.$e")" "$(col 2 "$work/text.b")"
  printf '5 resident memory after 2 s / bare Qt   %6s x   (%s kB / %s kB; with the card)\n' \
    "$(ratios "$work/card.$e" 3 "$work/bare.b")" "$(col 3 "$work/card.$e")" "$(col 3 "$work/bare.b")"
done
printf '  orvorgel resident memory / bare Qt    %6s x   (%s kB)\n' \
  "$(paste -d' ' "$work/organ.a" "$work/bare.b" | awk '{ print $1 / $4 }' | median | awk '{ printf "%.3f", $1 }')" \
  "$(median <"$work/organ.a")"
printf '  the bare Qt program asking / not      %6s x   (idle %s ms / %s ms)\n' \
  "$(ratios "$work/ask.b" 2 "$work/bare.b")" "$(col 2 "$work/ask.b")" "$(col 2 "$work/bare.b")"
