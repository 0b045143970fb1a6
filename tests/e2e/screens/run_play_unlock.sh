#!/usr/bin/env bash
# Plays scripts/play_unlock.script on the real executable with a fresh store, then checks the trace.
set -euo pipefail
exe=$1 script=$2 checker=$3 out=$4
mkdir -p "$out"
rm -f "$out/store.txt" "$out/trace.jsonl"
(cd "$out" && "$exe" --headless --script "$script" --trace "$out/trace.jsonl" --store "$out/store.txt")
python3 "$checker" "$out/trace.jsonl" "$out/store.txt"
