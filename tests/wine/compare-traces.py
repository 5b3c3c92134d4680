#!/usr/bin/env python3
"""Runs waveform-trace of the Linux build and of the Windows build (under
Wine) on the same cases and insists on byte-for-byte the same output and
exit status.

    compare-traces.py LINUX_TRACE WINE_RUN WINDOWS_TRACE SOURCE_DIR [JOBS]

The cases are those the trace tests and the fuzz corpus hold: the drawings
of the trace test's table (tests/tools/WaveformTraceTest.cpp), the three
default drawings, the areas and buttons, each input of the drawings corpus
drawn all three ways, and every text of the text-to-number corpus read as
waveform-trace's number mode reads its standard input. Prints one line a
difference with the first line that differs, and exits 1 on any.
"""
import concurrent.futures
import math
import os
import re
import subprocess
import sys

MODES = ("audio", "radio", "am")


def table_cases(source):
    """The rows of the trace test's TraceCase table."""
    with open(os.path.join(source, "tests/tools/WaveformTraceTest.cpp"), encoding="utf-8") as f:
        text = f.read()
    row = re.compile(r'TraceCase\{"(\w+)",\s*"(\w+)",\s*([-0-9.eE]+)F?,\s*"((?:[^"\\]|\\.)*)",'
                     r'\s*"((?:[^"\\]|\\.)*)",\s*"((?:[^"\\]|\\.)*)"\}')
    cases = []
    for name, mode, width, af, rf, perc in row.findall(text):
        cases.append((f"trace test {name}", [mode, "--width", width, "--af", af, "--rf", rf,
                                             "--perc", perc], b""))
    if not cases:
        sys.exit("compare-traces: no TraceCase rows found in the trace test")
    return cases


def folded_width(field):
    """The drawings fuzzer's width: a number folded into 0 .. 2000."""
    try:
        width = float(field)
    except ValueError:
        return 0.0
    if not math.isfinite(width):
        return 0.0
    return min(math.fmod(abs(width), 2001.0), 2000.0)


def corpus_cases(source):
    cases = []
    drawings = os.path.join(source, "tests/fuzz/corpus/drawings")
    for name in sorted(os.listdir(drawings)):
        with open(os.path.join(drawings, name), "rb") as f:
            fields = f.read().decode("utf-8", "replace").split("|", 3)
        fields += [""] * (4 - len(fields))
        width = repr(folded_width(fields[0]))
        for mode in MODES:
            cases.append((f"drawings corpus {name} {mode}",
                          [mode, "--width", width, "--af", fields[1], "--rf", fields[2],
                           "--perc", fields[3]], b""))
    numbers = os.path.join(source, "tests/fuzz/corpus/text-to-number")
    for name in sorted(os.listdir(numbers)):
        with open(os.path.join(numbers, name), "rb") as f:
            cases.append((f"text-to-number corpus {name}", ["number"], f.read()))
    return cases


def run(command, stdin):
    done = subprocess.run(command, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=300, check=False)
    return done.returncode, done.stdout, done.stderr


def first_difference(linux, windows):
    a, b = linux.split(b"\n"), windows.split(b"\n")
    for number, (x, y) in enumerate(zip(a, b), 1):
        if x != y:
            return f"line {number}: Linux {x[:80]!r}, Windows {y[:80]!r}"
    return f"Linux has {len(a)} lines, Windows {len(b)}"


def main():
    if len(sys.argv) not in (5, 6):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    linux_trace, wine_run, windows_trace, source = sys.argv[1:5]
    jobs = int(sys.argv[5]) if len(sys.argv) == 6 else 2
    cases = [("default " + mode, [mode], b"") for mode in MODES]
    cases += [("areas", ["areas"], b""), ("buttons", ["buttons"], b"")]
    cases += table_cases(source) + corpus_cases(source)

    def compare(case):
        name, args, stdin = case
        linux = run([linux_trace] + args, stdin)
        windows = run([wine_run, windows_trace] + args, stdin)
        if linux[0] != windows[0]:
            return f"{name}: exit status {linux[0]} on Linux, {windows[0]} on Windows " \
                   f"({windows[2].decode('utf-8', 'replace').strip()[:200]})"
        if linux[1] != windows[1]:
            return f"{name}: {first_difference(linux[1], windows[1])}"
        return None

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        differences = [d for d in pool.map(compare, cases) if d]
    for difference in differences:
        print(difference)
    print(f"{len(cases) - len(differences)} of {len(cases)} cases print the same trace on "
          "Linux and on Windows")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
