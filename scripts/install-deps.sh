#!/usr/bin/env bash
# install-deps.sh [--tests|--package] — installs the Debian packages that building and running
# need, only those that are missing; with --tests also what the tests, the benchmarks, the
# package check and the format check need; with --package what building the Debian package needs.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libxcb1-dev librtmidi-dev libasound2-dev libjack-jackd2-dev
  fonts-liberation
  libfluidsynth-dev libpulse-dev fluid-soundfont-gm fluid-soundfont-gs
)
if [ "${1:-}" = "--package" ]; then
  packages+=(dpkg-dev file)
fi
if [ "${1:-}" = "--tests" ]; then
  packages+=(
    jackd2
    googletest libgtest-dev libbenchmark-dev
    python3 python3-mido python3-numpy fluidsynth
    openttd-openmsx planetblupi-music-midi
    clang libclang-rt-14-dev clang-format
    desktop-file-utils appstream shared-mime-info libglib2.0-bin man-db file
    time xvfb x11-utils libx11-dev libxtst-dev openbox
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installiere fehlende Pakete: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  # A machine set up with a root password often has no sudo: say what to run instead.
  echo "Ohne sudo können die Pakete nicht installiert werden. Bitte als root ausführen:" >&2
  echo "  su -c 'apt-get install ${missing[*]}'" >&2
  exit 1
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
