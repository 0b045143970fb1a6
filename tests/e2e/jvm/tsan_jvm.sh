#!/usr/bin/env bash
# Builds the native library and the test shim with ThreadSanitizer (apart from the dev
# build, whose AddressSanitizer cannot be combined with it) and runs the JVM bridge test
# on them. Usage: tsan_jvm.sh SOURCE_DIR OUT_DIR JAR PACK_DIR
set -euo pipefail
src=$1 out=$2 jar=$3 pack=$4
jinc=$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")/include
mkdir -p "$out"
cd "$src"
flags=(-std=c++20 -O1 -g -fPIC -fsanitize=thread -I. -I"$jinc" -I"$jinc/linux" -isystem /usr/include/stb
       "-DSAGA_PACK_DIR=\"$pack\"" "-DSAGA_SOURCE_DIR=\"$src\"")
mapfile -t sources < <(ls engine/{core,action,input,render,fx,ui,system}/*.cpp engine/backend/headless/*.cpp \
                          engine/backend/jni/*.cpp app/*.cpp game/*.cpp bridge/*.cpp common/*.cpp scenes/*/*.cpp 2>/dev/null |
                       grep -v '/main\.cpp$')
printf '%s\n' "${sources[@]}" | xargs -P6 -I{} sh -c 'o="$0/$(echo {} | tr / _).o"; [ "$o" -nt {} ] || g++ "$@" -c {} -o "$o"' "$out" "${flags[@]}"
objs=()
for s in "${sources[@]}"; do objs+=("$out/$(echo "$s" | tr / _).o"); done
g++ -shared -fsanitize=thread -o "$out/libshaadi_saga_native.so" "${objs[@]}" -lpugixml -lstb -lpthread
g++ "${flags[@]}" -c tests/e2e/jvm/test_shim.cpp -o "$out/shim.o"
g++ -shared -fsanitize=thread -o "$out/libsaga_jni_test_shim.so" "$out/shim.o" -L"$out" -lshaadi_saga_native -Wl,-rpath,"$out"
LD_PRELOAD=$(g++ -print-file-name=libtsan.so) TSAN_OPTIONS="halt_on_error=1 report_signal_unsafe=0" \
  java -Xcheck:jni -cp "$jar" org.shaadisaga.BridgeJvmTest \
  "$out/libshaadi_saga_native.so" "$out/libsaga_jni_test_shim.so" "$out/store.txt"
