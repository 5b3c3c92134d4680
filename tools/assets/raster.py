"""The renderer the asset drawings are made with: paints (solid, linear and
radial gradients), contour geometry, anti-aliased coverage masks and a
premultiplied RGBA canvas, colour reduction to a small palette, and the SVG
form of a drawing made of filled contours.  Python standard library only, and
deterministic: the same drawing gives the same pixels on every run.
"""

import math

# Paints return premultiplied (r, g, b, a) in 0..1 for a point given in
# drawing units.

def rgb(hexstr, alpha=1.0):
    h = hexstr.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0,
            int(h[4:6], 16) / 255.0, alpha)


def _premul(c):
    return (c[0] * c[3], c[1] * c[3], c[2] * c[3], c[3])


def _ramp(stops, t):
    """Premultiplied colour of a gradient ramp at t (stops sorted by offset)."""
    if t <= stops[0][0]:
        return _premul(stops[0][1])
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            f = 0.0 if t1 == t0 else (t - t0) / (t1 - t0)
            p0, p1 = _premul(c0), _premul(c1)
            return tuple(a + (b - a) * f for a, b in zip(p0, p1))
    return _premul(stops[-1][1])


class Solid:
    def __init__(self, colour):
        self.colour = colour
        self.value = _premul(colour)

    def at(self, x, y):
        return self.value


class Linear:
    def __init__(self, x0, y0, x1, y1, stops):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1
        self.stops = stops
        dx, dy = x1 - x0, y1 - y0
        self.k = 1.0 / (dx * dx + dy * dy)

    def at(self, x, y):
        t = ((x - self.x0) * (self.x1 - self.x0) +
             (y - self.y0) * (self.y1 - self.y0)) * self.k
        return _ramp(self.stops, t)


class Radial:
    """Elliptical radial gradient with axis-aligned radii rx, ry."""

    def __init__(self, cx, cy, rx, ry, stops):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.stops = stops

    def at(self, x, y):
        dx = (x - self.cx) / self.rx
        dy = (y - self.cy) / self.ry
        return _ramp(self.stops, math.sqrt(dx * dx + dy * dy))


def ellipse_pts(cx, cy, rx, ry, n=96, a0=0.0, a1=2 * math.pi):
    """n points round a whole ellipse, or n + 1 along the open arc a0..a1."""
    whole = a1 - a0 >= 2 * math.pi - 1e-9
    return [(cx + rx * math.cos(a0 + (a1 - a0) * i / n), cy + ry * math.sin(a0 + (a1 - a0) * i / n))
            for i in range(n if whole else n + 1)]


def signed_area(pts):
    s = 0.0
    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
        s += x0 * y1 - x1 * y0
    return s / 2.0


def offset_inward(pts, d):
    """Moves every vertex of a smooth closed curve d units inwards."""
    sign = 1.0 if signed_area(pts) > 0 else -1.0
    n = len(pts)
    out = []
    for i in range(n):
        (xa, ya), (xb, yb) = pts[i - 1], pts[(i + 1) % n]
        tx, ty = xb - xa, yb - ya
        ln = math.hypot(tx, ty)
        nx, ny = -ty / ln * sign, tx / ln * sign
        out.append((pts[i][0] + nx * d, pts[i][1] + ny * d))
    return out


def bezier(p0, p1, p2, p3, n=24):
    pts = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        pts.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return pts


def path(start, *segments, n=24):
    """A polyline from cubic segments: each segment is (c1, c2, end)."""
    pts = [start]
    cur = start
    for c1, c2, end in segments:
        pts.extend(bezier(cur, c1, c2, end, n)[1:])
        cur = end
    return pts


def rotate(pts, cx, cy, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in pts]


class Mask:
    def __init__(self, w, h, v=None):
        self.w, self.h = w, h
        self.v = v if v is not None else [0.0] * (w * h)

    def times(self, other):
        return Mask(self.w, self.h, [a * b for a, b in zip(self.v, other.v)])

    def blurred(self, radius):
        """Three passes of a box blur: close to a Gaussian of sigma ~ radius."""
        w, h = self.w, self.h
        v = list(self.v)
        r = max(1, int(round(radius)))
        for _ in range(3):
            v = _box_rows(v, w, h, r)
            v = _transpose(_box_rows(_transpose(v, w, h), h, w, r), h, w)
        return Mask(w, h, v)


def _transpose(v, w, h):
    return [v[y * w + x] for x in range(w) for y in range(h)]


def _box_rows(v, w, h, r):
    out = [0.0] * (w * h)
    k = 1.0 / (2 * r + 1)
    for y in range(h):
        row = v[y * w:(y + 1) * w]
        s = row[0] * (r + 1) + sum(row[min(i, w - 1)] for i in range(1, r + 1))
        base = y * w
        for x in range(w):
            out[base + x] = s * k
            s += row[min(x + r + 1, w - 1)] - row[max(x - r, 0)]
    return out


