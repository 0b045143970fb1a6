#!/usr/bin/env bash
# Builds the browser version: web/build.sh PACK_DIR ICONS_DIR OUT_DIR
# PACK_DIR is the asset pack the native build generated (build/<preset>/pack), ICONS_DIR its
# web page icons (build/<preset>/web-icons). The build goes to OUT_DIR; what the page needs,
# and nothing else, to OUT_DIR/dist.
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: $0 PACK_DIR ICONS_DIR OUT_DIR" >&2
    exit 2
fi
repo="$(cd "$(dirname "$0")/.." && pwd)"
pack="$(cd "$1" && pwd)"
icons="$(cd "$2" && pwd)"
mkdir -p "$3"
out="$(cd "$3" && pwd)"
command -v emcmake >/dev/null || { echo "emcmake not found: install Debian's emscripten" >&2; exit 1; }
# Debian's Emscripten finds its JavaScript modules here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${SAGA_WEB_JOBS:-4}"
cached() { sed -n "s/^$1:PATH=//p" "$out/CMakeCache.txt" 2>/dev/null; }
if [ ! -f "$out/build.ninja" ] || [ "$pack" != "$(cached SAGA_PACK)" ] || [ "$icons" != "$(cached SAGA_ICONS)" ]; then
    emcmake cmake -S "$repo/web" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSAGA_PACK="$pack" -DSAGA_ICONS="$icons" >/dev/null
fi
cmake --build "$out" -j"$jobs"
