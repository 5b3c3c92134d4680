# shellcheck shell=bash
# Sourced by the package checks; uses the sourcing script's $build, $jobs,
# $root, fail and say.
#
# package_tree [TARGET]...: configures the CMake tree $build when it is new
# (Release, the tests' targets without the benchmarks), builds the TARGETs
# in it, and reads $version and $app_id, as CMake set them. The package is
# not built from this tree; the checks compare with it and read what the
# configuration writes.
#
# build_package: the Debian package of the source tree as it is now (the
# files git tracks and the untracked ones it does not ignore), made by
# dpkg-buildpackage -us -uc -b in a copy of it, without the tests
# (DEB_BUILD_OPTIONS=nocheck); sets $deb, $dbgsym, $changes and $package_log
# (the build's output). The package of the same files is made once and kept
# in $build/debian-package, so that the installed check uses the one the
# package check made.
#
# build_package_at DIR: the same in DIR, with nothing kept; it may run in
# the background, and then packages_at DIR sets $deb_at and $dbgsym_at. The
# copy has other file times than the tree, and the build another time zone,
# locale and umask. Both need package_tree first.

# Declared, not assigned, for the linter, which reads this file alone: what
# the sourcing script and lib/common.sh set, and what this file sets for the
# sourcing script.
declare -g build root jobs
# shellcheck disable=SC2034
declare -g version app_id deb dbgsym changes package_log deb_at dbgsym_at

package_tree() {
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORIDOZO_BUILD_TESTS=ON \
      -DZORIDOZO_BUILD_BENCH=OFF >/dev/null || fail "cannot configure $build"
  fi
  if [ $# -gt 0 ]; then
    cmake --build "$build" --parallel "$jobs" --target "$@" >/dev/null ||
      fail "cannot build $* in $build"
  fi
  [ -f "$build/package-facts.sh" ] || fail "no package-facts.sh in $build: is the zoridozo program configured?"
  # shellcheck disable=SC2034  # for the sourcing script
  version="" app_id=""
  # shellcheck source=/dev/null
  . "$build/package-facts.sh"
}

# copy_tree DEST: the source tree's files as they are now, into the new DEST.
copy_tree() {
  mkdir -p "$1"
  (cd "$root" && git ls-files -z --cached --others --exclude-standard) |
    (cd "$root" && while IFS= read -r -d '' file; do
      [ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"
    done) |
    tar -C "$root" --null -T - -cf - | tar -C "$1" -xf - ||
    fail "cannot copy the source tree into $1"
}

# tree_key DIR: a hash of every file's path, mode and contents below DIR.
tree_key() {
  (cd "$1" && find . -type f -printf '%m %p\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum) | sha256sum | cut -c1-16
}

# dpkg_build SOURCE LOG [VARIABLE=VALUE]...: dpkg-buildpackage in SOURCE,
# whose parent gets the packages.
dpkg_build() {
  local source=$1 log=$2
  shift 2
  (cd "$source" && env "$@" DEB_BUILD_OPTIONS="nocheck parallel=$package_jobs" \
    dpkg-buildpackage -us -uc -b) >"$log" 2>&1 ||
    { tail -n 40 "$log" >&2; fail "dpkg-buildpackage failed (see $log)"; }
}

# The jobs of one package build; two run side by side in the package check.
package_jobs=$jobs

build_package() {
  local kept=$build/debian-package key
  for tool in git dpkg-buildpackage dh; do
    command -v "$tool" >/dev/null || fail "$tool not found (see tools/debian-packages)"
  done
  rm -rf "$kept/new"
  copy_tree "$kept/new/zoridozo"
  key=$(tree_key "$kept/new/zoridozo")
  package_log=$kept/$key/build.log
  changes=$kept/$key/zoridozo_${version}_$(dpkg --print-architecture).changes
  if [ -f "$changes" ] && [ -f "$package_log" ]; then
    rm -rf "$kept/new"
    say "the package of these sources is already built ($kept/$key)"
  else
    rm -rf "${kept:?}/$key"
    mv "$kept/new" "$kept/$key"
    dpkg_build "$kept/$key/zoridozo" "$package_log.part"
    mv "$package_log.part" "$package_log"
    # Only this build's packages are kept.
    find "$kept" -mindepth 1 -maxdepth 1 ! -name "$key" -exec rm -rf {} +
  fi
  deb=${changes%.changes}.deb
  dbgsym=$kept/$key/zoridozo-dbgsym_${version}_$(dpkg --print-architecture).deb
  for made in "$changes" "$deb" "$dbgsym"; do
    [ -f "$made" ] || fail "dpkg-buildpackage made no $(basename "$made") (is debian/changelog at $version?)"
  done
}

build_package_at() {
  local dir=$1 source
  rm -rf "$dir"
  source=$dir/elsewhere/zoridozo-copy
  (umask 002 && copy_tree "$source") || exit 1
  find "$source" -exec touch --no-dereference --date='2001-02-03 04:05:06' {} + ||
    fail "cannot set the copy's file times"
  (umask 002 && dpkg_build "$source" "$dir/build.log" TZ=Pacific/Kiritimati LC_ALL=C LANG=C) || exit 1
}

packages_at() {
  deb_at=$1/elsewhere/$(basename "$deb")
  dbgsym_at=$1/elsewhere/$(basename "$dbgsym")
  [ -f "$deb_at" ] && [ -f "$dbgsym_at" ] || fail "dpkg-buildpackage made no packages in $1/elsewhere"
}
