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
JOBS=$jobs bash "$root/tools/windows/build.sh" "$tree" >/dev/null || fail "the Windows build failed"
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
