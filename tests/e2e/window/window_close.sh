#!/usr/bin/env bash
# Starts the game in a window on a virtual X display and asks it to stop while it runs, by
# SIGTERM, SIGINT and SIGHUP in turn: each time the frame under way finishes, the store is
# flushed, the run says why it stopped, and the exit status is 128 + the signal.
# usage: window_close.sh GAME OUTDIR
set -u
# Job control: the game gets SIGINT with its default action, as from a terminal, not the
# ignored SIGINT of a plain background job.
set -m
game=$1 out=$2
if ! command -v xvfb-run >/dev/null; then
    echo "SKIP: xvfb-run is not installed (scripts/deps.sh installs xvfb)"; exit 77
fi
fail() { echo "FAIL: $*"; [ -f "$out/game.log" ] && cat "$out/game.log"; exit 1; }
for sig in TERM INT HUP; do
    rm -rf "$out" && mkdir -p "$out"
    store="$out/store.txt"

    # The game's own pid, not xvfb-run's: the shell records it and becomes the game.
    xvfb-run -a sh -c 'echo $$ > "$1"; shift; exec "$@"' sh "$out/pid" \
        "$game" --store "$store" --trace "$out/trace.jsonl" --dump-store --screenshot "$out/at-close.png" \
        >"$out/game.out" 2>"$out/game.log" &
    runner=$!

    # Wait until the game runs its frames: its trace shows the first scene.
    for _ in $(seq 1 300); do
        [ -s "$out/pid" ] && grep -q '"type":"scene"' "$out/trace.jsonl" 2>/dev/null && break
        sleep 0.1
    done
    [ -s "$out/pid" ] || fail "the game did not start"
    pid=$(cat "$out/pid")
    kill -"$sig" "$pid" || fail "the game ended before SIG$sig"

    # Give it a generous while to shut down; a hang is a failure.
    for _ in $(seq 1 200); do
        kill -0 "$runner" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$runner" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null
        fail "the game did not exit after SIG$sig"
    fi
    wait "$runner"
    rc=$?
    cat "$out/game.log"
    want=$((128 + $(kill -l "$sig")))
    [ "$rc" -eq "$want" ] || fail "exit status $rc after SIG$sig, expected $want"
    grep -q "stopped by $sig; saving and exiting" "$out/game.log" || fail "no message after SIG$sig"
    # The run's own finish (store flush, dump, screenshot) ran on the close, not just an exit.
    grep -q '^firstLoad=true$' "$out/game.out" || fail "the store dump of the run's finish is missing"
    [ -s "$out/at-close.png" ] || fail "the screenshot of the run's finish is missing"
    [ -s "$store" ] || fail "the store was not written"
    head -n 1 "$store" | grep -q '^# shaadi-saga store' || fail "the store file has no header"
    ls "$out" | grep -q '\.tmp' && fail "a temporary store file was left behind"

    # The engine reads the file back without complaint and finds the keys written at launch.
    dump=$("$game" --headless --seconds 0 --store "$store" --dump-store 2>"$out/readback.log") ||
        fail "reading the store back failed"
    if grep -qi 'damaged\|unreadable\|cannot' "$out/readback.log"; then cat "$out/readback.log"; fail "store damaged"; fi
    keys=$(printf '%s\n' "$dump" | grep -c '=')
    echo "store after SIG$sig: $keys keys"
    [ "$keys" -gt 0 ] || fail "the store holds no keys"
    printf '%s\n' "$dump" | grep -q '^firstLoad=true$' || fail "firstLoad=true is missing from the store"
done
echo "PASS"
