#!/usr/bin/env python3
"""Writes every screen's art (assets/art/ui/) and the particle sprites (assets/art/fx/).

Run from anywhere: python3 tools/art/make_ui.py
Its drawing kit is svg_kit.py; the category icons follow assets/art/wardrobe.json.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import style  # noqa: E402
from style import (OUTLINE, UI_OUTLINE_WIDTH, WHITE, CREAM, PEACH, CORAL, ROSE,  # noqa: E402
                   PINK, LILAC, LAVENDER, MINT, SKY, TEAL, BUTTER, HONEY,
                   CARAMEL, CHOCOLATE, BERRY, SKIN, BLUSH, mix)

from svg_kit import (ROOT, ASSETS, OW, num, darker, lighter, el, circle, ellipse, rect, path,  # noqa: E402, F401
                     group, outlined, plain, line_paint, rounded_d, star_pts, star_d, sparkle_d,
                     heart_d, fluff_d, sil, gloss, Svg)
import make_rurav  # noqa: E402
import wardrobe  # noqa: E402


# ---------------------------------------------------------------- shared pieces

GREEN = "#7fd69a"
RED = "#ff7a7a"
VEIL = OUTLINE


def round_button(svg, cx, cy, r, color, lip=6):
    """Glossy round button face with a darker lip below (pressable look)."""
    svg.add(circle(cx, cy + lip, r, outlined(darker(color, 0.3))))
    face = svg.lin([(0, lighter(color, 0.5)), (0.55, color), (1, darker(color, 0.06))], 0, 0, 0.3, 1)
    svg.add(circle(cx, cy, r, outlined(face)))
    svg.add(circle(cx, cy, r - 7, line_paint(WHITE, 3, 0.5)))
    svg.add(gloss(cx - r * 0.36, cy - r * 0.52, r * 0.34, r * 0.15, rot=-32, opacity=0.55))


def chip(svg, cx, cy, r, rim):
    """Cream chip with a coloured rim: the seat of a coloured icon."""
    svg.add(circle(cx, cy + 5, r, outlined(darker(rim, 0.3))))
    svg.add(circle(cx, cy, r, outlined(svg.lin([(0, lighter(rim, 0.35)), (1, rim)]))))
    svg.add(circle(cx, cy, r - 8, plain(svg.rad([(0, WHITE), (0.7, CREAM), (1, lighter(rim, 0.7))],
                                               cx=0.4, cy=0.35, r=0.7))))
    svg.add(circle(cx, cy, r - 8, line_paint(darker(rim, 0.25), 2.5, 0.5)))
    svg.add(gloss(cx - r * 0.42, cy - r * 0.56, r * 0.22, r * 0.1, rot=-40, opacity=0.7))


def pill(svg, x, y, w, h, color, lip=8):
    r = h / 2
    svg.add(rect(x, y + lip, w, h, r, outlined(darker(color, 0.3))))
    svg.add(rect(x, y, w, h, r, outlined(svg.lin([(0, lighter(color, 0.45)), (0.6, color), (1, darker(color, 0.05))]))))
    svg.add(rect(x + 14, y + 7, w - 28, h * 0.32, h * 0.16, plain(WHITE, 0.4)))
    svg.add(rect(x + 6, y + 6, w - 12, h - 12, (h - 12) / 2, line_paint(WHITE, 2.5, 0.35)))


def stitches(x, y, w, h, r, color=WHITE, opacity=0.8, width=3):
    return rect(x, y, w, h, r, f'fill="none" stroke="{color}" stroke-width="{width}" stroke-opacity="{opacity}" '
                               f'stroke-dasharray="10 8" stroke-linecap="round"')


def scallop_edge(x0, x1, y, bump, count, down=True):
    """Path fragment of half-circle bumps from x1 back to x0 (used for lace and bands)."""
    step = (x1 - x0) / count
    d = ""
    for i in range(count):
        xa = x1 - i * step
        xb = xa - step
        d += f" Q {num((xa + xb) / 2)},{num(y + (2 * bump if down else -2 * bump))} {num(xb)},{num(y)}"
    return d


def sparkles_field(rng, w, h, count, colors, rmin=6, rmax=16, opacity=0.8, avoid=None):
    out = []
    for _ in range(count):
        x, y = rng.uniform(20, w - 20), rng.uniform(20, h - 20)
        if avoid and avoid(x, y):
            continue
        r = rng.uniform(rmin, rmax)
        out.append(path(sparkle_d(x, y, r), plain(rng.choice(colors), opacity)))
    return out


def bubbles(rng, w, h, count, rmin, rmax, opacity=0.5):
    out = []
    for _ in range(count):
        x, y, r = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(rmin, rmax)
        out.append(circle(x, y, r, f'fill="{WHITE}" fill-opacity="{num(opacity * 0.35)}" stroke="{WHITE}" '
                                   f'stroke-opacity="{num(opacity)}" stroke-width="{num(max(2, r * 0.08))}"'))
        out.append(path(f"M {num(x - r * 0.6)},{num(y - r * 0.1)} A {num(r * 0.6)},{num(r * 0.6)} 0 0 1 {num(x - r * 0.1)},{num(y - r * 0.6)}",
                        line_paint(WHITE, max(2, r * 0.12), 0.8)))
    return out


def cloud(cx, cy, s, fill=WHITE, line=None, op=1.0):
    parts = [("circle", dict(cx=cx - 40 * s, cy=cy + 6 * s, r=26 * s), 0),
             ("circle", dict(cx=cx - 6 * s, cy=cy - 14 * s, r=36 * s), 0),
             ("circle", dict(cx=cx + 34 * s, cy=cy, r=28 * s), 0),
             ("rect", dict(x=cx - 62 * s, y=cy + 4 * s, width=122 * s, height=28 * s, rx=14 * s, ry=14 * s), 0)]
    return group(sil(parts, fill, 3, line or mix(SKY, OUTLINE, 0.35)), opacity=op)


def flower(cx, cy, r, petal, centre=BUTTER, line=OUTLINE, w=3):
    return [path(fluff_d(cx, cy, r * 0.75, 5, r * 0.3), outlined(petal, w).replace(OUTLINE, line)),
            circle(cx, cy, r * 0.35, plain(centre)), circle(cx - r * 0.12, cy - r * 0.12, r * 0.12, plain(WHITE, 0.7))]


def bunting(x0, x1, y, sag, count, colors):
    """A garland of little pennants hanging on a cord."""
    out = [path(f"M {x0},{y} Q {(x0 + x1) / 2},{y + sag * 2} {x1},{y}", line_paint(OUTLINE, 3, 0.7))]
    for i in range(count):
        t = (i + 0.5) / count
        x = x0 + (x1 - x0) * t
        yy = y + sag * 4 * t * (1 - t)
        c = colors[i % len(colors)]
        out.append(path(rounded_d([(x - 20, yy), (x + 20, yy), (x, yy + 38)], 0.15), outlined(c, 3)))
        out.append(circle(x, yy + 12, 4, plain(WHITE, 0.8)))
    return out


# ---------------------------------------------------------------- white icons on round buttons

def icon_parts(name):
    """Icon silhouettes in a 56 px box around (0, 0)."""
    if name == "gear":
        pts = []
        for k in range(8):
            a = k * 45
            for r, da in ((19, -17), (27, -9), (27, 9), (19, 17)):
                pts.append((r * math.cos(math.radians(a + da)), r * math.sin(math.radians(a + da))))
        return [("path", dict(d=rounded_d(pts, 0.22)), 0)], [circle(0, 0, 8, outlined("HOLE", 4))]
    if name == "star":
        return [("path", dict(d=star_d(0, 1, 29, 14)), 0)], []
    if name == "shield":
        d = "M 0,-27 C 9,-21 17,-20 24,-21 C 25,4 15,20 0,28 C -15,20 -25,4 -24,-21 C -17,-20 -9,-21 0,-27 Z"
        return [("path", dict(d=d), 0)], [path(heart_d(0, 1, 24), plain("HOLE"))]
    if name == "house":
        return [("path", dict(d=rounded_d([(-30, 0), (0, -26), (30, 0)], 0.2)), 0),
                ("rect", dict(x=11, y=-24, width=9, height=16, rx=2), 0),
                ("rect", dict(x=-19, y=-8, width=38, height=32, rx=5), 0)], \
               [rect(-7, 7, 14, 17, 6, plain("HOLE"))]
    if name == "check":
        return [("path", dict(d="M -19,1 L -6,14 L 19,-13"), 11)], []
    if name == "close":
        return [("path", dict(d="M -15,-15 L 15,15 M 15,-15 L -15,15"), 11)], []
    if name == "share":
        return [("path", dict(d="M 14,-16 L -14,0 L 14,16"), 6),
                ("circle", dict(cx=15, cy=-16, r=9), 0), ("circle", dict(cx=-15, cy=0, r=9), 0),
                ("circle", dict(cx=15, cy=16, r=9), 0)], []
    if name == "return":
        return [("path", dict(d="M 18,18 C 22,-2 10,-10 -6,-10"), 9),
                ("path", dict(d=rounded_d([(-2, -26), (-26, -10), (-2, 6)], 0.2)), 0)], []
    if name == "play":
        return [("path", dict(d=rounded_d([(-15, -25), (27, 0), (-15, 25)], 0.25)), 0)], []
    if name == "photos":
        return [("rect", dict(x=-27, y=-21, width=54, height=42, rx=7, ry=7), 0)], \
               [rect(-20, -14, 40, 28, 3, plain("HOLE")),
                path("M -18,12 L -6,-2 L 2,6 L 8,0 L 18,12 Z", plain(WHITE)), circle(9, -6, 4, plain(WHITE))]
    if name == "music":
        return [("ellipse", dict(cx=-12, cy=16, rx=10, ry=8, transform="rotate(-20 -12 16)"), 0),
                ("ellipse", dict(cx=16, cy=10, rx=10, ry=8, transform="rotate(-20 16 10)"), 0),
                ("path", dict(d="M -4,14 L -4,-18 L 24,-26 L 24,8"), 5),
                ("path", dict(d="M -4,-18 L 24,-26 L 24,-16 L -4,-8 Z"), 0)], []
    if name == "sound":
        return [("path", dict(d=rounded_d([(-26, -9), (-14, -9), (2, -23), (2, 23), (-14, 9), (-26, 9)], 0.15)), 0),
                ("path", dict(d="M 11,-10 Q 17,0 11,10"), 5),
                ("path", dict(d="M 18,-19 Q 30,0 18,19"), 5)], []
    if name == "vibrate":
        return [("rect", dict(x=-12, y=-22, width=24, height=44, rx=6, ry=6), 0),
                ("path", dict(d="M -20,-12 L -26,-6 L -20,0 L -26,6 L -20,12"), 4),
                ("path", dict(d="M 20,-12 L 26,-6 L 20,0 L 26,6 L 20,12"), 4)], \
               [rect(-7, -15, 14, 26, 3, plain("HOLE")), circle(0, 16, 2.5, plain("HOLE"))]
    raise ValueError(name)


def white_icon(name, cx, cy, s, hole, fill=WHITE):
    parts, extra = icon_parts(name)
    els = sil(parts, fill, OW / s)
    els += [e.replace("HOLE", hole) for e in extra]
    return group(els, transform=f"translate({num(cx)} {num(cy)}) scale({num(s)})")


ICON_BUTTONS = {"settings": ("gear", LILAC), "rate": ("star", HONEY), "privacy": ("shield", TEAL),
                "home": ("house", SKY), "done": ("check", GREEN), "close": ("close", RED),
                "share": ("share", ROSE), "return": ("return", PEACH), "gallery": ("photos", SKY)}


def make_icon_button(name):
    icon, color = ICON_BUTTONS[name]
    svg = Svg(120, 120)
    round_button(svg, 60, 55, 48, color)
    svg.add(group([white_icon(icon, 62, 58, 0.95, darker(color, 0.25), OUTLINE)], opacity=0.18))
    svg.add(white_icon(icon, 60, 55, 0.95, darker(color, 0.15)))
    svg.save(f"ui/btn_{name}.svg")


def make_play():
    svg = Svg(260, 260)
    # soft halo ring behind the big button
    svg.add(circle(130, 126, 122, plain(BUTTER, 0.45)))
    svg.add(path(fluff_d(130, 126, 112, 16, 7, rot=-90), outlined(svg.lin([(0, lighter(BUTTER, 0.4)), (1, HONEY)]))))
    round_button(svg, 130, 122, 92, ROSE, lip=10)
    svg.add(group([white_icon("play", 136, 126, 2.1, ROSE, OUTLINE)], opacity=0.18))
    svg.add(white_icon("play", 134, 122, 2.1, ROSE))
    for x, y, r in ((44, 40, 13), (222, 52, 9), (226, 204, 12)):
        svg.add(path(sparkle_d(x, y, r), outlined(WHITE, 3)))
    svg.save("ui/btn_play.svg")


def make_pills():
    for name, color in (("green", GREEN), ("red", RED)):
        svg = Svg(240, 100)
        pill(svg, 6, 4, 228, 82, color)
        for x in (30, 210):
            svg.add(path(sparkle_d(x, 45, 7), plain(WHITE, 0.85)))
        svg.save(f"ui/btn_pill_{name}.svg")


def make_settings_icons():
    for name, icon, color in (("music", "music", ROSE), ("sound", "sound", SKY), ("vibrate", "vibrate", MINT)):
        svg = Svg(96, 96)
        round_button(svg, 48, 44, 40, color, lip=5)
        svg.add(white_icon(icon, 48, 44, 0.82, darker(color, 0.2)))
        svg.save(f"ui/icon_{name}.svg")


def make_toggles():
    for state in ("on", "off"):
        svg = Svg(150, 76)
        col = GREEN if state == "on" else mix(LAVENDER, OUTLINE, 0.12)
        svg.add(rect(4, 6, 142, 64, 32, outlined(darker(col, 0.25))))
        svg.add(rect(4, 4, 142, 64, 32, outlined(svg.lin([(0, darker(col, 0.15)), (0.4, col), (1, lighter(col, 0.3))]))))
        svg.add(rect(14, 10, 122, 10, 5, plain(OUTLINE, 0.12)))
        kx = 110 if state == "on" else 40
        if state == "on":
            svg.add(path("M 32,36 L 40,44 L 56,28", line_paint(WHITE, 7)))
        else:
            svg.add(circle(108, 36, 11, line_paint(WHITE, 6, 0.9)))
        svg.add(circle(kx, 40, 27, plain(OUTLINE, 0.2)))
        svg.add(circle(kx, 36, 27, outlined(svg.rad([(0, WHITE), (0.7, CREAM), (1, mix(CREAM, LAVENDER, 0.6))],
                                                    cx=0.38, cy=0.32, r=0.75))))
        svg.add(gloss(kx - 9, 25, 9, 5))
        svg.save(f"ui/toggle_{state}.svg")


# ---------------------------------------------------------------- coloured category icons

def cat_icon(name):
    """Coloured icon elements in a 56 px box around (0, 0)."""
    w = 3.5
    if name == "wings":
        wing = [path("M 3,-2 C 8,-26 30,-32 29,-12 C 28,0 16,2 3,-2 Z", outlined(LAVENDER, w)),
                path("M 3,2 C 16,2 27,10 21,22 C 15,29 4,17 3,2 Z", outlined(PINK, w)),
                path("M 10,-8 Q 18,-18 24,-16", line_paint(WHITE, 3, 0.8)),
                circle(18, -14, 3, plain(LILAC))]
        return [group(wing), group(wing, transform="scale(-1 1)"),
                ellipse(0, 2, 4, 14, outlined(LILAC, w)), path(sparkle_d(22, 24, 6), plain(BUTTER))]
    if name == "hair":
        return [path("M -25,24 C -30,-6 -18,-26 0,-26 C 18,-26 30,-6 25,24 Q 19,28 15,22 L 15,2 L -15,2 L -15,22 Q -19,28 -25,24 Z",
                     outlined(CARAMEL, w)),
                ellipse(0, 6, 14, 15, outlined(SKIN, w)),
                path("M -17,0 Q -16,-20 0,-20 Q 16,-20 17,0 Q 10,-8 5,-3 Q 1,-12 -5,-3 Q -10,-9 -17,0 Z", outlined(CARAMEL, w)),
                circle(-6, 7, 2.2, plain(OUTLINE)), circle(6, 7, 2.2, plain(OUTLINE)),
                ellipse(-9, 13, 3, 1.8, plain(BLUSH)), ellipse(9, 13, 3, 1.8, plain(BLUSH)),
                path("M -3,14 Q 0,17 3,14", line_paint(OUTLINE, 2)),
                path("M 12,-24 C 8,-34 24,-36 20,-24 C 30,-28 32,-14 20,-18 Z", outlined(ROSE, 3)),
                path("M -12,-14 Q -6,-18 0,-18", line_paint(WHITE, 3, 0.6))]
    if name == "eyes":
        return [path("M -26,2 Q 0,-24 26,2 Q 0,24 -26,2 Z", outlined(WHITE, w)),
                circle(0, 2, 12, outlined("#6fb7f0", 3)), circle(0, 3, 6, plain("#2b3550")),
                circle(-4, -2, 3.5, plain(WHITE)), circle(5, 7, 1.8, plain(WHITE)),
                path("M -20,-8 L -26,-15 M -10,-14 L -13,-22 M 2,-16 L 2,-25 M 14,-13 L 18,-21", line_paint(OUTLINE, 3.5))]
    if name == "dress":
        return [path("M -9,-26 L -10,-14 Q -15,-6 -10,0 L -26,24 Q 0,32 26,24 L 10,0 Q 15,-6 10,-14 L 9,-26", outlined(ROSE, w)),
                path("M -10,0 Q 0,4 10,0", line_paint(OUTLINE, 3)),
                path("M -18,18 Q -10,24 -4,20 Q 2,26 8,20 Q 14,24 20,18", line_paint(WHITE, 3, 0.8)),
                path(heart_d(0, -8, 10), plain(WHITE, 0.9)),
                path("M -8,-12 L -18,16", line_paint(WHITE, 3, 0.45))]
    if name == "top":
        pts = [(-10, -22), (-27, -13), (-21, 0), (-14, -5), (-14, 22), (14, 22), (14, -5), (21, 0), (27, -13), (10, -22)]
        return [path(rounded_d(pts, 0.15), outlined(SKY, w)),
                path("M -10,-22 Q 0,-12 10,-22", line_paint(OUTLINE, 3)),
                path(heart_d(0, 6, 14), outlined(ROSE, 2.5)),
                path("M -18,-12 L -21,-4", line_paint(WHITE, 3, 0.6))]
    if name == "bottom":
        return [path("M -15,-14 L 15,-14 L 27,20 Q 0,27 -27,20 Z", outlined(LILAC, w)),
                path("M -4,-12 L -8,22 M 5,-12 L 9,22 M -13,-12 L -21,20 M 14,-12 L 22,20", line_paint(darker(LILAC, 0.3), 2.5, 0.6)),
                rect(-17, -24, 34, 10, 4, outlined(lighter(LILAC, 0.3), w)),
                path("M -12,-8 L -18,12", line_paint(WHITE, 3, 0.5))]
    if name == "shoes":
        return [path("M -27,12 C -28,-2 -18,-6 -8,-4 Q 2,-2 8,-12 L 22,-12 Q 29,-8 27,6 L 27,14 Q 0,20 -27,14 Z", outlined(CORAL, w)),
                path("M -27,12 Q 0,18 27,12 L 27,18 Q 0,24 -27,18 Z", outlined(CREAM, 3)),
                path("M 6,-10 Q -2,4 -14,-3", line_paint(OUTLINE, 7)), path("M 6,-10 Q -2,4 -14,-3", line_paint(darker(CORAL, 0.1), 3)),
                circle(-4, -1, 3, outlined(BUTTER, 2)),
                path("M -20,2 Q -16,-2 -10,-2", line_paint(WHITE, 3, 0.6))]
    if name == "earrings":
        out = []
        for x in (-12, 12):
            out += [path(f"M {x},-26 Q {x + 6},-26 {x + 6},-20 Q {x + 6},-14 {x},-12", line_paint(OUTLINE, 7)),
                    path(f"M {x},-26 Q {x + 6},-26 {x + 6},-20 Q {x + 6},-14 {x},-12", line_paint(HONEY, 3)),
                    circle(x, -10, 4, outlined(BUTTER, 2.5)),
                    path(f"M {x},-4 Q {x + 11},8 {x},22 Q {x - 11},8 {x},-4 Z", outlined(ROSE if x < 0 else SKY, 3)),
                    ellipse(x - 2, 6, 2, 4, plain(WHITE, 0.7))]
        return out
    if name == "necklace":
        out = [path("M -24,-22 Q -22,4 0,8 Q 22,4 24,-22", line_paint(OUTLINE, 7)),
               path("M -24,-22 Q -22,4 0,8 Q 22,4 24,-22", line_paint(HONEY, 3))]
        for t in (0.15, 0.3, 0.45, 0.55, 0.7, 0.85):
            x = -24 + 48 * t
            y = -22 + 60 * t * (1 - t) * 1.25
            out.append(circle(x, y, 3.5, outlined(WHITE, 2)))
        out += [path(heart_d(0, 17, 22), outlined(ROSE, w)), ellipse(-4, 13, 3, 2, plain(WHITE, 0.8))]
        return out
    if name == "bag":
        return [path("M -13,-4 C -14,-28 14,-28 13,-4", line_paint(OUTLINE, 9)),
                path("M -13,-4 C -14,-28 14,-28 13,-4", line_paint(HONEY, 4)),
                path(rounded_d([(-23, -6), (23, -6), (27, 24), (-27, 24)], 0.18), outlined(PEACH, w)),
                path("M -23,-4 L 23,-4 L 20,8 Q 0,14 -20,8 Z", outlined(ROSE, 3)),
                circle(0, 9, 4, outlined(BUTTER, 2.5)),
                path("M -18,14 L -20,20", line_paint(WHITE, 3, 0.6))]
    if name == "headwear":
        return [path("M -26,16 L -28,-14 L -13,-2 L 0,-22 L 13,-2 L 28,-14 L 26,16 Q 0,22 -26,16 Z", outlined(BUTTER, w)),
                path("M -25,10 Q 0,16 25,10", line_paint(HONEY, 3)),
                circle(-28, -16, 4, outlined(PINK, 2.5)), circle(28, -16, 4, outlined(PINK, 2.5)),
                circle(0, -24, 5, outlined(SKY, 2.5)),
                path(heart_d(0, 5, 12), outlined(ROSE, 2.5)), path("M -20,-4 L -21,8", line_paint(WHITE, 3, 0.7))]
    if name == "glasses":
        return [path("M -26,-4 L -30,-10 M 26,-4 L 30,-10", line_paint(OUTLINE, 4)),
                path("M -6,-2 Q 0,-7 6,-2", line_paint(OUTLINE, 7)), path("M -6,-2 Q 0,-7 6,-2", line_paint(ROSE, 3)),
                circle(-15, 2, 11, outlined(lighter(SKY, 0.5), 7)), circle(-15, 2, 11, line_paint(ROSE, 3)),
                circle(15, 2, 11, outlined(lighter(SKY, 0.5), 7)), circle(15, 2, 11, line_paint(ROSE, 3)),
                path("M -21,-2 Q -19,-6 -15,-7 M 9,-2 Q 11,-6 15,-7", line_paint(WHITE, 2.5))]
    if name == "pet_eyes":
        out = [ellipse(0, 8, 30, 22, plain(LAVENDER, 0.8))]
        for x in (-12, 12):
            out += [ellipse(x, 0, 8, 11, outlined(OUTLINE, 2)), circle(x - 3, -4, 3.5, plain(WHITE)),
                    circle(x + 3, 4, 1.6, plain(WHITE))]
        out += [path("M -4,12 Q 0,10 4,12 Q 3,16 0,17 Q -3,16 -4,12 Z", outlined(ROSE, 2)),
                path("M -28,8 L -18,10 M 28,8 L 18,10", line_paint(OUTLINE, 2.5, 0.7))]
        return out
    if name == "pet_hat":
        body = "#7a4f8c"
        return [ellipse(0, 16, 28, 8, outlined(body, w)),
                path("M -17,14 L -14,-22 Q 0,-27 14,-22 L 17,14 Q 0,19 -17,14 Z", outlined(body, w)),
                path("M -16,4 Q 0,9 16,4 L 16,-4 Q 0,1 -16,-4 Z", outlined(ROSE, 2.5)),
                path(fluff_d(12, -1, 6, 5, 2), outlined(PINK, 2.5)),
                path("M -9,-16 L -10,2", line_paint(WHITE, 3, 0.35))]
    if name == "pet_neck":
        return [path("M 0,2 L -24,-12 Q -30,2 -24,16 Z", outlined(BERRY, w)),
                path("M 0,2 L 24,-12 Q 30,2 24,16 Z", outlined(BERRY, w)),
                circle(-17, -2, 2.5, plain(WHITE)), circle(-19, 8, 2.5, plain(WHITE)),
                circle(17, -2, 2.5, plain(WHITE)), circle(19, 8, 2.5, plain(WHITE)),
                rect(-7, -7, 14, 18, 6, outlined(darker(BERRY, 0.05), w)),
                path(sparkle_d(22, -20, 6), plain(BUTTER))]
    if name == "pet_glasses":
        return [path("M -6,-4 Q 0,-9 6,-4", line_paint(OUTLINE, 7)), path("M -6,-4 Q 0,-9 6,-4", line_paint(ROSE, 3)),
                path(heart_d(-15, 2, 30), outlined(BERRY, 7)), path(heart_d(-15, 2, 30), line_paint(ROSE, 3)),
                path(heart_d(15, 2, 30), outlined(BERRY, 7)), path(heart_d(15, 2, 30), line_paint(ROSE, 3)),
                path("M -21,-3 Q -19,-7 -15,-7 M 9,-3 Q 11,-7 15,-7", line_paint(WHITE, 2.5, 0.9))]
    raise ValueError(name)


def make_category_icons():
    """A chip in the character's colour per category of wardrobe.json, its icon drawn
    by cat_icon under the category's "icon" name (its own name when it has none)."""
    for who in wardrobe.load().values():
        rim = getattr(style, who["icon"]["rim"])
        for cat in who["categories"]:
            svg = Svg(104, 104)
            chip(svg, 52, 48, 46, rim)
            svg.add(group(cat_icon(cat.get("icon", cat["name"])), transform="translate(52 48)"))
            if who["icon"].get("paw"):
                # a little paw print says "this is for the companion"
                paw = darker(rim, 0.2)
                svg.add(group([circle(0, 0, 12, outlined(WHITE, 3)), ellipse(0, 3, 5, 4, plain(paw)),
                               circle(-5, -4, 2.3, plain(paw)), circle(0, -6, 2.3, plain(paw)),
                               circle(5, -4, 2.3, plain(paw))],
                              transform="translate(18 84)"))
            svg.save(f"ui/cat/{who['name']}_{cat['name']}.svg")


