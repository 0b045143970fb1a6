#!/usr/bin/env bash
# What a first user meets on the command line: bad paths exit 2 with a message naming the
# option, the three output files behave alike, a screenshot or a store that cannot be written
# is reported once and fails the run, the development log stays off the terminal, and play.sh takes paths from where the
# user stands.
# command_line.sh EXE PLAY_SH LEVEL1_SCRIPT OUT CASE
set -uo pipefail
exe=$1 play=$2 level1=$3 out=$4 case=$5
rm -rf "$out" && mkdir -p "$out" && cd "$out" || exit 1
fails=0
fail() { echo "FAIL ($case): $*" >&2; fails=1; }

# run WANT_RC ARGS...: runs the game, keeps stderr in err.txt, checks the exit status.
run() {
    local want=$1; shift
    "$exe" "$@" >out.txt 2>err.txt
    local rc=$?
    [ "$rc" -eq "$want" ] || fail "$* exited $rc, want $want; stderr: $(head -c 400 err.txt)"
}
says() { grep -q -- "$1" err.txt || fail "stderr lacks '$1': $(head -c 400 err.txt)"; }

touch a_file
case "$case" in
bad_inputs)
    # name | arguments | what stderr must say
    while IFS='|' read -r name args msg; do
        [ -z "$name" ] && continue
        # shellcheck disable=SC2086
        run 2 --headless --seconds 1 $args
        says "$msg"
    done <<'CASES'
assets missing|--assets no_such_dir|--assets no_such_dir: no such directory
assets a file|--assets a_file|--assets a_file: not a directory
script a directory|--script .|cannot read the script .: it is a directory
script missing|--script no_such.script|cannot read the script no_such.script
trace a directory|--trace .|--trace .: . is a directory
trace under a file|--trace a_file/t.jsonl|--trace a_file/t.jsonl: cannot create the folder
store under a file|--store a_file/s.txt|--store a_file/s.txt: cannot create the folder
screenshot under a file|--screenshot a_file/s.png|--screenshot a_file/s.png: cannot create the folder
screenshot a directory|--screenshot .|--screenshot .: . is a directory
CASES
    ;;
output_folders_made)
    run 0 --headless --seconds 1 --trace t/1/trace.jsonl --store s/1/store.txt --screenshot p/1/shot.png
    for f in t/1/trace.jsonl s/1/store.txt p/1/shot.png; do [ -s "$f" ] || fail "$f was not written"; done
    ;;
screenshot_unwritable)
    # The disk takes none of the picture: the run says why and fails.
    run 1 --headless --seconds 1 --store s.txt --screenshot /dev/full
    says "could not save the screenshot /dev/full: No space left on device"
    [ "$(grep -c . err.txt)" -eq 1 ] || fail "more than one line: $(head -c 400 err.txt)"
    ;;
store_unwritable)
    # The default store location lies under a plain file, so every flush fails.
    XDG_DATA_HOME="$out/a_file" "$exe" --headless --seconds 3 >out.txt 2>err.txt
    rc=$?
    [ "$rc" -eq 1 ] || fail "exit status $rc, want 1 (progress lost)"
    n=$(grep -c "^settings store:" err.txt)
    [ "$n" -eq 1 ] || fail "$n store error lines, want 1"
    says "progress was not saved"
    ;;
dev_log)
    run 0 --headless --script "$level1" --store s.txt --trace trace.jsonl
    [ -s err.txt ] && fail "a default run printed: $(head -c 400 err.txt)"
    grep -q '"type":"log","text":"POSX\*' trace.jsonl || fail "the trace lacks the development log"
    run 0 --headless --script "$level1" --store s.txt --verbose
    says "POSX\*"
    SAGA_LOG=1 "$exe" --headless --script "$level1" --store s.txt >out.txt 2>err.txt
    says "POSX\*"
    ;;
