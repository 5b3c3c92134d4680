#!/usr/bin/env bash
# Drives the real program on a private X server (Xvfb) under a real window
# manager (openbox), as a user would, and checks what the screen shows and what
# the program asks of the desktop.
#
#   main-window-e2e.sh SCENARIO PROGRAM WAVEFORM_TRACE ADDRESS ARTEFACT_DIR
#
# SCENARIO
#   drawings-then-close  the three draw buttons draw exactly the curves that
#                        waveform-trace renders, then Alt+F4 (openbox's Close)
#                        ends the program after one request for ADDRESS
#   exit-button          the Exit button ends the program after one request
#   about-windows        both information windows under the window manager:
#                        placed by their start positions, modal, deaf to
#                        Escape, Enter and Tab, hidden by a click and shown
#                        again where the user moved them, loaded afresh after
#                        Alt+F4; the link asks for ADDRESS once per click;
#                        the main window's drawing survives, and Exit still
#                        asks once
#   dark-theme           the drawings and captions under GTK's Adwaita:dark
#                        through Qt's gtk3 platform theme: the curves exactly
#                        as waveform-trace renders them (black), every caption
#                        and label at least 4.5 : 1 and every curve at least
#                        3 : 1 against what it is drawn on, measured on the
#                        screen, with the dark palette seen to be in force
#                        (the text boxes dark), and the author window's
#                        details at least 4.5 : 1 on its yellow; then Exit
#   wm-close-product     with the product window shown, the window manager's
#   wm-close-author      close of the main window (wmctrl -c: a taskbar's or
#   wm-close-warning     pager's Close) asks once for ADDRESS and ends with
#                        status 0; likewise with the author window or the
#                        frequency warning shown
#   enter-draws          Enter (Return, then keypad Enter, then Return) on
#                        each focused draw button draws its curve, and on the
#                        focused Exit button asks once and ends
#   long-texts           a 1 MiB text pasted from the clipboard into AF, RF
#                        and PercT in turn: each drawing reads it whole (a
#                        megabyte of blanks, then the number) and equals
#                        waveform-trace's; typed back to the default, the
#                        drawing is the default one again
#
# The opener the program starts (xdg-open) is replaced by a recorder first on
# PATH. With ZORIDOZO_E2E_SCREENSHOT=FILE, drawings-then-close and dark-theme
# also save the window with its openbox frame, after the three drawings, as
# FILE (PNG). Exits 0 on success, 1 on a failure (with diagnostics on stdout and the
# screenshot, crops and logs kept in ARTEFACT_DIR), 77 when Xvfb is missing.
set -uo pipefail

readonly SKIP=77
if [ $# -ne 5 ]; then
  echo "usage: $0 SCENARIO PROGRAM WAVEFORM_TRACE ADDRESS ARTEFACT_DIR" >&2
  exit 2
fi
scenario=$1 program=$2 trace=$3 address=$4 artefacts=$5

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
declare -A boxes=(
  [AF]="160 104 33 19"
  [RF]="160 232 33 19"
  [PercT]="184 448 33 19"
)
readonly screen_width=1280 screen_height=1024
# Each wait is bounded; none is expected to take more than a fraction of it.
readonly wait_ms=10000

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed (tools/dev setup installs it)"
  exit $SKIP
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zoridozo-e2e.XXXXXX") || exit 1
# Screenshots are of the window's client area alone.
shot_file=$tmp/shot.png client_x=0 client_y=0
xvfb_pid="" wm_pid="" program_pid="" wid="" clip_pid=""
started_ms=0

stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  return 0
}