# ---------------------------------------------------------------- gameplay pieces

def make_tick():
    svg = Svg(112, 112)
    svg.add(circle(56, 54, 50, line_paint(BUTTER, 10, 0.45)))
    svg.add(circle(56, 54, 49, line_paint(OUTLINE, 12)))
    svg.add(circle(56, 54, 49, line_paint(svg.lin([(0, WHITE), (0.5, BUTTER), (1, HONEY)]), 6)))
    for a in (-135, -45, 45):
        x, y = 56 + 49 * math.cos(math.radians(a)), 54 + 49 * math.sin(math.radians(a))
        svg.add(path(sparkle_d(x, y, 8), outlined(WHITE, 2.5)))
    svg.add(circle(88, 88, 17, outlined(svg.lin([(0, lighter(GREEN, 0.4)), (1, GREEN)]))))
    svg.add(path("M 80,88 L 86,94 L 96,82", line_paint(WHITE, 5)))
    svg.save("ui/tick.svg")


def make_item_slot():
    svg = Svg(128, 128)
    svg.add(rect(6, 10, 116, 114, 28, outlined(darker(PINK, 0.2))))
    svg.add(rect(6, 6, 116, 114, 28, outlined(svg.lin([(0, lighter(PINK, 0.3)), (1, PINK)]))))
    svg.add(rect(14, 14, 100, 98, 21, plain(svg.rad([(0, WHITE), (0.75, CREAM), (1, lighter(PINK, 0.55))],
                                                 cx=0.4, cy=0.35, r=0.75))))
    svg.add(rect(14, 14, 100, 98, 21, line_paint(darker(PINK, 0.3), 2.5, 0.5)))
    svg.add(path("M 22,28 Q 24,20 34,18", line_paint(WHITE, 4, 0.9)))
    svg.add(path(sparkle_d(106, 106, 7), plain(WHITE, 0.9)))
    svg.save("ui/item_slot.svg")


