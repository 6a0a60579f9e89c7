#!/usr/bin/env python3
"""Draws every built-in picture of Fourteen as plain-shape SVG under data/.

The engine rasterises SVG with a small renderer that knows paths, basic
shapes, gradients, transforms and opacity, but no text, filters, masks or
clipping, so everything here is built from filled and stroked shapes and all
digits are drawn as stroked glyph paths.

Run from anywhere:  python3 tools/make_art.py
Output is deterministic; rerunning rewrites the same files.
"""

import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

# --------------------------------------------------------------------------
# Small helpers: numbers, colours, svg documents
# --------------------------------------------------------------------------


def n(v):
    """Compact number text: one decimal, no trailing zero."""
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


def hex2rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(x))) for x in c)


def mix(a, b, t):
    ca, cb = hex2rgb(a), hex2rgb(b)
    return rgb2hex([ca[i] + (cb[i] - ca[i]) * t for i in range(3)])


def light(c, t):
    return mix(c, "#ffffff", t)


def dark(c, t):
    """Deepens a colour while keeping its hue (a multiply, not a grey mix)."""
    r, g, b = hex2rgb(c)
    return rgb2hex((r * (1 - t), g * (1 - t) * 0.97, b * (1 - t * 0.85)))


def luma(c):
    r, g, b = hex2rgb(c)
    return 0.299 * r + 0.587 * g + 0.114 * b


class Doc:
    """One SVG document: gradients go to <defs> first (they must precede use)."""

    def __init__(self, w=100, h=100):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.ids = 0

    def add(self, s):
        self.body.append(s)

    def grad_linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        self.ids += 1
        gid = f"g{self.ids}"
        st = "".join(self._stop(*s) for s in stops)
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{pc(x1)}" y1="{pc(y1)}" '
            f'x2="{pc(x2)}" y2="{pc(y2)}">{st}</linearGradient>')
        return f"url(#{gid})"

    def grad_radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None,
                    user=False):
        self.ids += 1
        gid = f"g{self.ids}"
        st = "".join(self._stop(*s) for s in stops)
        u = n2 if user else pc
        f = ""
        if fx is not None:
            f = f' fx="{u(fx)}" fy="{u(fy)}"'
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        self.defs.append(
            f'<radialGradient id="{gid}" cx="{u(cx)}" cy="{u(cy)}" '
            f'r="{u(r)}"{f}{units}>{st}</radialGradient>')
        return f"url(#{gid})"

    @staticmethod
    def _stop(off, col, op=1.0):
        o = "" if op >= 1 else f' stop-opacity="{n2(op)}"'
        return f'<stop offset="{n2(off)}" stop-color="{col}"{o}/>'

    def text(self):
        d = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" '
                f'height="{self.h}" viewBox="0 0 {self.w} {self.h}">'
                f"{d}{''.join(self.body)}</svg>\n")


def pc(v):
    """Box-relative gradient coordinates must be percentages for our
    rasteriser: it reads bare numbers as user units even in bounding-box
    mode."""
    return n(v * 100) + "%"


def n2(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = n2(v) if abs(v) < 10 else n(v)
        out.append(f'{k}="{v}"')
    return " ".join(out)


def path(d, **kw):
    return f'<path d="{d}" {attrs(**kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" {attrs(**kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return (f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" '
            f'{attrs(**kw)}/>')


def rect(x, y, w, h, r=0, **kw):
    rr = f' rx="{n(r)}" ry="{n(r)}"' if r else ""
    return (f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}"{rr} '
            f'{attrs(**kw)}/>')


def group(items, **kw):
    return f"<g {attrs(**kw)}>{''.join(items)}</g>"


def poly_d(pts, closed=True):
    s = "M" + " L".join(f"{n(x)} {n(y)}" for x, y in pts)
    return s + (" Z" if closed else "")


def write(rel, doc_or_text):
    full = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    text = doc_or_text.text() if isinstance(doc_or_text, Doc) else doc_or_text
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


# --------------------------------------------------------------------------
# Geometry: outlines as point lists
# --------------------------------------------------------------------------


def regular(k, r, cx=50, cy=50, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + 360 * i / k)),
             cy + r * math.sin(math.radians(rot + 360 * i / k)))
            for i in range(k)]


def rounded_regular(k, r, rc, cx=50, cy=50, rot=-90, per=10):
    """Regular polygon of outer radius r whose corners are arcs of radius rc."""
    a = r - rc
    pts = []
    for i in range(k):
        th = math.radians(rot + 360 * i / k)
        vx, vy = cx + a * math.cos(th), cy + a * math.sin(th)
        for j in range(per + 1):
            t = th - math.pi / k + 2 * math.pi / k * j / per
            pts.append((vx + rc * math.cos(t), vy + rc * math.sin(t)))
    return pts


def star_pts(k, r_out, r_in, cx=50, cy=50, rot=-90):
    pts = []
    for i in range(2 * k):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180 * i / k)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def chaikin(pts, it=4):
    """Corner cutting: turns any polygon into a soft rounded outline."""
    for _ in range(it):
        out = []
        for i, p in enumerate(pts):
            q = pts[(i + 1) % len(pts)]
            out.append((0.75 * p[0] + 0.25 * q[0], 0.75 * p[1] + 0.25 * q[1]))
            out.append((0.25 * p[0] + 0.75 * q[0], 0.25 * p[1] + 0.75 * q[1]))
        pts = out
    return pts


def polar(fn, cx=50, cy=50, steps=120):
    return [(cx + fn(t) * math.cos(t), cy + fn(t) * math.sin(t))
            for t in (2 * math.pi * i / steps for i in range(steps))]


def superellipse(rx, ry, p, cx=50, cy=50, rot=0, steps=96):
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        c, s = math.cos(t), math.sin(t)
        x = rx * math.copysign(abs(c) ** (2 / p), c)
        y = ry * math.copysign(abs(s) ** (2 / p), s)
        a = math.radians(rot)
        pts.append((cx + x * math.cos(a) - y * math.sin(a),
                    cy + x * math.sin(a) + y * math.cos(a)))
    return pts


def heart_pts(steps=120):
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t)
              - math.cos(4 * t))
        pts.append((x, y))
    return pts


def fit(pts, box=(5, 5, 95, 95), keep_ratio=True):
    """Scales and centres an outline into the given box."""
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    bw, bh = box[2] - box[0], box[3] - box[1]
    sx, sy = bw / (x1 - x0), bh / (y1 - y0)
    if keep_ratio:
        sx = sy = min(sx, sy)
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    return [(cx + (x - mx) * sx, cy + (y - my) * sy) for x, y in pts]


def scale_about(pts, k, cx=50, cy=50):
    return [(cx + (x - cx) * k, cy + (y - cy) * k) for x, y in pts]


def centroid(pts):
    return (sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts))


# --------------------------------------------------------------------------
# Digits: centre-line glyphs in a 6 x 10 box, drawn as thick round strokes
# --------------------------------------------------------------------------

GLYPH = {
    "0": "M3 0 C4.9 0 6 1.9 6 5 C6 8.1 4.9 10 3 10 C1.1 10 0 8.1 0 5 "
         "C0 1.9 1.1 0 3 0 Z",
    "1": "M0.7 2.3 L3.1 0 L3.1 10",
    "2": "M0.3 2.7 C0.6 1 1.7 0 3.1 0 C4.7 0 5.8 1.1 5.8 2.7 "
         "C5.8 4.6 4.1 5.7 0.2 10 L6 10",
    "3": "M0.6 0 L5.6 0 L2.6 3.8 C4.7 3.8 6 5.1 6 6.9 C6 8.8 4.6 10 3 10 "
         "C1.8 10 0.8 9.5 0.1 8.6",
    "4": "M4.4 10 L4.4 0 L0 7 L6.2 7",
    "5": "M5.6 0 L1.1 0 L0.7 4.3 C1.4 3.8 2.2 3.6 3 3.6 C4.8 3.6 6 4.9 6 6.8 "
         "C6 8.7 4.7 10 2.9 10 C1.7 10 0.8 9.5 0.1 8.7",
    "6": "M4.9 0.2 C2.2 1.1 0 3.6 0 6.8 C0 8.7 1.3 10 3 10 C4.7 10 6 8.7 6 6.9 "
         "C6 5.1 4.7 3.9 3 3.9 C1.5 3.9 0.4 4.9 0.1 6.1",
    "7": "M0 0 L6 0 C4.1 2.6 2.8 6 2.4 10",
    "8": "M3 4.6 C1.6 4.6 0.6 3.6 0.6 2.3 C0.6 1 1.6 0 3 0 C4.4 0 5.4 1 5.4 2.3 "
         "C5.4 3.6 4.4 4.6 3 4.6 C1.3 4.6 0 5.8 0 7.3 C0 8.9 1.3 10 3 10 "
         "C4.7 10 6 8.9 6 7.3 C6 5.8 4.7 4.6 3 4.6 Z",
    "9": "M1.1 9.8 C3.8 8.9 6 6.4 6 3.2 C6 1.3 4.7 0 3 0 C1.3 0 0 1.3 0 3.1 "
         "C0 4.9 1.3 6.1 3 6.1 C4.5 6.1 5.6 5.1 5.9 3.9",
    "?": "M0.5 2.5 C0.8 0.9 1.9 0 3.2 0 C4.8 0 5.8 1.1 5.8 2.6 "
         "C5.8 4.6 3.2 4.9 3.2 7.1",
    "+": "M0.4 5 L5.6 5 M3 2.4 L3 7.6",
}
ADVANCE = {"1": 4.2}
GLYPH_SW = 2.5  # stroke width in glyph units: bold at small sizes


def glyph_layer(txt, cx, cy, height, color, sw=GLYPH_SW, extra=0.0,
                gap=1.5, opacity=None):
    """One stroke layer of a text; `extra` widens it (outlines)."""
    s = height / (10 + sw)
    widths = [ADVANCE.get(ch, 6.0) for ch in txt]
    total = sum(widths) + gap * (len(txt) - 1)
    x = cx - total * s / 2
    out = []
    for ch, w in zip(txt, widths):
        tr = f"translate({n2(x)} {n2(cy - 5 * s)}) scale({n2(s)})"
        out.append(path(GLYPH[ch], transform=tr, fill="none", stroke=color,
                        stroke_width=n2(sw + extra), stroke_linecap="round",
                        stroke_linejoin="round", opacity=opacity))
        if ch == "?":
            out.append(circle(0, 0, (sw + extra) / 2, transform=tr + " translate(3.2 9.9)",
                              fill=color, opacity=opacity))
        x += (w + gap) * s
    return "".join(out)


def glyphs(txt, cx, cy, height, fill, outline=None, ow=1.2, shadow=None,
           gap=1.5):
    """Bold digits with an optional outline and drop shadow (all strokes)."""
    out = []
    if shadow:
        out.append(glyph_layer(txt, cx, cy + height * 0.05, height, shadow,
                               extra=2 * ow if outline else 0, gap=gap,
                               opacity=0.35))
    if outline:
        out.append(glyph_layer(txt, cx, cy, height, outline, extra=2 * ow,
                               gap=gap))
    out.append(glyph_layer(txt, cx, cy, height, fill, gap=gap))
    return "".join(out)


# --------------------------------------------------------------------------
# Faces: eyes and mouth over any body, dark ink with a light rim
# --------------------------------------------------------------------------

INK = "#2a1830"
RIM = "#fffaf4"
FACES = ["Smile", "Glad", "Happy", "Sad", "Heartsore", "LvNum"]


class FaceStyle:
    def __init__(self, cx=50, cy=50, k=1.0, sw=1.0, blush=None, rim=3.0):
        self.cx, self.cy, self.k, self.sw = cx, cy, k, sw
        self.blush = blush  # cheek colour or None
        self.rim = rim      # width of the light rim around every mark


def face_parts(name):
    """Marks of one face in the 100-box around (50, 50).

    Each part is (kind, svg-maker) where kind is 'fill' (a filled shape) or a
    stroke width; the caller draws the light rim first, then the ink."""
    eyes_open = [("fill", lambda **k: ellipse(38, 46, 4.6, 6, **k)),
                 ("fill", lambda **k: ellipse(62, 46, 4.6, 6, **k))]
    glints = [circle(36.6, 43.6, 1.7, fill="#ffffff"),
              circle(60.6, 43.6, 1.7, fill="#ffffff")]
    if name == "Smile":
        return eyes_open + [(3.8, "M40.5 58.5 Q50 66.5 59.5 58.5")], glints
    if name == "Glad":
        return (eyes_open
                + [(3.2, "M31.5 35.5 Q37.5 30.5 43.5 34"),
                   (3.2, "M56.5 34 Q62.5 30.5 68.5 35.5"),
                   (3.8, "M37.5 57 Q50 70 62.5 57")]), glints
    if name == "Happy":
        grin = "M35.5 55.5 L64.5 55.5 Q64 72.5 50 72.5 Q36 72.5 35.5 55.5 Z"
        return ([(3.8, "M32 48.5 Q38 40 44 48.5"),
                 (3.8, "M56 48.5 Q62 40 68 48.5"),
                 ("fill", lambda **k: path(grin, stroke_linejoin="round", **k))],
                [path("M41.5 67.5 Q50 61.5 58.5 67.5 Q55 71.4 50 71.4 "
                      "Q45 71.4 41.5 67.5 Z", fill="#ff7d8e")])
    if name == "Sad":
        tear = "M32.5 55 Q36.5 61.5 35.8 63.5 Q35 66.5 32.5 66.5 " \
               "Q30 66.5 29.2 63.5 Q28.5 61.5 32.5 55 Z"
        return ([("fill", lambda **k: ellipse(38, 47.5, 4.2, 5.2, **k)),
                 ("fill", lambda **k: ellipse(62, 47.5, 4.2, 5.2, **k)),
                 (3.2, "M31.5 37.5 L43 34"),
                 (3.2, "M57 34 L68.5 37.5"),
                 (3.8, "M41.5 65 Q50 57.5 58.5 65")],
                [path(tear, fill="#7cc8ff", stroke="#2b5d9c",
                      stroke_width="1.4"),
                 ellipse(31.4, 62.2, 1, 1.6, fill="#ffffff", opacity=0.8)])
    if name == "Heartsore":
        wob = ("M37 64 Q40.5 59.5 44 64 Q47 68.5 50 64 Q53 59.5 56 64 "
               "Q59.5 68.5 63 64")
        return ([("fill", lambda **k: circle(38, 47.5, 6.4, **k)),
                 ("fill", lambda **k: circle(62, 47.5, 6.4, **k)),
                 (3.2, "M30.5 36.5 Q36 37 43 32.5"),
                 (3.2, "M57 32.5 Q64 37 69.5 36.5"),
                 (3.6, wob)],
                [circle(38, 47.5, 4.2, fill="#ffffff"),
                 circle(62, 47.5, 4.2, fill="#ffffff"),
                 circle(39, 48.5, 2.2, fill=INK),
                 circle(61, 48.5, 2.2, fill=INK)])
    raise ValueError(name)


