#!/usr/bin/env bash
# with_xvfb.sh CMD ARGS... — runs CMD on a private X server (Xvfb, no window manager) through the
# toolkit's X back-end, and stops the server afterwards. Exits with CMD's status, or 77 (a
# skipped test) with a message when Xvfb is not installed or does not start.
set -uo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 CMD ARGS..." >&2
    exit 2
fi
if ! command -v Xvfb >/dev/null; then
    echo "Xvfb fehlt (Paket xvfb): Test übersprungen" >&2
    exit 77
fi

dir=$(mktemp -d -t orvxvfb.XXXXXX)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$dir/display" 2>"$dir/log" &
server=$!
stop_server() {
    kill -TERM "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$dir"
}
trap stop_server EXIT

number=""
for _ in $(seq 100); do
    number=$(head -n1 "$dir/display" 2>/dev/null)
    [ -n "$number" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$number" ]; then
    echo "Xvfb ist nicht gestartet: Test übersprungen" >&2
    cat "$dir/log" >&2
    exit 77
fi

env -u WAYLAND_DISPLAY DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$@"
