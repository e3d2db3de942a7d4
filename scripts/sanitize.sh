#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into its own folder
# (build-sanitize/, or the one given) and runs the whole test suite there with leak detection
# on, the fuzz runs included. clang is used, as the fuzz runs need libFuzzer.
#   scripts/sanitize.sh [build directory]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-sanitize}
jobs=$(nproc)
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
ctest --test-dir "$build" --output-on-failure -j"$jobs" -LE 'live|install'
ctest --test-dir "$build" --output-on-failure -L live
