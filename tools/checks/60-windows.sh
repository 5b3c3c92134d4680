#!/usr/bin/env bash
# The Windows build: Qt for Windows from Debian's source (built once and
# cached, tools/windows/qt.sh), the program, tests and tools cross-built in
# build-windows/ with warnings as errors (tools/windows/build.sh), the
# program checked to be a GUI-subsystem program, that tree's tests run under
# Wine in one private X session, and waveform-trace's output on Windows
# compared byte for byte with the Linux build's (tests/wine/compare-traces.py).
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
  Xvfb openbox xprop xdotool unzip; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "SKIP: ${missing[*]} not installed (tools/dev setup installs them)"
  exit 77
fi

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

# Every test of the tree under Wine, on one X server that they share.
started=$SECONDS
"$tree/wine-run" --session ctest --test-dir "$tree" --output-on-failure --parallel "$jobs" \
  --timeout 300 >"$tree/ctest.log" 2>&1 || {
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

# The zip a Windows user gets: what it holds, stripped, and started from a
# new Wine prefix with nothing else.
rm -rf "$tree/package"
cpack -G ZIP --config "$tree/CPackConfig.cmake" -B "$tree/package" >"$tree/cpack.log" 2>&1 ||
  fail "cpack could not make the zip: $(tail -n 20 "$tree/cpack.log")"
zip=$(find "$tree/package" -maxdepth 1 -name 'zoridozo-*-windows-x86_64.zip' -print -quit)
[ -n "$zip" ] || fail "cpack made no zoridozo-*-windows-x86_64.zip"
listing=$(unzip -Z1 "$zip") || fail "unzip cannot read $zip"
for file in zoridozo.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
  imageformats/qgif.dll imageformats/qjpeg.dll styles/qwindowsvistastyle.dll \
  libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll; do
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
"$tree/wine-run" --session bash "$root/tests/wine/start-zip.sh" "$zip" "$tree/zip-check/run" \
  >"$tree/zip-check.log" 2>&1 || {
  cat "$tree/zip-check.log" >&2
  fail "the zip did not start in a new Wine prefix"
}
say "$(grep 'main window' "$tree/zip-check.log")"
