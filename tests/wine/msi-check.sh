#!/usr/bin/env bash
# The Windows installer as a school's IT uses it, under Wine in a new prefix:
#
#   msi-check.sh MSI ZIP_FOLDER PRODUCT.json MAKE_MSI PROCESS_EXIT WORK_DIR
#                                   (DISPLAY set: wine-run --session gives one)
#
# ZIP_FOLDER is the unpacked zip's folder, which the installer must install
# file for file; PRODUCT.json and MAKE_MSI (packaging/make-msi.py) make a
# second installer of a higher version; PROCESS_EXIT is process-exit.exe of
# the Windows tree (tests/wine/ProcessExit.cpp), which waits for the end of
# the program the shortcut started.
#
# - The package: per machine (ALLUSERS 1), for x64, the product's name,
#   version, manufacturer and upgrade code, and a Start-menu shortcut to the
#   program with the program's icon and the install folder to work in.
# - msiexec /i /qn installs exactly the zip's files into Program Files, one
#   entry in the list of installed programs, and the shortcut.
# - The shortcut, opened by the shell as Explorer opens it (Wine's start),
#   starts the program in the install folder; its main window shows; Alt+E
#   (Exit) makes exactly one ShellExecuteA call, with the main window as
#   owner and the product page, which reaches the host's opener once, and
#   the program ends with status 0.
# - A second installer, one build number higher and with one file changed,
#   one removed and one added, replaces the first: one entry, of the new
#   version, and exactly its files. The first then refuses to install over it.
# - msiexec /x /qn leaves no file, folder, shortcut or registry entry of the
#   product.
#
# Wine's msiexec puts the shortcut of a per-machine install in the user's
# Start menu, not the common one (a FIXME of its msi.dll), so the shortcut is
# looked for where Wine's ProgramMenuFolder is.
set -uo pipefail

readonly wait_s=120
if [ $# -ne 6 ] || [ -z "${DISPLAY:-}" ]; then
  echo "usage: DISPLAY=... $0 MSI ZIP_FOLDER PRODUCT.json MAKE_MSI PROCESS_EXIT WORK_DIR" >&2
  exit 2
fi
msi=$(realpath "$1") zip_folder=$(realpath "$2") product=$(realpath "$3") make_msi=$(realpath "$4")
process_exit=$(realpath "$5") work=$(realpath -m "$6")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
say() { echo "msi-check: $*"; }
fail() {
  echo "msi-check: FAIL: $*"
  exit 1
}
for tool in msiinfo xdotool python3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/dev setup installs it)"
done
# shellcheck source=new-prefix.sh
. "$here/new-prefix.sh"

fact() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$product" "$1"; }
name=$(fact name) folder=$(fact folder) address=$(fact web_address) upgrade_code=$(fact upgrade_code)
manufacturer=$(fact manufacturer) program=$(fact program)

