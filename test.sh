#!/usr/bin/env bash
# Builds the dev preset (Debug + ASan/UBSan) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
# The cross compiler and qemu run the rendering loops' aarch64 test.
saga_need_packages g++-aarch64-linux-gnu qemu-user libsimde-dev || exit 1
export SDL_AUDIODRIVER=dummy
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)"
ctest --preset dev "$@"
