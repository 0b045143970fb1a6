#!/usr/bin/env bash
# Builds the release preset and starts the game in a window.
# Options after the script name are passed to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
saga_need_packages || exit 1
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
exe=build/release/shaadi-saga
for a in "$@"; do
    case "$a" in --help|--headless) exec "$exe" "$@" ;; esac
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset), so no window can open."
    echo "Run the game headless instead, for example:"
    echo "  $exe --headless --seconds 10 --screenshot menu.png"
    echo "or under a virtual display:"
    echo "  xvfb-run -a $exe"
    exit 0
fi
exec "$exe" "$@"
