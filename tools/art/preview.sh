#!/usr/bin/env bash
# Renders the previews of the artwork into docs/art/ as PNG: every sheet with its frame
# numbers, the paper-doll figure in a few outfits, a frame of play, and every panel in its
# place with its click rectangles outlined (dotted cyan: clicked; yellow: white text; blue:
# black text). Needs a build (build/) and ImageMagick's convert; not part of the build.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/out" "$work/preview" "$root/docs/art"
"$build/tools/art/zedoza-art" "$work/out" --preview "$work/preview"
for f in "$work"/preview/*.bmp; do
  convert "$f" -strip -define png:exclude-chunks=date,time "$root/docs/art/$(basename "${f%.bmp}").png"
done
# The full-screen pictures as the game shows them.
for f in Loading Quorvel0 Quorvel1 Quorvel2 Quorvel3 Quorvel4; do
  convert "$work/out/$f.bmp" -strip -define png:exclude-chunks=date,time "$root/docs/art/$f.png"
done
echo "previews written to docs/art/"