def face_doc(name, st):
    doc = Doc()
    items = []
    if name == "LvNum":
        halo = doc.grad_radial([(0, "#ffffff", 0.92), (0.84, "#ffffff", 0.88),
                                (1, "#ffffff", 0)], cx=50, cy=50, r=31.5,
                               user=True)
        items.append(circle(50, 50, 31.5, fill=halo))
        items.append(circle(50, 50, 27.5, fill="none", stroke="#000000",
                            stroke_width="1", opacity=0.12))
        items.append(circle(50, 50, 26, fill="none", stroke="#ffffff",
                            stroke_width="1.6", opacity=0.9))
        items.append(path("M31 42 Q36 29 50 27.5", fill="none", stroke="#ffffff",
                          stroke_width="3", stroke_linecap="round", opacity=0.9))
    else:
        parts, extras = face_parts(name)
        rim, ink = [], []
        for kind, mk in parts:
            if kind == "fill":
                rim.append(mk(fill=RIM, stroke=RIM,
                              stroke_width=n2(st.rim * 2 / st.k)))
                ink.append(mk(fill=INK))
            else:
                w = kind * st.sw
                common = dict(fill="none", stroke_linecap="round",
                              stroke_linejoin="round")
                rim.append(path(mk, stroke=RIM,
                                stroke_width=n2(w + st.rim * 2 / st.k), **common))
                ink.append(path(mk, stroke=INK, stroke_width=n2(w), **common))
        if st.blush and name in ("Smile", "Glad", "Happy"):
            items += [ellipse(28.5, 57, 5.5, 3.4, fill=st.blush, opacity=0.55),
                      ellipse(71.5, 57, 5.5, 3.4, fill=st.blush, opacity=0.55)]
        items += rim + ink + extras
    if name != "LvNum" and (st.k != 1 or (st.cx, st.cy) != (50, 50)):
        tr = (f"translate({n2(st.cx)} {n2(st.cy)}) scale({n2(st.k)}) "
              f"translate(-50 -50)")
        doc.add(group(items, transform=tr))
    else:
        doc.add("".join(items))
    return doc


# --------------------------------------------------------------------------
# Shared palette: one hue per level, cool and plain up to warm and precious
# --------------------------------------------------------------------------

PALETTE = {
    1: "#a9bdd6",   # pale slate
    2: "#56c3f0",   # sky
    3: "#26bfae",   # teal
    4: "#5cc648",   # green
    5: "#c4dc2e",   # lime
    6: "#ffd43a",   # yellow
    7: "#ff9a1f",   # orange
    8: "#f6493f",   # red
    9: "#ff5fa8",   # pink
    10: "#b45be6",  # violet
    11: "#6b5cff",  # indigo
    12: "#233b9c",  # midnight
    13: "#dfe6f0",  # pearl
    14: "#f7b928",  # gold
}
RAINBOW = ["#ff5a5a", "#ff9f2e", "#ffd93b", "#66d35b", "#38c4f0", "#6b6cff",
           "#c15ae8"]


def sparkle(x, y, r, col="#ffffff", op=1.0):
    """Four-point twinkle."""
    pts = star_pts(4, r, r * 0.28, x, y, rot=-90)
    return path(poly_d(pts), fill=col, opacity=op if op < 1 else None)


# --------------------------------------------------------------------------
# Skin 3: Candy (rounded, glossy, friendly)
# --------------------------------------------------------------------------


def candy_outline(lv):
    if lv == 1:
        return regular(96, 44)
    if lv == 2:
        return superellipse(44, 44, 4.2)
    if lv == 3:
        return fit(superellipse(47, 47, 3.2, rot=45), (4, 4, 96, 96))
    if lv == 4:
        return fit(rounded_regular(5, 50, 16), (4, 5, 96, 94))
    if lv == 5:
        return fit(rounded_regular(6, 50, 13, rot=0), (4, 6, 96, 94))
    if lv == 6:
        return fit(chaikin(star_pts(5, 50, 33), 3), (3, 3, 97, 95))
    if lv == 7:
        return fit(polar(lambda t: 34 + 13 * abs(math.cos(3 * t + math.pi / 2)) ** 0.7,
                         steps=144),
                   (4, 4, 96, 96))
    if lv == 8:
        return fit(heart_pts(), (4, 7, 96, 93))
    if lv == 9:
        return fit(polar(lambda t: 40 + 5 * abs(math.cos(5 * t)) ** 0.6),
                   (4, 4, 96, 96))
    if lv == 10:
        return regular(96, 33)
    if lv == 11:
        return regular(96, 44)
    if lv == 12:
        return fit(chaikin(star_pts(8, 50, 37), 2),
                   (3, 3, 97, 97))
    if lv == 13:
        return fit(polar(lambda t: 41 + 5 * math.cos(12 * t)), (4, 4, 96, 96))
    if lv == 14:
        return regular(96, 38, cy=56)
    raise ValueError(lv)


def candy_body(doc, pts, base, line_w=3.2):
    fill = doc.grad_radial(candy_stops(base), cx=0.38, cy=0.32, r=0.75)
    doc.add(path(poly_d(pts), fill=fill, stroke=dark(base, 0.55),
                 stroke_width=n2(line_w), stroke_linejoin="round"))


def candy_stops(base):
    if base == PALETTE[14]:
        return [(0, "#fffbe0"), (0.3, "#ffe36b"), (0.72, "#ffc22e"),
                (1, "#e8980f")]
    if base == PALETTE[13]:
        return [(0, "#ffffff"), (0.4, "#f1f3fb"), (0.75, "#d8dcf0"),
                (1, "#b9bfe0")]
    return [(0, light(base, 0.55)), (0.35, light(base, 0.18)), (0.78, base),
            (1, dark(base, 0.14))]


def candy_gloss(doc, x=33, y=25, rx=13, ry=6.5, rot=-32, op=0.75):
    doc.add(ellipse(x, y, rx, ry, fill="#ffffff", opacity=op,
                    transform=f"rotate({rot} {x} {y})"))
    doc.add(circle(x + 15, y - 6, 2.6, fill="#ffffff", opacity=op))


def candy_sprinkles(doc, spots, cols):
    for i, (x, y, a) in enumerate(spots):
        c = cols[i % len(cols)]
        doc.add(rect(x - 4, y - 1.4, 8, 2.8, 1.4, fill=c,
                     transform=f"rotate({a} {x} {y})"))


def candy_level(lv):
    base = PALETTE[lv]
    doc = Doc()
    pts = candy_outline(lv)
    if lv == 10:  # wrapped sweet: twisted wrapper ends behind a round body
        for sx in (-1, 1):
            w = [(50 + sx * 26, 50), (50 + sx * 47, 24), (50 + sx * 42, 50),
                 (50 + sx * 47, 76)]
            wf = doc.grad_linear([(0, light(base, 0.45)), (1, dark(base, 0.1))])
            doc.add(path(poly_d(chaikin(w, 2)), fill=wf,
                         stroke=dark(base, 0.5), stroke_width="3",
                         stroke_linejoin="round"))
            for dy in (-10, 0, 10):
                doc.add(path(f"M{n(50 + sx * 31)} {n(50 + dy * 0.3)} "
                             f"L{n(50 + sx * 42)} {n(50 + dy * 1.6)}",
                             stroke=dark(base, 0.35), stroke_width="2",
                             stroke_linecap="round", opacity=0.6))
        pts = regular(96, 35)
    if lv == 14:  # crown above the sweet
        crown = [(24, 28), (22, 7), (36, 17), (50, 3), (64, 17), (78, 7), (76, 28)]
        cf = doc.grad_linear([(0, "#fff1a8"), (1, "#f0a81c")])
        doc.add(path(poly_d(chaikin(crown, 2)), fill=cf, stroke="#8a5200",
                     stroke_width="3", stroke_linejoin="round"))
        for x, y, c in ((22.5, 8.5, "#ff5a78"), (50, 5, "#4fc3ff"),
                        (77.5, 8.5, "#6fdc5a")):
            doc.add(circle(x, y, 3.6, fill=c, stroke="#8a5200",
                           stroke_width="1.5"))
    candy_body(doc, pts, base)
    deco(doc, lv, base)
    return doc


def deco(doc, lv, base):
    line = dark(base, 0.5)
    if lv == 1:
        candy_gloss(doc)
    elif lv == 2:
        candy_gloss(doc, 31, 23)
        # a soft inner rim, like a pressed fruit gum
        doc.add(path(poly_d(superellipse(35, 35, 4.2)), fill="none",
                     stroke=light(base, 0.35), stroke_width="2.2", opacity=0.8))
    elif lv == 3:
        candy_gloss(doc, 36, 24, 11, 5.5)
        for x, y in ((50, 13), (87, 50), (50, 87), (13, 50)):
            doc.add(circle(x, y, 3.2, fill=light(base, 0.6)))
    elif lv == 4:
        candy_gloss(doc, 33, 30, 11, 5.5)
        for a in range(5):
            x = 50 + 33 * math.cos(math.radians(-90 + 72 * a))
            y = 52 + 33 * math.sin(math.radians(-90 + 72 * a))
            doc.add(sparkle(x, y, 4.5, light(base, 0.7)))
    elif lv == 5:
        candy_gloss(doc, 30, 26, 11, 5.5)
        candy_sprinkles(doc, [(24, 66, 30), (50, 84, -10), (76, 66, -40),
                              (80, 33, 70), (57, 15, 15), (20, 44, 80)],
                        ["#ff6f91", "#ffffff", "#5cc7ff", "#ffb638"])
    elif lv == 6:
        candy_gloss(doc, 37, 33, 10, 5)
        doc.add(path(poly_d(fit(chaikin(star_pts(5, 50, 33), 3), (16, 16, 84, 82))),
                     fill="none", stroke=light(base, 0.5), stroke_width="2.2",
                     stroke_dasharray="5 4", opacity=0.9))
    elif lv == 7:
        candy_gloss(doc, 32, 26)
        for i in range(6):
            a = math.radians(-90 + 60 * i)
            doc.add(circle(50 + 38 * math.cos(a), 50 + 38 * math.sin(a), 3.6,
                           fill=light(base, 0.55)))
    elif lv == 8:
        doc.add(ellipse(29, 27, 9, 5.5, fill="#ffffff", opacity=0.75,
                        transform="rotate(-35 29 27)"))
        doc.add(circle(40, 19, 2.4, fill="#ffffff", opacity=0.75))
        for x, y in ((72, 26), (80, 40)):
            doc.add(circle(x, y, 2.6, fill=light(base, 0.5)))
    elif lv == 9:
        candy_gloss(doc, 31, 25)
        candy_sprinkles(doc, [(22, 68, 35), (50, 85, 0), (78, 68, -35),
                              (83, 40, 75), (66, 15, 20), (17, 42, -70),
                              (36, 12, -25)],
                        ["#ffffff", "#ffe45c", "#6ad7ff", "#8cf08a"])
    elif lv == 10:
        candy_gloss(doc, 37, 28, 10, 5)
        doc.add(path("M25 40 Q50 28 75 40", fill="none", stroke=light(base, 0.4),
                     stroke_width="2.4", opacity=0.7, stroke_linecap="round"))
        doc.add(path("M25 62 Q50 74 75 62", fill="none", stroke=dark(base, 0.25),
                     stroke_width="2.4", opacity=0.6, stroke_linecap="round"))
    elif lv == 11:
        # lollipop swirl: soft spiral bands around the face area
        for k in range(3):
            doc.add(path(spiral_d(50, 50, 8 + k * 1.2, 42, 2.2, 120 * k),
                         fill="none", stroke=light(base, 0.55),
                         stroke_width="5", stroke_linecap="round", opacity=0.55))
        candy_gloss(doc, 31, 24)
    elif lv == 12:
        candy_gloss(doc, 33, 27, 11, 5.5)
        for i in range(8):
            a = math.radians(-90 + 45 * i)
            doc.add(circle(50 + 39 * math.cos(a), 50 + 39 * math.sin(a), 3.4,
                           fill="#ffffff", stroke=line, stroke_width="1.2"))
        doc.add(sparkle(76, 22, 5, "#ffffff"))
    elif lv == 13:
        doc.add(circle(50, 50, 32, fill="none", stroke="#ffffff",
                       stroke_width="2", opacity=0.8))
        for i in range(12):
            a = math.radians(15 + 30 * i)
            c = ["#ff9ec4", "#9ee0ff", "#fff09e"][i % 3]
            doc.add(circle(50 + 39.5 * math.cos(a), 50 + 39.5 * math.sin(a), 2.8,
                           fill=c, stroke=line, stroke_width="1"))
        candy_gloss(doc, 33, 27, 11, 5.5, op=0.9)
    elif lv == 14:
        candy_gloss(doc, 34, 36, 11, 5.5, op=0.85)
        doc.add(sparkle(86, 44, 6.5, "#fff6c0"))
        doc.add(sparkle(14, 66, 5, "#fff6c0"))
        doc.add(sparkle(80, 86, 4.5, "#ffffff"))


