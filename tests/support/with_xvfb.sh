#!/usr/bin/env bash
# with_xvfb.sh [--wm openbox] CMD ARGS... — runs CMD on a private X server (Xvfb, no window
# manager unless --wm names one) through the toolkit's X back-end, and stops the server (and the
# window manager) afterwards. Exits with CMD's status, or 77 (a skipped test) with a message when
# Xvfb or the window manager is not installed or does not start.
set -uo pipefail

wm=""
if [ "${1:-}" = "--wm" ]; then
    wm=${2:-}
    shift 2
    if ! command -v "$wm" >/dev/null; then
        echo "$wm fehlt: Test übersprungen" >&2
        exit 77
    fi
fi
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
manager=""
stop_server() {
    [ -n "$manager" ] && kill -TERM "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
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

if [ -n "$wm" ]; then
    # Its own configuration folder, so nothing of the user's reaches it.
    XDG_CONFIG_HOME="$dir" DISPLAY=":$number" "$wm" >"$dir/wm.log" 2>&1 &
    manager=$!
    # Running once it has claimed the screen: the root window names its check window.
    for _ in $(seq 100); do
        DISPLAY=":$number" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
            break
        kill -0 "$manager" 2>/dev/null || break
        sleep 0.1
    done
    if ! kill -0 "$manager" 2>/dev/null; then
        echo "$wm ist nicht gestartet: Test übersprungen" >&2
        cat "$dir/wm.log" >&2
        exit 77
    fi
fi

env -u WAYLAND_DISPLAY DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$@"
