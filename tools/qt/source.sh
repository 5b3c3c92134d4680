# shellcheck shell=bash disable=SC2154 # cache, work and built_parts are the caller's
# Sourced by the Qt builds for other platforms (tools/windows/qt.sh,
# tools/web/qt.sh): Debian's own qt6-base source, fetched through apt with a
# private state (APT_CONFIG), so the machine's apt is neither read for
# packages nor changed and no root is needed. The deb-src entries are derived
# from the machine's own Debian entries (deb-src.py), apt checks the files
# against the signed index, and dpkg-source unpacks them. Of Debian's patch
# series, the security fixes (cve-*) that touch a part the caller builds are
# applied.
#
# The sourcing script sets cache (the shared cache folder), work (its own
# scratch folder) and built_parts (a regular expression of the source paths
# it builds), and has say and die (tools/qt/cache.sh defines them). Then:
#
#   qt_source_fetch     sets qt_package, qt_version, qt_dsc and qt_patches
#                       (the patches to apply, in series order), and leaves
#                       the patches in $work/debian/patches
#   qt_source_unpack D  unpacks the source into D and applies qt_patches
#   qt_source_key_lines prints the source's part of a cache key: the version
#                       and each patch applied with its contents' hash

qt_package=qt6-base
qt_source_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

qt_source_fetch() {
  local tool
  for tool in apt-get apt-cache dpkg-source patch flock python3 sha256sum; do
    command -v "$tool" >/dev/null || die "$tool is not installed (tools/dev setup installs it)"
  done
  mkdir -p "$cache"
  # The private apt is shared by every platform's build: one fetch at a time.
  exec 8>"$cache/qt-source.lock"
  flock 8
  local aptdir=$cache/qt-source-apt codename
  mkdir -p "$aptdir/lists/partial" "$aptdir/archives/partial" "$aptdir/sources.list.d" \
    "$aptdir/preferences.d" "$aptdir/source"
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || die "/etc/os-release names no release"
  python3 "$qt_source_here/deb-src.py" "$codename" /etc/apt/sources.list \
    /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list \
    >"$aptdir/sources.list.d/debian-src.sources.new" ||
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
  local APT_CONFIG=$aptdir/apt.conf
  export APT_CONFIG

  # The index is refreshed once a day; offline, the last one serves.
  if [ -z "$(find "$aptdir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 -print -quit)" ]; then
    say "updating the private source index"
    apt-get -q update >"$aptdir/update.log" 2>&1 ||
      { [ -n "$(find "$aptdir/lists" -maxdepth 1 -name '*Sources*' -print -quit)" ] &&
        say "apt-get update failed (see $aptdir/update.log); using the last index"; } ||
      die "apt-get update failed: $(tail -n 5 "$aptdir/update.log")"
  fi
  qt_version=$(apt-cache showsrc --only-source "$qt_package" 2>/dev/null |
    sed -n 's/^Version: //p' | sort -V | tail -n 1)
  [ -n "$qt_version" ] || die "the source index has no $qt_package"
  local upstream=${qt_version#*:}
  local sources=$aptdir/source/$qt_version
  qt_dsc=$sources/${qt_package}_${upstream}.dsc
  if [ ! -f "$qt_dsc" ]; then
    say "fetching $qt_package $qt_version"
    mkdir -p "$sources.partial"
    (cd "$sources.partial" && apt-get -q source --download-only "$qt_package=$qt_version") \
      >"$aptdir/source.log" 2>&1 || die "apt-get source failed: $(tail -n 5 "$aptdir/source.log")"
    rm -rf "$sources"
    mv "$sources.partial" "$sources"
  fi
  flock -u 8

  # The patches to apply, from the series in the Debian part of the source.
  local debian_tar patch
  debian_tar=$(ls "$sources"/${qt_package}_"${upstream}".debian.tar.*)
  tar -xf "$debian_tar" -C "$work" debian/patches
  qt_patches=()
  while read -r patch; do
    case $patch in cve-*) ;; *) continue ;; esac
    if grep '^+++ ' "$work/debian/patches/$patch" | sed 's,^+++ [^/]*/,,; s,[[:space:]].*,,' |
      grep -Eq "$built_parts"; then
      qt_patches+=("$patch")
    fi
  done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$work/debian/patches/series")
}

qt_source_key_lines() {
  local patch
  echo "$qt_package $qt_version"
  for patch in "${qt_patches[@]}"; do
    echo "$patch $(sha256sum <"$work/debian/patches/$patch")"
  done
}

qt_source_unpack() {
  local dest=$1 patch
  dpkg-source --skip-patches -x "$qt_dsc" "$dest" >"$work/unpack.log" 2>&1 ||
    die "dpkg-source failed: $(tail -n 5 "$work/unpack.log")"
  for patch in "${qt_patches[@]}"; do
    patch -d "$dest" -p1 --batch --forward <"$dest/debian/patches/$patch" >>"$work/patch.log" ||
      die "$patch does not apply: $(tail -n 5 "$work/patch.log")"
  done
}