def spiral_d(cx, cy, r0, r1, turns, start):
    pts = []
    steps = int(48 * turns)
    for i in range(steps + 1):
        t = i / steps
        a = math.radians(start) + 2 * math.pi * turns * t
        r = r0 + (r1 - r0) * t
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly_d(pts, closed=False)


# --------------------------------------------------------------------------
# Skin 1: Gems (faceted cuts, lit from the top left)
# --------------------------------------------------------------------------

LIGHT_DIR = (-0.5, -0.87)


def facet_tone(base, p, q, c):
    """Colour of a facet by how much its outer edge faces the light."""
    ex, ey = q[0] - p[0], q[1] - p[1]
    nx, ny = ey, -ex
    mx, my = (p[0] + q[0]) / 2 - c[0], (p[1] + q[1]) / 2 - c[1]
    if nx * mx + ny * my < 0:
        nx, ny = -nx, -ny
    ln = math.hypot(nx, ny) or 1
    b = -(nx * LIGHT_DIR[0] + ny * LIGHT_DIR[1]) / ln
    return light(base, 0.5 * b) if b > 0 else dark(base, -0.32 * b)


def gem(doc, outer, base, k=0.6, c=None, steps=None, table_fill=None):
    """Outer girdle, a ring of facets, an optional step ring and a table."""
    c = c or centroid(outer)
    line = dark(base, 0.6)
    doc.add(path(poly_d(outer), fill=dark(base, 0.2), stroke=line,
                 stroke_width="3", stroke_linejoin="round"))
    rings = [1.0] + (steps or []) + [k]
    for a, b in zip(rings, rings[1:]):
        po, pi = scale_about(outer, a, *c), scale_about(outer, b, *c)
        for i in range(len(outer)):
            j = (i + 1) % len(outer)
            tone = facet_tone(base, po[i], po[j], c)
            doc.add(path(poly_d([po[i], po[j], pi[j], pi[i]]), fill=tone,
                         stroke=light(base, 0.45), stroke_width="0.8",
                         stroke_opacity="0.55", stroke_linejoin="round"))
    table = scale_about(outer, k, *c)
    tf = table_fill or doc.grad_linear([(0, light(base, 0.5)), (0.55, light(base, 0.15)),
                                        (1, base)], 0.1, 0, 0.8, 1)
    doc.add(path(poly_d(table), fill=tf, stroke=light(base, 0.6),
                 stroke_width="1.2", stroke_linejoin="round"))
    doc.add(path(poly_d(outer), fill="none", stroke=line, stroke_width="3",
                 stroke_linejoin="round"))
    return table


def gem_shine(doc, x, y, r=7):
    doc.add(sparkle(x, y, r, "#ffffff"))
    doc.add(circle(x, y, r * 0.22, fill="#ffffff"))


def gem_level(lv):
    base = PALETTE[lv]
    doc = Doc()
    if lv == 1:  # smooth cabochon, milky
        f = doc.grad_radial([(0, "#ffffff"), (0.3, light(base, 0.45)),
                             (0.8, base), (1, dark(base, 0.2))],
                            cx=0.4, cy=0.32, r=0.72)
        doc.add(ellipse(50, 50, 41, 44, fill=f, stroke=dark(base, 0.6),
                        stroke_width="3"))
        doc.add(ellipse(37, 29, 11, 6, fill="#ffffff", opacity=0.8,
                        transform="rotate(-30 37 29)"))
        doc.add(path("M22 66 Q30 80 46 84", fill="none", stroke="#ffffff",
                     stroke_width="2.4", stroke_linecap="round", opacity=0.5))
        return doc
    if lv == 2:  # princess square with corner-to-corner facets
        outer = [(8, 8), (92, 8), (92, 92), (8, 92)]
        gem(doc, outer, base, 0.62)
        for (x, y) in outer:
            doc.add(path(f"M{x} {y} L{n(50 + (x - 50) * 0.62)} {n(50 + (y - 50) * 0.62)}",
                         stroke=light(base, 0.55), stroke_width="1.4", opacity=0.8))
        gem_shine(doc, 27, 25)
        return doc
    if lv == 3:
        gem(doc, regular(6, 47, rot=-90), base, 0.6)
        gem_shine(doc, 30, 28)
    elif lv == 4:
        gem(doc, fit(regular(5, 50), (4, 4, 96, 94)), base, 0.58, c=(50, 53))
        gem_shine(doc, 33, 30)
    elif lv == 5:  # emerald step cut
        o = [(24, 5), (76, 5), (93, 22), (93, 78), (76, 95), (24, 95), (7, 78), (7, 22)]
        gem(doc, o, base, 0.58, steps=[0.8])
        gem_shine(doc, 28, 27)
    elif lv == 6:
        gem(doc, superellipse(40, 46, 2, steps=16), base, 0.62)
        gem_shine(doc, 32, 26)
    elif lv == 7:  # pear, point up
        pear = fit(teardrop(), (8, 3, 92, 95))
        gem(doc, pear, base, 0.6, c=(50, 56))
        gem_shine(doc, 33, 40)
    elif lv == 8:
        pts = fit([heart_pts(16)[i] for i in range(16)], (4, 8, 96, 92))
        gem(doc, pts, base, 0.6, c=(50, 46))
        gem_shine(doc, 26, 28)
    elif lv == 9:
        gem(doc, [(50, 2), (94, 50), (50, 98), (6, 50)], base, 0.62)
        gem_shine(doc, 36, 30)
    elif lv == 10:
        gem(doc, star_pts(6, 49, 34), base, 0.62)
        gem_shine(doc, 33, 28)
    elif lv == 11:
        brilliant(doc, base, 46)
        gem_shine(doc, 30, 27)
    elif lv == 12:  # cushion set on its point
        gem(doc, superellipse(46, 46, 2.8, rot=45, steps=20), base, 0.6)
        gem_shine(doc, 32, 30)
    elif lv == 13:  # the classic diamond: crown and pavilion
        diamond(doc, base)
    elif lv == 14:  # golden brilliant in a ray setting
        rays = star_pts(16, 49, 38)
        rf = doc.grad_radial([(0, "#fff4b8"), (0.7, "#ffc933"), (1, "#e08f0c")])
        doc.add(path(poly_d(rays), fill=rf, stroke="#8a5200", stroke_width="2.4",
                     stroke_linejoin="round"))
        brilliant(doc, base, 37)
        gem_shine(doc, 33, 31, 8)
        doc.add(sparkle(86, 70, 5, "#fffbe0"))
        doc.add(sparkle(16, 82, 4, "#fffbe0"))
    return doc


def teardrop():
    pts = []
    for i in range(16):
        t = 2 * math.pi * i / 16
        # a circle whose top is pulled into a point
        x, y = math.sin(t), -math.cos(t)
        pull = max(0.0, -y) ** 3
        pts.append((x * (1 - 0.85 * pull), y * (1 + 0.55 * pull)))
    return pts


def brilliant(doc, base, r):
    outer = regular(16, r, rot=-90 + 11.25)
    table = gem(doc, outer, base, 0.58)
    # star facets: points of an eight-point star touching the table
    mids = regular(8, r * 0.78, rot=-90 + 22.5)
    tab8 = regular(8, r * 0.58 / math.cos(math.pi / 16), rot=-90)
    for i in range(8):
        p, q = tab8[i], tab8[(i + 1) % 8]
        doc.add(path(poly_d([p, mids[i], q]), fill="none",
                     stroke=light(base, 0.55), stroke_width="1", opacity=0.7))
    return table


def diamond(doc, base):
    line = dark(base, 0.65)
    top = [(22, 12), (78, 12), (96, 36), (4, 36)]
    bottom = [(4, 36), (96, 36), (50, 96)]
    f = doc.grad_linear([(0, "#ffffff"), (1, "#cfd8ea")])
    doc.add(path(poly_d(top), fill=f, stroke=line, stroke_width="3",
                 stroke_linejoin="round"))
    doc.add(path(poly_d(bottom), fill="#c6d0e6", stroke=line, stroke_width="3",
                 stroke_linejoin="round"))
    tones = ["#ffffff", "#e3e9f6", "#b7c2dc", "#d4dcee", "#9fadcc"]
    xs = [4, 22, 40, 60, 78, 96]
    for i in range(5):
        doc.add(path(poly_d([(xs[i], 36), (xs[i + 1], 36), (50, 96)]),
                     fill=tones[i], stroke="#ffffff", stroke_width="0.8",
                     stroke_opacity="0.8"))
    for i, (x0, x1) in enumerate([(4, 22), (22, 40), (40, 60), (60, 78), (78, 96)]):
        doc.add(path(poly_d([(x0, 36), (x1, 36), ((x0 + x1) / 2, 12)]),
                     fill=["#ffffff", "#f2f5fb", "#e6ebf6", "#dce3f2", "#c9d3ea"][i],
                     stroke="#ffffff", stroke_width="0.8", stroke_opacity="0.9"))
    doc.add(path(poly_d(top), fill="none", stroke=line, stroke_width="3",
                 stroke_linejoin="round"))
    doc.add(path(poly_d([(4, 36), (96, 36), (50, 96)]), fill="none",
                 stroke=line, stroke_width="3", stroke_linejoin="round"))
    doc.add(sparkle(27, 22, 8, "#ffffff"))
    doc.add(sparkle(80, 56, 5, "#ffffff"))


# --------------------------------------------------------------------------
# Skin 2: Planets (small rocky worlds up to a blazing sun)
# --------------------------------------------------------------------------


def band(cx, cy, r, y1, y2):
    """The part of a disc between two heights, as a closed path."""
    def half(y):
        return math.sqrt(max(0.0, r * r - (y - cy) ** 2))
    w1, w2 = half(y1), half(y2)
    return (f"M{n(cx - w1)} {n(y1)} L{n(cx + w1)} {n(y1)} "
            f"A{n(r)} {n(r)} 0 0 1 {n(cx + w2)} {n(y2)} L{n(cx - w2)} {n(y2)} "
            f"A{n(r)} {n(r)} 0 0 1 {n(cx - w1)} {n(y1)} Z")


def blob(rng, x, y, r, k=7):
    pts = [(x + r * (0.65 + 0.35 * rng.random()) * math.cos(2 * math.pi * i / k),
            y + r * (0.65 + 0.35 * rng.random()) * math.sin(2 * math.pi * i / k))
           for i in range(k)]
    return poly_d(chaikin(pts, 3))


def ring(doc, cx, cy, rx, ry, col, w, front, tilt=-14, op=None):
    """Half of a ring ellipse: the back half before the body, the front after."""
    a0, a1 = (0, math.pi) if front else (math.pi, 2 * math.pi)
    pts = []
    for i in range(41):
        t = a0 + (a1 - a0) * i / 40
        x, y = rx * math.cos(t), ry * math.sin(t)
        a = math.radians(tilt)
        pts.append((cx + x * math.cos(a) - y * math.sin(a),
                    cy + x * math.sin(a) + y * math.cos(a)))
    doc.add(path(poly_d(pts, closed=False), fill="none", stroke=col,
                 stroke_width=n2(w), stroke_linecap="round", opacity=op))


def planet_body(doc, cx, cy, r, base, features):
    f = doc.grad_radial([(0, light(base, 0.45)), (0.45, light(base, 0.1)),
                         (1, dark(base, 0.12))], cx=0.35, cy=0.3, r=0.8)
    doc.add(circle(cx, cy, r, fill=f))
    for s in features:
        doc.add(s)
    shade = doc.grad_radial([(0, "#000000", 0), (0.62, "#000000", 0),
                             (1, "#0b0620", 0.42)], cx=0.4, cy=0.34, r=0.72)
    doc.add(circle(cx, cy, r, fill=shade))
    doc.add(path(f"M{n(cx - r * 0.72)} {n(cy - r * 0.3)} "
                 f"A{n(r * 0.8)} {n(r * 0.8)} 0 0 1 {n(cx - r * 0.2)} {n(cy - r * 0.76)}",
                 fill="none", stroke="#ffffff", stroke_width=n2(r * 0.08),
                 stroke_linecap="round", opacity=0.7))
    doc.add(circle(cx, cy, r, fill="none", stroke=dark(base, 0.6),
                   stroke_width="2.6"))


