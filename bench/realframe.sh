#!/usr/bin/env bash
# Instructions of the real game's frame of play (the Allegro backend, presenting to an X
# screen) under valgrind's callgrind, which a loaded machine does not change: under Xvfb,
# driven with xdotool (new game, name, race, class, J to close the journal), then left
# standing in the start cell for WAITCPU_SECONDS (default 30) of the slowed-down game.
#
# usage: bench/realframe.sh GAME WORLDDIR [OUT]
#   GAME      the game program (build/.../run/zedoza)
#   WORLDDIR  its working folder, copied first (the copy leaves the intro out)
#   OUT       the callgrind output file (default: a temporary one)
# Prints "realframe_frames N" and "realframe_instructions N" (a frame of play, on average).
set -euo pipefail

game="$(realpath "$1")"
world="$(realpath "$2")"
out="${3:+$(realpath -m "$3")}"
seconds="${WAITCPU_SECONDS:-30}"
num=88
while [ -e "/tmp/.X$num-lock" ] || [ -e "/tmp/.X11-unix/X$num" ]; do num=$((num + 1)); done
export DISPLAY=":$num"
work="$(mktemp -d)"
[ -n "$out" ] || out="$work/callgrind.out"

xvfb=""
gamepid=""
cleanup() {
  if [ -n "$gamepid" ]; then kill -9 "$gamepid" 2>/dev/null || true; fi
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp -r "$world" "$work/run"
rm -f "$work/run/ulvomir.exe" "$work/run"/Save*
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

(cd "$work/run" && exec valgrind --tool=callgrind --callgrind-out-file="$out" \
  --log-file="$work/valgrind.log" "$game") >/dev/null 2>&1 &
gamepid=$!

# The game runs many times slower under valgrind: every key and click is held long.
key() { xdotool keydown "$1"; sleep "${3:-0.5}"; xdotool keyup "$1"; sleep "${2:-1.5}"; }
click() {
  xdotool mousemove "$1" "$2"; sleep 0.5
  xdotool mousedown 1; sleep 0.5; xdotool mouseup 1; sleep "${3:-2}"
}
sleep 60  # start-up and the splash, slowed down
click 500 270 3
xdotool type --delay 300 bench
sleep 1
key Return
key m
click 500 200 3
click 600 420 3
click 400 410 6
key j 4 0.3
sleep "$seconds"
kill -INT "$gamepid" 2>/dev/null || true  # callgrind writes its counts as the game ends
for _ in $(seq 300); do kill -0 "$gamepid" 2>/dev/null || break; sleep 0.2; done
gamepid=""
if [ ! -s "$out" ]; then
  echo "realframe: valgrind wrote no counts; its log ends:" >&2
  tail -5 "$work/valgrind.log" >&2
  exit 1
fi

# game::frame()'s calls and their inclusive cost, from its call sites in the output.
python3 - "$out" <<'PY'
import re, sys
lines = open(sys.argv[1]).read().split("\n")
fid = next((m.group(1) for l in lines
            for m in [re.match(r"c?fn=\((\d+)\) game::frame\(\)$", l)] if m), None)
calls = cost = 0
for i, l in enumerate(lines):
    if fid and re.fullmatch(r"cfn=\(%s\)( game::frame\(\))?" % fid, l):
        calls += int(re.match(r"calls=(\d+)", lines[i + 1]).group(1))
        cost += int(lines[i + 2].split()[1])
if not calls:
    sys.exit("realframe: no frame of play was counted")
print(f"realframe_frames {calls}")
print(f"realframe_instructions {cost // calls}")
PY
