#!/usr/bin/env bash
# Runs the fuzz targets (fuzz/, docs/fuzzing.md) for a bounded time each, on their corpora.
#
#   tools/fuzz.sh SECONDS [TARGET...]
#
# Builds them with clang in build/fuzz, writes the seed inputs, and runs every named target
# (all of them by default) several at once, from the seeds and the corpus kept in
# fuzz/corpus/TARGET: the deep targets (which play) for SECONDS each, the fast ones for half
# of it (they try far more inputs a second). Each target's corpus grows in
# build/fuzz/corpus/TARGET; inputs that crash, hang or run out of memory are kept in
# build/fuzz/findings/TARGET and make the script fail. A target's log is
# build/fuzz/logs/TARGET.log. For each target the script prints its inputs, its inputs a
# second (over the whole run, its setup included) and its coverage.
#
# FUZZ_PARALLEL: targets run at once (default: the cores, at most 8).
# FUZZ_FORK: N runs each target in libFuzzer's fork mode with N workers and goes on past
# findings (for long runs; the findings are still kept and still fail the script).
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: $0 SECONDS [TARGET...]" >&2; exit 2; }
seconds="$1"
shift
fast=(world objects people talk magic quests save script recording picture sound source)
deep=(play save-play recording-play source-roundtrip decompile check)
all=("${fast[@]}" "${deep[@]}")
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

cores="$(nproc)"
parallel="${FUZZ_PARALLEL:-$(( cores < 8 ? cores : 8 ))}"
build="$PWD/build/fuzz"  # absolute: the targets work in a folder of their own
CC=clang CXX=clang++ cmake -S . -B "$build" -DZEDOZA_FUZZ=ON -DZEDOZA_TESTS=OFF \
  -DZEDOZA_WERROR=ON >/dev/null
cmake --build "$build" -j"$cores" >/dev/null
rm -rf "$build/seeds"
"$build/fuzz/zedoza-fuzz-seeds" "$build/seeds" >/dev/null

isfast() {
  local t
  for t in "${fast[@]}"; do [ "$t" = "$1" ] && return 0; done
  return 1
}
# A deep target shares its fast sibling's seeds, and its kept corpus but for
# source-roundtrip (a second an input: replaying the readers' corpus would take its time).
family() {
  case "$1" in
    save-play) echo save ;;
    recording-play) echo recording ;;
    source-roundtrip) echo source ;;
    *) echo "$1" ;;
  esac
}

maxlen() {
  case "$1" in
    play) echo 390065 ;;       # a selector byte and any data file as its target lays it out
    world) echo 258060 ;;      # the counts and cells 0..15 (the doors and chests: play)
    objects) echo 140004 ;;    # the whole file
    people) echo 16384 ;;      # the count and the first 49 NPC records
    talk) echo 21764 ;;        # the count, topics 0..15, then scripts 0..15
    magic) echo 116004 ;;      # the whole file
    quests) echo 20000 ;;      # the count and the first 16 quest records
    save|save-play) echo 4096 ;;  # a mode byte and changes
    script) echo 1041 ;;       # kind, player state, 1000 bytes of script
    recording|recording-play) echo 8192 ;;
    picture) echo 16384 ;;     # a BMP file: its headers and up to about 70 x 70 pixels
    sound) echo 16384 ;;       # a WAV file: its chunks and a few thousand values
    source|source-roundtrip) echo 16384 ;;  # a selector byte and one source file
    decompile|check) echo 65536 ;;  # a selector byte and the start of one data file
  esac
}
dict() {
  case "$1" in
    recording|recording-play) echo "$PWD/fuzz/recording.dict" ;;
    picture|sound) echo "$PWD/fuzz/media.dict" ;;
    *) echo "$PWD/fuzz/scripts.dict" ;;
  esac
}

run() {
  local t="$1" corpus="$build/corpus/$1" found="$build/findings/$1" kept=()
  local f
  f="$(family "$t")"
  # The corpus kept in the source tree (inputs of earlier long runs, merged) seeds it too.
  [ -d "$PWD/fuzz/corpus/$f" ] && [ "$t" != source-roundtrip ] && kept=("$PWD/fuzz/corpus/$f")
  [ -d "$build/seeds/$f" ] && kept+=("$build/seeds/$f")  # picture, sound: no written seeds
  mkdir -p "$corpus" "$found" "$build/logs"
  local time="$seconds"
  isfast "$t" && time=$(( (seconds + 1) / 2 ))
  local opts=(-max_total_time="$time" -max_len="$(maxlen "$t")" -dict="$(dict "$t")"
              -timeout=20 -rss_limit_mb=4096 -detect_leaks=0 -print_final_stats=1
              -artifact_prefix="$found/")
  [ "${FUZZ_FORK:-0}" -ge 1 ] && opts+=(-fork="$FUZZ_FORK" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  # Screens that a run leaves waiting keep their pictures (the run ends by an exception):
  # leaks are not looked for.
  ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 \
    "$build/fuzz/zedoza-fuzz-$t" "${opts[@]}" "$corpus" "${kept[@]}" \
    >"$build/logs/$t.log" 2>&1
}

status=0
pids=()
names=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 1; done
  run "$t" &
  pids+=($!)
  names+=("$t")
done
for i in "${!pids[@]}"; do
  t="${names[$i]}"
  failed=0
  wait "${pids[$i]}" || failed=1
  if compgen -G "$build/findings/$t/*" >/dev/null; then failed=1; fi
  line="$(grep -E '^#[0-9]+.*(cov|DONE)' "$build/logs/$t.log" | tail -1 || true)"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log" | tail -1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/logs/$t.log" | tail -1)"
  cov="$(echo "$line" | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)"
  echo "fuzz $t: ${runs:-?} inputs, ${rate:-?} a second, ${cov:-no coverage figures}"
  if [ "$failed" -ne 0 ]; then
    status=1
    echo "fuzz $t: FAILED, findings in $build/findings/$t/"
    grep -E 'ERROR|SUMMARY|runtime error|save target' "$build/logs/$t.log" | head -5 || true
  fi
done
[ "$status" -eq 0 ] && echo "fuzz: every target ran $seconds s without a finding"
exit "$status"
