#!/usr/bin/env bash
# usage: hostile_cli.sh GAME OUTDIR CASE
set -u
# Job control: the game gets SIGINT with its default action, as from a terminal, not the
# ignored SIGINT of a plain background job.
set -m
game=$1 out=$2 case=$3
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*"; for f in "$out"/*.log; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done; exit 1; }

case $case in
hang_values)
    # Each would keep a headless run going for ever (or for an age): refused at once, exit 2.
    for v in inf -inf nan 1e308 86401; do
        timeout 20 "$game" --headless --seconds "$v" --store "$out/store.txt" >/dev/null 2>"$out/seconds.log"
        rc=$?
        [ "$rc" -eq 2 ] || fail "--seconds $v: exit status $rc, expected 2"
        grep -q -- '--seconds needs a number of seconds from 0 to 86400' "$out/seconds.log" || fail "--seconds $v: no message"
    done
    for line in "wait 1e308" "wait inf" "drag 1 2 3 4 1e308" "wait 4000"; do
        printf 'wait 0.1\n%s\n' "$line" > "$out/hang.script"
        timeout 20 "$game" --headless --script "$out/hang.script" --store "$out/store.txt" >/dev/null 2>"$out/script.log"
        rc=$?
        [ "$rc" -eq 2 ] || fail "script '$line': exit status $rc, expected 2"
        grep -q "hang.script:2: " "$out/script.log" || fail "script '$line': the message does not name the line"
    done
    ;;
sigterm)
    # A termination request during the run: the frame under way ends, then the run's own
    # finish saves and reports, with nothing freed under it (ASan would say so on stderr).
    # The handlers are in place before the trace is opened, so the first trace line is the
    # moment a request is sure to be caught: each signal is sent at a point the trace shows,
    # never after a sleep. The run is a day of game time, far longer than any wait here.
    for step in TERM:ready INT:running HUP:running; do
        sig=${step%%:*} when=${step#*:}
        rm -f "$out/store.txt" "$out/trace.jsonl"
        "$game" --headless --seconds 86400 --store "$out/store.txt" --trace "$out/trace.jsonl" --dump-store \
            >"$out/run.out" 2>"$out/run.log" &
        pid=$!
        until [ -s "$out/trace.jsonl" ] && { [ "$when" = ready ] || grep -q '"type":"scene"' "$out/trace.jsonl"; }; do
            kill -0 "$pid" 2>/dev/null || fail "$sig: the game ended before the trace showed it $when"
            sleep 0.01
        done
        kill -"$sig" "$pid" || fail "$sig: the game ended before the signal"
        wait "$pid"
        rc=$?
        want=$((128 + $(kill -l "$sig")))
        [ "$rc" -eq "$want" ] || fail "exit status $rc after SIG$sig, expected $want"
        grep -q "stopped by $sig; saving and exiting" "$out/run.log" || fail "$sig: no message on stderr"
        grep -q 'ERROR: AddressSanitizer\|runtime error' "$out/run.log" && fail "$sig: a sanitizer report"
        grep -q '^firstLoad=true$' "$out/run.out" || fail "$sig: the run's finish (store dump) did not happen"
        head -n 1 "$out/store.txt" | grep -q '^# shaadi-saga store' || fail "$sig: the store was not saved"
        dump=$("$game" --headless --seconds 0 --store "$out/store.txt" --dump-store 2>"$out/readback.log") ||
            fail "$sig: reading the store back failed"
        grep -qi 'damaged' "$out/readback.log" && fail "$sig: the saved store is damaged"
        printf '%s\n' "$dump" | grep -q '^firstLoad=true$' || fail "$sig: the saved store lacks its keys"
    done
    ;;
*) fail "unknown case $case" ;;
esac
echo PASS
