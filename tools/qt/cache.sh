# shellcheck shell=bash disable=SC2154 # qt_platform, qt_title, options are the caller's
# Sourced by the Qt builds for other platforms (tools/windows/qt.sh,
# tools/web/qt.sh), before tools/qt/source.sh: one Qt built into the shared
# cache, one build of a platform at a time, in a scratch folder renamed into
# place when complete, so that an interrupted build is never taken for a
# finished one.
#
# The sourcing script sets qt_platform (the platform's part of the cache's
# names: qt-<platform>-<key>, qt-<platform>.lock, qt-<platform>-logs) and
# qt_title (what it builds, in messages: "Qt for Windows"). Sourcing sets jobs
# (JOBS, else the processors) and cache (the shared cache folder; the
# XDG_CACHE_HOME of the user is respected), and defines say and die, whose
# messages start with "qt-<platform>: ". Then:
#
#   qt_cache_need TOOL...   dies unless cmake, ninja, flock and each TOOL run
#   qt_cache_lock           takes the platform's lock, saying so when it has
#                           to wait for another build; removes what a stopped
#                           build left and sets work, a new scratch folder
#                           removed on exit
#   qt_cache_reuse KEY      sets prefix, the installed folder of KEY, and
#                           install, where the build installs; when a
#                           finished build is at prefix, prints it and exits
#   qt_cache_begin          sets started and logs (the folder of the steps'
#                           logs, emptied)
#   qt_cache_step NAME COMMAND...
#                           runs COMMAND with its output in $logs/NAME.log:
#                           says which step runs and where its log is, every
#                           minute how far it has got, and dies with the
#                           log's errors when it fails
#   qt_cache_install COMPILER
#                           records the source, patches, COMPILER (its
#                           version line), options and time in
#                           $install/zoridozo-qt.txt, moves install to
#                           prefix, keeps the newest two keys and prints
#                           prefix

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/zoridozo

say() { printf 'qt-%s: %s\n' "$qt_platform" "$*" >&2; }
die() {
  say "$*"
  exit 1
}

qt_cache_need() {
  local tool
  for tool in cmake ninja flock "$@"; do
    command -v "$tool" >/dev/null || die "$tool is not installed (tools/dev setup installs it)"
  done
}

# The step running, stopped with the script.
qt_cache_pid=

qt_cache_lock() {
  local lock=$cache/qt-$qt_platform.lock
  mkdir -p "$cache"
  exec 9>"$lock"
  # A second run waits, then finds the first's result.
  if ! flock -n 9; then
    say "waiting for another build of $qt_title to end (it holds $lock)"
    flock 9
  fi
  # Holding the lock, any work folder left is one of a build that was stopped.
  rm -rf "$cache"/.qt-"$qt_platform"-work.*
  work=$(mktemp -d "$cache/.qt-$qt_platform-work.XXXXXX")
  trap '[ -z "$qt_cache_pid" ] || kill "$qt_cache_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
}

qt_cache_reuse() {
  prefix=$cache/qt-$qt_platform-$1
  install=$work/qt-$qt_platform-$1
  if [ -f "$prefix/zoridozo-qt.txt" ]; then
    touch "$prefix"
    echo "$prefix"
    exit 0
  fi
}

qt_cache_begin() {
  started=$SECONDS
  logs=$cache/qt-$qt_platform-logs
  rm -rf "$logs"
  mkdir -p "$logs"
}

# Waits up to $2 seconds for process $1; fails when it still runs.
qt_cache_wait_seconds() {
  local i
  for ((i = 0; i < $2; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 1
  done
  return 1
}

qt_cache_step() {
  local name=$1 log=$logs/$1.log last ran total
  shift
  say "$name (log: $log)"
  "$@" >"$log" 2>&1 &
  qt_cache_pid=$!
  # ninja numbers its steps "[done/total]" in the log: the last one seen is
  # how far the build has got.
  while ! qt_cache_wait_seconds "$qt_cache_pid" 60; do
    last=$(tail -n 200 "$log" | grep -o '^\[[0-9]*/[0-9]*\]' | tail -n 1 || true)
    last=${last#[}
    last=${last%]}
    ran=${last%/*}
    total=${last#*/}
    if [ -n "$last" ] && [ "$total" -gt 0 ]; then
      say "$name: $last steps ($((ran * 100 / total)) %) after $(((SECONDS - started) / 60)) min"
    else
      say "$name: running after $(((SECONDS - started) / 60)) min"
    fi
  done
  wait "$qt_cache_pid" ||
    die "$name failed (see $log): $(grep -m 5 -A 8 -E 'FAILED|CMake Error' "$log" || tail -n 20 "$log")"
  qt_cache_pid=
}

qt_cache_install() {
  {
    echo "source: $qt_package $qt_version"
    echo "patches: ${qt_patches[*]:-none}"
    echo "compiler: $1"
    echo "options: ${options[*]}"
    echo "built in: $((SECONDS - started)) s with $jobs jobs"
  } >"$install/zoridozo-qt.txt"
  # Qt's CMake packages find their files relative to themselves, so the
  # finished folder can move; a rename within one file system is atomic.
  rm -rf "$prefix"
  mv -T "$install" "$prefix"
  say "built in $((SECONDS - started)) s: $prefix"
  ls -1dt "$cache"/qt-"$qt_platform"-????????????????/ 2>/dev/null | tail -n +3 | xargs -r rm -rf
  echo "$prefix"
}
