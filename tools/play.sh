#!/usr/bin/env bash
# Builds the game in release mode and starts it on the default world.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh play
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZEDOZA_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
cd build/release/run
if [ ! -f ZEDOZA.ovd ]; then
  echo "No world data in $(pwd): the game will report the missing files." >&2
fi
exec ./zedoza
