#!/usr/bin/env bash
# Builds the release preset and starts the game in a window (--web: in the browser).
# Options after the script name are passed to the game (see --help); relative paths in them
# are taken from the folder you run this from.
set -euo pipefail
repo="$(cd "$(dirname "$0")" && pwd)"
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
    (cd "$repo" && cmake --preset release >/dev/null &&
        cmake --build --preset release -j"$(nproc)" --target asset_pack web_icon_files)
    "$repo/web/build.sh" "$repo/build/release/pack" "$repo/build/release/web-icons" "$repo/build/web"
    # Only the page's own files (dist/), never the build tree around them.
    exec python3 "$repo/web/serve.py" "$repo/build/web/dist" "$port"
fi
if [ -n "${SAGA_PLAY_EXE:-}" ]; then
    # An executable already built (another preset, a test): play that one, build nothing.
    exe="$SAGA_PLAY_EXE"
else
    . "$repo/scripts/deps.sh"
    saga_need_packages || exit 1
    (cd "$repo" && cmake --preset release >/dev/null && cmake --build --preset release -j"$(nproc)")
    exe="$repo/build/release/shaadi-saga"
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
