#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into its own folder
# (build-sanitize/, or the one given) and runs the whole test suite there with leak detection
# on, the fuzz runs included. clang is used, as the fuzz runs need libFuzzer.
#   scripts/sanitize.sh [build directory]
# With --thread: ThreadSanitizer instead, over the sound module's threads only (build-tsan/, or the
# one given): its unit tests, the live module's period and the live tests that play it.
#   scripts/sanitize.sh --thread [build directory]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)} # JOBS=N to share the machine
if [ "${1:-}" = --thread ]; then
    build=${2:-$top/build-tsan}
    bash "$top/scripts/install-deps.sh" --tests
    # A report is a failure; the libraries beneath (libjack, fluidsynth, ALSA) are not built with
    # it, so what passes between threads inside them is unseen, and theirs are not reported.
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$top/scripts/tsan.supp
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIAL_SANITIZE_THREAD=ON \
      -DORVIAL_FUZZ=OFF -DORVIAL_BENCHMARKS=OFF -DCMAKE_C_COMPILER=clang-14 \
      -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
    cmake --build "$build" -j"$jobs" --target synth_tests synth_interpreter_tests synth_live_tests \
      live_player_tests live_synth_tests live_orvklang_tests live_synth_pause_tests orvklang \
      orvtool orvorgel orvialsynth_device winplatform_rtmidi
    # A test that hangs is stopped with its name and run once more, as in the runs below (the live
    # ones keep their own 120 s). The editor's live test is left out: its window's threads are
    # Qt's, which the sanitizer cannot follow (it reports Qt's painting pool against itself).
    bound=(--timeout 300 --repeat after-timeout:2)
    ctest --test-dir "$build" --output-on-failure -j"$jobs" "${bound[@]}" -R '^synth[.]' -LE live
    ctest --test-dir "$build" --output-on-failure "${bound[@]}" \
      -R '^live_(synth|orvklang|synth_server_pause)$' -L live
    exit 0
fi
build=${1:-$top/build-sanitize}
bash "$top/scripts/install-deps.sh" --tests

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Only what the libraries beneath the product keep for themselves; see the reason of each entry.
export LSAN_OPTIONS=suppressions=$top/scripts/lsan.supp:print_suppressions=0

cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DORVIAL_SANITIZE=ON -DORVIAL_FUZZ=ON \
  -DORVIAL_BENCHMARKS=OFF -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
# Test discovery runs each test program, so the build itself already checks for leaks.
cmake --build "$build" -j"$jobs"
# The install check builds a program of its own against the installed libraries, without the
# sanitizers' run-time; it runs in the ordinary build (scripts/test.sh).
# A hanging test is stopped after fifteen minutes (the sanitizers slow every test), shows as
# "***Timeout" with its name and runs once more; a second hang fails the run.
bound=(--timeout 900 --repeat after-timeout:2)
ctest --test-dir "$build" --output-on-failure "${bound[@]}" -j"$jobs" -LE 'live|install'
ctest --test-dir "$build" --output-on-failure "${bound[@]}" -L live
