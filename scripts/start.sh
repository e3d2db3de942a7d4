#!/usr/bin/env bash
# Installs what building and running need, builds the programs, and starts the setup editor
# (arguments go to the editor). The tests are built only once their packages are there
# (scripts/test.sh installs them).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
if dpkg-query -W -f='${Status}\n' libgtest-dev libbenchmark-dev 2>/dev/null |
    grep -c "install ok installed" | grep -qx 2; then
  bash "$top/scripts/build.sh"
else
  bash "$top/scripts/build.sh" -DORVIAL_TESTS=OFF -DORVIAL_BENCHMARKS=OFF
fi
exec "$top/build/bin/orvialst" "$@"
