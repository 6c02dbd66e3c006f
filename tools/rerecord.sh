#!/usr/bin/env bash
# Makes the expected results of the regression runs again after a change to the game that
# was meant (HACKING.md, "Regression runs"). Read the diff it shows before committing it.
#   tools/rerecord.sh summaries  replays tests/replays/*.rec and runs tests/golden headless,
#                                and writes their expected summaries
#   tools/rerecord.sh sessions   plays the end-to-end session again under Xvfb, keeps its two
#                                recordings in tests/replays, then writes the summaries
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  summaries|sessions) ;;
  *) echo "usage: $0 summaries|sessions" >&2; exit 2 ;;
esac
tools/deps.sh test
cmake -S . -B build -DZEDOZA_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
if [ "$1" = sessions ]; then
  ZEDOZA_E2E_KEEP="$PWD/tests/replays" build/tests/zedoza-e2e
fi
ZEDOZA_UPDATE_EXPECTED=1 ctest --test-dir build -R '^(replay|golden)\.' --output-on-failure
git --no-pager diff --stat -- tests/replays tests/golden