cleanup() {
  stop "$clip_pid"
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

keep() {
  # Keeps a file of the run in the artefact directory, named after the scenario.
  [ -e "$1" ] && cp "$1" "$artefacts/$scenario-$(basename "$1")"
}

fail() {
  say "FAIL: $*"
  mkdir -p "$artefacts"
  if [ -n "$wid" ] && [ -n "$program_pid" ] && [ -d "/proc/$program_pid" ]; then
    shoot || true
  fi
  local file
  for file in "$tmp"/shot.png "$tmp"/area-*.png "$tmp"/diff-*.png "$tmp"/expected-*.png \
    "$tmp"/program.log "$tmp"/openbox.log "$tmp"/xvfb.log "$tmp"/requests; do
    keep "$file"
  done
  local log
  for log in program openbox xvfb; do
    if [ -s "$tmp/$log.log" ]; then
      echo "---- $log output (last lines)"
      tail -n 20 "$tmp/$log.log"
    fi
  done
  if [ -s "$tmp/requests" ]; then
    echo "---- requests recorded (argument count, then the arguments)"
    cat "$tmp/requests"
  fi
  echo "---- kept in $artefacts: $(cd "$artefacts" && ls "$scenario"-* 2>/dev/null | tr '\n' ' ')"
  exit 1
}

tools=(openbox xdotool wmctrl xwininfo xprop import identify convert compare)
[ "$scenario" = long-texts ] && tools+=(xclip)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/dev setup installs it)"
done
[ -x "$program" ] || fail "no program at $program"
[ -x "$trace" ] || fail "no waveform-trace at $trace"
mkdir -p "$artefacts" "$tmp/bin" "$tmp/home" "$tmp/run"
chmod 700 "$tmp/run"
rm -f "$artefacts/$scenario"-*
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
  Xvfb -displayfd 3 -screen 0 ${screen_width}x${screen_height}x24 -nolisten tcp -noreset \
    3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
  xvfb_pid=$!
  poll display_ready && break
  kill -0 "$xvfb_pid" 2>/dev/null && fail "Xvfb did not report a display"
  wait "$xvfb_pid"
  status=$? xvfb_pid=""
  [ "$attempt" -lt 3 ] || fail "Xvfb ended with status $status before it was ready, three times"
  say "Xvfb ended with status $status before it was ready; starting it again"
done
export DISPLAY=":$(cat "$tmp/display")"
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

"${clean_env[@]}" openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
poll wm_ready || fail "openbox did not take over the display"
# The first key from xdotool's virtual keyboard switches the server's keymap;
# openbox then drops and remakes its key grabs, and a key pressed meanwhile
# would be lost. A lone Shift now settles that long before Alt+F4 is pressed.
xdotool key shift || fail "xdotool could not press a key"
say "openbox manages the display"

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
  [ "$width" = $client_width ] && [ "$height" = $client_height ] ||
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
  [ $((got_x - want_x)) -ge -2 ] && [ $((got_x - want_x)) -le 2 ] &&
    [ $((got_y - want_y)) -ge -2 ] && [ $((got_y - want_y)) -le 2 ] ||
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

