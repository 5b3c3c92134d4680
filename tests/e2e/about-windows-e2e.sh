#!/usr/bin/env bash
# Drives the real program on a private X server (Xvfb) under a real window
# manager (openbox), as a user would, through both information windows:
# placed by their start positions, modal, deaf to Escape, Enter and Tab,
# hidden by a click and shown again where the user moved them, loaded afresh
# after Alt+F4; the link asks for ADDRESS once per click; the main window's
# drawing survives, and Exit still asks once. The session is x-session.sh's.
#
#   about-windows-e2e.sh PROGRAM WAVEFORM_TRACE ADDRESS ARTEFACT_DIR
#
# Exits 0 on success, 1 on a failure (with diagnostics on stdout and the
# screenshot, crops and logs kept in ARTEFACT_DIR), 77 when Xvfb is missing.
if [ $# -ne 4 ]; then
  echo "usage: $0 PROGRAM WAVEFORM_TRACE ADDRESS ARTEFACT_DIR" >&2
  exit 2
fi
scenario=about-windows program=$1 trace=$2 address=$3 artefacts=$4
# shellcheck source=x-session.sh
. "$(dirname "${BASH_SOURCE[0]}")/x-session.sh"

# moved_then_shown_again BUTTON TITLE DX DY X Y: drags the shown window
# titled TITLE by (DX, DY), hides it with a click at its client point (X, Y),
# shows it again with BUTTON and checks that it is back where it was moved.
moved_then_shown_again() {
  local moved
  drag_title "$3" "$4"
  moved=$(client_rect "$info_wid")
  info_click "$5" "$6"
  expect_hidden "$2"
  click "$1"
  expect_shown "$2"
  [ "$(client_rect "$info_wid")" = "$moved" ] ||
    fail "shown again at $(client_rect "$info_wid"), not where it was moved: $moved"
}

make_references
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
moved_then_shown_again cmdAboutProduct "$product_title" 60 -90 200 80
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
moved_then_shown_again Command1 "$author_title" -70 50 440 150
info_click 60 120
expect_hidden "$author_title"
say "the author window: banner and title do nothing, background and photograph hide it"

expect_screen "the audio wave as it was" AFPic=drawn RFPic=blank AMPic=blank
: >"$tmp/requests"
click cmdExit
expect_end
say "passed"
