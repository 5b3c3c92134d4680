#!/usr/bin/env bash
# Regenerates every picture of assets/ with tools/make-assets into a scratch
# folder and compares each with the committed one, decoded: the same format,
# size and mode and the same pixels (the SVG text as it is), so a change to
# the drawings that is not committed with its pictures (or a picture edited by
# hand) fails, while another Pillow that writes the same pixels into other
# bytes does not. Every committed picture must be one that the script makes.
set -euo pipefail
# shellcheck source=lib/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
# Debian's Python, which has Pillow (python3-pil), whatever python3 is first on PATH.
python=/usr/bin/python3
"$python" -c 'import PIL' 2>/dev/null ||
  { echo "05-assets: $python cannot import PIL (Debian packages python3, python3-pil)" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zoridozo-assets.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

"$python" "$root/tools/make-assets" --out "$scratch/made" >"$scratch/make-assets.log" 2>&1 ||
  { cat "$scratch/make-assets.log" >&2; echo "05-assets: make-assets failed" >&2; exit 1; }

"$python" - "$scratch/made" "$root/assets" <<'PY'
import os
import sys

from PIL import Image

made, committed = sys.argv[1:]
status = 0


def complain(text):
    global status
    print("05-assets: " + text, file=sys.stderr)
    status = 1


def decoded(path):
    with Image.open(path) as image:
        return image.format, image.size, image.mode, image.convert("RGBA").tobytes()


names = sorted(os.listdir(made))
for name in names:
    ours, theirs = os.path.join(made, name), os.path.join(committed, name)
    if not os.path.isfile(theirs):
        complain("make-assets makes %s, which assets/ lacks" % name)
    elif name.endswith(".svg"):
        if open(ours, "rb").read() != open(theirs, "rb").read():
            complain("assets/%s differs from what make-assets makes" % name)
    else:
        a, b = decoded(ours), decoded(theirs)
        if a[:3] != b[:3]:
            complain("assets/%s is %s %dx%d %s, make-assets makes %s %dx%d %s"
                     % ((name, b[0]) + b[1] + (b[2], a[0]) + a[1] + (a[2],)))
        elif a[3] != b[3]:
            differing = sum(1 for i in range(0, len(a[3]), 4) if a[3][i:i + 4] != b[3][i:i + 4])
            complain("assets/%s differs from what make-assets makes in %d pixels" % (name, differing))
# Everything else in assets/ is a picture the script should have made.
for name in sorted(os.listdir(committed)):
    if name != "README.md" and name not in names:
        complain("assets/%s is not made by make-assets" % name)
if status == 0:
    print("05-assets: %d pictures, each with the pixels committed" % len(names))
sys.exit(status)
PY
