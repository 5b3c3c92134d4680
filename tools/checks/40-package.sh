#!/usr/bin/env bash
# Checks the release as a user would get it: builds the Debian package with
# cpack, unpacks it into a scratch root with dpkg -x, and checks what it
# ships: name and version, the dependencies (read off the linked libraries,
# and the added fonts and opener), the themed icons, the .desktop entry
# (desktop-file-validate) and the
# AppStream metadata (appstreamcli, offline, the file and the unpacked tree).
# It compiles the Windows resource script with windres and reads back its
# icon and version record. Then it starts the unpacked program on the
# offscreen platform: it must still be running after 2 seconds.
#
#   BUILD_DIR  a configured and built tree (default: build-pkg in the source
#              root, configured as Release when missing)
#   JOBS       parallel build jobs
set -euo pipefail

# shellcheck source=lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
build=${BUILD_DIR:-$root/build-pkg}

# shellcheck source=lib/package.sh
. "$root/tools/checks/lib/package.sh"

windres=x86_64-w64-mingw32-windres
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli file cpp "$windres"; do
  command -v "$tool" >/dev/null || fail "$tool not found (see tools/debian-packages)"
done

scratch=$build/package-check
rm -rf "$scratch"
mkdir -p "$scratch/root"
build_package "$scratch"
echo "package: $(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Package)" = zoridozo ] || fail "package name is not zoridozo"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6core6 libqt6widgets6; do
  [[ "$depends" == *"$library "* || "$depends" == *"$library," || "$depends" == *"$library" ]] ||
    fail "Depends lacks $library (were the shared-library dependencies computed?): $depends"
done
# What the program needs without linking it: its fonts and the web-page opener.
for needed in fonts-liberation fonts-urw-base35 xdg-utils; do
  [[ ", $depends," == *", $needed,"* || ", $depends," == *", $needed ("* ]] ||
    fail "Depends lacks $needed: $depends"
done

dpkg -x "$deb" "$scratch/root"
usr=$scratch/root/usr
desktop=$usr/share/applications/$app_id.desktop
metainfo=$usr/share/metainfo/$app_id.metainfo.xml
for shipped in "$usr/bin/zoridozo" "$desktop" "$metainfo" \
  "$usr/share/icons/hicolor/32x32/apps/zoridozo.png" \
  "$usr/share/icons/hicolor/256x256/apps/zoridozo.png" \
  "$usr/share/icons/hicolor/scalable/apps/zoridozo.svg"; do
  [ -f "$shipped" ] || fail "missing from the package: ${shipped#"$scratch/root"}"
done
file -b "$usr/share/icons/hicolor/32x32/apps/zoridozo.png" | grep -q '32 x 32' ||
  fail "the 32x32 icon is not 32 x 32"
file -b "$usr/share/icons/hicolor/256x256/apps/zoridozo.png" | grep -q '256 x 256' ||
  fail "the 256x256 icon is not 256 x 256"
grep -q '^Exec=zoridozo$' "$desktop" || fail "the .desktop entry does not start zoridozo"

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the .desktop entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo file"
# The whole unpacked tree: the metadata's launchable must name a shipped entry.
appstreamcli validate-tree --no-net "$scratch/root" >/dev/null ||
  fail "appstreamcli rejects the unpacked tree (run: appstreamcli validate-tree --no-net $scratch/root)"

# The Windows resource script, as a Windows build links it: it must compile,
# with the 32 x 32 16-colour icon and the version record 1.0.0.0, "1.00".
"$windres" --preprocessor=cpp -O res -i "$build/zoridozo.rc" -o "$scratch/zoridozo.res" ||
  fail "windres cannot compile $build/zoridozo.rc"
"$windres" -O rc -i "$scratch/zoridozo.res" -o "$scratch/zoridozo-back.rc"
for expected in 'FILEVERSION 1, 0, 0, 0' 'PRODUCTVERSION 1, 0, 0, 0' \
  'VALUE "FileVersion", "1.00"' 'VALUE "ProductVersion", "1.00"' \
  '"\040\040\020\000", 1, 4,'; do
  grep -qF "$expected" "$scratch/zoridozo-back.rc" ||
    fail "the compiled Windows resources lack: $expected (see $scratch/zoridozo-back.rc)"
done

# The program runs until it is closed: it must come up and stay up. It is
# ended with SIGKILL, since SIGTERM and SIGHUP count as the end of a session
# and would close it the ordinary way, asking for the product web page.
program=$usr/bin/zoridozo
if ldd "$program" | grep -q 'not found'; then
  ldd "$program" >&2
  fail "the unpacked program misses shared libraries"
fi
QT_QPA_PLATFORM=offscreen "$program" >"$scratch/program.log" 2>&1 &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  status=0
  wait "$pid" || status=$?
  cat "$scratch/program.log" >&2
  fail "the unpacked program ended within 2 seconds (exit status $status)"
fi
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
echo "the unpacked program started and kept running"
