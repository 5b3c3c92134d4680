#!/usr/bin/env bash
# Drives the real program through Qt's Wayland plugin on a private headless
# weston, as a user and the compositor would, and checks what the composited
# screen shows, what the program tells the compositor and what it asks of the
# desktop.
#
#   wayland-e2e.sh SCENARIO PROGRAM WAVEFORM_TRACE DRIVER ADDRESS ARTEFACT_DIR
#
# SCENARIO
#   drawings-then-close     without Qt's own title bar, as under a compositor
#                           that draws the frames: the window is exactly the
#                           client area; the three draw buttons draw exactly
#                           the curves that waveform-trace renders; a close
#                           from the compositor ends the program after one
#                           request
#   about-windows           with Qt's own title bar, the client area inside
#                           it; both information windows name the main
#                           window as their parent, stay above it and keep it
#                           from taking input until a click hides them; Exit
#                           then ends the program after one request
#   about-close-box         each information window closed by its close box,
#   about-compositor-close  by the compositor, or minimised by its title bar
#   about-minimise          button leaves the main window free to draw; Exit
#                           then ends the program after one request
#   close-while-modal       the product window, the author window and the
#                           frequency warning name the main window as their
#                           parent, and a close of the main window from the
#                           compositor while one is shown ends the program
#                           after one request, in one run each
#   close-box-while-modal   the same with the main window's close box in
#                           Qt's own title bar, drawn inside the blocked
#                           window
#
# DRIVER is the weston module of weston-driver.c: input, screenshots, the
# toplevels on screen and the parents the program gave them. The opener the
# program starts (xdg-open) is replaced by a recorder first on PATH. Exits 0
# on success, 1 on a failure (with diagnostics on stdout and the screenshot,
# crops and logs kept in ARTEFACT_DIR), 77 when weston is not installed or
# cannot start on this machine, except on CI (CI=true), where that is a
# failure too.
# No -e: every step checks its own status and ends the run through fail, which
# keeps the screenshot, the crops and the logs; under -e a failing command
# would end the run without them, and the probes that poll repeats are meant
# to fail until the screen is ready.
set -uo pipefail

readonly SKIP=77
if [ $# -ne 6 ]; then
  echo "usage: $0 SCENARIO PROGRAM WAVEFORM_TRACE DRIVER ADDRESS ARTEFACT_DIR (scenarios: see the script's head)" >&2
  exit 2
fi
scenario=$1 program=$2 trace=$3 driver_module=$4 address=$5 artefacts=$6
artefact_prefix=wayland-$scenario

# shellcheck source=e2e-common.sh
. "$(dirname "${BASH_SOURCE[0]}")/e2e-common.sh"
# The radio frequency box too: left, top, width, height in client pixels.
buttons[RF]="160 232 33 19"
# Qt 6.4's own title bar (its "bradient" decoration): the buttons' centres as
# offsets from the top right corner of the window.
readonly close_box_dx=-17 minimise_box_dx=-63 title_box_dy=15
readonly screen_width=1024 screen_height=768
# Keys by their evdev codes (linux/input-event-codes.h).
readonly key_end=107 key_backspace=14
# Each wait is bounded; none is expected to take more than a fraction of it.
readonly wait_ms=10000 reply_seconds=10

skip_or_fail() {
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $* (on CI, where the set-up installs weston, this is a failure)"
    exit 1
  fi
  echo "SKIP: $*"
  exit $SKIP
}
weston=$(command -v weston) || skip_or_fail "weston is not installed (tools/dev setup installs it)"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zoridozo-wayland.XXXXXX") || exit 1
# Screenshots are of the whole screen; the client origin is found once the
# main window is mapped.
shot_file=$tmp/shot.ppm client_x=0 client_y=0
weston_pid="" program_pid=""
started_ms=0

stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  # SIGKILL: a SIGTERM would be a session end, and the program would ask for
  # the web page.
  kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  return 0
}

