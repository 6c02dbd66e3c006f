#!/usr/bin/env bash
# Tries the README's set-up and tests on a minimal Debian system of another release, made with
# debootstrap, as a new user of that release would:
#
#   tools/test-debian.sh RELEASE      (12 or bookworm, 13 or trixie)
#
# The base system is made once from Debian's archive and kept in build/debian/RELEASE/base;
# every run works in a fresh copy of it (build/debian/RELEASE/root, left there for a look),
# with the packages it downloads kept in build/debian/RELEASE/apt for the next run. Into the
# copy it clones this tree's commit (what is committed, not changes in the work tree), and
# there, as root:
#   1. tools/deps.sh test, the README's set-up, from the archive;
#   2. tools/test.sh with FUZZ_SECONDS=0 (every stage but the fuzzing; SANITIZE=0 in the
#      environment leaves the sanitizer stage out too), with no network;
#   3. installs the Debian package the tests built with apt, and starts the installed game
#      under Xvfb with a fresh home: it must still run after some seconds, have made the
#      player's folder with links to its files, and have drawn a picture
#      (build/debian/RELEASE/installed.png).
# All of it runs in namespaces of its own: mounts (/proc, a tmpfs on /dev/shm, the package
# cache) that end with it on any exit, processes that end with it, and, for the tests, a
# network of its own, so that its X displays never meet the machine's. Nothing outside the
# build folder is changed (but for installing debootstrap when it is missing).
#
# DEBIAN_MIRROR: the archive to make the system from (default: the machine's own apt source
# for Debian, else debootstrap's default).
set -euo pipefail

usage() { echo "usage: $0 12|13|bookworm|trixie" >&2; exit 2; }
[ $# -eq 1 ] || usage
case "$1" in
  12 | bookworm) release=bookworm ;;
  13 | trixie) release=trixie ;;
  --inside) ;;
  *) usage ;;
esac

top=$(cd "$(dirname "$0")/.." && pwd)

