#!/usr/bin/env bash
# Fuzzes TextToNumber, the three drawings and the text box for a bounded time
# each.
#
# Builds the libFuzzer targets of tests/fuzz with clang in a tree of their own
# (no window and no other test needed; the text box and Qt's line edit run
# offscreen), then runs them, side by side when JOBS allows, each starting
# from its committed seed corpus. Any finding fails the check: a mismatch with
# the reference model, a bad point on a checking surface, the text box
# disagreeing with the line edit, a sanitizer report, an input slower than
# 10 s or a run above 2 GB. The log and the offending
# input are printed; the input is kept under the tree's fuzz-work/ folder.
#
#   FUZZ_BUILD_DIR  the tree (default: build-fuzz in the source root)
#   FUZZ_SECONDS    fuzzing time per target (default: 60)
#   JOBS            parallel build jobs, and whether the targets run side by side
set -euo pipefail

# shellcheck source=lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}

command -v clang++ >/dev/null || { echo "20-fuzz: clang++ not found (Debian package clang)" >&2; exit 1; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORIDOZO_WERROR=ON -DZORIDOZO_FUZZ=ON -DZORIDOZO_BUILD_TESTS=OFF \
  -DZORIDOZO_BUILD_UI=OFF -DZORIDOZO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" --target fuzz_text_to_number fuzz_drawings fuzz_text_box

# fuzz <target> <seed corpus folder> [libFuzzer options...]
fuzz() {
  local target=$1 seeds=$root/tests/fuzz/corpus/$2
  shift 2
  local work=$build/fuzz-work/$target
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/findings"
  # New inputs go to the first folder, so the committed seeds stay untouched.
  if "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$work/findings/" "$@" \
    "$work/corpus" "$seeds" >"$work/log" 2>&1; then
    echo "$target: $(grep -m1 -o 'Done [0-9]* runs in [0-9]* second(s)' "$work/log")"
    return 0
  fi
  echo "$target: FINDING" >&2
  tail -n 60 "$work/log" >&2
  local finding
  for finding in "$work/findings"/*; do
    [ -e "$finding" ] || continue
    echo "--- $finding:" >&2
    od -A d -c "$finding" | head -n 40 >&2
  done
  return 1
}

# Qt and fontconfig keep their font caches for the life of the program, and
# fontconfig's are unreachable at exit: no leak of an input's, so leaks are
# not looked for in the text box's.
text_box() {
  ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen fuzz fuzz_text_box text-box -detect_leaks=0
}

# With two jobs or more the three run side by side, so that the check takes
# one target's time: on two cores each gets two thirds of one.
status=0
if [ "$jobs" -ge 2 ]; then
  fuzz fuzz_text_to_number text-to-number -dict="$root/tests/fuzz/text-to-number.dict" &
  text_pid=$!
  text_box &
  box_pid=$!
  fuzz fuzz_drawings drawings || status=1
  wait "$text_pid" || status=1
  wait "$box_pid" || status=1
else
  fuzz fuzz_text_to_number text-to-number -dict="$root/tests/fuzz/text-to-number.dict" || status=1
  fuzz fuzz_drawings drawings || status=1
  text_box || status=1
fi
exit "$status"
