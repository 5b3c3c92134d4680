# Sourced by the package checks: build_package DIR makes the tree $build
# (configured as a Release program tree when it is new), builds it with $jobs
# jobs, runs cpack into DIR/out and sets $deb to the one package made, and
# $version and $app_id to the project's version and application id. Uses
# the sourcing script's fail.
# shellcheck shell=bash
# Declared, not assigned, for the linter, which reads this file alone: what
# the sourcing script and lib/common.sh set, and what package-facts.sh, which
# exists only in a built tree, sets for the sourcing script.
declare -g build root jobs
# shellcheck disable=SC2034
declare -g version app_id

build_package() {
  local scratch=$1 debs
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORIDOZO_BUILD_TESTS=OFF \
      -DZORIDOZO_BUILD_BENCH=OFF >/dev/null
  fi
  cmake --build "$build" --parallel "$jobs" >/dev/null
  [ -f "$build/CPackConfig.cmake" ] || fail "no CPackConfig.cmake in $build: is the zoridozo program built?"
  # shellcheck source=/dev/null
  . "$build/package-facts.sh"  # version and app_id, as CMake set them
  mkdir -p "$scratch/out"
  cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
  debs=("$scratch/out"/*.deb)
  { [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ]; } || fail "expected one .deb, got: ${debs[*]}"
  # shellcheck disable=SC2034  # for the sourcing script
  deb=${debs[0]}
}
