# The X session the X end-to-end scripts drive the real program in, sourced
# by them once they have set scenario (a name for the artefacts), program (the
# zoridozo executable), trace (waveform-trace), address (the product web
# address the program must ask for) and artefacts (the folder the screenshot,
# crops and logs are kept in on a failure): a private X server (Xvfb) under a
# real window manager (openbox, or mutter or xfwm4 with ZORIDOZO_WM), the
# recorder in place of xdg-open and what e2e-common.sh shares with the
# Wayland script, and the helpers that start the program, click its buttons,
# find, click and move its information windows, compare and measure the
# screen and wait for the program's end.
# Exits 77 when Xvfb is missing.
# shellcheck shell=bash
# What the sourcing script sets, declared (not assigned) for the linter,
# which reads this file alone.
declare -g scenario program
# No -e: every step checks its own status and ends the run through fail, which
# keeps the screenshot, the crops and the logs; under -e a failing command
# would end the run without them, and the probes that poll repeats are meant
# to fail until the screen is ready.
set -uo pipefail

readonly SKIP=77
# shellcheck source=e2e-common.sh
. "$(dirname "${BASH_SOURCE[0]}")/e2e-common.sh"
# The audio frequency box: left, top, width, height in client pixels.
readonly af_box="160 104 33 19"
# The main window's button faces, filled flat.
declare -A faces=(
  [AFBtn]=FFC080 [RFBtn]=FFC080 [AMBtn]=00FF00
  [cmdExit]=FF8080 [cmdAboutProduct]=C0C0FF [Command1]=C0C0FF
)
# The text boxes: left, top, width, height in client pixels.
# shellcheck disable=SC2034  # for the scripts that source this
declare -A boxes=(
  [AF]="160 104 33 19"
  [RF]="160 232 33 19"
  [PercT]="184 448 33 19"
)
# A script may ask for another size by setting these before it sources this.
readonly screen_width=${screen_width:-1280} screen_height=${screen_height:-1024}
# Each wait is bounded; none is expected to take more than a fraction of it.
readonly wait_ms=10000

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed (tools/dev setup installs it)"
  exit $SKIP
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zoridozo-e2e.XXXXXX") || exit 1
# Screenshots are of the window's client area alone.
shot_file=$tmp/shot.png client_x=0 client_y=0
artefact_prefix=${ZORIDOZO_WM:+$ZORIDOZO_WM-x11-}$scenario
xvfb_pid="" wm_pid="" program_pid="" wid="" clip_pid="" spy_pid=""
started_ms=0

stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  return 0
}

cleanup() {
  stop "$clip_pid"
  stop "$spy_pid"
  stop "$program_pid"
  stop "$wm_pid"
  stop "$xvfb_pid"
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

say() {
  printf 'e2e %s [%5d ms] %s\n' "$scenario" $(($(now_ms) - started_ms)) "$*"
}

fail() {
  say "FAIL: $*"
  if [ -n "$wid" ] && [ -n "$program_pid" ] && [ -d "/proc/$program_pid" ]; then
    shoot || true
  fi
  report_failure "$tmp/shot.png" program.log "$wm_name.log" xvfb.log
}

# The window manager: openbox, or mutter (GNOME's, on X11) or xfwm4 (Xfce's)
# when the script is run with ZORIDOZO_WM=mutter or xfwm4.
wm_name=${ZORIDOZO_WM:-openbox}
tools=("$wm_name" xdotool wmctrl xwininfo xprop import identify convert compare)
[ "$scenario" = long-texts ] && tools+=(xclip)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/dev setup installs it)"
done
[ -x "$program" ] || fail "no program at $program"
[ -x "$trace" ] || fail "no waveform-trace at $trace"
mkdir -p "$artefacts" "$tmp/bin" "$tmp/home" "$tmp/run"
chmod 700 "$tmp/run"
rm -f "$artefacts/$artefact_prefix"-*
started_ms=$(now_ms)
make_recorder

