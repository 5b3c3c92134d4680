#!/usr/bin/env bash
# The Windows build: Qt for Windows from Debian's source (built once and
# cached, tools/windows/qt.sh), the program, tests and tools cross-built in
# build-windows/ with warnings as errors (tools/windows/build.sh), the
# program checked to be a GUI-subsystem program with the manifest Windows
# reads, that tree's tests run under Wine in one private X session,
# waveform-trace's output on Windows compared byte for byte with the Linux
# build's (tests/wine/compare-traces.py), the zip checked and started, and
# the installer installed, started, upgraded and removed in new prefixes.
#
#   BUILD_DIR          the Linux tree whose tools the Windows ones are
#                      compared with (default: build)
#   WINDOWS_BUILD_DIR  the Windows tree (default: build-windows)
#   JOBS               parallel build and test jobs
set -euo pipefail

# shellcheck source=lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
linux=${BUILD_DIR:-$root/build}
tree=${WINDOWS_BUILD_DIR:-$root/build-windows}

missing=()
for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-objdump wine apt-get dpkg-source \
  Xvfb openbox xprop xdotool unzip wixl msiinfo wrestool; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "SKIP: ${missing[*]} not installed (tools/dev setup installs them)"
  exit 77
fi

# Qt first, on its own, so that a first build's progress shows here.
started=$SECONDS
JOBS=$jobs bash "$root/tools/windows/qt.sh" >/dev/null || fail "Qt for Windows could not be built"
say "Qt for Windows in $((SECONDS - started)) s"
started=$SECONDS
mkdir -p "$tree"
JOBS=$jobs bash "$root/tools/windows/build.sh" "$tree" >/dev/null 2>"$tree/build.log" || {
  grep -A 10 -m 5 -E 'FAILED|error' "$tree/build.log" >&2 || tail -n 30 "$tree/build.log" >&2
  fail "the Windows build failed (see $tree/build.log)"
}
say "built $tree in $((SECONDS - started)) s"

program=$tree/ui/zoridozo.exe
subsystem=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^Subsystem[[:space:]]*//p')
[[ $subsystem == *"Windows GUI"* ]] || fail "zoridozo.exe is not a GUI program: subsystem $subsystem"
say "zoridozo.exe: subsystem $subsystem"
# The manifest, as Windows reads it: resource 1 of type 24 (RT_MANIFEST).
wrestool -x --raw -t 24 -n 1 "$program" >"$tree/manifest.xml" 2>"$tree/manifest.log" && [ -s "$tree/manifest.xml" ] ||
  fail "zoridozo.exe has no manifest (wrestool -l: $(wrestool -l "$program" 2>&1 | tr '\n' ' '))"
say "zoridozo.exe: $(python3 "$root/tests/wine/check-manifest.py" "$tree/manifest.xml")" ||
  fail "zoridozo.exe's manifest is not the one Windows 10 and 11 expect"

# Every test of the tree under Wine, on one X server that they share.
started=$SECONDS
"$tree/wine-run" --session ctest --test-dir "$tree" --output-on-failure --parallel "$jobs" \
  --timeout 300 >"$tree/ctest.log" 2>&1 || {
  # What each failed test printed, as far as it fits: CI shows only this.
  awk '/\*\*\*(Failed|Exception|Timeout)|\*\*\*Not Run/ {left = 15} left-- > 0' "$tree/ctest.log" | head -n 150 >&2
  grep -E '^[[:space:]]*[0-9]+ - |tests passed' "$tree/ctest.log" >&2 || tail -n 40 "$tree/ctest.log" >&2
  fail "the Windows tests failed under Wine (see $tree/ctest.log)"
}
# ctest counts a disabled test neither passed nor failed and exits 0: a
# test that does not hold on Windows must fail here, not be turned off.
if grep -q 'Not Run (Disabled)' "$tree/ctest.log"; then
  grep 'Not Run (Disabled)' "$tree/ctest.log" >&2
  fail "Windows tests are disabled (see $tree/ctest.log)"
fi
say "$(grep 'tests passed' "$tree/ctest.log") under Wine in $((SECONDS - started)) s"

# The same curves: the Windows tool against the Linux one, case by case.
linux_trace=$linux/tools/waveform-trace/waveform-trace
[ -x "$linux_trace" ] || fail "no Linux waveform-trace at $linux_trace (build $linux first)"
"$tree/wine-run" --session python3 "$root/tests/wine/compare-traces.py" "$linux_trace" \
  "$tree/wine-run" "$tree/tools/waveform-trace/waveform-trace.exe" "$root" "$jobs" \
  >"$tree/compare-traces.log" 2>&1 || {
  cat "$tree/compare-traces.log" >&2
  fail "waveform-trace prints other traces on Windows"
}
say "$(tail -n 1 "$tree/compare-traces.log")"

