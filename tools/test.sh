#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer (no recovery: any report fails), and a
# short bounded run of every fuzz target on its corpus (tools/fuzz.sh, docs/fuzzing.md).
#
# FUZZ_SECONDS: seconds each deep fuzz target runs, the fast ones half of it (default 60; 0
# leaves the fuzz stage out). SANITIZE=0 leaves the sanitizer stage out.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test
jobs="$(nproc)"

echo "== build and tests"
cmake -S . -B build -DZEDOZA_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

if [ "${SANITIZE:-1}" != 0 ]; then
  echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  cmake -S . -B build/sanitize -DZEDOZA_WERROR=ON -DZEDOZA_SANITIZE=ON >/dev/null
  cmake --build build/sanitize -j"$jobs"
  # The end-to-end test ran in the first stage; it drives the real game under Xvfb in real
  # time, and the X libraries' own allocations would read as leaks. The headless replays and
  # golden runs play the same game here under the sanitizers.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/sanitize --output-on-failure -j"$jobs" -E '^e2e\.'
fi

seconds="${FUZZ_SECONDS:-60}"
if [ "$seconds" -gt 0 ]; then
  echo "== fuzz targets, $seconds s each (the fast ones half)"
  tools/fuzz.sh "$seconds"
fi
