#!/usr/bin/env bash
# Installs the Debian packages that building and playing (deps.sh play), testing (deps.sh
# test) or the benchmarks (deps.sh bench) need, when they are missing; deps.sh debian, what
# tools/test-debian.sh needs to make a Debian system of another release to test in. Uses
# sudo when not run as root.
# The names resolve on Debian 12 and 13 (libclang-rt-dev is the run time of the clang the
# release has).
set -euo pipefail

play=(g++ cmake make pkg-config liballegro4-dev nlohmann-json3-dev libpng-dev libsndfile1-dev
      zlib1g-dev)
# The tests, and every tool they run: clang and its run time for the fuzz targets, Tiled for
# its own maps, Xvfb, xdotool, ImageMagick and the X utilities for the end-to-end tests, and
# for the package: cpack's dpkg-shlibdeps (dpkg-dev) and file, desktop-file-validate,
# appstreamcli, lintian, and git for the commit's time.
test=("${play[@]}" libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev libdeflate-dev tiled
      xvfb xdotool imagemagick x11-utils python3 dpkg-dev file desktop-file-utils appstream lintian git)
debian=(debootstrap git)
bench=("${test[@]}" valgrind)

case "${1:-}" in
  play) want=("${play[@]}") ;;
  test) want=("${test[@]}") ;;
  debian) want=("${debian[@]}") ;;
  bench) want=("${bench[@]}") ;;
  *) echo "usage: $0 play|test|bench|debian" >&2; exit 2 ;;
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
