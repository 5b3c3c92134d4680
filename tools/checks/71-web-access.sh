#!/usr/bin/env bash
# What a screen reader finds of the program in a web page: the site of the
# web build (tools/web/build.sh, which 70-web.sh has built already in a full
# run), in Debian's Chromium, headless, from a loopback server; its
# accessibility tree read over the DevTools protocol while real key events
# drive the program (tests/webaccess/page-access-browser.py).
#
#   WEB_BUILD_DIR  the web tree (default: build-web)
#   JOBS           parallel build jobs
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
tree=${WEB_BUILD_DIR:-$root/build-web}

missing=()
for tool in emcc node chromium apt-get dpkg-source; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
/usr/bin/python3 -c 'import websocket' 2>/dev/null || missing+=(python3-websocket)
if [ ${#missing[@]} -gt 0 ]; then
  say "SKIP: ${missing[*]} not installed (tools/dev setup installs them)"
  exit 77
fi

mkdir -p "$tree"
JOBS=$jobs bash "$root/tools/web/build.sh" "$tree" >/dev/null 2>"$tree/build-access.log" ||
  { tail -n 30 "$tree/build-access.log" >&2; fail "the web build failed (see $tree/build-access.log)"; }

started=$SECONDS
product=$(sed -n 's/^inline constexpr char ProductWebAddress\[\] = "\(.*\)";$/\1/p' "$tree/generated/ProductInfo.h")
[ -n "$product" ] || fail "no ProductWebAddress in $tree/generated/ProductInfo.h"
/usr/bin/python3 "$root/tests/webaccess/page-access-browser.py" "$tree/site" "$product" \
  >"$tree/page-access.log" 2>&1 ||
  { cat "$tree/page-access.log" >&2; fail "what a screen reader finds in the page is wrong"; }
say "the page's accessibility tree in Chromium: $(grep -c '^ok' "$tree/page-access.log") checks held in $((SECONDS - started)) s"
