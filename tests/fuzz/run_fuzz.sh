#!/bin/sh
# Builds the settings reader with the fuzzer and AddressSanitizer and runs it for the given
# number of seconds (default 20). Needs the normal build in build/ (the platform and KXMIDI
# libraries) and clang++-14 with its runtime (scripts/install-deps.sh installs both).
#   tests/fuzz/run_fuzz.sh [seconds] [build directory]
set -eu
seconds=${1:-20}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${2:-$root/build}
work=$build/fuzz
mkdir -p "$work/corpus" "$work/seeds"
python3 "$here/make_seeds.py" "$work/seeds"

clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address -fno-omit-frame-pointer \
  -I"$root/setup" -I"$root/platform/include" -I"$root/midi/include" \
  "$here/fuzz_settings_reader.cpp" \
  "$root/setup/settings_file.cpp" "$root/setup/setting_entry.cpp" \
  "$root/setup/editor_state.cpp" "$root/setup/entry_list.cpp" \
  "$root/setup/entry_ranges.cpp" "$root/setup/replacing_file.cpp" \
  "$root/setup/instance.cpp" "$root/setup/resources/strings.cpp" \
  -L"$build/lib" -Wl,-rpath,"$build/lib" -lwinplatform -lkxmidi \
  -o "$work/fuzz_settings_reader"

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
# Qt keeps its application and fonts until exit; those are not the reader's leaks.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp:print_suppressions=0}
exec "$work/fuzz_settings_reader" -max_total_time="$seconds" -rss_limit_mb=2048 \
  -max_len=4096 -timeout=10 -artifact_prefix="$work/" "$work/corpus" "$work/seeds"
