# shellcheck shell=bash
# Sourced by the scripts that try the Windows packages as a user's PC has
# them (start-zip.sh, msi-check.sh), after they define fail:
#
#   loader, server   Wine's loader and server
#   new_prefix WORK  WORK made anew, with WORK/prefix a new Wine prefix
#                    (WINEPREFIX) that finds nothing but what the test puts
#                    in it (no WINEPATH) and whose server ends when the
#                    script does; first on PATH an xdg-open that records
#                    each address Wine hands the host in WORK/requests
#                    instead of opening it, so that no browser starts
loader=/usr/lib/wine/wine64
[ -x "$loader" ] || loader=$(command -v wine64 || command -v wine) || fail "Wine is not installed"
server=$(dirname "$loader")/wineserver
[ -x "$server" ] || server=$(command -v wineserver) || fail "no wineserver"

new_prefix() {
  local work=$1 record
  rm -rf "$work"
  mkdir -p "$work/bin" || fail "cannot make $work"
  export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64 \
    WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
  unset WINEPATH
  trap '"$server" -k 2>/dev/null' EXIT
  printf -v record '%q' "$work/requests"
  printf '#!/bin/sh\necho "$*" >>%s\n' "$record" >"$work/bin/xdg-open"
  chmod +x "$work/bin/xdg-open"
  : >"$work/requests"
  export PATH="$work/bin:$PATH"
  "$loader" wineboot --init >"$work/wineboot.log" 2>&1 || fail "wineboot failed: $(tail -n 5 "$work/wineboot.log")"
  "$server" -w
}
