#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it into a scratch root and checks
# its control data and its files: the programs in the games path, the game's files (exactly
# those of the run folder), icons, desktop entry, software centres' description, manual pages,
# changelog and licence, nothing else, and a dependency for every library the programs load.
# Debian's own checks (lintian, appstreamcli) find nothing to report, and a second package of
# the same build is the same bytes, every file dated at the source's commit.
#   check_deb.sh BUILDDIR SCRATCHDIR   (the package is left in SCRATCHDIR/out)
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
fail=0
bad() { echo "FAIL: $*"; fail=1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
debs=("$work"/out/zedoza_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { ls "$work/out"; echo "FAIL: no one zedoza_*_amd64.deb"; exit 1; }
deb=${debs[0]}
root=$work/root
dpkg-deb -x "$deb" "$root"

# Control data.
field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(field Package)" = zedoza ] || bad "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || bad "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = amd64 ] || bad "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || bad "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || bad "no Maintainer or Description"
depends=$(field Depends)
depnames=" $(sed 's/ *([^)]*)//g; s/,/ /g' <<<"$depends") "
# Every library a program links comes from a package it depends on (libc6 and the C++ run
# time included), so that apt brings them onto a fresh machine; the libraries those load in
# turn come with their own packages' dependencies.
for prog in "$root"/usr/games/zedoza-world "$root"/usr/games/zedoza-headless "$root"/usr/lib/games/zedoza/*; do
  paths=$(ldd "$prog")
  for needed in $(objdump -p "$prog" | awk '$1 == "NEEDED" {print $2}'); do
    lib=$(awk -v n="$needed" '$1 == n && $3 ~ /^\// {print $3}' <<<"$paths")
    [ -n "$lib" ] || { bad "$(basename "$prog") needs $needed, which is not found"; continue; }
    pkg=$(dpkg -S "$lib" 2>/dev/null || dpkg -S "$(readlink -f "$lib")" 2>/dev/null || true)
    pkg=${pkg%%:*}
    [ -n "$pkg" ] || { bad "$(basename "$prog") links $lib, which no package holds"; continue; }
    [[ "$depnames" == *" $pkg "* ]] || bad "$(basename "$prog") links $lib from $pkg, not in Depends: $depends"
  done
done
grep -q "liballegro4.4" <<<"$depends" || bad "no dependency on Allegro 4: $depends"

# The files, all root's and none writable by others.
dpkg-deb -c "$deb" | awk '$2 != "root/root" || (substr($1, 1, 1) != "l" && substr($1, 9, 1) == "w")' >"$work/owners"
[ -s "$work/owners" ] && bad "files not root's or writable by others: $(cat "$work/owners")"
cd "$root"
[ "$(readlink usr/games/zedoza)" = ../lib/games/zedoza/zedoza ] || bad "usr/games/zedoza is not a link to ../lib/games/zedoza/zedoza"
for f in usr/lib/games/zedoza/zedoza usr/lib/games/zedoza/ulvomir.exe usr/games/zedoza-world usr/games/zedoza-headless; do
  [ -x "$f" ] && [ ! -L "$f" ] || bad "$f is not a program"
done
# share/games/zedoza holds exactly the pictures, sounds and world files of the run folder, the
# same bytes.
share=usr/share/games/zedoza
(cd "$build/run" && ls -1 -- *.bmp *.wav *.ovd) | sort >"$work/run.list"
(cd $share && ls -1A) | sort >"$work/share.list"
diff -u "$work/run.list" "$work/share.list" >"$work/share.diff" || bad "$share differs from the run folder: $(cat "$work/share.diff")"
for f in $(cat "$work/share.list"); do
  cmp -s "$build/run/$f" "$share/$f" || bad "$share/$f differs from the run folder's"
done
for n in 16 32 48 64 128 256; do
  png=usr/share/icons/hicolor/${n}x${n}/apps/zedoza.png
  size=$(python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(24); print(*struct.unpack('>II', d[16:24]) if d[:8]==b'\x89PNG\r\n\x1a\n' else 'no-png')" "$png" 2>/dev/null || echo missing)
  [ "$size" = "$n $n" ] || bad "$png: $size, not a $n x $n PNG"
done
desktop=usr/share/applications/zedoza.desktop
grep -qx "Exec=zedoza" "$desktop" && grep -qx "Icon=zedoza" "$desktop" && grep -q "^Categories=Game;" "$desktop" ||
  bad "$desktop does not start zedoza with its icon in the Game category"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || bad "desktop-file-validate refuses $desktop"
fi
for page in usr/share/man/man6/zedoza.6.gz usr/share/man/man6/zedoza-headless.6.gz usr/share/man/man1/zedoza-world.1.gz; do
  gzip -t "$page" 2>/dev/null && zcat "$page" | grep -q '^\.TH ' || bad "$page is not a compressed manual page"
done
grep -q "MIT" usr/share/doc/zedoza/copyright || bad "no licence in usr/share/doc/zedoza/copyright"
# The changelog's newest entry and the software centres' newest release are this version.
top=$(zcat usr/share/doc/zedoza/changelog.gz | head -n 1)
[[ "$top" == "zedoza ($version) "* ]] || bad "the changelog begins '$top', not with version $version"
metainfo=usr/share/metainfo/org.zedoza.Zedoza.metainfo.xml
grep -q "<launchable type=\"desktop-id\">zedoza.desktop</launchable>" "$metainfo" ||
  bad "$metainfo does not launch zedoza.desktop"
release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1)
[ "$release" = "<release version=\"$version\"" ] || bad "$metainfo's newest release is '$release', not $version"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
  bad "appstreamcli validate refuses $metainfo: $(cat "$work/appstream.log")"
# Nothing but these places.
find . ! -type d | sed 's|^\./||' | grep -Ev '^usr/(games/zedoza(-world|-headless)?|lib/games/zedoza/(zedoza|ulvomir\.exe)|share/games/zedoza/[^/]+|share/icons/hicolor/[0-9]+x[0-9]+/apps/zedoza\.png|share/applications/zedoza\.desktop|share/metainfo/org\.zedoza\.Zedoza\.metainfo\.xml|share/man/man6/zedoza(-headless)?\.6\.gz|share/man/man1/zedoza-world\.1\.gz|share/doc/zedoza/.+)$' >"$work/stray" || true
[ -s "$work/stray" ] && bad "files in unexpected places: $(cat "$work/stray")"

# The unpacked programs answer their command lines without a display.
out=$(usr/games/zedoza --version) && [ "$out" = "zedoza $version" ] || bad "zedoza --version said '$out'"
usr/games/zedoza --help | grep -q -- "--scale N" || bad "zedoza --help does not list --scale"
set +e
err=$(usr/games/zedoza --bogus 2>&1 >/dev/null); status=$?
set -e
[ $status -eq 2 ] && grep -q "^usage: zedoza" <<<"$err" || bad "zedoza --bogus: status $status, '$err'"
usr/games/zedoza-world --help >/dev/null || bad "zedoza-world --help failed"
usr/games/zedoza-headless --help >/dev/null || bad "zedoza-headless --help failed"

# Debian's checks of a package: no error and no warning (the informational notes are left).
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  bad "lintian: $(grep -v '^running with root' "$work/lintian.log")"

# Reproducible: every file, folder and member of the package is dated at the source's commit
# (the changelog's date without a history), the files in sorted order, and a second package
# of the same build, made a second later, is the same bytes.
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
when=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct 2>/dev/null ||
  dpkg-parsechangelog -l "$source/packaging/changelog" -S Timestamp)}
python3 - "$deb" "$when" >"$work/times" <<'PY' || bad "the package's times and order: $(cat "$work/times")"
import io, sys, tarfile
deb, when = open(sys.argv[1], 'rb').read(), int(sys.argv[2])
assert deb[:8] == b'!<arch>\n', 'not an ar archive'
faults, at = [], 8
while at < len(deb):
    head = deb[at:at + 60]
    name, mtime, size = head[:16].decode().strip(), int(head[16:28]), int(head[48:58])
    body = deb[at + 60:at + 60 + size]
    at += 60 + size + (size & 1)
    if mtime != when:
        faults.append(f'{name} dated {mtime}')
    if name.endswith('.tar.gz'):
        members = tarfile.open(fileobj=io.BytesIO(body), mode='r:gz').getmembers()
        faults += [f'{name}: {m.name} dated {m.mtime}' for m in members if m.mtime != when]
        names = [m.name for m in members]
        if name.startswith('data.') and names != sorted(names):
            faults.append(f'{name} is not in sorted order')
print('\n'.join(faults[:10]) or 'all dated', when)
sys.exit(1 if faults else 0)
PY
sleep 1
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/again" >"$work/cpack-again.log" 2>&1 ||
  { cat "$work/cpack-again.log"; exit 1; }
cmp "$deb" "$work/again/$(basename "$deb")" || bad "a second package of the same build differs"
rm -rf "$work/again"

cd "$work"
rm -rf out/_CPack_Packages
if [ $fail -eq 0 ]; then
  echo "package $(basename "$deb") checked: $(find root ! -type d | wc -l) files"
  rm -rf root  # kept for a look when something failed
fi
exit $fail
