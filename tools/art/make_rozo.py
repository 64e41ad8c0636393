#!/usr/bin/env python3
"""Draws Rozo, her face and her whole wardrobe into assets/art/rozo/.

Every layer is drawn on one 512x896 canvas so any item drawn at the body's
position and scale lines up with it, then cut to the box around what it
draws; manifest.json says where each layer's box sits on the canvas. Which
categories there are, and how many items each has, is assets/art/wardrobe.json;
each one's drawings come from the function marked @draws with its name. Run
again after any change:

    python3 tools/art/make_rozo.py
"""

import json
import math
import os
import shutil
import sys
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style as S  # noqa: E402
import wardrobe  # noqa: E402
from style import mix  # noqa: E402
from drawn_box import trim_layers  # noqa: E402

W, H = 512, 896
CX = 256
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                    "..", "..", "assets", "art", "rozo")
THIN = 3.5


# ---------------------------------------------------------------- colours

def light(c, t=0.35):
    return mix(c, S.WHITE, t)


def dark(c, t=0.25):
    return mix(c, S.OUTLINE, t)


# ---------------------------------------------------------------- numbers

def n(v):
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


def pt(p):
    return f"{n(p[0])} {n(p[1])}"


def mirror(p):
    return (2 * CX - p[0],) + tuple(p[1:])


def spline(pts, closed=True):
    """Smooth path through points; a point with a third item is a sharp tip."""
    P = [(p[0], p[1]) for p in pts]
    sharp = [len(p) > 2 for p in pts]
    k = len(P)

    def at(i):
        return P[i % k] if closed else P[max(0, min(k - 1, i))]

    d = "M" + pt(P[0])
    for i in range(k if closed else k - 1):
        p0, p1, p2, p3 = at(i - 1), at(i), at(i + 1), at(i + 2)
        if sharp[i % k]:
            c1 = p1
        else:
            c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        if sharp[(i + 1) % k]:
            c2 = p2
        else:
            c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{pt(c1)} {pt(c2)} {pt(p2)}"
    return d + (" Z" if closed else "")


def sym_pts(left):
    """Left half (top to bottom) plus its mirror image, as one closed ring."""
    right = [mirror(p) for p in reversed(left)]
    if left[-1][0] == CX:
        right = right[1:]
    if left[0][0] == CX:
        right = right[:-1]
    return list(left) + right


def sym(left):
    return spline(sym_pts(left))


def flipx(pts):
    return [mirror(p) for p in pts]


def unit(a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    ln = math.hypot(dx, dy)
    return dx / ln, dy / ln


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def capsule(p0, p1, r0, r1):
    ux, uy = unit(p0, p1)
    nx, ny = -uy, ux
    a = (p0[0] + nx * r0, p0[1] + ny * r0)
    b = (p1[0] + nx * r1, p1[1] + ny * r1)
    c = (p1[0] - nx * r1, p1[1] - ny * r1)
    d = (p0[0] - nx * r0, p0[1] - ny * r0)
    return (f"M{pt(a)} L{pt(b)} A{n(r1)} {n(r1)} 0 0 0 {pt(c)} "
            f"L{pt(d)} A{n(r0)} {n(r0)} 0 0 0 {pt(a)} Z")


def star_pts(cx, cy, r_out, r_in, k=5, rot=-90):
    out = []
    for i in range(2 * k):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / k)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def poly(pts):
    return "M" + " L".join(pt(p) for p in pts) + " Z"


def heart_d(cx, cy, s):
    """Heart of about 2s wide, centred on (cx, cy)."""
    return (f"M{pt((cx, cy + s * 0.95))} "
            f"C{pt((cx - s * 0.2, cy + s * 0.7))} {pt((cx - s, cy + s * 0.25))} "
            f"{pt((cx - s, cy - s * 0.3))} "
            f"C{pt((cx - s, cy - s * 0.85))} {pt((cx - s * 0.25, cy - s * 0.95))} "
            f"{pt((cx, cy - s * 0.45))} "
            f"C{pt((cx + s * 0.25, cy - s * 0.95))} {pt((cx + s, cy - s * 0.85))} "
            f"{pt((cx + s, cy - s * 0.3))} "
            f"C{pt((cx + s, cy + s * 0.25))} {pt((cx + s * 0.2, cy + s * 0.7))} "
            f"{pt((cx, cy + s * 0.95))} Z")


# ---------------------------------------------------------------- document

class Doc:
    def __init__(self):
        self.defs = []
        self.ids = {}
        self.parts = []

    def _gid(self, key, make):
        if key not in self.ids:
            gid = f"g{len(self.ids)}"
            self.ids[key] = gid
            self.defs.append(make(gid))
        return f"url(#{self.ids[key]})"

    def lin(self, top, bottom):
        return self._gid(("l", top, bottom),
                         lambda g: S.vertical_gradient(g, top, bottom))

    def soft(self, c, up=0.28, down=0.14):
        """Fill lit from the upper left; near-white fills shade towards lilac, not grey."""
        if sum(S.rgb(c)) > 745:
            return self.lin(light(c, up), mix(c, S.LAVENDER, 0.55))
        return self.lin(light(c, up), dark(c, down))

    def radial(self, inner, outer, cx=0.35, cy=0.3, r=0.8):
        def make(g):
            return (f'<radialGradient id="{g}" cx="{cx}" cy="{cy}" r="{r}" '
                    f'fx="{cx}" fy="{cy}"><stop offset="0" stop-color="{inner}"/>'
                    f'<stop offset="1" stop-color="{outer}"/></radialGradient>')
        return self._gid(("r", inner, outer, cx, cy, r), make)

    def add(self, s):
        self.parts.append(s)

    # shapes with the house outline
    def shape(self, d, fill, width=S.OUTLINE_WIDTH, extra=""):
        self.add(f'<path d="{d}" {S.outlined(fill, width)}{extra}/>')

    def ellipse(self, cx, cy, rx, ry, fill, width=S.OUTLINE_WIDTH, rot=0):
        tr = f' transform="rotate({n(rot)} {n(cx)} {n(cy)})"' if rot else ""
        self.add(f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" '
                 f'{S.outlined(fill, width)}{tr}/>')

    def circle(self, cx, cy, r, fill, width=S.OUTLINE_WIDTH):
        self.add(f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" '
                 f'{S.outlined(fill, width)}/>')

    # flat shapes without outline
    def flat(self, d, fill, opacity=1.0):
        op = f' fill-opacity="{opacity}"' if opacity < 1 else ""
        self.add(f'<path d="{d}" fill="{fill}"{op} stroke="none"/>')

    def dot(self, cx, cy, rx, ry, fill, opacity=1.0, rot=0):
        op = f' fill-opacity="{opacity}"' if opacity < 1 else ""
        tr = f' transform="rotate({n(rot)} {n(cx)} {n(cy)})"' if rot else ""
        self.add(f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" '
                 f'fill="{fill}"{op} stroke="none"{tr}/>')

    def shine(self, d):
        self.add(f'<path d="{d}" {S.highlight()}/>')

    def shine_dot(self, cx, cy, rx, ry, rot=0):
        self.dot(cx, cy, rx, ry, S.WHITE, S.HIGHLIGHT_OPACITY, rot)

    def stroke(self, d, color=S.OUTLINE, width=THIN, opacity=1.0):
        op = f' stroke-opacity="{opacity}"' if opacity < 1 else ""
        self.add(f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{n(width)}" '
                 f'stroke-linecap="round" stroke-linejoin="round"{op}/>')

    def cord(self, d, color, width):
        """A cord or strap: a coloured line with the house outline."""
        self.stroke(d, S.OUTLINE, width + 2 * THIN)
        self.stroke(d, color, width)

    def text(self):
        out = S.svg_open(W, H)
        if self.defs:
            out += "<defs>" + "".join(self.defs) + "</defs>\n"
        out += "\n".join(self.parts) + "\n" + S.svg_close()
        return out

    def save(self, rel):
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(self.text())


# ---------------------------------------------------------------- the body
# Landmarks shared by the body and every item, so layers stay in register.

HEAD_LEFT = [(CX, 114), (186, 122), (138, 156), (116, 212), (112, 268),
             (122, 326), (150, 370), (196, 396), (CX, 404)]
EAR_X, EAR_Y = 113, 283          # left ear centre; right one mirrors
LOBE = (111, 306)                # left ear lobe, where earrings hang
EYE_Y, EYE_DX = 294, 60
TORSO_SIDE = [(432, 28), (440, 46), (452, 56), (474, 58), (520, 54),
              (552, 47), (590, 56), (616, 62)]
SHOULDER = (CX - 50, 462)        # left shoulder joint
WRIST = (CX - 98, 640)
ARM_R0, ARM_R1 = 18, 13
HIP = (CX - 30, 606)
ANKLE = (CX - 32, 834)
LEG_R0, LEG_R1 = 29, 18
FOOT = (CX - 37, 850)
WAIST_Y = 550


def tw(y):
    """Half width of the torso at height y."""
    pts = TORSO_SIDE
    if y <= pts[0][0]:
        return pts[0][1]
    for (y0, w0), (y1, w1) in zip(pts, pts[1:]):
        if y <= y1:
            return w0 + (w1 - w0) * (y - y0) / (y1 - y0)
    return pts[-1][1]


def side_pts(y0, y1, pad, step=24):
    """Points down the torso's left edge, pushed out by pad."""
    out = []
    y = y0
    while y < y1:
        out.append((CX - tw(y) - pad, y))
        y += step
    out.append((CX - tw(y1) - pad, y1))
    return out


def limb(side, top, bottom, r0, r1):
    """Axis ends and a point/radius finder for a left limb mirrored to a side."""
    if side > 0:
        top, bottom = mirror(top), mirror(bottom)
    return top, bottom, lambda t: (lerp(top, bottom, t), r0 + (r1 - r0) * t)


def arm(side):
    return limb(side, SHOULDER, WRIST, ARM_R0, ARM_R1)[:2]


def arm_at(side, t):
    return limb(side, SHOULDER, WRIST, ARM_R0, ARM_R1)[2](t)


def hand(side):
    s, w = arm(side)
    ux, uy = unit(s, w)
    return (w[0] + ux * 12, w[1] + uy * 12)


def leg(side):
    return limb(side, HIP, ANKLE, LEG_R0, LEG_R1)[:2]


def leg_at(side, t):
    return limb(side, HIP, ANKLE, LEG_R0, LEG_R1)[2](t)


def leg_t(y):
    return (y - HIP[1]) / (ANKLE[1] - HIP[1])


def foot(side):
    return FOOT if side < 0 else mirror(FOOT)


def arm_band(side, t0, t1, pad, round_top=True, bulge=5):
    """Sleeve-like band along an arm from t0 to t1 with a curved hem."""
    s, w = arm(side)
    ux, uy = unit(s, w)
    nx, ny = -uy, ux
    c0, r0 = arm_at(side, t0)
    c1, r1 = arm_at(side, t1)
    r0 += pad
    r1 += pad
    a = (c0[0] + nx * r0, c0[1] + ny * r0)
    b = (c1[0] + nx * r1, c1[1] + ny * r1)
    c = (c1[0] - nx * r1, c1[1] - ny * r1)
    d = (c0[0] - nx * r0, c0[1] - ny * r0)
    hem = (c1[0] + ux * bulge, c1[1] + uy * bulge)
    top = f" A{n(r0)} {n(r0)} 0 0 0 {pt(a)}" if round_top else f" L{pt(a)}"
    return (f"M{pt(a)} L{pt(b)} Q{pt(hem)} {pt(c)} L{pt(d)}{top} Z",
            (b, hem, c))


