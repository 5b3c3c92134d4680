#!/usr/bin/env bash
# Builds the minimal Qt for 64-bit Windows that the program needs, from
# Debian's own qt6-base source, and prints the folder it is installed in.
#
#   tools/windows/qt.sh      # prints ~/.cache/zoridozo/qt-windows-<key>
#
# The source comes through apt with a private state (APT_CONFIG), so the
# machine's apt is neither read for packages nor changed and no root is
# needed: the deb-src entries are derived from the machine's own Debian
# entries (deb-src.py), apt checks the files against the signed index, and
# dpkg-source unpacks them. Of Debian's patch series, the security fixes
# (cve-*) that touch a part built here are applied.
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
package=qt6-base
compiler=x86_64-w64-mingw32-g++-posix

say() { printf 'qt-windows: %s\n' "$*" >&2; }
die() {
  say "$*"
  exit 1
}

for tool in apt-get apt-cache dpkg-source patch flock cmake ninja "$compiler" python3 sha256sum; do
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
built_parts='^(src/(corelib|gui|widgets|testlib|platformsupport|entrypoint|tools)/|src/plugins/(platforms/windows|imageformats|styles)/|src/3rdparty/(zlib|libpng|libjpeg|harfbuzz-ng|pcre2|md4c|double-conversion|forkfd|tinycbor|freetype)/)'

mkdir -p "$cache"
exec 9>"$cache/qt-windows.lock"
flock 9 # one build at a time; a second run waits, then finds the first's result
# Holding the lock, any work folder left is one of a build that was stopped.
rm -rf "$cache"/.qt-windows-work.*

# The private apt: its own lists and downloads, and only the derived entries.
aptdir=$cache/qt-windows-apt
mkdir -p "$aptdir/lists/partial" "$aptdir/archives/partial" "$aptdir/sources.list.d" \
  "$aptdir/preferences.d" "$aptdir/source"
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || die "/etc/os-release names no release"
python3 "$root/tools/qt/deb-src.py" "$codename" /etc/apt/sources.list /etc/apt/sources.list.d/*.sources \
  /etc/apt/sources.list.d/*.list >"$aptdir/sources.list.d/debian-src.sources.new" ||
  die "no Debian $codename entry in the machine's apt sources to derive deb-src from"
mv "$aptdir/sources.list.d/debian-src.sources.new" "$aptdir/sources.list.d/debian-src.sources"
{
  echo "Dir::State \"$aptdir\";"
  echo "Dir::State::Lists \"$aptdir/lists\";"
  echo "Dir::Cache \"$aptdir\";"
  echo "Dir::Etc::SourceList \"/dev/null\";"
  echo "Dir::Etc::SourceParts \"$aptdir/sources.list.d\";"
  echo "Dir::Etc::Preferences \"/dev/null\";"
  echo "Dir::Etc::PreferencesParts \"$aptdir/preferences.d\";"
  # As root apt downloads as _apt, which cannot enter a home folder.
  [ "$(id -u)" -ne 0 ] || echo 'APT::Sandbox::User "root";'
} >"$aptdir/apt.conf"
export APT_CONFIG=$aptdir/apt.conf

# The index is refreshed once a day; offline, the last one serves.
if [ -z "$(find "$aptdir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 -print -quit)" ]; then
  say "updating the private source index"
  apt-get -q update >"$aptdir/update.log" 2>&1 ||
    { [ -n "$(find "$aptdir/lists" -maxdepth 1 -name '*Sources*' -print -quit)" ] &&
      say "apt-get update failed (see $aptdir/update.log); using the last index"; } ||
    die "apt-get update failed: $(tail -n 5 "$aptdir/update.log")"
fi
version=$(apt-cache showsrc --only-source "$package" 2>/dev/null |
  sed -n 's/^Version: //p' | sort -V | tail -n 1)
[ -n "$version" ] || die "the source index has no $package"
upstream=${version#*:}
sources=$aptdir/source/$version
dsc=$sources/${package}_${upstream}.dsc
if [ ! -f "$dsc" ]; then
  say "fetching $package $version"
  mkdir -p "$sources.partial"
  (cd "$sources.partial" && apt-get -q source --download-only "$package=$version") \
    >"$aptdir/source.log" 2>&1 || die "apt-get source failed: $(tail -n 5 "$aptdir/source.log")"
  rm -rf "$sources"
  mv "$sources.partial" "$sources"
fi

# The patches to apply, from the series in the Debian part of the source.
debian_tar=$(ls "$sources"/${package}_"${upstream}".debian.tar.*)
work=$(mktemp -d "$cache/.qt-windows-work.XXXXXX")
trap 'rm -rf "$work"' EXIT
tar -xf "$debian_tar" -C "$work" debian/patches
patches=()
while read -r patch; do
  case $patch in cve-*) ;; *) continue ;; esac
  if grep '^+++ ' "$work/debian/patches/$patch" | sed 's,^+++ [^/]*/,,; s,[[:space:]].*,,' |
    grep -Eq "$built_parts"; then
    patches+=("$patch")
  fi
done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$work/debian/patches/series")

key=$(
  {
    echo "$package $version"
    for patch in "${patches[@]}"; do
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

say "building $package $version for Windows (${patches[*]:-no patch}) with $jobs jobs"
started=$SECONDS
dpkg-source --skip-patches -x "$dsc" "$work/src" >"$work/unpack.log" 2>&1 ||
  die "dpkg-source failed: $(tail -n 5 "$work/unpack.log")"
for patch in "${patches[@]}"; do
  patch -d "$work/src" -p1 --batch --forward <"$work/src/debian/patches/$patch" >>"$work/patch.log" ||
    die "$patch does not apply: $(tail -n 5 "$work/patch.log")"
done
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
  echo "source: $package $version"
  echo "patches: ${patches[*]:-none}"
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
