#!/usr/bin/env bash
# Builds the program for the web, and the core's tests, into one tree with
# emscripten against the Qt that qt.sh builds (or reuses), with warnings as
# errors; the site is TREE/site. Prints the tree's path.
#
#   tools/web/build.sh [BUILD_DIR]     # default build-web/
#
# JOBS sets the parallel jobs.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
tree=${1:-$root/build-web}

die() {
  printf 'web: %s\n' "$*" >&2
  exit 1
}
# shellcheck source-path=SCRIPTDIR/../.. source=tools/web/emscripten.sh
. "$here/emscripten.sh"
emscripten_check

qt=$(JOBS=$jobs bash "$here/qt.sh")
# Qt's own toolchain file loads emscripten's and checks its version through
# the emsdk-shaped folder.
EMSDK=${XDG_CACHE_HOME:-$HOME/.cache}/zoridozo/qt-web-emsdk
emscripten_emsdk "$EMSDK"
export EMSDK
mkdir -p "$tree"
# A tree configured against another Qt (its key changed) is configured anew:
# CMake keeps the Qt it found first.
if [ "$(cat "$tree/qt-prefix.txt" 2>/dev/null)" != "$qt" ]; then
  rm -rf "$tree/CMakeCache.txt" "$tree/CMakeFiles"
fi
cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DCMAKE_BUILD_TYPE=Release \
  -DZORIDOZO_WERROR=ON -DZORIDOZO_BUILD_BENCH=OFF >"$tree/configure.log" 2>&1 ||
  { tail -n 30 "$tree/configure.log" >&2; exit 1; }
echo "$qt" >"$tree/qt-prefix.txt"
cmake --build "$tree" --parallel "$jobs" >&2
echo "$tree"
