#!/usr/bin/env bash
# suite_beside_jack_churn.sh [RUNS] [BUILD] — runs the test suite RUNS times (default 20) from
# BUILD (default build/) while another JACK server starts and stops beside it every second or
# two, as a second user's or a test's would, and prints how many runs passed. A stopping server
# deletes JACK's shared database under every running client; the suite must not notice.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-20}
build=${2:-$top/build}
work=$(mktemp -d -t orvchurn.XXXXXX)
kept=$(mktemp -d -t orvchurn-failed.XXXXXX) # the logs of failed runs stay here
churn_pid=""

stop_churn() {
    if [ -n "$churn_pid" ]; then
        kill -TERM "$churn_pid" 2>/dev/null
        wait "$churn_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap stop_churn EXIT
trap 'exit 130' INT

# The churning server: started, given a moment, stopped with SIGINT (never killed: a client
# inside jack_client_open could leave the database locked).
churn() {
    local name="orvchurn-$$" server=""
    trap '[ -n "$server" ] && kill -INT "$server" 2>/dev/null; wait; exit 0' TERM
    local cycles=0
    while :; do
        jackd --no-realtime -n "$name" -d dummy >/dev/null 2>&1 &
        server=$!
        sleep "1.$((RANDOM % 10))"
        kill -INT "$server" 2>/dev/null
        wait "$server" 2>/dev/null
        server=""
        cycles=$((cycles + 1))
        echo "$cycles" >"$work/cycles"
        sleep "0.$((RANDOM % 10))"
    done
}
churn &
churn_pid=$!

passed=0
for run in $(seq "$runs"); do
    start=$(date +%s)
    if ctest --test-dir "$build" --output-on-failure -j"$(nproc)" -LE live >"$work/plain.log" 2>&1 &&
        ctest --test-dir "$build" --output-on-failure -L live >"$work/live.log" 2>&1; then
        passed=$((passed + 1))
        echo "run $run: passed ($(($(date +%s) - start)) s)"
    else
        echo "run $run: FAILED ($(($(date +%s) - start)) s)"
        grep -h -E '\(Failed\)|\(Timeout\)|\*\*\*' "$work/plain.log" "$work/live.log" | head -n 10
        cp "$work/plain.log" "$kept/run$run-plain.log"
        cp "$work/live.log" "$kept/run$run-live.log" 2>/dev/null
    fi
done
echo "server stops beside the suite: $(cat "$work/cycles" 2>/dev/null || echo 0)"
echo "$passed of $runs runs passed"
[ "$passed" -eq "$runs" ] && rmdir "$kept" || echo "logs of the failed runs: $kept"
