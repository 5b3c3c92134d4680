#!/usr/bin/env bash
# Cross-builds the program, its tests and its tools for 64-bit Windows into
# one tree, against the Qt that qt.sh builds (or reuses), with warnings as
# errors; prints the tree's path.
#
#   tools/windows/build.sh [BUILD_DIR]     # default build-windows/
#
# JOBS sets the parallel jobs.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
tree=${1:-$root/build-windows}

qt=$(JOBS=$jobs bash "$here/qt.sh")
mkdir -p "$tree"
cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/MingwToolchain.cmake" \
  -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DZORIDOZO_WERROR=ON -DZORIDOZO_BUILD_BENCH=OFF >"$tree/configure.log" 2>&1 ||
  { tail -n 30 "$tree/configure.log" >&2; exit 1; }
cmake --build "$tree" --parallel "$jobs" >&2
echo "$tree"