def leg_band(side, y0, y1, pad):
    """Tube around a leg between two heights (boots, socks, trousers)."""
    t0, t1 = leg_t(y0), leg_t(y1)
    c0, r0 = leg_at(side, t0)
    c1, r1 = leg_at(side, t1)
    r0 += pad
    r1 += pad
    return spline([(c0[0] - r0, c0[1], 1), (c0[0] + r0, c0[1], 1),
                   (c1[0] + r1, c1[1], 1), (c1[0] - r1, c1[1], 1)])


def make_body():
    d = Doc()
    skin = d.soft(S.SKIN, 0.2, 0.1)
    limb = d.lin(S.SKIN, mix(S.SKIN, S.SKIN_SHADE, 0.7))
    # ears sit behind the head
    for side in (-1, 1):
        ex = EAR_X if side < 0 else 2 * CX - EAR_X
        d.ellipse(ex, EAR_Y, 18, 26, S.SKIN)
        d.stroke(f"M{n(ex - side * 4)} {EAR_Y - 12} Q{n(ex + side * 6)} {EAR_Y} "
                 f"{n(ex - side * 2)} {EAR_Y + 13}", S.SKIN_SHADE, 5)
    # neck, with the chin's shadow on it
    d.shape(spline([(CX - 24, 372, 1), (CX + 24, 372, 1), (CX + 26, 446, 1),
                    (CX - 26, 446, 1)]), S.SKIN)
    d.flat(f"M{CX - 24} 392 Q{CX} 420 {CX + 24} 392 L{CX + 24} 380 L{CX - 24} 380 Z",
           S.SKIN_SHADE, 0.8)
    # legs and feet behind the torso
    for side in (-1, 1):
        h, a = leg(side)
        d.shape(capsule(h, a, LEG_R0, LEG_R1), limb)
        k, _ = leg_at(side, 0.5)
        d.stroke(f"M{n(k[0] - 8)} {n(k[1] + 2)} Q{n(k[0])} {n(k[1] + 7)} {n(k[0] + 8)} {n(k[1] + 2)}",
                 S.SKIN_SHADE, 3)
        f = foot(side)
        d.ellipse(f[0], f[1], 27, 15, S.SKIN)
    # arms
    for side in (-1, 1):
        s, w = arm(side)
        d.shape(capsule(s, w, ARM_R0, ARM_R1), limb)
    # torso
    torso = [(CX, 430)] + [(CX - w, y) for y, w in TORSO_SIDE] + [(CX - 40, 628), (CX, 630)]
    d.shape(sym(torso), skin)
    d.stroke(f"M{CX - 16} 452 Q{CX - 8} 458 {CX - 2} 455", S.SKIN_SHADE, 3)
    d.stroke(f"M{CX + 16} 452 Q{CX + 8} 458 {CX + 2} 455", S.SKIN_SHADE, 3)
    # camisole
    for side in (-1, 1):
        x = CX + side * 34
        d.cord(f"M{n(x)} 442 L{n(x + side * 2)} 484", S.CREAM, 5)
    cam = ([(CX, 488), (CX - 22, 478), (CX - 46, 484, 1)]
           + side_pts(490, 584, 3)[1:] + [(CX - 40, 594), (CX, 596)])
    d.shape(sym(cam), d.soft(S.CREAM, 0.3, 0.08))
    d.add(f'<path d="M{CX - 6} 492 L{CX} 502 L{CX + 6} 492" fill="none" '
          f'stroke="{S.ROSE}" stroke-width="4" stroke-linecap="round"/>')
    d.circle(CX, 500, 4, S.ROSE, 2.5)
    d.shine(f"M{CX - 44} 500 Q{CX - 48} 540 {CX - 40} 570 L{CX - 32} 570 "
            f"Q{CX - 38} 540 {CX - 34} 500 Z")
    # shorts
    shorts = [(CX, 578), (CX - 48, 576, 1), (CX - 60, 604), (CX - 64, 636, 1),
              (CX - 8, 640, 1), (CX, 628, 1)]
    d.shape(sym(shorts), d.soft(S.CREAM, 0.3, 0.12))
    d.stroke(f"M{CX - 50} 588 Q{CX} 594 {CX + 50} 588", mix(S.CREAM, S.PINK, 0.7), 4)
    # head
    d.shape(sym(HEAD_LEFT), S.SKIN)
    d.flat(spline([(390, 196), (400, 262), (388, 330), (356, 374), (304, 400),
                   (340, 366), (370, 316), (382, 256)]), S.SKIN_SHADE, 0.4)
    # hands last so they sit over sleeves' edge of the arm
    for side in (-1, 1):
        hx, hy = hand(side)
        d.ellipse(hx, hy, 17, 19, S.SKIN, rot=side * -18)
        d.stroke(f"M{n(hx - side * 11)} {n(hy - 2)} Q{n(hx - side * 6)} {n(hy + 10)} {n(hx + side * 2)} {n(hy + 8)}",
                 S.SKIN_SHADE, 3)
    d.save("body.svg")


def make_face():
    d = Doc()
    brow = mix(S.CHOCOLATE, S.OUTLINE, 0.3)
    for side in (-1, 1):
        x = CX + side * EYE_DX
        d.stroke(f"M{n(x - side * 22)} 236 Q{n(x)} 226 {n(x + side * 22)} 232", brow, 6)
        d.dot(CX + side * 88, 350, 26, 14, S.BLUSH, 0.65)
        for k in (-8, 2, 12):
            d.stroke(f"M{n(CX + side * 88 + k - 2)} 354 L{n(CX + side * 88 + k + 3)} 345",
                     S.WHITE, 2.5, 0.8)
    d.stroke(f"M{CX - 4} 328 Q{CX} 332 {CX + 4} 328", S.SKIN_SHADE, 4)
    mouth = f"M{CX - 20} 350 Q{CX} 356 {CX + 20} 350 Q{CX + 16} 376 {CX} 376 Q{CX - 16} 376 {CX - 20} 350 Z"
    d.shape(mouth, "#c4566e", 4)
    d.flat(f"M{CX - 11} 370 Q{CX} 361 {CX + 11} 370 Q{CX} 376 {CX - 11} 370 Z", S.CORAL)
    d.flat(f"M{CX - 15} 353 Q{CX} 357 {CX + 15} 353 L{CX + 14} 357 Q{CX} 360 {CX - 14} 357 Z", S.WHITE, 0.9)
    d.save("face.svg")


DRAWN = {}  # category name: the function that returns its item drawings


def draws(category):
    """Marks the function that returns one drawing per item of a category.

    A drawing takes a Doc; in a category with companion layers (wardrobe.json)
    it takes one more Doc for each and may leave that empty.
    """
    def register(fn):
        DRAWN[category] = fn
        return fn
    return register


def save_category(cat):
    """Draw each item on its own canvas as <category>/<index>.svg, its companions
    beside it in their folders; for each companion, the items that drew one."""
    name = cat["name"]
    if name not in DRAWN:
        raise ValueError(f"wardrobe.json lists {name}, but nothing here is marked @draws(\"{name}\")")
    drawings = DRAWN[name]()
    if len(drawings) != cat["count"]:
        raise ValueError(f"{name}: {len(drawings)} drawings, but wardrobe.json says {cat['count']} items")
    folders = list(cat.get("companions", {}).values())
    drew = {f: [] for f in folders}
    for i, fn in enumerate(drawings):
        d, extras = Doc(), [Doc() for _ in folders]
        fn(d, *extras)
        d.save(f"{name}/{i}.svg")
        for folder, extra in zip(folders, extras):
            if extra.parts:
                extra.save(f"{folder}/{i}.svg")
                drew[folder].append(i)
    return drew


# ---------------------------------------------------------------- trinkets

def bow(d, cx, cy, s, col, tails=True, rot=0):
    """Ribbon bow; s is the half width of one loop."""
    g = f'<g transform="rotate({n(rot)} {n(cx)} {n(cy)})">' if rot else None
    if g:
        d.add(g)
    fill = d.soft(col)
    if tails:
        for side in (-1, 1):
            d.shape(poly([(cx + side * s * 0.15, cy), (cx + side * s * 0.75, cy + s * 1.15),
                          (cx + side * s * 0.45, cy + s * 1.05), (cx + side * s * 0.3, cy + s * 1.3)]),
                    fill, 4)
    for side in (-1, 1):
        d.shape(spline([(cx, cy, 1), (cx + side * s * 0.6, cy - s * 0.75),
                        (cx + side * s, cy - s * 0.45), (cx + side * s, cy + s * 0.35),
                        (cx + side * s * 0.6, cy + s * 0.6)]), fill, 4)
        d.stroke(f"M{n(cx + side * s * 0.25)} {n(cy - s * 0.1)} Q{n(cx + side * s * 0.55)} "
                 f"{n(cy - s * 0.2)} {n(cx + side * s * 0.7)} {n(cy + s * 0.1)}", dark(col, 0.3), 2.5)
    d.ellipse(cx, cy, s * 0.28, s * 0.34, light(col, 0.1), 4)
    d.shine_dot(cx - s * 0.55, cy - s * 0.3, s * 0.16, s * 0.1, -30)
    if g:
        d.add("</g>")


def flower(d, cx, cy, r, col, centre=S.BUTTER, petals=5):
    for i in range(petals):
        a = math.radians(-90 + i * 360 / petals)
        d.circle(cx + math.cos(a) * r * 0.62, cy + math.sin(a) * r * 0.62, r * 0.5, col, 3)
    d.circle(cx, cy, r * 0.36, centre, 3)
    d.shine_dot(cx - r * 0.45, cy - r * 0.5, r * 0.18, r * 0.12, -30)


def heart(d, cx, cy, s, col, width=4):
    d.shape(heart_d(cx, cy, s), d.soft(col), width)
    d.shine_dot(cx - s * 0.5, cy - s * 0.35, s * 0.22, s * 0.14, -35)


def star(d, cx, cy, r, col, width=4, rot=-90):
    d.shape(spline([p + (1,) for p in star_pts(cx, cy, r, r * 0.5, 5, rot)]), d.soft(col), width)
    d.shine_dot(cx - r * 0.25, cy - r * 0.3, r * 0.18, r * 0.11, -30)


def pearl(d, cx, cy, r, col=S.CREAM, width=3):
    d.circle(cx, cy, r, d.radial(S.WHITE, dark(col, 0.08)), width)
    d.dot(cx - r * 0.35, cy - r * 0.35, r * 0.3, r * 0.22, S.WHITE, 0.9, -30)


def sparkle(d, cx, cy, r, col=S.WHITE):
    d.flat(spline([(cx, cy - r, 1), (cx + r * 0.22, cy - r * 0.22), (cx + r, cy, 1),
                   (cx + r * 0.22, cy + r * 0.22), (cx, cy + r, 1),
                   (cx - r * 0.22, cy + r * 0.22), (cx - r, cy, 1),
                   (cx - r * 0.22, cy - r * 0.22)]), col, 0.9)


# ---------------------------------------------------------------- eyes

EYES = [
    dict(iris=S.CHOCOLATE, spark="round", lash=0),
    dict(iris="#4f9ee0", spark="round", lash=1),
    dict(iris=S.TEAL, spark="star", lash=0),
    dict(iris="#9a6fe0", spark="heart", lash=1),
    dict(iris=S.BERRY, spark="round", lash=2),
    dict(iris="#d9912e", spark="star", lash=2),
    dict(iris="#3fae7e", spark="round", lash=1, sleepy=True),
    dict(iris=S.CORAL, spark="heart", lash=0),
]


