#!/usr/bin/env bash
# Builds the dev preset (Debug + ASan/UBSan) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
# The cross compiler and qemu run the rendering loops' aarch64 test; Emscripten and Chromium
# the browser test, which also needs playwright-core from npm (without it, that test is skipped);
# clang the fuzz targets; the desktop-file and AppStream validators and dpkg-dev the install test.
saga_need_packages g++-aarch64-linux-gnu qemu-user libsimde-dev emscripten chromium clang desktop-file-utils appstream dpkg-dev || exit 1
saga_need_npm build/npm playwright-core@1 || echo "The browser test will be skipped." >&2
export SDL_AUDIODRIVER=dummy
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)"
ctest --preset dev "$@"
