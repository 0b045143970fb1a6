#!/usr/bin/env bash
# Builds the release preset and starts the game in a window (--web: in the browser).
# Options after the script name are passed to the game (see --help); relative paths in them
# are taken from the folder you run this from.
set -euo pipefail
repo="$(cd "$(dirname "$0")" && pwd)"
build="${SAGA_PLAY_BUILD:-$repo/build/release}"

# A first release build without a compiler cache: about 300 CPU seconds of compiling, shared
# by the cores, then the asset pack (9 s here). Measured with GCC 12 on x86-64.
kCompileCpuSeconds=300
kPackSeconds=15

# Builds the release preset (one target, or everything): ninja's progress on one line that
# updates in place, the whole output kept in the build folder's build.log, its end shown when
# the build fails. The first build says what it is doing and roughly how long it takes.
build_release() {
    local made=$1; shift
    mkdir -p "$build"
    local log="$build/build.log" began=$SECONDS
    if [ ! -e "$made" ]; then
        local cores minutes
        cores=$(nproc)
        minutes=$(( (kCompileCpuSeconds / cores + kPackSeconds + 59) / 60 ))
        echo "Building Shaadi Saga for the first time: about $minutes minute$([ "$minutes" -eq 1 ] || echo s) on $cores core$([ "$cores" -eq 1 ] || echo s)" \
             "(the engine, the game and its asset pack). Later starts rebuild only what changed." >&2
    fi
    (cd "$repo" && cmake --preset release -B "$build" >"$log" 2>&1) || { tail -n 20 "$log" >&2; return 1; }
    local tty=false width=80
    if [ -t 2 ]; then
        tty=true
        width=$(( $(tput cols 2>/dev/null || echo 80) - 1 ))
        [ "$width" -ge 20 ] || width=79
    fi
    local rc=0
    (cd "$repo" && cmake --build "$build" -j"$(nproc)" "$@" 2>&1) | tee -a "$log" | while IFS= read -r line; do
        if $tty && [[ "$line" == \[*/*\]* ]]; then printf '\r\033[K%s' "${line:0:$width}" >&2; fi
    done || rc=$?
    if $tty; then printf '\r\033[K' >&2; fi
    if [ "$rc" -ne 0 ]; then
        tail -n 40 "$log" >&2
        echo "The build failed; its whole output is in $log" >&2
        return 1
    fi
    [ -e "$made" ] && [ $((SECONDS - began)) -ge 10 ] && echo "Built in $((SECONDS - began)) s." >&2
    return 0
}
if [ "${1:-}" = "--web" ]; then
    # The browser version: built with Emscripten from the release build's asset pack, then
    # served on this machine only. ./play.sh --web [--port N]
    shift
    port=8000
    while [ $# -gt 0 ]; do
        case "$1" in
            --port) [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 65535 ] || {
                        echo "play.sh --web: --port needs a port number (1-65535)" >&2; exit 2; }
                    port="$2"; shift 2 ;;
            *) echo "play.sh --web: unknown option $1 (only --port N)" >&2; exit 2 ;;
        esac
    done
    . "$repo/scripts/deps.sh"
    saga_need_packages emscripten python3 || exit 1
    build_release "$build/pack/.stamp" --target asset_pack web_icon_files || exit 1
    "$repo/web/build.sh" "$build/pack" "$build/web-icons" "$repo/build/web"
    # Only the page's own files (dist/), never the build tree around them.
    exec python3 "$repo/web/serve.py" "$repo/build/web/dist" "$port"
fi
if [ -n "${SAGA_PLAY_EXE:-}" ]; then
    # An executable already built (another preset, a test): play that one, build nothing.
    exe="$SAGA_PLAY_EXE"
else
    . "$repo/scripts/deps.sh"
    saga_need_packages || exit 1
    exe="$build/shaadi-saga"
    build_release "$exe" || exit 1
fi
for a in "$@"; do
    case "$a" in --help|-h|--headless) exec "$exe" "$@" ;; esac
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # A mistyped option or path is reported first, as the game itself would.
    "$exe" --check "$@" || exit $?
    echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset), so no window can open." >&2
    echo "Run the game headless instead, for example:" >&2
    echo "  $exe --headless --seconds 10 --screenshot menu.png" >&2
    echo "or under a virtual display:" >&2
    echo "  xvfb-run -a $exe" >&2
    exit 1
fi
exec "$exe" "$@"
