#!/usr/bin/env bash
# The desktop window's own CPU share while a screen sits still, under a virtual X display.
# usage: bench/window_cpu.sh GAME [SCRIPT] [SETTLE_SECONDS] [MEASURE_SECONDS]
# Starts the game (optionally playing SCRIPT to reach a screen), waits SETTLE seconds, then
# reads the process's user + system time over MEASURE seconds from /proc. Several may run at
# once: each measures the game started under its own virtual display.
set -eu
game=$1 script=${2:-} settle=${3:-6} measure=${4:-10}
store=$(mktemp -d)/store.txt
args=(--seconds $((settle + measure + 5)) --store "$store")
[ -n "$script" ] && args+=(--script "$script")
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
xvfb-run -a "$game" "${args[@]}" >/dev/null 2>&1 &
runner=$!
# Whether process $1 descends from $2.
descends() {
    local p=$1
    while [ "$p" -gt 1 ]; do
        [ "$p" = "$2" ] && return 0
        p=$(awk '{ print $4 }' "/proc/$p/stat" 2>/dev/null || echo 1)
    done
    return 1
}
pid=""
for _ in $(seq 100); do
    for p in $(pgrep -f "^$game" || true); do
        if descends "$p" "$runner"; then pid=$p; break; fi
    done
    [ -n "$pid" ] && break
    sleep 0.1
done
[ -n "$pid" ] || { echo "the game did not start"; exit 1; }
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
sleep "$settle"
a=$(ticks)
sleep "$measure"
b=$(ticks)
hz=$(getconf CLK_TCK)
awk -v a="$a" -v b="$b" -v hz="$hz" -v s="$measure" 'BEGIN { printf "cpu share of one core: %.2f %%\n", 100 * (b - a) / hz / s }'
wait "$runner" || true
