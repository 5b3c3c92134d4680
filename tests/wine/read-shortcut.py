#!/usr/bin/env python3
"""Prints what a Windows shortcut (.lnk, the Shell Link format) points to:

    read-shortcut.py FILE.lnk

three lines, "target PATH", "folder PATH" (the working folder) and
"icon PATH,INDEX", each empty after its name when the link has none. The
target is the local path of the link's LinkInfo, which Windows resolves the
link by. Exits 1 with a message when the file is no shell link.
"""

import struct
import sys

HEADER_SIZE = 0x4C
HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80


def read(data):
    if len(data) < HEADER_SIZE or struct.unpack_from("<I", data, 0)[0] != HEADER_SIZE:
        raise ValueError("no shell link header")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    icon_index = struct.unpack_from("<i", data, 0x38)[0]
    offset = HEADER_SIZE
    if flags & HAS_ID_LIST:
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        size, _, info_flags, _, base_offset = struct.unpack_from("<5I", data, offset)
        if info_flags & 1:  # VolumeIDAndLocalBasePath
            start = offset + base_offset
            target = data[start : data.index(b"\0", start)].decode("latin-1")
        offset += size
    strings = {}
    width = 2 if flags & IS_UNICODE else 1
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION):
        if flags & flag:
            count = struct.unpack_from("<H", data, offset)[0]
            raw = data[offset + 2 : offset + 2 + count * width]
            # Some writers (Wine) count the terminating NUL in.
            strings[flag] = raw.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
            offset += 2 + count * width
    return target, strings.get(HAS_WORKING_DIR, ""), strings.get(HAS_ICON_LOCATION, ""), icon_index


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: read-shortcut.py FILE.lnk")
    with open(sys.argv[1], "rb") as stream:
        data = stream.read()
    try:
        target, folder, icon, index = read(data)
    except (ValueError, struct.error) as error:
        sys.exit("read-shortcut.py: %s is no shell link: %s" % (sys.argv[1], error))
    print("target %s" % target)
    print("folder %s" % folder)
    print("icon %s,%d" % (icon, index) if icon else "icon ")


if __name__ == "__main__":
    main()
