#!/usr/bin/env bash
# with_jackd.sh CMD ARGS... — runs CMD with a private JACK server (dummy driver, no real time)
# and stops the server afterwards, whatever happens. Exits with CMD's status.
#
# The server gets a name of its own, exported as JACK_DEFAULT_SERVER to CMD, so a user's server
# is never touched and several runs can go side by side.
set -uo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 CMD ARGS..." >&2
    exit 2
fi

export JACK_DEFAULT_SERVER="orvtest-$$"
export JACK_NO_START_SERVER=1 # jack_lsp below must not start a server of its own
log=$(mktemp -t orvjackd.XXXXXX)
jackd_pid=""

stop_server() {
    if [ -n "$jackd_pid" ] && kill -0 "$jackd_pid" 2>/dev/null; then
        kill -TERM "$jackd_pid" 2>/dev/null
        for _ in $(seq 50); do
            kill -0 "$jackd_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$jackd_pid" 2>/dev/null
        wait "$jackd_pid" 2>/dev/null
    fi
    rm -f "$log"
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy >"$log" 2>&1 &
jackd_pid=$!

# Wait until the server answers, at most 10 s.
ready=0
for _ in $(seq 100); do
    if ! kill -0 "$jackd_pid" 2>/dev/null; then break; fi
    if jack_lsp >/dev/null 2>&1; then
        ready=1
        break
    fi
    sleep 0.1
done
if [ "$ready" -ne 1 ]; then
    echo "with_jackd.sh: the JACK server '$JACK_DEFAULT_SERVER' did not start:" >&2
    cat "$log" >&2
    exit 1
fi

"$@"
exit $?