# The display: Xvfb picks a free number itself and writes it to fd 3 once it
# accepts connections. Two servers starting at the same moment may still pick
# the same number, and the later one then gives up ("server already
# running"), so a server that ends before it is ready is started again.
display_ready() {
  kill -0 "$xvfb_pid" 2>/dev/null || return 2
  grep -q '^[0-9][0-9]*$' "$tmp/display" 2>/dev/null
}
for attempt in 1 2 3; do
  Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp -noreset \
    3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
  xvfb_pid=$!
  poll display_ready && break
  # A server that is still there but never reported a number (seen on a
  # loaded machine, once in many runs) is given up and started again too.
  if kill -0 "$xvfb_pid" 2>/dev/null; then
    kill -KILL "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    status="none (it reported no display in time)"
  else
    wait "$xvfb_pid"
    status=$?
  fi
  xvfb_pid=""
  say "Xvfb log: $(tr '\n' ' ' <"$tmp/xvfb.log" | cut -c1-300)"
  [ "$attempt" -lt 3 ] || fail "Xvfb was not ready in three attempts; the last ended with status $status"
  say "Xvfb was not ready (status $status); starting it again"
done
DISPLAY=":$(cat "$tmp/display")" || fail "Xvfb's display number is gone"
export DISPLAY
say "Xvfb on $DISPLAY"

# No setting of the machine or its user may change what is drawn.
clean_env=(env -i "PATH=$tmp/bin:/usr/local/bin:/usr/bin:/bin" "HOME=$tmp/home"
  "XDG_CONFIG_HOME=$tmp/home/.config" "XDG_CACHE_HOME=$tmp/home/.cache"
  "XDG_DATA_HOME=$tmp/home/.local/share" "XDG_RUNTIME_DIR=$tmp/run"
  "DISPLAY=$DISPLAY" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb)
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS LD_LIBRARY_PATH; do
  [ -n "${!name:-}" ] && clean_env+=("$name=${!name}")
done
program_env=("${clean_env[@]}")
if [ "$scenario" = dark-theme ]; then
  # GTK would otherwise look for the accessibility bus, which is not there.
  program_env+=(GTK_THEME=Adwaita:dark QT_QPA_PLATFORMTHEME=gtk3 NO_AT_BRIDGE=1)
fi

case $wm_name in
  openbox) "${clean_env[@]}" openbox --sm-disable >"$tmp/openbox.log" 2>&1 & ;;
  # mutter offers its services on a session bus of its own.
  mutter)
    "${clean_env[@]}" dbus-run-session -- mutter --x11 --replace --sm-disable \
      >"$tmp/mutter.log" 2>&1 &
    ;;
  # xfwm4 (Xfce's) reads its settings from xfconfd, on a session bus of its
  # own; without a compositor, and without the accessibility bus GTK would
  # start there.
  xfwm4)
    "${clean_env[@]}" NO_AT_BRIDGE=1 dbus-run-session -- xfwm4 --replace --compositor=off \
      --sm-client-disable >"$tmp/xfwm4.log" 2>&1 &
    ;;
  *) fail "unknown window manager $wm_name" ;;
esac
wm_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
poll wm_ready || fail "$wm_name did not take over the display"
# The first key from xdotool's virtual keyboard switches the server's keymap;
# openbox then drops and remakes its key grabs, and a key pressed meanwhile
# would be lost. A lone Shift now settles that long before Alt+F4 is pressed.
xdotool key shift || fail "xdotool could not press a key"
case $wm_name in
  mutter) say "$(mutter --version | head -n 1) on X11" ;;
  xfwm4) say "$(xfwm4 --version | head -n 1 | sed 's/^[[:space:]]*//')" ;;
esac
say "$wm_name manages the display"

shoot() {
  import -window "$wid" "png:$shot_file" 2>>"$tmp/import.log"
}

