#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../e2e
# The real zoridozo.exe under Wine on a private X server under openbox:
#
#   wine-e2e.sh PROGRAM.exe WAVEFORM-TRACE.exe WINDOW-HANDLES.exe ADDRESS ARTEFACTS PREFIX DLL_DIRS
#
# The client area is 679 x 486; the three drawings match waveform-trace's
# pictures (the Windows one, under Wine) pixel for pixel; each information
# window is owned by the main window (Wine's owner, and WM_TRANSIENT_FOR of
# its X window), modal (the main window is disabled while it is shown) and
# placed as on Linux: the product window's frame centred on the main
# window's, the author window's on the screen. The product window's link
# makes one ShellExecuteA call with the product window's handle, and Exit,
# the close box and Alt+F4 one each with the main window's, after which the
# program ends with status 0: Wine's exec trace channel (WINEDEBUG=+exec)
# logs each call's arguments, and Wine hands the address on to the host's
# xdg-open, which the session's recorder stands in for, so no browser starts.
# A close of the main window from the window manager while an information
# window is shown does nothing, as on Windows itself: the blocked main window
# is disabled, and Wine, as Windows, gives a disabled window no close request.
#
# PREFIX is the Wine prefix the test makes on its first run and reuses;
# DLL_DIRS the folders of Qt's and MinGW's DLLs, separated by ";". Exits 77
# when Xvfb or Wine is missing.
# No -e: every step checks its own status and ends the run through fail, which
# keeps the screenshot, the crops and the logs; under -e a failing command
# would end the run without them, and the probes that poll repeats are meant
# to fail until the screen is ready.
set -uo pipefail

