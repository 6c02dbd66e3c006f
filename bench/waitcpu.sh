#!/usr/bin/env bash
# CPU use of the real game (the Allegro backend) while it waits for the player: under Xvfb,
# driven with xdotool as a player would (new game, name, race, class; J, TAB, Space at the
# merchant, "barter"), left ten seconds on each of the main menu, the journal, the
# inventory, a conversation and the barter screen, and for comparison on the map while the
# player stands still. CPU use comes from the process's utime + stime in /proc/PID/stat.
#
# usage: bench/waitcpu.sh GAME WORLDDIR [DISPLAY] [SHOTDIR]
#   GAME      the game program (build/.../run/zedoza)
#   WORLDDIR  its working folder: data files, pictures and sounds (a merchant must stand
#             east of the start tile of cell 0, facing the player at the start)
#   DISPLAY   X display number for Xvfb (default 88)
#   SHOTDIR   where a screenshot of each screen goes (default: none); with WAITCPU_PERF=1
#             a perf profile of each screen goes there too (SCREEN.perf)
# Prints one "cpu_<screen> <percent of one core>" line per screen.
#   WAITCPU_WALK   keys held on the map before Space opens the conversation, "key:seconds"
#                  each (default: none; the synthetic world's merchant stands east of the
#                  start tile). The default world: "d:1 s:1 a:0.4" walks to the maid.
#   WAITCPU_UPTO   the last screen measured: inventory, conversation or barter (default).
set -euo pipefail

game="$(realpath "$1")"
world="$2"
num="${3:-88}"
shots="${4:-}"
seconds="${WAITCPU_SECONDS:-10}"
export DISPLAY=":$num"

xvfb=""
gamepid=""
cleanup() {
  if [ -n "$gamepid" ]; then kill -9 "$gamepid" 2>/dev/null || true; fi
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

(cd "$world" && exec "$game") >/dev/null 2>&1 &
gamepid=$!

ticks="$(getconf CLK_TCK)"
# utime + stime of the game, in clock ticks.
cputicks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$gamepid/stat"; }

# Percent of one core the game used over the next $seconds seconds.
measure() {
  local name="$1" t0 c0 t1 c1
  kill -0 "$gamepid" 2>/dev/null || { echo "waitcpu: the game ended before $name" >&2; exit 1; }
  [ -n "$shots" ] && import -window root "$shots/$name.png"
  t0=$(date +%s.%N); c0=$(cputicks)
  if [ -n "$shots" ] && [ -n "${WAITCPU_PERF:-}" ]; then
    perf record -q -g -o "$shots/$name.perf" -p "$gamepid" -- sleep "$seconds" >/dev/null 2>&1
  else
    sleep "$seconds"
  fi
  t1=$(date +%s.%N); c1=$(cputicks)
  awk -v n="$name" -v c="$((c1 - c0))" -v hz="$ticks" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "cpu_%s %.2f\n", n, 100 * c / hz / (t1 - t0) }'
}

# Keys and buttons are sampled by level: hold them long enough for a pass to see them (a
# screen polls 60 times a second), and let go of a key that toggles a screen before the next
# frame of play (60 ms) sees it again.
key() { xdotool keydown "$1"; sleep "${3:-0.15}"; xdotool keyup "$1"; sleep "${2:-0.5}"; }
click() {
  xdotool mousemove "$1" "$2"; sleep 0.2
  xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep "${3:-0.6}"
}

[ -n "$shots" ] && mkdir -p "$shots"
sleep 2
xdotool key space  # ends the intro, when there is one (it ends by itself after 6.4 s)
sleep 7            # start-up and the splash (it rests four seconds)
xdotool mousemove 300 650
sleep 1
measure menu

click 500 270 1        # New game
xdotool type --delay 80 bench
key Return
key m
click 500 200          # the first race
click 600 420          # yes
click 400 410 1.5      # the first class: play starts, the journal opens on the welcome
xdotool mousemove 300 650
sleep 1
measure journal

key j 1 0.03           # close the journal
measure play

key Tab 1 0.05         # the inventory
xdotool mousemove 300 650
sleep 0.5
measure inventory
key Tab 1 0.05
[ "${WAITCPU_UPTO:-}" = inventory ] && exit 0

for hold in ${WAITCPU_WALK:-}; do  # to the person to talk to
  xdotool keydown "${hold%%:*}"; sleep "${hold##*:}"; xdotool keyup "${hold%%:*}"; sleep 0.3
done
key space 1            # talk to the person in front
measure conversation
[ "${WAITCPU_UPTO:-}" = conversation ] && exit 0

xdotool type --delay 80 barter
key Return 1
xdotool mousemove 300 650
sleep 0.5
measure barter
key Escape 1