# reference NAME WANT --af A --rf R --perc P: the framed picture of area NAME
# drawn from those texts, as "$tmp/WANT-NAME.png".
reference() {
  local name=$1 want=$2 entry x y w h drawing background
  shift 2
  for entry in "${pictures[@]}"; do
    read -r _name x y w h drawing background <<<"$entry"
    [ "$_name" = "$name" ] || continue
    "$trace" "$drawing" --width "$w" "$@" --png "$tmp/expected-$want-$drawing.png" \
      >"$tmp/trace.log" 2>&1 || fail "waveform-trace $drawing $* failed: $(cat "$tmp/trace.log")"
    convert "$tmp/expected-$want-$drawing.png" -alpha off -bordercolor black -border 1 \
      "$tmp/$want-$name.png" || fail "could not frame the $drawing reference"
  done
}

click() {
  local name=$1 left top width height
  [ -n "${buttons[$name]:-}" ] || fail "waveform-trace buttons did not name $name"
  read -r left top width height <<<"${buttons[$name]}"
  xdotool mousemove --window "$wid" $((left + width / 2)) $((top + height / 2)) click 1 ||
    fail "xdotool could not click $name"
  say "clicked $name"
}

start_program() {
  : >"$tmp/requests"
  "${program_env[@]}" "$program" >"$tmp/program.log" 2>&1 &
  program_pid=$!
  find_window() {
    local found
    program_running || return 2
    found=$(xdotool search --all --onlyvisible --pid "$program_pid" --name "^$title\$" \
      2>/dev/null) || return 1
    [ "$(wc -l <<<"$found")" -eq 1 ] || fail "more than one window titled \"$title\": $found"
    wid=$found
  }
  poll find_window || fail "no mapped window titled \"$title\" appeared"
  say "window $wid is mapped"

  local info width height
  info=$(xwininfo -id "$wid") || fail "xwininfo could not read window $wid"
  width=$(sed -n 's/^ *Width: //p' <<<"$info")
  height=$(sed -n 's/^ *Height: //p' <<<"$info")
  { [ "$width" = "$client_width" ] && [ "$height" = "$client_height" ]; } ||
    fail "the client area is ${width}x${height}, not ${client_width}x${client_height}"

  # The border is fixed: the window manager offers neither resizing nor
  # maximising, but closing.
  local actions
  actions=$(xprop -id "$wid" _NET_WM_ALLOWED_ACTIONS) || fail "xprop could not read window $wid"
  case $actions in
    *_NET_WM_ACTION_RESIZE* | *_NET_WM_ACTION_MAXIMIZE*)
      fail "the window manager lets the user resize the window: $actions" ;;
  esac
  [[ $actions == *_NET_WM_ACTION_CLOSE* ]] || fail "the window cannot be closed: $actions"
}

# save_framed FILE: the window with its frame and title, once it has settled
# with the pointer away from it (no button drawn hovered).
save_framed() {
  xdotool mousemove 0 0 || fail "xdotool could not move the pointer"
  framed() { import -frame -window "$wid" "png:$tmp/framed-$1.png" 2>>"$tmp/import.log"; }
  settled() {
    framed new || return 1
    local same
    same=$(compare -metric AE "$tmp/framed-new.png" "$tmp/framed-old.png" null: 2>&1)
    mv "$tmp/framed-new.png" "$tmp/framed-old.png"
    [ "$same" = 0 ]
  }
  framed old || fail "could not photograph the framed window"
  sleep 0.1
  poll settled || fail "the framed window never settled"
  cp "$tmp/framed-old.png" "$1" || fail "could not write $1"
  say "saved the framed window as $1"
}

# The information windows. The native window of one may change between two
# shows, so each check looks it up again by its title.
info_wid=""
info_shown() {
  local found
  program_running || return 2
  found=$(xdotool search --all --onlyvisible --pid "$program_pid" --name "^$1\$" 2>/dev/null) ||
    return 1
  [ "$(wc -l <<<"$found")" -eq 1 ] || fail "more than one window titled \"$1\": $found"
  info_wid=$found
}
info_hidden() { ! info_shown "$1"; }

