# shellcheck shell=bash
# Sourced by the web build's scripts: Debian's emscripten as Qt's build
# expects to find it. Uses the sourcing script's die.
#
#   emscripten_check    dies unless emcc and node are there
#   emscripten_emsdk D  makes D a folder in emsdk's shape, whose emscripten
#                       is Debian's (Qt's configure reads emsdk's layout)
#   emscripten_toolchain  emscripten's CMake toolchain file

emscripten_root=/usr/share/emscripten
# shellcheck disable=SC2034 # read by the sourcing scripts
emscripten_toolchain=$emscripten_root/cmake/Modules/Platform/Emscripten.cmake
# emcc's link step runs acorn under node, which must find Debian's modules.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

emscripten_check() {
  local tool
  for tool in emcc node; do
    command -v "$tool" >/dev/null || die "$tool is not installed (tools/dev setup installs it)"
  done
  [ -f "$emscripten_toolchain" ] || die "no $emscripten_toolchain (package emscripten)"
}

emscripten_emsdk() {
  local dir=$1 tool
  mkdir -p "$dir/upstream/emscripten"
  echo "EMSCRIPTEN_ROOT = 'upstream/emscripten'" >"$dir/.emscripten"
  ln -sfn "$(command -v emcc)" "$dir/upstream/emscripten/emcc"
  for tool in cmake emranlib.py emscripten-version.txt; do
    ln -sfn "$emscripten_root/$tool" "$dir/upstream/emscripten/$tool"
  done
}