def eye_open(d, side, e):
    x, y = CX + side * EYE_DX, EYE_Y
    iris = e["iris"]
    top = -26 if e.get("sleepy") else -37
    white = [(x - side * 30, y - 2), (x - side * 22, y + top + 8), (x, y + top),
             (x + side * 24, y + top + 6), (x + side * 31, y - 6),
             (x + side * 25, y + 24), (x, y + 36), (x - side * 23, y + 25)]
    d.shape(spline(white), S.WHITE, 3)
    d.dot(x, y + top + 10, 24, 8, "#d8c6e6", 0.8)
    d.ellipse(x + side * 1, y + 5, 22, 29, d.lin(dark(iris, 0.45), light(iris, 0.3)), 2.5)
    d.dot(x + side * 1, y + 8, 11, 15, dark(iris, 0.7))
    d.dot(x + side * 1, y + 24, 13, 6, light(iris, 0.55), 0.85)
    sx, sy = x - 8, y - 6
    if e["spark"] == "star":
        d.flat(spline([p + (1,) for p in star_pts(sx, sy, 11, 5)]), S.WHITE)
    elif e["spark"] == "heart":
        d.flat(heart_d(sx, sy, 9), S.WHITE)
    else:
        d.dot(sx, sy, 9, 10, S.WHITE)
    d.dot(x + 10, y + 16, 4.5, 4.5, S.WHITE)
    d.dot(x - 12, y + 14, 2.5, 2.5, S.WHITE, 0.9)
    # upper lash line with a flick at the outer corner
    d.stroke(spline([(x - side * 31, y + 1), (x - side * 18, y + top + 4), (x, y + top - 1),
                     (x + side * 22, y + top + 5), (x + side * 34, y - 8)], closed=False),
             S.OUTLINE, 7)
    flicks = [((30, -14), (40, -24))]
    if e["lash"] >= 1:
        flicks.append(((33, -5), (42, -9)))
        flicks.append(((22, top + 6), (28, top - 4)))
    for (ax, ay), (bx, by) in flicks:
        d.stroke(f"M{n(x + side * ax)} {n(y + ay)} L{n(x + side * bx)} {n(y + by)}", S.OUTLINE, 5)
    if e["lash"] >= 2:
        for k in (8, 18):
            d.stroke(f"M{n(x + side * k)} {n(y + 34)} L{n(x + side * (k + 3))} {n(y + 39)}",
                     S.OUTLINE, 3)
    d.stroke(f"M{n(x - side * 12)} {n(y + 37)} Q{n(x)} {n(y + 40)} {n(x + side * 14)} {n(y + 35)}",
             S.OUTLINE, 3, 0.7)


def eye_closed(d, side, e):
    x, y = CX + side * EYE_DX, EYE_Y
    # a skin patch hides the open eye underneath during a blink
    d.dot(x + side * 3, y - 3, 47, 45, S.SKIN)
    d.stroke(f"M{n(x - side * 30)} {n(y + 4)} Q{n(x)} {n(y + 24)} {n(x + side * 32)} {n(y + 2)}",
             S.OUTLINE, 6)
    d.stroke(f"M{n(x + side * 29)} {n(y + 5)} L{n(x + side * 39)} {n(y - 3)}", S.OUTLINE, 4.5)
    if e["lash"] >= 1:
        d.stroke(f"M{n(x + side * 20)} {n(y + 12)} L{n(x + side * 27)} {n(y + 21)}", S.OUTLINE, 4)
    d.stroke(f"M{n(x - side * 20)} {n(y - 6)} Q{n(x)} {n(y + 4)} {n(x + side * 22)} {n(y - 8)}",
             S.SKIN_SHADE, 3)


@draws("eyes")
def make_eyes():
    def pair(e):
        def draw(d, closed):
            for side in (-1, 1):
                eye_open(d, side, e)
            for side in (-1, 1):
                eye_closed(closed, side, e)
        return draw
    return [pair(e) for e in EYES]


# ---------------------------------------------------------------- hair

OUTER = [(98, 270, 1), (88, 206), (100, 140), (144, 94), (204, 72), (256, 66),
         (308, 72), (368, 94), (412, 140), (424, 206), (414, 270, 1)]
BOB_OUTER = [(104, 350, 1), (84, 290), (82, 210), (98, 138), (144, 92), (204, 70),
             (256, 64), (308, 70), (368, 92), (414, 138), (430, 210), (428, 290),
             (408, 350, 1)]
BANGS_BLUNT = [(398, 246), (394, 204), (376, 226, 1), (356, 200), (326, 232, 1),
               (302, 204), (264, 236, 1), (236, 206), (204, 232, 1), (180, 204),
               (148, 226, 1), (124, 206), (116, 246)]
BANGS_SWEPT = [(398, 248), (394, 196), (380, 168), (352, 214, 1), (328, 150),
               (296, 222, 1), (268, 152), (234, 230, 1), (212, 160), (180, 236, 1),
               (160, 178), (130, 240, 1), (118, 214), (114, 250)]
BANGS_PART = [(400, 252), (394, 212), (376, 238, 1), (354, 200), (320, 160),
              (284, 136), (262, 130, 1), (256, 116), (250, 130, 1), (228, 136),
              (192, 160), (158, 200), (136, 238, 1), (118, 212), (112, 252)]
BANGS_SHORT = [(398, 244), (394, 196), (370, 214, 1), (348, 172), (318, 218, 1),
               (292, 174), (258, 220, 1), (230, 176), (200, 218, 1), (176, 174),
               (144, 214, 1), (118, 196), (114, 244)]


def cap(d, col, outer, bangs, strands=True):
    ring = list(outer) + list(bangs)
    d.shape(spline(ring), d.soft(col, 0.3, 0.16))
    if strands:
        for i in range(1, len(bangs) - 1):
            p = bangs[i]
            if len(p) == 2 and len(bangs[i - 1]) > 2 and len(bangs[i + 1]) > 2:
                tx, ty = lerp(p, (CX, 70), 0.42)
                d.stroke(f"M{n(p[0])} {n(p[1] - 2)} Q{n((p[0] + tx) / 2 + 6)} {n((p[1] + ty) / 2)} "
                         f"{n(tx)} {n(ty)}", dark(col, 0.3), 3, 0.6)
    # the glossy ring of light hair gets from above-left
    d.stroke(spline([(118, 176), (146, 124), (196, 96), (238, 90)], closed=False),
             S.WHITE, 11, 0.45)
    d.stroke(spline([(258, 88), (282, 90)], closed=False), S.WHITE, 9, 0.4)


def parting(d, col):
    """Strands combed away from a middle parting."""
    for side in (-1, 1):
        x = CX + side * 20
        d.stroke(f"M{n(x)} 100 Q{n(x + side * 50)} 120 {n(x + side * 100)} 170", dark(col, 0.3), 3, 0.6)


def back_long(d, col, wave=0, length=676):
    left = [(CX, 72), (180, 76), (112, 112), (80, 190), (72, 300)]
    y = 300
    k = 0
    while y < length - 80:
        y += 70
        k += 1
        left.append((72 - (wave if k % 2 else -wave) - (y - 300) * 0.03, y))
    left += [(80, length, 1), (104, length - 22), (124, length + 8, 1), (146, length - 26),
             (170, length - 6, 1), (184, length - 60), (CX - 40, 612), (CX, 608)]
    d.shape(sym(left), d.lin(dark(col, 0.05), dark(col, 0.28)))
    for side in (-1, 1):
        for x0, x1 in ((96, 92), (128, 132)):
            a = (CX + side * (CX - x0), 360)
            b = (CX + side * (CX - x1), length - 40)
            d.stroke(f"M{pt(a)} Q{n((a[0] + b[0]) / 2 - side * wave)} {n((a[1] + b[1]) / 2)} {pt(b)}",
                     dark(col, 0.4), 3, 0.55)
        d.stroke(f"M{n(CX + side * 170)} 230 Q{n(CX + side * 182)} 300 {n(CX + side * 178)} 380",
                 S.WHITE, 8, 0.3)


def back_twintails(d, col):
    for side in (-1, 1):
        tail = [(150, 150), (100, 170), (64, 240), (52, 340), (64, 450), (86, 540),
                (78, 610), (104, 666, 1), (104, 620), (124, 560), (118, 470),
                (104, 380), (112, 290), (140, 220), (172, 190)]
        if side > 0:
            tail = flipx(tail)
        d.shape(spline(tail), d.soft(col, 0.2, 0.2))
        for off in (0, 18):
            pts = [(92 + off, 240), (76 + off, 360), (96 + off, 520), (98 + off * 0.3, 620)]
            if side > 0:
                pts = flipx(pts)
            d.stroke(spline(pts, closed=False), dark(col, 0.35), 3, 0.55)
        hl = [(82, 260), (70, 340), (80, 430)]
        d.stroke(spline(flipx(hl) if side > 0 else hl, closed=False), S.WHITE, 8, 0.4)


def back_ponytail(d, col):
    tail = [(CX + 10, 84), (CX + 70, 30), (CX + 150, 40), (CX + 200, 110),
            (CX + 212, 220), (CX + 196, 330), (CX + 214, 436, 1), (CX + 170, 360),
            (CX + 164, 240), (CX + 150, 140), (CX + 100, 90), (CX + 40, 96)]
    d.shape(spline(tail), d.soft(col, 0.2, 0.2))
    d.stroke(spline([(CX + 120, 70), (CX + 180, 130), (CX + 190, 260), (CX + 194, 380)],
                    closed=False), dark(col, 0.35), 3, 0.6)
    d.stroke(spline([(CX + 150, 62), (CX + 186, 100), (CX + 198, 170)], closed=False),
             S.WHITE, 9, 0.4)


def back_braids(d, col, tie):
    for side in (-1, 1):
        xs = [122, 118, 114, 111, 109, 108]
        for k, x in enumerate(xs):
            y = 330 + k * 44
            cx = x if side < 0 else 2 * CX - x
            d.ellipse(cx + side * (3 if k % 2 else -3), y, 25, 28, d.soft(col, 0.25, 0.2),
                      rot=side * (18 if k % 2 else -18))
            d.stroke(f"M{n(cx - 14)} {n(y - 4)} Q{n(cx)} {n(y + 8)} {n(cx + 14)} {n(y - 4)}",
                     dark(col, 0.35), 3, 0.6)
        bx = 108 if side < 0 else 2 * CX - 108
        d.shape(spline([(bx - 8, 580, 1), (bx + 8, 580, 1), (bx + 22, 628), (bx + 6, 618),
                        (bx, 640, 1), (bx - 6, 618), (bx - 22, 628)]), d.soft(col, 0.2, 0.2))
        bow(d, bx, 578, 20, tie, tails=False)


