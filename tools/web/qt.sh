#!/usr/bin/env bash
# Builds the minimal Qt for WebAssembly that the program needs, with Debian's
# emscripten, from Debian's own qt6-base source and its security patches
# (tools/qt/source.sh), and prints the folder it is installed in.
#
#   tools/web/qt.sh      # prints ~/.cache/zoridozo/qt-web-<key>
#
# The key of the installed folder hashes the source version, the patches
# applied, the configure options and emscripten's version: while it holds
# the folder is reused; a build goes to a temporary folder that is renamed
# into place when it is complete, so an interrupted build is never taken for
# a finished one. One build runs at a time (a lock); while it runs, its step
# and the place of its log are shown, and the logs stay in qt-web-logs/ of
# the cache. The newest two keys are kept (tools/qt/cache.sh).
#
# JOBS sets the build's parallel jobs; XDG_CACHE_HOME is respected.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

qt_platform=web
qt_title="Qt for the web"
# shellcheck source-path=SCRIPTDIR/../.. source=tools/qt/cache.sh
. "$root/tools/qt/cache.sh"
# shellcheck source-path=SCRIPTDIR/../.. source=tools/qt/source.sh
. "$root/tools/qt/source.sh"
# shellcheck source-path=SCRIPTDIR/../.. source=tools/web/emscripten.sh
. "$here/emscripten.sh"
qt_cache_need
emscripten_check

# Only what the program needs: Core, Gui, Widgets, the wasm platform plugin,
# the GIF and JPEG readers, the bundled libraries, static (the only way Qt
# builds for the web). Qt 6.4's wasm backing store draws with WebGL, so
# OpenGL stays on; no threads, so the page needs no cross-origin isolation
# headers and any static host serves it.
options=(
  -DCMAKE_BUILD_TYPE=MinSizeRel
  -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
  -DFEATURE_thread=OFF
  -DFEATURE_testlib=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_icu=OFF
  -DFEATURE_zstd=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_gif=ON
  -DFEATURE_jpeg=ON
)
# A patch is applied when it touches one of these parts of the source.
# shellcheck disable=SC2034 # read by qt_source_fetch
built_parts='^(src/(corelib|gui|widgets|platformsupport|entrypoint|tools|opengl)/|src/plugins/(platforms/wasm|imageformats)/|src/3rdparty/(zlib|libpng|libjpeg|harfbuzz-ng|pcre2|md4c|double-conversion|tinycbor|freetype)/)'

qt_cache_lock
qt_source_fetch

key=$(
  {
    qt_source_key_lines
    printf '%s\n' "${options[@]}"
    emcc --version | head -n 1
  } | sha256sum | cut -c1-16
)
qt_cache_reuse "$key"

qt_cache_begin
say "building $qt_package $qt_version for the web (${qt_patches[*]:-no patch}) with $jobs jobs"
qt_source_unpack "$work/src"
emsdk=$cache/qt-web-emsdk
emscripten_emsdk "$emsdk"
export EMSDK=$emsdk
qt_cache_step configure cmake -S "$work/src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$emscripten_toolchain" -DCMAKE_INSTALL_PREFIX="$install" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${options[@]}"
qt_cache_step build cmake --build "$work/build" --parallel "$jobs"
qt_cache_step install cmake --install "$work/build"
qt_cache_install "$(emcc --version | head -n 1)"
