#!/usr/bin/env bash
# Installs the Debian packages that building and playing (deps.sh play), testing
# (deps.sh test) or the benchmarks (deps.sh bench) need, when they are missing. Uses sudo
# when not run as root.
set -euo pipefail

play=(g++ cmake make pkg-config liballegro4-dev nlohmann-json3-dev libpng-dev libsndfile1-dev
      zlib1g-dev)
test=("${play[@]}" libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev libdeflate-dev tiled
      xvfb xdotool imagemagick x11-utils python3 dpkg-dev desktop-file-utils)
bench=("${test[@]}" valgrind)

case "${1:-}" in
  play) want=("${play[@]}") ;;
  test) want=("${test[@]}") ;;
  bench) want=("${bench[@]}") ;;
  *) echo "usage: $0 play|test|bench" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