@draws("hair")
def make_hair():
    choc = mix(S.CHOCOLATE, S.CARAMEL, 0.25)
    honey = mix(S.HONEY, S.BUTTER, 0.35)
    caramel = S.CARAMEL
    pink = mix(S.ROSE, S.PINK, 0.35)
    ginger = mix(S.PEACH, S.CARAMEL, 0.35)
    lilac = mix(S.LILAC, S.LAVENDER, 0.2)
    dark_choc = mix(S.CHOCOLATE, S.OUTLINE, 0.2)
    blond = mix(S.BUTTER, S.HONEY, 0.45)
    styles = []

    # 0 long straight with blunt bangs
    def s0(f, b):
        back_long(b, choc)
        cap(f, choc, OUTER, BANGS_BLUNT)
    styles.append(s0)

    # 1 twin tails with bobbles
    def s1(f, b):
        back_twintails(b, honey)
        cap(f, honey, OUTER, BANGS_SWEPT)
        for side in (-1, 1):
            x = 118 if side < 0 else 394
            f.circle(x, 150, 15, f.soft(S.ROSE), 4)
            f.circle(x + side * 14, 162, 13, f.soft(S.ROSE), 4)
            f.shine_dot(x - 5, 144, 5, 3, -30)
    styles.append(s1)

    # 2 bob
    def s2(f, b):
        bangs = [(396, 340), (402, 290), (398, 236)] + BANGS_BLUNT[1:-1] + [(116, 236), (110, 290), (116, 340)]
        cap(f, caramel, BOB_OUTER, bangs)
        f.stroke(spline([(96, 250), (92, 300), (104, 340)], closed=False), dark(caramel, 0.35), 3, 0.6)
        f.stroke(spline([(416, 250), (420, 300), (408, 340)], closed=False), dark(caramel, 0.35), 3, 0.6)
        bow(f, 394, 120, 24, S.MINT, tails=False, rot=20)
    styles.append(s2)

    # 3 high ponytail
    def s3(f, b):
        back_ponytail(b, pink)
        cap(f, pink, OUTER, BANGS_SWEPT)
        f.ellipse(CX + 30, 76, 24, 14, f.soft(S.BUTTER), 4, rot=-15)
        f.shine_dot(CX + 22, 71, 8, 3.5, -15)
    styles.append(s3)

    # 4 short fluffy with a sprout on top
    def s4(f, b):
        outer = [(104, 264, 1)]
        for k in range(1, 12):
            a = math.radians(198 + k * 12)
            r = 166 if k % 2 else 154
            outer.append((CX + math.cos(a) * r * 1.0, 214 + math.sin(a) * r * 0.93))
        outer.append((408, 264, 1))
        f.cord(f"M{CX + 6} 78 C{CX + 4} 40 {CX + 40} 30 {CX + 44} 52 C{CX + 46} 66 {CX + 28} 66 {CX + 26} 56",
               ginger, 8)
        cap(f, ginger, outer, BANGS_SHORT)
        f.circle(150, 118, 12, f.soft(S.SKY), 3.5)
        f.circle(174, 104, 9, f.soft(S.BUTTER), 3.5)
    styles.append(s4)

    # 5 long waves with a middle parting
    def s5(f, b):
        back_long(b, lilac, wave=12, length=700)
        cap(f, lilac, OUTER, BANGS_PART)
        parting(f, lilac)
        flower(f, 150, 150, 20, S.PINK)
    styles.append(s5)

    # 6 space buns
    def s6(f, b):
        for side in (-1, 1):
            x = CX + side * 112
            f.circle(x, 86, 46, f.soft(dark_choc, 0.35, 0.1))
            f.stroke(f"M{n(x - 26)} {74} Q{n(x)} 50 {n(x + 26)} 74", dark(dark_choc, 0.4), 3, 0.7)
            f.stroke(f"M{n(x - 30)} {96} Q{n(x)} 120 {n(x + 30)} 96", dark(dark_choc, 0.4), 3, 0.7)
            f.shine_dot(x - 18, 68, 12, 6, -35)
        cap(f, dark_choc, OUTER, BANGS_SHORT)
        for side in (-1, 1):
            bow(f, CX + side * 70, 104, 18, S.CORAL, tails=False, rot=side * 20)
    styles.append(s6)

    # 7 twin braids
    def s7(f, b):
        back_braids(b, blond, S.SKY)
        cap(f, blond, OUTER, BANGS_PART)
        parting(f, blond)
    styles.append(s7)

    return styles


# ---------------------------------------------------------------- clothes

NECK_ROUND = [(CX, 456), (CX - 18, 449), (CX - 30, 437, 1)]
NECK_V = [(CX, 486, 1), (CX - 30, 437, 1)]
NECK_SQUARE = [(CX, 470), (CX - 28, 470, 1), (CX - 32, 437, 1)]
NECK_SWEET = [(CX, 478, 1), (CX - 16, 466), (CX - 34, 470), (CX - 52, 472, 1)]


def upper_left(neck, sleeveless=False):
    if sleeveless:
        return list(neck) + side_pts(486, 548, 5)[1:]
    return list(neck) + [(CX - 50, 442), (CX - 64, 460)] + side_pts(484, 548, 6)[1:]


def sleeves(d, col, kind, cuff=None):
    fill = d.soft(col, 0.25, 0.15)
    for side in (-1, 1):
        s, w = arm(side)
        ang = math.degrees(math.atan2(w[1] - s[1], w[0] - s[0])) - 90
        if kind == "puff":
            c, _ = arm_at(side, 0.1)
            d.ellipse(c[0] + side * 2, c[1] + 4, 27, 30, fill, rot=ang)
            band, _ = arm_band(side, 0.2, 0.26, 4, round_top=False, bulge=3)
            d.shape(band, cuff or light(col, 0.4), 4)
            d.stroke(f"M{n(c[0] - 6 * side)} {n(c[1] - 12)} Q{n(c[0] + 4 * side)} {n(c[1])} {n(c[0])} {n(c[1] + 16)}",
                     dark(col, 0.3), 3, 0.6)
        elif kind in ("short", "long", "elbow"):
            t1 = {"short": 0.36, "elbow": 0.62, "long": 0.9}[kind]
            path, _ = arm_band(side, 0.0, t1, 5)
            d.shape(path, fill)
            if cuff:
                band, _ = arm_band(side, t1 - 0.08, t1, 6, round_top=False, bulge=5)
                d.shape(band, cuff, 4)
            c, r = arm_at(side, 0.15)
            d.stroke(f"M{n(c[0] - side * (r - 4))} {n(c[1] + 6)} L{n(c[0] - side * (r - 10))} {n(c[1] + 30)}",
                     S.WHITE, 5, 0.4)


def stripes_in(d, y0, y1, pad, col, every=26, band=11, skirt=None):
    """Horizontal stripes that stay inside a torso (or a skirt) outline."""
    y = y0
    while y + band <= y1:
        wa = (skirt(y) if skirt else tw(y) + pad) - 4
        wb = (skirt(y + band) if skirt else tw(y + band) + pad) - 4
        d.flat(poly([(CX - wa, y), (CX + wa, y), (CX + wb, y + band), (CX - wb, y + band)]), col, 0.85)
        y += every


def dots_in(d, y0, y1, width_at, col, r=5, every=28, shape="dot"):
    row = 0
    y = y0
    while y <= y1:
        w = width_at(y) - r - 8
        x = CX - w + (every / 2 if row % 2 else 0)
        while x <= CX + w:
            if shape == "heart":
                d.flat(heart_d(x, y, r), col)
            elif shape == "star":
                d.flat(spline([p + (1,) for p in star_pts(x, y, r, r * 0.5)]), col)
            elif shape == "flower":
                for k in range(5):
                    a = math.radians(k * 72 - 90)
                    d.dot(x + math.cos(a) * r * 0.6, y + math.sin(a) * r * 0.6, r * 0.45, r * 0.45, col)
                d.dot(x, y, r * 0.35, r * 0.35, S.BUTTER)
            else:
                d.dot(x, y, r, r, col, 0.9)
            x += every
        y += every * 0.8
        row += 1


def skirt_shape(hem_y, hem_half, waist_y=546, flare=72, hem="round"):
    left = [(CX, waist_y + 2), (CX - tw(waist_y) - 6, waist_y, 1), (CX - flare, 600)]
    if hem == "scallop":
        k = 5
        left.append((CX - hem_half, hem_y, 1))
        for i in range(1, k):
            x = CX - hem_half + hem_half * i / k
            left.append((x - hem_half / k / 2, hem_y + 12))
            left.append((x, hem_y + 2, 1))
        left.append((CX - hem_half / k / 2, hem_y + 12))
        left.append((CX, hem_y + 3, 1))
    elif hem == "zigzag":
        k = 6
        left.append((CX - hem_half, hem_y, 1))
        for i in range(1, k + 1):
            x = CX - hem_half + hem_half * i / k
            left.append((x - hem_half / k / 2, hem_y + (14 if i % 2 else 4), 1))
            left.append((x, hem_y - 2 if i % 2 else hem_y + 4, 1))
    else:
        left += [(CX - hem_half, hem_y, 1), (CX - hem_half * 0.55, hem_y + 9), (CX, hem_y + 11)]
    return left


def skirt_width(hem_y, hem_half, flare=72):
    def w(y):
        if y <= 600:
            return 53 + (flare - 53) * max(0.0, (y - 546) / 54)
        return flare + (hem_half - flare) * (y - 600) / (hem_y - 600)
    return w


def folds(d, hem_y, hem_half, col, count=4, flare=72):
    for i in range(1, count + 1):
        f = i / (count + 1) * 2 - 1
        d.stroke(f"M{n(CX + f * 40)} 575 Q{n(CX + f * (flare - 4))} 620 {n(CX + f * (hem_half - 14))} {n(hem_y - 2)}",
                 dark(col, 0.3), 3, 0.55)


def waistband(d, col, y=540, h=16):
    wa, wb = tw(y) + 7, tw(y + h) + 8
    d.shape(spline([(CX - wa, y, 1), (CX + wa, y, 1), (CX + wb, y + h, 1), (CX - wb, y + h, 1)]),
            d.soft(col, 0.2, 0.1), 4)


def torso_piece(d, col, neck, hem_y, sleeveless=False, hem_pts=None):
    left = upper_left(neck, sleeveless)
    left = [p for p in left if p[1] < hem_y - 12]
    left += hem_pts or [(CX - tw(hem_y) - 8, hem_y, 1), (CX - 30, hem_y + 4), (CX, hem_y + 5)]
    d.shape(sym(left), d.soft(col, 0.3, 0.14))
    d.shine(f"M{CX - 50} 492 Q{CX - 54} 520 {CX - 46} {hem_y - 30} L{CX - 38} {hem_y - 30} "
            f"Q{CX - 44} 520 {CX - 40} 494 Z")


def collar_round(d, col):
    for side in (-1, 1):
        pts = [(CX - 2, 456, 1), (CX - 22, 446), (CX - 34, 436), (CX - 44, 452), (CX - 34, 474), (CX - 14, 474)]
        d.shape(spline(flipx(pts) if side > 0 else pts), d.soft(col, 0.3, 0.08), 4)


def collar_sailor(d, col, trim, tie):
    for side in (-1, 1):
        pts = [(CX, 488, 1), (CX - 30, 437, 1), (CX - 60, 452), (CX - 66, 500, 1), (CX - 30, 506)]
        pts = flipx(pts) if side > 0 else pts
        d.shape(spline(pts), d.soft(col, 0.2, 0.1), 4)
        t = [(CX - 6, 480), (CX - 52, 496)]
        t = flipx(t) if side > 0 else t
        d.stroke(f"M{pt(t[0])} L{pt(t[1])}", trim, 4)
    bow(d, CX, 492, 20, tie)


