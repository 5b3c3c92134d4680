# shellcheck shell=bash
# Sourced first by the scripts that start Wine: runs the script again with
# address space randomisation off, unless it is off already.
#
# Debian's Wine has no preloader, which would reserve the fixed addresses a
# Windows process needs before the loader's own heap is placed. With
# randomisation that heap lands, about once in a thousand starts, on the page
# the shared user data must have (0x7ffe0000), and the program ends at once
# with status 1 and no output ("failed to map the shared user data"). Without
# it the heap follows the loader at 0x7d000000, far below. The setting is
# inherited: everything the script starts runs so. Where it cannot be set (a
# seccomp filter that refuses the personality call), Wine runs as it is.
if [ -r /proc/self/personality ] && (((16#$(</proc/self/personality) & 0x0040000) == 0)) &&
  setarch "$(uname -m)" -R true 2>/dev/null; then
  exec setarch "$(uname -m)" -R "$BASH" "$0" "$@"
fi
