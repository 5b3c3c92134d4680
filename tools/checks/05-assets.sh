#!/usr/bin/env bash
# Regenerates every picture of assets/ with tools/make-assets into a scratch
# folder and compares each byte for byte with the committed one, so a change
# to the drawings or the encoders that is not committed with its pictures (or
# a picture edited by hand) fails. Every committed picture must be one that
# the script makes.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
command -v python3 >/dev/null || { echo "05-assets: python3 not found (Debian package python3)" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zoridozo-assets.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

python3 "$root/tools/make-assets" --out "$scratch" >"$scratch.log" 2>&1 ||
  { cat "$scratch.log" >&2; rm -f "$scratch.log"; echo "05-assets: make-assets failed" >&2; exit 1; }
rm -f "$scratch.log"

status=0 count=0
for made in "$scratch"/*; do
  name=$(basename "$made")
  count=$((count + 1))
  if [ ! -f "$root/assets/$name" ]; then
    echo "05-assets: make-assets makes $name, which assets/ lacks" >&2
    status=1
  elif ! cmp -s "$made" "$root/assets/$name"; then
    echo "05-assets: assets/$name differs from what make-assets makes ($(cmp "$made" "$root/assets/$name" 2>&1 | head -n 1))" >&2
    status=1
  fi
done
# Everything else in assets/ is a picture the script should have made.
for committed in "$root"/assets/*; do
  name=$(basename "$committed")
  case $name in README.md) continue ;; esac
  [ -f "$scratch/$name" ] || { echo "05-assets: assets/$name is not made by make-assets" >&2; status=1; }
done
[ "$status" -eq 0 ] && echo "05-assets: $count pictures, each byte for byte as committed"
exit "$status"