def planet_level(lv):
    import random
    rng = random.Random(1400 + lv)
    base = PALETTE[lv]
    doc = Doc()
    c, R = 50, 44
    F = []
    hi, lo = light(base, 0.35), dark(base, 0.22)
    if lv == 1:  # cratered moon
        for x, y, r in ((30, 34, 7), (66, 28, 5), (72, 62, 8), (36, 70, 6),
                        (56, 82, 4), (20, 56, 4)):
            F += [circle(x, y, r, fill=lo), circle(x - r * 0.2, y - r * 0.25,
                                                  r * 0.7, fill=light(base, 0.05))]
    elif lv == 2:  # ice world: polar caps and cracks
        F += [path(band(c, c, R, c - R, c - R + 15), fill="#ffffff", opacity=0.9),
              path(band(c, c, R, c + R - 12, c + R), fill="#ffffff", opacity=0.9)]
        for d in ("M14 44 L30 48 L38 42 L52 50", "M56 72 L66 64 L84 68",
                  "M62 22 L70 34 L86 38"):
            F.append(path(d, fill="none", stroke="#ffffff", stroke_width="2",
                          stroke_linecap="round", stroke_linejoin="round",
                          opacity=0.85))
    elif lv == 3:  # ocean world with islands
        for x, y, r in ((28, 36, 11), (70, 64, 13), (64, 24, 6), (30, 74, 7)):
            F.append(path(blob(rng, x, y, r), fill="#f4dd8c"))
            F.append(path(blob(rng, x, y, r * 0.62), fill="#7fd36a"))
    elif lv == 4:  # jungle world with clouds
        for x, y, r in ((32, 34, 15), (68, 66, 16), (74, 28, 7)):
            F.append(path(blob(rng, x, y, r, 8), fill=dark(base, 0.3)))
        for d in ("M16 56 Q30 50 44 56", "M52 40 Q66 34 82 42",
                  "M30 84 Q42 80 56 86"):
            F.append(path(d, fill="none", stroke="#ffffff", stroke_width="4.5",
                          stroke_linecap="round", opacity=0.85))
    elif lv == 5:  # gassy lime world with wavy bands
        for i, y in enumerate((20, 36, 58, 78)):
            w = math.sqrt(R * R - (y - c) ** 2) - 5
            x0, step = c - w, 2 * w / 4
            wave = "".join(f" Q{n(x0 + step * (k + 0.5))} {n(y + (4 if k % 2 else -4))} "
                           f"{n(x0 + step * (k + 1))} {n(y)}" for k in range(4))
            F.append(path(f"M{n(x0)} {y}" + wave, fill="none",
                          stroke=hi if i % 2 else lo, stroke_width="6",
                          stroke_linecap="round", opacity=0.8))
    elif lv == 6:  # banded giant
        for y1, y2, col in ((14, 24, lo), (34, 40, hi), (56, 66, lo),
                            (74, 80, hi), (86, 92, lo)):
            F.append(path(band(c, c, R, y1, y2), fill=col))
        F.append(ellipse(66, 61, 7, 4, fill="#fff1c6", stroke=lo,
                         stroke_width="1.5"))
    elif lv == 7:  # ringed world
        R = 31
        ring(doc, c, c, 48, 21, dark(base, 0.35), 7, False)
        ring(doc, c, c, 48, 21, light(base, 0.5), 3, False)
        F.append(path(band(c, c, R, 30, 38), fill=hi))
        F.append(path(band(c, c, R, 66, 74), fill=lo))
    elif lv == 8:  # red world with a small moon
        R = 39
        c = 47
        F += [path("M24 50 Q38 58 52 48 Q62 42 74 52", fill="none", stroke=lo,
                   stroke_width="3.5", stroke_linecap="round"),
              circle(32, 30, 5, fill=lo), circle(62, 74, 6, fill=lo),
              circle(70, 32, 3.5, fill=lo)]
    elif lv == 9:  # bubblegum world with spots
        for x, y, r in ((28, 32, 8), (70, 30, 6), (78, 58, 7), (26, 66, 6),
                        (52, 84, 5), (50, 16, 4)):
            F.append(circle(x, y, r, fill=light(base, 0.55)))
            F.append(circle(x + r * 0.2, y + r * 0.2, r * 0.45, fill=light(base, 0.25)))
    elif lv == 10:  # storm world: bands and a great eye
        for y1, y2, col in ((16, 26, lo), (38, 44, hi), (70, 78, hi), (84, 92, lo)):
            F.append(path(band(c, c, R, y1, y2), fill=col))
        F.append(ellipse(68, 60, 10, 6, fill=light(base, 0.6), stroke=lo,
                         stroke_width="2"))
        F.append(ellipse(68, 60, 4.5, 2.6, fill=lo))
    elif lv == 11:  # two moons on an orbit
        R = 35
        c = 50
        ring(doc, c, c, 47, 16, light(base, 0.4), 1.6, False, tilt=-22, op=0.8)
        F += [path(band(c, c, R, 28, 34), fill=hi), path(band(c, c, R, 62, 70), fill=lo)]
    elif lv == 12:  # night world with city lights and an aurora
        for _ in range(22):
            a, d = rng.random() * 2 * math.pi, R * (0.15 + 0.78 * rng.random())
            x, y = c + d * math.cos(a), c + d * math.sin(a)
            if 30 < x < 70 and 34 < y < 72:
                continue  # keep the middle calm for the face
            F.append(circle(x, y, 0.9 + rng.random() * 1.3, fill="#ffe27a"))
        F.append(path("M18 34 Q50 8 82 34", fill="none", stroke="#5ff2b4",
                      stroke_width="5", stroke_linecap="round", opacity=0.7))
        F.append(path("M24 40 Q50 18 76 40", fill="none", stroke="#b48cff",
                      stroke_width="3", stroke_linecap="round", opacity=0.6))
    elif lv == 13:  # pearl world with a double ring
        R = 30
        for rx, ry, col, w in ((48, 22, "#b9c3de", 4), (40, 18, "#f7d9ff", 3)):
            ring(doc, c, c, rx, ry, col, w, False, tilt=12)
        F.append(path(band(c, c, R, 36, 42), fill="#f7e8ff"))
        F.append(path(band(c, c, R, 62, 66), fill="#cfe8ff"))
    elif lv == 14:  # the sun
        R = 35
        rays = star_pts(14, 49, 38, rot=-90)
        rf = doc.grad_radial([(0, "#fff7c0"), (0.75, "#ffb52e"), (1, "#ff7a1a")])
        doc.add(path(poly_d(chaikin(rays, 1)), fill=rf, stroke="#c4560a",
                     stroke_width="2", stroke_linejoin="round"))
        for x, y, r in ((34, 66, 5), (70, 38, 4), (62, 74, 3)):
            F.append(circle(x, y, r, fill="#ffe37a", opacity=0.9))
        F.append(path("M22 48 Q26 36 34 30", fill="none", stroke="#fff6c8",
                      stroke_width="3", stroke_linecap="round"))
    planet_body(doc, c, c, R, base, F)
    if lv == 7:
        ring(doc, c, c, 48, 21, dark(base, 0.35), 7, True)
        ring(doc, c, c, 48, 21, light(base, 0.5), 3, True)
    elif lv == 8:
        doc.add(circle(84, 16, 8, fill="#c9ccd8", stroke="#5a5d6e",
                       stroke_width="2.2"))
        doc.add(circle(81.5, 14, 2, fill="#a4a8b8"))
    elif lv == 11:
        ring(doc, c, c, 47, 16, light(base, 0.4), 1.6, True, tilt=-22, op=0.8)
        for x, y, r, col in ((10, 62, 6, "#ffd3f0"), (88, 36, 5, "#bff0ff")):
            doc.add(circle(x, y, r, fill=col, stroke=dark(base, 0.5),
                           stroke_width="1.8"))
    elif lv == 13:
        for rx, ry, col, w in ((48, 22, "#b9c3de", 4), (40, 18, "#f7d9ff", 3)):
            ring(doc, c, c, rx, ry, col, w, True, tilt=12)
        doc.add(sparkle(86, 18, 5, "#ffffff"))
    elif lv == 14:
        doc.add(sparkle(84, 84, 5, "#fffbe0"))
    return doc


# --------------------------------------------------------------------------
# Skin 0: Numbers (flat keys with big digits, for telling levels by number)
# --------------------------------------------------------------------------


def number_level(lv):
    base = PALETTE[lv]
    doc = Doc()
    key = superellipse(45, 42, 5, cy=52)
    doc.add(path(poly_d(scale_about(key, 1.0, 50, 50)), fill=dark(base, 0.35)))
    top = superellipse(45, 42, 5, cy=47)
    if lv == 14:
        fill = doc.grad_linear([(0, "#fff3a6"), (0.5, "#ffcf3a"), (1, "#f2a516")])
    elif lv == 13:
        fill = doc.grad_linear([(0, "#ffffff"), (1, "#cdd6e6")])
    else:
        fill = doc.grad_linear([(0, light(base, 0.12)), (1, base)])
    doc.add(path(poly_d(top), fill=fill, stroke=dark(base, 0.55),
                 stroke_width="2.4", stroke_linejoin="round"))
    doc.add(path(poly_d(superellipse(45, 42, 5, cy=52)), fill="none",
                 stroke=dark(base, 0.55), stroke_width="2.4"))
    # richer keys carry a frame: single from 10, double at 14
    if lv >= 10:
        doc.add(path(poly_d(superellipse(38, 35, 5, cy=47)), fill="none",
                     stroke=light(base, 0.55) if lv != 13 else "#9aa6c0",
                     stroke_width="2", opacity=0.9))
    if lv == 14:
        doc.add(path(poly_d(superellipse(34, 31, 5, cy=47)), fill="none",
                     stroke="#b86e00", stroke_width="1.4", opacity=0.7))
    ink_light = luma(base) > 165
    fill_c = "#23203a" if ink_light else "#ffffff"
    rim_c = "#ffffff" if ink_light else dark(base, 0.6)
    doc.add(glyphs(str(lv), 50, 66, 46 if lv < 10 else 42, fill_c,
                   outline=rim_c, ow=1.1))
    return doc


# --------------------------------------------------------------------------
# Skin 4: Flowers (petal rings around a calm middle that holds the face)
# --------------------------------------------------------------------------

# petals per level, their shape, and whether a second, darker ring sits behind
FLOWER = {
    1: (4, "round", False), 2: (5, "round", False), 3: (6, "point", False),
    4: (5, "heart", False), 5: (8, "round", False), 6: (6, "heart", True),
    7: (10, "point", False), 8: (7, "heart", True), 9: (12, "round", True),
    10: (8, "point", True), 11: (14, "point", False), 12: (10, "heart", True),
    13: (16, "round", True), 14: (18, "point", True),
}


def petal_d(shape, r_in, r_out, half_w):
    """One petal pointing up from the middle (50, 50), as a path."""
    y0, y1 = 50 - r_in, 50 - r_out
    mid = (y0 + y1) / 2
    if shape == "round":
        return (f"M50 {n(y0)} C{n(50 + half_w * 1.35)} {n(mid + 4)} "
                f"{n(50 + half_w)} {n(y1)} 50 {n(y1)} "
                f"C{n(50 - half_w)} {n(y1)} {n(50 - half_w * 1.35)} {n(mid + 4)} "
                f"50 {n(y0)} Z")
    if shape == "point":
        return (f"M50 {n(y0)} Q{n(50 + half_w * 1.5)} {n(mid)} 50 {n(y1)} "
                f"Q{n(50 - half_w * 1.5)} {n(mid)} 50 {n(y0)} Z")
    # heart: a notch at the tip
    return (f"M50 {n(y0)} C{n(50 + half_w * 1.4)} {n(mid + 2)} "
            f"{n(50 + half_w * 1.1)} {n(y1 - 2)} {n(50 + half_w * 0.45)} {n(y1)} "
            f"Q50 {n(y1 - 1)} 50 {n(y1 + 5)} Q50 {n(y1 - 1)} "
            f"{n(50 - half_w * 0.45)} {n(y1)} "
            f"C{n(50 - half_w * 1.1)} {n(y1 - 2)} {n(50 - half_w * 1.4)} {n(mid + 2)} "
            f"50 {n(y0)} Z")


def petal_ring(doc, k, shape, r_in, r_out, fill, line, rot=0, vein=None):
    half_w = min(15.0, 0.5 * 2 * math.pi * (r_in + r_out) / 2 / k * 1.05)
    d = petal_d(shape, r_in, r_out, half_w)
    for i in range(k):
        a = rot + 360 * i / k
        doc.add(path(d, fill=fill, stroke=line, stroke_width="2.2",
                     stroke_linejoin="round", transform=f"rotate({n(a)} 50 50)"))
        if vein:
            doc.add(path(f"M50 {n(50 - r_in - 3)} L50 {n(50 - r_out + 7)}",
                         stroke=vein, stroke_width="1.8", stroke_linecap="round",
                         opacity=0.7, transform=f"rotate({n(a)} 50 50)"))


def flower_level(lv):
    base = PALETTE[lv]
    doc = Doc()
    k, shape, back = FLOWER[lv]
    line = dark(base, 0.5)
    if lv >= 12:  # leaves peek out between the petals
        for a in (35, 155, 275):
            doc.add(path("M50 50 Q64 22 50 3 Q36 22 50 50 Z", fill="#4fae4a",
                         stroke="#24602a", stroke_width="2",
                         transform=f"rotate({a} 50 50)"))
    if back:
        petal_ring(doc, k, shape, 20, 47, dark(base, 0.18), line, rot=180 / k)
    r_out = 44 if back else 47
    petal_ring(doc, k, shape, 18, r_out, light(base, 0.12), line,
               vein=light(base, 0.55))
    # the middle: a soft disc that carries the face
    mid = "#fff3c4" if lv != 14 else "#fff8dc"
    f = doc.grad_radial([(0, "#ffffff"), (0.7, mid), (1, light(base, 0.35))])
    doc.add(circle(50, 50, 27, fill=f, stroke=line, stroke_width="2.4"))
    dots = 6 + lv
    for i in range(dots):
        a = math.radians(360 * i / dots)
        doc.add(circle(50 + 23.5 * math.cos(a), 50 + 23.5 * math.sin(a), 1.3,
                       fill=dark(base, 0.25), opacity=0.6))
    if lv == 14:
        for x, y, r in ((12, 14, 6), (88, 20, 5), (86, 88, 4.5)):
            doc.add(sparkle(x, y, r, "#fff6c0"))
    return doc


# --------------------------------------------------------------------------
# Skin 5: Neon (glowing signs on a dark tile)
# --------------------------------------------------------------------------

def neon_shape(lv):
    """Outline of a level's sign, as point lists (several for rings)."""
    if lv == 1:
        return [regular(64, 33)]
    if lv == 2:
        return [regular(3, 40, cy=56)]
    if lv == 3:
        return [regular(4, 40, rot=-45)]
    if lv == 4:
        return [regular(5, 39, cy=53)]
    if lv == 5:
        return [regular(6, 39)]
    if lv == 6:
        return [star_pts(5, 42, 22, cy=53)]
    if lv == 7:
        return [regular(4, 42), regular(4, 30)]
    if lv == 8:
        return [fit(heart_pts(64), (12, 16, 88, 86))]
    if lv == 9:
        return [star_pts(6, 42, 26)]
    if lv == 10:
        return [regular(8, 41, rot=-67.5), regular(8, 31, rot=-67.5)]
    if lv == 11:
        return [star_pts(8, 42, 30)]
    if lv == 12:
        return [regular(64, 41), regular(64, 33), regular(64, 25)]
    if lv == 13:
        return [polar(lambda t: 36 + 6 * math.cos(10 * t), steps=160)]
    if lv == 14:
        return [star_pts(5, 30, 14, cy=58),
                [(18, 34), (18, 12), (34, 24), (50, 8), (66, 24), (82, 12), (82, 34)]]
    raise ValueError(lv)


