#!/usr/bin/env bash
# usage: install_check.sh BUILD_DIR SOURCE_DIR OUTDIR
set -u
build=$1 src=$2 out=$3
rm -rf "$out" && mkdir -p "$out"
fail() { echo "FAIL: $*"; for f in "$out"/*.log; do [ -f "$f" ] && { echo "--- $f"; tail -n 20 "$f"; }; done; exit 1; }
app=org.shaadisaga.ShaadiSaga

cmake --install "$build" --prefix "$out/first" >"$out/install.log" 2>&1 || fail "cmake --install failed"
mv "$out/first" "$out/moved" || fail "cannot move the installed copy"
prefix=$out/moved

for f in bin/shaadi-saga share/shaadi-saga/pack/manifest share/shaadi-saga/scripts/level1.script \
         share/applications/$app.desktop share/metainfo/$app.metainfo.xml; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for size in 48 64 128 256 512; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png
    [ -f "$icon" ] || fail "no ${size}px icon"
    # The PNG header's width and height (IHDR, bytes 16..23, big-endian).
    dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "the ${size}px icon is $dims"
done

# No folder of the build or the source tree is compiled into the game as a place to look for
# data. Its strings are compared whole: the sanitizers' source locations name the source files
# (debug information aside), which is not a place the game looks.
objcopy -O binary --only-section=.rodata "$prefix/bin/shaadi-saga" "$out/rodata.bin" || fail "objcopy failed"
strings -n 4 "$out/rodata.bin" > "$out/strings.txt"
for dir in "$build" "$build/pack" "$src" "$src/scripts" "$src/assets/manifest"; do
    grep -qFx -e "$dir" -e "$dir/" "$out/strings.txt" && fail "the executable names $dir"
done

# The moved copy plays the whole story by touch from the title screen, every file found.
(cd "$out" && timeout 240 "$prefix/bin/shaadi-saga" --headless --autoplay --store "$out/store.txt") \
    >"$out/autoplay.log" 2>&1
rc=$?
[ "$rc" -eq 0 ] || fail "the installed game's autoplay exited with $rc"
grep -q 'the story played through' "$out/autoplay.log" || fail "the story did not play through"
grep -E 'not found|cannot' "$out/autoplay.log" && fail "the installed game misses files"

desktop-file-validate "$prefix/share/applications/$app.desktop" >"$out/desktop.log" 2>&1 ||
    fail "desktop-file-validate: $(cat "$out/desktop.log")"
appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" >"$out/appstream.log" 2>&1 ||
    fail "appstreamcli validate failed"

# The Debian package from the same rules holds the same files and depends on SDL.
(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out/deb") >"$out/cpack.log" 2>&1 ||
    fail "cpack failed"
deb=$(ls "$out"/deb/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no .deb written"
dpkg-deb -c "$deb" >"$out/deb-contents.log" || fail "dpkg-deb cannot read $deb"
for f in ./usr/bin/shaadi-saga ./usr/share/shaadi-saga/pack/manifest ./usr/share/applications/$app.desktop \
         ./usr/share/icons/hicolor/256x256/apps/$app.png; do
    grep -q " $f\$" "$out/deb-contents.log" || fail "the package lacks $f"
done
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL2"
echo "installed, moved and played: $(tail -n 1 "$out/autoplay.log")"
