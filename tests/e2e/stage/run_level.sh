#!/usr/bin/env bash
# Plays one level's script on the real executable with a fresh store, then checks the trace.
set -euo pipefail
exe=$1 script=$2 checker=$3 level=$4 out=$5
rm -rf "$out"
mkdir -p "$out"
(cd "$out" && "$exe" --headless --script "$script" --trace "$out/trace.jsonl" --store "$out/store.txt" --seed 3 \
    >"$out/stdout.txt" 2>"$out/stderr.txt")
python3 "$checker" "$level" "$out"