expect_shown() {
  poll info_shown "$1" || fail "the window \"$1\" did not appear"
}
expect_hidden() {
  poll info_hidden "$1" || fail "the window \"$1\" stayed on screen"
}
# still_shown TITLE WHAT: after WHAT has had time to act, the window is there.
still_shown() {
  sleep 0.3
  info_shown "$1" || fail "the window \"$1\" went away after $2"
}

# The client rectangle "left top width height" of window $1, in screen pixels.
client_rect() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}
# Twice the centre "x y" of window $1 with its frame: whole numbers either way.
framed_centre2() {
  local x y w h left right top bottom extents
  read -r x y w h <<<"$(client_rect "$1")"
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS) || fail "xprop could not read window $1"
  read -r left right top bottom <<<"$(sed 's/.*= //; s/,//g' <<<"$extents")"
  echo $((2 * (x - left) + left + w + right)) $((2 * (y - top) + top + h + bottom))
}
# expect_centred WHAT X2 Y2: the shown window's framed centre is within a
# pixel of (X2 / 2, Y2 / 2).
expect_centred() {
  local what=$1 want_x=$2 want_y=$3 got_x got_y
  read -r got_x got_y <<<"$(framed_centre2 "$info_wid")"
  { [ $((got_x - want_x)) -ge -2 ] && [ $((got_x - want_x)) -le 2 ] &&
    [ $((got_y - want_y)) -ge -2 ] && [ $((got_y - want_y)) -le 2 ]; } ||
    fail "the window is not centred $what: framed centre ($got_x, $got_y) / 2, not ($want_x, $want_y) / 2"
  say "centred $what"
}

# info_click X Y: a click at client pixel (X, Y) of the shown information window.
info_click() {
  xdotool mousemove --window "$info_wid" "$1" "$2" click 1 || fail "xdotool could not click"
  sleep 0.1
}

# keys_do_nothing TITLE: Escape, Enter, Return and Tab leave the window shown
# and ask for nothing.
keys_do_nothing() {
  local before key
  before=$(wc -l <"$tmp/requests")
  timeout 5 xdotool windowactivate --sync "$info_wid" || fail "openbox did not activate \"$1\""
  for key in Escape KP_Enter Return Tab; do
    xdotool key --clearmodifiers "$key" || fail "xdotool could not press $key"
  done
  still_shown "$1" "Escape, Enter, Return and Tab"
  [ "$(wc -l <"$tmp/requests")" -eq "$before" ] || fail "a key in \"$1\" asked for a web page"
  say "Escape, Enter and Tab do nothing in \"$1\""
}

# drag_title DX DY: the user moves the shown window by its title bar.
drag_title() {
  local x y w h
  read -r x y w h <<<"$(client_rect "$info_wid")"
  xdotool mousemove $((x + w / 2)) $((y - 8)) mousedown 1 sleep 0.1 \
    mousemove $((x + w / 2 + $1 / 2)) $((y - 8 + $2 / 2)) sleep 0.1 \
    mousemove $((x + w / 2 + $1)) $((y - 8 + $2)) sleep 0.1 mouseup 1 ||
    fail "xdotool could not drag the window"
  moved() { [ "$(client_rect "$info_wid")" = "$((x + $1)) $((y + $2)) $w $h" ]; }
  poll moved "$1" "$2" || fail "the window did not move by ($1, $2): $(client_rect "$info_wid")"
}

