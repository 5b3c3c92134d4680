#!/usr/bin/env bash
# Drives the real program on a private X server (Xvfb) under a real window
# manager (openbox), as a user would, and checks what the main window shows
# and what the program asks of the desktop (the information windows have
# about-windows-e2e.sh; both run in the session of x-session.sh).
#
#   main-window-e2e.sh SCENARIO PROGRAM WAVEFORM_TRACE ADDRESS ARTEFACT_DIR
#
# SCENARIO
#   drawings-then-close  the three draw buttons draw exactly the curves that
#                        waveform-trace renders, then Alt+F4 (openbox's Close)
#                        ends the program after one request for ADDRESS
#   exit-button          the Exit button ends the program after one request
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
#   outside-destroy      the main window destroyed by another X client
#   outside-destroy-product  (xdotool windowclose: XDestroyWindow), alone or
#                        with the product window shown: the program asks
#                        once for ADDRESS and ends with status 0, as on the
#                        window manager's close
#   outside-destroy-about  the product window destroyed so: it is gone, the
#                        main window draws again, the product window shows
#                        anew, and Exit asks once and ends
#   wm-minimise-product  the product window minimised by the window manager
#   wm-minimise-author   (xdotool windowminimize; mutter refuses, under
#                        openbox the program shows it again), then a
#                        click on the main window's Exit: the window is
#                        shown, Exit did nothing;
#                        the window manager's close of it frees the main
#                        window, whose Exit then ends after one request;
#                        likewise with the author window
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
if [ $# -ne 5 ]; then
  echo "usage: $0 SCENARIO PROGRAM WAVEFORM_TRACE ADDRESS ARTEFACT_DIR" >&2
  exit 2
fi
scenario=$1 program=$2 trace=$3 address=$4 artefacts=$5
# shellcheck source=x-session.sh
. "$(dirname "${BASH_SOURCE[0]}")/x-session.sh"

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
  outside-destroy | outside-destroy-product)
    start_program
    expect_screen "three empty picture areas" AFPic=blank RFPic=blank AMPic=blank
    if [ "$scenario" = outside-destroy-product ]; then
      click cmdAboutProduct
      expect_shown "$product_title"
    fi
    xdotool windowclose "$wid" || fail "xdotool could not destroy the main window"
    say "destroyed the main window (XDestroyWindow)"
    expect_end
    ;;
  outside-destroy-about)
    start_program
    click cmdAboutProduct
    expect_shown "$product_title"
    xdotool windowclose "$info_wid" || fail "xdotool could not destroy \"$product_title\""
    say "destroyed \"$product_title\" (XDestroyWindow)"
    expect_hidden "$product_title"
    click AFBtn
    expect_screen "the audio wave, the main window free again" AFPic=drawn RFPic=blank AMPic=blank
    click cmdAboutProduct
    expect_shown "$product_title"
    info_click 30 130
    expect_hidden "$product_title"
    click cmdExit
    expect_end
    ;;
  wm-minimise-product | wm-minimise-author)
    start_program
    expect_screen "three empty picture areas" AFPic=blank RFPic=blank AMPic=blank
    if [ "$scenario" = wm-minimise-product ]; then
      click cmdAboutProduct
      shown=$product_title
    else
      click Command1
      shown=$author_title
    fi
    expect_shown "$shown"
    # A line each time the window manager changes the window's state (with
    # the state xprop then reads, which may be a later one).
    xprop -id "$info_wid" -spy _NET_WM_STATE >"$tmp/wm-state.log" 2>&1 &
    spy_pid=$!
    spying() { [ -s "$tmp/wm-state.log" ]; }
    poll spying || fail "xprop did not report the state of \"$shown\""
    xdotool windowminimize "$info_wid" || fail "xdotool could not minimise \"$shown\""
    # mutter refuses to minimise a modal window, and nothing changes; openbox
    # hides it, and the program shows it again at once (openbox gives the
    # blocked main window neither the focus nor a click). Either way a click
    # on the main window must then find it shown.
    if [ "$wm_name" = openbox ]; then
      # The first line is the state before; the hide and the show change it
      # twice more.
      hidden_then_shown() { [ "$(grep -c _NET_WM_STATE "$tmp/wm-state.log")" -ge 3 ]; }
      poll hidden_then_shown ||
        fail "openbox did not hide \"$shown\" and show it again: $(tr '\n' ' ' <"$tmp/wm-state.log")"
      say "openbox hid \"$shown\", and the program showed it again"
    fi
    stop "$spy_pid"
    click cmdExit
    expect_shown "$shown"
    still_shown "$shown" "a click on the main window"
    [ ! -s "$tmp/requests" ] || fail "a click on the blocked main window's Exit asked for a page"
    say "after a click on the main window \"$shown\" is shown, and the click did nothing else"
    wmctrl -i -c "$info_wid" || fail "wmctrl could not ask to close \"$shown\""
    expect_hidden "$shown"
    click cmdExit
    expect_end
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
      read -r box number area button rest <<<"$row"
      read -r -a args <<<"$rest"
      # Blanks up to 1 MiB, then the number: blanks count for nothing, so only
      # a drawing that reads the whole pasted text sees the number.
      { head -c $((1048576 - ${#number})) /dev/zero | tr '\0' ' '; printf '%s' "$number"; } \
        >"$tmp/long.txt"
      reference "$area" "long" "${args[@]}"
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