def neon_level(lv):
    col = light(PALETTE[lv], 0.15) if lv != 12 else "#5b7bff"
    doc = Doc()
    tile = doc.grad_linear([(0, "#23204a"), (1, "#110f26")])
    doc.add(rect(3, 3, 94, 94, 20, fill=tile, stroke="#3b3670", stroke_width="2"))
    shapes = neon_shape(lv)
    for i, pts in enumerate(shapes):
        closed = not (lv == 14 and i == 1)
        d = poly_d(pts, closed)
        # glow: wide faint strokes under a bright core
        for w, op in ((11, 0.12), (7, 0.25), (4.2, 0.9)):
            doc.add(path(d, fill="none", stroke=col, stroke_width=n2(w),
                         stroke_linejoin="round", stroke_linecap="round", opacity=op))
        doc.add(path(d, fill="none", stroke=light(col, 0.75), stroke_width="1.4",
                     stroke_linejoin="round", stroke_linecap="round"))
    # little sparks on the tile's rim, more for higher signs
    for i in range(lv // 3):
        a = math.radians(-135 + 67 * i)
        doc.add(circle(50 + 45 * math.cos(a) * 0.93, 50 + 45 * math.sin(a) * 0.93,
                       1.6, fill=light(col, 0.6)))
    return doc


# --------------------------------------------------------------------------
# Skin 6: Slimes (friendly jelly blobs that grow hats and horns)
# --------------------------------------------------------------------------

def slime_body_d(lv):
    top = 20 - min(lv, 10) * 0.6   # higher slimes stand taller
    wide = 42 + (lv % 3)
    drips = "".join(
        f" Q{n(50 + wide - 10 - 20 * j)} {n(97 if j % 2 else 90)} "
        f"{n(50 + wide - 20 - 20 * j)} 90"
        for j in range(int(wide * 2 / 20) - 1))
    return (f"M{n(50 - wide)} 86 C{n(50 - wide)} {n(top + 12)} {n(50 - 22)} {n(top)} 50 {n(top)} "
            f"C{n(50 + 22)} {n(top)} {n(50 + wide)} {n(top + 12)} {n(50 + wide)} 86 "
            f"Q{n(50 + wide)} 90 {n(50 + wide - 6)} 90" + drips +
            f" L{n(50 - wide + 6)} 90 Q{n(50 - wide)} 90 {n(50 - wide)} 86 Z")


def slime_hat(doc, lv, base):
    line = dark(base, 0.55)
    if lv == 3:  # a sprout
        doc.add(path("M50 16 L50 7", stroke="#2f7a2a", stroke_width="2.6",
                     stroke_linecap="round"))
        doc.add(path("M50 8 Q58 0 66 5 Q58 12 50 8 Z", fill="#6fd35a",
                     stroke="#2f7a2a", stroke_width="1.8"))
    elif lv == 5:  # antennae
        for sx in (-1, 1):
            doc.add(path(f"M{50 + sx * 10} 17 Q{50 + sx * 14} 8 {50 + sx * 19} 5",
                         fill="none", stroke=line, stroke_width="2.6",
                         stroke_linecap="round"))
            doc.add(circle(50 + sx * 19, 5, 3.6, fill=light(base, 0.5), stroke=line,
                           stroke_width="1.6"))
    elif lv in (7, 8):  # little horns
        for sx in (-1, 1):
            doc.add(path(f"M{50 + sx * 14} 18 Q{50 + sx * 22} 4 {50 + sx * 26} 6 "
                         f"Q{50 + sx * 24} 14 {50 + sx * 22} 22 Z",
                         fill="#fff1d6", stroke=line, stroke_width="1.8",
                         stroke_linejoin="round"))
    elif lv == 9:  # a bow
        doc.add(path("M50 14 L36 6 L36 22 Z M50 14 L64 6 L64 22 Z", fill="#ffffff",
                     stroke=line, stroke_width="1.8", stroke_linejoin="round"))
        doc.add(circle(50, 14, 3.6, fill="#ffffff", stroke=line, stroke_width="1.6"))
    elif lv == 11:  # a pointed hat with a star
        doc.add(path("M34 18 L54 0 L64 17 Z", fill="#3b2d7a", stroke="#1c1440",
                     stroke_width="2", stroke_linejoin="round"))
        doc.add(path(poly_d(star_pts(5, 4, 1.8, 52, 9)), fill="#ffe27a"))
    elif lv == 12:  # a top hat
        doc.add(rect(36, 2, 28, 14, 2, fill="#2a2440", stroke="#120e22",
                     stroke_width="1.8"))
        doc.add(rect(29, 14, 42, 5, 2.5, fill="#2a2440", stroke="#120e22",
                     stroke_width="1.8"))
        doc.add(rect(36, 10, 28, 3, 0, fill="#ff5f7e"))
    elif lv == 13:  # a halo
        doc.add(ellipse(50, 6, 17, 4.5, fill="none", stroke="#fff3a0",
                        stroke_width="3.4"))
    elif lv == 14:  # a crown
        crown = [(30, 20), (28, 4), (40, 12), (50, 1), (60, 12), (72, 4), (70, 20)]
        cf = doc.grad_linear([(0, "#fff1a8"), (1, "#f0a81c")])
        doc.add(path(poly_d(crown), fill=cf, stroke="#8a5200", stroke_width="2.2",
                     stroke_linejoin="round"))
        for x, y, c in ((28, 5, "#ff5a78"), (50, 2.5, "#4fc3ff"), (72, 5, "#6fdc5a")):
            doc.add(circle(x, y, 2.6, fill=c, stroke="#8a5200", stroke_width="1.2"))


def slime_level(lv):
    base = PALETTE[lv]
    doc = Doc()
    doc.add(ellipse(50, 93, 40, 4.5, fill="#000000", opacity=0.15))
    f = doc.grad_radial([(0, light(base, 0.6)), (0.5, light(base, 0.15)),
                         (1, dark(base, 0.18))], cx=0.38, cy=0.3, r=0.8)
    doc.add(path(slime_body_d(lv), fill=f, stroke=dark(base, 0.55),
                 stroke_width="3", stroke_linejoin="round"))
    doc.add(ellipse(31, 34, 8, 4.5, fill="#ffffff", opacity=0.8,
                    transform="rotate(-35 31 34)"))
    doc.add(circle(40, 27, 2.2, fill="#ffffff", opacity=0.8))
    if lv in (4, 6, 10):  # bubbles inside the jelly
        for x, y, r in ((72, 40, 3.5), (78, 56, 2.4), (24, 70, 2.8)):
            doc.add(circle(x, y, r, fill="none", stroke=light(base, 0.6),
                           stroke_width="1.4", opacity=0.8))
    if lv in (2, 8, 12):  # spots
        for x, y, r in ((74, 36, 4), (80, 60, 3), (22, 62, 3.5)):
            doc.add(circle(x, y, r, fill=dark(base, 0.15), opacity=0.6))
    slime_hat(doc, lv, base)
    if lv == 14:
        doc.add(sparkle(88, 30, 5, "#fff6c0"))
        doc.add(sparkle(12, 44, 4, "#fff6c0"))
    return doc


# --------------------------------------------------------------------------
# Skin 7: Frost (ice crystals branching more with every level)
# --------------------------------------------------------------------------

def frost_arm(doc, length, branches, col, w, rot):
    items = [path(f"M50 50 L50 {n(50 - length)}", stroke=col, stroke_width=n2(w),
                  stroke_linecap="round")]
    for j in range(branches):
        y = 50 - length * (0.45 + 0.5 * j / max(1, branches))
        b = length * (0.34 - 0.12 * j / max(1, branches))
        for sx in (-1, 1):
            items.append(path(f"M50 {n(y)} L{n(50 + sx * b * 0.8)} {n(y - b * 0.6)}",
                              stroke=col, stroke_width=n2(w * 0.75),
                              stroke_linecap="round"))
    doc.add(group(items, transform=f"rotate({n(rot)} 50 50)"))


def frost_level(lv):
    base = PALETTE[lv]
    ice = mix(base, "#ffffff", 0.35) if lv not in (13, 14) else (
        "#eaf2ff" if lv == 13 else "#ffd75e")
    line = dark(base, 0.5) if lv != 13 else "#7c8bb4"
    doc = Doc()
    arms = 6 if lv != 1 else 0
    length = 36 + min(lv, 12) * 1.0
    branches = max(0, (lv - 1) // 3)
    if arms:
        for i in range(arms):  # a dark edge under the light crystal keeps it clear on white
            frost_arm(doc, length, branches, line, 8.5, 60 * i)
        for i in range(arms):
            frost_arm(doc, length, branches, ice, 5, 60 * i)
        if lv >= 9:  # fine arms between the main ones
            for i in range(6):
                frost_arm(doc, length * 0.62, 0, line, 5.2, 30 + 60 * i)
                frost_arm(doc, length * 0.62, 0, light(ice, 0.3), 2.6, 30 + 60 * i)
    r = 36 if lv == 1 else 30  # the bare cube is a little larger
    plate = regular(6, r, rot=0)
    f = doc.grad_linear([(0, "#ffffff"), (0.6, light(ice, 0.35)), (1, ice)], 0.2, 0, 0.8, 1)
    doc.add(path(poly_d(plate), fill=f, stroke=line, stroke_width="2.6",
                 stroke_linejoin="round"))
    doc.add(path(poly_d(regular(6, r - 6, rot=0)), fill="none", stroke="#ffffff",
                 stroke_width="1.4", opacity=0.8))
    if lv == 1:  # an ice cube's shine
        doc.add(path("M32 36 L40 28", stroke="#ffffff", stroke_width="3",
                     stroke_linecap="round"))
    if lv >= 13:
        doc.add(sparkle(84, 16, 6, "#ffffff"))
        doc.add(sparkle(14, 82, 5, "#ffffff"))
    return doc


# --------------------------------------------------------------------------
# Skin 8: Bubbles (soap bubbles that gather smaller ones and a rainbow sheen)
# --------------------------------------------------------------------------

def bubble_body(doc, base, cx=50, cy=52, r=40, rim=None):
    """A round bubble: light where the light falls, the level's colour toward its dark rim."""
    f = doc.grad_radial([(0, light(base, 0.7)), (0.55, light(base, 0.25)), (0.9, base),
                         (1, dark(base, 0.15))], 0.4, 0.36, 0.62)
    doc.add(circle(cx, cy, r, fill=f, stroke=rim or dark(base, 0.5), stroke_width="2.6"))


def bubble_level(lv):
    base = PALETTE[lv]
    doc = Doc()
    # small bubbles clinging to the upper rim: one more for each level up to seven
    for i in range(min(lv - 1, 7)):
        a = math.radians(-160 + 140 * i / 6) if lv > 2 else math.radians(-40)
        rr = 5.5 + (i % 3) * 1.6
        x, y = 50 + 43 * math.cos(a), 52 + 43 * math.sin(a)
        doc.add(circle(x, y, rr, fill=light(base, 0.55), stroke=dark(base, 0.45),
                       stroke_width="1.6"))
        doc.add(circle(x - rr * 0.35, y - rr * 0.35, rr * 0.3, fill="#ffffff", opacity=0.85))
    bubble_body(doc, base)
    if lv >= 8:  # a rainbow sheen along the lower rim, wider for the higher levels
        g = doc.grad_linear([(i / 6, c) for i, c in enumerate(RAINBOW)], 0, 0, 1, 0)
        doc.add(path("M18 62 A34 34 0 0 0 82 62", fill="none", stroke=g,
                      stroke_width=n2(2.4 + (lv - 8) * 0.5), stroke_linecap="round", opacity=0.75))
    if lv >= 11:  # a second, inner ring
        doc.add(circle(50, 52, 33, fill="none", stroke=light(base, 0.6), stroke_width="1.4",
                       opacity=0.8))
    candy_gloss(doc, 33, 30, 11, 5.5, op=0.8)
    if lv >= 13:
        doc.add(sparkle(86, 84, 6, "#ffffff"))
        doc.add(sparkle(14, 86, 5, "#ffffff" if lv == 13 else "#fff3a6"))
    return doc


# --------------------------------------------------------------------------
# Level 15: the overflow piece, a rainbow burst with a calm middle
# --------------------------------------------------------------------------


def rainbow_wedges(doc, r_out, r_in, k, rot=0, pointy=True):
    for i in range(k):
        a0 = math.radians(rot + 360 * i / k)
        a1 = math.radians(rot + 360 * (i + 1) / k)
        am = (a0 + a1) / 2
        ro = r_out
        pts = [(50 + r_in * math.cos(a0), 50 + r_in * math.sin(a0))]
        if pointy:
            pts.append((50 + ro * math.cos(am), 50 + ro * math.sin(am)))
        else:
            pts += [(50 + ro * math.cos(a0), 50 + ro * math.sin(a0)),
                    (50 + ro * math.cos(a1), 50 + ro * math.sin(a1))]
        pts.append((50 + r_in * math.cos(a1), 50 + r_in * math.sin(a1)))
        doc.add(path(poly_d(pts), fill=RAINBOW[i % len(RAINBOW)],
                     stroke="#3a2050", stroke_width="1.6", stroke_linejoin="round"))


def calm_plate(doc, r, edge="#3a2050"):
    f = doc.grad_radial([(0, "#ffffff"), (0.8, "#fbf7ff"), (1, "#e8dcf6")])
    doc.add(circle(50, 50, r, fill=f, stroke=edge, stroke_width="2.4"))
    doc.add(path(f"M{n(50 - r * 0.7)} {n(50 - r * 0.25)} "
                 f"A{n(r * 0.78)} {n(r * 0.78)} 0 0 1 {n(50 - r * 0.2)} {n(50 - r * 0.74)}",
                 fill="none", stroke="#ffffff", stroke_width="2.6",
                 stroke_linecap="round"))


def overflow_level(skin):
    doc = Doc()
    if skin == 0:  # rainbow key
        k = len(RAINBOW)
        doc.add(path(poly_d(superellipse(45, 42, 5, cy=52)), fill="#3a2050"))
        g = doc.grad_linear([(i / (k - 1), c) for i, c in enumerate(RAINBOW)],
                            0, 0, 1, 1)
        doc.add(path(poly_d(superellipse(45, 42, 5, cy=47)), fill=g,
                     stroke="#3a2050", stroke_width="2.4"))
        calm_plate(doc, 28)
        doc.add(sparkle(16, 16, 6))
        doc.add(sparkle(85, 80, 5))
    elif skin == 1:  # prism star
        rainbow_wedges(doc, 49, 26, 14, rot=-90)
        calm_plate(doc, 30)
        gem_shine(doc, 38, 32, 6)
    elif skin == 2:  # supernova
        g = doc.grad_radial([(0, "#ffffff", 0.9), (0.6, "#ffb0f0", 0.5),
                             (1, "#6b6cff", 0)])
        doc.add(circle(50, 50, 49, fill=g))
        rainbow_wedges(doc, 47, 30, 21, rot=-90)
        calm_plate(doc, 31)
    elif skin == 4:  # rainbow blossom
        for i in range(14):
            doc.add(path(petal_d("round", 20, 48, 11), fill=RAINBOW[i % 7],
                         stroke="#3a2050", stroke_width="1.8",
                         transform=f"rotate({n(360 * i / 14)} 50 50)"))
        calm_plate(doc, 29)
    elif skin == 5:  # rainbow neon rings
        doc.add(rect(3, 3, 94, 94, 20, fill="#15122e", stroke="#3b3670",
                     stroke_width="2"))
        for i, r in enumerate((43, 38, 33)):
            for w, op in ((7, 0.3), (3.4, 1)):
                doc.add(circle(50, 50, r, fill="none", stroke=RAINBOW[(i * 2) % 7],
                               stroke_width=n2(w), opacity=op if op < 1 else None))
        calm_plate(doc, 27)
    elif skin == 6:  # rainbow jelly
        bands = [light(c, 0.1) for c in RAINBOW]
        g = doc.grad_linear([(i / 6, c) for i, c in enumerate(bands)], 0, 0, 1, 1)
        doc.add(path(slime_body_d(10), fill=g, stroke="#3a2050", stroke_width="3",
                     stroke_linejoin="round"))
        calm_plate(doc, 26)
        doc.add(sparkle(84, 22, 6))
    elif skin == 7:  # rainbow crystal
        for i in range(6):
            frost_arm(doc, 46, 3, "#3a2050", 8.5, 60 * i)
            frost_arm(doc, 46, 3, RAINBOW[i], 5, 60 * i)
        calm_plate(doc, 28)
    elif skin == 8:  # rainbow bubble
        g = doc.grad_linear([(i / 6, c) for i, c in enumerate(RAINBOW)], 0, 0, 1, 1)
        doc.add(circle(50, 50, 46, fill=g, stroke="#3a2050", stroke_width="2.6"))
        calm_plate(doc, 30)
        candy_gloss(doc, 24, 22, 9, 4.5, op=0.85)
    else:  # rainbow swirl sweet
        for i in range(14):
            a0 = math.radians(-90 + 360 * i / 14)
            a1 = math.radians(-90 + 360 * (i + 1) / 14)
            pts = [(50, 50)]
            for t in range(7):
                a = a0 + (a1 - a0) * t / 6
                pts.append((50 + 46 * math.cos(a), 50 + 46 * math.sin(a)))
            doc.add(path(poly_d(pts), fill=RAINBOW[i % 7]))
        doc.add(circle(50, 50, 46, fill="none", stroke="#3a2050", stroke_width="3"))
        calm_plate(doc, 30)
        candy_gloss(doc, 26, 20, 9, 4.5, op=0.8)
    return doc


# --------------------------------------------------------------------------
# Board cells: a light tray, drawn in whites and greys so it can be tinted
# --------------------------------------------------------------------------


def cell_base(doc, top="#f3f4f6", bottom="#fdfdfe", frame="#e4e6ea",
              edge="#cfd2d8"):
    doc.add(rect(1, 1, 98, 98, 14, fill=frame, stroke=edge, stroke_width="1.5"))
    g = doc.grad_linear([(0, top), (1, bottom)])
    doc.add(rect(6, 6, 88, 88, 11, fill=g))
    # the tray's lower inner lip catches light, the upper one is in shade
    doc.add(path("M9 88 Q9 94 17 94 L83 94 Q91 94 91 88", fill="none",
                 stroke="#ffffff", stroke_width="1.6", opacity=0.9))
    doc.add(path("M8 14 Q8 7 15 7 L85 7 Q92 7 92 14", fill="none",
                 stroke=edge, stroke_width="1.2", opacity=0.6))


CORNERS = [(14, 14), (86, 14), (86, 86), (14, 86)]


def chevron(x, y, s, up, col, w=3.6):
    d = -1 if up else 1
    return "".join(path(f"M{n(x - s)} {n(y - d * s * 0.5 + d * k)} L{n(x)} "
                        f"{n(y + d * s * 0.5 + d * k)} L{n(x + s)} "
                        f"{n(y - d * s * 0.5 + d * k)}",
                        fill="none", stroke=col, stroke_width=n2(w),
                        stroke_linecap="round", stroke_linejoin="round")
                   for k in (-s * 0.55, s * 0.55))


def block_arrow(cx, cy, s, up):
    pts = [(0, -1), (0.8, -0.05), (0.32, -0.05), (0.32, 0.95), (-0.32, 0.95),
           (-0.32, -0.05), (-0.8, -0.05)]
    sg = -1 if not up else 1
    return poly_d([(cx + x * s, cy + sg * y * s) for x, y in pts])


def dice(x, y, s, pips, rot):
    out = [rect(x - s / 2, y - s / 2, s, s, s * 0.25, fill="#ffffff",
                stroke="#7a55c8", stroke_width="1.6",
                transform=f"rotate({rot} {x} {y})")]
    spots = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
             4: [(-1, -1), (1, -1), (-1, 1), (1, 1)]}[pips]
    for px, py in spots:
        out.append(circle(x + px * s * 0.24, y + py * s * 0.24, s * 0.1,
                          fill="#5b37a8", transform=f"rotate({rot} {x} {y})"))
    return "".join(out)


def cell(kind):
    doc = Doc()
    if kind == "Standart":
        cell_base(doc)
    elif kind == "RandomLvl":
        cell_base(doc, "#e8defa", "#f6f1ff", "#d9cbf3", "#b9a4e3")
        doc.add(glyphs("?", 50, 50, 46, "#9b7ad8", shadow=None))
        for (x, y), p, r in zip(CORNERS, (1, 2, 3, 4), (-12, 10, -8, 14)):
            doc.add(dice(x, y, 14, p, r))
    elif kind in ("UpLvl", "DownLvl"):
        up = kind == "UpLvl"
        col, deep = ("#3fbf4f", "#1f8a33") if up else ("#ef4a43", "#b0231f")
        tops = ("#def6de", "#f2fcf2", "#c9ecca", "#9fd6a3") if up else \
               ("#fde0de", "#fff3f2", "#f6cac6", "#e5a19b")
        cell_base(doc, *tops)
        doc.add(path(block_arrow(50, 50, 30, up), fill=col, opacity=0.35))
        for x, y in CORNERS:
            doc.add(chevron(x, y, 6, up, deep, 3.4))
    elif kind.startswith("Teleport"):
        cell_base(doc, "#eef0f4", "#fbfbfd", "#e2e5eb", "#c5cad4")
        portal(doc)
        dots = {"A": 1, "B": 2, "C": 3, "D": 4}.get(kind[-1] if kind != "Teleport" else "", 0)
        for x, y in CORNERS[:dots]:
            doc.add(circle(x, y, 5.2, fill="#ffffff", stroke="#8a93a6",
                           stroke_width="2.2"))
            doc.add(circle(x, y, 2, fill="#8a93a6"))
    elif kind == "Null":
        g = doc.grad_linear([(0, "#07080c"), (0.6, "#161922"), (1, "#262a35")])
        doc.add(rect(1, 1, 98, 98, 14, fill=g, stroke="#0b0c10", stroke_width="1.5"))
        doc.add(path("M7 20 Q7 7 20 7 L80 7 Q93 7 93 20", fill="none",
                     stroke="#000000", stroke_width="6", opacity=0.5))
        doc.add(path("M10 90 Q12 94 20 94 L80 94 Q88 94 90 90", fill="none",
                     stroke="#596071", stroke_width="2", stroke_linecap="round"))
    elif kind == "DeleteD":
        cell_base(doc, "#ffe0dc", "#fff3f1", "#f7cdc7", "#e09a92")
        bin_shape(doc, 50, 52, 1.0, "#e0534a", 0.3)
        for x, y in CORNERS:
            doc.add(path(f"M{x - 5} {y - 5} L{x + 5} {y + 5} M{x + 5} {y - 5} "
                         f"L{x - 5} {y + 5}", stroke="#d23a32", stroke_width="3.6",
                         stroke_linecap="round"))
    elif kind == "Sborchik":
        cell_base(doc, "#fff0d6", "#fffaf0", "#f6dfb4", "#dcb470")
        doc.add(circle(50, 50, 38, fill="none", stroke="#c98a2e", stroke_width="11"))
        doc.add(circle(50, 50, 38, fill="none", stroke="#f2c46e", stroke_width="7",
                       stroke_dasharray="9 5"))
        doc.add(circle(50, 50, 32, fill="#fffaf0", stroke="#b97a22",
                       stroke_width="1.6"))
        doc.add(circle(50, 50, 44, fill="none", stroke="#b97a22", stroke_width="1.6"))
        for x, y in CORNERS:
            doc.add(circle(x, y, 2.6, fill="#c98a2e"))
    elif kind == "Lock":
        cell_base(doc, "#e6ebf2", "#f7f9fc", "#d6dde8", "#a9b5c8")
        doc.add(path("M30 42 L30 30 A20 20 0 0 1 70 30 L70 42", fill="none",
                     stroke="#5d6a80", stroke_width="11", stroke_linecap="round"))
        doc.add(path("M30 42 L30 30 A20 20 0 0 1 70 30 L70 42", fill="none",
                     stroke="#aab6c9", stroke_width="5", stroke_linecap="round"))
        g = doc.grad_linear([(0, "#ffd96a"), (1, "#f0a823")])
        doc.add(rect(13, 36, 74, 58, 12, fill=g, stroke="#8a5a10", stroke_width="2.6"))
        doc.add(rect(20, 43, 60, 44, 8, fill="#fff8e6", stroke="#c88b24",
                     stroke_width="1.6"))
    else:
        raise ValueError(kind)
    return doc


def portal(doc):
    g = doc.grad_radial([(0, "#ffffff"), (0.55, "#e3e7ee"), (1, "#c4cad6")])
    doc.add(circle(50, 50, 44, fill=g, stroke="#aeb5c3", stroke_width="1.6"))
    for i in range(6):
        doc.add(path(spiral_d(50, 50, 6, 43, 0.55, 60 * i), fill="none",
                     stroke="#ffffff", stroke_width="4.4", stroke_linecap="round"))
        doc.add(path(spiral_d(50, 50, 9, 42, 0.5, 60 * i + 26), fill="none",
                     stroke="#9aa3b5", stroke_width="1.6", stroke_linecap="round",
                     opacity=0.7))
    doc.add(circle(50, 50, 8, fill="#ffffff"))


def bin_shape(doc, cx, cy, k, col, op=1.0):
    def p(x, y):
        return f"{n(cx + x * k)} {n(cy + y * k)}"
    items = [path(f"M{p(-24, -20)} L{p(24, -20)}", stroke=col,
                  stroke_width=n2(7 * k), stroke_linecap="round"),
             path(f"M{p(-8, -22)} L{p(-8, -30)} L{p(8, -30)} L{p(8, -22)}",
                  fill="none", stroke=col, stroke_width=n2(5 * k),
                  stroke_linejoin="round"),
             path(f"M{p(-20, -12)} L{p(20, -12)} L{p(16, 30)} L{p(-16, 30)} Z",
                  fill=col, stroke=col, stroke_width=n2(4 * k),
                  stroke_linejoin="round")]
    doc.add(group(items, opacity=op if op < 1 else None))


# --------------------------------------------------------------------------
# Interface: pickups, panels, bars and the white sticker icons
# --------------------------------------------------------------------------

OUT = "#2c3352"


def sticker(doc, parts, ow=3.5, fill="#ffffff", cut=()):
    """White marks with an even dark outline; `cut` is drawn in the outline
    colour on top (slots, holes, inner lines)."""
    outl, main = [], []
    for p in parts:
        if p[0] == "f":
            d = p[1]
            outl.append(path(d, fill=OUT, stroke=OUT, stroke_width=n2(2 * ow),
                             stroke_linejoin="round"))
            main.append(path(d, fill=fill, stroke_linejoin="round"))
        else:
            _, d, w = p
            common = dict(fill="none", stroke_linecap="round", stroke_linejoin="round")
            outl.append(path(d, stroke=OUT, stroke_width=n2(w + 2 * ow), **common))
            main.append(path(d, stroke=fill, stroke_width=n2(w), **common))
    doc.add("".join(outl) + "".join(main) + "".join(cut))


def circ_d(cx, cy, r):
    return (f"M{n(cx - r)} {n(cy)} A{n(r)} {n(r)} 0 1 0 {n(cx + r)} {n(cy)} "
            f"A{n(r)} {n(r)} 0 1 0 {n(cx - r)} {n(cy)} Z")


def rrect_d(x, y, w, h, r):
    return (f"M{n(x + r)} {n(y)} L{n(x + w - r)} {n(y)} Q{n(x + w)} {n(y)} {n(x + w)} {n(y + r)} "
            f"L{n(x + w)} {n(y + h - r)} Q{n(x + w)} {n(y + h)} {n(x + w - r)} {n(y + h)} "
            f"L{n(x + r)} {n(y + h)} Q{n(x)} {n(y + h)} {n(x)} {n(y + h - r)} "
            f"L{n(x)} {n(y + r)} Q{n(x)} {n(y)} {n(x + r)} {n(y)} Z")


def arc_pts(cx, cy, r, a0, a1, steps=40):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps)))
            for i in range(steps + 1)]


