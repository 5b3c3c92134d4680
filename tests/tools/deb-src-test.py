#!/usr/bin/env python3
"""Table test of tools/qt/deb-src.py: which of a machine's apt entries
become deb-src entries for the Qt source of the Windows and web builds."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "qt", "deb-src.py")

DEBIAN_822 = """Types: deb
# a comment inside the stanza
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main contrib
"""
THIRD_PARTY = """Types: deb
URIs: https://vendor.example/node
Suites: nodistro
Components: main
"""


def entry(uri, suite, key=None):
    lines = ["Types: deb-src", f"URIs: {uri}", f"Suites: {suite}", "Components: main"]
    return "\n".join(lines + ([f"Signed-By: {key}"] if key else []))


class DebSrcEntries(unittest.TestCase):
    CASES = [
        ("DebianStanzasKeepEachSuiteAndTheirKey", [("debian.sources", DEBIAN_822)], 0,
         [entry("http://mirror.example/debian", "bookworm",
                "/usr/share/keyrings/debian-archive-keyring.gpg"),
          entry("http://mirror.example/debian", "bookworm-updates",
                "/usr/share/keyrings/debian-archive-keyring.gpg"),
          entry("http://mirror.example/debian-security", "bookworm-security")]),
        ("OneLineEntryWithOptions",
         [("sources.list",
           "deb [arch=amd64 signed-by=/etc/k.gpg] http://m.example/debian bookworm main\n"
           "deb-src http://m.example/debian bookworm main\n")], 0,
         [entry("http://m.example/debian", "bookworm", "/etc/k.gpg")]),
        ("ThirdPartySuitesAreLeftOut",
         [("vendor.sources", THIRD_PARTY),
          ("cloud.list", "deb https://cloud.example/apt cloud-sdk-bookworm main\n"),
          ("debian.sources", DEBIAN_822)], 0, None),
        ("DisabledOtherReleaseAndNonMainAreLeftOut",
         [("a.sources", "Types: deb\nURIs: http://m.example/debian\nSuites: bookworm\n"
                        "Components: main\nEnabled: no\n"),
          ("b.list", "deb http://m.example/debian bullseye main\n"
                     "deb http://m.example/debian bookworm contrib\n")], 1, []),
        ("NoFileAtAll", [], 1, []),
    ]

    def test_entries(self):
        for name, files, status, want in self.CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                paths = []
                for file_name, text in files:
                    paths.append(os.path.join(folder, file_name))
                    with open(paths[-1], "w", encoding="utf-8") as f:
                        f.write(text)
                paths.append(os.path.join(folder, "missing.list"))  # an unmatched pattern
                done = subprocess.run([sys.executable, SCRIPT, "bookworm"] + paths,
                                      capture_output=True, text=True, check=False)
                self.assertEqual(done.returncode, status, done.stderr)
                got = [e for e in done.stdout.strip().split("\n\n") if e]
                if want is None:  # the Debian entries only, whatever else is there
                    self.assertEqual(len(got), 3)
                    self.assertTrue(all("example/debian" in e for e in got), got)
                else:
                    self.assertEqual(got, want)


if __name__ == "__main__":
    unittest.main()
