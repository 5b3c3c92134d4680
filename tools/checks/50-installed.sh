#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../../tests/e2e
# Checks the package where users run it: takes the Debian package that
# tools/checks/40-package.sh built with dpkg-buildpackage (or builds it the
# same way), installs it with apt-get --no-install-recommends into a minimal
# Debian 12 root (debootstrap --variant=minbase bookworm, from the machine's
# configured Debian mirror), starts the installed program inside that root
# (chroot) in the end-to-end tests' X session (Xvfb under openbox, outside,
# the X socket bind-mounted in), and compares screenshots of the main window
# and both information windows, pixel for pixel, with the same program
# started from the build tree on this machine. A missing font, plugin or
# library the package fails to depend on shows up as a different picture or
# a program that does not start. Then it installs what the package
# recommends (Qt's Wayland plugin) and starts the installed program as on a
# Wayland session, on a headless weston outside (its socket bind-mounted
# in, no X display): it must show its main window there natively, pixel for
# pixel the build tree's program's on the same weston.
#
# The root with the package's dependencies installed, and the recommended
# packages downloaded, is cached as a tarball, keyed by the mirror lines and
# the package's dependency fields:
#   ${ZORIDOZO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zoridozo}/debian-root-<key>.tar.zst
# A cold run (a fresh CI machine) bootstraps and downloads; delete the tarball
# to refresh it.
#
# Needs root (chroot, mounts in a private mount namespace), or sudo without a
# password. ZORIDOZO_SKIP_INSTALLED_CHECK=1 skips it, loudly, off CI only.
#
#   BUILD_DIR  a configured tree with the tests' targets (default: build-pkg
#              in the source root, configured as Release when missing); the
#              program, waveform-trace and weston-driver are built in it
#   JOBS       parallel build jobs
set -euo pipefail

# shellcheck source=lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
build=${BUILD_DIR:-$root/build-pkg}
readonly suite=bookworm
# In client pixels: a spot of the author window's background (a click there
# hides it).
readonly author_background_x=440 author_background_y=150

# shellcheck source=lib/package.sh
. "$root/tools/checks/lib/package.sh"

if [ "${ZORIDOZO_SKIP_INSTALLED_CHECK:-}" = 1 ]; then
  [ "${CI:-}" = true ] && fail "ZORIDOZO_SKIP_INSTALLED_CHECK=1 is not honoured on CI"
  say "SKIPPED on request (ZORIDOZO_SKIP_INSTALLED_CHECK=1): the installed package was not checked"
  exit 77  # counted as skipped by tools/dev
fi

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    exec sudo -n --preserve-env=BUILD_DIR,JOBS,CI,ZORIDOZO_CACHE,XDG_CACHE_HOME,HOME \
      bash "${BASH_SOURCE[0]}" "$@"
  fi
  fail "needs root, or sudo without a password, to make and enter the Debian root" \
    "(ZORIDOZO_SKIP_INSTALLED_CHECK=1 skips this check off CI)"
fi

for tool in dpkg-deb debootstrap chroot unshare mount Xvfb xdotool import compare convert zstd \
  python3 sha256sum weston; do
  command -v "$tool" >/dev/null || fail "$tool not found (see tools/debian-packages)"
done

started=$(date +%s)
scratch=$build/installed-check
rm -rf "$scratch"
mkdir -p "$scratch/shots"
package_tree zoridozo waveform-trace weston-driver
build_package
program=$build/ui/zoridozo
[ -x "$program" ] || fail "no program at $program"

# The Debian archive this machine is set up with: its main entries for
# bookworm, bookworm-updates and bookworm-security, as apt itself reads them
# from every sources file and format.
sources=$(apt-get indextargets --format '$(SITE) $(RELEASE)' 'Identifier: Packages' \
  'Component: main' 'Target-Of: deb' |
  awk -v s="$suite" '$2 == s || $2 == s "-updates" || $2 == s "-security" { print "deb " $1 " " $2 " main" }' |
  awk '!seen[$0]++')
mirror=$(awk -v s="$suite" '$3 == s { print $2; exit }' <<<"$sources")
[ -n "$mirror" ] || fail "no Debian $suite mirror configured in /etc/apt/sources.list*"

depends=$(dpkg-deb -f "$deb" Pre-Depends Depends Recommends)
# The recommended packages' names, without versions or alternatives.
recommends=$(dpkg-deb -f "$deb" Recommends | tr ',|' '\n\n' | sed -e 's/(.*)//' -e 's/[[:space:]]//g' |
  sed '/^$/d')