@draws("top")
def make_tops():
    items = []

    def t0(d):  # tee with a heart
        sleeves(d, S.PINK, "short", cuff=light(S.ROSE, 0.3))
        torso_piece(d, S.PINK, NECK_ROUND, 590)
        d.stroke(f"M{CX - 18} 449 Q{CX} 462 {CX + 18} 449", S.ROSE, 5)
        heart(d, CX, 522, 22, S.ROSE)
        d.stroke(f"M{CX - 62} 582 Q{CX} 590 {CX + 62} 582", light(S.ROSE, 0.3), 5)
    items.append(t0)

    def t1(d):  # hoodie
        for side in (-1, 1):
            d.shape(spline([(CX + side * 70, 452), (CX + side * 56, 424), (CX + side * 30, 420),
                            (CX + side * 30, 448)]), d.soft(dark(S.SKY, 0.1)), 4)
        sleeves(d, S.SKY, "long", cuff=dark(S.SKY, 0.1))
        torso_piece(d, S.SKY, NECK_ROUND, 600)
        d.shape(spline([(CX - 40, 560, 1), (CX + 40, 560, 1), (CX + 48, 596, 1), (CX - 48, 596, 1)]),
                d.soft(dark(S.SKY, 0.06)), 4)
        for side in (-1, 1):
            d.stroke(f"M{CX + side * 12} 454 L{CX + side * 14} 500", S.WHITE, 4)
            d.circle(CX + side * 14, 503, 4, S.WHITE, 2.5)
        d.stroke(f"M{CX - 62} 592 Q{CX} 600 {CX + 62} 592", dark(S.SKY, 0.15), 5)
    items.append(t1)

    def t2(d):  # striped sweater
        sleeves(d, S.CREAM, "long", cuff=S.HONEY)
        for side in (-1, 1):
            for t in (0.3, 0.5, 0.7):
                band, _ = arm_band(side, t, t + 0.07, 5, round_top=False, bulge=3)
                d.flat(band, S.BUTTER, 0.9)
        torso_piece(d, S.CREAM, NECK_ROUND, 596)
        stripes_in(d, 472, 580, 6, S.BUTTER)
        d.stroke(f"M{CX - 18} 449 Q{CX} 462 {CX + 18} 449", S.HONEY, 6)
        d.stroke(f"M{CX - 64} 588 Q{CX} 596 {CX + 64} 588", S.HONEY, 6)
    items.append(t2)

    def t3(d):  # blouse with a round collar
        sleeves(d, S.WHITE, "puff", cuff=S.PINK)
        torso_piece(d, S.WHITE, NECK_ROUND, 586)
        for y in (492, 520, 548):
            d.circle(CX, y, 4.5, S.PINK, 2.5)
        collar_round(d, S.PINK)
        bow(d, CX, 462, 16, S.ROSE)
    items.append(t3)

    def t4(d):  # crop tank with a star
        for side in (-1, 1):
            d.cord(f"M{CX + side * 34} 440 L{CX + side * 40} 484", S.MINT, 7)
        torso_piece(d, S.MINT, [(CX, 484), (CX - 26, 476), (CX - 52, 482, 1)], 560, sleeveless=True)
        star(d, CX, 516, 20, S.BUTTER)
        d.stroke(f"M{CX - 50} 554 Q{CX} 561 {CX + 50} 554", dark(S.MINT, 0.15), 5)
    items.append(t4)

    def t5(d):  # cardigan over a cream shirt
        sleeves(d, S.LAVENDER, "long", cuff=S.LILAC)
        torso_piece(d, S.CREAM, NECK_ROUND, 592)
        for side in (-1, 1):
            pts = [(CX - 30, 437, 1), (CX - 50, 442), (CX - 64, 460)] + side_pts(484, 596, 7)[1:] + \
                  [(CX - 10, 600, 1), (CX - 12, 520), (CX - 18, 470)]
            d.shape(spline(flipx(pts) if side > 0 else pts), d.soft(S.LAVENDER, 0.3, 0.12))
            for y in (500, 532, 564):
                d.circle(CX + side * 18, y, 5, S.LILAC, 2.5)
            d.shape(spline([(CX + side * 34, 560, 1), (CX + side * 56, 560, 1),
                            (CX + side * 56, 580, 1), (CX + side * 34, 580, 1)]), d.soft(S.LILAC), 3.5)
    items.append(t5)

    def t6(d):  # sailor top
        sleeves(d, S.WHITE, "short", cuff=S.CORAL)
        torso_piece(d, S.WHITE, NECK_V, 594)
        collar_sailor(d, S.CORAL, S.WHITE, S.ROSE)
        d.stroke(f"M{CX - 64} 586 Q{CX} 594 {CX + 64} 586", S.CORAL, 5)
    items.append(t6)

    return items


@draws("bottom")
def make_bottoms():
    items = []

    def b0(d):  # pleated skirt
        col = S.ROSE
        d.shape(sym(skirt_shape(680, 104, hem="zigzag")), d.soft(col))
        folds(d, 680, 104, col, 5)
        waistband(d, dark(col, 0.05))
    items.append(b0)

    def shorts(d, col, cuff, length=670):
        left = [(CX, 546), (CX - 54, 542, 1), (CX - 68, 600), (CX - 74, length, 1),
                (CX - 40, length + 6), (CX - 6, length, 1), (CX, 650, 1)]
        d.shape(sym(left), d.soft(col))
        for side in (-1, 1):
            c = [(CX - 74, length - 14, 1), (CX - 6, length - 14, 1), (CX - 6, length, 1),
                 (CX - 40, length + 6), (CX - 74, length, 1)]
            d.shape(spline(flipx(c) if side > 0 else c), d.soft(cuff), 4)
        d.stroke(f"M{CX} 560 L{CX} 640", dark(col, 0.3), 3)
        waistband(d, col)

    def b1(d):  # denim shorts
        col = mix(S.SKY, S.TEAL, 0.25)
        shorts(d, col, light(col, 0.3))
        for side in (-1, 1):
            d.stroke(f"M{CX + side * 20} 560 Q{CX + side * 40} 580 {CX + side * 60} 568", dark(col, 0.3), 3)
        d.circle(CX, 548, 5, S.HONEY, 2.5)
    items.append(b1)

    def b2(d):  # trousers
        col = S.CARAMEL
        left = [(CX, 546), (CX - 54, 542, 1), (CX - 68, 600), (CX - 62, 700), (CX - 56, 838, 1),
                (CX - 10, 838, 1), (CX - 4, 700), (CX, 656, 1)]
        d.shape(sym(left), d.soft(col))
        for side in (-1, 1):
            d.stroke(f"M{CX + side * 34} 600 L{CX + side * 32} 830", dark(col, 0.3), 3, 0.6)
            d.stroke(f"M{CX + side * 56} 620 Q{CX + side * 62} 700 {CX + side * 52} 780", S.WHITE, 5, 0.35)
        waistband(d, dark(col, 0.1))
        d.circle(CX, 548, 5, S.BUTTER, 2.5)
    items.append(b2)

    def b3(d):  # tutu
        for y, half, col in [(652, 118, S.LAVENDER), (632, 104, S.PINK)]:
            d.shape(sym(skirt_shape(y, half, flare=88, hem="scallop")), d.soft(col, 0.3, 0.1))
            dots_in(d, 580, y - 20, skirt_width(y, half, 88), S.WHITE, 3, 30, "star")
        waistband(d, S.ROSE)
    items.append(b3)

    def b4(d):  # long flowy skirt
        col = S.MINT
        d.shape(sym(skirt_shape(780, 120, flare=70)), d.soft(col))
        folds(d, 780, 120, col, 4)
        dots_in(d, 600, 750, skirt_width(780, 120, 70), light(S.WHITE, 0), 6, 40, "flower")
        waistband(d, dark(col, 0.1))
    items.append(b4)

    def b5(d):  # checked skirt
        col = S.HONEY
        d.shape(sym(skirt_shape(676, 98)), d.soft(col))
        w = skirt_width(676, 98)
        stripes_in(d, 572, 660, 0, light(col, 0.4), 28, 8, skirt=w)
        for f in (-0.66, -0.33, 0, 0.33, 0.66):
            d.stroke(f"M{n(CX + f * 50)} 560 L{n(CX + f * 92)} 676", S.CORAL, 4, 0.6)
        waistband(d, S.CORAL)
    items.append(b5)

    def b6(d):  # skater skirt with hearts
        col = S.BERRY
        d.shape(sym(skirt_shape(668, 112, flare=80)), d.soft(col, 0.3, 0.12))
        dots_in(d, 590, 650, skirt_width(668, 112, 80), S.PINK, 7, 32, "heart")
        waistband(d, dark(col, 0.1))
    items.append(b6)

    return items


def dress_body(d, col, neck, hem_y, hem_half, flare=74, hem="round", sleeveless=False):
    left = upper_left(neck, sleeveless) + skirt_shape(hem_y, hem_half, flare=flare, hem=hem)[1:]
    d.shape(sym(left), d.soft(col, 0.3, 0.14))
    d.shine(f"M{CX - 50} 492 Q{CX - 54} 520 {CX - 44} 540 L{CX - 36} 540 Q{CX - 44} 520 {CX - 40} 494 Z")
    return skirt_width(hem_y, hem_half, flare)


def sash(d, col, y=544):
    waistband(d, col, y - 6, 14)
    bow(d, CX, y + 1, 20, col)


def long_skirt(d, col, hem_y=862, half=150, trim=None, train=False):
    left = [(CX, 548), (CX - 52, 546, 1), (CX - 82, 640), (CX - 122, 760)]
    if train:
        left += [(CX - half, hem_y - 10, 1), (CX - half + 30, hem_y + 4), (CX - 60, hem_y + 10), (CX, hem_y + 12)]
    else:
        left += [(CX - half, hem_y, 1), (CX - half * 0.7, hem_y - 6), (CX - half * 0.4, hem_y + 4),
                 (CX - half * 0.15, hem_y - 4), (CX, hem_y + 4)]
    d.shape(sym(left), d.soft(col, 0.3, 0.16))
    for f in (-0.7, -0.35, 0, 0.35, 0.7):
        d.stroke(f"M{n(CX + f * 40)} 600 Q{n(CX + f * 80)} 720 {n(CX + f * (half - 20))} {n(hem_y - 4)}",
                 dark(col, 0.3), 3, 0.5)
    d.stroke(f"M{CX - 70} 640 Q{CX - 100} 720 {CX - 118} 800", S.WHITE, 8, 0.35)
    if trim:
        d.stroke(spline([(CX - half + 10, hem_y - 16), (CX - half * 0.5, hem_y - 10),
                         (CX, hem_y - 8), (CX + half * 0.5, hem_y - 10), (CX + half - 10, hem_y - 16)],
                        closed=False), trim, 5, 0.9)


