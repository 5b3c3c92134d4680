#!/usr/bin/env bash
# Builds the minimal Qt for 64-bit Windows that the program needs, from
# Debian's own qt6-base source, and prints the folder it is installed in.
#
#   tools/windows/qt.sh      # prints ~/.cache/zoridozo/qt-windows-<key>
#
# The source and its security patches come from Debian's qt6-base source
# package through a private apt (tools/qt/source.sh).
#
# The key of the installed folder hashes the source version, the patches
# applied, the configure options and the compiler's version: while it holds
# the folder is reused; a build goes to a temporary folder that is renamed
# into place when it is complete, so an interrupted build is never taken for
# a finished one. The newest two keys are kept.
#
# Beside the libraries the folder holds, in licenses/, the notices that go
# with Qt's DLLs wherever they are shipped: Qt's LGPL-3 and the GPL-3 it
# builds on, and Debian's record of the copyright holders and licences of
# every file of the source, the bundled third-party libraries included.
#
# A build takes minutes (about 25 on two cores); it says every minute how
# far it has got, and keeps each step's log in qt-windows-logs/ of the cache.
#
# JOBS sets the build's parallel jobs; XDG_CACHE_HOME is respected.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/zoridozo
compiler=x86_64-w64-mingw32-g++-posix

say() { printf 'qt-windows: %s\n' "$*" >&2; }
die() {
  say "$*"
  exit 1
}

# shellcheck source-path=SCRIPTDIR/../.. source=tools/qt/source.sh
. "$root/tools/qt/source.sh"
for tool in cmake ninja "$compiler"; do
  command -v "$tool" >/dev/null || die "$tool is not installed (tools/dev setup installs it)"
done

# Only what the program and its tests use: Core, Gui, Widgets, Test, the
# windows platform plugin, the GIF and JPEG readers, the bundled libraries.
# With Direct2D off the DirectWrite 3 font database must be off too, or
# qwindows.dll does not link; the source has no wintab, hence no tablet events.
options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_opengl=OFF
  -DINPUT_opengl=no
  -DFEATURE_vulkan=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_icu=OFF
  -DFEATURE_glib=OFF
  -DFEATURE_freetype=OFF
  -DFEATURE_direct2d=OFF
  -DFEATURE_directwrite3=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_zstd=OFF
  -DFEATURE_gif=ON
  -DFEATURE_jpeg=ON
)
# A patch is applied when it touches one of these parts of the source.
# shellcheck disable=SC2034 # read by qt_source_fetch
built_parts='^(src/(corelib|gui|widgets|testlib|platformsupport|entrypoint|tools)/|src/plugins/(platforms/windows|imageformats|styles)/|src/3rdparty/(zlib|libpng|libjpeg|harfbuzz-ng|pcre2|md4c|double-conversion|forkfd|tinycbor|freetype)/)'

mkdir -p "$cache"
exec 9>"$cache/qt-windows.lock"
# One build at a time; a second run waits, then finds the first's result.
if ! flock -n 9; then
  say "waiting for another build of Qt for Windows to end (it holds $cache/qt-windows.lock)"
  flock 9
fi
# Holding the lock, any work folder left is one of a build that was stopped.
rm -rf "$cache"/.qt-windows-work.*

work=$(mktemp -d "$cache/.qt-windows-work.XXXXXX")
trap 'rm -rf "$work"' EXIT
qt_source_fetch

# The notices shipped with the libraries, from the source and its debian/.
notices=(LICENSES/LGPL-3.0-only.txt LICENSES/GPL-3.0-only.txt debian/copyright)

key=$(
  {
    # The same lines as before the source's fetch was shared, so that a Qt
    # built then is still found.
    echo "$qt_package $qt_version"
    echo "notices: ${notices[*]}"
    for patch in "${qt_patches[@]}"; do
      echo "$patch $(sha256sum <"$work/debian/patches/$patch")"
    done
    printf '%s\n' "${options[@]}"
    "$compiler" --version | head -n 1
    sha256sum <"$root/cmake/MingwToolchain.cmake"
  } | sha256sum | cut -c1-16
)
prefix=$cache/qt-windows-$key
if [ -f "$prefix/zoridozo-qt.txt" ]; then
  touch "$prefix"
  echo "$prefix"
  exit 0
fi

logs=$cache/qt-windows-logs
rm -rf "$logs"
mkdir -p "$logs"
say "building $qt_package $qt_version for Windows (${qt_patches[*]:-no patch}) with $jobs jobs: once, then"
say "cached; it takes minutes (about 25 on two cores), and its logs are in $logs"
started=$SECONDS
qt_source_unpack "$work/src"
install=$work/qt-windows-$key
say "configuring ($logs/configure.log)"
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/MingwToolchain.cmake" \
  -DCMAKE_INSTALL_PREFIX="$install" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${options[@]}" \
  >"$logs/configure.log" 2>&1 || die "configure failed: $(tail -n 20 "$logs/configure.log")"

# ninja numbers its steps "[done/total]" in the log: once a minute, while
# the build runs, the last number seen is reported.
report_progress() {
  local step sleeper
  trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
  while :; do
    sleep 60 &
    sleeper=$!
    wait "$sleeper"
    step=$(tail -n 200 "$logs/build.log" 2>/dev/null | grep -o '^\[[0-9]*/[0-9]*\]' | tail -n 1)
    step=${step#[}
    step=${step%]}
    [ -z "$step" ] ||
      say "built $step steps ($((${step%/*} * 100 / ${step#*/})) %) in $(((SECONDS - started) / 60)) min"
  done
}
say "building ($logs/build.log)"
report_progress &
reporter=$!
trap 'kill "$reporter" 2>/dev/null || true; rm -rf "$work"' EXIT
status=0
cmake --build "$work/build" --parallel "$jobs" >"$logs/build.log" 2>&1 || status=$?
kill "$reporter" 2>/dev/null || true
wait "$reporter" 2>/dev/null || true
[ "$status" -eq 0 ] || die "build failed (see $logs/build.log): $(grep -m 5 -A 5 FAILED "$logs/build.log")"
cmake --install "$work/build" >"$logs/install.log" 2>&1 ||
  die "install failed: $(tail -n 5 "$logs/install.log")"
mkdir -p "$install/licenses"
for notice in "${notices[@]}"; do
  [ -f "$work/src/$notice" ] || die "the source has no $notice"
  cp "$work/src/$notice" "$install/licenses/"
done
{
  echo "source: $qt_package $qt_version"
  echo "patches: ${qt_patches[*]:-none}"
  echo "compiler: $("$compiler" --version | head -n 1)"
  echo "options: ${options[*]}"
  echo "built in: $((SECONDS - started)) s with $jobs jobs"
} >"$install/zoridozo-qt.txt"
# Qt's CMake packages find their files relative to themselves, so the
# finished folder can move; a rename within one file system is atomic.
rm -rf "$prefix"
mv -T "$install" "$prefix"
say "built in $((SECONDS - started)) s: $prefix"

# Only the newest two keys are kept.
ls -1dt "$cache"/qt-windows-????????????????/ 2>/dev/null | tail -n +3 | xargs -r rm -rf
echo "$prefix"
