#!/usr/bin/env bash
# The program's windows moved between two monitors of one X screen, LEFT at
# scale factor 1 and RIGHT at 2 (Xvfb split with xrandr --setmonitor, the
# factors from QT_SCREEN_SCALE_FACTORS), as a user moves them between a
# laptop's panel and a high-density monitor, under openbox (or the window
# manager ZORIDOZO_WM names: the session of x-session.sh):
#
#   monitors-e2e.sh SCENARIO PROGRAM WAVEFORM_TRACE ADDRESS ARTEFACT_DIR
#
# SCENARIO is one of:
#   main-window  with the three drawings made on LEFT, each area must show
#                exactly waveform-trace's picture at the window's scale, in a
#                border one device pixel wide: on RIGHT at 2 (the window
#                twice its size in device pixels, every button's border one
#                device pixel wide too), back on LEFT at 1, and at 1 again
#                when RIGHT is removed while the window is on it. With
#                ZORIDOZO_E2E_SCREENSHOT=FILE the framed window on RIGHT is
#                saved as FILE (PNG).
#   information-windows
#                each information window, moved from LEFT to RIGHT and back,
#                must show exactly what a fresh one shows on that monitor:
#                its fixed size at that monitor's scale and its content
#                drawn whole at that scale.
# Then Exit asks once for ADDRESS and ends the program. Exits 0 on success,
# 1 on a failure (diagnostics on stdout, the screenshot, crops and logs kept
# in ARTEFACT_DIR), 77 when Xvfb is missing.
if [ $# -ne 5 ]; then
  echo "usage: $0 SCENARIO PROGRAM WAVEFORM_TRACE ADDRESS ARTEFACT_DIR" >&2
  exit 2
fi
case $1 in
  main-window) scenario=monitors ;;
  information-windows) scenario=monitors-about ;;
  *)
    echo "unknown scenario $1" >&2
    exit 2
    ;;
esac
program=$2 trace=$3 address=$4 artefacts=$5
# Two monitors of 1536 x 1536 side by side.
screen_width=3072 screen_height=1536
# shellcheck source=x-session.sh
. "$(dirname "${BASH_SOURCE[0]}")/x-session.sh"

command -v xrandr >/dev/null || fail "xrandr is not installed (tools/dev setup installs it)"
{ xrandr --setmonitor LEFT 1536/406x1536/406+0+0 screen >"$tmp/xrandr.log" 2>&1 &&
  xrandr --setmonitor RIGHT 1536/406x1536/406+1536+0 none >>"$tmp/xrandr.log" 2>&1; } ||
  fail "xrandr could not split the screen: $(cat "$tmp/xrandr.log")"
say "monitors: $(xrandr --listmonitors | tail -n +2 | awk '{print $2, $3}' | tr '\n' ' ')"
# "screen" is the whole screen's own monitor, which Qt falls back to when
# no other is left.
program_env+=("QT_SCREEN_SCALE_FACTORS=LEFT=1;RIGHT=2;screen=1")

# The framed references at scale 2: waveform-trace's picture at that scale
# inside the area's background, which fills the second device pixel of the
# one logical pixel the border stands on, inside the one-device-pixel border.
make_references
for entry in "${pictures[@]}"; do
  read -r name x y w h drawing background <<<"$entry"
  "$trace" "$drawing" --width "$w" --af 50 --rf 400 --perc 80 --scale 2 \
    --png "$tmp/expected2-$drawing.png" >"$tmp/trace.log" 2>&1 ||
    fail "waveform-trace $drawing --scale 2 failed: $(cat "$tmp/trace.log")"
  convert "$tmp/expected2-$drawing.png" -alpha off -bordercolor "$background" -border 1 \
    -bordercolor black -border 1 "$tmp/drawn2-$name.png" ||
    fail "could not frame the $drawing reference at scale 2"
done

