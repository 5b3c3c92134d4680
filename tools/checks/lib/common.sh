# Sourced first by every check: the source root, the parallel jobs, and
# fail and say, which name the check in what they print.
# shellcheck shell=bash
check_name=$(basename "$0" .sh)
# shellcheck disable=SC2034  # for the check that sources this
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
# shellcheck disable=SC2034  # for the check that sources this
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

fail() {
  echo "$check_name: $*" >&2
  exit 1
}
say() { echo "$check_name: $*"; }