@draws("dress")
def make_dresses():
    items = []

    def d0(d, low):  # party dress
        sleeves(d, S.PINK, "puff", cuff=S.WHITE)
        w = dress_body(d, S.PINK, NECK_ROUND, 700, 116, hem="scallop")
        dots_in(d, 590, 680, w, S.WHITE, 5, 30)
        folds(d, 700, 116, S.PINK, 4)
        collar_round(d, S.WHITE)
        sash(d, S.ROSE)
    items.append(d0)

    def d1(d, low):  # princess gown
        long_skirt(low, S.LILAC, trim=S.LAVENDER)
        dots_in(low, 650, 830, lambda y: 60 + (y - 620) * 0.4, S.WHITE, 4, 46, "star")
        sleeves(d, S.LAVENDER, "puff", cuff=S.LILAC)
        dress_body(d, S.LAVENDER, NECK_SWEET, 650, 112, flare=82, hem="scallop")
        folds(d, 650, 112, S.LAVENDER, 4, 82)
        d.stroke(f"M{CX - 34} 470 Q{CX - 16} 462 {CX} 478 Q{CX + 16} 462 {CX + 34} 470", S.LILAC, 5)
        sash(d, S.LILAC)
        heart(d, CX, 500, 9, S.ROSE, 3)
    items.append(d1)

    def d2(d, low):  # sundress
        for side in (-1, 1):
            d.cord(f"M{CX + side * 34} 440 L{CX + side * 40} 480", S.BUTTER, 6)
        w = dress_body(d, S.BUTTER, [(CX, 482), (CX - 26, 474), (CX - 50, 480, 1)], 694, 118, sleeveless=True)
        dots_in(d, 500, 530, lambda y: tw(y), S.CORAL, 8, 34, "flower")
        dots_in(d, 596, 676, w, S.CORAL, 8, 38, "flower")
        folds(d, 694, 118, S.BUTTER, 4)
        waistband(d, S.MINT, 538, 12)
    items.append(d2)

    def d3(d, low):  # sailor dress
        sleeves(d, S.MINT, "short", cuff=S.WHITE)
        dress_body(d, S.MINT, NECK_V, 690, 108, hem="zigzag")
        folds(d, 690, 108, S.MINT, 6)
        collar_sailor(d, S.WHITE, S.SKY, S.SKY)
        waistband(d, S.SKY, 540, 12)
    items.append(d3)

    def d4(d, low):  # ball gown with stars
        long_skirt(low, S.SKY, half=156, trim=S.WHITE)
        dots_in(low, 660, 830, lambda y: 60 + (y - 620) * 0.42, S.WHITE, 6, 50, "star")
        w = dress_body(d, light(S.SKY, 0.25), NECK_SWEET, 640, 118, flare=86, hem="scallop", sleeveless=True)
        dots_in(d, 590, 620, w, S.WHITE, 4, 30, "star")
        for side in (-1, 1):
            c, _ = arm_at(side, 0.16)
            d.ellipse(c[0], c[1] + 6, 20, 12, d.soft(S.WHITE), 4)
        sash(d, S.BUTTER)
    items.append(d4)

    def d5(d, low):  # strawberry dress
        sleeves(d, S.CORAL, "puff", cuff=S.WHITE)
        w = dress_body(d, S.CORAL, NECK_ROUND, 690, 110)
        dots_in(d, 590, 672, w, S.BUTTER, 3.5, 24)
        dots_in(d, 488, 530, lambda y: tw(y), S.BUTTER, 3.5, 24)
        for side in (-1, 1):
            d.shape(spline([(CX, 452, 1), (CX + side * 28, 438), (CX + side * 52, 456, 1),
                            (CX + side * 28, 466)]), d.soft(S.MINT), 4)
        d.stroke(f"M{CX - 104} 676 Q{CX} 690 {CX + 104} 676", S.WHITE, 6)
        sash(d, S.MINT)
    items.append(d5)

    def d6(d, low):  # angel gown with a train
        long_skirt(low, S.CREAM, hem_y=866, half=176, trim=S.HONEY, train=True)
        sleeves(d, S.WHITE, "elbow", cuff=S.BUTTER)
        dress_body(d, S.WHITE, NECK_SQUARE, 630, 100, flare=80, hem="scallop")
        d.stroke(f"M{CX - 28} 470 L{CX + 28} 470", S.HONEY, 5)
        sash(d, S.HONEY)
        flower(d, CX - 30, 544, 12, S.PINK)
    items.append(d6)

    def d7(d, low):  # pinafore over a long-sleeved blouse
        sleeves(d, S.WHITE, "long", cuff=S.PINK)
        torso_piece(d, S.WHITE, NECK_ROUND, 560)
        collar_round(d, S.WHITE)
        for side in (-1, 1):
            d.cord(f"M{CX + side * 36} 450 L{CX + side * 34} 492", S.PEACH, 9)
        left = [(CX, 492), (CX - 40, 492, 1)] + side_pts(520, 548, 4) + skirt_shape(688, 110)[2:]
        d.shape(sym(left), d.soft(S.PEACH))
        dots_in(d, 600, 670, skirt_width(688, 110), S.ROSE, 7, 34, "heart")
        d.shape(spline([(CX - 22, 500, 1), (CX + 22, 500, 1), (CX + 22, 526, 1), (CX, 532), (CX - 22, 526, 1)]),
                d.soft(S.ROSE), 3.5)
        folds(d, 688, 110, S.PEACH, 4)
    items.append(d7)

    return items


# ---------------------------------------------------------------- shoes

SHOE = [(-25, 3), (-20, -12), (-6, -18), (10, -16), (23, -8), (28, 4), (20, 16), (0, 19), (-20, 14)]


def shoe_pts(side, dy=0, grow=1.2):
    fx, fy = foot(side)
    return [(fx - side * x * grow, fy + y * grow + dy) for x, y in SHOE]


def shoe(d, side, col, sole=None):
    fx, fy = foot(side)
    d.shape(spline(shoe_pts(side, 4, 1.25)), sole or dark(col, 0.35), 4)
    d.shape(spline(shoe_pts(side)), d.soft(col, 0.35, 0.12))
    d.shine_dot(fx - 8, fy - 9, 8, 4, -15)


@draws("shoes")
def make_shoes():
    items = []

    def s0(d):  # mary janes with frilly socks
        for side in (-1, 1):
            d.shape(leg_band(side, 800, 842, 3), S.WHITE, 4)
            c, r = leg_at(side, leg_t(804))
            d.stroke(f"M{n(c[0] - r - 3)} 806 Q{n(c[0])} 814 {n(c[0] + r + 3)} 806", S.PINK, 4)
            shoe(d, side, S.ROSE)
            fx, fy = foot(side)
            d.cord(f"M{n(fx - 16)} {n(fy - 14)} L{n(fx + 16)} {n(fy - 14)}", dark(S.ROSE, 0.1), 5)
            d.circle(fx + side * 10, fy - 14, 4, S.BUTTER, 2.5)
    items.append(s0)

    def s1(d):  # sneakers
        for side in (-1, 1):
            fx, fy = foot(side)
            d.shape(leg_band(side, 820, 842, 4), S.WHITE, 4)
            shoe(d, side, S.WHITE, sole=S.SKY)
            d.shape(spline([(fx - side * 28, fy + 4), (fx - side * 24, fy - 6), (fx - side * 10, fy + 2),
                            (fx - side * 14, fy + 12)]), S.SKY, 3)
            for k in (-8, 2):
                d.stroke(f"M{n(fx - 8 + k)} {n(fy - 16 + k * 0.3)} L{n(fx + 8 + k)} {n(fy - 8 + k * 0.3)}", S.SKY, 3)
                d.stroke(f"M{n(fx + 8 + k)} {n(fy - 16 + k * 0.3)} L{n(fx - 8 + k)} {n(fy - 8 + k * 0.3)}", S.SKY, 3)
    items.append(s1)

    def s2(d):  # knee boots
        for side in (-1, 1):
            d.shape(leg_band(side, 740, 846, 5), d.soft(S.CARAMEL, 0.3, 0.1))
            shoe(d, side, S.CARAMEL)
            c, r = leg_at(side, leg_t(744))
            d.shape(spline([(c[0] - r - 8, 736, 1), (c[0] + r + 8, 736, 1), (c[0] + r + 7, 758, 1),
                            (c[0] - r - 7, 758, 1)]), d.soft(light(S.CARAMEL, 0.3)), 4)
            d.stroke(f"M{n(c[0] - r + 4)} 770 L{n(c[0] - r + 6)} 826", S.WHITE, 5, 0.4)
    items.append(s2)

    def s3(d):  # sandals
        for side in (-1, 1):
            fx, fy = foot(side)
            d.shape(spline([(fx - side * x * 1.25, fy + y * 0.5 + 13) for x, y in SHOE]), d.soft(S.HONEY), 4)
            d.cord(f"M{n(fx - 20)} {n(fy - 4)} Q{n(fx)} {n(fy - 12)} {n(fx + 20)} {n(fy - 4)}", S.HONEY, 6)
            d.cord(f"M{n(fx - 16)} {n(fy - 18)} L{n(fx + 16)} {n(fy - 18)}", S.HONEY, 5)
            flower(d, fx - side * 2, fy - 8, 8, S.PINK)
    items.append(s3)

    def s4(d):  # ballet flats
        for side in (-1, 1):
            fx, fy = foot(side)
            d.shape(spline(shoe_pts(side, 4, 1.25)), dark(S.LILAC, 0.3), 4)
            pts = [(fx - side * x * 1.2, fy + max(y, -6) * 1.2) for x, y in SHOE]
            d.shape(spline(pts), d.soft(S.LAVENDER, 0.3, 0.12))
            bow(d, fx, fy - 4, 10, S.LILAC, tails=False)
    items.append(s4)

    def s5(d):  # rain boots
        for side in (-1, 1):
            d.shape(leg_band(side, 770, 846, 6), d.soft(S.BUTTER, 0.35, 0.15))
            shoe(d, side, S.BUTTER, sole=S.HONEY)
            c, r = leg_at(side, leg_t(774))
            d.stroke(f"M{n(c[0] - r - 4)} 786 L{n(c[0] + r + 4)} 786", S.HONEY, 4)
            d.stroke(f"M{n(c[0] - r + 2)} 796 L{n(c[0] - r + 4)} 828", S.WHITE, 6, 0.55)
            d.circle(c[0] + r * 0.3, 808, 5, S.CORAL, 2.5)
    items.append(s5)

    def s6(d):  # bow shoes with a little heel
        for side in (-1, 1):
            fx, fy = foot(side)
            d.shape(spline([(fx + side * 8, fy + 6, 1), (fx + side * 16, fy + 6, 1), (fx + side * 15, fy + 26, 1),
                            (fx + side * 9, fy + 26, 1)]), dark(S.BERRY, 0.2), 3.5)
            shoe(d, side, S.BERRY)
            heart(d, fx, fy - 8, 8, S.PINK, 3)
    items.append(s6)

    return items


# ---------------------------------------------------------------- accessories

def lobes():
    return [LOBE, mirror(LOBE)]


@draws("earrings")
def make_earrings():
    items = []
    gold = S.HONEY

    def e0(d):
        for x, y in lobes():
            pearl(d, x, y + 2, 8)
    items.append(e0)

    def dangle(charm, drop):
        def draw(d):
            for x, y in lobes():
                d.circle(x, y, 4, gold, 2.5)
                d.stroke(f"M{n(x)} {n(y + 4)} L{n(x)} {n(y + drop)}", S.OUTLINE, 3)
                charm(d, x, y + drop)
        return draw

    items.append(dangle(lambda d, x, y: heart(d, x, y + 10, 11, S.ROSE, 3.5), 14))
    items.append(dangle(lambda d, x, y: star(d, x, y + 12, 13, S.BUTTER, 3.5), 16))

    def e3(d):
        for x, y in lobes():
            d.cord(f"M{n(x - 1)} {n(y)} A15 15 0 1 0 {n(x + 1)} {n(y)}", gold, 4)
    items.append(e3)

    def e4(d):
        for x, y in lobes():
            d.stroke(f"M{n(x)} {n(y)} Q{n(x + 2)} {n(y + 16)} {n(x - 7)} {n(y + 28)}", "#6fb56a", 3)
            d.stroke(f"M{n(x)} {n(y)} Q{n(x + 4)} {n(y + 14)} {n(x + 9)} {n(y + 26)}", "#6fb56a", 3)
            for cx in (x - 8, x + 10):
                d.circle(cx, y + 32, 8, d.radial(light(S.CORAL, 0.3), dark(S.CORAL, 0.15)), 3)
                d.dot(cx - 3, y + 29, 2.5, 2, S.WHITE, 0.9)
            d.dot(x + 3, y + 2, 6, 3, "#8fd17f", 1, -30)
    items.append(e4)

    def e5(d):
        for x, y in lobes():
            flower(d, x, y + 2, 12, S.LILAC)
            d.stroke(f"M{n(x)} {n(y + 10)} L{n(x)} {n(y + 22)}", S.OUTLINE, 3)
            d.shape(spline([(x, y + 22, 1), (x + 7, y + 34), (x, y + 42), (x - 7, y + 34)]),
                    d.soft(S.SKY), 3)
    items.append(e5)

    return items


def neck_arc(t, drop, half=28):
    """Point t (0..1) along a string of beads hanging round the neck."""
    return CX - half + 2 * half * t, 438 + 4 * (1 - (2 * t - 1) ** 2) * drop


def chain(d, col, sag=486, width=3.5):
    d.cord(f"M{CX - 28} 438 Q{CX} {sag + 10} {CX + 28} 438", col, width)


