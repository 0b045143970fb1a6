#!/usr/bin/env bash
# The window's screenshot at the end of a run, onto a disk that takes none of it: the game
# says why in one line and exits 1.
# usage: window_screenshot_unwritable.sh GAME OUTDIR
set -u
game=$1 out=$2
if ! command -v xvfb-run >/dev/null; then
    echo "SKIP: xvfb-run is not installed (scripts/deps.sh installs xvfb)"; exit 77
fi
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*"; cat "$out/game.log"; exit 1; }
xvfb-run -a "$game" --seconds 1 --store "$out/store.txt" --screenshot /dev/full >"$out/game.out" 2>"$out/game.log"
rc=$?
[ "$rc" -eq 1 ] || fail "exit status $rc, want 1"
grep -q 'could not save the screenshot /dev/full: No space left on device' "$out/game.log" ||
    fail "the reason is not given"
echo "PASS"