# The chroot itself, run by the part below inside new namespaces of mounts and processes:
# the mounts are made here and undone on any exit (and vanish with the namespace whatever
# happens).
if [ "$1" = --inside ]; then
  root=$ZEDOZA_DEBIAN_ROOT apt=$ZEDOZA_DEBIAN_APT
  undo() {
    for m in var/cache/apt/archives dev/shm dev/pts proc; do
      mountpoint -q "$root/$m" && umount -l "$root/$m" || true
    done
  }
  trap undo EXIT
  mount -t proc proc "$root/proc"
  mkdir -p "$root/dev/shm" "$root/dev/pts"
  mount -t tmpfs -o mode=1777,size=2g shm "$root/dev/shm"
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
  mount --bind "$apt" "$root/var/cache/apt/archives"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  inroot() {  # [--offline] COMMAND: runs COMMAND in the clone, as a fresh root login would
    local net=()
    if [ "$1" = --offline ]; then net=(unshare --net); shift; fi
    "${net[@]}" chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      SANITIZE="${SANITIZE:-1}" /bin/bash -euo pipefail -c "cd /root/zedoza && $1"
  }
  begun=$SECONDS
  took() { echo "   ($(( (SECONDS - begun) / 60 )) min $(( (SECONDS - begun) % 60 )) s in all so far)"; }
  echo "== $ZEDOZA_DEBIAN_NAME: tools/deps.sh test"
  log=$(dirname "$root")/deps.log
  inroot "tools/deps.sh test" >"$log" 2>&1 || { tail -n 40 "$log"; echo "FAIL: tools/deps.sh test ($log)"; exit 1; }
  grep '^Installing:' "$log" || true
  took
  echo "== $ZEDOZA_DEBIAN_NAME: tools/test.sh (FUZZ_SECONDS=0, SANITIZE=${SANITIZE:-1})"
  inroot --offline "FUZZ_SECONDS=0 tools/test.sh"
  took
  echo "== $ZEDOZA_DEBIAN_NAME: the package installed and started"
  inroot "apt-get install -y -qq --no-install-recommends ./build/package-test/out/zedoza_*_amd64.deb"
  inroot --offline '
    [ -x /usr/games/zedoza ] && [ "$(/usr/games/zedoza --version)" = "zedoza $(dpkg-query -W -f="\${Version}" zedoza)" ]
    home=$(mktemp -d) && cd "$home"
    n=90; while [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
    Xvfb :$n -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
    for i in $(seq 50); do [ -S /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
    HOME=$home DISPLAY=:$n /usr/games/zedoza --window >"$home/game.log" 2>&1 & game=$!
    sleep 12
    kill -0 $game || { cat "$home/game.log"; echo "FAIL: the installed game ended by itself"; exit 1; }
    DISPLAY=:$n import -window root /root/installed.png
    # Ended as a desktop ends a program that does not answer: asked, then made to.
    kill $game; for i in $(seq 50); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
    kill -KILL $game 2>/dev/null || true; kill $xvfb; wait 2>/dev/null || true
    links=$(find "$home/.local/share/zedoza" -type l -lname "/usr/share/games/zedoza/*" | wc -l)
    files=$(find /usr/share/games/zedoza -type f | wc -l)
    [ "$links" -eq "$files" ] && [ "$files" -gt 0 ] ||
      { echo "FAIL: $links links in the player folder to the $files installed files"; exit 1; }
    spread=$(convert /root/installed.png -format "%[fx:standard_deviation]" info:)
    [ "$spread" != 0 ] || { echo "FAIL: the installed game drew nothing"; exit 1; }
    echo "the installed game started: $links links in the player folder, a picture on the screen"'
  cp "$root/root/installed.png" "$(dirname "$root")/installed.png"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=DEBIAN_MIRROR,SANITIZE,CI "$0" "$@"
fi
"$top/tools/deps.sh" debian

cache=$top/build/debian/$release
base=$cache/base root=$cache/root apt=$cache/apt
mkdir -p "$cache" "$apt"
# One run of a release at a time: a second would remove the first one's system under it.
exec 9>"$cache/lock"
flock -n 9 || { echo "another test-debian.sh $release runs in $cache" >&2; exit 1; }

# A root folder must never be removed while something is mounted in it.
mounted() { findmnt -rn -o TARGET | grep -q "^$1\(/\|$\)"; }
for d in "$base" "$root"; do
  if mounted "$d"; then echo "something is mounted under $d: not touching it" >&2; exit 1; fi
done

mirror=${DEBIAN_MIRROR:-}
if [ -z "$mirror" ]; then
  mirror=$( (cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '
                 /^URIs:/ { uri = $2 } /^Suites:/ && uri ~ /\/debian\/?$/ { print uri; exit }'
             grep -hE '^deb +(\[[^]]*\] +)?[a-z]+://[^ ]*/debian/? ' /etc/apt/sources.list 2>/dev/null |
               sed -E 's/^deb +(\[[^]]*\] +)?//; s/ .*//') | head -n 1 || true)
fi

start=$SECONDS
if [ ! -f "$base/.made" ]; then
  echo "== Debian $release: a minimal system from the archive (debootstrap, kept in $base)"
  rm -rf "$base"
  debootstrap --variant=minbase "$release" "$base" ${mirror:+"$mirror"} >"$cache/debootstrap.log" 2>&1 ||
    { tail -n 30 "$cache/debootstrap.log"; echo "debootstrap failed ($cache/debootstrap.log)" >&2; exit 1; }
  touch "$base/.made"
fi
rm -rf "$root"
cp -a "$base" "$root"
name="Debian $release ($(cat "$root/etc/debian_version"))"

commit=$(git -C "$top" rev-parse HEAD)
[ -z "$(git -C "$top" status --porcelain --untracked-files=no)" ] ||
  echo "note: the work tree has changes that are not committed; testing commit $commit without them"
git clone --quiet --no-hardlinks "$top" "$root/root/zedoza"
git -C "$root/root/zedoza" checkout --quiet --detach "$commit"
echo "== $name: testing commit $commit"

status=0
ZEDOZA_DEBIAN_ROOT=$root ZEDOZA_DEBIAN_APT=$apt ZEDOZA_DEBIAN_NAME=$name \
  unshare --mount --propagation private --pid --fork "$0" --inside || status=$?
minutes=$(( (SECONDS - start + 30) / 60 ))
if [ $status -eq 0 ]; then
  echo "== $name: passed in $minutes min"
else
  echo "== $name: FAILED (status $status) after $minutes min; the system is left in $root" >&2
fi
exit $status
