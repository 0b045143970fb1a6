#!/usr/bin/env bash
# Builds the dev preset (Debug + ASan/UBSan) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
saga_need_packages || exit 1
export SDL_AUDIODRIVER=dummy
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)"
ctest --preset dev "$@"
