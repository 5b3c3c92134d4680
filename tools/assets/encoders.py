"""Encoders for the asset files, written from the formats' specifications:
PNG (RGBA and 4-bit palette), ICO (4 bpp and 32 bpp), GIF89a and baseline
JPEG, and describe(), which reads format and size back from encoded bytes.
Python standard library only; the same pixels give the same bytes on every run.
"""

import math
import struct
import zlib

def _chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)


def _png_filter(rows, bpp):
    """Chooses per row the filter with the smallest sum of absolute values."""
    out = bytearray()
    prev = bytes(len(rows[0]))
    for row in rows:
        cands = []
        n = len(row)
        sub = bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 0xFF for i in range(n))
        up = bytes((row[i] - prev[i]) & 0xFF for i in range(n))
        avg = bytes((row[i] - (((row[i - bpp] if i >= bpp else 0) + prev[i]) >> 1)) & 0xFF for i in range(n))
        pae = bytearray(n)
        for i in range(n):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            pred = a if (pa <= pb and pa <= pc) else (b if pb <= pc else c)
            pae[i] = (row[i] - pred) & 0xFF
        for ftype, data in ((0, bytes(row)), (1, sub), (2, up), (3, avg), (4, bytes(pae))):
            cands.append((sum(x if x < 128 else 256 - x for x in data), ftype, data))
        _, ftype, data = min(cands, key=lambda e: (e[0], e[1]))
        out.append(ftype)
        out += data
        prev = row
    return bytes(out)


def png_rgba(w, h, px):
    rows = [bytes(v for p in px[y * w:(y + 1) * w] for v in p) for y in range(h)]
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr) +
            _chunk(b"IDAT", zlib.compress(_png_filter(rows, 4), 9)) + _chunk(b"IEND", b""))


def png_palette4(w, h, idx, pal, transparent_index):
    rows = []
    for y in range(h):
        r = idx[y * w:(y + 1) * w]
        rows.append(bytes((r[x] << 4) | (r[x + 1] if x + 1 < w else 0) for x in range(0, w, 2)))
    raw = b"".join(b"\x00" + r for r in rows)
    ihdr = struct.pack(">IIBBBBB", w, h, 4, 3, 0, 0, 0)
    plte = b"".join(bytes(c) for c in pal)
    trns = bytes(0 if i == transparent_index else 255 for i in range(transparent_index + 1))
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr) + _chunk(b"PLTE", plte) +
            _chunk(b"tRNS", trns) + _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b""))


