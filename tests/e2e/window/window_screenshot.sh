#!/usr/bin/env bash
# Runs the game in a real window on a virtual X display for a few seconds of game time, saves
# what the window presented, and checks it against the headless frame of the same moment.
# usage: window_screenshot.sh GAME PNG_PROBE OUTDIR
set -u
game=$1 probe=$2 out=$3
seconds=${SAGA_WINDOW_SECONDS:-5}
if ! command -v xvfb-run >/dev/null; then
    echo "SKIP: xvfb-run is not installed (scripts/deps.sh installs xvfb)"; exit 77
fi
rm -rf "$out" && mkdir -p "$out/assets"
fail() { echo "FAIL: $*"; exit 1; }

# Images the game names but the placeholder pack lacks would leave the frame black, and a
# black frame proves nothing about the window: give each one a bright stand-in.
"$game" --headless --seconds "$seconds" --store "$out/probe-store.txt" --trace "$out/probe-trace.jsonl" \
    >/dev/null 2>&1 || fail "the headless probe run failed"
grep -o 'image not found: [^"]*' "$out/probe-trace.jsonl" | sed 's/^image not found: //' | sort -u |
while read -r name; do
    case "$name" in */*|*..*) continue ;; esac
    colour=$(printf '%06x' $(( $(printf '%s' "$name" | cksum | cut -d' ' -f1) % 0xcfcfcf + 0x303030 )))
    "$probe" make "$out/assets/$name" 240 160 "$colour" || fail "cannot make a stand-in for $name"
done
echo "stand-in images: $(ls "$out/assets" | wc -l)"

# A screen larger than the design size, so the window stretches the frame.
# Fixed steps, so the window's last frame is the same moment of game time as the headless one.
SAGA_FIXED_STEP=1 xvfb-run -a -s "-screen 0 1600x1300x24" "$game" --seconds "$seconds" --assets "$out/assets" --store "$out/window-store.txt" \
    --trace "$out/window-trace.jsonl" --screenshot "$out/window.png" >"$out/window.log" 2>&1
rc=$?
cat "$out/window.log"
[ "$rc" -eq 0 ] || fail "the windowed game exited with status $rc"
[ -s "$out/window.png" ] || fail "no screenshot from the window"

"$game" --headless --seconds "$seconds" --assets "$out/assets" --store "$out/headless-store.txt" \
    --screenshot "$out/headless.png" >"$out/headless.log" 2>&1 || fail "the headless run failed"
[ -s "$out/headless.png" ] || fail "no screenshot from the headless run"

read -r w h lit < <("$probe" "$out/window.png") || fail "cannot read the window screenshot"
echo "window screenshot: ${w}x${h}, lit share $lit"
# As large as fits the 1300-pixel screen, at the design's 3:4.
[ "$h" -gt 1024 ] && [ "$h" -le 1300 ] || fail "window height $h is not the largest that fits"
[ $(( w * 4 - h * 3 )) -le 4 ] && [ $(( h * 3 - w * 4 )) -le 4 ] || fail "window ${w}x${h} is not 3:4"
read -r _ _ headless_lit < <("$probe" "$out/headless.png")
if awk -v l="$headless_lit" 'BEGIN { exit !(l > 0.05) }'; then
    awk -v l="$lit" 'BEGIN { exit !(l > 0.05) }' || fail "the window showed black where the game draws (lit share $lit)"
else
    # window_pattern.sh checks known colours; here only the match with the headless frame counts.
    echo "NOTE: the game's frame at ${seconds} s is black even with stand-in images"
fi

read -r mean close < <("$probe" diff "$out/headless.png" "$out/window.png")
echo "window against headless: mean channel difference $mean, share of matching pixels $close"
awk -v c="$close" 'BEGIN { exit !(c > 0.9) }' || fail "the window's picture is not the game's frame"

# A few fixed points, as fractions of the picture, must match colour for colour.
# Away from the squashed band's edges (y = 0.1 and 0.9 of the frame), where resampling blurs.
points="0.5 0.5 0.1 0.15 0.9 0.15 0.1 0.85 0.9 0.85 0.5 0.2 0.5 0.8"
paste <("$probe" "$out/headless.png" $points) <("$probe" "$out/window.png" $points) |
while read -r r1 g1 b1 r2 g2 b2; do
    echo "  headless $r1 $g1 $b1   window $r2 $g2 $b2"
done
mismatches=$(paste <("$probe" "$out/headless.png" $points) <("$probe" "$out/window.png" $points) |
    awk 'function abs(x) { return x < 0 ? -x : x }
         { if (abs($1-$4) > 24 || abs($2-$5) > 24 || abs($3-$6) > 24) n++ } END { print n + 0 }')
[ "$mismatches" -le 1 ] || fail "$mismatches of 7 probe points differ between window and headless"
echo "PASS"
