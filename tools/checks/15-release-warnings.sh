#!/usr/bin/env bash
# Builds everything (program, tests, tools, benchmarks) as a Release build
# with warnings as errors, in a tree of its own; it runs nothing. The main
# build is RelWithDebInfo (-O2); GCC's -O3 sees further through inlined code
# and warns where -O2 does not (-Wrestrict, -Wformat-overflow,
# -Warray-bounds, -Wmaybe-uninitialized, -Wstringop-overflow), so a change
# that only a release build would reject fails here.
#
#   RELEASE_BUILD_DIR  the tree (default: build-release in the source root)
#   JOBS               parallel build jobs
set -euo pipefail

# shellcheck source=lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
build=${RELEASE_BUILD_DIR:-$root/build-release}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORIDOZO_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$jobs" >"$build/build.log" 2>&1 ||
  { grep -E -B2 -A12 'error|warning' "$build/build.log" | head -n 120 >&2; echo "15-release-warnings: the Release build fails (log: $build/build.log)" >&2; exit 1; }
echo "15-release-warnings: Release build with warnings as errors: clean"
