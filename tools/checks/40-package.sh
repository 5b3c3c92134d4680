#!/usr/bin/env bash
# Checks the release as a user would get it and as Debian judges it: builds
# the Debian package from debian/ with dpkg-buildpackage -us -uc -b in a copy
# of the source tree, and judges it with Debian's own tools: lintian
# --pedantic on the whole build (no error, warning or pedantic tag),
# hardening-check on the program (PIE, stack protector, RELRO, immediate
# binding) and the fortify flag on every compilation, and the -dbgsym
# package's symbols for the very program shipped. A second build, side by
# side, from another copy in another folder with other file times, time
# zone, locale and umask, must give byte for byte the same packages.
#
# Then it unpacks the package with dpkg -x into a scratch root and checks
# what it ships: name and version, the dependencies (read off the linked
# libraries, the added fonts and opener, Qt's Wayland plugin recommended),
# the manual page (as man renders it), the copyright file, the themed icons,
# the .desktop entry (desktop-file-validate) and the AppStream metadata
# (appstreamcli, offline, the file and the unpacked tree). It compiles the
# Windows resource script with windres and reads back its icon and version
# record. Last it runs the unpacked program: --help and --version answer
# with no display and start no opener, an unknown option is refused, and on
# the offscreen platform it must still be running after 2 seconds.
#
#   BUILD_DIR  a configured tree (default: build-pkg in the source root,
#              configured as Release when missing); the package is kept in
#              BUILD_DIR/debian-package for the installed check
#   JOBS       parallel build jobs, shared by the two package builds
set -euo pipefail

# shellcheck source=lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
build=${BUILD_DIR:-$root/build-pkg}

# shellcheck source=lib/package.sh
. "$root/tools/checks/lib/package.sh"

windres=x86_64-w64-mingw32-windres
for tool in dpkg dpkg-deb lintian hardening-check readelf desktop-file-validate appstreamcli \
  file cpp man cmp "$windres"; do
  command -v "$tool" >/dev/null || fail "$tool not found (see tools/debian-packages)"
done

scratch=$build/package-check
rm -rf "$scratch"
mkdir -p "$scratch/root"
package_tree
started=$SECONDS
# The two builds side by side, each with half the jobs: much of a package
# build (configuring, the last link, dh's steps, the compression) keeps one
# core busy only.
package_jobs=$(((jobs + 1) / 2))
build_package_at "$scratch/second-build" &
second=$!
build_package
wait "$second" || fail "the second package build failed (see $scratch/second-build/build.log)"
packages_at "$scratch/second-build"
say "built in $((SECONDS - started)) s: $(basename "$deb") and $(basename "$dbgsym"), twice"

# Reproducible: another folder, other file times, time zone, locale and
# umask change not a byte.
cmp "$deb" "$deb_at" && cmp "$dbgsym" "$dbgsym_at" ||
  fail "two builds of the same sources differ (diffoscope shows where)"
say "the second build, elsewhere, is byte for byte the same"

# Debian's judgement of the whole build, the packages and the .changes; an
# info tag is no finding.
lintian --pedantic --fail-on error,warning,pedantic "$changes" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log" >&2; fail "lintian --pedantic finds fault with the package"; }
say "lintian --pedantic: no error, warning or pedantic tag"

[ "$(dpkg-deb -f "$deb" Package)" = zoridozo ] || fail "package name is not zoridozo"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
  fail "the package's version (debian/changelog) is not the program's, $version"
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
[[ ", $(dpkg-deb -f "$deb" Recommends)," == *", qt6-wayland,"* ]] ||
  fail "the package does not recommend qt6-wayland, Qt's Wayland plugin"

dpkg -x "$deb" "$scratch/root"
usr=$scratch/root/usr
desktop=$usr/share/applications/$app_id.desktop
metainfo=$usr/share/metainfo/$app_id.metainfo.xml
manual=$usr/share/man/man1/zoridozo.1.gz
for shipped in "$usr/bin/zoridozo" "$manual" "$desktop" "$metainfo" \
  "$usr/share/doc/zoridozo/copyright" \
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
grep -q '^License: MIT$' "$usr/share/doc/zoridozo/copyright" ||
  fail "the copyright file does not give the MIT licence"

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the .desktop entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo file"
# The whole unpacked tree: the metadata's launchable must name a shipped entry.
appstreamcli validate-tree --no-net "$scratch/root" >/dev/null ||
  fail "appstreamcli rejects the unpacked tree (run: appstreamcli validate-tree --no-net $scratch/root)"