def fill_mask(contours, w, h, scale=1.0, sub=16):
    """Nonzero-winding coverage of closed polygons: sub scanlines per pixel,
    exact horizontal coverage along each scanline."""
    buckets = {}
    limit = h * sub
    for pts in contours:
        pts = [(x * scale, y * scale) for x, y in pts]
        n = len(pts)
        for i in range(n):
            x0, y0 = pts[i]
            x1, y1 = pts[(i + 1) % n]
            if y0 == y1:
                continue
            d = 1
            if y0 > y1:
                x0, y0, x1, y1, d = x1, y1, x0, y0, -1
            j0 = max(0, math.ceil(y0 * sub - 0.5))
            j1 = min(limit, math.ceil(y1 * sub - 0.5))
            slope = (x1 - x0) / (y1 - y0)
            for j in range(j0, j1):
                ys = (j + 0.5) / sub
                buckets.setdefault(j, []).append((x0 + (ys - y0) * slope, d))
    v = [0.0] * (w * h)
    wt = 1.0 / sub
    for j in sorted(buckets):
        xs = buckets[j]
        xs.sort()
        row = (j // sub) * w
        wind = 0
        for k in range(len(xs) - 1):
            wind += xs[k][1]
            if wind == 0:
                continue
            xa, xb = max(xs[k][0], 0.0), min(xs[k + 1][0], float(w))
            if xb <= xa:
                continue
            ia, ib = int(xa), int(xb)
            if ia == ib:
                v[row + ia] += (xb - xa) * wt
                continue
            v[row + ia] += (ia + 1 - xa) * wt
            for i in range(row + ia + 1, row + ib):
                v[i] += wt
            if ib < w:
                v[row + ib] += (xb - ib) * wt
    return Mask(w, h, [c if c < 1.0 else 1.0 for c in v])


def stroke_mask(pts, width, w, h, scale=1.0, closed=False):
    """Round-capped, round-joined stroke with distance-based anti-aliasing."""
    pts = [(x * scale, y * scale) for x, y in pts]
    hw = width * scale / 2.0
    v = [0.0] * (w * h)
    segs = list(zip(pts, pts[1:] + (pts[:1] if closed else [])))
    for (ax, ay), (bx, by) in segs:
        dx, dy = bx - ax, by - ay
        ll = dx * dx + dy * dy
        xa = max(0, int(math.floor(min(ax, bx) - hw - 1)))
        xb = min(w - 1, int(math.ceil(max(ax, bx) + hw + 1)))
        ya = max(0, int(math.floor(min(ay, by) - hw - 1)))
        yb = min(h - 1, int(math.ceil(max(ay, by) + hw + 1)))
        for py in range(ya, yb + 1):
            cy = py + 0.5
            base = py * w
            for px in range(xa, xb + 1):
                cx = px + 0.5
                if ll > 0:
                    t = ((cx - ax) * dx + (cy - ay) * dy) / ll
                    t = 0.0 if t < 0 else (1.0 if t > 1 else t)
                else:
                    t = 0.0
                ex, ey = cx - (ax + t * dx), cy - (ay + t * dy)
                c = hw + 0.5 - math.sqrt(ex * ex + ey * ey)
                if c > 0:
                    if c > 1:
                        c = 1.0
                    if c > v[base + px]:
                        v[base + px] = c
    if hw < 0.5:
        v = [c * 2 * hw for c in v]
    return Mask(w, h, v)


class Canvas:
    """Premultiplied RGBA in floats; paints are evaluated in drawing units."""

    def __init__(self, w, h, scale=1.0):
        self.w, self.h, self.scale = w, h, scale
        n = w * h
        self.r, self.g, self.b, self.a = [0.0] * n, [0.0] * n, [0.0] * n, [0.0] * n

    def paint(self, mask, paint, opacity=1.0):
        w, s = self.w, self.scale
        solid = paint.value if isinstance(paint, Solid) else None
        for i, c in enumerate(mask.v):
            if c <= 0.0:
                continue
            c *= opacity
            pr, pg, pb, pa = solid if solid else paint.at((i % w + 0.5) / s, (i // w + 0.5) / s)
            k = 1.0 - pa * c
            self.r[i] = pr * c + self.r[i] * k
            self.g[i] = pg * c + self.g[i] * k
            self.b[i] = pb * c + self.b[i] * k
            self.a[i] = pa * c + self.a[i] * k

    def fill(self, contours, paint, opacity=1.0, clip=None):
        m = fill_mask(contours, self.w, self.h, self.scale)
        if clip is not None:
            m = m.times(clip)
        self.paint(m, paint, opacity)
        return m

    def stroke(self, pts, width, paint, opacity=1.0, clip=None, closed=False):
        m = stroke_mask(pts, width, self.w, self.h, self.scale, closed)
        if clip is not None:
            m = m.times(clip)
        self.paint(m, paint, opacity)
        return m

    def pixels(self):
        """Straight-alpha 8-bit (r, g, b, a) tuples, row-major."""
        out = []
        for r, g, b, a in zip(self.r, self.g, self.b, self.a):
            if a <= 1e-6:
                out.append((0, 0, 0, 0))
                continue
            out.append((_byte(r / a), _byte(g / a), _byte(b / a), _byte(a)))
        return out


def _byte(x):
    v = int(x * 255.0 + 0.5)
    return 0 if v < 0 else (255 if v > 255 else v)


def median_cut(colours, n):
    """colours: {rgb: count}.  Returns at most n palette entries; ties are
    broken by value so the result never depends on dict order."""
    boxes = [sorted(colours.items())]
    while len(boxes) < n:
        best, best_score, best_ch = None, -1, 0
        for bi, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for ch in range(3):
                lo = min(c[ch] for c, _ in box)
                hi = max(c[ch] for c, _ in box)
                score = (hi - lo) * math.sqrt(sum(k for _, k in box))
                if score > best_score:
                    best, best_score, best_ch = bi, score, ch
        if best is None or best_score <= 0:
            break
        box = sorted(boxes[best], key=lambda e: (e[0][best_ch], e[0]))
        total = sum(k for _, k in box)
        acc, cut = 0, 1
        for i, (_, k) in enumerate(box):
            acc += k
            if acc * 2 >= total:
                cut = min(max(i + 1, 1), len(box) - 1)
                break
        boxes[best:best + 1] = [box[:cut], box[cut:]]
    pal = []
    for box in boxes:
        t = sum(k for _, k in box)
        pal.append(tuple(int(sum(c[ch] * k for c, k in box) / t + 0.5) for ch in range(3)))
    return sorted(set(pal))


def nearest_index(pal, cache, c):
    i = cache.get(c)
    if i is None:
        best = None
        for j, p in enumerate(pal):
            d = 2 * (c[0] - p[0]) ** 2 + 4 * (c[1] - p[1]) ** 2 + 3 * (c[2] - p[2]) ** 2
            if best is None or d < best:
                best, i = d, j
        cache[c] = i
    return i


def _svg_colour(c):
    return "#%02x%02x%02x" % tuple(_byte(v) for v in c[:3])


def _svg_paint(paint, pid, defs):
    if isinstance(paint, Solid):
        extra = "" if paint.colour[3] >= 1 else ' fill-opacity="%g"' % paint.colour[3]
        return 'fill="%s"%s' % (_svg_colour(paint.colour), extra)
    stops = "".join('<stop offset="%g" stop-color="%s"%s/>' %
                    (t, _svg_colour(c), "" if c[3] >= 1 else ' stop-opacity="%g"' % round(c[3], 3))
                    for t, c in paint.stops)
    if isinstance(paint, Linear):
        defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%g" y1="%g" x2="%g" y2="%g">%s</linearGradient>'
                    % (pid, paint.x0, paint.y0, paint.x1, paint.y1, stops))
    else:
        k = paint.ry / paint.rx
        defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%g" cy="%g" r="%g" '
                    'gradientTransform="translate(0 %g) scale(1 %g)">%s</radialGradient>'
                    % (pid, paint.cx, paint.cy, paint.rx, paint.cy - paint.cy * k, k, stops))
    return 'fill="url(#%s)"' % pid


def _svg_d(contours):
    return " ".join("M" + " ".join("%.2f,%.2f" % p for p in pts) + "Z" for pts in contours)


def svg(size, layers, title):
    """layers: (contours, paint, clip contours or None)."""
    defs, body = [], []
    clips = {}
    for n, (contours, paint, clip) in enumerate(layers):
        attr = _svg_paint(paint, "p%d" % n, defs)
        el = '<path d="%s" %s/>' % (_svg_d(contours), attr)
        if clip is not None:
            key = id(clip)
            if key not in clips:
                clips[key] = "c%d" % len(clips)
                defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (clips[key], _svg_d(clip)))
            el = '<g clip-path="url(#%s)">%s</g>' % (clips[key], el)
        body.append(el)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<title>%s</title>\n<defs>\n%s\n</defs>\n%s\n</svg>\n'
            % (size, size, size, size, title, "\n".join(defs), "\n".join(body)))


def render_layers(layers, size, design=256):
    cv = Canvas(size, size, size / design)
    clip_masks = {}
    for contours, paint, clip in layers:
        cm = None
        if clip is not None:
            cm = clip_masks.get(id(clip))
            if cm is None:
                cm = clip_masks[id(clip)] = fill_mask(clip, size, size, size / design)
        cv.fill(contours, paint, clip=cm)
    return cv
