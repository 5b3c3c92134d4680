#!/usr/bin/env python3
"""Runs two builds of float-text-probe on the same inputs and insists on the
same output, byte for byte.

    compare-float-text.py SOURCE_DIR COUNT REFERENCE... -- OTHER...

REFERENCE and OTHER are commands (a program, or a runner and a program, such
as node and a .js file). The inputs: COUNT generated doubles and decimals,
every text of the text-to-number corpus, and the drawings of every drawings
corpus input and of every row of the trace test's table. Prints the first
differences and how many lines differ; exits 1 on any.
"""
import os
import re
import subprocess
import sys
import tempfile


def table_rows(source, folder):
    """The trace test's TraceCase rows, written as drawings inputs."""
    with open(os.path.join(source, "tests/tools/WaveformTraceTest.cpp"), encoding="utf-8") as f:
        text = f.read()
    row = re.compile(r'TraceCase\{"(\w+)",\s*"\w+",\s*([-0-9.eE]+)F?,\s*"((?:[^"\\]|\\.)*)",'
                     r'\s*"((?:[^"\\]|\\.)*)",\s*"((?:[^"\\]|\\.)*)"\}')
    paths = []
    for name, width, af, rf, perc in row.findall(text):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write("|".join([width, af, rf, perc]).encode().decode("unicode_escape").encode("latin-1"))
        paths.append(path)
    if not paths:
        sys.exit("compare-float-text: no TraceCase rows found in the trace test")
    return paths


def corpus(source, name):
    folder = os.path.join(source, "tests/fuzz/corpus", name)
    return [os.path.join(folder, n) for n in sorted(os.listdir(folder))]


def run(command, args):
    done = subprocess.run(command + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if done.returncode != 0:
        # emscripten's programs print a line of their whole script on a fault.
        said = [line[:300] for line in done.stderr.decode(errors="replace").splitlines()[-5:]]
        sys.exit(f"compare-float-text: {' '.join(command + args[:2])} exited {done.returncode}:\n"
                 + "\n".join(said))
    return done.stdout.split(b"\n")


def main():
    source, count = sys.argv[1], sys.argv[2]
    rest = sys.argv[3:]
    if "--" not in rest:
        sys.exit(__doc__)
    split = rest.index("--")
    reference, other = rest[:split], rest[split + 1:]
    with tempfile.TemporaryDirectory() as folder:
        runs = [
            ("generated", ["generated", count]),
            ("text-to-number corpus", ["numbers"] + corpus(source, "text-to-number")),
            ("drawings corpus", ["drawings"] + corpus(source, "drawings")),
            ("trace test table", ["drawings"] + table_rows(source, folder)),
        ]
        differing = 0
        for what, args in runs:
            want, got = run(reference, args), run(other, args)
            if len(want) != len(got):
                print(f"{what}: {len(want)} lines against {len(got)}")
                differing += 1
            for number, (a, b) in enumerate(zip(want, got), 1):
                if a != b:
                    differing += 1
                    if differing <= 20:
                        print(f"{what} line {number}:\n  {a!r}\n  {b!r}")
            print(f"{what}: {len(want)} lines compared")
    if differing:
        print(f"compare-float-text: {differing} lines differ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
