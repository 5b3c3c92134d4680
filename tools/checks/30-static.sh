#!/usr/bin/env bash
# Static checks on the project's own C++: the committed clang-format style and
# the committed clang-tidy checks. Any finding fails.
set -euo pipefail
# shellcheck source=lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
build=${BUILD_DIR:-$root/build}
jobs=${JOBS:-2}
cd "$root"

mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' | grep -E '^(signal|ui|tools|bench|tests)/')

echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

# clang-tidy needs the compile commands of the main build; headers are checked
# through the files that include them.
mapfile -t units < <(printf '%s\n' "${sources[@]}" | grep '\.cpp$' |
  while read -r f; do grep -q "\"file\": \"$root/$f\"" "$build/compile_commands.json" && echo "$f"; done)
echo "clang-tidy: ${#units[@]} translation units"
printf '%s\n' "${units[@]}" |
  xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet 2> "$build/clang-tidy.stderr" ||
  { grep -v 'warnings generated' "$build/clang-tidy.stderr" >&2 || true; exit 1; }