@draws("necklace")
def make_necklaces():
    items = []

    def k0(d):  # pearls
        for i in range(13):
            x, y = neck_arc(i / 12, 12)
            pearl(d, x, y, 5.5, width=2.5)
    items.append(k0)

    def k1(d):  # heart locket
        chain(d, S.HONEY)
        heart(d, CX, 476, 14, S.HONEY, 3.5)
        d.flat(heart_d(CX, 477, 6), S.ROSE)
    items.append(k1)

    def k2(d):  # ribbon choker
        d.shape(spline([(CX - 25, 412, 1), (CX + 25, 412, 1), (CX + 25, 424, 1), (CX - 25, 424, 1)]),
                d.soft(S.BERRY), 3.5)
        bow(d, CX, 420, 13, S.BERRY)
        d.circle(CX, 438, 6, S.HONEY, 3)
    items.append(k2)

    def k3(d):  # star pendant
        chain(d, S.LAVENDER, 492, 3)
        star(d, CX, 486, 15, S.BUTTER, 3.5)
    items.append(k3)

    def k4(d):  # flower garland
        for i in range(7):
            x, y = neck_arc(i / 6, 10, 34)
            y += 2
            flower(d, x, y, 10, [S.PINK, S.BUTTER, S.LAVENDER][i % 3], S.HONEY if i % 3 != 1 else S.CORAL)
    items.append(k4)

    def k5(d):  # candy beads
        cols = [S.CORAL, S.BUTTER, S.MINT, S.SKY, S.LILAC, S.ROSE]
        for i in range(11):
            x, y = neck_arc(i / 10, 11)
            d.circle(x, y, 6, cols[i % len(cols)], 2.5)
            d.dot(x - 2, y - 2, 2, 1.5, S.WHITE, 0.9)
    items.append(k5)

    return items


# ---------------------------------------------------------------- bags

@draws("bag")
def make_bags():
    hx, hy = hand(1)
    items = []

    def handle(d, col, x0, x1, top, base):
        d.cord(f"M{n(x0)} {n(base)} C{n(x0)} {n(top)} {n(x1)} {n(top)} {n(x1)} {n(base)}", col, 6)

    def g0(d):  # heart purse
        handle(d, S.BERRY, hx - 18, hx + 18, hy - 40, hy + 26)
        heart(d, hx, hy + 50, 38, S.ROSE, 5)
        d.circle(hx, hy + 30, 6, S.HONEY, 3)
    items.append(g0)

    def g1(d):  # tote with a flower
        handle(d, S.CARAMEL, hx - 24, hx + 24, hy - 44, hy + 30)
        d.shape(spline([(hx - 40, hy + 28, 1), (hx + 40, hy + 28, 1), (hx + 48, hy + 110, 1),
                        (hx - 48, hy + 110, 1)]), d.soft(S.CREAM, 0.3, 0.1))
        d.stroke(f"M{n(hx - 42)} {n(hy + 46)} L{n(hx + 42)} {n(hy + 46)}", S.PEACH, 5)
        flower(d, hx, hy + 76, 20, S.PEACH)
    items.append(g1)

    def g2(d):  # round crossbody bag
        d.cord(f"M{CX - 40} 446 Q{CX + 10} 520 {CX + 70} 622", dark(S.MINT, 0.25), 6)
        bx, by = CX + 74, 654
        d.circle(bx, by, 38, d.soft(S.MINT, 0.3, 0.15))
        d.circle(bx, by, 26, d.soft(light(S.MINT, 0.3)), 3.5)
        d.circle(bx, by, 8, S.BUTTER, 3)
        d.shine_dot(bx - 18, by - 20, 8, 4, -35)
    items.append(g2)

    def g3(d):  # bunny bag
        bx, by = hx, hy + 64
        handle(d, S.ROSE, hx - 16, hx + 16, hy - 36, hy + 36)
        for side in (-1, 1):
            d.ellipse(bx + side * 18, by - 46, 11, 26, d.soft(S.WHITE, 0.3, 0.08), rot=side * 12)
            d.dot(bx + side * 18, by - 44, 5, 16, S.PINK, 1, side * 12)
        d.ellipse(bx, by, 44, 38, d.soft(S.WHITE, 0.3, 0.1))
        for side in (-1, 1):
            d.dot(bx + side * 15, by - 4, 4, 5, S.OUTLINE)
            d.dot(bx + side * 26, by + 10, 8, 5, S.BLUSH, 0.7)
        d.stroke(f"M{n(bx - 6)} {n(by + 8)} Q{n(bx - 3)} {n(by + 12)} {n(bx)} {n(by + 8)} Q{n(bx + 3)} {n(by + 12)} {n(bx + 6)} {n(by + 8)}",
                 S.OUTLINE, 3)
    items.append(g3)

    def g4(d):  # flower basket
        handle(d, S.CARAMEL, hx - 34, hx + 34, hy - 40, hy + 40)
        for k, c in enumerate([S.PINK, S.BUTTER, S.LAVENDER, S.CORAL]):
            flower(d, hx - 30 + k * 20, hy + 36 - (k % 2) * 8, 13, c)
        d.shape(spline([(hx - 46, hy + 38, 1), (hx + 46, hy + 38, 1), (hx + 36, hy + 96), (hx, hy + 102),
                        (hx - 36, hy + 96)]), d.soft(S.CARAMEL, 0.25, 0.15))
        for y in (hy + 56, hy + 74):
            d.stroke(f"M{n(hx - 40)} {n(y)} Q{n(hx)} {n(y + 8)} {n(hx + 40)} {n(y)}", dark(S.CARAMEL, 0.35), 3)
        for x in (-20, 0, 20):
            d.stroke(f"M{n(hx + x)} {n(hy + 42)} L{n(hx + x * 0.8)} {n(hy + 98)}", dark(S.CARAMEL, 0.35), 3)
    items.append(g4)

    def g5(d):  # star clutch
        d.cord(f"M{n(hx - 10)} {n(hy - 4)} Q{n(hx)} {n(hy - 22)} {n(hx + 12)} {n(hy - 6)}", S.HONEY, 4)
        star(d, hx + 4, hy + 28, 40, S.BUTTER, 5, rot=-80)
        d.circle(hx + 4, hy + 30, 7, S.ROSE, 3)
    items.append(g5)

    def larger(fn):
        # hand-held bags read better a little larger than life
        def draw(d):
            d.add(f'<g transform="translate({n(hx)} {n(hy)}) scale(1.25) translate({n(-hx)} {n(-hy)})">')
            fn(d)
            d.add("</g>")
        return draw
    return [fn if i == 2 else larger(fn) for i, fn in enumerate(items)]


# ---------------------------------------------------------------- headwear

HEADBAND = [(102, 184), (112, 130), (152, 90), (208, 70), (256, 66), (304, 70),
            (360, 90), (400, 130), (410, 184)]


@draws("headwear")
def make_headwear():
    items = []

    def h0(d):  # big bow
        bow(d, CX + 100, 96, 50, S.ROSE, rot=14)
    items.append(h0)

    def h1(d):  # tiara
        base = [(CX - 84, 108), (CX - 40, 86), (CX, 80), (CX + 40, 86), (CX + 84, 108)]
        peaks = [(CX - 84, 108, 1), (CX - 64, 72, 1), (CX - 44, 88, 1), (CX - 22, 50, 1), (CX, 70, 1),
                 (CX + 22, 50, 1), (CX + 44, 88, 1), (CX + 64, 72, 1), (CX + 84, 108, 1)]
        d.shape(spline(peaks + [(p[0], p[1] + 14) for p in reversed(base)]),
                d.lin(light(S.BUTTER, 0.4), S.HONEY), 4.5)
        d.shape(heart_d(CX, 92, 12), d.soft(S.ROSE), 3.5)
        for x, y, c in ((CX - 44, 104, S.SKY), (CX + 44, 104, S.SKY), (CX - 22, 66, S.LILAC), (CX + 22, 66, S.LILAC)):
            d.circle(x, y, 5.5, c, 2.5)
        sparkle(d, CX - 72, 62, 12)
    items.append(h1)

    def h2(d):  # beret
        d.ellipse(CX + 16, 88, 166, 50, d.soft(S.CORAL, 0.3, 0.15), rot=8)
        d.shape(spline([(CX - 120, 104), (CX, 112), (CX + 150, 130), (CX + 148, 142), (CX, 126), (CX - 124, 118)]),
                dark(S.CORAL, 0.15), 4)
        d.cord(f"M{CX + 24} 42 L{CX + 30} 30", S.CORAL, 6)
        d.shine_dot(CX - 60, 68, 40, 10, 4)
    items.append(h2)

    def h3(d):  # sun hat
        d.shape(spline([(CX - 116, 118), (CX - 104, 48), (CX - 40, 20), (CX + 40, 20), (CX + 104, 48), (CX + 116, 118)]),
                d.soft(S.BUTTER, 0.3, 0.15))
        d.ellipse(CX, 124, 230, 40, d.soft(S.BUTTER, 0.3, 0.12))
        d.shape(spline([(CX - 116, 96, 1), (CX + 116, 96, 1), (CX + 118, 122), (CX, 130), (CX - 118, 122)]),
                d.soft(S.ROSE), 4)
        flower(d, CX + 84, 104, 22, S.WHITE, S.HONEY)
        flower(d, CX + 54, 112, 14, S.PINK, S.HONEY)
        d.shine_dot(CX - 60, 44, 30, 10, -15)
    items.append(h3)

    def h4(d):  # cat ears headband
        for side in (-1, 1):
            x = CX + side * 96
            pts = [(x - side * 34, 96), (x + side * 18, 22, 1), (x + side * 38, 118)]
            d.shape(spline([(p[0], p[1]) + p[2:] for p in pts] + [(x, 104)]), d.soft(S.CHOCOLATE, 0.3, 0.1))
            d.shape(spline([(x - side * 16, 96), (x + side * 14, 46, 1), (x + side * 24, 106), (x, 100)]),
                    S.PINK, 3)
        d.cord(spline(HEADBAND, closed=False), mix(S.CHOCOLATE, S.CARAMEL, 0.3), 10)
    items.append(h4)

    def h5(d):  # flower crown
        d.cord(spline(HEADBAND[1:-1], closed=False), "#8fd17f", 6)
        cols = [S.PINK, S.BUTTER, S.LAVENDER, S.CORAL, S.WHITE, S.SKY, S.PINK]
        pts = [(118, 130), (148, 96), (196, 76), (CX, 68), (316, 76), (364, 96), (394, 130)]
        for k, ((x, y), c) in enumerate(zip(pts, cols)):
            d.ellipse(x + 14, y + 10, 10, 5, "#8fd17f", 2.5, rot=30)
            flower(d, x, y, 20 if k % 2 == 0 else 16, c)
    items.append(h5)

    def h6(d):  # bunny ears headband
        for side in (-1, 1):
            x = CX + side * 56
            d.ellipse(x + side * 16, 40, 24, 58, d.soft(S.WHITE, 0.3, 0.12), rot=side * 16)
            d.dot(x + side * 16, 46, 11, 40, S.PINK, 1, side * 16)
        d.cord(spline(HEADBAND, closed=False), S.ROSE, 10)
    items.append(h6)

    def h7(d):  # mini top hat
        g = f'<g transform="rotate(14 {CX + 90} 90)">'
        d.add(g)
        d.ellipse(CX + 90, 100, 60, 14, d.soft(S.BERRY, 0.2, 0.2))
        d.shape(spline([(CX + 52, 98, 1), (CX + 56, 30, 1), (CX + 124, 30, 1), (CX + 128, 98, 1)]),
                d.soft(S.BERRY, 0.3, 0.15))
        d.ellipse(CX + 90, 30, 34, 9, d.soft(light(S.BERRY, 0.15)), 4)
        d.shape(spline([(CX + 53, 76, 1), (CX + 127, 76, 1), (CX + 128, 92, 1), (CX + 52, 92, 1)]),
                d.soft(S.PINK), 4)
        d.add("</g>")
        flower(d, CX + 62, 82, 13, S.BUTTER)
    items.append(h7)

    return items