def make_take_off():
    """An empty hanger with a coral cross: the item comes off, the start look is back."""
    svg = Svg(96, 96)
    # the hanger: hook, shoulders and bar, drawn as one outlined line
    hook = "M 48,34 L 48,28 C 48,22 56,22 56,16 C 56,10 50,8 46,10"
    shoulders = "M 48,34 L 14,58 Q 10,62 16,62 L 80,62 Q 86,62 82,58 Z"
    svg.add(path(hook, line_paint(OUTLINE, 9)))
    svg.add(path(hook, line_paint(CARAMEL, 4.5)))
    svg.add(path(shoulders, outlined(svg.lin([(0, lighter(CARAMEL, 0.45)), (1, CARAMEL)]))))
    svg.add(path("M 22,58 L 48,40", line_paint(WHITE, 3, 0.7)))
    # the cross badge in the lower right, as the lock badge sits on a slot
    svg.add(circle(70, 72, 17, outlined(svg.lin([(0, lighter(RED, 0.35)), (1, RED)]))))
    svg.add(path("M 63,65 L 77,79 M 77,65 L 63,79", line_paint(WHITE, 5)))
    svg.save("ui/take_off.svg")


def make_strip():
    svg = Svg(720, 150)
    band = svg.lin([(0, lighter(ROSE, 0.35)), (1, ROSE)])
    d = "M 0,18 L 720,18 L 720,132" + scallop_edge(0, 720, 132, 6, 24) + " Z"
    svg.add(path("M -10,22 L 730,22 L 730,138 L -10,138 Z", plain(OUTLINE, 0.15)))
    svg.add(path(d, f'fill="{band}" stroke="{OUTLINE}" stroke-width="{OW}" stroke-linejoin="round"'))
    svg.add(path("M 0,10" + "".join(f" Q {x + 15},{-2} {x + 30},10" for x in range(0, 720, 30)) + " L 720,22 L 0,22 Z",
                 outlined(CREAM, 3)))
    svg.add(path("M 0,30 L 720,30", 'stroke="#ffffff" stroke-width="3" stroke-opacity="0.7" stroke-dasharray="12 9" fill="none"'))
    svg.add(path("M 0,122 L 720,122", 'stroke="#ffffff" stroke-width="3" stroke-opacity="0.7" stroke-dasharray="12 9" fill="none"'))
    svg.add(rect(0, 36, 720, 16, 0, plain(WHITE, 0.18)))
    rng = random.Random(7)
    for x in range(30, 720, 60):
        svg.add(path(heart_d(x + rng.uniform(-6, 6), 78 + rng.uniform(-22, 22), 14), plain(WHITE, 0.22)))
    svg.save("ui/strip.svg")


