#!/usr/bin/env bash
# Launch to first present of the game beside the minimal SDL2 program, under a virtual X
# display: bench/launch/launch.sh [ROUNDS] [GAME OPTIONS...]  (from a built bench preset);
# SAGA_LAUNCH_SCREEN=WxH sets the display's size (default 1280x1024: a 1x window).
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${SAGA_BENCH_BUILD:-$here/build/bench}
rounds=${1:-15}
shift || true
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
exec xvfb-run -a -s "-screen 0 ${SAGA_LAUNCH_SCREEN:-1280x1024}x24" "$build/bench/launch_bench" "$rounds" "$build/shaadi-saga" \
    "$build/bench/minimal_window" "$@"
