#!/usr/bin/env bash
# build.sh [CMAKE OPTIONS...] — configures and builds everything into build/ (programs in
# build/bin, libraries in build/lib); the options go to the configure step.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$top/build" -j"$(nproc)"
