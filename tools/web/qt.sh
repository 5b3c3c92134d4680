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
# and the place of its log are shown. The newest two keys are kept.
#
# JOBS sets the build's parallel jobs; XDG_CACHE_HOME is respected.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/zoridozo

say() { printf 'qt-web: %s\n' "$*" >&2; }
die() {
  say "$*"
  exit 1
}

# shellcheck source-path=SCRIPTDIR/../.. source=tools/qt/source.sh
. "$root/tools/qt/source.sh"
# shellcheck source-path=SCRIPTDIR/../.. source=tools/web/emscripten.sh
. "$here/emscripten.sh"
for tool in cmake ninja flock; do
  command -v "$tool" >/dev/null || die "$tool is not installed (tools/dev setup installs it)"
done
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

mkdir -p "$cache"
exec 9>"$cache/qt-web.lock"
if ! flock -n 9; then
  say "another build of Qt for the web runs (lock $cache/qt-web.lock); waiting for it"
  flock 9 # a second run waits, then finds the first's result
fi
# Holding the lock, any work folder left is one of a build that was stopped.
rm -rf "$cache"/.qt-web-work.*
work=$(mktemp -d "$cache/.qt-web-work.XXXXXX")
trap 'rm -rf "$work"' EXIT
qt_source_fetch

key=$(
  {
    qt_source_key_lines
    printf '%s\n' "${options[@]}"
    emcc --version | head -n 1
  } | sha256sum | cut -c1-16
)
prefix=$cache/qt-web-$key
if [ -f "$prefix/zoridozo-qt.txt" ]; then
  touch "$prefix"
  echo "$prefix"
  exit 0
fi

# Runs one step with its output in $work/$1.log; says which step runs, where
# its log is, and every minute how far a build has come.
step() {
  local name=$1 log=$work/$1.log pid last=''
  shift
  say "$name (log: $log)"
  "$@" >"$log" 2>&1 &
  pid=$!
  while ! wait_seconds "$pid" 60; do
    last=$(grep -o '^\[[0-9]*/[0-9]*\]' "$log" | tail -n 1 || true)
    say "$name: ${last:-running} after $((SECONDS - started)) s"
  done
  wait "$pid" || die "$name failed: $(grep -m 5 -A 8 -E 'FAILED|CMake Error' "$log" || tail -n 20 "$log")"
}
# Waits up to $2 seconds for process $1; fails when it still runs.
wait_seconds() {
  local i
  for ((i = 0; i < $2; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 1
  done
  return 1
}

say "building $qt_package $qt_version for the web (${qt_patches[*]:-no patch}) with $jobs jobs"
started=$SECONDS
qt_source_unpack "$work/src"
install=$work/qt-web-$key
emsdk=$cache/qt-web-emsdk
emscripten_emsdk "$emsdk"
export EMSDK=$emsdk
step configure cmake -S "$work/src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$emscripten_toolchain" -DCMAKE_INSTALL_PREFIX="$install" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${options[@]}"
step build cmake --build "$work/build" --parallel "$jobs"
step install cmake --install "$work/build"
{
  echo "source: $qt_package $qt_version"
  echo "patches: ${qt_patches[*]:-none}"
  echo "compiler: $(emcc --version | head -n 1)"
  echo "options: ${options[*]}"
  echo "built in: $((SECONDS - started)) s with $jobs jobs"
} >"$install/zoridozo-qt.txt"
rm -rf "$prefix"
mv -T "$install" "$prefix"
# Qt's CMake packages find their files relative to themselves, so the
# finished folder can move; a rename within one file system is atomic.
say "built in $((SECONDS - started)) s: $prefix"

ls -1dt "$cache"/qt-web-????????????????/ 2>/dev/null | tail -n +3 | xargs -r rm -rf
echo "$prefix"
