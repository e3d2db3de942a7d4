#!/usr/bin/env bash
# Installs what is missing, builds, and prints the benchmark figures: the encoder's time per list
# for the largest list, sending live through a private JACK server against the cable time, and
# reading 1 MB of GS messages back with decode and import; the sound module rendering offline
# against fluidsynth's own command line; the module's missed periods and note-on latency live;
# what JACK costs the programs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh" --tests
bash "$top/scripts/build.sh" -DORVIAL_TESTS=ON -DORVIAL_BENCHMARKS=ON
"$top/build/bin/bench_encoder"
"$top/tests/integration/with_jackd.sh" "$top/build/bin/bench_live_list"
"$top/tests/integration/with_jackd.sh" "$top/build/bin/bench_live_sysex"
"$top/build/bin/bench_decoder"
bash "$top/bench/bench_decode.sh" "$top/build"
bash "$top/bench/bench_render.sh" "$top/build"
bash "$top/bench/bench_synth_live.sh" "$top/build"
bash "$top/bench/bench_synth_realtime.sh" "$top/build"
bash "$top/bench/jack_costs.sh" "$top/build"