key=$( (
  echo "recipe 2 minbase $suite $(dpkg --print-architecture)"
  echo "$sources"
  echo "$depends"
) | sha256sum | cut -c1-16)
cache=${ZORIDOZO_CACHE:-${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/zoridozo}
tarball=$cache/debian-root-$key.tar.zst
target=$scratch/root
mkdir -p "$target"

# Becomes a command inside the root, with /proc, /dev, the X socket
# directory and, when $wayland_runtime names one, a Wayland compositor's
# runtime folder (as /run/wayland) mounted in a private mount namespace that
# goes away with it. The command keeps the caller's process id, so a
# subshell started in the background can be killed by its id.
wayland_runtime=""
exec_in_root() {
  exec unshare --mount --propagation private /bin/sh -ec '
    target=$1 runtime=$2; shift 2
    mount -t proc proc "$target/proc"
    mount --bind /dev "$target/dev"
    if [ -d /tmp/.X11-unix ]; then
      mkdir -p "$target/tmp/.X11-unix"
      mount --bind /tmp/.X11-unix "$target/tmp/.X11-unix"
    fi
    if [ -n "$runtime" ]; then
      mkdir -p "$target/run/wayland"
      mount --bind "$runtime" "$target/run/wayland"
    fi
    exec chroot "$target" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
      DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"
  ' in_root "$target" "$wayland_runtime" "$@"
}
in_root() { (exec_in_root "$@"); }

install_package() {
  cp "$deb" "$target/tmp/zoridozo.deb"
  in_root apt-get install -y -q --no-install-recommends /tmp/zoridozo.deb \
    >"$scratch/apt-install.log" 2>&1 ||
    { tail -n 40 "$scratch/apt-install.log" >&2; fail "apt-get install of the package failed"; }
  rm -f "$target/tmp/zoridozo.deb"
}

if [ -f "$tarball" ]; then
  tar -C "$target" --zstd -xf "$tarball" || fail "cannot unpack the cached root $tarball"
  say "root from the cache ($(basename "$tarball"))"
  install_package
else
  say "no cached root: debootstrap --variant=minbase $suite from $mirror"
  debootstrap --variant=minbase "$suite" "$target" "$mirror" >"$scratch/debootstrap.log" 2>&1 ||
    { tail -n 40 "$scratch/debootstrap.log" >&2; fail "debootstrap failed (is $mirror reachable?)"; }
  echo "$sources" >"$target/etc/apt/sources.list"
  cp /etc/resolv.conf "$target/etc/resolv.conf" 2>/dev/null || true
  # A proxy this machine's apt goes through serves the root's apt as well.
  apt-config dump | grep -i '^Acquire::[a-z]*::Proxy' >"$target/etc/apt/apt.conf.d/01proxy" || true
  in_root apt-get update -q >"$scratch/apt-update.log" 2>&1 ||
    { tail -n 40 "$scratch/apt-update.log" >&2; fail "apt-get update in the root failed"; }
  install_package
  # The cache holds the dependencies, not the package: each run installs the
  # package it has just built. The recommended packages are downloaded, to
  # be installed later without the network.
  in_root dpkg --purge zoridozo >/dev/null
  in_root apt-get clean
  # shellcheck disable=SC2086 # one name a word
  in_root apt-get install -y -q --download-only --no-install-recommends $recommends \
    >"$scratch/apt-download.log" 2>&1 ||
    { tail -n 40 "$scratch/apt-download.log" >&2; fail "cannot download $recommends into the root"; }
  mkdir -p "$cache"
  # Written aside and renamed, so a run beside this one never reads half a file.
  part=$tarball.$$.part
  { tar -C "$target" --zstd -cf "$part" . && mv "$part" "$tarball"; } ||
    { rm -f "$part"; fail "cannot write the cached root $tarball"; }
  install_package
fi
installed=$(in_root dpkg-query -W -f='${Version}' zoridozo)
say "installed zoridozo $installed with apt-get --no-install-recommends in $(($(date +%s) - started)) s"

# The root takes half a gigabyte: only the screenshots and logs are kept.
remove_root() {
  rm -rf "$target"
  return 0
}
trap remove_root EXIT

# The X session of the end-to-end tests: Xvfb under openbox, with its socket
# in /tmp/.X11-unix (bind-mounted into the root), and its helpers. Its
# cleanup ends the program and the servers; it is written for a shell
# without -e.
scenario=installed program=$build/ui/zoridozo trace=$build/tools/waveform-trace/waveform-trace
address=$(sed -n 's/^ZORIDOZO_PRODUCT_WEB_ADDRESS:[A-Z]*=//p' "$build/CMakeCache.txt")
artefacts=$scratch/shots
set +e
# shellcheck source=../../tests/e2e/x-session.sh
. "$root/tests/e2e/x-session.sh"
trap 'cleanup; remove_root' EXIT

# Saves window $1 as $2 once two screenshots in a row agree: the window has
# finished painting.
settled_shot() {
  local previous=$2.previous.png tries=0
  import -window "$1" "$previous" || fail "could not photograph window $1"
  while [ $tries -lt 50 ]; do
    sleep 0.1
    import -window "$1" "$2" || fail "could not photograph window $1"
    [ "$(compare -metric AE "$previous" "$2" null: 2>&1)" = 0 ] && { rm -f "$previous"; return 0; }
    mv "$2" "$previous"
    tries=$((tries + 1))
  done
  fail "window $1 kept changing for 5 s"
}

# Starts the program as "${program_env[@]}" "$program", saves main-$1.png,
# author-$1.png and product-$1.png, and ends it with SIGKILL (a close would
# ask for the product web page).
shoot_windows() {
  start_program
  settled_shot "$wid" "$artefacts/main-$1.png"
  click Command1
  expect_shown "$author_title"
  settled_shot "$info_wid" "$artefacts/author-$1.png"
  info_click $author_background_x $author_background_y
  expect_hidden "$author_title"
  click cmdAboutProduct
  expect_shown "$product_title"
  settled_shot "$info_wid" "$artefacts/product-$1.png"
  kill -KILL "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  program_pid=""
}

mkdir -p "$artefacts"
shoot_windows development
program_env=(exec_in_root env "DISPLAY=$DISPLAY" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb)
program=/usr/bin/zoridozo
shoot_windows installed
cp "$tmp/program.log" "$scratch/program-installed.log"

status=0
for window in main author product; do
  a=$artefacts/$window-development.png b=$artefacts/$window-installed.png
  # compare prints the number of differing pixels, or why it could not count.
  differing=$(compare -metric AE "$a" "$b" "$artefacts/$window-difference.png" 2>&1)
  if [ "$differing" != 0 ]; then
    echo "50-installed: the $window window differs from the development build's in $differing pixels" \
      "(see $artefacts/)" >&2
    status=1
  else
    say "the $window window is pixel for pixel the development build's ($(identify -format '%wx%h' "$a"))"
  fi
done
# The installed program must not have complained about its environment.
if grep -E 'Qt platform plugin|cannot open|not found|connection broke' \
  "$scratch/program-installed.log" >&2; then
  echo "50-installed: the installed program reported missing parts (above)" >&2
  status=1
fi
stop "$wm_pid"
stop "$xvfb_pid"
wm_pid="" xvfb_pid=""

# What the package recommends, as apt installs it by default: Qt's Wayland
# plugin. From the packages the cached root holds; nothing is downloaded.
# shellcheck disable=SC2086 # one name a word
in_root apt-get install -y -q --no-download --no-install-recommends $recommends \
  >"$scratch/apt-recommends.log" 2>&1 ||
  { tail -n 40 "$scratch/apt-recommends.log" >&2; fail "apt-get could not install $recommends"; }
say "installed the recommended $(tr '\n' ' ' <<<"$recommends")"

# A Wayland session: a private headless weston with the end-to-end tests'
# driver module (windows listed, screenshots), outside the root, its runtime
# folder bind-mounted in; no X server runs any more, so a window can only
# be a native Wayland one. The program is not told which platform to use:
# Qt picks Wayland from WAYLAND_DISPLAY, as on a GNOME or KDE session.
wayland_runtime=$tmp/wayland-run
mkdir -p "$wayland_runtime"
chmod 700 "$wayland_runtime"
mkfifo "$tmp/commands" "$tmp/replies" || fail "cannot make the weston driver's FIFOs"
exec 4<>"$tmp/commands" 5<>"$tmp/replies"
printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nanimation=none\nstartup-animation=none\n' \
  >"$tmp/weston.ini"
env -i PATH=/usr/bin:/bin "HOME=$tmp" "XDG_RUNTIME_DIR=$wayland_runtime" \
  "ZORIDOZO_DRIVER_COMMANDS=$tmp/commands" "ZORIDOZO_DRIVER_REPLIES=$tmp/replies" \
  weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
  --socket=wayland-installed --config="$tmp/weston.ini" \
  --modules="$(readlink -f "$build/tests/e2e/weston-driver.so")" --log="$tmp/weston.log" \
  >"$tmp/weston.out" 2>&1 &
weston_pid=$!
trap 'stop "$weston_pid"; cleanup; remove_root' EXIT
# driver COMMAND: one command to the driver module; its reply line is in
# $reply and, for "windows", the listed lines in $listed (X Y W H<TAB>TITLE).
driver() {
  listed=()
  printf '%s\n' "$*" >&4 || fail "cannot send \"$*\" to weston's driver"
  read -r -t 10 reply <&5 || fail "weston's driver did not answer \"$*\" (see $tmp/weston.log)"
  [[ $reply == ok* ]] || return 1
  if [ "$1" = windows ]; then
    local count=${reply#ok } line
    for ((; count > 0; count--)); do
      read -r -t 10 line <&5 || fail "the driver's list of windows broke off"
      listed+=("$line")
    done
  fi
}
driver ping || fail "weston's driver answered \"$reply\" to ping"
[ -S "$wayland_runtime/wayland-installed" ] || fail "weston runs but has no socket"
# main_window_shown: the program's main window is mapped; its geometry in $rect.
main_window_shown() {
  program_running || return 2
  driver windows || fail "the driver cannot list windows: $reply"
  local line
  for line in "${listed[@]}"; do
    [ "${line##*$'\t'}" = "$title" ] && { rect=${line%%$'\t'*}; return 0; }
  done
  return 1
}
# wayland_shot NAME: starts "${program_env[@]}" "$program" on weston, saves
# its main window as NAME.png once two screenshots in a row agree, and ends
# it with SIGKILL.
wayland_shot() {
  local x y w h tries=0
  "${program_env[@]}" "$program" >"$tmp/program.log" 2>&1 &
  program_pid=$!
  poll main_window_shown ||
    { cat "$tmp/program.log" >&2; fail "the $1 program showed no main window on weston"; }
  read -r x y w h <<<"$rect"
  # The pointer's arrow is drawn from its tip down and to the right: at the
  # screen's bottom right corner, which weston never places a window over,
  # it is out of every window.
  driver motion 1023 767 || fail "the pointer did not move: $reply"
  driver shoot "$tmp/screen.ppm" && convert "$tmp/screen.ppm" -crop "${w}x$h+$x+$y" +repage \
    "$artefacts/$1.previous.png" || fail "no screenshot of weston: $reply"
  while [ $tries -lt 50 ]; do
    sleep 0.1
    driver shoot "$tmp/screen.ppm" && convert "$tmp/screen.ppm" -crop "${w}x$h+$x+$y" +repage \
      "$artefacts/$1.png" || fail "no screenshot of weston: $reply"
    [ "$(compare -metric AE "$artefacts/$1.previous.png" "$artefacts/$1.png" null: 2>&1)" = 0 ] &&
      break
    mv "$artefacts/$1.png" "$artefacts/$1.previous.png"
    tries=$((tries + 1))
  done
  rm -f "$artefacts/$1.previous.png"
  [ $tries -lt 50 ] || fail "the $1 program's window on weston kept changing for 5 s"
  cp "$tmp/program.log" "$scratch/$1.log"
  kill -KILL "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  program_pid=""
}
# Without Qt's title bar, as under a compositor that draws the frames: the
# window is the client area.
wayland_env=(WAYLAND_DISPLAY=wayland-installed XDG_SESSION_TYPE=wayland
  QT_WAYLAND_DISABLE_WINDOWDECORATION=1)
program_env=(exec_in_root env XDG_RUNTIME_DIR=/run/wayland "${wayland_env[@]}")
program=/usr/bin/zoridozo
wayland_shot main-wayland-installed
program_env=(env -i "PATH=$PATH" "HOME=$tmp" LC_ALL=C.UTF-8 "XDG_RUNTIME_DIR=$wayland_runtime"
  "${wayland_env[@]}")
program=$build/ui/zoridozo
wayland_shot main-wayland-development
if grep -E 'Qt platform plugin|cannot open|not found' "$scratch/main-wayland-installed.log" >&2; then
  echo "50-installed: the installed program complained on Wayland (above)" >&2
  status=1
fi
differing=$(compare -metric AE "$artefacts/main-wayland-development.png" \
  "$artefacts/main-wayland-installed.png" "$artefacts/main-wayland-difference.png" 2>&1)
if [ "$differing" != 0 ]; then
  echo "50-installed: on weston the main window differs from the development build's in" \
    "$differing pixels (see $artefacts/)" >&2
  status=1
else
  say "on weston, natively, the main window is pixel for pixel the development build's" \
    "($(identify -format '%wx%h' "$artefacts/main-wayland-installed.png"))"
fi
say "took $(($(date +%s) - started)) s"
exit $status
