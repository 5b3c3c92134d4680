#!/usr/bin/env bash
# The main window moved between two monitors of one X screen, LEFT at scale
# factor 1 and RIGHT at 2 (Xvfb split with xrandr --setmonitor, the factors
# from QT_SCREEN_SCALE_FACTORS), as a user moves it between a laptop's panel
# and a high-density monitor, under openbox (the session of x-session.sh):
#
#   monitors-e2e.sh PROGRAM WAVEFORM_TRACE ADDRESS ARTEFACT_DIR
#
# With the three drawings made on LEFT, each area must show exactly
# waveform-trace's picture at the window's scale, in a border one device
# pixel wide: on RIGHT at 2 (the window twice its size in device pixels,
# every button's border one device pixel wide too), back on LEFT at 1, and
# at 1 again when RIGHT is removed while the window is on it. Then Exit asks
# once for ADDRESS and ends the program. With ZORIDOZO_E2E_SCREENSHOT=FILE
# the framed window on RIGHT is saved as FILE (PNG). Exits 0 on success, 1
# on a failure (diagnostics on stdout, the screenshot, crops and logs kept in
# ARTEFACT_DIR), 77 when Xvfb is missing.
if [ $# -ne 4 ]; then
  echo "usage: $0 PROGRAM WAVEFORM_TRACE ADDRESS ARTEFACT_DIR" >&2
  exit 2
fi
scenario=monitors program=$1 trace=$2 address=$3 artefacts=$4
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

# The window may now lie off every monitor; Exit is clicked where it is.
click cmdExit
expect_end
say "passed"
