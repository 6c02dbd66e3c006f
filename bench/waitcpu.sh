#!/usr/bin/env bash
# CPU use and memory of the real game (the Allegro backend) while it waits for the player:
# under Xvfb, driven with xdotool as a player would (new game, name, race, class; J, TAB,
# Space at the merchant, "barter"), left WAITCPU_SECONDS (default 10) on each of the main
# menu, the journal, the inventory, a conversation and the barter screen, and for
# comparison on the map while the player stands still. CPU use comes from the time on a CPU of every thread in
# /proc/PID/task/*/schedstat, and the main thread's alone; memory from /proc/PID/status.
# First, on the same display, the library alone (bench-idle, when WAITCPU_IDLE names it)
# sets the same graphics mode and sleeps: the floor of waiting.
#
# usage: bench/waitcpu.sh GAME WORLDDIR [DISPLAY] [SHOTDIR]
#   GAME      the game program (build/.../run/zedoza)
#   WORLDDIR  its working folder: data files, pictures and sounds (a merchant must stand
#             east of the start tile of cell 0, facing the player at the start)
#   DISPLAY   X display number for Xvfb (default: the first free one from 88 up)
#   SHOTDIR   where a screenshot of each screen goes (default: none); with WAITCPU_PERF=1
#             a perf profile of each screen goes there too (SCREEN.perf)
# Prints, for each screen, "cpu_<screen> <percent of one core>", "main_<screen> <percent>"
# (the main thread), "rss_<screen> KiB", "anon_<screen>", "file_<screen>" (pages of the
# program and its libraries) and "shm_<screen>" (shared memory: the X image), in KiB; and
# "cpu_idle", "cpu_idle_nosound" and "cpu_idle_music" (looping the world's kesh.wav).
#   WAITCPU_WALK   keys held on the map before Space opens the conversation, "key:seconds"
#                  each (default: none; the synthetic world's merchant stands east of the
#                  start tile). The default world: "d:1 s:1 a:0.4" walks to the maid.
#   WAITCPU_UPTO   the last screen measured: inventory, conversation or barter (default).
#   WAITCPU_IDLE   the bench-idle program (default: none, no idle figures).
set -euo pipefail

game="$(realpath "$1")"
world="$2"
num="${3:-}"
if [ -z "$num" ]; then  # a display no other run holds
  num=88
  while [ -e "/tmp/.X$num-lock" ] || [ -e "/tmp/.X11-unix/X$num" ]; do num=$((num + 1)); done
fi
shots="${4:-}"
seconds="${WAITCPU_SECONDS:-10}"
export DISPLAY=":$num"

xvfb=""
gamepid=""
idlepid=""
cleanup() {
  if [ -n "$gamepid" ]; then kill -9 "$gamepid" 2>/dev/null || true; fi
  if [ -n "$idlepid" ]; then kill -9 "$idlepid" 2>/dev/null || true; fi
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

# Nanoseconds on a CPU of a process (all its threads) or of its main thread alone
# (schedstat: finer than the clock ticks of stat).
cpuns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f\n", n }'; }
mainns() { awk '{ print $1 }' "/proc/$1/task/$1/schedstat"; }
# A field of /proc/PID/status in KiB.
status() { awk -v f="$2:" '$1 == f { print $2 }' "/proc/$1/status"; }

# The library alone, with and without sound: percent of a core over $seconds seconds.
idle() {
  local name="$1" t0 c0 t1 c1
  shift
  "$WAITCPU_IDLE" "$((seconds + 3))" "$@" >"/tmp/waitcpu-idle.$$" 2>/dev/null &
  idlepid=$!
  for _ in $(seq 100); do grep -q ready "/tmp/waitcpu-idle.$$" 2>/dev/null && break; sleep 0.1; done
  sleep 1
  t0=$(date +%s.%N); c0=$(cpuns "$idlepid")
  sleep "$seconds"
  t1=$(date +%s.%N); c1=$(cpuns "$idlepid")
  kill -9 "$idlepid" 2>/dev/null || true
  wait "$idlepid" 2>/dev/null || true
  idlepid=""
  rm -f "/tmp/waitcpu-idle.$$"
  awk -v n="$name" -v c="$((c1 - c0))" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "cpu_%s %.2f\n", n, 100 * c / 1e9 / (t1 - t0) }'
}
if [ -n "${WAITCPU_IDLE:-}" ]; then
  idle idle
  idle idle_nosound --nosound
  [ -f "$world/kesh.wav" ] && idle idle_music --music "$(realpath "$world/kesh.wav")"
fi

(cd "$world" && exec "$game") >/dev/null 2>&1 &
gamepid=$!

# Percent of one core the game (and its main thread) used over the next $seconds seconds,
# and its memory then.
measure() {
  local name="$1" t0 c0 m0 t1 c1 m1
  kill -0 "$gamepid" 2>/dev/null || { echo "waitcpu: the game ended before $name" >&2; exit 1; }
  [ -n "$shots" ] && import -window root "$shots/$name.png"
  t0=$(date +%s.%N); c0=$(cpuns "$gamepid"); m0=$(mainns "$gamepid")
  if [ -n "$shots" ] && [ -n "${WAITCPU_PERF:-}" ]; then
    perf record -q -g -o "$shots/$name.perf" -p "$gamepid" -- sleep "$seconds" >/dev/null 2>&1
  else
    sleep "$seconds"
  fi
  t1=$(date +%s.%N); c1=$(cpuns "$gamepid"); m1=$(mainns "$gamepid")
  awk -v n="$name" -v c="$((c1 - c0))" -v m="$((m1 - m0))" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "cpu_%s %.3f\nmain_%s %.3f\n", n, 100 * c / 1e9 / (t1 - t0), n, 100 * m / 1e9 / (t1 - t0) }'
  echo "rss_$name $(status "$gamepid" VmRSS)"
  echo "anon_$name $(status "$gamepid" RssAnon)"
  echo "file_$name $(status "$gamepid" RssFile)"
  echo "shm_$name $(status "$gamepid" RssShmem)"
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
