#!/usr/bin/env bash
# Starts the Windows zip as a user would: unpacked into a new Wine prefix,
# zoridozo.exe started from its folder with nothing but what the zip holds
# (no WINEPATH), and the main window looked for on $DISPLAY; then the
# program is ended by ending the prefix's Wine, which asks for no web page.
# An xdg-open that records first on PATH proves that no browser was asked.
#
#   start-zip.sh ZIP WORK_DIR      (DISPLAY set: wine-run --session gives one)
# No -e: every step checks its status and says through fail what went wrong;
# the ends of Wine's server and of the program are expected to report one.
set -uo pipefail

readonly title="Zoridozo Dovu Devivived Erevavuzid" wait_s=120
if [ $# -ne 2 ] || [ -z "${DISPLAY:-}" ]; then
  echo "usage: DISPLAY=... $0 ZIP WORK_DIR" >&2
  exit 2
fi
zip=$1 work=$2
fail() {
  echo "start-zip: FAIL: $*"
  exit 1
}
# shellcheck source=new-prefix.sh
. "$(dirname "${BASH_SOURCE[0]}")/new-prefix.sh"

started=$SECONDS
new_prefix "$work"
folder="$WINEPREFIX/drive_c/users/Public/Downloads"
mkdir -p "$folder"
unzip -q "$zip" -d "$folder" || fail "cannot unpack $zip"
program=$(find "$folder" -maxdepth 2 -name zoridozo.exe -print -quit)
[ -n "$program" ] || fail "no zoridozo.exe at the top of the zip's folder"
echo "start-zip: new prefix and the zip unpacked in $((SECONDS - started)) s"

started=$SECONDS
(cd "$(dirname "$program")" && exec "$loader" zoridozo.exe) >"$work/program.log" 2>&1 &
pid=$!
found=""
for _ in $(seq $((wait_s * 10))); do
  found=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null) && break
  kill -0 "$pid" 2>/dev/null || fail "zoridozo.exe ended before its window showed: $(tail -n 20 "$work/program.log")"
  sleep 0.1
done
[ -n "$found" ] || fail "no window titled \"$title\" in $wait_s s: $(tail -n 20 "$work/program.log")"
echo "start-zip: the main window ($found) showed $((SECONDS - started)) s after the start"
"$server" -k
wait "$pid" 2>/dev/null
[ ! -s "$work/requests" ] || fail "a web page was asked for: $(cat "$work/requests")"
echo "start-zip: ended; no web page was asked for"