cleanup() {
  stop "$program_pid"
  stop "$weston_pid"
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

say() {
  printf 'wayland %s [%5d ms] %s\n' "$scenario" $(($(now_ms) - started_ms)) "$*"
}

failing=""
fail() {
  say "FAIL: $*"
  # The screen as it was, unless it is the screenshot that failed.
  if [ -z "$failing" ] && [ -n "$weston_pid" ] && kill -0 "$weston_pid" 2>/dev/null; then
    failing=1
    shoot 2>/dev/null && convert "$shot_file" "$tmp/screen.png" 2>/dev/null
  fi
  report_failure "$tmp/screen.png" program.log weston.log
}

for tool in convert compare identify; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/dev setup installs it)"
done
[ -x "$program" ] || fail "no program at $program"
[ -x "$trace" ] || fail "no waveform-trace at $trace"
[ -f "$driver_module" ] || fail "no weston driver module at $driver_module"
# weston looks a relative module name up among its own modules.
driver_module=$(readlink -f "$driver_module")
mkdir -p "$artefacts" "$tmp/bin" "$tmp/home" "$tmp/run"
chmod 700 "$tmp/run"
rm -f "$artefacts/$artefact_prefix"-*
started_ms=$(now_ms)
make_recorder

# The compositor: no panel, no input method, no animation that would keep a
# window half drawn, never idle.
cat >"$tmp/weston.ini" <<EOF
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff204060
animation=none
close-animation=none
startup-animation=none
focus-animation=none
[input-method]
path=
EOF
mkfifo "$tmp/commands" "$tmp/replies" || fail "cannot make the driver's FIFOs"
# Read-write ends never block on opening, whether weston is there or not.
exec 4<>"$tmp/commands" 5<>"$tmp/replies"

# No setting of the machine or its user may change what is drawn.
base_env=(env -i "PATH=$tmp/bin:/usr/local/bin:/usr/bin:/bin" "HOME=$tmp/home"
  "XDG_CONFIG_HOME=$tmp/home/.config" "XDG_CACHE_HOME=$tmp/home/.cache"
  "XDG_DATA_HOME=$tmp/home/.local/share" "XDG_RUNTIME_DIR=$tmp/run" LC_ALL=C.UTF-8)
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS LD_LIBRARY_PATH; do
  [ -n "${!name:-}" ] && base_env+=("$name=${!name}")
done

"${base_env[@]}" "ZORIDOZO_DRIVER_COMMANDS=$tmp/commands" "ZORIDOZO_DRIVER_REPLIES=$tmp/replies" \
  "$weston" --backend=headless-backend.so --use-pixman --width=$screen_width --height=$screen_height \
  --socket=wayland-e2e --config="$tmp/weston.ini" --modules="$driver_module" \
  --log="$tmp/weston.log" >"$tmp/weston.out" 2>&1 &
weston_pid=$!

# read_reply: reads on in the driver's reply line for up to 0.2 s; succeeds
# once the line is whole, in $reply. A read that runs out of time keeps what
# it read of the line, which a loaded machine may have cut anywhere.
read_reply() {
  local part=""
  if read -r -t 0.2 part <&5; then
    reply+=$part
    return 0
  fi
  reply+=$part
  return 1
}

# driver COMMAND...: one command to the driver module; its reply line is in
# $reply and, for a listing, the listed lines in the array $listed. Returns
# non-zero on an error reply; fails the test when weston does not answer.
reply="" listed=()
driver() {
  listed=() reply=""
  printf '%s\n' "$*" >&4 || fail "cannot send \"$*\" to the driver"
  local deadline=$(($(now_ms) + reply_seconds * 1000))
  until read_reply; do
    kill -0 "$weston_pid" 2>/dev/null || { wait "$weston_pid"; fail "weston ended with status $?"; }
    [ "$(now_ms)" -lt "$deadline" ] || fail "the driver did not answer \"$*\" within $reply_seconds s"
  done
  case $reply in
    ok) return 0 ;;
    "ok "*)
      if [ "$1" = windows ] || [ "$1" = parents ]; then
        local count=${reply#ok } line
        for ((; count > 0; count--)); do
          read -r -t "$reply_seconds" line <&5 || fail "the driver's listing of \"$*\" broke off"
          listed+=("$line")
        done
      fi
      return 0
      ;;
    *) return 1 ;;
  esac
}
# weston is up once the driver answers. A weston that ends before is one
# that cannot run here, unless it is the driver that failed.
printf 'ping\n' >&4
deadline=$(($(now_ms) + wait_ms))
reply=""
until read_reply; do
  if ! kill -0 "$weston_pid" 2>/dev/null; then
    wait "$weston_pid"
    status=$? weston_pid=""
    grep -qs 'weston-driver' "$tmp/weston.log" && fail "weston could not load the driver (status $status)"
    echo "---- weston output (last lines)"
    tail -q -n 10 "$tmp/weston.log" "$tmp/weston.out" 2>/dev/null
    skip_or_fail "weston cannot start here (status $status)"
  fi
  [ "$(now_ms)" -lt "$deadline" ] || fail "weston did not start within $wait_ms ms"
