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
#   long-texts           a 1 MiB text pasted from the clipboard into AF, RF
#                        and PercT in turn: each drawing reads it whole (a
#                        megabyte of blanks, then the number) and equals
#                        waveform-trace's; typed back to the default, the
#                        drawing is the default one again
#
# The opener the program starts (xdg-open) is replaced by a recorder first on
# PATH. With ZORIDOZO_E2E_SCREENSHOT=FILE, drawings-then-close also saves the
# window with its openbox frame, after the three drawings, as FILE (PNG). Exits 0 on success, 1 on a failure (with diagnostics on stdout and the
# screenshot, crops and logs kept in ARTEFACT_DIR), 77 when Xvfb is missing.
set -uo pipefail

readonly SKIP=77
if [ $# -ne 5 ]; then
  echo "usage: $0 drawings-then-close|exit-button|about-windows|long-texts PROGRAM WAVEFORM_TRACE ADDRESS ARTEFACT_DIR" >&2
  exit 2
fi
scenario=$1 program=$2 trace=$3 address=$4 artefacts=$5

readonly title="Zoridozo Dovu Devivived Erevavuzid"
readonly client_width=679 client_height=486
# Picture areas: outer rectangle (border included) in client pixels, the
# waveform-trace drawing that fills it and its background colour.
readonly pictures=(
  "AFPic 8 8 664 89 audio #FFE0C0"
  "RFPic 8 136 664 89 radio #FFE0C0"
  "AMPic 8 264 664 177 am #C0FFC0"
)
# Buttons: left, top, width, height in client pixels.
# Text boxes: left, top, width, height in client pixels.
declare -A boxes=(
  [AF]="160 104 33 19"
  [RF]="160 232 33 19"
  [PercT]="184 448 33 19"
)
declare -A buttons=(
  [AFBtn]="240 100 257 33"
  [RFBtn]="240 228 257 33"
  [AMBtn]="240 448 257 33"
  [cmdExit]="512 448 153 33"
  [cmdAboutProduct]="504 100 153 33"
  [Command1]="504 228 153 33"
)
readonly product_title="About Vudavadu Zivi VI" author_title="About Programmer"
readonly screen_width=1280 screen_height=1024
# Each wait is bounded; none is expected to take more than a fraction of it.
readonly wait_ms=10000

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed (tools/dev setup installs it)"
  exit $SKIP
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zoridozo-e2e.XXXXXX") || exit 1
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

now_ms() {
  # EPOCHREALTIME's decimal point follows the locale; keep the digits only.
  local micro=${EPOCHREALTIME//[!0-9]/}
  echo $((micro / 1000))
}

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

# Runs "$@" every 20 ms until it succeeds (status 0) or gives up (status 2 or
# more), for at most $wait_ms; returns non-zero unless it succeeded.
poll() {
  local deadline=$(($(now_ms) + wait_ms)) status
  while :; do
    "$@"
    status=$?
    [ "$status" -eq 0 ] && return 0
    [ "$status" -ge 2 ] && return "$status"
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}

program_running() {
  local stat
  stat=$(cat "/proc/$program_pid/stat" 2>/dev/null) || return 1
  # The state follows the parenthesised command name; Z is a zombie.
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

tools=(openbox xdotool xwininfo xprop import identify convert compare)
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

# The recorder that stands in for xdg-open: one line per call, the number of
# arguments and then the arguments.
printf -v requests_file '%q' "$tmp/requests"
cat >"$tmp/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s %s\n' "\$#" "\$*" >>$requests_file
EOF
chmod +x "$tmp/bin/xdg-open"

# The display: Xvfb picks a free number itself and writes it to fd 3 once it
# accepts connections, so parallel runs never collide.
# Two servers starting at once on a busy machine may both try the same free
# number, and the loser gives up; it is started again, at most three times.
display_ready() {
  kill -0 "$xvfb_pid" 2>/dev/null || return 2
  grep -q '^[0-9][0-9]*$' "$tmp/display" 2>/dev/null
}
for attempt in 1 2 3; do
  : >"$tmp/display"
  Xvfb -displayfd 3 -screen 0 ${screen_width}x${screen_height}x24 -nolisten tcp -noreset \
    3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
  xvfb_pid=$!
  poll display_ready && break
  kill -0 "$xvfb_pid" 2>/dev/null || { wait "$xvfb_pid"; say "Xvfb ended with status $? before it was ready"; }
  stop "$xvfb_pid"
  xvfb_pid=""
  [ "$attempt" -lt 3 ] || fail "Xvfb did not report a display in three attempts"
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
  import -window "$wid" "png:$tmp/shot.png" 2>>"$tmp/import.log"
}

# The expected picture of each area: waveform-trace's drawable area inside a
# one-pixel border in the window-text colour (black under Qt's own palette).
make_references() {
  local entry name x y w h drawing background size
  for entry in "${pictures[@]}"; do
    read -r name x y w h drawing background <<<"$entry"
    "$trace" "$drawing" --width "$w" --af 50 --rf 400 --perc 80 \
      --png "$tmp/expected-$drawing.png" >"$tmp/trace.log" 2>&1 ||
      fail "waveform-trace $drawing failed: $(cat "$tmp/trace.log")"
    size=$(identify -format '%wx%h' "$tmp/expected-$drawing.png") ||
      fail "waveform-trace $drawing wrote no readable PNG"
    [ "$size" = "$((w - 2))x$((h - 2))" ] ||
      fail "waveform-trace $drawing gave a ${size} drawable area, not $((w - 2))x$((h - 2))"
    convert "$tmp/expected-$drawing.png" -alpha off -bordercolor black -border 1 \
      "$tmp/drawn-$name.png" || fail "could not frame the $drawing reference"
    convert -size "$((w - 2))x$((h - 2))" "xc:$background" -bordercolor black -border 1 \
      "$tmp/blank-$name.png" || fail "could not make the blank $name reference"
  done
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

# difference NAME blank|drawn: prints how many pixels of the area in the last
# screenshot differ from its reference, or what went wrong.
difference() {
  local name=$1 want=$2 entry x y w h rest
  for entry in "${pictures[@]}"; do
    [ "${entry%% *}" = "$name" ] || continue
    read -r _ x y w h rest <<<"$entry"
    convert "$tmp/shot.png" -crop "${w}x${h}+${x}+${y}" +repage -alpha off \
      "$tmp/area-$name.png" 2>&1 || return 0
    compare -metric AE "$tmp/area-$name.png" "$tmp/$want-$name.png" "$tmp/diff-$name.png" 2>&1
  done
}

# shows AFPic=blank RFPic=drawn ...: takes a screenshot and succeeds when every
# named area matches its reference pixel for pixel.
last_state=""
shows() {
  program_running || return 2
  shoot || return 1
  local pair name want got ok=0
  last_state=""
  for pair in "$@"; do
    name=${pair%%=*} want=${pair#*=}
    got=$(difference "$name" "$want")
    last_state+="$name against $want: $got; "
    [ "$got" = 0 ] || ok=1
  done
  return $ok
}

expect_screen() {
  local what=$1
  shift
  if poll shows "$@"; then
    say "screen shows $what"
  else
    program_running || fail "the program ended while waiting for $what"
    fail "the screen never showed $what (pixels differing: ${last_state%; }); see the kept area-*/diff-* images"
  fi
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
  "${clean_env[@]}" "$program" >"$tmp/program.log" 2>&1 &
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

# expect_end: the program ends by itself with status 0 and has asked for the
# product web page exactly once.
expect_end() {
  program_ended() { ! program_running; }
  poll program_ended || fail "the program did not end"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  say "the program ended with status 0"

  # The opener runs detached, so its record may land just after the end; a
  # second request would have been started before the end as well.
  requested() { [ -s "$tmp/requests" ]; }
  poll requested || fail "the program asked for no web page"
  sleep 0.3
  local count
  count=$(wc -l <"$tmp/requests")
  [ "$count" -eq 1 ] || fail "the program asked $count times for a web page, not once"
  [ "$(cat "$tmp/requests")" = "1 $address" ] ||
    fail "the request was \"$(cat "$tmp/requests")\", not one argument \"$address\""
  say "one request for $address"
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
