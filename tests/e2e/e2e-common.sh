# What the end-to-end scripts share: the main window's layout, bounded
# waiting, the xdg-open recorder, the picture areas against waveform-trace's
# pictures, the checked end of the program, and the report of a failure.
# Sourced, not run. The script that sources it defines say, fail and shoot
# (which leaves a screenshot in $shot_file) and sets:
#
#   artefacts          where a failed run's files are kept
#   artefact_prefix    the start of their names there
#   tmp                scratch directory, with a bin/ folder first on the
#                      program's PATH
#   trace              the waveform-trace program
#   address            the product web address the program asks for
#   wait_ms            the longest any wait may take
#   program_pid        the program under test, once started
#   shot_file          the last screenshot
#   client_x client_y  where the main window's client area starts in it
#
# shellcheck shell=bash
# Those are declared here, not assigned, for the linter, which reads this file
# alone; the sourcing scripts read the names this file sets.
declare -g artefacts artefact_prefix tmp trace address wait_ms program_pid shot_file \
  client_x client_y

# shellcheck disable=SC2034
readonly title="Zoridozo Dovu Devivived Erevavuzid" \
  product_title="About Vudavadu Zivi VI" author_title="About Programmer" \
  warning_title="Error!" client_width=679 client_height=486
# The main window's buttons: left, top, width, height in client pixels, as
# the window lays them out (waveform-trace reads them from the header the
# window is built with).
declare -A buttons=()
# shellcheck disable=SC2034
while read -r name left top width height; do
  buttons[$name]="$left $top $width $height"
done < <("$trace" buttons 2>/dev/null)

now_ms() {
  # EPOCHREALTIME's decimal point follows the locale; keep the digits only.
  local micro=${EPOCHREALTIME//[!0-9]/}
  echo $((micro / 1000))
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

# The recorder that stands in for xdg-open: one line per call in
# $tmp/requests, the number of arguments and then the arguments.
make_recorder() {
  local requests_file
  printf -v requests_file '%q' "$tmp/requests"
  cat >"$tmp/bin/xdg-open" <<EOF
#!/bin/sh
printf '%s %s\n' "\$#" "\$*" >>$requests_file
EOF
  chmod +x "$tmp/bin/xdg-open"
}

# Picture areas: outer rectangle (border included) in client pixels, the
# waveform-trace drawing that fills it and its background colour, as the
# window lays them out (waveform-trace reads them from the header the window
# is built with); make_references checks that all three came.
mapfile -t pictures < <("$trace" areas 2>/dev/null)
readonly pictures

# The expected picture of each area: waveform-trace's drawable area inside a
# one-pixel border in the window-text colour (black under Qt's own palette).
make_references() {
  [ ${#pictures[@]} -eq 3 ] || fail "waveform-trace areas printed ${#pictures[@]} areas, not 3"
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

# difference NAME blank|drawn: prints how many pixels of the area in the last
# screenshot differ from its reference, or what went wrong.
difference() {
  local name=$1 want=$2 entry x y w h rest
  for entry in "${pictures[@]}"; do
    [ "${entry%% *}" = "$name" ] || continue
    read -r _ x y w h rest <<<"$entry"
    convert "$shot_file" -crop "${w}x${h}+$((client_x + x))+$((client_y + y))" +repage -alpha off \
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

# expect_exit: the program ends by itself with status 0.
expect_exit() {
  program_ended() { ! program_running; }
  poll program_ended || fail "the program did not end"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  say "the program ended with status 0"
}

# expect_end: the program ends by itself with status 0 and has asked for the
# product web page exactly once.
expect_end() {
  expect_exit

  # The opener runs detached, so its record may land just after the end. The
  # program returns from a request once the opener has started, so every
  # request it made before its end is recorded once none of them runs.
  openers_done() { ! pgrep -f -- "$tmp/bin/xdg-open" >/dev/null; }
  poll openers_done || fail "the openers the program started did not end"
  [ -s "$tmp/requests" ] || fail "the program asked for no web page"
  local count
  count=$(wc -l <"$tmp/requests")
  [ "$count" -eq 1 ] || fail "the program asked $count times for a web page, not once"
  [ "$(cat "$tmp/requests")" = "1 $address" ] ||
    fail "the request was \"$(cat "$tmp/requests")\", not one argument \"$address\""
  say "one request for $address"
}

# report_failure SCREENSHOT LOG...: keeps the screenshot, the areas' crops,
# differences and references, the named logs and the requests in $artefacts
# (as $artefact_prefix-FILE), prints the last lines of each log and the
# requests, and ends the script with status 1.
report_failure() {
  local screenshot=$1 file log
  shift
  mkdir -p "$artefacts"
  for file in "$screenshot" "$tmp"/area-*.png "$tmp"/diff-*.png "$tmp"/expected-*.png \
    "${@/#/$tmp/}" "$tmp"/requests; do
    [ -e "$file" ] && cp "$file" "$artefacts/$artefact_prefix-$(basename "$file")"
  done
  for log in "$@"; do
    if [ -s "$tmp/$log" ]; then
      echo "---- ${log%.log} output (last lines)"
      tail -n 20 "$tmp/$log"
    fi
  done
  if [ -s "$tmp/requests" ]; then
    echo "---- requests recorded (argument count, then the arguments)"
    cat "$tmp/requests"
  fi
  echo "---- kept in $artefacts: $(cd "$artefacts" && ls "$artefact_prefix"-* 2>/dev/null | tr '\n' ' ')"
  exit 1
}
