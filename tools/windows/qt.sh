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
# a finished one. The newest two keys are kept (tools/qt/cache.sh).
#
# Beside the libraries the folder holds, in licenses/, the notices that go
# with Qt's DLLs wherever they are shipped: Qt's LGPL-3 and the GPL-3 it
# builds on, and Debian's record of the copyright holders and licences of
# every file of the source, the bundled third-party libraries included.
#
# A build takes minutes (about 15 on two cores); it says every minute how
# far it has got, and keeps each step's log in qt-windows-logs/ of the cache.
#
# JOBS sets the build's parallel jobs; XDG_CACHE_HOME is respected.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
compiler=x86_64-w64-mingw32-g++-posix

qt_platform=windows
qt_title="Qt for Windows"
# shellcheck source-path=SCRIPTDIR/../.. source=tools/qt/cache.sh
. "$root/tools/qt/cache.sh"
# shellcheck source-path=SCRIPTDIR/../.. source=tools/qt/source.sh
. "$root/tools/qt/source.sh"
qt_cache_need "$compiler"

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

qt_cache_lock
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
qt_cache_reuse "$key"

qt_cache_begin
say "building $qt_package $qt_version for Windows (${qt_patches[*]:-no patch}) with $jobs jobs: once, then"
say "cached; it takes minutes (about 15 on two cores), and its logs are in $logs"
qt_source_unpack "$work/src"
qt_cache_step configure cmake -S "$work/src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/MingwToolchain.cmake" -DCMAKE_INSTALL_PREFIX="$install" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${options[@]}"
qt_cache_step build cmake --build "$work/build" --parallel "$jobs"
qt_cache_step install cmake --install "$work/build"
mkdir -p "$install/licenses"
for notice in "${notices[@]}"; do
  [ -f "$work/src/$notice" ] || die "the source has no $notice"
  cp "$work/src/$notice" "$install/licenses/"
done
qt_cache_install "$("$compiler" --version | head -n 1)"