play_sh)
    mkdir -p elsewhere && cd elsewhere || exit 1
    export SAGA_PLAY_EXE="$exe"
    env -u DISPLAY -u WAYLAND_DISPLAY bash "$play" --bogus >out.txt 2>err.txt
    rc=$?
    [ "$rc" -eq 2 ] || fail "play.sh --bogus without a display exited $rc, want 2"
    says "unknown option: --bogus"
    env -u DISPLAY -u WAYLAND_DISPLAY bash "$play" --seconds 1 >out.txt 2>err.txt
    rc=$?
    [ "$rc" -eq 1 ] || fail "play.sh without a display exited $rc, want 1"
    says "No display found"
    bash "$play" --headless --seconds 1 --screenshot shots/here.png --store st.txt --trace tr.jsonl \
        >out.txt 2>err.txt || fail "play.sh --headless failed: $(head -c 400 err.txt)"
    for f in shots/here.png st.txt tr.jsonl; do [ -s "$f" ] || fail "play.sh did not write $f where it was run"; done
    ;;
play_sh_first_build)
    # A stand-in cmake that builds like ninja does; play.sh builds into a folder of this test.
    mkdir -p bin
    cat > bin/cmake <<'FAKE'
#!/bin/sh
[ "$1" = "--build" ] || exit 0
[ -n "${FAKE_BUILD_FAILS:-}" ] && { echo "[1/2] Building CXX object a.o"; echo "a.cpp:1: error: boom"; exit 1; }
for i in 1 2 3; do echo "[$i/3] Building CXX object part$i.o"; done
printf '#!/bin/sh\necho "played $*"\n' > "$2/shaadi-saga" && chmod +x "$2/shaadi-saga"
FAKE
    chmod +x bin/cmake
    export PATH="$out/bin:$PATH" SAGA_PLAY_BUILD="$out/rel"
    bash "$play" --headless >out.txt 2>err.txt || fail "the first build failed: $(head -c 400 err.txt)"
    says "Building Shaadi Saga for the first time: about [0-9]* minute"
    grep -q "played --headless" out.txt || fail "the game did not start after the build"
    grep -q '^\[' err.txt && fail "progress lines printed without a terminal: $(head -c 400 err.txt)"
    bash "$play" --headless >out.txt 2>err.txt || fail "the second start failed"
    grep -q "first time" err.txt && fail "the second start announced a first build"
    # On a terminal the progress stays on one line, rewritten in place.
    rm -rf rel
    script -qec "bash '$play' --headless" /dev/null >tty.txt 2>&1 || fail "the build on a terminal failed"
    grep -q $'\r\033\[K\[3/3\] Building CXX object part3.o' tty.txt || fail "no progress line: $(head -c 400 tty.txt)"
    [ "$(grep -c '^\[[0-9]*/3\]' tty.txt)" -eq 0 ] || fail "progress printed line by line: $(head -c 400 tty.txt)"
    rm -rf rel
    FAKE_BUILD_FAILS=1 bash "$play" --headless >out.txt 2>err.txt && fail "a failed build started the game"
    says "a.cpp:1: error: boom"
    says "The build failed; its whole output is in $out/rel/build.log"
    ;;
deps)
    # Fake apt-get, dpkg-query and id on PATH: two packages are missing, we are root.
    mkdir -p bin
    printf '#!/bin/sh\necho "$*" >> "%s/apt.log"\n' "$out" > bin/apt-get
    printf '#!/bin/sh\ncase "$*" in *libpugixml-dev*|*xvfb*) exit 1 ;; esac\nprintf "install ok installed"\n' > bin/dpkg-query
    printf '#!/bin/sh\necho 0\n' > bin/id
    chmod +x bin/*
    repo=$(cd "$(dirname "$play")" && pwd)
    PATH="$out/bin:$PATH" bash -c ". '$repo/scripts/deps.sh' && saga_need_packages" >out.txt 2>err.txt ||
        fail "the dependency step failed: $(cat err.txt)"
    grep -q '^update' apt.log || fail "no apt-get update: $(cat apt.log)"
    install=$(grep '^install' apt.log)
    [ "$install" = "install -y -qq --no-install-recommends --no-upgrade libpugixml-dev xvfb" ] ||
        fail "apt-get was run as: $install"
    [ "$(grep -c . apt.log)" -eq 2 ] || fail "apt-get ran more than update and install: $(cat apt.log)"
    ;;
*) fail "unknown case" ;;
esac
exit $fails