def arrow_head(tip, direction, size):
    """Triangle with its tip at `tip`, pointing along `direction` (degrees)."""
    a = math.radians(direction)
    bx, by = tip[0] - size * math.cos(a), tip[1] - size * math.sin(a)
    px, py = -math.sin(a) * size * 0.75, math.cos(a) * size * 0.75
    return poly_d([tip, (bx + px, by + py), (bx - px, by - py)])


def icon(name):
    doc = Doc()
    cut = []
    if name == "undo":
        parts = [("s", "M36 38 L60 38 A19 19 0 0 1 60 76 L38 76", 11),
                 ("f", arrow_head((14, 38), 180, 24))]
    elif name == "restart":
        pts = arc_pts(50, 52, 27, -60, 230)
        parts = [("s", poly_d(pts, False), 11),
                 ("f", arrow_head((72, 14), -40, 24))]
    elif name == "delete":
        parts = [("s", "M22 28 L78 28", 8), ("s", "M41 27 L41 18 L59 18 L59 27", 6),
                 ("f", "M27 37 L73 37 L68 86 L32 86 Z")]
        cut = [path(f"M{x} 46 L{x + (x - 50) * 0.04} 77", stroke=OUT, stroke_width="4",
                    stroke_linecap="round") for x in (40, 50, 60)]
    elif name == "swap":
        parts = [("s", "M18 34 L66 34", 10), ("f", arrow_head((88, 34), 0, 24)),
                 ("s", "M82 66 L34 66", 10), ("f", arrow_head((12, 66), 180, 24))]
    elif name == "levelup":
        parts = [("f", block_arrow(50, 50, 38, True))]
        cut = [path("M37 62 L63 62", stroke=OUT, stroke_width="4", stroke_linecap="round")]
    elif name == "hint":
        parts = [("f", "M50 14 A23 23 0 0 1 63 56 L62 64 L38 64 L37 56 A23 23 0 0 1 50 14 Z"),
                 ("s", "M40 74 L60 74", 7), ("s", "M43 84 L57 84", 7)]
        cut = [path("M43 52 L47 40 L50 47 L53 40 L57 52", fill="none", stroke=OUT,
                    stroke_width="3.4", stroke_linecap="round", stroke_linejoin="round")]
        for a in (-165, -130, -50, -15):
            t = math.radians(a)
            parts.append(("s", f"M{n(50 + 31 * math.cos(t))} {n(36 + 31 * math.sin(t))} "
                               f"L{n(50 + 39 * math.cos(t))} {n(36 + 39 * math.sin(t))}", 5))
    elif name == "numbers":
        doc.add(glyph_layer("12", 50, 50, 56, OUT, extra=7 / (56 / (10 + GLYPH_SW)),
                            gap=2.6))
        doc.add(glyph_layer("12", 50, 50, 56, "#ffffff", gap=2.6))
        return doc
    elif name == "settings":
        teeth = []
        for i in range(8):
            for a, r in ((-13, 40), (13, 40), (17, 30), (28, 30)):
                t = math.radians(45 * i + a)
                teeth.append((50 + r * math.cos(t), 50 + r * math.sin(t)))
        parts = [("f", poly_d(teeth))]
        cut = [circle(50, 50, 11, fill=OUT)]
    elif name == "shop":
        parts = [("s", "M37 40 L37 30 A13 13 0 0 1 63 30 L63 40", 7),
                 ("f", "M20 38 L80 38 L84 86 L16 86 Z")]
        cut = [circle(37, 50, 3.5, fill=OUT), circle(63, 50, 3.5, fill=OUT)]
    elif name in ("sound_on", "sound_off"):
        parts = [("f", "M14 38 L30 38 L52 18 L52 82 L30 62 L14 62 Z")]
        if name == "sound_on":
            parts += [("s", "M64 36 Q72 50 64 64", 7), ("s", "M74 26 Q88 50 74 74", 7)]
        else:
            parts += [("s", "M64 36 L86 64", 8), ("s", "M86 36 L64 64", 8)]
    elif name == "back":
        parts = [("s", "M40 50 L82 50", 14), ("f", arrow_head((14, 50), 180, 36))]
    elif name == "close":
        parts = [("s", "M26 26 L74 74", 14), ("s", "M74 26 L26 74", 14)]
    elif name in ("previous", "next"):
        # A chevron of the page arrows; "previous" is "next" mirrored.
        x0, x1 = (62, 36) if name == "previous" else (38, 64)
        parts = [("s", f"M{x0} 20 L{x1} 50 L{x0} 80", 15)]
    elif name == "lock":
        parts = [("s", "M33 46 L33 34 A17 17 0 0 1 67 34 L67 46", 10),
                 ("f", rrect_d(20, 44, 60, 44, 9))]
        cut = [circle(50, 62, 6, fill=OUT), path("M50 64 L50 76", stroke=OUT, stroke_width="6",
                                                 stroke_linecap="round")]
    elif name == "play":
        parts = [("f", poly_d([(30, 17), (84, 50), (30, 83)]))]
    elif name == "trophy":
        parts = [("s", "M30 26 Q12 26 16 40 Q20 52 34 54", 6),
                 ("s", "M70 26 Q88 26 84 40 Q80 52 66 54", 6),
                 ("f", "M26 16 L74 16 L72 40 Q68 62 50 64 Q32 62 28 40 Z"),
                 ("f", "M45 62 L55 62 L57 76 L43 76 Z"),
                 ("f", rrect_d(30, 76, 40, 11, 3))]
        cut = [path(poly_d(star_pts(5, 9, 4, 50, 36)), fill=OUT)]
    elif name == "calendar":
        parts = [("f", rrect_d(14, 22, 72, 64, 10)), ("s", "M34 14 L34 28", 7),
                 ("s", "M66 14 L66 28", 7)]
        cut = [path("M14 40 L86 40", stroke=OUT, stroke_width="4")]
        for r in range(3):
            for c in range(4):
                cut.append(rect(23 + c * 15, 48 + r * 12, 8, 7, 2,
                                fill=OUT if (r, c) != (1, 2) else "#ff6f61"))
    elif name == "tasks":
        parts = [("f", rrect_d(20, 16, 60, 74, 9)), ("f", rrect_d(36, 9, 28, 14, 5))]
        for i, y in enumerate((38, 56, 74)):
            cut.append(path(f"M29 {y} L33 {y + 4} L40 {y - 4}", fill="none", stroke=OUT,
                            stroke_width="3.6", stroke_linecap="round",
                            stroke_linejoin="round"))
            cut.append(path(f"M48 {y} L70 {y}", stroke=OUT, stroke_width="4",
                            stroke_linecap="round"))
    elif name == "video":
        parts = [("f", rrect_d(10, 28, 58, 46, 9)), ("f", "M70 44 L90 32 L90 70 L70 58 Z")]
        cut = [path("M32 40 L48 51 L32 62 Z", fill=OUT, stroke=OUT, stroke_width="2",
                    stroke_linejoin="round")]
    elif name.startswith("theme_"):
        parts, cut = theme_icon(name[6:])
    elif name in ("look_colour", "look_plain"):
        # Four tiles: in colour, or all one plain colour.
        cols = ("#ff6f61", "#ffc93a", "#4fc3f7", "#66bb6a") if name == "look_colour" else ("#ffffff",) * 4
        parts = [("f", rrect_d(x, y, 32, 32, 8)) for x, y in ((14, 14), (54, 14), (14, 54), (54, 54))]
        sticker(doc, parts)
        for (x, y), c in zip(((18, 18), (58, 18), (18, 58), (58, 58)), cols):
            doc.add(rect(x, y, 24, 24, 6, fill=c))
        return doc
    elif name == "plus":
        parts = [("s", "M50 18 L50 82", 16), ("s", "M18 50 L82 50", 16)]
    elif name == "merger":
        parts = [("f", rrect_d(8, 30, 30, 30, 7)), ("f", rrect_d(62, 30, 30, 30, 7)),
                 ("s", "M40 45 L47 45", 6), ("s", "M53 45 L60 45", 6), ("f", rrect_d(35, 58, 30, 30, 7))]
        cut = [path("M50 66 L50 80 M43 73 L57 73", stroke=OUT, stroke_width="4", stroke_linecap="round")]
    elif name == "dice":
        parts = [("f", rrect_d(16, 16, 68, 68, 14))]
        cut = [circle(x, y, 6, fill=OUT) for x, y in ((34, 34), (66, 34), (50, 50), (34, 66), (66, 66))]
    elif name == "gift":
        parts = [("f", rrect_d(18, 44, 64, 42, 6)), ("f", rrect_d(12, 30, 76, 16, 5)),
                 ("s", "M50 30 Q34 8 28 22 Q26 30 50 30 Q74 30 72 22 Q66 8 50 30", 5)]
        cut = [path("M50 30 L50 86", stroke=OUT, stroke_width="5")]
    elif name == "cloud":
        parts = [("f", "M26 76 A16 16 0 0 1 24 44 A22 22 0 0 1 66 36 A18 18 0 0 1 76 76 Z")]
        cut = [path("M50 70 L50 50 M41 58 L50 49 L59 58", fill="none", stroke=OUT, stroke_width="5",
                    stroke_linecap="round", stroke_linejoin="round")]
    elif name == "check":
        parts = [("s", "M20 52 L42 74 L82 28", 15)]
    elif name == "privacy":
        parts = [("f", "M50 12 L82 24 L80 52 Q76 76 50 88 Q24 76 20 52 L18 24 Z")]
        cut = [path("M36 50 L46 60 L66 40", fill="none", stroke=OUT, stroke_width="6",
                    stroke_linecap="round", stroke_linejoin="round")]
    else:
        raise ValueError(name)
    sticker(doc, parts, cut=cut)
    return doc


