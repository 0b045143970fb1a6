#!/usr/bin/env bash
# A tablet-sized window (--scale 2: 1536 x 2048) draws the frame at its own pixel size with the
# 2x art, unstretched: what it presents is the headless --scale 2 frame of the same moment.
# usage: window_scale2.sh GAME PNG_PROBE OUTDIR
set -u
game=$1 probe=$2 out=$3
seconds=${SAGA_WINDOW_SECONDS:-3}
if ! command -v xvfb-run >/dev/null; then
    echo "SKIP: xvfb-run is not installed (scripts/deps.sh installs xvfb)"; exit 77
fi
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*"; exit 1; }

SAGA_FIXED_STEP=1 xvfb-run -a -s "-screen 0 1600x2100x24" "$game" --scale 2 --seconds "$seconds" \
    --store "$out/window-store.txt" --screenshot "$out/window.png" >"$out/window.log" 2>&1
rc=$?
cat "$out/window.log"
[ "$rc" -eq 0 ] || fail "the windowed game exited with status $rc"
"$game" --headless --scale 2 --seconds "$seconds" --store "$out/headless-store.txt" \
    --screenshot "$out/headless.png" >"$out/headless.log" 2>&1 || fail "the headless run failed"

read -r w h lit < <("$probe" "$out/window.png") || fail "cannot read the window screenshot"
echo "window screenshot: ${w}x${h}, lit share $lit"
[ "$w" -eq 1536 ] && [ "$h" -eq 2048 ] || fail "the window presented ${w}x${h}, not 1536x2048"
read -r mean close < <("$probe" diff "$out/headless.png" "$out/window.png")
echo "window against headless: mean channel difference $mean, share of matching pixels $close"
# Both are the same renderer's pixels at the same size: anything but a near match is a stretch
# or the wrong art.
awk -v m="$mean" -v c="$close" 'BEGIN { exit !(m < 0.5 && c > 0.995) }' || fail "the window's picture is not the 2x frame"
echo "PASS"
