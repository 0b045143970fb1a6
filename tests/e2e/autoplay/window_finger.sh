#!/usr/bin/env bash
# The autoplay in a window shows its finger: just after its first touch in level 1 (the carpet
# tool at design (85, 100)) the window's picture has the ring there, and the headless frame of
# the same moment has none; away from the finger the two agree.
# usage: window_finger.sh GAME PNG_PROBE OUTDIR
set -u
game=$1 probe=$2 out=$3
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*"; exit 1; }
seconds=12.7
SAGA_FIXED_STEP=1 SDL_VIDEODRIVER=offscreen "$game" --autoplay --seconds $seconds --store "$out/w.txt" \
    --screenshot "$out/window.png" >"$out/window.log" 2>&1 || { cat "$out/window.log"; fail "the window run failed"; }
"$game" --headless --autoplay --seconds $seconds --store "$out/h.txt" --screenshot "$out/headless.png" \
    >"$out/headless.log" 2>&1 || fail "the headless run failed"
# Points as fractions of the frame: on the ring (23 units right of the finger), and far away.
ring="0.1406 0.8219" far="0.75 0.45"
read -r wr wg wb hr hg hb < <(echo "$("$probe" "$out/window.png" $ring) $("$probe" "$out/headless.png" $ring)")
read -r fr fg fb gr gg gb < <(echo "$("$probe" "$out/window.png" $far) $("$probe" "$out/headless.png" $far)")
echo "on the ring: window $wr $wg $wb, headless $hr $hg $hb; far: window $fr $fg $fb, headless $gr $gg $gb"
d() { echo $(( ($1 > $2 ? $1 - $2 : $2 - $1) )); }
ring_diff=$(( $(d "$wr" "$hr") + $(d "$wg" "$hg") + $(d "$wb" "$hb") ))
far_diff=$(( $(d "$fr" "$gr") + $(d "$fg" "$gg") + $(d "$fb" "$gb") ))
[ "$ring_diff" -ge 90 ] || fail "no finger ring in the window (difference $ring_diff)"
[ "$far_diff" -le 30 ] || fail "the window and the headless frame differ away from the finger ($far_diff)"
echo "finger ring shown (difference $ring_diff), elsewhere alike ($far_diff)"
