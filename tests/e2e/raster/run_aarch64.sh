#!/usr/bin/env bash
# usage: run_aarch64.sh HOST_RASTER_DIGEST SOURCE_DIR BUILD_DIR [--bench]
# Cross-builds tests/cross for aarch64, runs its raster tests under qemu, and checks that
# every loop set there (the scalar one and NEON through SIMDe) gives the host's digest.
set -u
host=$1 src=$2 out=$3 bench=${4:-}
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
command -v aarch64-linux-gnu-g++ >/dev/null || skip "no aarch64 cross compiler (scripts/deps.sh installs g++-aarch64-linux-gnu)"
command -v qemu-aarch64 >/dev/null || skip "no qemu-aarch64 (scripts/deps.sh installs qemu-user)"
[ -f /usr/src/googletest/CMakeLists.txt ] || skip "no GoogleTest sources in /usr/src/googletest (libgtest-dev)"
[ -f /usr/include/simde/x86/sse2.h ] || skip "no SIMDe headers (libsimde-dev)"
qemu() { qemu-aarch64 -L /usr/aarch64-linux-gnu "$@"; }

cmake -S "$src/tests/cross" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 \
    -DCMAKE_C_COMPILER=aarch64-linux-gnu-gcc -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ >"$out.configure.log" 2>&1 ||
    { cat "$out.configure.log"; fail "cannot configure the aarch64 build"; }
cmake --build "$out" --target raster_digest raster_tests -j4 >"$out.build.log" 2>&1 ||
    { tail -40 "$out.build.log"; fail "the aarch64 build failed"; }
file "$out/raster_digest" | grep -q aarch64 || fail "the cross build did not make aarch64 code"

qemu "$out/raster_tests" || fail "the raster tests fail on aarch64"

want=$("$host" | awk '$1 == "set" && $2 == "scalar" { print $4 }')
[ -n "$want" ] || fail "no digest from the host"
echo "host digest: $want"
got=$(qemu "$out/raster_digest" $bench) || fail "the aarch64 digest run failed"
echo "$got"
echo "$got" | grep -q '^set neon ' || fail "no NEON loop set on aarch64"
bad=$(echo "$got" | awk -v w="$want" '$3 == "digest" && $4 != w { print $2 }')
[ -z "$bad" ] || fail "these sets draw other pixels on aarch64 than on the host: $bad"
echo "PASS"
