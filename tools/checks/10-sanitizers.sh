#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer in a
# tree of its own and runs them all with ctest. Any sanitizer report ends the
# test that caused it with a failure (nothing recovers), leaks included.
# No leak is suppressed: Qt, fontconfig and the X libraries report none in
# these tests, so any report points at a real fault.
#
# Tests labelled no-asan are left out; each such label says in its test's
# CMakeLists.txt why the test cannot run under the sanitizers.
#
#   ASAN_BUILD_DIR  the tree (default: build-asan in the source root)
#   JOBS            parallel build and test jobs
set -euo pipefail

# shellcheck source=lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
build=${ASAN_BUILD_DIR:-$root/build-asan}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORIDOZO_WERROR=ON \
  -DZORIDOZO_SANITIZE=ON -DZORIDOZO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs"

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300 -LE no-asan
