#!/usr/bin/env bash
# check_sample_setups.sh MAKE_SETUPS ORVTOOL SOURCE_DIR — the sample set-ups in examples/setups
# are what the editor's writer makes of their lists today, and each loads in the editor's reader
# as a list of as many entries as its header counts, without a word on standard error.
set -uo pipefail
maker=$1
orvtool=$2
samples=$3/examples/setups
work=$(mktemp -d -t orvsamples.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FEHLER: $*" >&2
    failures=$((failures + 1))
}

"$maker" "$work" || fail "make_setups endet mit $?"
made=$(cd "$work" && ls)
kept=$(cd "$samples" && ls -- *.orv)
[ "$made" = "$kept" ] || fail "make_setups schreibt \"$made\", im Ordner liegen \"$kept\""
for name in $kept; do
    f=$samples/$name
    cmp -s "$work/$name" "$f" || fail "$name ist nicht, was make_setups schreibt"
    count=$(od -An -t d2 -j 2 -N 2 --endian=little "$f" | tr -d ' ')
    size=$(stat -c %s "$f")
    [ "$count" -gt 0 ] && [ "$size" -eq $((4 + 34 * count)) ] ||
        fail "$name: $count Einträge, aber $size Bytes"
    rows=$("$orvtool" list "$f" 2>"$work/stderr") || fail "orvtool list $name endet mit $?"
    [ -s "$work/stderr" ] && fail "orvtool list $name meldet: $(cat "$work/stderr")"
    [ "$(printf '%s\n' "$rows" | grep -c .)" -eq "$count" ] ||
        fail "orvtool list $name zeigt nicht $count Zeilen: $rows"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures Fehler" >&2
    exit 1
fi
echo "Beispiele in Ordnung: $kept"
