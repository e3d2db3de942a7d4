#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the live MIDI tests start their own
# JACK server with the dummy driver).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh" --tests
bash "$top/scripts/build.sh" -DORVIAL_TESTS=ON -DORVIAL_BENCHMARKS=ON
# The tests over a real MIDI transport run after the others, one at a time, on a quiet machine.
ctest --test-dir "$top/build" --output-on-failure -j"$(nproc)" -LE live
ctest --test-dir "$top/build" --output-on-failure -L live
