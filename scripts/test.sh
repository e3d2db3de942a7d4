#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the live MIDI tests start their own
# JACK server with the dummy driver).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh" --tests
bash "$top/scripts/build.sh" -DORVIAL_TESTS=ON -DORVIAL_BENCHMARKS=ON
# The tests over a real MIDI transport run after the others, one at a time, on a quiet machine.
# A test that hangs is stopped after ten minutes (tests with a bound of their own keep it) and
# shows as "***Timeout" with its name; it runs once more, and a second hang fails the run.
bound=(--timeout 600 --repeat after-timeout:2)
ctest --test-dir "$top/build" --output-on-failure "${bound[@]}" -j"$(nproc)" -LE live
ctest --test-dir "$top/build" --output-on-failure "${bound[@]}" -L live