# The zip a Windows user gets: what it holds, stripped, with its licences,
# and started from a new Wine prefix with nothing else.
started=$SECONDS
rm -rf "$tree/package"
cpack -G 'ZIP;External' --config "$tree/CPackConfig.cmake" -B "$tree/package" >"$tree/cpack.log" 2>&1 ||
  fail "cpack could not make the zip and the installer: $(tail -n 20 "$tree/cpack.log")"
rm -f "$tree"/package/*.json # the External generator's metadata, of no use beside the packages
say "cpack made the zip and the installer in $((SECONDS - started)) s"
zip=$(find "$tree/package" -maxdepth 1 -name 'zoridozo-*-windows-x86_64.zip' -print -quit)
[ -n "$zip" ] || fail "cpack made no zoridozo-*-windows-x86_64.zip"
msi=$(find "$tree/package" -maxdepth 1 -name 'zoridozo-*-windows-x86_64.msi' -print -quit)
[ -n "$msi" ] || fail "cpack made no zoridozo-*-windows-x86_64.msi"
listing=$(unzip -Z1 "$zip") || fail "unzip cannot read $zip"
for file in zoridozo.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
  imageformats/qgif.dll imageformats/qjpeg.dll styles/qwindowsvistastyle.dll \
  libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll licenses/README.txt licenses/zoridozo.txt \
  licenses/LGPL-3.0.txt licenses/GPL-3.0.txt licenses/Qt-copyright.txt licenses/Qt-build.txt \
  licenses/GCC-runtime.txt licenses/winpthreads.txt; do
  grep -q "^[^/]*/$file\$" <<<"$listing" || fail "the zip has no $file"
done
unpacked=$tree/zip-check/unpacked
rm -rf "$unpacked"
mkdir -p "$unpacked"
unzip -q "$zip" -d "$unpacked"
while IFS= read -r -d '' binary; do
  x86_64-w64-mingw32-objdump -t "$binary" | grep -q 'no symbols' ||
    fail "${binary#"$unpacked"/} in the zip is not stripped"
done < <(find "$unpacked" -name '*.dll' -print0 -o -name '*.exe' -print0)
say "$(basename "$zip"): $(grep -c . <<<"$listing") files, $(($(stat -c %s "$zip") / 1024)) KiB, stripped"
# Each licence is the text it stands for.
licenses=$(find "$unpacked" -mindepth 2 -maxdepth 2 -type d -name licenses -print -quit)
for expected in "zoridozo.txt:MIT License" "LGPL-3.0.txt:GNU LESSER GENERAL PUBLIC LICENSE" \
  "LGPL-3.0.txt:Version 3, 29 June 2007" "GPL-3.0.txt:GNU GENERAL PUBLIC LICENSE" \
  "Qt-copyright.txt:Upstream-Name: qtbase" "GCC-runtime.txt:GCC RUNTIME LIBRARY EXCEPTION" \
  "winpthreads.txt:Files: mingw-w64-libraries/winpthreads/" "Qt-build.txt:source: qt6-base"; do
  grep -qF "${expected#*:}" "$licenses/${expected%%:*}" ||
    fail "licenses/${expected%%:*} in the zip is not the text of \"${expected#*:}\""
done
"$tree/wine-run" --session bash "$root/tests/wine/start-zip.sh" "$zip" "$tree/zip-check/run" \
  >"$tree/zip-check.log" 2>&1 || {
  cat "$tree/zip-check.log" >&2
  fail "the zip did not start in a new Wine prefix"
}
say "$(grep 'main window' "$tree/zip-check.log")"

# The installer, as a school's IT deploys it: the zip's files, silently
# installed into Program Files of a new Wine prefix, started from its
# Start-menu shortcut and ended by Exit, upgraded by a newer installer and
# silently removed without a trace (tests/wine/msi-check.sh).
started=$SECONDS
"$tree/wine-run" --session bash "$root/tests/wine/msi-check.sh" "$msi" "$(dirname "$licenses")" \
  "$tree/msi-product.json" "$root/packaging/make-msi.py" "$tree/tests/wine/process-exit.exe" "$tree/msi-check" \
  >"$tree/msi-check.log" 2>&1 || {
  cat "$tree/msi-check.log" >&2
  fail "the installer failed under Wine (see $tree/msi-check.log)"
}
say "$(basename "$msi"): $(($(stat -c %s "$msi") / 1024)) KiB; installed, started, upgraded and removed under Wine in $((SECONDS - started)) s"