# ---------------------------------------------------------------- glasses

@draws("glasses")
def make_glasses():
    items = []

    def frame(d, shape_fn, col, tint, tint_op, width=6):
        for side in (-1, 1):
            dd = shape_fn(CX + side * EYE_DX, EYE_Y + 2, side)
            d.flat(dd, tint, tint_op)
            d.stroke(dd, S.OUTLINE, width + 6)
            d.stroke(dd, col, width)
            d.stroke(f"M{n(CX + side * 104)} {n(EYE_Y - 6)} L{n(CX + side * 136)} {n(EYE_Y - 14)}", S.OUTLINE, width + 6)
            d.stroke(f"M{n(CX + side * 104)} {n(EYE_Y - 6)} L{n(CX + side * 136)} {n(EYE_Y - 14)}", col, width)
        d.stroke(f"M{CX - 20} {EYE_Y - 6} Q{CX} {EYE_Y - 18} {CX + 20} {EYE_Y - 6}", S.OUTLINE, width + 6)
        d.stroke(f"M{CX - 20} {EYE_Y - 6} Q{CX} {EYE_Y - 18} {CX + 20} {EYE_Y - 6}", col, width)
        for side in (-1, 1):
            x = CX + side * EYE_DX
            d.stroke(f"M{n(x - 24)} {n(EYE_Y - 10)} L{n(x - 12)} {n(EYE_Y - 24)}", S.WHITE, 5, 0.6)

    def circ(r):
        return lambda x, y, side: f"M{n(x - r)} {n(y)} A{r} {r} 0 1 0 {n(x + r)} {n(y)} A{r} {r} 0 1 0 {n(x - r)} {n(y)} Z"

    items.append(lambda d: frame(d, circ(42), S.HONEY, S.WHITE, 0.18, 5))
    items.append(lambda d: frame(d, lambda x, y, s: heart_d(x, y, 46), S.ROSE, S.BERRY, 0.45, 7))
    items.append(lambda d: frame(d, lambda x, y, s: spline([p + (1,) for p in star_pts(x, y + 2, 56, 34)]),
                                 S.BUTTER, S.WHITE, 0.2, 6))

    def cat(x, y, side):
        return spline([(x - side * 40, y - 6), (x - side * 20, y - 34), (x + side * 30, y - 36),
                       (x + side * 56, y - 46, 1), (x + side * 44, y + 6), (x + side * 10, y + 40), (x - side * 30, y + 30)])
    items.append(lambda d: frame(d, cat, S.LILAC, S.WHITE, 0.18, 6))
    items.append(lambda d: frame(d, circ(47), S.ROSE, S.PINK, 0.2, 9))

    def oval(x, y, side):
        return f"M{n(x - 46)} {n(y)} A46 36 0 1 0 {n(x + 46)} {n(y)} A46 36 0 1 0 {n(x - 46)} {n(y)} Z"
    items.append(lambda d: frame(d, oval, S.SKY, "#3a6fa0", 0.5, 6))

    return items


# ---------------------------------------------------------------- wings

def tall(pts, k=1.3, y0=490):
    """Stretch wing points upward and downward from where they meet the back."""
    return [(p[0], y0 + (p[1] - y0) * k) + tuple(p[2:]) for p in pts]


def both(d, pts, fill, width=S.OUTLINE_WIDTH):
    d.shape(spline(pts), fill, width)
    d.shape(spline(flipx(pts)), fill, width)


def scallop_edge(a, b, k, depth):
    """Feathery bumps from a to b, bulging to the left of the travel direction."""
    out = []
    ux, uy = unit(a, b)
    nx, ny = uy, -ux
    for i in range(k + 1):
        p = lerp(a, b, i / k)
        out.append((p[0], p[1], 1))
        if i < k:
            m = lerp(a, b, (i + 0.5) / k)
            out.append((m[0] - nx * depth, m[1] - ny * depth))
    return out


@draws("wings")
def make_wings():
    items = []

    def w0(d):  # fairy wings
        up = tall([(CX - 20, 476), (CX - 110, 330), (CX - 210, 286), (CX - 240, 340), (CX - 190, 452), (CX - 40, 500)])
        low = tall([(CX - 30, 506), (CX - 150, 540), (CX - 186, 620), (CX - 134, 660), (CX - 44, 546)])
        both(d, low, d.soft(S.LAVENDER, 0.4, 0.1))
        both(d, up, d.soft(S.SKY, 0.5, 0.05))
        for side in (-1, 1):
            for pts in ([(CX - 30, 484), (CX - 130, 380), (CX - 206, 330)],
                        [(CX - 40, 494), (CX - 150, 440), (CX - 200, 430)],
                        [(CX - 40, 520), (CX - 120, 570), (CX - 160, 620)]):
                pts = tall(pts)
                d.stroke(spline(flipx(pts) if side > 0 else pts, closed=False), S.WHITE, 4, 0.8)
            for x, y, r in ((CX - 200, 280, 9), (CX - 170, 640, 7), (CX - 120, 320, 6)):
                sparkle(d, x if side < 0 else 2 * CX - x, y, r + 6)
    items.append(w0)

    def w1(d):  # angel wings
        for side in (-1, 1):
            top = [(CX - 30, 470), (CX - 90, 330), (CX - 170, 250), (CX - 240, 236, 1)]
            edge = scallop_edge((CX - 240, 236), (CX - 60, 640), 8, 18)
            pts = top + edge[1:] + [(CX - 30, 540)]
            pts = flipx(pts) if side > 0 else pts
            d.shape(spline(pts), d.soft(S.WHITE, 0.3, 0.12))
            for k in range(3):
                a = (CX - 206 + k * 40, 310 + k * 40)
                b = (CX - 130 + k * 30, 500 + k * 36)
                row = [lerp(a, b, 0), lerp(a, b, 1)]
                row = flipx(row) if side > 0 else row
                d.stroke(f"M{pt(row[0])} L{pt(row[1])}", dark(S.LAVENDER, 0.1), 3, 0.8)
            hl = [(CX - 70, 380), (CX - 150, 290), (CX - 210, 262)]
            d.stroke(spline(flipx(hl) if side > 0 else hl, closed=False), S.WHITE, 8, 0.7)
    items.append(w1)

    def w2(d):  # cape
        for side in (-1, 1):
            col = [(CX - 30, 440), (CX - 80, 380), (CX - 110, 392), (CX - 84, 450)]
            d.shape(spline(flipx(col) if side > 0 else col), d.soft(S.BERRY, 0.2, 0.1))
        outer = [(CX, 432), (CX - 60, 436), (CX - 104, 470), (CX - 130, 620), (CX - 176, 826, 1),
                 (CX - 130, 812), (CX - 80, 830), (CX - 30, 814), (CX, 826)]
        d.shape(sym(outer), d.soft(S.BERRY, 0.2, 0.15))
        inner = [(CX, 446), (CX - 56, 450), (CX - 90, 480), (CX - 112, 620), (CX - 150, 806),
                 (CX - 116, 796), (CX - 76, 812), (CX - 30, 800), (CX, 810)]
        d.shape(sym(inner), d.soft(S.PINK, 0.3, 0.1), 3)
        for side in (-1, 1):
            d.stroke(f"M{CX + side * 100} 500 Q{CX + side * 118} 640 {CX + side * 140} 790", dark(S.PINK, 0.2), 3, 0.6)
    items.append(w2)

    def w3(d):  # butterfly wings
        up = tall([(CX - 20, 480), (CX - 80, 360), (CX - 180, 280), (CX - 246, 300), (CX - 236, 400), (CX - 160, 480), (CX - 30, 510)])
        low = tall([(CX - 30, 510), (CX - 150, 520), (CX - 210, 600), (CX - 170, 680), (CX - 90, 660), (CX - 30, 560)])
        both(d, low, d.radial(S.BUTTER, S.CORAL, 0.8, 0.2, 1.0))
        both(d, up, d.radial(S.BUTTER, S.PEACH, 0.85, 0.7, 1.0))
        for side in (-1, 1):
            for x, y, r, c in ((CX - 196, 280, 18, S.CORAL), (CX - 150, 380, 12, S.ROSE),
                               (CX - 226, 346, 8, S.WHITE), (CX - 160, 636, 14, S.HONEY), (CX - 120, 590, 8, S.WHITE)):
                d.circle(x if side < 0 else 2 * CX - x, y, r, c, 3)
    items.append(w3)

    def w4(d):  # big bow backdrop
        bow(d, CX, 440, 226, S.PINK)
        for side in (-1, 1):
            d.stroke(f"M{CX + side * 60} 420 Q{CX + side * 120} 400 {CX + side * 170} 440", dark(S.PINK, 0.15), 4, 0.7)
    items.append(w4)

    def w5(d):  # heart wings
        for side in (-1, 1):
            x, y = CX + side * 150, 400
            d.add(f'<g transform="rotate({side * 35} {x} {y})">')
            d.shape(heart_d(x, y, 100), d.soft(S.ROSE, 0.35, 0.1))
            d.shape(heart_d(x, y + 8, 68), d.soft(S.PINK, 0.3, 0.05), 3)
            d.shine_dot(x - 36, y - 40, 18, 10, -30)
            d.add("</g>")
    items.append(w5)

    return items


# ---------------------------------------------------------------- all

def trim(who):
    """Cuts every layer to what its pictures draw; where each box sits on the canvas."""
    def svgs(folder):
        return sorted(Path(ROOT, folder).glob("*.svg"), key=lambda p: int(p.stem))
    layers = {Path(s).stem: [Path(ROOT, s)] for s in pictures(who)}
    for folder in folders(who):
        layers[folder] = svgs(folder)
    return trim_layers(layers, (W, H), S.TRIM_GRID)


def pictures(who):
    return [layer["shows"] for layer in who["layers"] if layer["shows"].endswith(".svg")]


def folders(who):
    """Every category's folder, then every companion's."""
    return [c["name"] for c in who["categories"]] + [f for _, _, f in wardrobe.companions(who)]


def main():
    who = wardrobe.character("rozo")
    listed = {c["name"] for c in who["categories"]}
    for name in DRAWN:
        if name not in listed:
            raise ValueError(f"{name} is drawn here but not listed in wardrobe.json")
    if pictures(who) != ["body.svg", "face.svg"]:
        raise ValueError("Rozo's fixed layers are her body.svg and face.svg")
    # start clean so a removed item never lingers on disk
    for sub in folders(who):
        shutil.rmtree(os.path.join(ROOT, sub), ignore_errors=True)
    os.makedirs(ROOT, exist_ok=True)
    make_body()
    make_face()
    drew = {}
    for cat in who["categories"]:
        drew.update(save_category(cat))
    manifest = {
        "canvas": [W, H],
        "trim": trim(who),
        "categories": [{"name": c["name"], "count": c["count"]} for c in who["categories"]],
    }
    for kind in wardrobe.COMPANIONS:
        cat, folder = wardrobe.companion(who, kind)
        if cat is None:
            continue
        if kind in wardrobe.WITH_EVERY_ITEM:
            if len(drew[folder]) != cat["count"]:
                raise ValueError(f"every item of {cat['name']} draws its {folder}")
            manifest[folder] = True
        else:
            manifest[folder] = drew[folder]
    manifest["defaults"] = {c["name"]: c["default"] for c in who["categories"] if "default" in c}
    with open(os.path.join(ROOT, "manifest.json"), "w", encoding="utf-8") as fh:
        json.dump(manifest, fh, indent=2)
        fh.write("\n")


if __name__ == "__main__":
    main()
