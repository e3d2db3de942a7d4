#!/usr/bin/env bash
# Fails when any of the files names the library among what it needs at load time (NEEDED), so a
# library meant to be bound on first use cannot creep back into every program that lists devices.
#   check_not_needed.sh READELF LIBRARY FILE...
set -euo pipefail
readelf=$1 library=$2
shift 2
status=0
for file in "$@"; do
  needed=$("$readelf" -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  # A file whose dynamic section reads empty proves nothing either way.
  if [ -z "$needed" ]; then
    echo "$file: no NEEDED entries read" >&2
    status=1
  elif grep -q "^$library" <<<"$needed"; then
    echo "$file needs $(grep "^$library" <<<"$needed" | tr '\n' ' ')at load time" >&2
    status=1
  fi
done
exit $status