grep -q '<project_license>MIT</project_license>' "$metainfo" ||
  fail "the AppStream metadata does not give the MIT licence"

# The manual page renders, and man has nothing to say about it.
man_warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >"$scratch/manual.txt")
[ -z "$man_warnings" ] || fail "man finds fault with the manual page: $man_warnings"
grep -q 'zoridozo  *- draw an audio wave' "$scratch/manual.txt" ||
  fail "the manual page has no NAME line (see $scratch/manual.txt)"

# Hardened as dpkg-buildflags asks. The program calls no function whose
# checked form the compiler could pick at compile time (hardening-check
# finds only unchecked ones), so for fortify the flag itself is checked,
# on every compilation of the build's log.
program=$usr/bin/zoridozo
hardening=$(hardening-check "$program" 2>/dev/null || true)
for feature in 'Position Independent Executable' 'Stack protected' 'Read-only relocations' \
  'Immediate binding'; do
  grep -q "^ $feature: yes" <<<"$hardening" ||
    fail "hardening-check: $(grep "^ $feature:" <<<"$hardening" || echo "no line for $feature")"
done
compilations=$(grep -c -- ' -c [^ ]*\.cpp$' "$package_log" || true)
unfortified=$(grep -- ' -c [^ ]*\.cpp$' "$package_log" | grep -vc -- '-D_FORTIFY_SOURCE=2' || true)
[ "$compilations" -gt 0 ] || fail "no compilation found in the package build's log $package_log"
[ "$unfortified" -eq 0 ] || fail "$unfortified of $compilations compilations lack -D_FORTIFY_SOURCE=2"
say "hardening-check: PIE, stack protector, RELRO, immediate binding; fortify flag on $compilations compilations"

# The -dbgsym package holds the debug information of this very program, by
# its build id.
mkdir -p "$scratch/dbgsym"
dpkg -x "$dbgsym" "$scratch/dbgsym"
build_id=$(readelf -n "$program" | sed -n 's/^ *Build ID: *//p')
[ -n "$build_id" ] || fail "the program has no build id"
symbols=$scratch/dbgsym/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
[ -f "$symbols" ] || fail "the -dbgsym package has no symbols for build id $build_id"
readelf -S "$symbols" 2>/dev/null | grep -q '\.debug_info' || fail "$symbols holds no debug information"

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

if ldd "$program" | grep -q 'not found'; then
  ldd "$program" >&2
  fail "the unpacked program misses shared libraries"
fi

# --help and --version print and end, with no display to open and no
# platform named; an opener first on PATH records any start.
opener=$scratch/opener
mkdir -p "$opener"
printf '#!/bin/sh\necho "$*" >>"%s/calls"\n' "$opener" >"$opener/xdg-open"
chmod +x "$opener/xdg-open"
# answers ARGUMENT STATUS: the program given ARGUMENT ends with STATUS; what
# it printed is in $scratch/out and $scratch/err.
answers() {
  local status=0
  env -i "PATH=$opener:/usr/bin:/bin" "HOME=$scratch" LC_ALL=C.UTF-8 "$program" "$1" \
    >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
  [ "$status" -eq "$2" ] || fail "zoridozo $1 ended with status $status, not $2: $(cat "$scratch/err")"
}
answers --help 0
grep -q '^Usage: zoridozo ' "$scratch/out" && [ ! -s "$scratch/err" ] ||
  fail "zoridozo --help printed no usage: $(cat "$scratch/out" "$scratch/err")"
answers --version 0
grep -qx "zoridozo (Zoridozo Dovu Devivived Erevavuzid) $version" "$scratch/out" ||
  fail "zoridozo --version does not print version $version: $(cat "$scratch/out" "$scratch/err")"
answers --no-such-option 2
grep -q "unrecognised option '--no-such-option'" "$scratch/err" && [ ! -s "$scratch/out" ] ||
  fail "zoridozo --no-such-option did not say what it refused: $(cat "$scratch/out" "$scratch/err")"
[ ! -e "$opener/calls" ] || fail "the command-line answers started the opener: $(cat "$opener/calls")"
say "--help and --version answer with no display, an unknown option is refused"

# The program runs until it is closed: it must come up and stay up. It is
# ended with SIGKILL, since SIGTERM and SIGHUP count as the end of a session
# and would close it the ordinary way, asking for the product web page.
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
