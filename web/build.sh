#!/usr/bin/env bash
# Builds the browser version: web/build.sh PACK_DIR OUT_DIR
# PACK_DIR is the asset pack the native build generated (build/<preset>/pack); the page
# (shaadi-saga.html, .js, .wasm and .data) is written to OUT_DIR.
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 PACK_DIR OUT_DIR" >&2
    exit 2
fi
repo="$(cd "$(dirname "$0")/.." && pwd)"
pack="$(cd "$1" && pwd)"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
command -v emcmake >/dev/null || { echo "emcmake not found: install Debian's emscripten" >&2; exit 1; }
# Debian's Emscripten finds its JavaScript modules here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${SAGA_WEB_JOBS:-4}"
if [ ! -f "$out/build.ninja" ] || [ "$pack" != "$(sed -n 's/^SAGA_PACK:PATH=//p' "$out/CMakeCache.txt" 2>/dev/null)" ]; then
    emcmake cmake -S "$repo/web" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSAGA_PACK="$pack" >/dev/null
fi
cmake --build "$out" -j"$jobs"
