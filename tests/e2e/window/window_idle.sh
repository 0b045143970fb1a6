#!/usr/bin/env bash
# A still picture is presented once and then left alone; a moving one is presented every
# frame. Read from the window's own frame statistics, under a virtual X display.
# usage: window_idle.sh PATTERN_APP OUTDIR
set -u
app=$1 out=$2
if ! command -v xvfb-run >/dev/null; then
    echo "SKIP: xvfb-run is not installed (scripts/deps.sh installs xvfb)"; exit 77
fi
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*"; exit 1; }

# run NAME SECONDS [MOVE_AFTER] -> prints "frames presented"
run() {
    local name=$1 seconds=$2
    env ${3:+PATTERN_MOVE_AFTER=$3} SAGA_FIXED_STEP=1 SAGA_WINDOW_STATS=1 \
        xvfb-run -a "$app" --seconds "$seconds" --store "$out/$name-store.txt" >"$out/$name.log" 2>&1 ||
        fail "$name: exit status $?"
    cat "$out/$name.log" >&2
    sed -n 's/^window: \([0-9]*\) frames in .*, \([0-9]*\) presented .*/\1 \2/p' "$out/$name.log"
}

read -r frames presented < <(run still 2) || fail "no statistics from the still run"
echo "still picture: $presented of $frames frames presented"
[ "$frames" -ge 110 ] || fail "only $frames frames ticked in 2 s"
[ "$presented" -ge 1 ] && [ "$presented" -le 3 ] || fail "a still picture was presented $presented times"

# Still for 1 s, then moving for 1 s: the second second is presented frame by frame.
read -r frames presented < <(run moving 2 1) || fail "no statistics from the moving run"
echo "still then moving: $presented of $frames frames presented"
[ "$presented" -ge 58 ] && [ "$presented" -le 64 ] || fail "expected about 61 presented frames, got $presented"
echo "PASS"