# property MSI NAME: the value of NAME in the package's Property table.
property() { msiinfo export "$1" Property | tr -d '\r' | awk -F '\t' -v name="$2" '$1 == name { print $2 }'; }
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
unix_path() {
  local path=${1#[Cc]:\\}
  printf '%s/drive_c/%s' "$WINEPREFIX" "${path//\\//}"
}

# The package's own tables.
version=$(property "$msi" ProductVersion)
[ -n "$version" ] || fail "$msi has no ProductVersion"
for expected in "ALLUSERS=1" "ProductName=$name" "Manufacturer=$manufacturer" \
  "UpgradeCode=$upgrade_code" "ARPPRODUCTICON=zoridozo.ico"; do
  [ "$(property "$msi" "${expected%%=*}")" = "${expected#*=}" ] ||
    fail "the package's ${expected%%=*} is \"$(property "$msi" "${expected%%=*}")\", not \"${expected#*=}\""
done
msiinfo suminfo "$msi" | grep -q '^Template: x64;1033' || fail "the package is not for x64: $(msiinfo suminfo "$msi")"
# Shortcut's columns: 2 Directory_, 3 Name, 5 Target, 9 Icon_, 12 WkDir.
shortcut=$(msiinfo export "$msi" Shortcut | tr -d '\r' | tail -n +4 | awk -F '\t' '{ print $2 "|" $3 "|" $5 "|" $9 "|" $12 }')
[ "$shortcut" = "ProgramMenuFolder|$name|[#f_$program]|zoridozo.ico|INSTALLDIR" ] ||
  fail "the package's shortcut is not the Start menu's link to $program: $shortcut"
say "$(basename "$msi"): version $version, per machine, x64, the Start-menu shortcut"

started=$SECONDS
new_prefix "$work"
say "new prefix in $((SECONDS - started)) s"
installed=$WINEPREFIX/drive_c/Program\ Files/$folder
# links: every link named for the product in the prefix.
links() { find "$WINEPREFIX/drive_c" -name "$name.lnk"; }

# msiexec VERB MSI WHAT: runs msiexec /VERB MSI /qn, as IT deploys silently.
msiexec() {
  local begun=$SECONDS status=0
  timeout "$wait_s" "$loader" msiexec "/$1" "$(windows_path "$2")" /qn >"$work/msiexec-$3.log" 2>&1 ||
    status=$?
  say "msiexec /$1 $(basename "$2") /qn ($3): status $status in $((SECONDS - begun)) s"
  return $status
}

# entries: "KEY VERSION" of each entry named $name in the list of installed
# programs (both registry views).
entries() {
  local view
  for view in 64 32; do
    "$loader" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s /reg:$view 2>/dev/null |
      tr -d '\r'
  done | awk -v name="$name" '
    /^HKEY/ { key = $0; shown = ""; version = ""; next }
    $1 == "DisplayName" { sub(/^ *DisplayName +REG_SZ +/, ""); shown = $0 }
    $1 == "DisplayVersion" { version = $3 }
    /^$/ { if (shown == name) print key, version; shown = "" }
    END { if (shown == name) print key, version }' | sort -u
}

# expect_installed STAGE VERSION WHAT: the install folder holds exactly the
# files of STAGE, and one entry of VERSION is listed.
expect_installed() {
  local listed
  diff -r "$1" "$installed" >"$work/diff.log" 2>&1 ||
    fail "$3: Program Files\\$folder differs from what the package holds: $(head -n 5 "$work/diff.log")"
  listed=$(entries)
  [ "$(grep -c . <<<"$listed")" -eq 1 ] || fail "$3: not one entry \"$name\" installed: ${listed:-none}"
  [ "${listed##* }" = "$2" ] || fail "$3: the installed entry is version ${listed##* }, not $2"
  say "$3: the package's $(find "$1" -type f | wc -l) files in Program Files\\$folder, one entry, version $2"
}

msiexec i "$msi" install || fail "the silent install failed: $(tail -n 5 "$work/msiexec-install.log")"
expect_installed "$zip_folder" "$version" "install"
product_code=$(property "$msi" ProductCode)
registry=$("$loader" reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product_code" 2>/dev/null | tr -d '\r')
for expected in "Publisher REG_SZ $manufacturer" "URLInfoAbout REG_SZ $address" "NoModify REG_DWORD 0x1"; do
  [[ $(tr -s ' ' <<<"$registry") == *" $expected"* ]] || fail "the installed entry lacks $expected: $registry"
done
icon_path=$("$loader" reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null | tr -d '\r' |
  sed -n "s/^ *ProductIcon *REG_SZ *\\(.*$product_code.*\\)$/\\1/p")
[ -n "$icon_path" ] && [ -f "$(unix_path "$icon_path")" ] || fail "the installed entry has no icon: \"$icon_path\""
say "the entry: \"$name\", $manufacturer, $address, with its icon"

link=$(links)
[ -n "$link" ] && [ "$(grep -c . <<<"$link")" -eq 1 ] || fail "not one shortcut \"$name\": ${link:-none}"
[[ $link == */Start\ Menu/Programs/"$name.lnk" ]] || fail "the shortcut is not in a Start menu: $link"
python3 "$here/read-shortcut.py" "$link" >"$work/link.txt" || fail "$(cat "$work/link.txt")"
windows_installed="C:\\Program Files\\$folder"
grep -qxF "target $windows_installed\\$program" "$work/link.txt" &&
  grep -qxF "folder $windows_installed\\" "$work/link.txt" &&
  grep -q '^icon C:\\windows\\Installer\\.*\\zoridozo.ico,0$' "$work/link.txt" ||
  fail "the shortcut is not the program's, in its folder, with its icon: $(cat "$work/link.txt")"
say "the shortcut: $(tr '\n' ';' <"$work/link.txt")"

# The program from its shortcut, as Explorer starts it, and its Exit. The
# shell starts the link's target itself, so the program is no child of
# start's; process-exit.exe holds it and reports its exit status.
started=$SECONDS
WINEDEBUG=+exec "$loader" start /unix "$link" >"$work/program.log" 2>&1 ||
  fail "start could not open the shortcut: $(tail -n 20 "$work/program.log")"
found=""
for _ in $(seq $((wait_s * 10))); do
  found=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1) && [ -n "$found" ] && break
  sleep 0.1
done
[ -n "$found" ] || fail "no window \"$name\" in $wait_s s after the shortcut: $(tail -n 20 "$work/program.log")"
say "the shortcut started the program: its main window showed in $((SECONDS - started)) s"
escaped=${windows_installed//\\/\\\\}
grep -qF "Execute L\"\\\"$escaped\\\\$program\\\"\" from directory L\"$escaped\\\\\"" "$work/program.log" ||
  fail "the shell did not start $program in its folder: $(grep 'SHELL_ExecuteW Execute' "$work/program.log")"
"$loader" "$process_exit" "$name" >"$work/exit.txt" 2>"$work/exit.log" &
helper=$!
held() { [ -n "$(head -n 1 "$work/exit.txt")" ]; }
for _ in $(seq $((wait_s * 10))); do
  held && break
  kill -0 "$helper" 2>/dev/null || fail "process-exit.exe could not hold the program: $(cat "$work/exit.log")"
  sleep 0.1
done
held || fail "process-exit.exe did not hold the program in $wait_s s"
main_handle=$(head -n 1 "$work/exit.txt" | tr -d '\r')
timeout 5 xdotool windowactivate --sync "$found" || fail "the window manager did not activate the main window"
xdotool key --clearmodifiers alt+e || fail "xdotool could not press Alt+E"
ended=""
for _ in $(seq $((wait_s * 10))); do
  kill -0 "$helper" 2>/dev/null || {
    ended=yes
    break
  }
  sleep 0.1
done
[ -n "$ended" ] || fail "the program did not end after Exit"
wait "$helper" || fail "process-exit.exe failed: $(cat "$work/exit.log")"
status=$(sed -n 's/^exit //p' "$work/exit.txt" | tr -d '\r')
[ "$status" = 0 ] || fail "the program ended with status ${status:-unknown} after Exit"
calls=$(sed -n 's/^[0-9a-f]*:trace:exec:ShellExecuteA //p' "$work/program.log" | tr -d '\r')
[ "$(grep -c . <<<"$calls")" -eq 1 ] || fail "Exit made not one ShellExecuteA call: ${calls:-none}"
[ "$calls" = "$main_handle,\"open\",\"$address\",(null),\"C:\\\\\",1" ] ||
  fail "Exit called ShellExecuteA($calls), not ($main_handle, \"open\", \"$address\", null, \"C:\\\", 1)"
landed() { [ -s "$work/requests" ]; }
for _ in $(seq 100); do
  landed && break
  sleep 0.1
done
[ "$(cat "$work/requests")" = "$address/" ] || fail "the opener was asked for \"$(cat "$work/requests")\", not once for $address/"
say "Exit: one ShellExecuteA($calls), status 0"

# The next version: one build number up, and with a file changed, one gone
# and one new, so that the installed files show which package put them.
IFS=. read -r major minor build revision <<<"$version"
next_version=$major.$minor.$((build + 1)).$revision
next=$work/next/stage
mkdir -p "$next"
cp -a "$zip_folder/." "$next/"
echo "Changed in version $next_version." >>"$next/licenses/README.txt"
rm "$next/licenses/Qt-build.txt" || fail "the zip has no licenses/Qt-build.txt"
echo "Added in version $next_version." >"$next/licenses/added.txt"
next_msi=$work/next/zoridozo-$next_version-windows-x86_64.msi
python3 "$make_msi" "$product" "$next" "$next_version" "$next_msi" >"$work/next/make-msi.log" 2>&1 ||
  fail "make-msi.py could not make the next version: $(cat "$work/next/make-msi.log")"
msiexec i "$next_msi" upgrade || fail "the upgrade failed: $(tail -n 5 "$work/msiexec-upgrade.log")"
expect_installed "$next" "$next_version" "upgrade to $next_version"
[ "$(links)" = "$link" ] || fail "after the upgrade the shortcuts are not the one: $(links)"
if msiexec i "$msi" downgrade; then
  fail "version $version installed over $next_version"
fi
expect_installed "$next" "$next_version" "version $version refused over $next_version"

msiexec x "$next_msi" uninstall || fail "the silent uninstall failed: $(tail -n 5 "$work/msiexec-uninstall.log")"
[ ! -e "$installed" ] || fail "the uninstall left $(find "$installed" | head -n 5)"
[ -z "$(links)" ] || fail "the uninstall left the shortcut: $(links)"
[ -z "$(entries)" ] || fail "the uninstall left the entry: $(entries)"
# The registry is written to the prefix's files when Wine's server ends.
"$server" -k 2>/dev/null
"$server" -w
# Windows Installer keys products and upgrade codes by their GUIDs packed:
# each group's hex digits reversed, the last two groups' pairwise.
packed() {
  python3 -c '
import sys
g = sys.argv[1].strip("{}").split("-")
pairs = "".join(g[3:])
print(g[0][::-1] + g[1][::-1] + g[2][::-1] + "".join(pairs[i + 1] + pairs[i] for i in range(0, len(pairs), 2)))' "$1"
}
next_code=$(property "$next_msi" ProductCode)
leftovers=$(grep -i -n -F -e "$name" -e "$folder" -e "$product_code" -e "$next_code" \
  -e "$(packed "$product_code")" -e "$(packed "$next_code")" -e "$(packed "$upgrade_code")" \
  "$WINEPREFIX"/*.reg | head -n 5)
[ -z "$leftovers" ] || fail "the uninstall left registry entries: $leftovers"
leftovers=$(find "$WINEPREFIX/drive_c" -iname "*$folder*" -o -iname "*${product_code//[\{\}]/}*" \
  -o -iname "*${next_code//[\{\}]/}*" | head -n 5)
[ -z "$leftovers" ] || fail "the uninstall left files: $leftovers"
say "uninstall: no file, folder, shortcut or registry entry left"
say "PASS"