# pair_in X Y W H: of that client rectangle in the last screenshot, prints
# its most frequent colour (what is drawn on), the colour that contrasts most
# with it (the full colour of the text or curve) and their WCAG 2 contrast
# ratio, as "#RRGGBB #RRGGBB ratio".
pair_in() {
  convert "$tmp/shot.png" -crop "${3}x${4}+${1}+${2}" +repage -alpha off \
    -format %c histogram:info:- | awk '
    function linear(v) {
      v /= 255
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ^ 2.4
    }
    {
      count = $1 + 0; rgb = $2; gsub(/[()]/, "", rgb); split(rgb, c, ",")
      lum[NR] = 0.2126 * linear(c[1]) + 0.7152 * linear(c[2]) + 0.0722 * linear(c[3])
      hex[NR] = $3
      if (count > most) { most = count; back = NR }
    }
    END {
      best = 1; ink = back
      for (i = 1; i <= NR; i++) {
        hi = lum[i] > lum[back] ? lum[i] : lum[back]
        lo = lum[i] > lum[back] ? lum[back] : lum[i]
        if ((hi + 0.05) / (lo + 0.05) > best) { best = (hi + 0.05) / (lo + 0.05); ink = i }
      }
      printf "%s %s %.2f\n", hex[back], hex[ink], best
    }'
}

# expect_contrast WHAT MINIMUM X Y W H [BACKGROUND]: the pair in that client
# rectangle reaches MINIMUM : 1 (and is drawn on BACKGROUND, if given).
expect_contrast() {
  local what=$1 minimum=$2 back ink ratio
  read -r back ink ratio <<<"$(pair_in "$3" "$4" "$5" "$6")"
  [ -n "$ratio" ] || fail "could not measure $what"
  [ -z "${7:-}" ] || [ "$back" = "$7" ] || fail "$what is drawn on $back, not on $7"
  awk -v r="$ratio" -v m="$minimum" 'BEGIN { exit !(r >= m) }' ||
    fail "$what: $ink on $back is $ratio : 1, below $minimum : 1"
  say "$what: $ink on $back, $ratio : 1"
}

# expect_flat_faces: in the last screenshot, the top, middle and bottom of
# every button's face, just inside its border, are its colour.
expect_flat_faces() {
  local name left top width height got
  for name in "${!buttons[@]}"; do
    read -r left top width height <<<"${buttons[$name]}"
    got=$(convert "$tmp/shot.png" -crop "${width}x${height}+${left}+${top}" +repage \
      -format "%[hex:p{2,1}] %[hex:p{2,$((height / 2))}] %[hex:p{2,$((height - 2))}]" info:) ||
      fail "could not read $name's face"
    [ "$got" = "${faces[$name]} ${faces[$name]} ${faces[$name]}" ] ||
      fail "$name's face reads $got (top, middle, bottom), not ${faces[$name]}"
  done
  say "every face is flat: top, middle and bottom in its colour"
}

# press KEY WHAT: a key press as the user makes it, to the focused window.
press() {
  xdotool key --clearmodifiers "$1" || fail "xdotool could not press $1"
  say "pressed $1 ($2)"
}

# type_audio TEXT: replaces the audio frequency box's text.
type_audio() {
  local left top width height
  read -r left top width height <<<"$af_box"
  xdotool mousemove --window "$wid" $((left + width / 2)) $((top + height / 2)) click 1 \
    key --clearmodifiers ctrl+a type "$1" || fail "xdotool could not type into AF"
  say "typed $1 into AF"
}

# wm_close_while_shown TITLE: with the window TITLE shown modally, the
# window manager is asked to close the main window, as a taskbar does.
wm_close_while_shown() {
  expect_shown "$1"
  [[ $(xprop -id "$info_wid" WM_TRANSIENT_FOR) == *"# $(printf '0x%x' "$wid")" ]] ||
    fail "\"$1\" is not transient for the main window: $(xprop -id "$info_wid" WM_TRANSIENT_FOR)"
  [[ $(xprop -id "$info_wid" _NET_WM_STATE) == *_NET_WM_STATE_MODAL* ]] ||
    fail "\"$1\" is not modal: $(xprop -id "$info_wid" _NET_WM_STATE)"
  say "\"$1\" is shown, modal and transient for the main window"
  wmctrl -i -c "$wid" || fail "wmctrl could not ask to close the main window"
  say "asked the window manager to close the main window"
  expect_end
}