def theme_icon(theme):
    """The settings' theme button: the sky at each time of the day."""
    cut = []
    if theme in ("morning", "day"):
        r = 17 if theme == "day" else 14
        cy = 50 if theme == "day" else 58
        parts = [("f", circ_d(50, cy, r))]
        rays = range(8) if theme == "day" else (4, 5, 6, 7, 0)
        for i in rays:
            t = math.radians(45 * i + (0 if theme == "day" else 180))
            parts.append(("s", f"M{n(50 + (r + 9) * math.cos(t))} {n(cy + (r + 9) * math.sin(t))} "
                               f"L{n(50 + (r + 19) * math.cos(t))} {n(cy + (r + 19) * math.sin(t))}", 6))
        if theme == "morning":
            parts.append(("s", "M14 80 L86 80", 7))
        cut = [circle(50, cy, r - 6, fill="#ffc93a")]
    elif theme == "evening":
        parts = [("f", "M22 66 A28 28 0 0 1 78 66 Z"), ("s", "M12 74 L88 74", 7), ("s", "M26 86 L74 86", 7)]
        cut = [path("M30 62 A20 20 0 0 1 70 62 Z", fill="#ff8a50")]
    elif theme == "dusk":
        # The last sliver of the sun under the horizon and the first stars: no moon yet, so it is
        # never taken for the night.
        parts = [("f", "M28 68 A30 30 0 0 1 72 68 Z"), ("s", "M12 74 L88 74", 7), ("s", "M26 86 L74 86", 7),
                 ("f", poly_d(star_pts(4, 11, 3.8, 32, 30))), ("f", poly_d(star_pts(4, 7, 2.5, 66, 22)))]
    else:
        parts = [("f", "M58 12 A38 38 0 1 0 88 60 A30 30 0 1 1 58 12 Z")]
        for x, y, r in ((70, 24, 8), (84, 42, 5), (64, 44, 4)):
            parts.append(("f", poly_d(star_pts(4, r, r * 0.35, x, y))))
    return parts, cut


def heart_doc():
    doc = Doc()
    pts = fit(heart_pts(), (8, 12, 92, 90))
    g = doc.grad_radial([(0, "#ff9aa6"), (0.5, "#ff4f62"), (1, "#d8263d")],
                        cx=0.35, cy=0.3, r=0.8)
    doc.add(path(poly_d(pts), fill=g, stroke="#7a1024", stroke_width="4",
                 stroke_linejoin="round"))
    doc.add(ellipse(30, 32, 9, 6, fill="#ffffff", opacity=0.8,
                    transform="rotate(-35 30 32)"))
    doc.add(circle(42, 24, 2.6, fill="#ffffff", opacity=0.8))
    return doc


def coin_doc():
    doc = Doc()
    g = doc.grad_linear([(0, "#fff2a0"), (0.5, "#ffc93a"), (1, "#e89a12")])
    doc.add(circle(50, 53, 41, fill="#b86d06"))
    doc.add(circle(50, 49, 41, fill=g, stroke="#8a5200", stroke_width="3.5"))
    doc.add(circle(50, 49, 31, fill="none", stroke="#d48a10", stroke_width="3"))
    doc.add(path(poly_d(chaikin(star_pts(5, 20, 9, 50, 50), 1)), fill="#f3a91c",
                 stroke="#b8720a", stroke_width="2", stroke_linejoin="round"))
    doc.add(path("M22 38 A30 30 0 0 1 44 20", fill="none", stroke="#ffffff",
                 stroke_width="4", stroke_linecap="round", opacity=0.8))
    return doc


STAR5 = fit(chaikin(star_pts(5, 50, 23), 2), (5, 6, 95, 92))


def star_doc(empty):
    doc = Doc()
    if empty:
        doc.add(path(poly_d(STAR5), fill="#b9c0ce", stroke="#6f7890",
                     stroke_width="4", stroke_linejoin="round"))
        doc.add(path(poly_d(scale_about(STAR5, 0.72, 50, 52)), fill="#a4acbd"))
        return doc
    g = doc.grad_radial([(0, "#fff7c2"), (0.55, "#ffd23a"), (1, "#f29b12")],
                        cx=0.4, cy=0.35, r=0.75)
    doc.add(path(poly_d(STAR5), fill=g, stroke="#8a5200", stroke_width="4",
                 stroke_linejoin="round"))
    doc.add(ellipse(38, 34, 8, 4.5, fill="#ffffff", opacity=0.8,
                    transform="rotate(-30 38 34)"))
    return doc


