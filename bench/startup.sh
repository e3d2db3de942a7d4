#!/usr/bin/env bash
# Start-up figures of the programs against plain baselines, each the median ratio of runs taken
# in turn (the program, then its baseline), as a new user would meet them:
#   1 orvtool export of the largest list (82 entries, every slot set) to .mid, whole process,
#     against a Python script writing the same messages to a .mid with mido
#   2 orvtool --help against /bin/true
#   3 orvialst from start to its main window mapped (X11) against a bare Qt program showing one
#     QMainWindow with a QListWidget
#   4 orvialst from start to idle against the same bare program
#   5 resident memory 2 s after the window is mapped, against the same bare program (and orvorgel)
#
#   bench/startup.sh [BUILD_DIR]     BUILD_DIR defaults to build/; PAIRS=15 pairs per figure
# The helpers (the probe, the bare program, the largest list) come from build/ of this tree, so an
# older build can be measured with the same yardstick.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=$(cd "${1:-$top/build}" && pwd)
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
"$top/build/bin/write_largest_list" "$work/largest.orv"

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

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
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

: >"$work/map.r"; : >"$work/idle.r"; : >"$work/rss.r"; : >"$work/organ.r"
: >"$work/gui.a"; : >"$work/gui.b"; : >"$work/organ.a"
for ((i = 0; i < pairs; i++)); do
  read -r am ai ar < <("$work/probe" window "$target/bin/orvialst")
  read -r bm bi br < <("$work/probe" window "$work/bare_qt")
  read -r _ _ organ < <("$work/probe" window "$target/bin/orvorgel")
  echo "$am $ai $ar" >>"$work/gui.a"; echo "$bm $bi $br" >>"$work/gui.b"; echo "$organ" >>"$work/organ.a"
  ratio "$am" "$bm" >>"$work/map.r"; ratio "$ai" "$bi" >>"$work/idle.r"
  ratio "$ar" "$br" >>"$work/rss.r"; ratio "$organ" "$br" >>"$work/organ.r"
done

col() { awk -v c="$1" '{ print $c }' "$2" | median; }
echo "Build: $target ($pairs pairs each)"
printf '1 orvtool export .mid / mido script     %6s x   (%s ms / %s ms)\n' \
  "$(median <"$work/export.r")" "$(median <"$work/export.a")" "$(median <"$work/export.b")"
printf '2 orvtool --help / /bin/true            %6s x   (%s ms / %s ms)\n' \
  "$(median <"$work/help.r")" "$(median <"$work/help.a")" "$(median <"$work/help.b")"
printf '3 orvialst window mapped / bare Qt      %6s x   (%s ms / %s ms)\n' \
  "$(median <"$work/map.r")" "$(col 1 "$work/gui.a")" "$(col 1 "$work/gui.b")"
printf '4 orvialst idle / bare Qt               %6s x   (%s ms / %s ms)\n' \
  "$(median <"$work/idle.r")" "$(col 2 "$work/gui.a")" "$(col 2 "$work/gui.b")"
printf '5 resident memory after 2 s / bare Qt   %6s x   (%s kB / %s kB; orvorgel %s x, %s kB)\n' \
  "$(median <"$work/rss.r")" "$(col 3 "$work/gui.a")" "$(col 3 "$work/gui.b")" \
  "$(median <"$work/organ.r")" "$(median <"$work/organ.a")"
