#!/usr/bin/env bash
# The web build: Qt for the web from Debian's source (built once and cached,
# tools/web/qt.sh), the program, its site and the core's tests built with
# emscripten in build-web/ (tools/web/build.sh); the core's tests under node;
# the float/text conversions of the emscripten build compared, byte for
# byte, with the Linux build's standard library's; and the program in
# Debian's Chromium, headless, from a loopback server (tests/web/browser-test.py).
#
#   BUILD_DIR      the Linux tree whose waveform-trace and probe the web
#                  build is compared with (default: build)
#   WEB_BUILD_DIR  the web tree (default: build-web)
#   JOBS           parallel build and test jobs
set -euo pipefail

# shellcheck source=lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
linux=${BUILD_DIR:-$root/build}
tree=${WEB_BUILD_DIR:-$root/build-web}

missing=()
for tool in emcc node chromium apt-get dpkg-source; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
# Debian's Python, which has websocket and Pillow, whatever python3 is first on PATH.
/usr/bin/python3 -c 'import websocket, PIL' 2>/dev/null || missing+=(python3-websocket python3-pil)
if [ ${#missing[@]} -gt 0 ]; then
  say "SKIP: ${missing[*]} not installed (tools/dev setup installs them)"
  exit 77
fi

started=$SECONDS
mkdir -p "$tree"
# The build's log goes to build.log; Qt's progress (its steps, their logs
# and the lock it may wait for) is shown too, as Qt's build takes minutes.
set +e
JOBS=$jobs bash "$root/tools/web/build.sh" "$tree" 2>&1 >/dev/null | tee "$tree/build.log" |
  { grep --line-buffered '^qt-web:' >&2; true; }
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || {
  grep -A 10 -m 5 -E 'FAILED|error:' "$tree/build.log" | cut -c1-400 >&2 || tail -n 30 "$tree/build.log" >&2
  fail "the web build failed (see $tree/build.log)"
}
[ -f "$tree/site/index.html" ] && [ -f "$tree/site/zoridozo.wasm" ] && [ -f "$tree/site/zoridozo.js" ] ||
  fail "the site in $tree/site is incomplete"
say "built $tree in $((SECONDS - started)) s; the site: $(du -sh "$tree/site" | cut -f1)"

# The core's tests under node.
started=$SECONDS
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
ctest --test-dir "$tree" --output-on-failure --parallel "$jobs" --timeout 300 \
  >"$tree/ctest.log" 2>&1 || {
  grep -E '^[[:space:]]*[0-9]+ - |tests passed' "$tree/ctest.log" >&2 || tail -n 40 "$tree/ctest.log" >&2
  fail "the core's tests failed under node (see $tree/ctest.log)"
}
if grep -qE 'Not Run|Skipped' "$tree/ctest.log"; then
  grep -E 'Not Run|Skipped' "$tree/ctest.log" >&2
  fail "the core's tests under node did not all run (see $tree/ctest.log)"
fi
say "$(grep 'tests passed' "$tree/ctest.log") under node in $((SECONDS - started)) s"

# The emscripten build's C library route against the Linux build's standard
# library, on the generated set, the fuzz corpus and the trace test's table.
started=$SECONDS
cmake --build "$linux" --target float_text_probe waveform-trace main-window-grab >/dev/null ||
  fail "could not build the Linux tree's probe, waveform-trace and main-window-grab"
python3 "$root/tests/signal/compare-float-text.py" "$root" 200000 "$linux/tests/signal/float_text_probe" -- \
  node --no-experimental-fetch "$tree/tests/signal/float_text_probe.js" >"$tree/float-text.log" ||
  { cat "$tree/float-text.log" >&2; fail "the web build's float/text conversions differ"; }
say "float/text conversions the same as the Linux build's in $((SECONDS - started)) s"

started=$SECONDS
product=$(sed -n 's/^inline constexpr char ProductWebAddress\[\] = "\(.*\)";$/\1/p' "$tree/generated/ProductInfo.h")
[ -n "$product" ] || fail "no ProductWebAddress in $tree/generated/ProductInfo.h"
/usr/bin/python3 "$root/tests/web/browser-test.py" "$tree/site" "$linux/tools/waveform-trace/waveform-trace" \
  "$linux/tests/web/main-window-grab" "$product" >"$tree/browser-test.log" 2>&1 ||
  { cat "$tree/browser-test.log" >&2; fail "the program in the browser failed"; }
say "the program in Chromium: $(grep -c '^ok' "$tree/browser-test.log") checks held in $((SECONDS - started)) s"