def _ico(w, h, colours, bpp, dib):
    entry = struct.pack("<BBBBHHII", w, h, colours, 0, 1, bpp, len(dib), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + dib


def _and_mask(w, h, opaque):
    stride = ((w + 31) // 32) * 4
    out = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if not opaque[y * w + x]:
                row[x >> 3] |= 0x80 >> (x & 7)
        out += row
    return bytes(out)


def ico_4bpp(w, h, idx, pal, transparent_index):
    """Classic 16-colour icon: BITMAPINFOHEADER, 16-entry palette, 4-bit XOR
    bitmap and 1-bit AND mask.  Transparent pixels use a black palette entry
    so that the XOR step leaves the screen untouched."""
    assert len(pal) == 16 and pal[transparent_index] == (0, 0, 0)
    xor_stride = ((w * 4 + 31) // 32) * 4
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(xor_stride)
        for x in range(w):
            row[x >> 1] |= idx[y * w + x] << (0 if x & 1 else 4)
        xor += row
    mask = _and_mask(w, h, [i != transparent_index for i in idx])
    hdr = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in pal)
    return _ico(w, h, 16, 4, hdr + palette + bytes(xor) + mask)


def ico_32bpp(w, h, px):
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        for r, g, b, a in px[y * w:(y + 1) * w]:
            xor += bytes((b, g, r, a))
    mask = _and_mask(w, h, [p[3] > 0 for p in px])
    hdr = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return _ico(w, h, 0, 32, hdr + bytes(xor) + mask)


def gif(w, h, idx, pal):
    bits = max(1, (len(pal) - 1).bit_length())
    size = 1 << bits
    table = b"".join(bytes(c) for c in pal) + bytes(3 * (size - len(pal)))
    mcs = max(2, bits)
    clear, eoi = 1 << mcs, (1 << mcs) + 1
    out = bytearray()
    acc = nacc = 0

    def emit(code, n):
        nonlocal acc, nacc
        acc |= code << nacc
        nacc += n
        while nacc >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nacc -= 8

    codes = {}
    nxt, cs = eoi + 1, mcs + 1
    emit(clear, cs)
    cur = idx[0]
    for k in idx[1:]:
        key = (cur << 8) | k
        c = codes.get(key)
        if c is not None:
            cur = c
            continue
        emit(cur, cs)
        codes[key] = nxt
        if nxt == (1 << cs) and cs < 12:
            cs += 1
        nxt += 1
        if nxt == 4096:
            emit(clear, cs)
            codes, nxt, cs = {}, eoi + 1, mcs + 1
        cur = k
    emit(cur, cs)
    emit(eoi, cs)
    if nacc:
        out.append(acc & 0xFF)
    blocks = bytearray()
    for i in range(0, len(out), 255):
        part = out[i:i + 255]
        blocks.append(len(part))
        blocks += part
    blocks.append(0)
    screen = struct.pack("<HHBBB", w, h, 0x80 | 0x70 | (bits - 1), 0, 0)
    image = b"\x2c" + struct.pack("<HHHHB", 0, 0, w, h, 0)
    return b"GIF89a" + screen + table + image + bytes([mcs]) + bytes(blocks) + b"\x3b"


# Baseline JPEG.

_QY = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55,
       14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29, 51, 87, 80, 62,
       18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
       49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
_QC = [17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
       24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99] + [99] * 32


def _zigzag():
    order = []
    for s in range(15):
        diag = [(u, s - u) for u in range(8) if 0 <= s - u < 8]
        diag.sort(key=(lambda p: p[1]) if s % 2 else (lambda p: p[0]))
        order.extend(v * 8 + u for u, v in diag)
    return order


_ZZ = _zigzag()
_DCT = [[(math.sqrt(0.5) if u == 0 else 1.0) / 2 * math.cos((2 * x + 1) * u * math.pi / 16)
         for x in range(8)] for u in range(8)]


def _huffman_table(freq):
    """Code lengths for the symbols in freq (a list of 256 counts), built and
    length-limited to 16 bits the way the JPEG standard describes, with one
    reserved symbol so no code is all ones.  Returns (bits, values, codes)."""
    f = list(freq) + [1]
    size = [0] * 257
    others = [-1] * 257
    while True:
        v1 = v2 = -1
        for i in range(257):
            if f[i] and (v1 < 0 or f[i] <= f[v1]):
                v1 = i
        for i in range(257):
            if f[i] and i != v1 and (v2 < 0 or f[i] <= f[v2]):
                v2 = i
        if v2 < 0:
            break
        f[v1] += f[v2]
        f[v2] = 0
        size[v1] += 1
        while others[v1] >= 0:
            v1 = others[v1]
            size[v1] += 1
        others[v1] = v2
        size[v2] += 1
        while others[v2] >= 0:
            v2 = others[v2]
            size[v2] += 1
    bits = [0] * 33
    for s in size:
        if s:
            bits[s] += 1
    i = 32
    while i > 16:
        while bits[i] > 0:
            j = i - 2
            while bits[j] == 0:
                j -= 1
            bits[i] -= 2
            bits[i - 1] += 1
            bits[j + 1] += 2
            bits[j] -= 1
        i -= 1
    i = 16
    while bits[i] == 0:
        i -= 1
    bits[i] -= 1
    values = [s for ln in range(1, 33) for s in range(256) if size[s] == ln]
    codes = {}
    code, k = 0, 0
    for ln in range(1, 17):
        for _ in range(bits[ln]):
            codes[values[k]] = (code, ln)
            code += 1
            k += 1
        code <<= 1
    return bits[1:17], values, codes


def jpeg(w, h, px, quality=90):
    scale = 5000 // quality if quality < 50 else 200 - 2 * quality
    tables = [[min(255, max(1, (q * scale + 50) // 100)) for q in t] for t in (_QY, _QC)]
    planes = ([], [], [])
    for r, g, b in px:
        planes[0].append(0.299 * r + 0.587 * g + 0.114 * b - 128)
        planes[1].append(-0.168736 * r - 0.331264 * g + 0.5 * b)
        planes[2].append(0.5 * r - 0.418688 * g - 0.081312 * b)
    symbols = []                      # (table, symbol, extra bits, extra length)
    pred = [0, 0, 0]
    for by in range((h + 7) // 8):
        rows = [min(h - 1, by * 8 + y) * w for y in range(8)]
        for bx in range((w + 7) // 8):
            cols = [min(w - 1, bx * 8 + x) for x in range(8)]
            for comp in range(3):
                plane = planes[comp]
                q = tables[0 if comp == 0 else 1]
                blk = [[plane[r + c] for c in cols] for r in rows]
                tmp = [[sum(m[x] * row[x] for x in range(8)) for m in _DCT] for row in blk]
                coef = [0] * 64
                for v in range(8):
                    mv = _DCT[v]
                    for u in range(8):
                        val = sum(mv[y] * tmp[y][u] for y in range(8)) / q[v * 8 + u]
                        coef[v * 8 + u] = int(math.floor(val + 0.5)) if val >= 0 else -int(math.floor(-val + 0.5))
                zz = [coef[i] for i in _ZZ]
                t = 0 if comp == 0 else 1
                diff = zz[0] - pred[comp]
                pred[comp] = zz[0]
                s = abs(diff).bit_length()
                symbols.append((2 * t, s, diff if diff >= 0 else diff + (1 << s) - 1, s))
                run = 0
                last = max((i for i in range(1, 64) if zz[i]), default=0)
                for i in range(1, last + 1):
                    c = zz[i]
                    if c == 0:
                        run += 1
                        continue
                    while run > 15:
                        symbols.append((2 * t + 1, 0xF0, 0, 0))
                        run -= 16
                    s = abs(c).bit_length()
                    symbols.append((2 * t + 1, (run << 4) | s, c if c >= 0 else c + (1 << s) - 1, s))
                    run = 0
                if last < 63:
                    symbols.append((2 * t + 1, 0x00, 0, 0))
    freqs = [[0] * 256 for _ in range(4)]
    for tab, sym, _, _ in symbols:
        freqs[tab][sym] += 1
    huff = [_huffman_table(f) for f in freqs]

    data = bytearray()
    acc = nacc = 0
    for tab, sym, extra, elen in symbols:
        code, ln = huff[tab][2][sym]
        acc = (acc << ln) | code
        nacc += ln
        if elen:
            acc = (acc << elen) | extra
            nacc += elen
        while nacc >= 8:
            nacc -= 8
            byte = (acc >> nacc) & 0xFF
            data.append(byte)
            if byte == 0xFF:
                data.append(0)
        acc &= (1 << nacc) - 1
    if nacc:
        byte = ((acc << (8 - nacc)) | ((1 << (8 - nacc)) - 1)) & 0xFF
        data.append(byte)
        if byte == 0xFF:
            data.append(0)

    def seg(marker, payload):
        return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload

    out = b"\xff\xd8"
    out += seg(0xE0, b"JFIF\x00\x01\x01\x00" + struct.pack(">HHBB", 1, 1, 0, 0))
    out += seg(0xDB, b"".join(bytes([i]) + bytes(tables[i][k] for k in _ZZ) for i in range(2)))
    out += seg(0xC0, struct.pack(">BHHB", 8, h, w, 3) + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    dht = b""
    for cls_id, tab in ((0x00, 0), (0x10, 1), (0x01, 2), (0x11, 3)):
        bits, values, _ = huff[tab]
        dht += bytes([cls_id]) + bytes(bits) + bytes(values)
    out += seg(0xC4, dht)
    out += seg(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    return out + bytes(data) + b"\xff\xd9"


def describe(name, data):
    """(format, width, height, detail) read back from the encoded bytes."""
    if data.startswith(b"\x89PNG\r\n\x1a\n"):
        w, h, depth, ctype = struct.unpack(">IIBB", data[16:26])
        return "PNG", w, h, "depth %d type %d" % (depth, ctype)
    if data[:4] == b"\x00\x00\x01\x00":
        count = struct.unpack("<H", data[4:6])[0]
        w, h, colours, _, planes, bpp, ln, off = struct.unpack("<BBBBHHII", data[6:22])
        hdr = struct.unpack("<IiiHH", data[off:off + 16])
        assert count == 1 and hdr[0] == 40 and hdr[1] == w and hdr[2] == 2 * h and hdr[4] == bpp
        assert off + ln == len(data)
        return "ICO", w or 256, h or 256, "%d bpp, %d colours" % (bpp, colours)
    if data[:6] == b"GIF89a":
        w, h, packed = struct.unpack("<HHB", data[6:11])
        return "GIF", w, h, "%d palette entries" % (2 << (packed & 7))
    if data[:2] == b"\xff\xd8":
        i = 2
        while i < len(data):
            marker, ln = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
            if marker == 0xC0:
                h, w = struct.unpack(">HH", data[i + 5:i + 9])
                return "JPEG", w, h, "baseline"
            i += 2 + ln
    if data.lstrip().startswith(b"<?xml"):
        import xml.dom.minidom
        root = xml.dom.minidom.parseString(data).documentElement
        return "SVG", int(root.getAttribute("width")), int(root.getAttribute("height")), root.getAttribute("viewBox")
    raise ValueError("%s: unknown format" % name)
