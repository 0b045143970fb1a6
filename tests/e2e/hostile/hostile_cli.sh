#!/usr/bin/env bash
# usage: hostile_cli.sh GAME OUTDIR CASE
set -u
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
    for attempt in 1 2 3; do
        rm -f "$out/store.txt" "$out/trace.jsonl"
        "$game" --headless --seconds 86400 --store "$out/store.txt" --trace "$out/trace.jsonl" --dump-store \
            >"$out/run.out" 2>"$out/run.log" &
        pid=$!
        for _ in $(seq 1 200); do
            [ -s "$out/trace.jsonl" ] && break
            sleep 0.05
        done
        sleep "0.$((attempt * 3))"
        kill -TERM "$pid"
        wait "$pid"
        rc=$?
        [ "$rc" -eq 143 ] || fail "exit status $rc after SIGTERM, expected 143"
        grep -q 'stopped by TERM; saving and exiting' "$out/run.log" || fail "no message on stderr"
        grep -q 'ERROR: AddressSanitizer\|runtime error' "$out/run.log" && fail "a sanitizer report"
        grep -q '^firstLoad=true$' "$out/run.out" || fail "the run's finish (store dump) did not happen"
        head -n 1 "$out/store.txt" | grep -q '^# shaadi-saga store' || fail "the store was not saved"
        dump=$("$game" --headless --seconds 0 --store "$out/store.txt" --dump-store 2>"$out/readback.log") ||
            fail "reading the store back failed"
        grep -qi 'damaged' "$out/readback.log" && fail "the saved store is damaged"
        printf '%s\n' "$dump" | grep -q '^firstLoad=true$' || fail "the saved store lacks its keys"
    done
    ;;
*) fail "unknown case $case" ;;
esac
echo PASS