def make_grid_panel():
    # Open at the bottom and tall enough to reach the screen's lower edge: the
    # banner advertisement covers its lowest part, and when none fills, the
    # panel still ends off screen rather than in mid-air.
    h = 420
    svg = Svg(720, h)
    body = svg.lin([(0, WHITE), (1, CREAM)])
    svg.add(rect(4, 4, 712, h + 20, 44, outlined(darker(PINK, 0.1))))
    svg.add(rect(4, 16, 712, h + 20, 40, outlined(body)))
    for y in range(40, h, 44):
        for x in range(30 + (y // 44 % 2) * 30, 720, 60):
            svg.add(circle(x, y, 4, plain(PINK, 0.5)))
    svg.add(stitches(18, 30, 684, h, 30, ROSE, 0.45))
    svg.add(rect(300, 0, 120, 14, 7, outlined(ROSE, 3)))
    svg.save("ui/grid_panel.svg")


# ---------------------------------------------------------------- panels

def header_panel(svg, w, h, header, body=CREAM, head_h=120, r=48, left_heart=True):
    svg.add(rect(6, 14, w - 12, h - 20, r, plain(OUTLINE, 0.2)))
    svg.add(rect(6, 6, w - 12, h - 20, r, outlined(svg.lin([(0, WHITE), (1, body)]))))
    # header band with a lacy scalloped lower edge
    hd = svg.lin([(0, lighter(header, 0.35)), (1, header)])
    d = (f"M {6 + r},6 L {w - 6 - r},6 Q {w - 6},6 {w - 6},{6 + r} L {w - 6},{head_h}"
         + scallop_edge(6, w - 6, head_h, 7, (w - 12) // 40) + f" L 6,{6 + r} Q 6,6 {6 + r},6 Z")
    svg.add(path(d, f'fill="{hd}" stroke="{OUTLINE}" stroke-width="{OW}" stroke-linejoin="round"'))
    svg.add(path(f"M {6 + r},18 L {w - 6 - r},18", line_paint(WHITE, 8, 0.35)))
    svg.add(stitches(22, head_h + 30, w - 44, h - head_h - 64, r - 18, header, 0.5))
    for x in ((42, w - 42) if left_heart else (w - 42,)):
        svg.add(path(heart_d(x, head_h / 2 + 4, 26), outlined(WHITE, 3)))
    svg.add(rect(6, 6, w - 12, h - 20, r, 'fill="none"', f'stroke="{OUTLINE}" stroke-width="{OW}"'))


def make_panels():
    svg = Svg(620, 760)
    header_panel(svg, 620, 760, ROSE)
    svg.save("ui/panel.svg")
    svg = Svg(640, 820)
    header_panel(svg, 640, 820, LILAC, body=mix(CREAM, LAVENDER, 0.3), left_heart=False)
    # shield emblem in the header corner, clear of the title
    svg.add(white_icon("shield", 56, 64, 0.8, LILAC, WHITE))
    svg.save("ui/consent_panel.svg")


def make_exit_panel():
    """The question before leaving: a short panel whose header carries a little door."""
    svg = Svg(560, 460)
    header_panel(svg, 560, 460, CORAL, body=mix(CREAM, PEACH, 0.25), head_h=110, r=44, left_heart=False)
    door = [rect(-20, -26, 40, 52, 8, outlined(svg.lin([(0, lighter(CARAMEL, 0.4)), (1, CARAMEL)]), 4)),
            rect(-12, -18, 24, 16, 5, plain(WHITE, 0.35)), circle(10, 4, 4, plain(OUTLINE))]
    svg.add(group(door, transform="translate(56 58)"))
    svg.save("ui/exit_panel.svg")


def make_setting_row():
    """Backing of one settings row: a soft stitched strip for an icon, a name and a switch."""
    svg = Svg(520, 112)
    svg.add(rect(4, 10, 512, 96, 48, plain(OUTLINE, 0.14)))
    svg.add(rect(4, 4, 512, 96, 48, outlined(svg.lin([(0, WHITE), (1, mix(CREAM, PINK, 0.35))]))))
    svg.add(stitches(16, 14, 488, 76, 38, ROSE, 0.45))
    svg.add(path("M 60,16 L 460,16", line_paint(WHITE, 6, 0.6)))
    svg.save("ui/setting_row.svg")


def make_ribbon():
    svg = Svg(640, 220)
    main = svg.lin([(0, lighter(ROSE, 0.35)), (0.6, ROSE), (1, darker(ROSE, 0.08))])
    tail = svg.lin([(0, darker(ROSE, 0.05)), (1, darker(ROSE, 0.2))])
    fold = darker(ROSE, 0.4)
    for sx in (-1, 1):
        t = f"translate(320 0) scale({sx} 1)"
        svg.add(group([
            path("M 196,112 L 306,112 L 280,150 L 306,190 L 196,190 Z", outlined(tail)),
            path("M 214,126 L 282,126 M 214,176 L 282,176", 'fill="none" stroke="#ffffff" stroke-width="3" '
                 'stroke-opacity="0.6" stroke-dasharray="10 8"'),
            path("M 250,150 L 196,190 L 196,156 Z", outlined(fold)),
        ], transform=t))
    d = "M 70,76 Q 320,0 570,76 L 570,172 Q 320,96 70,172 Z"
    svg.add(path(d, outlined(main)))
    svg.add(path("M 82,90 Q 320,20 558,90", 'fill="none" stroke="#ffffff" stroke-width="3" stroke-opacity="0.75" stroke-dasharray="12 9"'))
    svg.add(path("M 82,158 Q 320,88 558,158", 'fill="none" stroke="#ffffff" stroke-width="3" stroke-opacity="0.75" stroke-dasharray="12 9"'))
    svg.add(path("M 130,74 Q 320,22 510,74", line_paint(WHITE, 8, 0.3)))
    for x, y, r in ((40, 60, 16), (604, 62, 13), (150, 196, 9), (490, 200, 10)):
        svg.add(path(sparkle_d(x, y, r), outlined(BUTTER, 3)))
    svg.save("ui/title_ribbon.svg")


def make_dialog_bg():
    svg = Svg(720, 1280)
    veil = svg.rad([(0, VEIL, 0.45), (1, VEIL, 0.72)], cx=0.5, cy=0.45, r=0.75)
    svg.add(rect(0, 0, 720, 1280, 0, plain(veil)))
    svg.save("ui/dialog_bg.svg")


# ---------------------------------------------------------------- bars and sliders

def bar(svg, w, h, fill):
    r = h / 2
    if fill is None:
        svg.add(rect(2, 2, w - 4, h - 4, r - 2, outlined(mix(LAVENDER, OUTLINE, 0.25))))
        svg.add(rect(8, 7, w - 16, h - 14, (h - 14) / 2, plain(svg.lin([(0, mix(LAVENDER, OUTLINE, 0.35)),
                                                                         (1, lighter(LAVENDER, 0.3))]))))
        svg.add(rect(2, 2, w - 4, h - 4, r - 2, 'fill="none"', f'stroke="{OUTLINE}" stroke-width="{OW}"'))
        return
    body = svg.lin([(0, lighter(fill, 0.45)), (0.5, fill), (1, darker(fill, 0.1))])
    inset = max(6, h * 0.14)
    ih = h - 2 * inset
    svg.add(rect(inset, inset, w - 2 * inset, ih, ih / 2, plain(body)))
    # candy stripes
    stripes = "".join(f"M {x},{inset + ih} L {x + ih * 0.6},{inset} L {x + ih * 0.6 + ih * 0.45},{inset} "
                      f"L {x + ih * 0.45},{inset + ih} Z " for x in range(int(inset + ih * 0.2), int(w - inset - ih), int(ih * 1.3)))
    svg.add(path(stripes, plain(WHITE, 0.22)))
    svg.add(rect(inset + ih * 0.4, inset + ih * 0.14, w - 2 * inset - ih * 0.8, ih * 0.26, ih * 0.13, plain(WHITE, 0.55)))
    svg.add(rect(inset, inset, w - 2 * inset, ih, ih / 2, line_paint(darker(fill, 0.3), 2.5)))


def make_bars():
    for name, w, h, fill in (("loading_bar_bg", 560, 56, None), ("loading_bar_fill", 560, 56, ROSE),
                             ("slider_track", 480, 28, None), ("slider_fill", 480, 28, ROSE)):
        svg = Svg(w, h)
        bar(svg, w, h, fill)
        svg.save(f"ui/{name}.svg")
    svg = Svg(64, 64)
    svg.add(circle(32, 35, 26, plain(OUTLINE, 0.22)))
    svg.add(circle(32, 31, 26, outlined(svg.rad([(0, WHITE), (0.7, CREAM), (1, LAVENDER)], cx=0.38, cy=0.32, r=0.75))))
    svg.add(path(heart_d(32, 32, 24), outlined(ROSE, 3)))
    svg.add(gloss(24, 20, 8, 4))
    svg.save("ui/slider_knob.svg")


# ---------------------------------------------------------------- small badges and particles

def make_lock_badge():
    svg = Svg(72, 72)
    svg.add(path("M 22,32 L 22,22 C 22,8 48,8 48,22 L 48,32", line_paint(OUTLINE, 13)))
    svg.add(path("M 22,32 L 22,22 C 22,8 48,8 48,22 L 48,32", line_paint("#d8cde6", 6)))
    svg.add(rect(12, 28, 46, 36, 10, outlined(svg.lin([(0, lighter(BUTTER, 0.4)), (1, HONEY)]))))
    svg.add(circle(35, 42, 5, plain(OUTLINE)), path("M 35,44 L 35,52", line_paint(OUTLINE, 5)))
    svg.add(path("M 18,34 L 18,46", line_paint(WHITE, 3.5, 0.7)))
    svg.add(circle(54, 54, 15, outlined(svg.lin([(0, lighter(CORAL, 0.35)), (1, CORAL)]), 3.5)))
    svg.add(path(rounded_d([(50, 47), (61, 54), (50, 61)], 0.2), plain(WHITE)))
    svg.save("ui/lock_badge.svg")


def make_fx():
    svg = Svg(48, 48)
    svg.add(circle(24, 24, 14, plain(svg.rad([(0, WHITE, 0.9), (1, BUTTER, 0)]))))
    svg.add(path(sparkle_d(24, 24, 21, 0.18), outlined(svg.rad([(0, WHITE), (1, BUTTER)]), 2.5)))
    svg.save("fx/sparkle.svg")
    svg = Svg(48, 48)
    svg.add(path(star_d(24, 25, 21, 10), outlined(svg.lin([(0, lighter(BUTTER, 0.5)), (1, HONEY)]), 3)))
    svg.add(gloss(18, 17, 5, 3))
    svg.save("fx/star.svg")
    svg = Svg(48, 48)
    svg.add(path(heart_d(24, 26, 42), outlined(svg.lin([(0, lighter(ROSE, 0.4)), (1, ROSE)]), 3)))
    svg.add(gloss(15, 17, 6, 3.5))
    svg.save("fx/heart.svg")
    svg = Svg(96, 96)
    svg.add(path(heart_d(48, 52, 84), outlined(svg.lin([(0, lighter(RED, 0.35)), (0.6, "#ff5f7e"), (1, "#e0456a")]))))
    svg.add(gloss(30, 32, 12, 7, opacity=0.6))
    svg.add(circle(22, 44, 3.5, plain(WHITE, 0.8)))
    svg.save("ui/like_heart.svg")


# ---------------------------------------------------------------- character buttons

ROZO_HAIR = mix(CHOCOLATE, CARAMEL, 0.25)   # her default long hair


def rozo_head():
    hair = ROZO_HAIR
    hl = lighter(hair, 0.35)
    return [
        path("M -38,34 C -48,-14 -30,-42 0,-42 C 30,-42 48,-14 38,34 Q 30,42 22,32 L -22,32 Q -30,42 -38,34 Z", outlined(hair)),
        ellipse(0, 38, 20, 8, outlined(PINK)),
        circle(-27, 10, 6, outlined(SKIN)), circle(27, 10, 6, outlined(SKIN)),
        ellipse(0, 8, 26, 25, outlined(SKIN)),
        path("M -28,6 C -30,-22 -14,-32 0,-32 C 14,-32 30,-22 28,6 Q 22,-6 14,-8 Q 10,0 2,-10 Q -6,-2 -14,-10 Q -20,-4 -28,6 Z",
             outlined(hair)),
        path("M -18,-18 Q -10,-26 2,-26", line_paint(hl, 4, 0.8)),
        ellipse(-10, 10, 4.5, 6, plain(OUTLINE)), ellipse(10, 10, 4.5, 6, plain(OUTLINE)),
        circle(-11.5, 8, 1.8, plain(WHITE)), circle(8.5, 8, 1.8, plain(WHITE)),
        path("M -15,5 L -18,2 M 15,5 L 18,2", line_paint(OUTLINE, 2.5)),
        ellipse(-17, 19, 5, 3, plain(BLUSH, 0.8)), ellipse(17, 19, 5, 3, plain(BLUSH, 0.8)),
        path("M -5,21 Q 0,26 5,21", line_paint(OUTLINE, 2.5)),
        path("M 16,-30 C 10,-44 32,-46 26,-30 C 40,-34 42,-16 26,-22 C 22,-14 14,-20 16,-30 Z", outlined(ROSE, 3.5)),
        circle(22, -27, 4, outlined(darker(ROSE, 0.1), 3)),
    ]


def rurav_mini(svg):
    sub = Svg(320, 320)
    sub.n = 500            # keep gradient ids apart from the button's own
    make_rurav.draw_body(sub)
    make_rurav.eyes_open(sub, 0)
    svg.defs.extend(sub.defs)
    return sub.parts


def make_char_buttons():
    for who, rim in (("rozo", ROSE), ("rurav", TEAL)):
        for state in ("on", "off"):
            svg = Svg(132, 132)
            on = state == "on"
            ring = rim if on else mix(LAVENDER, OUTLINE, 0.15)
            if on:
                svg.add(circle(66, 64, 58, line_paint(BUTTER, 12, 0.55)))
            svg.add(circle(66, 68, 54, outlined(darker(ring, 0.3))))
            svg.add(circle(66, 64, 54, outlined(svg.lin([(0, lighter(ring, 0.4)), (1, ring)]))))
            back = [(0, WHITE), (1, lighter(SKY, 0.4) if on else mix(CREAM, LAVENDER, 0.5))]
            svg.add(circle(66, 64, 45, plain(svg.rad(back, cx=0.4, cy=0.35, r=0.7))))
            if who == "rozo":
                face = group(rozo_head(), transform="translate(66 64) scale(1.02)")
            else:
                face = group(rurav_mini(svg), transform=f"translate({66 - 160 * 0.36} {64 - 166 * 0.36}) scale(0.36)")
            svg.add(face if on else group([face], opacity=0.7))
            if on:
                svg.add(path(sparkle_d(112, 22, 10), outlined(WHITE, 3)))
                svg.add(path(sparkle_d(20, 108, 7), outlined(WHITE, 2.5)))
            else:
                svg.add(circle(66, 64, 45, plain(WHITE, 0.25)))
            svg.add(circle(66, 64, 45, line_paint(OUTLINE, 3, 0.6)))
            svg.add(gloss(40, 34, 10, 5, opacity=0.5))
            svg.save(f"ui/char_{who}_{state}.svg")


# ---------------------------------------------------------------- cards

def make_ad_panel():
    svg = Svg(520, 360)
    svg.add(rect(6, 14, 508, 340, 44, plain(OUTLINE, 0.2)))
    svg.add(rect(6, 6, 508, 340, 44, outlined(svg.lin([(0, WHITE), (1, mix(CREAM, LAVENDER, 0.4))]))))
    svg.add(stitches(20, 20, 480, 312, 32, LILAC, 0.6))
    # the little television
    for x2, y2 in ((206, 30), (318, 26)):
        svg.add(path(f"M 262,76 L {x2},{y2}", line_paint(OUTLINE, 9)), path(f"M 262,76 L {x2},{y2}", line_paint(LILAC, 4)))
        svg.add(circle(x2, y2, 8, outlined(ROSE, 3.5)))
    svg.add(rect(118, 72, 288, 232, 40, outlined(darker(SKY, 0.3))))
    svg.add(rect(118, 66, 288, 232, 40, outlined(svg.lin([(0, lighter(SKY, 0.4)), (1, SKY)]))))
    svg.add(rect(142, 88, 240, 188, 28, outlined(svg.rad([(0, WHITE), (0.8, CREAM), (1, lighter(SKY, 0.6))],
                                                       cx=0.4, cy=0.35, r=0.75))))
    svg.add(path("M 160,108 Q 166,96 182,96", line_paint(WHITE, 6, 0.9)))
    for y in range(110, 270, 14):
        svg.add(path(f"M 160,{y} L 364,{y}", line_paint(LAVENDER, 2, 0.35)))
    svg.add(rect(236, 298, 52, 20, 8, outlined(darker(SKY, 0.1), 3.5)))
    # clock badge on the left and a play badge on the right
    svg.add(circle(84, 90, 46, outlined(darker(ROSE, 0.3))))
    svg.add(circle(84, 86, 46, outlined(svg.lin([(0, lighter(ROSE, 0.3)), (1, ROSE)]))))
    svg.add(circle(84, 86, 34, outlined(WHITE, 3)))
    for k in range(12):
        a = math.radians(k * 30)
        svg.add(circle(84 + 27 * math.cos(a), 86 + 27 * math.sin(a), 2.5 if k % 3 else 3.5, plain(OUTLINE, 0.7)))
    svg.add(path("M 84,86 L 84,66 M 84,86 L 98,94", line_paint(OUTLINE, 5)))
    svg.add(circle(84, 86, 4, plain(CORAL)))
    svg.add(circle(446, 268, 36, outlined(darker(GREEN, 0.3))))
    svg.add(circle(446, 264, 36, outlined(svg.lin([(0, lighter(GREEN, 0.4)), (1, GREEN)]))))
    svg.add(path(rounded_d([(436, 248), (462, 264), (436, 280)], 0.2), outlined(WHITE, 3)))
    for x, y, r in ((456, 56, 14), (60, 296, 11), (424, 110, 8)):
        svg.add(path(sparkle_d(x, y, r), outlined(BUTTER, 3)))
    svg.save("ui/ad_panel.svg")


# The share card is a photo print: a 9:16 window for the captured picture
# (x 77..482, y 70..790, 405x720) in a rose frame, a row for the counter
# below it and room for the share and return buttons at the bottom.
SHARE_CARD_W, SHARE_CARD_H = 560, 1010


def make_share_card():
    w, h = SHARE_CARD_W, SHARE_CARD_H
    svg = Svg(w, h)
    svg.add(rect(6, 16, w - 12, h - 22, 40, plain(OUTLINE, 0.2)))
    svg.add(rect(6, 6, w - 12, h - 22, 40, outlined(svg.lin([(0, WHITE), (1, mix(CREAM, PINK, 0.35))]))))
    # the photo's frame, 4:5 like the photo (the scene lays the photo on the inner part)
    svg.add(rect(43, 150, 474, 586, 22, outlined(svg.lin([(0, lighter(ROSE, 0.3)), (1, ROSE)]))))
    svg.add(rect(55, 162, 450, 562, 10, outlined(svg.lin([(0, lighter(SKY, 0.6)), (1, lighter(LAVENDER, 0.2))]), 3)))
    for x, rot in ((70, -28), (490, 28)):
        svg.add(rect(x - 50, 136, 100, 34, 6, plain(BUTTER, 0.85), transform=f"rotate({rot} {x} 152)"))
        svg.add(rect(x - 50, 136, 100, 34, 6, line_paint(darker(BUTTER, 0.2), 2.5, 0.7), transform=f"rotate({rot} {x} 152)"))
    for x, c in ((200, PINK), (280, ROSE), (360, LILAC)):
        svg.add(path(heart_d(x, 84, 24), outlined(c, 3)))
    svg.add(path("M 65,782" + "".join(f" Q {x + 14.3},{795} {x + 28.6},782" for x in [65 + 28.6 * k for k in range(15)]),
                 line_paint(PINK, 4)))
    # the counter's row, with its heart drawn by the scene
    svg.add(rect(120, 846, 320, 64, 32, plain(WHITE, 0.9)))
    svg.add(rect(120, 846, 320, 64, 32, line_paint(ROSE, 3, 0.6)))
    for x, y, r in ((40, 880, 11), (520, 872, 13), (36, 120, 10), (526, 420, 9)):
        svg.add(path(sparkle_d(x, y, r), outlined(BUTTER, 3)))
    svg.save("ui/share_card.svg")


# ---------------------------------------------------------------- logo

def make_logo():
    svg = Svg(460, 460)
    svg.add(path(fluff_d(230, 234, 206, 20, 10, rot=-90), plain(OUTLINE, 0.18)))
    svg.add(path(fluff_d(230, 226, 206, 20, 10, rot=-90), outlined(svg.lin([(0, lighter(ROSE, 0.4)), (1, ROSE)]), 5)))
    svg.add(circle(230, 226, 178, outlined(CREAM, 5)))
    svg.add(circle(230, 226, 166, 'fill="none"', f'stroke="{ROSE}" stroke-width="4" stroke-dasharray="12 9" stroke-linecap="round"'))
    svg.add(circle(230, 226, 152, outlined(svg.lin([(0, lighter(SKY, 0.5)), (1, LAVENDER)]), 4)))
    # the pompom mascot
    svg.add(path("M 230,130 Q 222,104 236,86", line_paint(OUTLINE, 11)), path("M 230,130 Q 222,104 236,86", line_paint("#7cc49a", 5)))
    svg.add(path(star_d(238, 78, 22, 11, rot=-80), outlined(svg.lin([(0, lighter(BUTTER, 0.5)), (1, HONEY)]), 4)))
    ball = svg.rad([(0, lighter(PINK, 0.6)), (0.6, PINK), (1, darker(ROSE, 0.05))], cx=0.38, cy=0.32, r=0.72)
    for x in (190, 270):
        svg.add(ellipse(x, 342, 28, 16, outlined(lighter(ROSE, 0.2), 5)))
    svg.add(path(fluff_d(230, 246, 104, 22, 8, rot=-90), outlined(ball, 5)))
    svg.add(gloss(180, 186, 30, 14, rot=-38, opacity=0.55))
    for x in (192, 268):
        svg.add(ellipse(x, 246, 14, 19, plain(OUTLINE)))
        svg.add(circle(x - 5, 238, 6, plain(WHITE)), circle(x + 5, 255, 2.8, plain(WHITE)))
        svg.add(ellipse(x + (-16 if x < 230 else 16), 278, 16, 9, plain(BLUSH, 0.8)))
    svg.add(path("M 214,276 Q 222,288 230,278 Q 238,288 246,276", line_paint(OUTLINE, 5)))
    for x, y, r in ((80, 100, 18), (390, 120, 14), (372, 360, 20), (88, 350, 12)):
        svg.add(path(sparkle_d(x, y, r), outlined(WHITE, 3.5)))
    for x, y in ((150, 300), (318, 172)):
        svg.add(path(heart_d(x, y, 22), outlined(ROSE, 3)))
    svg.save("ui/splash_logo.svg")


# ---------------------------------------------------------------- full-screen backgrounds

BG_LINE = mix(OUTLINE, WHITE, 0.45)


def backdrop(stops, pattern, clouds, glow_y=600):
    """Full-screen soft gradient, a pattern layer, a glow behind the middle and a bank of clouds."""
    svg = Svg(720, 1280)
    svg.add(rect(0, 0, 720, 1280, 0, plain(svg.lin(stops))))
    pattern(svg)
    svg.add(circle(360, glow_y, 440, plain(svg.rad([(0, WHITE, 0.72), (1, WHITE, 0)]))))
    for x, y, s in clouds:
        svg.add(cloud(x, y, s, WHITE, BG_LINE))
    return svg


def make_splash_bg():
    def pattern(svg):
        rng = random.Random(11)
        svg.add(bubbles(rng, 720, 1280, 26, 14, 60, 0.6))
        svg.add(sparkles_field(rng, 720, 1280, 34, [WHITE, BUTTER, WHITE], 8, 22, 0.85))
    backdrop([(0, lighter(PINK, 0.3)), (0.55, lighter(LAVENDER, 0.1)), (1, lighter(SKY, 0.2))], pattern,
             ((110, 1150, 1.6), (380, 1200, 1.9), (640, 1140, 1.5)), 560).save("ui/splash_bg.svg")


def make_loading_bg():
    def pattern(svg):
        for row in range(0, 20):
            for col in range(0, 9):
                x = col * 90 + (45 if row % 2 else 0)
                y = row * 70 + 30
                shape = heart_d(x, y, 26) if (row + col) % 2 else star_d(x, y, 13, 6)
                svg.add(path(shape, plain(WHITE, 0.35)))
    svg = backdrop([(0, lighter(LAVENDER, 0.2)), (1, lighter(PINK, 0.1))], pattern,
                   ((120, 1190, 1.8), (420, 1230, 2.1), (680, 1170, 1.6)), 640)
    svg.add(bunting(-20, 740, 20, 40, 12, [ROSE, BUTTER, SKY, MINT, LILAC, PEACH]))
    svg.save("ui/loading_bg.svg")


def make_share_bg():
    svg = Svg(720, 1280)
    svg.add(rect(0, 0, 720, 1280, 0, plain(svg.lin([(0, lighter(BUTTER, 0.5)), (1, lighter(PINK, 0.2))]))))
    cx, cy = 360, 560
    for k in range(24):
        if k % 2:
            continue
        a0, a1 = math.radians(k * 15), math.radians(k * 15 + 15)
        svg.add(path(f"M {cx},{cy} L {num(cx + 1600 * math.cos(a0))},{num(cy + 1600 * math.sin(a0))} "
                     f"L {num(cx + 1600 * math.cos(a1))},{num(cy + 1600 * math.sin(a1))} Z", plain(WHITE, 0.35)))
    svg.add(circle(cx, cy, 380, plain(svg.rad([(0, WHITE, 0.8), (1, WHITE, 0)]))))
    rng = random.Random(5)
    cols = [ROSE, SKY, MINT, LILAC, HONEY, CORAL]
    for _ in range(60):
        x, y = rng.uniform(0, 720), rng.uniform(0, 1280)
        c = rng.choice(cols)
        kind = rng.random()
        if kind < 0.4:
            svg.add(rect(x, y, 10, 18, 3, plain(c, 0.8), transform=f"rotate({rng.uniform(0, 180):.0f} {x:.0f} {y:.0f})"))
        elif kind < 0.7:
            svg.add(circle(x, y, rng.uniform(4, 8), plain(c, 0.8)))
        else:
            svg.add(path(heart_d(x, y, rng.uniform(16, 28)), plain(c, 0.7)))
    svg.save("ui/share_bg.svg")


def tree(x, y, s, leaf):
    return [rect(x - 10 * s, y - 10 * s, 20 * s, 80 * s, 8 * s, outlined(CARAMEL, 3).replace(OUTLINE, BG_LINE)),
            group(sil([("circle", dict(cx=x, cy=y - 40 * s, r=50 * s), 0), ("circle", dict(cx=x - 42 * s, cy=y - 6 * s, r=36 * s), 0),
                       ("circle", dict(cx=x + 42 * s, cy=y - 8 * s, r=38 * s), 0), ("circle", dict(cx=x, cy=y, r=40 * s), 0)],
                      leaf, 3, BG_LINE)),
            ellipse(x - 24 * s, y - 56 * s, 20 * s, 11 * s, plain(WHITE, 0.3), transform=f"rotate(-30 {num(x - 24 * s)} {num(y - 56 * s)})")]


def fence(x0, x1, y, color=WHITE):
    out = [rect(x0, y + 20, x1 - x0, 12, 4, outlined(color, 3).replace(OUTLINE, BG_LINE)),
           rect(x0, y + 56, x1 - x0, 12, 4, outlined(color, 3).replace(OUTLINE, BG_LINE))]
    for x in range(int(x0) + 6, int(x1) - 20, 34):
        out.append(path(rounded_d([(x, y + 90), (x, y + 8), (x + 11, y - 4), (x + 22, y + 8), (x + 22, y + 90)], 0.2),
                        outlined(color, 3).replace(OUTLINE, BG_LINE)))
    return out


def make_menu_bg():
    svg = Svg(720, 1280)
    svg.add(rect(0, 0, 720, 1280, 0, plain(svg.lin([(0, "#a9dcff"), (0.55, "#e6f4ff"), (0.75, "#fff3f6")]))))
    # The sun hangs below the strip that the studio's banner takes along the top.
    svg.add(circle(120, 196, 160, plain(svg.rad([(0, BUTTER, 0.7), (1, BUTTER, 0)]))))
    svg.add(path(fluff_d(120, 196, 62, 12, 6), outlined(svg.rad([(0, WHITE), (0.5, BUTTER), (1, HONEY)]), 3).replace(OUTLINE, BG_LINE)))
    for x, y, s in ((420, 110, 1.2), (640, 240, 0.9), (250, 330, 0.8), (80, 520, 0.7)):
        svg.add(cloud(x, y, s, WHITE, BG_LINE))
    far = svg.lin([(0, lighter(MINT, 0.35)), (1, MINT)])
    svg.add(path("M 0,780 Q 160,690 330,760 Q 520,680 720,750 L 720,1280 L 0,1280 Z", outlined(far, 3).replace(OUTLINE, BG_LINE)))
    for x, y, s in ((70, 770, 1.1), (650, 750, 1.0), (620, 800, 0.6)):
        svg.add(tree(x, y, s, lighter("#7cc49a", 0.2)))
    # rose arch framing the middle of the garden
    svg.add(path("M 200,1000 L 200,640 A 160,160 0 0 1 520,640 L 520,1000", line_paint(BG_LINE, 34)))
    svg.add(path("M 200,1000 L 200,640 A 160,160 0 0 1 520,640 L 520,1000", line_paint("#8fd6a8", 28)))
    rng = random.Random(21)
    for k in range(26):
        t = k / 25
        if t < 0.3:
            x, y = 200, 1000 - (t / 0.3) * 360
        elif t < 0.7:
            a = math.pi * (1 - (t - 0.3) / 0.4)
            x, y = 360 + 160 * math.cos(a), 640 - 160 * math.sin(a)
        else:
            x, y = 520, 640 + ((t - 0.7) / 0.3) * 360
        svg.add(flower(x + rng.uniform(-8, 8), y, rng.uniform(11, 16), rng.choice([ROSE, PINK, WHITE, PEACH]), line=BG_LINE))
    near = svg.lin([(0, "#a8e6b8"), (1, "#7fcf98")])
    svg.add(fence(-10, 230, 900), fence(490, 730, 900))
    svg.add(path("M 0,990 Q 200,930 360,970 Q 540,920 720,980 L 720,1280 L 0,1280 Z", outlined(near, 3).replace(OUTLINE, BG_LINE)))
    svg.add(path("M 330,975 L 390,975 Q 470,1060 400,1140 Q 340,1210 470,1280 L 230,1280 Q 200,1200 300,1130 Q 370,1060 330,975 Z",
                 outlined(svg.lin([(0, lighter(PEACH, 0.7)), (1, lighter(PEACH, 0.4))]), 3).replace(OUTLINE, BG_LINE)))
    for x, y, rx in ((362, 1000, 16), (384, 1050, 20), (372, 1106, 24), (334, 1160, 26), (320, 1222, 32)):
        svg.add(ellipse(x, y, rx, rx * 0.45, plain(WHITE, 0.6)))
    for x, y in ((60, 1060), (660, 1070), (130, 1200), (600, 1210), (40, 1250), (700, 1250)):
        svg.add(group(sil([("circle", dict(cx=x - 30, cy=y, r=36), 0), ("circle", dict(cx=x + 20, cy=y - 14, r=42), 0),
                           ("circle", dict(cx=x + 50, cy=y + 10, r=30), 0)], "#8fd6a8", 3, BG_LINE)))
    for _ in range(40):
        x, y = rng.uniform(10, 710), rng.uniform(1010, 1270)
        if 200 < x < 500:
            continue
        svg.add(flower(x, y, rng.uniform(8, 13), rng.choice([ROSE, BUTTER, LILAC, WHITE, SKY]), line=BG_LINE, w=2.5))
    svg.save("ui/menu_bg.svg")


def room_wall(svg, x0, x1):
    wall = svg.lin([(0, lighter(PINK, 0.45)), (1, lighter(PINK, 0.15))])
    svg.add(rect(x0, 0, x1 - x0, 860, 0, plain(wall)))
    for x in range(x0, x1, 80):
        svg.add(rect(x, 0, 40, 860, 0, plain(WHITE, 0.28)))
        for y in range(40, 700, 80):
            svg.add(path(heart_d(x + 20, y + (40 if (x // 80) % 2 else 0), 14), plain(ROSE, 0.18)))
    svg.add(rect(x0, 0, x1 - x0, 26, 0, plain(lighter(ROSE, 0.5))), path(f"M {x0},26 L {x1},26", line_paint(BG_LINE, 3)))


def room_floor(svg, x0, x1):
    svg.add(rect(x0, 700, x1 - x0, 160, 0, plain(lighter(LAVENDER, 0.45))))
    for x in range(x0, x1, 60):
        svg.add(rect(x + 8, 716, 44, 124, 8, line_paint(lighter(LILAC, 0.3), 3, 0.6)))
    svg.add(rect(x0, 696, x1 - x0, 12, 0, plain(WHITE)), path(f"M {x0},696 L {x1},696", line_paint(BG_LINE, 3)))
    svg.add(rect(x0, 850, x1 - x0, 430, 0, plain(svg.lin([(0, "#f7dcc6"), (1, "#fbe9dc")]))))
    for y in range(890, 1280, 56):
        svg.add(path(f"M {x0},{y} L {x1},{y}", line_paint(mix("#f7dcc6", CARAMEL, 0.25), 2, 0.45)))
    svg.add(rect(x0, 842, x1 - x0, 18, 0, plain(WHITE)),
            path(f"M {x0},842 L {x1},842 M {x0},860 L {x1},860", line_paint(BG_LINE, 3)))


# How far the photo's backdrop reaches past each side of the screen's room
# (the photo frames the posed pair, a little wider than the screen); a whole
# number of wall stripes and wainscot panels, so both meet the room's.
PHOTO_BG_PAD = 240


def make_photo_bg():
    pad = PHOTO_BG_PAD
    svg = Svg(720 + 2 * pad, 1280)
    svg.add(f'<g transform="translate({pad},0)">')
    room_wall(svg, -pad, 720 + pad)
    room_floor(svg, -pad, 720 + pad)
    svg.add("</g>")
    svg.save("ui/photo_bg.svg")


def make_gameplay_bg():
    svg = Svg(720, 1280)
    room_wall(svg, 0, 720)
    # fairy lights
    svg.add(path("M -10,60 Q 180,130 360,70 Q 540,130 730,60", line_paint(BG_LINE, 3)))
    for k in range(15):
        t = (k + 0.5) / 15
        seg = 0 if t < 0.5 else 1
        u = t * 2 - seg
        x0, x1 = (-10, 360) if seg == 0 else (360, 730)
        y = (1 - u) ** 2 * 60 + 2 * (1 - u) * u * 130 + u * u * 70 if seg == 0 else (1 - u) ** 2 * 70 + 2 * (1 - u) * u * 130 + u * u * 60
        x = (1 - u) ** 2 * x0 + 2 * (1 - u) * u * (x0 + x1) / 2 + u * u * x1
        c = [BUTTER, ROSE, SKY, MINT, LILAC][k % 5]
        svg.add(circle(x, y + 14, 20, plain(c, 0.3)), ellipse(x, y + 12, 8, 11, outlined(c, 3).replace(OUTLINE, BG_LINE)))
    # window with curtains on the left
    svg.add(rect(44, 150, 220, 300, 110, outlined(WHITE, 4).replace(OUTLINE, BG_LINE)))
    svg.add(rect(60, 166, 188, 268, 94, plain(svg.lin([(0, "#9fd8ff"), (1, "#e8f6ff")]))))
    svg.add(cloud(150, 300, 0.7, WHITE, lighter(SKY, 0.2)), cloud(210, 230, 0.45, WHITE, lighter(SKY, 0.2)))
    svg.add(path("M 154,166 L 154,434 M 60,300 L 248,300", line_paint(WHITE, 10)))
    for s in (-1, 1):
        x = 154 + s * 120
        svg.add(path(f"M {154 + s * 40},130 Q {x},170 {x - s * 6},290 Q {x + s * 20},380 {x - s * 10},480 L {x + s * 40},480 L {x + s * 40},130 Z",
                     outlined(svg.lin([(0, lighter(ROSE, 0.3)), (1, ROSE)]), 3).replace(OUTLINE, BG_LINE)))
        svg.add(ellipse(x + s * 6, 300, 22, 10, outlined(BUTTER, 3).replace(OUTLINE, BG_LINE)))
    svg.add(rect(20, 120, 268, 22, 11, outlined(HONEY, 3).replace(OUTLINE, BG_LINE)))
    svg.add(path("M 280,142" + scallop_edge(24, 280, 142, 14, 8) + " Z", outlined(lighter(ROSE, 0.25), 3).replace(OUTLINE, BG_LINE)))
    # oval mirror on the right
    svg.add(ellipse(590, 360, 100, 150, outlined(svg.lin([(0, lighter(HONEY, 0.4)), (1, HONEY)]), 4).replace(OUTLINE, BG_LINE)))
    svg.add(ellipse(590, 360, 80, 128, plain(svg.lin([(0, "#e9f6ff"), (1, "#c9e4ff")]))))
    svg.add(path("M 540,290 L 600,230 M 548,330 L 626,252", line_paint(WHITE, 10, 0.7)))
    svg.add(path(heart_d(590, 206, 40), outlined(ROSE, 3).replace(OUTLINE, BG_LINE)))
    # shelf with hat boxes under the mirror
    svg.add(rect(500, 610, 210, 16, 6, outlined(CARAMEL, 3).replace(OUTLINE, BG_LINE)))
    for x, w, h, c in ((520, 80, 60, LILAC), (610, 90, 50, SKY), (540, 56, 38, BUTTER)):
        y = 610 - h if c != BUTTER else 610 - 60 - h
        svg.add(rect(x, y, w, h, 10, outlined(c, 3).replace(OUTLINE, BG_LINE)))
        svg.add(rect(x - 4, y - 4, w + 8, 14, 6, outlined(lighter(c, 0.3), 3).replace(OUTLINE, BG_LINE)))
        svg.add(path(f"M {x + w / 2},{y + 10} L {x + w / 2},{y + h}", line_paint(ROSE, 5, 0.8)))
    # wainscot, skirting and a calm floor for the grids
    room_floor(svg, 0, 720)
    svg.add(ellipse(360, 900, 300, 40, plain(LILAC, 0.22)))
    # potted plant at the left corner
    svg.add(path(rounded_d([(52, 752), (132, 752), (120, 852), (64, 852)], 0.15), outlined(PEACH, 3).replace(OUTLINE, BG_LINE)))
    for a in (-60, -30, 0, 30, 60):
        rx = math.radians(a - 90)
        x2, y2 = 92 + 70 * math.cos(rx), 748 + 80 * math.sin(rx)
        svg.add(ellipse((92 + x2) / 2, (748 + y2) / 2, 16, 42, outlined("#8fd6a8", 3).replace(OUTLINE, BG_LINE),
                        transform=f"rotate({a} {num((92 + x2) / 2)} {num((748 + y2) / 2)})"))
    svg.save("ui/gameplay_bg.svg")


def main():
    for name in ICON_BUTTONS:
        make_icon_button(name)
    make_play()
    make_pills()
    make_settings_icons()
    make_toggles()
    make_category_icons()
    make_tick()
    make_item_slot()
    make_take_off()
    make_strip()
    make_grid_panel()
    make_panels()
    make_exit_panel()
    make_setting_row()
    make_ribbon()
    make_dialog_bg()
    make_bars()
    make_lock_badge()
    make_fx()
    make_char_buttons()
    make_ad_panel()
    make_share_card()
    make_logo()
    make_splash_bg()
    make_loading_bg()
    make_share_bg()
    make_menu_bg()
    make_gameplay_bg()
    make_photo_bg()


if __name__ == "__main__":
    main()