make_references
case $scenario in
  drawings-then-close)
    start_program
    expect_screen "three empty picture areas" AFPic=blank RFPic=blank AMPic=blank
    click AFBtn
    expect_screen "the audio wave" AFPic=drawn RFPic=blank AMPic=blank
    click RFBtn
    expect_screen "the audio wave and the carrier" AFPic=drawn RFPic=drawn AMPic=blank
    click AMBtn
    expect_screen "all three drawings" AFPic=drawn RFPic=drawn AMPic=drawn
    expect_flat_faces
    [ -z "${ZORIDOZO_E2E_SCREENSHOT:-}" ] || save_framed "$ZORIDOZO_E2E_SCREENSHOT"
    # openbox's own Close binding, sent as a real key press to the focused
    # window's manager.
    timeout 5 xdotool windowactivate --sync "$wid" || fail "openbox did not activate the window"
    xdotool key --clearmodifiers alt+F4 || fail "xdotool could not press Alt+F4"
    say "pressed Alt+F4"
    expect_end
    ;;
  exit-button)
    start_program
    expect_screen "three empty picture areas" AFPic=blank RFPic=blank AMPic=blank
    click cmdExit
    expect_end
    ;;
  about-windows)
    start_program
    expect_screen "three empty picture areas" AFPic=blank RFPic=blank AMPic=blank
    click AFBtn
    expect_screen "the audio wave" AFPic=drawn RFPic=blank AMPic=blank
    read -r main_x2 main_y2 <<<"$(framed_centre2 "$wid")"

    click cmdAboutProduct
    expect_shown "$product_title"
    expect_centred "over the main window" "$main_x2" "$main_y2"
    product_start=$(client_rect "$info_wid")
    keys_do_nothing "$product_title"
    # The main window takes no input: its Exit button does nothing.
    click cmdExit
    still_shown "$product_title" "a click on the main window"
    program_running || fail "a click on the blocked main window ended the program"
    for n in 1 2 3; do
      info_click 240 155
      requests_made() { [ "$(wc -l <"$tmp/requests")" -eq "$1" ]; }
      poll requests_made "$n" ||
        fail "after $n clicks on the link $(wc -l <"$tmp/requests") requests were made"
      still_shown "$product_title" "a click on the link"
    done
    [ "$(sort -u "$tmp/requests")" = "1 $address" ] ||
      fail "the link asked for \"$(sort -u "$tmp/requests")\", not one argument \"$address\""
    say "three clicks on the link asked three times for $address"
    # A click on the white margin does nothing; one on the description hides.
    info_click 3 100
    still_shown "$product_title" "a click on the margin"
    drag_title 60 -90
    product_moved=$(client_rect "$info_wid")
    info_click 200 80
    expect_hidden "$product_title"
    click cmdAboutProduct
    expect_shown "$product_title"
    [ "$(client_rect "$info_wid")" = "$product_moved" ] ||
      fail "shown again at $(client_rect "$info_wid"), not where it was moved: $product_moved"
    say "hidden, then shown again where the user moved it"
    xdotool key --clearmodifiers alt+F4 || fail "xdotool could not press Alt+F4"
    expect_hidden "$product_title"
    program_running || fail "Alt+F4 on the product window ended the program"
    click cmdAboutProduct
    expect_shown "$product_title"
    [ "$(client_rect "$info_wid")" = "$product_start" ] ||
      fail "after Alt+F4 shown at $(client_rect "$info_wid"), not at its start $product_start"
    say "after Alt+F4 loaded again at its start position"
    info_click 30 130
    expect_hidden "$product_title"

    click Command1
    expect_shown "$author_title"
    expect_centred "on the screen" "$screen_width" "$screen_height"
    keys_do_nothing "$author_title"
    info_click 40 20
    still_shown "$author_title" "a click on the banner"
    info_click 200 25
    still_shown "$author_title" "a click on the title"
    drag_title -70 50
    author_moved=$(client_rect "$info_wid")
    info_click 440 150
    expect_hidden "$author_title"
    click Command1
    expect_shown "$author_title"
    [ "$(client_rect "$info_wid")" = "$author_moved" ] ||
      fail "shown again at $(client_rect "$info_wid"), not where it was moved: $author_moved"
    info_click 60 120
    expect_hidden "$author_title"
    say "the author window: banner and title do nothing, background and photograph hide it"

    expect_screen "the audio wave as it was" AFPic=drawn RFPic=blank AMPic=blank
    : >"$tmp/requests"
    click cmdExit
    expect_end
    ;;
  dark-theme)
    ls /usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so >/dev/null 2>&1 ||
      fail "Qt's gtk3 platform theme is not installed (qt6-gtk-platformtheme; tools/dev setup installs it)"
    start_program
    expect_screen "three empty picture areas" AFPic=blank RFPic=blank AMPic=blank
    click AFBtn
    click RFBtn
    click AMBtn
    xdotool mousemove 0 0 || fail "xdotool could not move the pointer"
    expect_screen "all three drawings, in black" AFPic=drawn RFPic=drawn AMPic=drawn
    # The theme is in force: the text boxes have its dark base.
    read -r box_back _ <<<"$(pair_in 163 107 27 13)"
    case $box_back in
      \#[0-3]?[0-3]?[0-3]?) ;;
      *) fail "the audio box is $box_back inside: the dark theme is not in force" ;;
    esac
    say "the dark theme is in force: the audio box is $box_back"
    expect_flat_faces
    for entry in "${pictures[@]}"; do
      read -r name x y w h _ background <<<"$entry"
      expect_contrast "$name's curve" 3 $((x + 1)) $((y + 1)) $((w - 2)) $((h - 2)) "$background"
    done
    for name in "${!buttons[@]}"; do
      read -r left top width height <<<"${buttons[$name]}"
      expect_contrast "$name's caption" 4.5 $((left + 4)) $((top + 4)) $((width - 8)) $((height - 8))
    done
    expect_contrast "Label1's words" 4.5 16 104 144 17
    expect_contrast "Label2's words" 4.5 16 232 144 17
    expect_contrast "Label3's words" 4.5 16 448 168 17
    [ -z "${ZORIDOZO_E2E_SCREENSHOT:-}" ] || save_framed "$ZORIDOZO_E2E_SCREENSHOT"
    # The author's details on the window's fixed yellow (the name without
    # the olive rule in its last rows).
    click Command1
    expect_shown "$author_title"
    author_shown() { import -window "$info_wid" "png:$tmp/shot.png" 2>>"$tmp/import.log"; }
    poll author_shown || fail "could not photograph the author window"
    expect_contrast "the author's name" 4.5 144 56 289 30 "#FFFF80"
    expect_contrast "the author's qualification" 4.5 144 96 273 17 "#FFFF80"
    expect_contrast "the author's profession" 4.5 144 120 273 41 "#FFFF80"
    expect_contrast "the author's telephone" 4.5 144 176 273 17 "#FFFF80"
    info_click 440 150
    expect_hidden "$author_title"
    click cmdExit
    expect_end
    ;;
  wm-close-product)
    start_program
    expect_screen "three empty picture areas" AFPic=blank RFPic=blank AMPic=blank
    click cmdAboutProduct
    wm_close_while_shown "$product_title"
    ;;
  wm-close-author)
    start_program
    expect_screen "three empty picture areas" AFPic=blank RFPic=blank AMPic=blank
    click Command1
    wm_close_while_shown "$author_title"
    ;;
  wm-close-warning)
    start_program
    expect_screen "three empty picture areas" AFPic=blank RFPic=blank AMPic=blank
    type_audio 500
    click AMBtn
    wm_close_while_shown "$warning_title"
    ;;
  enter-draws)
    start_program
    expect_screen "three empty picture areas" AFPic=blank RFPic=blank AMPic=blank
    timeout 5 xdotool windowactivate --sync "$wid" || fail "openbox did not activate the window"
    # The focus starts on AFPic; Tab goes RFPic, AMPic, AFBtn, RFBtn, AMBtn,
    # AF, RF, PercT, cmdExit.
    for _ in 1 2 3; do press Tab "towards AFBtn"; done
    press Return "on AFBtn"
    expect_screen "the audio wave" AFPic=drawn RFPic=blank AMPic=blank
    press Tab "to RFBtn"
    press KP_Enter "on RFBtn"
    expect_screen "the audio wave and the carrier" AFPic=drawn RFPic=drawn AMPic=blank
    press Tab "to AMBtn"
    press Return "on AMBtn"
    expect_screen "all three drawings" AFPic=drawn RFPic=drawn AMPic=drawn
    for _ in 1 2 3 4; do press Tab "towards cmdExit"; done
    press Return "on cmdExit"
    expect_end
    ;;
  long-texts)
    start_program
    expect_screen "three empty picture areas" AFPic=blank RFPic=blank AMPic=blank
    timeout 5 xdotool windowactivate --sync "$wid" || fail "openbox did not activate the window"
    # Each box in turn: its long text, the area it changes, the drawing's
    # button, and the texts waveform-trace draws the long text's picture from.
    for row in "AF 70 AFPic AFBtn --af 70 --rf 400 --perc 80" \
      "RF 450 RFPic RFBtn --af 50 --rf 450 --perc 80" \
      "PercT 40 AMPic AMBtn --af 50 --rf 400 --perc 40"; do
      read -r box number area button args <<<"$row"
      # Blanks up to 1 MiB, then the number: blanks count for nothing, so only
      # a drawing that reads the whole pasted text sees the number.
      { head -c $((1048576 - ${#number})) /dev/zero | tr '\0' ' '; printf '%s' "$number"; } \
        >"$tmp/long.txt"
      reference "$area" "long" $args
      xclip -selection clipboard -quiet -i "$tmp/long.txt" >"$tmp/xclip.log" 2>&1 &
      clip_pid=$!
      offered() {
        local targets
        targets=$(xclip -selection clipboard -o -t TARGETS 2>/dev/null)
        [[ $targets == *UTF8_STRING* ]]
      }
      poll offered || fail "xclip did not offer the long text"
      read -r left top width height <<<"${boxes[$box]}"
      xdotool mousemove --window "$wid" $((left + width / 2)) $((top + height / 2)) click 1 \
        key --clearmodifiers ctrl+a ctrl+v || fail "xdotool could not paste into $box"
      say "pasted 1 MiB into $box"
      click "$button"
      expect_screen "$area drawn from the long text" "$area=long"
      stop "$clip_pid"
      clip_pid=""
      # Back to the default, typed over the selected long text.
      xdotool mousemove --window "$wid" $((left + width / 2)) $((top + height / 2)) click 1 \
        key --clearmodifiers ctrl+a || fail "xdotool could not select in $box"
      case $box in
        AF) default=50 ;;
        RF) default=400 ;;
        PercT) default=80 ;;
      esac
      xdotool type --delay 20 "$default" || fail "xdotool could not type into $box"
      click "$button"
      expect_screen "$area drawn from the default again" "$area=drawn"
    done
    expect_screen "the three default drawings" AFPic=drawn RFPic=drawn AMPic=drawn
    click cmdExit
    expect_end
    ;;
  *)
    fail "unknown scenario $scenario"
    ;;
esac
say "passed"
