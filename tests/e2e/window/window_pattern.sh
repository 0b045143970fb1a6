#!/usr/bin/env bash
# Shows a picture of known colours in a real window on a virtual X display and reads the
# colours back from what the window presented.
# usage: window_pattern.sh PATTERN_APP PNG_PROBE OUTDIR
set -u
app=$1 probe=$2 out=$3
if ! command -v xvfb-run >/dev/null; then
    echo "SKIP: xvfb-run is not installed (scripts/deps.sh installs xvfb)"; exit 77
fi
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*"; exit 1; }

# No window manager, so no borders: the window is the full 1240-pixel height at 3:4, a
# stretch of the 768 x 1024 frame.
xvfb-run -a -s "-screen 0 1400x1240x24" "$app" --seconds 1 --store "$out/store.txt" \
    --screenshot "$out/window.png" >"$out/window.log" 2>&1
rc=$?
cat "$out/window.log"
[ "$rc" -eq 0 ] || fail "exit status $rc"
read -r w h lit < <("$probe" "$out/window.png") || fail "no readable screenshot"
echo "window screenshot ${w}x${h}"
[ "$w" -eq 930 ] && [ "$h" -eq 1240 ] || fail "expected a 930x1240 window on a 1240-pixel screen"

# point (fractions of the picture), expected colour, tolerance per channel. The placeholder
# images shade from top to bottom and carry a label, so the points avoid labels and edges.
check() {
    read -r r g b < <("$probe" "$out/window.png" "$1" "$2")
    awk -v r="$r" -v g="$g" -v b="$b" -v R="$3" -v G="$4" -v B="$5" -v T="$6" 'function abs(x) { return x < 0 ? -x : x }
        BEGIN { exit !(abs(r-R) <= T && abs(g-G) <= T && abs(b-B) <= T) }' ||
        fail "at ($1, $2) the window shows $r $g $b, not $3 $4 $5"
    echo "  ($1, $2): $r $g $b"
}
check 0.25 0.50  48 128 224  8   # the middle of the blue half
check 0.25 0.25  48 128 224  40
check 0.25 0.80  48 128 224  40
check 0.75 0.42 224  64  96  40  # the disc above its label
check 0.75 0.58 224  64  96  40  # and below it
check 0.75 0.10   0   0   0  4   # black around it
check 0.98 0.90   0   0   0  4
check 0.53 0.50   0   0   0  4   # between the half and the disc
# The disc is 288 points across in a 768-point frame: it spans 0.5625 to 0.9375.
check 0.90 0.50 224  64  96  60
check 0.96 0.50   0   0   0  4

# Frame for frame the same picture as the headless runtime draws.
"$app" --headless --seconds 1 --store "$out/headless-store.txt" --screenshot "$out/headless.png" \
    >/dev/null 2>&1 || fail "the headless run failed"
read -r mean close < <("$probe" diff "$out/headless.png" "$out/window.png")
echo "window against headless: mean channel difference $mean, share of matching pixels $close"
awk -v c="$close" -v m="$mean" 'BEGIN { exit !(c > 0.98 && m < 4) }' || fail "the window's picture differs from the frame"
echo "PASS"
