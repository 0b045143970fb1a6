#!/usr/bin/env bash
# CPU per settled second of the main menu, the level selection and every level's first screen
# in the desktop window under a virtual X display, beside the still-picture program in the
# same run. Each screen is reached by touch through the level selection (a locked level through
# its rewarded video), left alone to settle, then measured.
# usage: bench/window_levels.sh BUILD_DIR [MEASURE_SECONDS] [PARALLEL]
set -eu
build=$1 measure=${2:-6} parallel=${3:-4}
here=$(cd "$(dirname "$0")" && pwd)
game=$build/shaadi-saga still=$build/bench/still_picture
work=$(mktemp -d)
locked=" 3 6 9 12 15 "
settle_after=8  # seconds after the last touch

# Writes the script reaching screen $1 (menu, 0 = selection, 1..15) and prints its length in seconds.
reach() {
    local s=$work/$1.script t=0
    : >"$s"
    if [ "$1" = menu ]; then echo 0; return; fi
    printf 'wait 4.6\ntap 384 150\nwait 4.4\n' >>"$s"; t=9
    if [ "$1" -gt 0 ]; then
        for _ in $(seq $(($1 - 1))); do printf 'tap 700 512\nwait 1.5\n' >>"$s"; t=$((t + 2)); done
        printf 'tap 384 512\n' >>"$s"
        if [[ $locked == *" $1 "* ]]; then
            printf 'wait 0.9\ntap 258 366\nwait 8\ntap 384 512\n' >>"$s"; t=$((t + 9))
        fi
        t=$((t + 5))  # the loading screen and the page turn
    fi
    # A run ends with its script: keep it going through the measurement.
    printf 'wait %d\n' $((settle_after + measure + 10)) >>"$s"
    echo $t
}

measure_one() {
    local name=$1 prog=$2 script=$3 settle=$4
    local out
    out=$(bash "$here/window_cpu.sh" "$prog" "$script" "$settle" "$measure" | sed 's/.*: //')
    echo "$name $out" >"$work/$name.result"
}

screens=(menu 0 $(seq 1 15))
measure_one anchor_before "$still" "" 4 &
running=1
sleep 3
for sc in "${screens[@]}"; do
    t=$(reach "$sc")
    script=$work/$sc.script
    [ "$sc" = menu ] && script=""
    measure_one "$sc" "$game" "$script" $((t + settle_after)) &
    running=$((running + 1))
    sleep 3  # xvfb-run -a picks its display number racily
    if [ "$running" -ge "$parallel" ]; then wait -n; running=$((running - 1)); fi
done
wait
measure_one anchor_after "$still" "" 4

printf '| screen | CPU of one core |\n|---|---|\n'
for name in anchor_before menu 0 $(seq 1 15) anchor_after; do
    case $name in
        menu) label="main menu" ;; 0) label="level selection" ;;
        anchor_before) label="still picture (before)" ;; anchor_after) label="still picture (after)" ;;
        *) label="level $name" ;;
    esac
    printf '| %s | %s |\n' "$label" "$(cut -d' ' -f2- "$work/$name.result")"
done
rm -rf "$work"
