#!/usr/bin/env python3
"""Makes the Windows installer (.msi) of a staged Windows install with wixl.

    make-msi.py PRODUCT.json STAGE VERSION OUTPUT.msi

STAGE is the folder that CPack staged (every file the install rules put in
the package, as in the zip); every file in it is installed, each its own
component, so that no file can be left out of the installer. PRODUCT.json
holds what does not change from build to build (cmake/WindowsPackage.cmake
writes it): the product's name, manufacturer and fixed upgrade code, the
program, the icon, the web address and the install folder's name. VERSION
is the product version, four numbers.

The package installs per machine into Program Files, puts a shortcut to the
program in the Start menu (the program's icon, the install folder as its
working folder) and registers the product in Windows' list of installed
programs. A newer version removes an older one before it installs
(a major upgrade under the fixed upgrade code), and a rebuild of the same
version replaces the installed one; an older version refuses to install
over a newer one. Windows Installer compares the first three numbers only.

The .wxs is written beside OUTPUT (OUTPUT with .wxs). Exits non-zero with a
message on stderr when wixl is missing or fails.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

WIX = "http://schemas.microsoft.com/wix/2006/wi"


def identifier(prefix, relative, taken):
    """A unique MSI identifier (letters, digits, "_" and ".", at most 72
    characters) for the file or folder at relative."""
    base = prefix + re.sub(r"[^A-Za-z0-9_.]", "_", relative)
    candidate = base[:72]
    count = 1
    while candidate.lower() in taken:
        count += 1
        suffix = "_%d" % count
        candidate = base[: 72 - len(suffix)] + suffix
    taken.add(candidate.lower())
    return candidate


def upgrade_bounds(version):
    """The first version above every one this replaces, as Windows Installer
    compares them (major.minor.build; the fourth number is ignored)."""
    numbers = [int(part) for part in version.split(".")]
    if len(numbers) != 4 or not (
        numbers[0] < 256 and numbers[1] < 256 and numbers[2] < 65535 and numbers[3] < 65536
    ):
        raise ValueError(
            "version %s is not four numbers within Windows Installer's ranges "
            "(255.255.65534.65535)" % version
        )
    return "%d.%d.%d" % (numbers[0], numbers[1], numbers[2] + 1)


def element(parent, tag, **attributes):
    return ET.SubElement(parent, "{%s}%s" % (WIX, tag), attributes)


def write_wxs(product, stage, version, wxs_path, icon_source):
    """Writes the WiX source; file sources are relative to stage, where wixl
    runs (it does not find absolute ones)."""
    ET.register_namespace("", WIX)
    wix = ET.Element("{%s}Wix" % WIX)
    root = element(
        wix,
        "Product",
        Id="*",
        Name=product["name"],
        Language="1033",
        Version=version,
        Manufacturer=product["manufacturer"],
        UpgradeCode=product["upgrade_code"],
    )
    element(
        root,
        "Package",
        InstallerVersion="500",
        Compressed="yes",
        InstallScope="perMachine",
        Manufacturer=product["manufacturer"],
        Description=product["name"],
        Comments=product["summary"],
    )
    # The major upgrade, written out: wixl's MajorUpgrade cannot take in the
    # same version, so a rebuild of it would be installed beside the first.
    above = upgrade_bounds(version)
    upgrade = element(root, "Upgrade", Id=product["upgrade_code"])
    element(
        upgrade,
        "UpgradeVersion",
        Minimum="0.0.0",
        IncludeMinimum="yes",
        Maximum=above,
        IncludeMaximum="no",
        Property="ZORIDOZO_OLDER_FOUND",
    )
    element(
        upgrade,
        "UpgradeVersion",
        Minimum=above,
        IncludeMinimum="yes",
        OnlyDetect="yes",
        Property="ZORIDOZO_NEWER_FOUND",
    )
    condition = element(
        root,
        "Condition",
        Message="A newer version of %s is already installed." % product["name"],
    )
    condition.text = "NOT ZORIDOZO_NEWER_FOUND"
    sequence = element(root, "InstallExecuteSequence")
    element(sequence, "RemoveExistingProducts", After="InstallValidate")

    element(root, "Media", Id="1", Cabinet="zoridozo.cab", EmbedCab="yes")
    element(root, "Icon", Id="zoridozo.ico", SourceFile=icon_source)
    # The entry in the list of installed programs: its icon and web page;
    # with one feature there is nothing to change, only to repair or remove.
    for name, value in (
        ("ARPPRODUCTICON", "zoridozo.ico"),
        ("ARPURLINFOABOUT", product["web_address"]),
        ("ARPNOMODIFY", "1"),
    ):
        element(root, "Property", Id=name, Value=value)

    target = element(root, "Directory", Id="TARGETDIR", Name="SourceDir")
    program_files = element(target, "Directory", Id="ProgramFiles64Folder")
    install_dir = element(program_files, "Directory", Id="INSTALLDIR", Name=product["folder"])
    element(target, "Directory", Id="ProgramMenuFolder")

    taken = set()
    components = []
    folders = {"": install_dir}
    program_found = False
    for folder, subfolders, files in os.walk(stage):
        subfolders.sort()
        relative_folder = os.path.relpath(folder, stage)
        relative_folder = "" if relative_folder == "." else relative_folder
        parent = folders[relative_folder]
        for name in subfolders:
            relative = os.path.join(relative_folder, name)
            folders[relative] = element(
                parent, "Directory", Id=identifier("d_", relative, taken), Name=name
            )
        for name in sorted(files):
            relative = os.path.join(relative_folder, name)
            if not os.path.isfile(os.path.join(stage, relative)):
                raise ValueError("%s in the stage is not a plain file" % relative)
            file_id = identifier("f_", relative, taken)
            component_id = identifier("c_", relative, taken)
            component = element(parent, "Component", Id=component_id, Guid="*", Win64="yes")
            element(component, "File", Id=file_id, Source=relative.replace(os.sep, "/"), KeyPath="yes")
            components.append(component_id)
            if relative == product["program"]:
                program_found = True
                # Not advertised: a plain link to the program, which starts
                # it without Windows Installer checking the install first.
                element(
                    component,
                    "Shortcut",
                    Id="StartMenuShortcut",
                    Directory="ProgramMenuFolder",
                    Name=product["name"],
                    Description=product["summary"],
                    Target="[#%s]" % file_id,
                    WorkingDirectory="INSTALLDIR",
                    Icon="zoridozo.ico",
                    IconIndex="0",
                )
    if not program_found:
        raise ValueError("the stage %s has no %s" % (stage, product["program"]))

    feature = element(root, "Feature", Id="Complete", Title=product["name"], Level="1")
    for component_id in components:
        element(feature, "ComponentRef", Id=component_id)
    ET.ElementTree(wix).write(wxs_path, encoding="utf-8", xml_declaration=True)
    return len(components)


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: make-msi.py PRODUCT.json STAGE VERSION OUTPUT.msi")
    product_path, stage, version, output = sys.argv[1:]
    with open(product_path, encoding="utf-8") as stream:
        product = json.load(stream)
    stage = os.path.abspath(stage)
    output = os.path.abspath(output)
    wixl = shutil.which("wixl")
    if wixl is None:
        sys.exit("make-msi.py: wixl is not installed (tools/dev setup installs it)")
    wxs_path = os.path.splitext(output)[0] + ".wxs"
    os.makedirs(os.path.dirname(output), exist_ok=True)
    try:
        count = write_wxs(product, stage, version, wxs_path, os.path.relpath(product["icon"], stage))
    except ValueError as error:
        sys.exit("make-msi.py: %s" % error)
    # wixl finds sources relative to its working folder, and takes the
    # architecture from -a (it rejects Package/@Platform).
    result = subprocess.run(
        [wixl, "-a", "x64", "-o", output, wxs_path],
        cwd=stage,
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        text=True,
    )
    # wixl reports the tables it does not write as "unimplemented"; those
    # lines are noise, anything else is kept.
    messages = [line for line in result.stdout.splitlines() if "unimplemented" not in line]
    if result.returncode != 0 or not os.path.isfile(output):
        sys.exit("make-msi.py: wixl failed on %s:\n%s" % (wxs_path, "\n".join(messages)))
    for line in messages:
        print(line, file=sys.stderr)
    print("%s: %d files, version %s" % (os.path.basename(output), count, version))


if __name__ == "__main__":
    main()
