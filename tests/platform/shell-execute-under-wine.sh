#!/usr/bin/env bash
# Runs the Windows open service for real: the cross-compiled test program
# makes its requests through ShellExecuteA under Wine, which hands http
# addresses to the host's xdg-open; a recording xdg-open first on PATH must
# see each address once per request.
#
#   shell-execute-under-wine.sh PROGRAM ADDRESS WORK_DIR
#
# PROGRAM is shell-execute-under-wine.exe, or "none" when no MinGW cross
# compiler was found at configuration. WORK_DIR keeps the Wine prefix between
# runs; the first run creates it (wineboot) and says how long that took.
# Exits 0 on success, 1 on a failure, 77 (skip) only where Wine is missing or
# cannot start.
# No -e: the test reads the program's own exit status (status=$? below), and
# every other step checks its status and says through fail what went wrong.
set -uo pipefail
# shellcheck source=../wine/no-address-randomisation.sh
. "$(dirname "${BASH_SOURCE[0]}")/../wine/no-address-randomisation.sh"

readonly SKIP=77 requests=3
if [ $# -ne 3 ]; then
  echo "usage: $0 PROGRAM ADDRESS WORK_DIR" >&2
  exit 2
fi
program=$1 address=$2 work=$3

fail() {
  echo "FAIL: $*"
  exit 1
}
now_ms() {
  local micro=${EPOCHREALTIME//[!0-9]/}
  echo $((micro / 1000))
}

[ "$program" != none ] ||
  fail "no MinGW cross compiler (x86_64-w64-mingw32-g++) was found when the tree was configured; tools/dev setup installs g++-mingw-w64-x86-64, then configure again"
[ -f "$program" ] || fail "no test program at $program"

# Debian's 64-bit loader lives off PATH; the wine package adds a wrapper.
loader="" server=""
for candidate in /usr/lib/wine/wine64 "$(command -v wine64 2>/dev/null)" "$(command -v wine 2>/dev/null)"; do
  if [ -n "$candidate" ] && [ -x "$candidate" ]; then
    loader=$candidate
    break
  fi
done
for candidate in "$(dirname "$loader")/wineserver" /usr/lib/wine/wineserver \
  "$(command -v wineserver 2>/dev/null)"; do
  if [ -n "$candidate" ] && [ -x "$candidate" ]; then
    server=$candidate
    break
  fi
done
if [ -z "$loader" ] || [ -z "$server" ]; then
  echo "SKIP: Wine is not installed (tools/dev setup installs wine64 and wine)"
  exit $SKIP
fi

mkdir -p "$work" || fail "cannot make $work"
work=$(cd "$work" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zoridozo-wine.XXXXXX") || fail "no temporary folder"
mkdir -p "$tmp/bin"
# No display: Wine opens no window, here as on CI. No Mono or Gecko
# installer, no menu entries, no device drivers: none of them serves the
# request, and each would lengthen the prefix's creation.
export WINEPREFIX=$work/prefix WINEDEBUG=-all LC_ALL=C.UTF-8 \
  WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winedevice.exe="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  "$server" -k 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# A server that ends as soon as the last Wine process has, instead of three
# seconds later, so that waiting for it is waiting for Wine's work.
start_server() { "$server" -p0 2>/dev/null; }

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  rm -rf "$WINEPREFIX"
  started=$(now_ms)
  if ! "$loader" wineboot --init >"$tmp/wineboot.log" 2>&1; then
    echo "SKIP: Wine cannot start here: wineboot failed; its output:"
    tail -n 20 "$tmp/wineboot.log"
    rm -rf "$WINEPREFIX"
    exit $SKIP
  fi
  # The prefix is complete once wineboot returns; the services it started
  # would idle on for seconds without a display. Ending the server saves
  # the registry.
  "$server" -k
  "$server" -w
  [ -f "$WINEPREFIX/system.reg" ] || fail "wineboot left no registry in $WINEPREFIX"
  echo "wineboot made the prefix in $(($(now_ms) - started)) ms"
fi

# The recorder: one line per call, the number of arguments and then the
# arguments.
printf -v record '%q' "$tmp/requests"
cat >"$tmp/bin/xdg-open" <<RECORDER
#!/bin/sh
printf '%s %s\n' "\$#" "\$*" >>$record
RECORDER
chmod +x "$tmp/bin/xdg-open"
: >"$tmp/requests"

started=$(now_ms)
start_server
PATH="$tmp/bin:$PATH" "$loader" "$program" "$requests" "$address" >"$tmp/program.log" 2>&1
status=$?
# ShellExecuteA returns once Wine's browser helper is started; the helper
# calls xdg-open after that. The server ends when every Wine process has.
"$server" -w
echo "$((requests + 1)) requests under Wine in $(($(now_ms) - started)) ms"
cat "$tmp/program.log"
[ "$status" -eq 0 ] || fail "the test program ended with status $status"

# Wine adds the root path to a bare host; the helpers may finish in any order.
expected=$(for _ in $(seq "$requests"); do echo "1 $address/"; done; echo "1 $address/café")
got=$(sort "$tmp/requests")
[ "$got" = "$(sort <<<"$expected")" ] ||
  fail "xdg-open saw
$(sed 's/^/  /' <<<"$got")
instead of
$(sed 's/^/  /' <<<"$expected")"
echo "xdg-open saw each address once per request"
