#!/usr/bin/env bash
# Builds the Debian packages in build-deb/ (installed to /usr, without the tests) and prints
# where they are: the programs (orvial), a run-time package per library (libkxmidi1,
# libkxdialog1, liborvialplatform1, liborvialplatform-qt1) and liborvial-dev. Run-time
# dependencies come from the binaries (dpkg-shlibdeps). With lintian installed, the packages are
# checked and any error or warning fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build-deb}
bash "$top/scripts/install-deps.sh" --package
# Debian's own compiler and linker flags, with every hardening feature.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$top" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" -DORVIAL_TESTS=OFF -DORVIAL_BENCHMARKS=OFF >/dev/null
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake --build "$out" -j"$jobs"
rm -f "$out"/*.deb
(cd "$out" && cpack -G DEB >/dev/null)
debs=("$out"/*.deb)
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "${debs[@]}"
fi
printf '%s\n' "${debs[@]}"