done
[ "$reply" = ok ] || fail "the driver answered \"$reply\" to ping"
[ -S "$tmp/run/wayland-e2e" ] || fail "weston answers but has no socket wayland-e2e"
say "weston runs with the driver"

shoot() { driver shoot "$shot_file" || fail "no screenshot: $reply"; }

# window_rect TITLE: the mapped window TITLE's geometry "x y w h" in $rect;
# returns 1 when no such window is mapped. $top is the title of the topmost
# window.
rect="" top=""
window_rect() {
  driver windows || fail "the driver cannot list windows: $reply"
  local line found=""
  top=""
  for line in "${listed[@]}"; do
    [ -n "$top" ] || top=${line##*$'\t'}
    if [ "${line##*$'\t'}" = "$1" ]; then
      [ -z "$found" ] || fail "more than one window titled \"$1\""
      found=${line%%$'\t'*}
    fi
  done
  rect=$found
  [ -n "$found" ]
}
window_shown() {
  program_running || return 2
  window_rect "$1"
}
window_gone() {
  program_running || return 2
  ! window_rect "$1"
}
expect_shown() { poll window_shown "$1" || fail "the window \"$1\" did not appear"; }
expect_gone() { poll window_gone "$1" || fail "the window \"$1\" stayed on screen"; }

# made TITLE: how many toplevels titled TITLE the program has made so far. A
# click on the blocked main window makes the modal window anew (see
# BlockedWindowRequests.h), which unmaps it for a moment.
made() {
  grep -F -- "-> xdg_toplevel@" "$tmp/program.log" 2>/dev/null | grep -cF -- ".set_title(\"$1\")"
}
# made_anew TITLE COUNT: the program has made the window TITLE anew since it
# had made COUNT, and the new one is mapped.
made_anew() {
  program_running || return 2
  [ "$(made "$1")" -gt "$2" ] && window_rect "$1"
}
# closed TITLE: the window TITLE is neither mapped nor about to be: the
# program has no toplevel of that title left (a window made anew is one
# before it is mapped).
closed() {
  program_running || return 2
  window_rect "$1" && return 1
  driver parents || fail "the driver cannot list parents: $reply"
  local line
  for line in "${listed[@]}"; do
    [ "${line%%$'\t'*}" != "$1" ] || return 1
  done
}

# Between clicks the pointer rests at the bottom left corner of the screen:
# its arrow shows there as one row of pixels, and no picture area reaches
# that row, as every window lies wholly on the screen and has more than 40
# pixels of its own below its last picture area.
park_pointer() { driver motion 0 $((screen_height - 1)) || fail "the pointer did not move: $reply"; }

# click_at X Y: a left click at screen pixel (X, Y), then the pointer rests.
click_at() {
  { driver motion "$1" "$2" && driver button down && driver button up; } ||
    fail "could not click at ($1, $2): $reply"
  park_pointer
}

# press CODE...: each key pressed and released, in the window with the focus.
press() {
  local code
  for code in "$@"; do
    { driver key "$code" down && driver key "$code" up; } || fail "could not press key $code: $reply"
  done
}

click() {
  local name=$1 left top width height
  [ -n "${buttons[$name]:-}" ] || fail "waveform-trace buttons did not name $name"
  read -r left top width height <<<"${buttons[$name]}"
  click_at $((client_x + left + width / 2)) $((client_y + top + height / 2))
  say "clicked $name"
}

# start_program [decorated|undecorated]: starts the program and waits for its
# window; sets the client origin from the window's place and, with Qt's title
# bar, from where the picture areas lie inside it.
main_rect=""
start_program() {
  : >"$tmp/requests"
  local decoration=()
  [ "$1" = decorated ] || decoration=(QT_WAYLAND_DISABLE_WINDOWDECORATION=1)
  # WAYLAND_DEBUG: what the program asks of the compositor, in its log.
  "${base_env[@]}" "WAYLAND_DISPLAY=wayland-e2e" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    "${decoration[@]}" "$program" >"$tmp/program.log" 2>&1 &
  program_pid=$!
  if ! poll window_shown "$title"; then
    program_running && fail "no window titled \"$title\" appeared"
    grep -q 'Could not find the Qt platform plugin "wayland"' "$tmp/program.log" &&
      fail "Qt has no wayland plugin (qt6-wayland; tools/dev setup installs it)"
    fail "the program ended before it showed its window"
  fi
  main_rect=$rect
  say "the main window is mapped at $main_rect"
  park_pointer

  local x y w h
  read -r x y w h <<<"$main_rect"
  if [ "$1" = undecorated ]; then
    # The compositor frames the window: what the program shows is its client
    # area, and the window geometry the program sets is exactly that.
    [ "${w}x$h" = "${client_width}x$client_height" ] ||
      fail "the client area is ${w}x$h, not ${client_width}x$client_height"
    client_x=$x client_y=$y
  else
    # Qt draws a title bar on top and an equal frame on the other sides, in
    # the window's own background colour, so the client area is found by its
    # first picture area: AFPic's drawable area starts at client (9, 9), and
    # the two orange areas span 662 x 215 pixels.
    poll shows_decorated_window "$x" "$y" "$w" "$h" ||
      fail "the orange picture areas are not where a ${client_width}x$client_height client area puts them: $last_state"
  fi
  say "the client area is ${client_width}x$client_height at ($client_x, $client_y)"
}
shows_decorated_window() {
  local x=$1 y=$2 w=$3 h=$4 box frame
  program_running || return 2
  shoot
  box=$(convert "$shot_file" -crop "${w}x${h}+${x}+${y}" +repage -alpha off \
    -fill black +opaque '#FFE0C0' -fill white -opaque '#FFE0C0' -bordercolor black -border 1 \
    -format '%@' info: 2>&1)
  last_state="orange areas at $box in the ${w}x$h window"
  # %@ is WxH+X+Y of everything that is not the black of the corner.
  [[ $box =~ ^662x215\+([0-9]+)\+([0-9]+)$ ]] || return 1
  frame=$((BASH_REMATCH[1] - 1 - 9))
  client_x=$((x + frame)) client_y=$((y + BASH_REMATCH[2] - 1 - 9))
  [ "$frame" -ge 0 ] && [ $((w - 2 * frame)) -eq "$client_width" ] &&
    [ $((h - (client_y - y) - frame)) -eq "$client_height" ]
}

# compositor_close TITLE: the compositor asks the window to close, as a
# taskbar's or a window menu's Close does.
compositor_close() {
  driver close "$1" || fail "the compositor could not close \"$1\": $reply"
  say "the compositor asked \"$1\" to close"
}

# expect_parent TITLE: the program told the compositor that the window TITLE
# belongs to the main window (xdg_toplevel.set_parent).
expect_parent() {
  driver parents || fail "the driver cannot list parents: $reply"
  local line found=0
  for line in "${listed[@]}"; do
    [ "${line%%$'\t'*}" = "$1" ] || continue
    found=1
    line=${line#*$'\t'}
    [ "${line%%$'\t'*}" = "$title" ] ||
      fail "the window \"$1\" names \"${line%%$'\t'*}\" as its parent, not the main window"
  done
  [ "$found" = 1 ] || fail "the program created no toplevel titled \"$1\""
  say "\"$1\" names the main window as its parent"
}

# expect_minimised TITLE: the program asked the compositor to minimise the
# window TITLE (xdg_toplevel.set_minimized), as its title bar button does.
expect_minimised() {
  driver parents || fail "the driver cannot list parents: $reply"
  local line
  for line in "${listed[@]}"; do
    [ "${line%%$'\t'*}" = "$1" ] && [ "${line##*$'\t'}" = 1 ] && return 0
  done
  fail "the window \"$1\" left the screen without asking to be minimised"
}

# expect_modal TITLE: the shown window TITLE keeps the main window from taking
# input, and stays above it when it is clicked. The click goes to the first
# button of the main window that the compositor left uncovered: Exit, a draw
# button whose area is still empty, or the other information window's
# button; one of them always is, as no information window is tall enough to
# cover both the top and the bottom row. The button must do nothing: no
# request, no new window, no picture area changed.
expect_modal() {
  local own=$1 name chosen="" left top width height cx cy x y w h
  local -A opens=([cmdExit]=- [AMBtn]=AMPic [RFBtn]=RFPic [AFBtn]=AFPic
    [cmdAboutProduct]="$product_title" [Command1]="$author_title")
  window_rect "$own" || fail "the window \"$own\" is not shown"
  read -r x y w h <<<"$rect"
  for name in cmdExit AMBtn RFBtn cmdAboutProduct Command1 AFBtn; do
    [ "${opens[$name]}" != "$own" ] || continue
    case ${opens[$name]} in
      ?FPic | AMPic) shows "${opens[$name]}=blank" || continue ;;
    esac
    read -r left top width height <<<"${buttons[$name]}"
    cx=$((client_x + left + width / 2)) cy=$((client_y + top + height / 2))
    if [ "$cx" -lt "$x" ] || [ "$cx" -ge $((x + w)) ] || [ "$cy" -lt "$y" ] || [ "$cy" -ge $((y + h)) ]; then
      chosen=$name
      break
    fi
  done
  name=$chosen
  [ -n "$name" ] || fail "\"$own\" covers every button of the main window that could show it is blocked"

  local requests windows before_rect=$rect
  requests=$(wc -l <"$tmp/requests")
  shoot
  cp "$shot_file" "$tmp/before-click.ppm"
  driver windows
  windows=${#listed[@]}
  local count
  count=$(made "$own")
  click "$name"
  poll made_anew "$own" "$count" ||
    fail "a click on the blocked main window's $name did not bring \"$own\" back"
  program_running || fail "a click on the blocked main window's $name ended the program"
  [ "$(wc -l <"$tmp/requests")" -eq "$requests" ] ||
    fail "a click on the blocked main window's $name asked for a web page"
  [ "$top" = "$own" ] || fail "after a click on the blocked main window, \"$top\" is above \"$own\""
  [ "${#listed[@]}" -eq "$windows" ] || fail "a click on the blocked main window's $name opened a window"
  shoot
  # The click brings the modal window back as a new surface, which weston
  # may place elsewhere: what it covered before or covers now is left out of
  # both screenshots.
  local entry same modal_rect mx my mw mh masks=()
  for modal_rect in "$before_rect" "$rect"; do
    read -r mx my mw mh <<<"$modal_rect"
    masks+=(-draw "rectangle $mx,$my $((mx + mw - 1)),$((my + mh - 1))")
  done
  for entry in "${pictures[@]}"; do
    read -r _ x y w h _ <<<"$entry"
    { convert "$tmp/before-click.ppm" -fill black "${masks[@]}" \
      -crop "${w}x${h}+$((client_x + x))+$((client_y + y))" +repage "$tmp/before-area.ppm" &&
      convert "$shot_file" -fill black "${masks[@]}" \
        -crop "${w}x${h}+$((client_x + x))+$((client_y + y))" +repage "$tmp/after-area.ppm"; } ||
      fail "could not crop ${entry%% *}"
    same=$(compare -metric AE "$tmp/before-area.ppm" "$tmp/after-area.ppm" null: 2>&1)
    [ "$same" = 0 ] || fail "a click on the blocked main window's $name changed ${entry%% *} ($same pixels)"
  done
  say "\"$own\" is modal ($name did nothing) and stays above the main window"
}

# title_box TITLE DX: clicks the button of Qt's title bar at DX from the right
# edge of the shown window TITLE.
title_box() {
  local x y w h
  window_rect "$1" || fail "the window \"$1\" is not shown"
  read -r x y w h <<<"$rect"
  click_at $((x + w + $2)) $((y + title_box_dy))
}

# expect_main_window_free TITLE BUTTON AREA: after the window TITLE was
# hidden, closed or minimised, the main window is not stuck. Either it takes
# input again (BUTTON draws in the empty AREA), or the information window
# comes back to be dismissed, which leaves the user a way on that the next
# click of BUTTON proves.
expect_main_window_free() {
  local what=$1 button=$2 area=$3 count
  count=$(made "$what")
  click "$button"
  main_draws() { shows "$area=drawn"; }
  # Brought back, it is made anew: the one to dismiss is the new one.
  info_back() { made_anew "$what" "$count"; }
  either() { main_draws || info_back; }
  poll either || fail "after \"$what\" went, the main window is stuck: $button did not draw (${last_state%; })"
  if [ "$(made "$what")" -gt "$count" ]; then
    say "\"$what\" came back to be dismissed"
    dismiss "$what"
    click "$button"
  fi
  expect_screen "$area drawn after \"$what\" went" "$area=drawn"
}

# dismiss TITLE: the hiding click of an information window, on its first text.
dismiss() {
  local x y w h
  window_rect "$1" || fail "the window \"$1\" is not shown"
  read -r x y w h <<<"$rect"
  # The product window's description and the author window's name lie in
  # the middle of the client area's left half, below any title bar.
  click_at $((x + w / 2 - 20)) $((y + h / 2 - 10))
  poll closed "$1" || fail "the window \"$1\" stayed on screen"
}

make_references
case $scenario in
  drawings-then-close)
    start_program undecorated
    expect_screen "three empty picture areas" AFPic=blank RFPic=blank AMPic=blank
    click AFBtn
    expect_screen "the audio wave" AFPic=drawn RFPic=blank AMPic=blank
    click RFBtn
    expect_screen "the audio wave and the carrier" AFPic=drawn RFPic=drawn AMPic=blank
    click AMBtn
    expect_screen "all three drawings" AFPic=drawn RFPic=drawn AMPic=drawn
    compositor_close "$title"
    expect_end
    ;;
  about-windows | about-close-box | about-compositor-close | about-minimise)
    start_program decorated
    expect_screen "three empty picture areas" AFPic=blank RFPic=blank AMPic=blank
    # Each window's button, and the draw button and area that show the main
    # window free once it went.
    shown_windows=("$product_title" "$author_title") openers=(cmdAboutProduct Command1)
    draw_buttons=(AFBtn RFBtn) areas=(AFPic RFPic)
    for i in 0 1; do
      window=${shown_windows[i]}
      click "${openers[i]}"
      expect_shown "$window"
      case $scenario in
        about-windows)
          expect_parent "$window"
          expect_modal "$window"
          dismiss "$window"
          ;;
        about-close-box) title_box "$window" $close_box_dx ;;
        about-compositor-close) compositor_close "$window" ;;
        about-minimise) title_box "$window" $minimise_box_dx ;;
      esac
      expect_gone "$window"
      [ "$scenario" != about-minimise ] || expect_minimised "$window"
      say "\"$window\" went"
      expect_main_window_free "$window" "${draw_buttons[i]}" "${areas[i]}"
    done
    click cmdExit
    expect_end
    ;;
  close-while-modal | close-box-while-modal)
    # One run per modal window: the product window, the author window and
    # the frequency warning, which an emptied radio frequency brings up.
    for window in "$product_title" "$author_title" "$warning_title"; do
      start_program decorated
      expect_screen "three empty picture areas" AFPic=blank RFPic=blank AMPic=blank
      case $window in
        "$product_title") click cmdAboutProduct ;;
        "$author_title") click Command1 ;;
        *)
          click RF
          press $key_end $key_backspace $key_backspace $key_backspace
          click AMBtn
          ;;
      esac
      expect_shown "$window"
      expect_parent "$window"
      if [ "$scenario" = close-while-modal ]; then
        compositor_close "$title"
      else
        title_box "$title" $close_box_dx
      fi
      expect_end
    done
    ;;
  *)
    fail "unknown scenario $scenario"
    ;;
esac
say "passed"
