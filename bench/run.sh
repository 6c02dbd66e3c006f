#!/usr/bin/env bash
# Builds a release of the game and its benchmarks in build/perf, runs every measurement and
# prints one table (docs/performance.md keeps the last one, with the machine it ran on).
#
# The benchmarks play on the default world's run folder (build/perf/run) that the build
# makes (a synthetic world stands in when there is none); the largest-cell figures and the
# barter screen use the synthetic world, with the default world's pictures. Each figure is
# a ratio against a baseline measured in the same run: the median of five repetitions,
# interleaved at random, so that a busy shared machine moves both alike. Takes about ten
# minutes, mostly on one core (the 100,000-frame memory run and the waiting screens are most
# of it). The frame, start-up and loading are also counted in instructions under callgrind,
# which a loaded machine does not change. Environment: BENCH_FRAMES (default 100000),
# BENCH_DISPLAY (Xvfb display number, default: the first free one from 88 up),
# WAITCPU_SECONDS (default 10), WAITCPU_RUNS (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh bench
out=build/perf
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DZEDOZA_TESTS=OFF >/dev/null
cmake --build "$out" -j6 >/dev/null
res="$out/results"
rm -rf "$res"
mkdir -p "$res"

{
  echo "cpu $(lscpu | sed -n 's/^Model name: *//p' | head -1)"
  echo "cores $(nproc)"
  echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
} >"$res/machine.txt"

world=""
[ -f "$out/run/ZEDOZA.ovd" ] && world="$(realpath "$out/run")"
b="$out/bench"
common=(--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
        --benchmark_report_aggregates_only=true --benchmark_min_time=0.3
        --benchmark_format=json)
failed=0
# A new process's heap gives every block of 128 KiB or more pages of its own; the start-up
# benchmark keeps it so from one start-up to the next.
fresh=(env GLIBC_TUNABLES=glibc.malloc.mmap_threshold=131072)
for name in load frame ops startup; do
  echo "bench-$name ..." >&2
  run=()
  [ "$name" = startup ] && run=("${fresh[@]}")
  "${run[@]}" "$b/bench-$name" --world="$world" "${common[@]}" >"$res/$name.json" ||
    { echo "bench-$name failed" >&2; failed=1; }
done

# Instructions of one operation: valgrind's callgrind counts only what runs inside
# benchcounted() (bench/support/benchmain.h), N times; one line "NAME INSTRUCTIONS".
count() {
  local prog="$1" op="$2" n="$3" out="$res/callgrind.$2.out" total
  "${countenv[@]}" valgrind --tool=callgrind --collect-atstart=no --toggle-collect=benchcounted \
    --callgrind-out-file="$out" "$b/bench-$prog" --world="$world" --instructions="$op" \
    --count="$n" >/dev/null 2>&1 || { echo "counting $op failed" >&2; failed=1; return; }
  total=$(awk '$1 == "totals:" { print $2 }' "$out")
  echo "$op $((total / n))"
}
countenv=()
echo "instructions ..." >&2
{
  count frame frame 20
  count frame frame-startcell 20
  count frame copies 20
  countenv=("${fresh[@]}"); count startup startup 3; countenv=()
  count load loadmap 3
} >"$res/instructions.txt"

echo "bench-memory ..." >&2
"$b/bench-memory" --world="$world" --frames="${BENCH_FRAMES:-100000}" >"$res/memory.txt" ||
  { echo "bench-memory failed" >&2; failed=1; }

# The waiting screens: the real game under Xvfb. In the default world the menu, the journal,
# the map, the inventory and a conversation with the maid (the house is locked until the
# training is done, and the merchants live outside); the barter needs a merchant, which the
# synthetic world has east of its start tile (it gets the default world's pictures).
# Each is measured WAITCPU_RUNS times (the table takes the median), the library alone
# before each run of the default world.
echo "waiting screens ..." >&2
export WAITCPU_SECONDS="${WAITCPU_SECONDS:-10}"
"$b/bench-world" "$res/world"
[ -n "$world" ] && cp "$world"/*.bmp "$world"/*.wav "$res/world/" 2>/dev/null || true
for n in $(seq "${WAITCPU_RUNS:-3}"); do
  if [ -n "$world" ]; then
    WAITCPU_IDLE="$b/bench-idle" WAITCPU_UPTO=conversation WAITCPU_WALK="d:1 s:1 a:0.4" \
      bench/waitcpu.sh "$out/run/zedoza" "$world" "${BENCH_DISPLAY:-}" "$res/shots-default" \
      >"$res/waitcpu-default.$n.txt" ||
      { echo "waitcpu on the default world failed" >&2; failed=1; }
  fi
  bench/waitcpu.sh "$out/run/zedoza" "$res/world" "${BENCH_DISPLAY:-}" "$res/shots" \
    >"$res/waitcpu.$n.txt" || { echo "waitcpu on the synthetic world failed" >&2; failed=1; }
done

# The real game's frame of play in instructions (under callgrind, about two minutes).
if [ -n "$world" ]; then
  echo "the real game's frame ..." >&2
  WAITCPU_SECONDS=30 bench/realframe.sh "$out/run/zedoza" "$world" "$res/callgrind.realframe.out" \
    >"$res/realframe.txt" || { echo "counting the real game's frame failed" >&2; failed=1; }
fi

python3 bench/table.py "$res"
exit "$failed"
