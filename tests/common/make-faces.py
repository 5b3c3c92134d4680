#!/usr/bin/env python3
"""Makes font files for the font tests and benchmarks from installed TrueType faces.

  make-faces.py wide-blank SOURCE.ttf OUT.ttf FAMILY FACTOR
      SOURCE renamed FAMILY, with the blank FACTOR times as wide.
  make-faces.py copies OUT.ttc COUNT SOURCE.ttf...
      One TrueType collection of COUNT copies of each source, sharing its
      outlines, each under a family of its own ("Copy017 DejaVu Sans"), so
      that fontconfig lists COUNT times as many faces and families.

Only the tables that have to change are rewritten (name, and hmtx and hhea
for the blank); the device metrics table (hdmx), which would keep the old
advance at some sizes, is left out of the wide face.
"""

import struct
import sys


def read_tables(data, at=0):
    version, count = struct.unpack_from(">4sH", data, at)
    tables = {}
    for index in range(count):
        tag, _, offset, length = struct.unpack_from(">4sIII", data, at + 12 + 16 * index)
        tables[tag] = data[offset:offset + length]
    return version, tables


def checksum(table):
    padded = table + b"\0" * (-len(table) % 4)
    return sum(struct.unpack(">%dI" % (len(padded) // 4), padded)) & 0xFFFFFFFF


def directory(version, records):
    """The table directory; records: (tag, checksum, offset, length), sorted."""
    count = len(records)
    power = 1
    while power * 2 <= count:
        power *= 2
    selector = power.bit_length() - 1
    head = struct.pack(">4sHHHH", version, count, power * 16, selector, count * 16 - power * 16)
    return head + b"".join(struct.pack(">4sIII", *record) for record in records)


def name_string(tables, name_id):
    table = tables[b"name"]
    _, count, strings = struct.unpack_from(">HHH", table, 0)
    fallback = None
    for index in range(count):
        platform, encoding, _, nid, length, offset = struct.unpack_from(">6H", table, 6 + 12 * index)
        if nid != name_id:
            continue
        raw = table[strings + offset:strings + offset + length]
        if platform == 3 and encoding in (0, 1):
            return raw.decode("utf-16-be")
        if platform == 1 and encoding == 0:
            fallback = raw.decode("latin-1")
    return fallback or ""


def name_table(family, style):
    names = {1: family, 2: style, 3: family + " " + style, 4: family + " " + style,
             6: (family + "-" + style).replace(" ", "")}
    records = b""
    strings = b""
    for name_id, text in sorted(names.items()):
        raw = text.encode("utf-16-be")
        records += struct.pack(">6H", 3, 1, 0x409, name_id, len(raw), len(strings))
        strings += raw
    return struct.pack(">HHH", 0, len(names), 6 + len(records)) + records + strings


def glyph_of(tables, code):
    cmap = tables[b"cmap"]
    _, count = struct.unpack_from(">HH", cmap, 0)
    for index in range(count):
        platform, encoding, offset = struct.unpack_from(">HHI", cmap, 4 + 8 * index)
        if (platform, encoding) != (3, 1) or struct.unpack_from(">H", cmap, offset)[0] != 4:
            continue
        segments = struct.unpack_from(">H", cmap, offset + 6)[0] // 2
        ends = offset + 14
        starts = ends + 2 * segments + 2
        deltas = starts + 2 * segments
        ranges = deltas + 2 * segments
        for segment in range(segments):
            end, start = (struct.unpack_from(">H", cmap, at + 2 * segment)[0] for at in (ends, starts))
            if start <= code <= end:
                delta = struct.unpack_from(">h", cmap, deltas + 2 * segment)[0]
                range_offset = struct.unpack_from(">H", cmap, ranges + 2 * segment)[0]
                if range_offset == 0:
                    return (code + delta) & 0xFFFF
                at = ranges + 2 * segment + range_offset + 2 * (code - start)
                glyph = struct.unpack_from(">H", cmap, at)[0]
                return (glyph + delta) & 0xFFFF if glyph else 0
    raise SystemExit("no Unicode cmap with U+%04X" % code)


def write_font(path, version, tables):
    tables = dict(tables)
    tables[b"head"] = tables[b"head"][:8] + b"\0\0\0\0" + tables[b"head"][12:]
    tags = sorted(tables)
    offset = 12 + 16 * len(tags)
    records, body = [], b""
    for tag in tags:
        table = tables[tag]
        records.append((tag, checksum(table), offset + len(body), len(table)))
        body += table + b"\0" * (-len(table) % 4)
    data = bytearray(directory(version, records) + body)
    adjustment = (0xB1B0AFBA - checksum(bytes(data))) & 0xFFFFFFFF
    head_at = records[tags.index(b"head")][2]
    struct.pack_into(">I", data, head_at + 8, adjustment)
    with open(path, "wb") as out:
        out.write(data)


def wide_blank(source, out, family, factor):
    with open(source, "rb") as f:
        version, tables = read_tables(f.read())
    glyph = glyph_of(tables, 0x20)
    hhea = bytearray(tables[b"hhea"])
    metrics = struct.unpack_from(">H", hhea, 34)[0]
    if glyph >= metrics:
        raise SystemExit("the blank shares the last advance")
    hmtx = bytearray(tables[b"hmtx"])
    advance = min(0xFFFF, struct.unpack_from(">H", hmtx, 4 * glyph)[0] * factor)
    struct.pack_into(">H", hmtx, 4 * glyph, advance)
    struct.pack_into(">H", hhea, 10, max(advance, struct.unpack_from(">H", hhea, 10)[0]))
    tables[b"hmtx"], tables[b"hhea"] = bytes(hmtx), bytes(hhea)
    tables.pop(b"hdmx", None)
    tables[b"name"] = name_table(family, name_string(tables, 2) or "Regular")
    write_font(out, version, tables)


def copies(out, count, sources):
    faces = []  # (version, shared tables, family, style)
    for source in sources:
        with open(source, "rb") as f:
            version, tables = read_tables(f.read())
        family, style = name_string(tables, 1), name_string(tables, 2) or "Regular"
        tables.pop(b"name")
        faces.append((version, tables, family, style))
    directories_size = sum(12 + 16 * (len(tables) + 1) for _, tables, _, _ in faces) * count
    at = 12 + 4 * len(faces) * count + directories_size
    body, size = [], 0
    shared = []  # per source: {tag: (checksum, offset, length)}
    for _, tables, _, _ in faces:
        placed = {}
        for tag in sorted(tables):
            table = tables[tag]
            placed[tag] = (checksum(table), at + size, len(table))
            body.append(table + b"\0" * (-len(table) % 4))
            size += len(body[-1])
        shared.append(placed)
    directories, offsets, written = [], [], 0
    header_size = 12 + 4 * len(faces) * count
    for copy in range(count):
        for (version, _, family, style), placed in zip(faces, shared):
            name = name_table("Copy%03d %s" % (copy, family), style)
            records = dict(placed)
            records[b"name"] = (checksum(name), at + size, len(name))
            body.append(name + b"\0" * (-len(name) % 4))
            size += len(body[-1])
            offsets.append(header_size + written)
            directories.append(directory(version, [(tag,) + records[tag] for tag in sorted(records)]))
            written += len(directories[-1])
    directories = b"".join(directories)
    assert len(directories) == directories_size
    header = struct.pack(">4sHHI", b"ttcf", 1, 0, len(offsets))
    header += b"".join(struct.pack(">I", offset) for offset in offsets)
    with open(out, "wb") as f:
        f.write(header + directories + b"".join(body))


def main(args):
    if len(args) == 5 and args[0] == "wide-blank":
        wide_blank(args[1], args[2], args[3], int(args[4]))
    elif len(args) >= 4 and args[0] == "copies":
        copies(args[1], int(args[2]), args[3:])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
