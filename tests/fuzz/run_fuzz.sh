#!/bin/sh
# Builds one of the file readers with the fuzzer and AddressSanitizer and runs it for the given
# number of seconds (default 20): the settings reader (default), the MIDI file reader, the
# byte-stream reader of System Exclusive files, the launcher's shell link reader, the sound
# module's interpreter (with the GS SoundFont, fluid-soundfont-gs) or its SoundFont frame check.
# Needs the
# normal build in build/ (the platform and KXMIDI libraries) and clang++-14 with its runtime
# (scripts/install-deps.sh installs both).
#   tests/fuzz/run_fuzz.sh [seconds] [build directory]
#       [settings_reader|smf_reader|sysex_reader|link_reader|synth_interpreter|soundfont_file]
set -eu
seconds=${1:-20}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${2:-$root/build}
target=${3:-settings_reader}
work=$build/fuzz/$target
mkdir -p "$work/corpus" "$work/seeds"

s=$root/setup
g=$root/gs
case $target in
settings_reader)
  python3 "$here/make_seeds.py" "$work/seeds"
  sources="$s/settings_file.cpp $s/editor_state.cpp $s/entry_list.cpp $g/replacing_file.cpp
    $s/import_file.cpp $g/midi_stream_decoder.cpp $g/smf_reader.cpp $g/gs_message_reader.cpp
    $g/message_meaning.cpp $g/message_text.cpp $g/entry_import.cpp $g/settings_records.cpp
    $g/list_files.cpp $g/export_bytes.cpp $g/entry_rows.cpp $g/gs_encoder.cpp"
  ;;
smf_reader | sysex_reader)
  kind=mid
  [ "$target" = sysex_reader ] && kind=syx
  python3 "$here/make_midi_seeds.py" "$work/seeds" $kind
  sources="$g/midi_stream_decoder.cpp $g/smf_reader.cpp $g/gs_message_reader.cpp
    $g/message_meaning.cpp $g/message_text.cpp $g/entry_import.cpp"
  ;;
link_reader)
  python3 "$here/make_link_seeds.py" "$work/seeds"
  ;;
soundfont_file)
  # The head of the GS SoundFont, and a whole frame of the smallest kind.
  head -c 4096 /usr/share/sounds/sf2/FluidR3_GS.sf2 >"$work/seeds/gs_head.sf2" 2>/dev/null || true
  python3 - "$work/seeds/frame.sf2" <<'PY'
import struct, sys
def chunk(i, b): return i + struct.pack("<I", len(b)) + b + (b"\0" if len(b) % 2 else b"")
def lst(t, b): return chunk(b"LIST", t + b)
sizes = [(b"phdr", 38), (b"pbag", 4), (b"pmod", 10), (b"pgen", 4), (b"inst", 22),
         (b"ibag", 4), (b"imod", 10), (b"igen", 4), (b"shdr", 46)]
pdta = b"".join(chunk(n, b"\0" * (2 * s)) for n, s in sizes)
body = b"sfbk" + lst(b"INFO", chunk(b"ifil", b"\2\0\1\0")) + lst(b"sdta", b"") + lst(b"pdta", pdta)
open(sys.argv[1], "wb").write(chunk(b"RIFF", body))
PY
  ;;
synth_interpreter)
  python3 "$here/make_midi_seeds.py" "$work/seeds" syx
  y=$root/synth
  sources="$y/engine_start.cpp $y/tuning.cpp $y/drum_notes.cpp $y/voices.cpp $y/controllers.cpp
    $y/part_map.cpp $y/effects.cpp $y/render.cpp $y/echo.cpp $y/soundfont_file.cpp
    $y/effect_macros.cpp $y/gs_part_block.cpp $y/interpreter.cpp $y/fluid_api.cpp
    $g/midi_stream_decoder.cpp $g/gs_message_reader.cpp $g/message_meaning.cpp"
  extra="-I$y -I$y/include $(pkg-config --cflags fluidsynth) -ldl"
  ;;
*)
  echo "run_fuzz.sh: unknown target $target" >&2
  exit 2
  ;;
esac

if [ "$target" = soundfont_file ]; then
  # A check over a file's bytes: no library, no toolkit.
  clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address -fno-omit-frame-pointer \
    -I"$root/synth" "$here/fuzz_soundfont_file.cpp" "$root/synth/soundfont_file.cpp" \
    -o "$work/fuzz_$target"
elif [ "$target" = link_reader ]; then
  # A pure function over the file's bytes: no library, no toolkit.
  clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address -fno-omit-frame-pointer \
    -I"$root/dialogs" "$here/fuzz_link_reader.cpp" "$root/dialogs/shell_link.cpp" \
    -o "$work/fuzz_$target"
else
# shellcheck disable=SC2086 # the source list is split on purpose
clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address -fno-omit-frame-pointer \
  -I"$root/gs" -I"$root/setup" -I"$root/platform/include" -I"$root/midi/include" \
  "$here/fuzz_$target.cpp" $sources \
  "$g/setting_entry.cpp" "$g/entry_ranges.cpp" "$s/instance.cpp" "$s/resources/strings.cpp" \
  "$g/drum_note_names.cpp" \
  -L"$build/lib" -Wl,-rpath,"$build/lib" -lorvialplatform -lkxmidi ${extra:-} \
  -o "$work/fuzz_$target"
fi

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
# Qt keeps its application and fonts until exit; those are not the reader's leaks.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp:print_suppressions=0}
# No single allocation may grow far beyond the input, whatever lengths the bytes claim.
exec "$work/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=64 \
  -max_len=4096 -timeout=10 -artifact_prefix="$work/" "$work/corpus" "$work/seeds"