if [ $# -ne 7 ]; then
  echo "usage: $0 PROGRAM.exe WAVEFORM-TRACE.exe WINDOW-HANDLES.exe ADDRESS ARTEFACTS PREFIX DLL_DIRS" >&2
  exit 2
fi
windows_program=$1 windows_trace=$2 handles=$3 address=$4 artefacts=$5 prefix=$6 dll_dirs=$7
scenario=wine

loader=/usr/lib/wine/wine64 server=/usr/lib/wine/wineserver
if [ ! -x "$loader" ] || [ ! -x "$server" ]; then
  echo "SKIP: Wine is not installed (tools/dev setup installs wine64)"
  exit 77
fi

winepath=""
IFS=';' read -r -a dirs <<<"$dll_dirs"
for dir in "${dirs[@]}"; do
  winepath+="${winepath:+;}Z:${dir//\//\\}"
done
# Wine's own environment for every Windows program of the test; the X
# session's clean environment comes before it.
wine_env=("WINEPREFIX=$prefix" "WINEPATH=$winepath" WINEARCH=win64 WINEDEBUG=-all
  "WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=")

# The prefix, once for the build tree.
if [ ! -f "$prefix/.made" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/.made" ]; then
      rm -rf "$prefix"
      env "${wine_env[@]}" DISPLAY= "$loader" wineboot --init >"$prefix.log" 2>&1 &&
        env "${wine_env[@]}" "$server" -w || {
        echo "FAIL: wineboot could not make $prefix: $(tail -n 20 "$prefix.log")"
        exit 1
      }
      touch "$prefix/.made"
    fi
  ) 9>"$prefix.lock" || exit 1
fi

# waveform-trace for the session's helpers: the Windows one under Wine, its
# lines ending in CR LF as a Windows program's do.
trace_dir=$(mktemp -d "${TMPDIR:-/tmp}/zoridozo-wine-tools.XXXXXX") || exit 1
trace=$trace_dir/waveform-trace
printf '#!/bin/bash\nset -o pipefail\nenv %s %q %q "$@" | tr -d "\\r"\n' \
  "$(printf '%q ' "${wine_env[@]}")" "$loader" "$windows_trace" >"$trace"
chmod +x "$trace"
program=$windows_program

# shellcheck source=../e2e/x-session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/x-session.sh"

# The session's helpers ran waveform-trace before there was a display, and
# Wine's desktop, made by the prefix's first process, keeps the display that
# process had: the server goes, so that the next one starts on this session.
env "${wine_env[@]}" "$server" -k 2>/dev/null
env "${wine_env[@]}" "$server" -w

# The program's own environment, and its stop: Wine's server for the prefix
# ends with the session, and with it every process of the prefix.
program_env=("${clean_env[@]}" "${wine_env[@]/#WINEDEBUG=-all/WINEDEBUG=+exec}" "$loader")
cleanup() {
  stop "$clip_pid"
  stop "$program_pid"
  env "${wine_env[@]}" "$server" -k 2>/dev/null
  stop "$wm_pid"
  stop "$xvfb_pid"
  rm -rf "$tmp" "$trace_dir"
}

# handles TITLE: "HANDLE OWNER ENABLED LEFT TOP RIGHT BOTTOM" of the shown
# window TITLE, as Wine knows it (see WindowHandles.cpp).
handles() {
  "${clean_env[@]}" "${wine_env[@]}" "$loader" "$handles" "$1" 2>>"$tmp/handles.log" | tr -d '\r'
}

# The ShellExecuteA calls the program made, as Wine's exec channel logged them:
# "HANDLE,OPERATION,FILE,PARAMETERS,DIRECTORY,SHOW" a line.
calls() {
  sed -n 's/^[0-9a-f]*:trace:exec:ShellExecuteA //p' "$tmp/program.log" | tr -d '\r'
}

# expect_call N HANDLE WHAT: the program has made N calls, the last one for
# the product page with HANDLE as its owner.
expect_call() {
  local count=$1 owner=$2 what=$3 last
  made() { [ "$(calls | wc -l)" -ge "$count" ]; }
  poll made || fail "$what made no ShellExecuteA call"
  [ "$(calls | wc -l)" -eq "$count" ] || fail "$what made more than one call: $(calls)"
  last=$(calls | tail -n 1)
  [ "$last" = "$owner,\"open\",\"$address\",(null),\"C:\\\\\",1" ] ||
    fail "$what called ShellExecuteA($last), not ($owner, \"open\", \"$address\", null, \"C:\\\", 1)"
  say "$what: ShellExecuteA($last)"
  # Wine hands an http address on to the host's opener with a slash for the
  # root added.
  landed() { [ "$(wc -l <"$tmp/requests")" -ge "$count" ]; }
  poll landed || fail "$what reached no opener"
  sleep 0.3
  [ "$(wc -l <"$tmp/requests")" -eq "$count" ] || fail "$what reached the opener more than once"
  [ "$(tail -n 1 "$tmp/requests")" = "1 $address/" ] ||
    fail "$what reached the opener as \"$(tail -n 1 "$tmp/requests")\", not \"1 $address/\""
}

# expect_owned TITLE: the shown window TITLE is owned by the main window,
# which it disables, and its X window is transient for the main window's.
expect_owned() {
  local window owner enabled
  expect_shown "$1"
  read -r window owner enabled _ <<<"$(handles "$1")"
  [ "$owner" = "$main_handle" ] || fail "\"$1\" is owned by $owner, not by the main window $main_handle"
  [ "$enabled" = 1 ] || fail "\"$1\" does not take input"
  read -r _ _ enabled _ <<<"$(handles "$title")"
  [ "$enabled" = 0 ] || fail "the main window takes input while \"$1\" is shown"
  [[ $(xprop -id "$info_wid" WM_TRANSIENT_FOR) == *"# $(printf '0x%x' "$wid")" ]] ||
    fail "\"$1\" is not transient for the main window: $(xprop -id "$info_wid" WM_TRANSIENT_FOR)"
  info_handle=$window
  say "\"$1\" ($window) is owned by the main window, which it disables"
}

# framed_centre2_windows TITLE: twice the centre "x y" of the window TITLE with
# its frame as Windows counts it, which is the frame the program centres.
# Wine takes that frame from Windows' own metrics, not from openbox's border,
# so the X frame's centre may lie a pixel or two away from it.
framed_centre2_windows() {
  local left top right bottom
  read -r _ _ _ left top right bottom <<<"$(handles "$1")"
  echo $((left + right)) $((top + bottom))
}

# expect_centred_windows TITLE WHAT X2 Y2 [SLACK]: the window's Windows frame
# has its centre within half a pixel, or SLACK pixels, of (X2 / 2, Y2 / 2).
expect_centred_windows() {
  local got_x got_y slack=$((2 * ${5:-0} + 1))
  read -r got_x got_y <<<"$(framed_centre2_windows "$1")"
  { [ $((got_x - $3)) -ge -$slack ] && [ $((got_x - $3)) -le $slack ] &&
    [ $((got_y - $4)) -ge -$slack ] && [ $((got_y - $4)) -le $slack ]; } ||
    fail "\"$1\" is not centred $2: its frame's centre is ($got_x, $got_y) / 2, not ($3, $4) / 2"
  say "\"$1\" centred $2: its frame's centre is ($got_x, $got_y) / 2"
}

start_main() {
  start_program
  local enabled
  read -r main_handle _ enabled _ <<<"$(handles "$title")"
  { [ -n "$main_handle" ] && [ "$main_handle" != none ]; } || fail "Wine knows no window \"$title\""
  [ "$enabled" = 1 ] || fail "the main window does not take input"
  say "main window $main_handle"
}

make_references
start_main
expect_screen "three blank picture areas" AFPic=blank RFPic=blank AMPic=blank
read -r main_x2 main_y2 <<<"$(framed_centre2_windows "$title")"

click cmdAboutProduct
expect_owned "$product_title"
expect_centred_windows "$product_title" "over the main window" "$main_x2" "$main_y2"
# The window manager's close of the blocked main window: nothing happens.
wmctrl -i -c "$wid" || fail "wmctrl could not ask to close the main window"
still_shown "$product_title" "the window manager's close of the main window"
program_running || fail "the program ended at a close of its disabled main window"
[ "$(calls | wc -l)" -eq 0 ] || fail "a close of the disabled main window asked for the page"
say "the window manager's close of the disabled main window does nothing"
info_click 240 155
expect_call 1 "$info_handle" "the link"
still_shown "$product_title" "the link"
info_click 200 80
expect_hidden "$product_title"

click Command1
expect_owned "$author_title"
# Wine's window has Windows' caption (22 px) above its client area, openbox's
# frame 20 px, and Wine moves the window by the difference once openbox has
# framed it: over the main window both windows move alike, on the screen the
# window may come out up to that much lower than placed.
expect_centred_windows "$author_title" "on the screen" "$screen_width" "$screen_height" 2
info_click 60 120
expect_hidden "$author_title"

click AFBtn
click RFBtn
click AMBtn
expect_screen "the three drawings" AFPic=drawn RFPic=drawn AMPic=drawn
click cmdExit
expect_call 2 "$main_handle" "Exit"
expect_exit

start_main
# openbox's close box, at the right of its title bar.
read -r x y w _ <<<"$(client_rect "$wid")"
xdotool mousemove $((x + w - 8)) $((y - 10)) click 1 || fail "xdotool could not click the close box"
say "clicked the close box"
expect_call 1 "$main_handle" "the close box"
expect_exit

start_main
timeout 5 xdotool windowactivate --sync "$wid" || fail "openbox did not activate the main window"
press alt+F4 "the window's close"
expect_call 1 "$main_handle" "Alt+F4"
expect_exit
say "PASS"
