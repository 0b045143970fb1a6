#!/usr/bin/env bash
# Regenerates the README's picture of each level (docs/levels/levelNN.png): the autoplay plays
# the whole story headless and keeps each level's completed moment, scaled down to 160 pixels.
# usage: scripts/gallery.sh [GAME]   (default: build/release/shaadi-saga, built when missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/release/shaadi-saga}
if [ ! -x "$game" ]; then
  (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release -j4 --target shaadi-saga)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$game" --headless --autoplay --store "$work/store.txt" --screenshots "$work/shots" --screenshot-width 160
mkdir -p "$root/docs/levels"
count=0
for shot in "$work"/shots/level??_complete.png; do
  name=$(basename "$shot" _complete.png)
  cp "$shot" "$root/docs/levels/$name.png"
  count=$((count + 1))
done
echo "gallery: $count level pictures in docs/levels"
