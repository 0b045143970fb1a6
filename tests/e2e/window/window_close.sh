#!/usr/bin/env bash
# Starts the game in a window on a virtual X display, closes it while it runs (the quit
# request SDL turns a SIGTERM into, as a window manager's close does), and checks that the
# store was flushed and the process exited 0.
# usage: window_close.sh GAME OUTDIR
set -u
game=$1 out=$2
if ! command -v xvfb-run >/dev/null; then
    echo "SKIP: xvfb-run is not installed (scripts/deps.sh installs xvfb)"; exit 77
fi
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*"; [ -f "$out/game.log" ] && cat "$out/game.log"; exit 1; }
store="$out/store.txt"

# The game's own pid, not xvfb-run's: the shell records it and becomes the game.
xvfb-run -a sh -c 'echo $$ > "$1"; shift; exec "$@"' sh "$out/pid" \
    "$game" --store "$store" --trace "$out/trace.jsonl" --dump-store --screenshot "$out/at-close.png" \
    >"$out/game.out" 2>"$out/game.log" &
runner=$!

# Wait until the game has been on screen for a while: its trace shows it launched and a
# couple of seconds have passed.
for _ in $(seq 1 100); do
    [ -s "$out/pid" ] && [ -s "$out/trace.jsonl" ] && break
    sleep 0.1
done
[ -s "$out/pid" ] || fail "the game did not start"
sleep 2
pid=$(cat "$out/pid")
kill -0 "$pid" 2>/dev/null || fail "the game ended before it was closed"
kill -TERM "$pid"

# Give it a generous while to shut down; a hang is a failure.
for _ in $(seq 1 200); do
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$runner" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null
    fail "the game did not exit after the close"
fi
wait "$runner"
rc=$?
cat "$out/game.log"
[ "$rc" -eq 0 ] || fail "exit status $rc after closing the window"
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
echo "store after close: $keys keys"
[ "$keys" -gt 0 ] || fail "the store holds no keys"
printf '%s\n' "$dump" | grep -q '^firstLoad=true$' || fail "firstLoad=true is missing from the store"
echo "PASS"