def key_doc():
    doc = Doc()
    gold = doc.grad_linear([(0, "#fff0a0"), (1, "#f0a61e")])
    body = ("M14 50 A18 18 0 1 1 50 50 A18 18 0 1 1 14 50 Z "
            "M48 45 L88 45 L88 58 L80 58 L80 66 L72 66 L72 58 L64 58 L64 64 "
            "L56 64 L56 55 L48 55 Z")
    doc.add(group([path(body, fill=gold, stroke="#8a5200", stroke_width="3.5",
                        stroke_linejoin="round"),
                   circle(32, 50, 7.5, fill="#fff8e0", stroke="#8a5200",
                          stroke_width="3"),
                   path("M20 40 A13 13 0 0 1 32 35", fill="none", stroke="#ffffff",
                        stroke_width="3", stroke_linecap="round", opacity=0.8)],
                  transform="translate(50 50) rotate(-30) scale(1.18) translate(-50 -50)"))
    return doc


def chest_doc():
    doc = Doc()
    wood = doc.grad_linear([(0, "#d9894a"), (1, "#a5572a")])
    lid = doc.grad_linear([(0, "#e99d5c"), (1, "#b9632f")])
    doc.add(path("M12 44 L12 36 Q12 16 32 16 L68 16 Q88 16 88 36 L88 44 Z",
                 fill=lid, stroke="#5a2c12", stroke_width="3.5", stroke_linejoin="round"))
    doc.add(rect(12, 44, 76, 42, 5, fill=wood, stroke="#5a2c12", stroke_width="3.5"))
    for x in (24, 70):
        doc.add(rect(x, 16.5, 7, 69, 1, fill="#ffcf48", stroke="#8a5200",
                     stroke_width="2"))
    doc.add(path("M12 44 L88 44", stroke="#5a2c12", stroke_width="3.5"))
    doc.add(rect(41, 36, 18, 22, 4, fill="#ffd34f", stroke="#8a5200", stroke_width="2.6"))
    doc.add(circle(50, 45, 3, fill="#8a5200"))
    doc.add(path("M50 46 L50 52", stroke="#8a5200", stroke_width="2.6",
                 stroke_linecap="round"))
    doc.add(path("M20 30 Q22 22 32 21", fill="none", stroke="#ffffff", stroke_width="3",
                 stroke_linecap="round", opacity=0.5))
    return doc


def panel_doc():
    doc = Doc()
    doc.add(rect(2, 4, 96, 94, 16, fill="#d9dce3"))
    doc.add(rect(2, 2, 96, 92, 16, fill="#ffffff", stroke="#e3e6ec", stroke_width="1.5"))
    return doc


def ring_doc():
    """A white outline of the panel's shape: a mark drawn round a slab (today's reward)."""
    doc = Doc()
    doc.add(rect(4, 4, 92, 92, 15, fill="none", stroke="#ffffff", stroke_width="7"))
    return doc


def button_doc():
    doc = Doc(300, 100)
    doc.add(rect(3, 10, 294, 86, 43, fill="#c9ccd4"))
    g = doc.grad_linear([(0, "#ffffff"), (1, "#eef0f4")])
    doc.add(rect(3, 4, 294, 86, 43, fill=g, stroke="#dadde4", stroke_width="1.5"))
    doc.add(path("M40 18 L260 18", stroke="#ffffff", stroke_width="6",
                 stroke_linecap="round", opacity=0.9))
    return doc


def sheen_doc():
    """The soft light over a level list: bright from the top, a faint glow at the foot."""
    doc = Doc(100, 200)
    g = doc.grad_linear([(0, "#ffffff", 0.14), (0.42, "#ffffff", 0), (0.8, "#ffffff", 0),
                         (1, "#ffffff", 0.06)])
    doc.add(rect(0, 0, 100, 200, fill=g))
    return doc


def bar_doc(fill):
    doc = Doc(400, 40)
    if fill:
        g = doc.grad_linear([(0, "#ffffff"), (0.55, "#f4f5f8"), (1, "#d9dde5")])
        doc.add(rect(2, 2, 396, 36, 18, fill=g))
        doc.add(path("M20 11 L380 11", stroke="#ffffff", stroke_width="5",
                     stroke_linecap="round", opacity=0.9))
    else:
        g = doc.grad_linear([(0, "#262c40"), (1, "#3d4560")])
        doc.add(rect(0.5, 0.5, 399, 39, 19.5, fill=g, opacity=0.55))
        doc.add(path("M18 35 L382 35", stroke="#ffffff", stroke_width="2",
                     stroke_linecap="round", opacity=0.25))
    return doc


def logo_doc():
    doc = Doc(300, 150)
    # two keys leaning together, a 1 and a 4
    for x, rot, col, txt in ((96, -8, PALETTE[2], "1"), (196, 7, PALETTE[14], "4")):
        g = doc.grad_linear([(0, light(col, 0.3)), (1, col)])
        items = [rect(x - 52, 24, 104, 112, 26, fill=dark(col, 0.4)),
                 rect(x - 52, 14, 104, 112, 26, fill=g, stroke=dark(col, 0.55),
                      stroke_width="4"),
                 path(f"M{x - 34} 30 L{x + 20} 30", stroke="#ffffff",
                      stroke_width="6", stroke_linecap="round", opacity=0.6),
                 glyphs(txt, x, 74, 86, "#ffffff", outline=dark(col, 0.6), ow=1.0)]
        doc.add(group(items, transform=f"rotate({rot} {x} 75)"))
    doc.add(sparkle(262, 22, 12, "#ffffff"))
    doc.add(sparkle(30, 128, 8, "#ffffff"))
    return doc


def key_cursor_doc():
    """The keyboard cursor: a bright frame around one cell, dark-rimmed so it
    shows on light and dark skins alike."""
    doc = Doc()
    doc.add(rect(3, 3, 94, 94, 16, fill="none", stroke="#1b1d2a", stroke_width="9"))
    doc.add(rect(3, 3, 94, 94, 16, fill="none", stroke="#ffffff", stroke_width="5"))
    for x, y, dx, dy in ((2, 2, 1, 1), (98, 2, -1, 1), (98, 98, -1, -1), (2, 98, 1, -1)):
        d = f"M{x} {y + dy * 24} L{x} {y + dy * 8} Q{x} {y} {x + dx * 8} {y} L{x + dx * 24} {y}"
        doc.add(path(d, fill="none", stroke="#ffcf33", stroke_width="6",
                     stroke_linecap="round", stroke_linejoin="round"))
    return doc


def app_icon_doc():
    """The desktop icon: the two keys of the logo on a rounded square."""
    doc = Doc(256, 256)
    bg = doc.grad_linear([(0, "#3a3f63"), (1, "#1d2036")])
    doc.add(rect(8, 8, 240, 240, 52, fill=bg, stroke="#101220", stroke_width="4"))
    for x, rot, col, txt in ((88, -8, PALETTE[2], "1"), (170, 7, PALETTE[14], "4")):
        g = doc.grad_linear([(0, light(col, 0.3)), (1, col)])
        items = [rect(x - 44, 78, 88, 100, 22, fill=dark(col, 0.4)),
                 rect(x - 44, 68, 88, 100, 22, fill=g, stroke=dark(col, 0.55),
                      stroke_width="4"),
                 glyphs(txt, x, 118, 74, "#ffffff", outline=dark(col, 0.6), ow=1.0)]
        doc.add(group(items, transform=f"rotate({rot} {x} 123)"))
    doc.add(sparkle(214, 50, 12, "#ffffff"))
    return doc


# --------------------------------------------------------------------------
# Writing everything out
# --------------------------------------------------------------------------

SKINS = {
    0: dict(name_en="Numbers", name_ru="Цифры", background=[0.92, 0.93, 0.96],
            level=number_level,
            face=FaceStyle(cy=22, k=0.72, sw=1.2, rim=1.8)),
    1: dict(name_en="Gems", name_ru="Самоцветы", background=[0.15, 0.13, 0.27],
            level=gem_level, face=FaceStyle()),
    2: dict(name_en="Planets", name_ru="Планеты", background=[0.06, 0.08, 0.19],
            level=planet_level, face=FaceStyle()),
    3: dict(name_en="Candy", name_ru="Конфеты", background=[1.0, 0.9, 0.93],
            level=candy_level, face=FaceStyle(blush="#ff7aa0")),
    4: dict(name_en="Flowers", name_ru="Цветы", background=[0.93, 0.97, 0.9],
            level=flower_level, face=FaceStyle(k=0.86, blush="#ff9ab0")),
    5: dict(name_en="Neon", name_ru="Неон", background=[0.08, 0.07, 0.16],
            level=neon_level, face=FaceStyle(k=0.8)),
    6: dict(name_en="Slimes", name_ru="Слаймы", background=[0.9, 0.96, 0.94],
            level=slime_level, face=FaceStyle(cy=56, k=0.9, blush="#ff8fb0")),
    7: dict(name_en="Frost", name_ru="Иней", background=[0.86, 0.92, 0.98],
            level=frost_level, face=FaceStyle(k=0.8)),
    8: dict(name_en="Bubbles", name_ru="Пузыри", background=[0.88, 0.95, 1.0],
            level=bubble_level, face=FaceStyle(cy=54, k=0.86, blush="#ff9ab0")),
}

CELL_KINDS = ["Standart", "RandomLvl", "UpLvl", "DownLvl", "Teleport",
              "TeleportA", "TeleportB", "TeleportC", "TeleportD", "Null",
              "DeleteD", "Sborchik", "Lock"]

ICONS = ["undo", "delete", "swap", "levelup", "hint", "numbers", "settings",
         "shop", "sound_on", "sound_off", "back", "close", "play", "restart",
         "trophy", "calendar", "tasks", "video", "theme_morning", "theme_day", "theme_evening",
         "theme_dusk", "theme_night", "look_colour", "look_plain", "plus", "merger", "dice", "gift",
         "cloud", "privacy", "previous", "next", "lock", "check"]


def write_json(rel, obj):
    write(rel, json.dumps(obj, ensure_ascii=False, indent=2) + "\n")


def embed(doc, inner, x, y, size, tag):
    """Draws another 100-box document into doc at (x, y), size wide; its
    gradient ids get a prefix so they cannot clash with doc's own."""
    import re
    ren = lambda t: re.sub(r'(id="|url\(#)g(\d+)', lambda m: f"{m.group(1)}{tag}g{m.group(2)}", t)
    doc.defs += [ren(d) for d in inner.defs]
    k = size / inner.w
    doc.add(group([ren(b) for b in inner.body],
                  transform=f"translate({n2(x)} {n2(y)}) scale({n2(k)})"))


def preview_doc(k, cfg):
    """The shop entry's picture: three pieces of the skin on its own colour."""
    doc = Doc(300, 140)
    bg = rgb2hex([c * 255 for c in cfg["background"]])
    doc.add(rect(2, 2, 296, 136, 26, fill=bg, stroke=dark(bg, 0.25) if luma(bg) > 60
                 else light(bg, 0.25), stroke_width="3"))
    for i, (lv, face, x, y, size) in enumerate(((2, "Smile", 14, 30, 84), (7, "Happy", 96, 12, 108),
                                                (14, "Glad", 202, 30, 84))):
        embed(doc, cfg["level"](lv), x, y, size, f"p{i}l")
        embed(doc, face_doc(face, cfg["face"]), x, y, size, f"p{i}f")
    return doc


def disc_doc():
    doc = Doc()
    doc.add(circle(50, 50, 48, fill="#ffffff"))
    return doc


def shade_doc():
    """The board's shadow: a plain square to its very corners, since it covers the whole view. It is a
    little larger than one world unit, so that the view's last row and column of pixels are covered
    whichever way its edges round."""
    doc = Doc(104, 104)
    doc.add(rect(0, 0, 104, 104, fill="#ffffff"))
    return doc


def make_skin(k, cfg):
    states = {}
    for lv in range(1, 16):
        doc = cfg["level"](lv) if lv <= 14 else overflow_level(k)
        write(f"Skins/{k}/Lvl{lv}.svg", doc)
        states[f"Lvl{lv}"] = {"sprite": f"Skins/{k}/Lvl{lv}"}
    for face in FACES:
        write(f"Skins/{k}/{face}.svg", face_doc(face, cfg["face"]))
        states[face] = {"sprite": f"Skins/{k}/{face}"}
    write_json(f"Skins/{k}/controller.json", {"states": states})
    write(f"Skins/{k}/Preview.svg", preview_doc(k, cfg))
    write_json(f"Skins/{k}/skin.json", {"name_en": cfg["name_en"],
                                        "name_ru": cfg["name_ru"],
                                        "background": cfg["background"]})


def goal_pictures():
    """The goal pictures of the arcade panels ("Image/0"): first the plain star that stands for any
    goal, then one numbered piece per level, named with the level and "o" ("Piece07o"), so that a
    level's picture is found by its number and sorts before the two-digit levels containing it."""
    write("Image/0/Goal.svg", star_doc(False))
    for lv in range(1, 15):
        write(f"Image/0/Piece{lv:02d}o.svg", number_level(lv))


def main():
    for k, cfg in SKINS.items():
        make_skin(k, cfg)
    goal_pictures()
    for kind in CELL_KINDS:
        write(f"Cells/{kind}.svg", cell(kind))
    for name in ICONS:
        write(f"UI/icon_{name}.svg", icon(name))
    for name, doc in (("heart", heart_doc()), ("coin", coin_doc()),
                      ("star", star_doc(False)), ("star_empty", star_doc(True)),
                      ("key", key_doc()), ("chest", chest_doc()),
                      ("panel", panel_doc()), ("ring", ring_doc()), ("button", button_doc()),
                      ("bar_back", bar_doc(False)), ("bar_fill", bar_doc(True)),
                      ("sheen", sheen_doc()),
                      ("logo", logo_doc()), ("disc", disc_doc()), ("shade", shade_doc()),
                      ("key_cursor", key_cursor_doc()), ("app_icon", app_icon_doc())):
        write(f"UI/{name}.svg", doc)


if __name__ == "__main__":
    main()