# shows_at ZOOM NAME=WANT...: takes a screenshot and succeeds when the window
# is ZOOM times its layout's size in device pixels and every named area, its
# layout's rectangle times ZOOM, matches "$tmp/WANT-NAME.png" pixel for pixel.
shows_at() {
  local zoom=$1 size pair name want entry x y w h rest got ok=0
  shift
  program_running || return 2
  shoot || return 1
  size=$(identify -format '%wx%h' "$shot_file" 2>/dev/null) || return 1
  last_state="the window is $size; "
  [ "$size" = "$((client_width * zoom))x$((client_height * zoom))" ] || return 1
  for pair in "$@"; do
    name=${pair%%=*} want=${pair#*=}
    for entry in "${pictures[@]}"; do
      [ "${entry%% *}" = "$name" ] || continue
      read -r _ x y w h rest <<<"$entry"
      convert "$shot_file" -crop "$((w * zoom))x$((h * zoom))+$((x * zoom))+$((y * zoom))" \
        +repage -alpha off "$tmp/area-$name.png" 2>&1 || return 1
      got=$(compare -metric AE "$tmp/area-$name.png" "$tmp/$want-$name.png" \
        "$tmp/diff-$name.png" 2>&1)
      last_state+="$name against $want: $got; "
      [ "$got" = 0 ] || ok=1
    done
  done
  return $ok
}

expect_at() {
  local what=$1
  shift
  if poll shows_at "$@"; then
    say "screen shows $what"
  else
    program_running || fail "the program ended while waiting for $what"
    fail "the screen never showed $what (${last_state%; }); see the kept area-*/diff-* images"
  fi
}

# move_to X Y: the window's client area to screen pixel (X, Y), as a drag by
# its title bar would put it.
move_to() {
  xdotool windowmove "$wid" "$1" "$2" || fail "xdotool could not move the window"
  say "moved the window to ($1, $2)"
}

# expect_even_borders ZOOM: in the last screenshot, at the middle of each side
# of every button, the outermost device pixel is the caption's black and the
# one inside it the face's colour.
expect_even_borders() {
  local zoom=$1 name left top width height r b probe got want
  for name in "${!buttons[@]}"; do
    read -r left top width height <<<"${buttons[$name]}"
    left=$((left * zoom)) top=$((top * zoom)) width=$((width * zoom)) height=$((height * zoom))
    r=$((left + width - 1)) b=$((top + height - 1))
    probe="%[hex:p{$left,$((top + height / 2))}] %[hex:p{$((left + 1)),$((top + height / 2))}]"
    probe+=" %[hex:p{$r,$((top + height / 2))}] %[hex:p{$((r - 1)),$((top + height / 2))}]"
    probe+=" %[hex:p{$((left + width / 2)),$top}] %[hex:p{$((left + width / 2)),$((top + 1))}]"
    probe+=" %[hex:p{$((left + width / 2)),$b}] %[hex:p{$((left + width / 2)),$((b - 1))}]"
    got=$(convert "$shot_file" -format "$probe" info:) || fail "could not read $name's border"
    want=$(printf '000000 %s ' "${faces[$name]}" "${faces[$name]}" "${faces[$name]}" \
      "${faces[$name]}")
    [ "$got " = "$want" ] ||
      fail "$name's border at scale $zoom reads $got (left, right, top, bottom: border then face)"
  done
  say "every button's border is one device pixel wide at scale $zoom"
}


# main_at ZOOM: the main window is its layout's size times ZOOM.
main_at() {
  program_running || return 2
  [ "$(client_rect "$wid" | cut -d ' ' -f 3-)" = "$((client_width * $1)) $((client_height * $1))" ]
}

# click_at ZOOM NAME: a click on the main window's button NAME, the window at
# scale ZOOM.
click_at() {
  local zoom=$1 name=$2 left top width height
  poll main_at "$zoom" || fail "the main window is $(client_rect "$wid"), not at scale $zoom"
  read -r left top width height <<<"${buttons[$name]}"
  xdotool mousemove --window "$wid" $(((left + width / 2) * zoom)) $(((top + height / 2) * zoom)) \
    click 1 || fail "xdotool could not click $name"
  say "clicked $name at scale $zoom"
}

# info_settled ZOOM WIDTH HEIGHT BACKGROUND: the shown information window,
# photographed as "$tmp/area-info.png", is WIDTH x HEIGHT times ZOOM, its last
# device pixel is its BACKGROUND and it looks the same as it did at the last
# call: painted, and painted whole.
info_settled() {
  local zoom=$1 size="$(($2 * $1))x$(($3 * $1))" got
  program_running || return 2
  import -window "$info_wid" "png:$tmp/area-info-new.png" 2>>"$tmp/import.log" || return 1
  got=$(convert "$tmp/area-info-new.png" -format "%wx%h %[hex:p{$(($2 * $1 - 1)),$(($3 * $1 - 1))}]" \
    info: 2>/dev/null)
  last_state="it is ${got% *} with $got at its last pixel"
  [ "$got" = "$size $4" ] || return 1
  local same
  same=$(compare -metric AE "$tmp/area-info-new.png" "$tmp/area-info.png" null: 2>&1)
  mv "$tmp/area-info-new.png" "$tmp/area-info.png"
  [ "$same" = 0 ]
}

# info_matches ZOOM WIDTH HEIGHT REFERENCE: the shown information window is
# WIDTH x HEIGHT times ZOOM and shows "$tmp/REFERENCE.png" pixel for pixel.
info_matches() {
  local size="$(($2 * $1))x$(($3 * $1))" got
  program_running || return 2
  import -window "$info_wid" "png:$tmp/area-info.png" 2>>"$tmp/import.log" || return 1
  got=$(identify -format '%wx%h' "$tmp/area-info.png" 2>/dev/null) || return 1
  last_state="it is $got, not $size"
  [ "$got" = "$size" ] || return 1
  got=$(compare -metric AE "$tmp/area-info.png" "$tmp/$4.png" "$tmp/diff-$4.png" 2>&1)
  last_state="$got pixels differ from $4 (kept as diff-$4.png)"
  [ "$got" = 0 ]
}

# reference_at ZOOM TITLE WIDTH HEIGHT BACKGROUND NAME: the shown window
# TITLE, once settled at ZOOM, kept as "$tmp/NAME.png".
reference_at() {
  expect_shown "$2"
  # The pointer on no window: nothing is drawn hovered.
  xdotool mousemove 0 $((screen_height - 1)) || fail "xdotool could not move the pointer"
  rm -f "$tmp/area-info.png"
  poll info_settled "$1" "$3" "$4" "$5" ||
    fail "\"$2\" never settled at $3 x $4 times $1 ($last_state)"
  cp "$tmp/area-info.png" "$tmp/$6.png"
  say "a fresh \"$2\" is $(($3 * $1)) x $(($4 * $1)) at scale $1"
}

# moved_to X Y ZOOM TITLE WIDTH HEIGHT REFERENCE: the shown window TITLE
# moved by the window manager to screen pixel (X, Y) shows REFERENCE there.
moved_to() {
  xdotool windowmove "$info_wid" "$1" "$2" || fail "xdotool could not move \"$4\""
  poll info_matches "$3" "$5" "$6" "$7" ||
    fail "\"$4\" moved to ($1, $2) does not show what a fresh one shows at scale $3 ($last_state)"
  say "\"$4\" moved to ($1, $2) is $(($5 * $3)) x $(($6 * $3)) and shows what a fresh one shows"
}

# information_window BUTTON TITLE WIDTH HEIGHT BACKGROUND X Y: the window
# BUTTON shows, WIDTH x HEIGHT on a BACKGROUND, first fresh on RIGHT and on
# LEFT, then moved from LEFT to RIGHT and back; a click at its client point
# (X, Y) hides it.
information_window() {
  local button=$1 shown=$2 width=$3 height=$4 background=$5
  move_to 1700 100
  click_at 2 "$button"
  reference_at 2 "$shown" "$width" "$height" "$background" "expected-at2-$button"
  wmctrl -i -c "$info_wid" || fail "wmctrl could not close \"$shown\""
  expect_hidden "$shown"
  move_to 100 100
  click_at 1 "$button"
  reference_at 1 "$shown" "$width" "$height" "$background" "expected-at1-$button"
  moved_to 1700 600 2 "$shown" "$width" "$height" "expected-at2-$button"
  moved_to 200 600 1 "$shown" "$width" "$height" "expected-at1-$button"
  info_click "$6" "$7"
  expect_hidden "$shown"
}

main_window() {
  # openbox puts a new window on the monitor the pointer is on, and the
  # pointer starts on the line between the two.
  xdotool mousemove 100 100 || fail "xdotool could not move the pointer"
  start_program
  move_to 100 100
  expect_at "three empty picture areas on LEFT" 1 AFPic=blank RFPic=blank AMPic=blank
  click AFBtn
  click RFBtn
  click AMBtn
  xdotool mousemove 0 0 || fail "xdotool could not move the pointer"
  expect_at "all three drawings on LEFT" 1 AFPic=drawn RFPic=drawn AMPic=drawn

  move_to 1700 100
  expect_at "all three drawings at scale 2 on RIGHT" 2 AFPic=drawn2 RFPic=drawn2 AMPic=drawn2
  expect_even_borders 2
  [ -z "${ZORIDOZO_E2E_SCREENSHOT:-}" ] || save_framed "$ZORIDOZO_E2E_SCREENSHOT"

  move_to 100 100
  expect_at "all three drawings at scale 1 back on LEFT" 1 AFPic=drawn RFPic=drawn AMPic=drawn
  expect_even_borders 1

  move_to 1700 100
  expect_at "all three drawings at scale 2 on RIGHT again" 2 AFPic=drawn2 RFPic=drawn2 AMPic=drawn2
  xrandr --delmonitor RIGHT >"$tmp/xrandr.log" 2>&1 ||
    fail "xrandr could not remove RIGHT: $(cat "$tmp/xrandr.log")"
  say "removed the monitor RIGHT"
  expect_at "all three drawings at scale 1 once RIGHT is gone" 1 AFPic=drawn RFPic=drawn AMPic=drawn
}

information_windows() {
  xdotool mousemove 100 100 || fail "xdotool could not move the pointer"
  start_program
  information_window cmdAboutProduct "$product_title" 468 221 FFFFFF 30 130
  information_window Command1 "$author_title" 447 202 FFFF80 300 150
}

if [ "$scenario" = monitors ]; then
  main_window
else
  information_windows
fi
# The window may now lie off every monitor; Exit is clicked where it is.
click cmdExit
expect_end
say "passed"
