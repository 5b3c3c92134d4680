#!/usr/bin/env python3
"""Checks the application manifest read back from zoridozo.exe:

    check-manifest.py MANIFEST.xml

It must declare Windows 10 and 11 as supported (their supportedOS ID),
Per-Monitor V2 DPI awareness first with the older per-monitor dpiAware
setting as the fallback, a dependency on Common Controls 6.0 and the
asInvoker execution level. Prints one line of what it found; exits 1 with
the first difference.
"""

import sys
import xml.etree.ElementTree as ET

ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def check(root):
    if root.tag != "{%s}assembly" % ASM_V1:
        return "the root is %s, not an asm.v1 assembly" % root.tag
    systems = [
        node.get("Id", "").lower()
        for node in root.iter("{%s}supportedOS" % COMPATIBILITY)
    ]
    if WINDOWS_10_AND_11 not in systems:
        return "no supportedOS for Windows 10 and 11 (found %s)" % systems
    awareness = [node.text or "" for node in root.iter("{%s}dpiAwareness" % SETTINGS_2016)]
    if len(awareness) != 1 or [part.strip() for part in awareness[0].split(",")][0] != "PerMonitorV2":
        return "dpiAwareness is %s, not PerMonitorV2 first" % awareness
    aware = [(node.text or "").strip() for node in root.iter("{%s}dpiAware" % SETTINGS_2005)]
    if aware != ["true/pm"]:
        return "the dpiAware fallback is %s, not true/pm" % aware
    controls = [
        node
        for node in root.iter("{%s}assemblyIdentity" % ASM_V1)
        if node.get("name") == "Microsoft.Windows.Common-Controls"
    ]
    if len(controls) != 1 or not controls[0].get("version", "").startswith("6.0."):
        return "no dependency on Common Controls 6.0"
    if controls[0].get("publicKeyToken") != "6595b64144ccf1df":
        return "Common Controls' public key token is %s" % controls[0].get("publicKeyToken")
    levels = [node.get("level") for node in root.iter("{%s}requestedExecutionLevel" % ASM_V3)]
    if levels != ["asInvoker"]:
        return "the execution level is %s, not asInvoker" % levels
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check-manifest.py MANIFEST.xml")
    try:
        root = ET.parse(sys.argv[1]).getroot()
    except ET.ParseError as error:
        sys.exit("check-manifest.py: the manifest is no XML: %s" % error)
    problem = check(root)
    if problem:
        sys.exit("check-manifest.py: %s" % problem)
    print(
        "manifest: supportedOS Windows 10 and 11, dpiAwareness PerMonitorV2 (dpiAware true/pm), "
        "Common Controls 6.0, asInvoker"
    )


if __name__ == "__main__":
    main()
