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
flock 9 # one build at a time; a second run waits, then finds the first's result
# Holding the lock, any work folder left is one of a build that was stopped.
rm -rf "$cache"/.qt-windows-work.*

work=$(mktemp -d "$cache/.qt-windows-work.XXXXXX")
trap 'rm -rf "$work"' EXIT
qt_source_fetch

key=$(
  {
    qt_source_key_lines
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

say "building $qt_package $qt_version for Windows (${qt_patches[*]:-no patch}) with $jobs jobs"
started=$SECONDS
qt_source_unpack "$work/src"
install=$work/qt-windows-$key
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/MingwToolchain.cmake" \
  -DCMAKE_INSTALL_PREFIX="$install" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${options[@]}" \
  >"$work/configure.log" 2>&1 || die "configure failed: $(tail -n 20 "$work/configure.log")"
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
  die "build failed: $(grep -m 5 -A 5 FAILED "$work/build.log")"
cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  die "install failed: $(tail -n 5 "$work/install.log")"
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
