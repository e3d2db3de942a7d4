#!/usr/bin/env bash
# with_jackd.sh CMD ARGS... — runs CMD with a private JACK server (dummy driver, no real time)
# and stops the server afterwards, whatever happens. Exits with CMD's status.
#
# The server gets a name of its own ("orvtest-N"), exported as JACK_DEFAULT_SERVER to CMD, so a
# user's server is never touched and several runs can go side by side; its process id is in
# ORVTEST_JACKD_PID.
set -uo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 CMD ARGS..." >&2
    exit 2
fi

export JACK_NO_START_SERVER=1 # jack_lsp below must not start a server of its own
log=$(mktemp -t orvjackd.XXXXXX)
jackd_pid=""
# Choosing a name and starting its server go one run at a time, under this lock, each user's
# own: another user's file in /tmp cannot be opened for writing.
lock="${TMPDIR:-/tmp}/orvtest-jackd-$(id -u).lock"
choosing=0 # this run holds the lock on descriptor 9

# Stops jackd $1, started under the name $2, and waits for it. A killed server leaves its entry in
# JACK's registry of 8 and its semaphores and sockets behind, and its clients may die inside
# jack_client_open and lock the metadata database every later client on the machine waits on;
# so it is asked, SIGTERM and then SIGINT, for up to 30 s (a server that is removing a client
# that vanished can take a while), and killed only as the very last resort. Then what it leaves
# under its own name goes too; the registry, the shared segments and the database are every
# server's and stay (the next server of the name takes its entry back).
stop_jackd() {
    local pid=$1 name=$2 uid
    uid=$(id -u)
    kill -CONT "$pid" 2>/dev/null # a test may have paused it; a stopped server takes no TERM
    kill -TERM "$pid" 2>/dev/null
    for i in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        if [ "$i" -eq 150 ]; then kill -INT "$pid" 2>/dev/null; fi
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "with_jackd.sh: jackd \"$name\" did not stop within 30 s and is killed" >&2
        # Under the lock (unless this run holds it already), so that no run starts a server of
        # the same name between the kill and the clean-up.
        if [ "$choosing" -ne 1 ]; then
            exec 8>"$lock"
            flock 8
        fi
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        rm -f "/dev/shm/jack_sem.${uid}_${name}_"* "/dev/shm/jack_${name}_${uid}_"*
        if [ "$choosing" -ne 1 ]; then exec 8>&-; fi
        return
    fi
    wait "$pid" 2>/dev/null
}

stop_server() {
    if [ -n "$jackd_pid" ] && kill -0 "$jackd_pid" 2>/dev/null; then
        # jackd 1.9.21 can hang on its way down when told to stop while it is still removing a
        # client that vanished without closing (a test that crashed, say): give it a moment.
        sleep 0.5
        stop_jackd "$jackd_pid" "$JACK_DEFAULT_SERVER"
    fi
    rm -f "$log"
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# JACK keeps at most 8 servers in its registry, and a server that had to be killed leaves its
# entry behind until a server of the same name starts again. So the names come from a small
# set, and names of our own dead servers still registered are tried first to win their entries
# back.
candidates() {
    local registry=/dev/shm/jack-shm-registry
    if [ -r "$registry" ]; then
        tr -c 'a-zA-Z0-9:_-' '\n' <"$registry" | sed -n 's/^jack-[0-9]*:\(orvtest-[0-9]*\):$/\1/p'
    fi
    seq -f 'orvtest-%g' 0 7
}

# Starts jackd under $1; true once it answers, false if it gave up (name taken, no slot).
start_server() {
    export JACK_DEFAULT_SERVER="$1"
    if jack_lsp >/dev/null 2>&1; then return 1; fi # another run has it
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy >"$log" 2>&1 9>&- &
    jackd_pid=$!
    for _ in $(seq 100); do # at most 10 s
        kill -0 "$jackd_pid" 2>/dev/null || break
        if jack_lsp >/dev/null 2>&1; then
            # Make sure it was ours that answered and not a server started under the same name
            # a moment earlier.
            sleep 0.1
            kill -0 "$jackd_pid" 2>/dev/null && return 0
            break
        fi
        sleep 0.1
    done
    stop_jackd "$jackd_pid" "$1"
    jackd_pid=""
    return 1
}

# Two runs starting at the same moment could both take the first free name, and the loser's
# jackd may still be alive when the winner's answers; choosing and starting go one run at a time.
exec 9>"$lock"
flock 9
choosing=1
started=0
for name in $(candidates | awk '!seen[$0]++'); do
    if start_server "$name"; then
        started=1
        break
    fi
done
if [ "$started" -ne 1 ]; then
    echo "with_jackd.sh: no private JACK server could be started; jackd said:" >&2
    cat "$log" >&2
    exit 1
fi
exec 9>&- # the next run may choose now
choosing=0

export ORVTEST_JACKD_PID="$jackd_pid" # for tests of a server that goes away
"$@"
exit $?
