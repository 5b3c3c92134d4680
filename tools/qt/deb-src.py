#!/usr/bin/env python3
"""Prints, in deb822 form, the deb-src entries of the machine's own Debian
archives for one release.

    deb-src.py CODENAME [SOURCES_FILE...]

Reads the given apt source files (one-line .list and deb822 .sources) and
keeps the enabled "deb" entries whose suite is the release itself or its
-updates or -security suite: third-party archives name suites of their own
("nodistro", "cloud-sdk-bookworm"), so the suite is what tells Debian's apart
without naming any host. Exits 1 when no entry is left.
"""
import os
import sys


def deb822_stanzas(text):
    stanza, key = {}, None
    for line in text.splitlines() + [""]:
        if line.startswith("#"):
            continue
        if not line.strip():
            if stanza:
                yield stanza
            stanza, key = {}, None
        elif line[0] in " \t" and key:
            stanza[key] += "\n" + line.strip()
        elif ":" in line:
            key, value = line.split(":", 1)
            key = key.strip().lower()
            stanza[key] = value.strip()


def one_line_entries(text):
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        options = {}
        if len(words) > 1 and words[1].startswith("["):
            # "[a=b c=d]" may hold spaces; it ends at the first "]".
            rest = line.split(None, 1)[1]
            inside, after = rest[1:].split("]", 1)
            for option in inside.split():
                if "=" in option:
                    name, value = option.split("=", 1)
                    options[name.lower()] = value
            words = [words[0]] + after.split()
        if len(words) < 3:
            continue
        stanza = {"types": words[0], "uris": words[1], "suites": words[2],
                  "components": " ".join(words[3:])}
        if "signed-by" in options:
            stanza["signed-by"] = options["signed-by"]
        yield stanza


def entries(path):
    if not os.path.isfile(path):  # an unmatched shell pattern
        return []
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return deb822_stanzas(text) if path.endswith(".sources") else one_line_entries(text)


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    codename = sys.argv[1]
    wanted = {codename, codename + "-updates", codename + "-security"}
    seen, out = set(), []
    for path in sys.argv[2:]:
        for stanza in entries(path):
            if stanza.get("enabled", "yes").lower() == "no":
                continue
            if "deb" not in stanza.get("types", "").split():
                continue
            suites = [s for s in stanza.get("suites", "").split() if s in wanted]
            components = stanza.get("components", "").split()
            if not suites or "main" not in components:
                continue
            for uri in stanza.get("uris", "").split():
                for suite in suites:
                    if (uri, suite) in seen:
                        continue
                    seen.add((uri, suite))
                    lines = ["Types: deb-src", f"URIs: {uri}", f"Suites: {suite}",
                             "Components: main"]
                    if "signed-by" in stanza and "\n" not in stanza["signed-by"]:
                        lines.append(f"Signed-By: {stanza['signed-by']}")
                    out.append("\n".join(lines))
    if not out:
        print(f"no Debian {codename} entry in {' '.join(sys.argv[2:]) or 'no file'}", file=sys.stderr)
        return 1
    print("\n\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
