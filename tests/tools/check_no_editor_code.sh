#!/usr/bin/env bash
# Fails when the program holds any function or variable the editor's library defines for itself:
# its strong definitions (text, data, bss), not the inline code it shares with the GS library.
#   check_no_editor_code.sh NM PROGRAM EDITOR_LIBRARY
set -euo pipefail
nm=$1 program=$2 library=$3

defined() {
  "$nm" -C --defined-only "$@" 2>/dev/null | awk '$2 ~ /^[TDBR]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort -u
}

own=$(defined "$library")
if [ -z "$own" ]; then
  echo "no definitions read from $library" >&2
  exit 1
fi
found=$(comm -12 <(echo "$own") <("$nm" -C --defined-only "$program" | awk '{ $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort -u))
if [ -n "$found" ]; then
  echo "$program holds the editor's code:" >&2
  echo "$found" >&2
  exit 1
fi
