#!/usr/bin/env bash
# Static checks on the project's own code: every shell script under
# ShellCheck at warning level (.shellcheckrc says where sourced files are
# found), every Python script under pyflakes, and the C++ under the committed
# clang-format style and clang-tidy checks. Any finding fails.
set -euo pipefail
# shellcheck source=lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
build=${BUILD_DIR:-$root/build}
jobs=${JOBS:-2}
cd "$root"

for tool in shellcheck pyflakes3 clang-format clang-tidy; do
  command -v "$tool" >/dev/null || fail "$tool not found (see tools/debian-packages)"
done

# The scripts are every tracked file named *.sh or *.py or starting with a
# shell's or Python's #! line, so that a new one is checked without a list.
scripts_by() {
  git ls-files -z | xargs -0 awk -v suffix="$1" -v interpreter="$2" '
    FNR == 1 {
      if (FILENAME ~ ("\\." suffix "$") || $0 ~ ("^#!.*[/ ]" interpreter "([ \t]|$)")) print FILENAME
      nextfile
    }'
}
mapfile -t shell_scripts < <(scripts_by sh '(ba|da)?sh')
echo "shellcheck: ${#shell_scripts[@]} scripts"
shellcheck -S warning -x "${shell_scripts[@]}"
mapfile -t python_scripts < <(scripts_by py 'python3?')
echo "pyflakes: ${#python_scripts[@]} scripts"
pyflakes3 "${python_scripts[@]}"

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
