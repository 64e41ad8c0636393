"""The small SVG drawing kit the UI, companion, ad, icon and promotion art tools share.

Shapes come back as element text; an Svg collects them with its gradients and
saves itself under assets/art/.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style  # noqa: E402
from style import OUTLINE, UI_OUTLINE_WIDTH, WHITE, mix  # noqa: E402, F401

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets", "art")
OW = UI_OUTLINE_WIDTH


def num(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def darker(c, t=0.28):
    return mix(c, OUTLINE, t)


def lighter(c, t=0.5):
    return mix(c, WHITE, t)


def _attrs(raw, kw):
    out = [r for r in raw if r]
    for k, v in kw.items():
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{num(v) if isinstance(v, (int, float)) else v}"')
    return " ".join(out)


def el(tag, geom, *raw, **kw):
    g = " ".join(f'{k.replace("_", "-")}="{num(v) if isinstance(v, (int, float)) else v}"'
                 for k, v in geom.items())
    return f"<{tag} {g} {_attrs(raw, kw)}/>"


def circle(cx, cy, r, *raw, **kw):
    return el("circle", dict(cx=cx, cy=cy, r=r), *raw, **kw)


def ellipse(cx, cy, rx, ry, *raw, **kw):
    return el("ellipse", dict(cx=cx, cy=cy, rx=rx, ry=ry), *raw, **kw)


def rect(x, y, w, h, r, *raw, **kw):
    return el("rect", dict(x=x, y=y, width=w, height=h, rx=r, ry=r), *raw, **kw)


def path(d, *raw, **kw):
    return el("path", dict(d=d), *raw, **kw)


def group(els, transform=None, opacity=None):
    a = (f' transform="{transform}"' if transform else "") + \
        (f' opacity="{num(opacity)}"' if opacity is not None else "")
    return f"<g{a}>\n" + "\n".join(els) + "\n</g>"


def outlined(fill, width=OW):
    return style.outlined(fill, width)


def plain(fill, opacity=1.0):
    return f'fill="{fill}" fill-opacity="{num(opacity)}" stroke="none"'


def line_paint(color, width, opacity=1.0):
    return (f'fill="none" stroke="{color}" stroke-width="{num(width)}" stroke-opacity="{num(opacity)}" '
            f'stroke-linecap="round" stroke-linejoin="round"')


def rounded_d(pts, t=0.3):
    """Closed polygon with every corner softened by a quadratic curve."""
    n = len(pts)
    segs = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        a = (p1[0] + (p0[0] - p1[0]) * t, p1[1] + (p0[1] - p1[1]) * t)
        b = (p1[0] + (p2[0] - p1[0]) * t, p1[1] + (p2[1] - p1[1]) * t)
        segs.append((a, p1, b))
    d = f"M {num(segs[0][0][0])},{num(segs[0][0][1])}"
    for a, c, b in segs:
        d += f" L {num(a[0])},{num(a[1])} Q {num(c[0])},{num(c[1])} {num(b[0])},{num(b[1])}"
    return d + " Z"


def star_pts(cx, cy, ro, ri, n=5, rot=-90.0):
    pts = []
    for i in range(n * 2):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star_d(cx, cy, ro, ri=None, n=5, rot=-90.0, t=0.22):
    return rounded_d(star_pts(cx, cy, ro, ri if ri else ro * 0.5, n, rot), t)


def sparkle_d(cx, cy, r, thin=0.22):
    """Four-point twinkle with concave sides."""
    k = r * thin
    return (f"M {num(cx)},{num(cy - r)} Q {num(cx + k)},{num(cy - k)} {num(cx + r)},{num(cy)} "
            f"Q {num(cx + k)},{num(cy + k)} {num(cx)},{num(cy + r)} "
            f"Q {num(cx - k)},{num(cy + k)} {num(cx - r)},{num(cy)} "
            f"Q {num(cx - k)},{num(cy - k)} {num(cx)},{num(cy - r)} Z")


def heart_d(cx, cy, s):
    """Heart about s wide, centred on (cx, cy)."""
    def p(x, y):
        return f"{num(cx + x * s)},{num(cy + y * s)}"
    return (f"M {p(0, 0.42)} C {p(-0.2, 0.28)} {p(-0.5, 0.08)} {p(-0.5, -0.16)} "
            f"C {p(-0.5, -0.42)} {p(-0.16, -0.52)} {p(0, -0.26)} "
            f"C {p(0.16, -0.52)} {p(0.5, -0.42)} {p(0.5, -0.16)} "
            f"C {p(0.5, 0.08)} {p(0.2, 0.28)} {p(0, 0.42)} Z")


def fluff_d(cx, cy, r, n, bump, rot=0.0, ry=None):
    """Scalloped circle (or ellipse): pompoms, fur, clouds."""
    ry = ry if ry else r
    h = math.pi / n
    k = (2 * (r + bump) - r * math.cos(h)) / r   # control distance so each bump peaks at r + bump
    d = ""
    for i in range(n + 1):
        a = math.radians(rot) + i * 2 * h
        x, y = cx + r * math.cos(a), cy + ry * math.sin(a)
        if i == 0:
            d = f"M {num(x)},{num(y)}"
            continue
        m = a - h
        qx, qy = cx + r * k * math.cos(m), cy + ry * k * math.sin(m)
        d += f" Q {num(qx)},{num(qy)} {num(x)},{num(y)}"
    return d + " Z"


def sil(parts, fill, ow=OW, outline=OUTLINE):
    """Shapes merged into one silhouette with a single outer outline.

    parts: (tag, geom dict, line width or 0 for filled shapes)."""
    back, front = [], []
    for tag, geom, lw in parts:
        if lw:
            back.append(el(tag, geom, line_paint(outline, lw + 2 * ow)))
            front.append(el(tag, geom, line_paint(fill, lw)))
        else:
            back.append(el(tag, geom, f'fill="{outline}" stroke="{outline}" stroke-width="{num(2 * ow)}" '
                                      f'stroke-linejoin="round" stroke-linecap="round"'))
            front.append(el(tag, geom, plain(fill)))
    return back + front


def gloss(cx, cy, rx, ry, rot=-35, opacity=style.HIGHLIGHT_OPACITY):
    return ellipse(cx, cy, rx, ry, plain(WHITE, opacity), transform=f"rotate({rot} {num(cx)} {num(cy)})")


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.parts = [], []
        self.n = 0

    def _stops(self, stops):
        out = []
        for s in stops:
            op = s[2] if len(s) > 2 else 1
            out.append(f'<stop offset="{num(s[0])}" stop-color="{s[1]}" stop-opacity="{num(op)}"/>')
        return "".join(out)

    @staticmethod
    def _at(v, user):
        # our SVG reader misreads bare fractions in bounding-box units; percentages work
        return num(v) if user else num(v * 100) + "%"

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        self.n += 1
        x1, y1, x2, y2 = (self._at(v, user) for v in (x1, y1, x2, y2))
        gid = f"lg{self.n}"
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        self.defs.append(f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" '
                         f'y2="{y2}"{units}>{self._stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        self.n += 1
        gid = f"rg{self.n}"
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        cx, cy, r, fx, fy = (self._at(v, user) for v in (cx, cy, r, fx, fy))
        self.defs.append(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" '
                         f'fx="{fx}" fy="{fy}"{units}>{self._stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    def soft(self, top):
        """Light-from-upper-left gradient of one colour."""
        return self.lin([(0, lighter(top, 0.45)), (1, top)], 0, 0, 0.35, 1)

    def add(self, *els):
        for e in els:
            if isinstance(e, (list, tuple)):
                self.parts.extend(e)
            else:
                self.parts.append(e)

    def text(self):
        defs = "<defs>\n" + "\n".join(self.defs) + "\n</defs>\n" if self.defs else ""
        return style.svg_open(self.w, self.h) + defs + "\n".join(self.parts) + "\n" + style.svg_close()

    def save(self, rel):
        full = os.path.join(ASSETS, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(self.text())
        return full
