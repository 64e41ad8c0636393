#!/usr/bin/env python3
"""Writes Rurav, Rozo's pomplet companion: body, wardrobe layers, toy and manifest.

Run from anywhere: python3 tools/art/make_rurav.py
Every layer is drawn on one 320x320 canvas so they line up when drawn at the same spot,
then cut to the box around what it draws; manifest.json says where each box sits.
Which categories there are and how many items each has is assets/art/wardrobe.json.
"""
import json
import os
import sys
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svg_kit import (ASSETS, Svg, circle, ellipse, rect, path, group, outlined, plain, line_paint,  # noqa: E402
                     heart_d, star_d, sparkle_d, fluff_d, gloss, darker, lighter, num)
from style import (OUTLINE, WHITE, CREAM, PEACH, CORAL, ROSE, PINK, LILAC, LAVENDER, MINT, SKY,  # noqa: E402
                   TEAL, BUTTER, HONEY, BERRY, BLUSH, mix)
import style  # noqa: E402
import wardrobe  # noqa: E402
from drawn_box import trim_layers  # noqa: E402

W = 320
LW = style.OUTLINE_WIDTH
CX = 160
EYE_Y = 174
EYES_X = (124, 196)
HEAD_TOP = 92
COLLAR_Y = 244

FUR = LAVENDER
FUR_LIGHT = mix(FUR, WHITE, 0.65)
FUR_DARK = mix(FUR, LILAC, 0.7)
EAR_IN = PINK


def fur(svg):
    # User-space so the closed-eye lids match the body's fur exactly.
    return svg.rad([(0, FUR_LIGHT), (0.5, FUR), (1, FUR_DARK)],
                   cx=135, cy=150, r=175, fx=112, fy=118, user=True)


def o(fill, width=LW):
    return outlined(fill, width)


# ---------------------------------------------------------------- body

def draw_ear(svg, side, paint):
    d = "M -24,6 C -32,-44 -22,-88 0,-96 C 22,-88 32,-44 24,6 Z"
    inner = "M -12,0 C -17,-36 -11,-70 0,-78 C 11,-70 17,-36 12,0 Z"
    t = f"translate({CX + side * 52} 124) rotate({side * 18})"
    svg.add(group([
        path(d, o(paint)),
        path(inner, plain(EAR_IN)),
        path(inner, plain(ROSE, 0.35), transform="translate(4 4) scale(0.7)"),
        path("M -8,-40 Q -6,-54 0,-62", line_paint(WHITE, 3, 0.6)),
    ], transform=t))


def draw_body(svg):
    paint = fur(svg)
    # fluffy tail peeks out behind, down-right
    svg.add(path(fluff_d(258, 246, 22, 9, 4), o(paint)))
    for side in (-1, 1):
        draw_ear(svg, side, paint)
    svg.add(path(fluff_d(CX, 186, 92, 26, 5, rot=-90), o(paint)))
    # cream belly and face patch, a soft shade down-right and a sheen up-left
    svg.add(path(fluff_d(CX, 246, 50, 14, 3, ry=34), plain(CREAM, 0.75)))
    svg.add(path("M 236,150 Q 262,214 222,262 Q 192,290 148,288 Q 214,262 236,150 Z", style.shade(LILAC)))
    svg.add(gloss(108, 124, 34, 16, rot=-40, opacity=0.5))
    svg.add(circle(140, 106, 5, plain(WHITE, 0.7)))
    # forehead tuft
    svg.add(path("M 146,96 Q 150,76 162,74 Q 154,84 160,94 Q 166,80 178,82 Q 168,88 170,98", o(paint, 4)))
    # feet with toe beans
    for fx in (124, 196):
        svg.add(ellipse(fx, 280, 27, 15, o(paint)))
        svg.add(ellipse(fx, 283, 9, 6, plain(PINK)))
        for dx in (-12, 0, 12):
            svg.add(circle(fx + dx, 273, 3.5, plain(PINK)))
    # little paws on the tummy
    for px, rot in ((98, 20), (222, -20)):
        svg.add(ellipse(px, 240, 15, 20, o(paint), transform=f"rotate({rot} {px} 240)"))
        svg.add(path(f"M {px - 5},252 L {px - 4},246 M {px + 5},252 L {px + 4},246", line_paint(OUTLINE, 2.5, 0.6)))
    draw_face(svg)


def draw_face(svg):
    for bx in (104, 216):
        svg.add(ellipse(bx, 210, 16, 8, plain(BLUSH, 0.6)))
        svg.add(path(f"M {bx - 6},208 L {bx - 2},204 M {bx + 2},208 L {bx + 6},204", line_paint(WHITE, 2, 0.8)))
    svg.add(path("M 151,194 Q 160,189 169,194 Q 167,202 160,205 Q 153,202 151,194 Z", o(ROSE, 3)))
    svg.add(ellipse(156, 194, 3, 1.8, plain(WHITE, 0.8)))
    svg.add(path("M 160,205 L 160,209 M 146,207 Q 153,217 160,209 Q 167,217 174,207", line_paint(OUTLINE, 3.5)))
    svg.add(path("M 155,213 Q 160,222 165,213 Z", o(CORAL, 2)))
    for s in (-1, 1):
        x0 = CX + s * 62
        svg.add(path(f"M {x0},198 L {x0 + s * 24},192 M {x0},206 L {x0 + s * 26},208",
                     line_paint(OUTLINE, 3, 0.75)))


# ---------------------------------------------------------------- eyes

def eye_lashes(x, side, y=EYE_Y, top=16):
    # side: -1 for the left eye (lashes point left), 1 for the right
    return path(f"M {x + side * 10},{y - top + 4} L {x + side * 17},{y - top - 1} "
                f"M {x + side * 13},{y - top + 10} L {x + side * 21},{y - top + 8}", line_paint(OUTLINE, 3.5))


def eyes_open(svg, i):
    for n, x in enumerate(EYES_X):
        side = -1 if n == 0 else 1
        y = EYE_Y
        if i == 0:  # classic shiny button eyes
            svg.add(ellipse(x, y, 13, 17, o(OUTLINE, 2)))
            svg.add(circle(x - 4, y - 7, 5.5, plain(WHITE)), circle(x + 5, y + 6, 2.5, plain(WHITE)))
        elif i == 1:  # big sky sparkles
            iris = svg.lin([(0, "#2a5f9e"), (1, SKY)])
            svg.add(ellipse(x, y, 16, 19, o(iris, 4)))
            svg.add(ellipse(x + 1, y + 2, 8, 10, plain("#23304a")))
            svg.add(circle(x - 5, y - 8, 6, plain(WHITE)), circle(x + 6, y + 7, 3, plain(WHITE)))
            svg.add(path(sparkle_d(x + 7, y - 9, 5), plain(WHITE)))
        elif i == 2:  # honey cat eyes
            iris = svg.lin([(0, "#d98a2b"), (1, BUTTER)])
            svg.add(path(f"M {x - 17},{y} Q {x},{y - 26} {x + 17},{y} Q {x},{y + 26} {x - 17},{y} Z", o(iris, 4)))
            svg.add(ellipse(x, y, 3.5, 12, plain(OUTLINE)))
            svg.add(circle(x - 7, y - 5, 3.5, plain(WHITE)))
        elif i == 3:  # love-struck hearts
            svg.add(path(heart_d(x, y + 1, 34), o(svg.lin([(0, ROSE), (1, BERRY)]), 4)))
            svg.add(ellipse(x - 7, y - 5, 4, 3, plain(WHITE, 0.9)))
        elif i == 4:  # lashy doll eyes
            svg.add(ellipse(x, y, 13, 17, o("#3a2433", 2)))
            svg.add(ellipse(x, y + 7, 8, 6, plain(BERRY, 0.8)))
            svg.add(circle(x - 4, y - 7, 5.5, plain(WHITE)), circle(x + 5, y + 5, 2.5, plain(WHITE)))
            svg.add(eye_lashes(x, side, y, 17))
        elif i == 5:  # starry eyes
            svg.add(ellipse(x, y, 14, 17, o("#3b2f5c", 2)))
            svg.add(path(star_d(x, y, 9, 4.5), plain(BUTTER)))
            svg.add(circle(x - 6, y - 9, 3.5, plain(WHITE)))
        elif i == 6:  # sleepy, lids half down
            svg.add(ellipse(x, y + 3, 13, 14, o(OUTLINE, 2)))
            svg.add(circle(x - 4, y + 6, 3.5, plain(WHITE)))
            svg.add(path(f"M {x - 18},{y - 14} L {x + 18},{y - 14} L {x + 18},{y + 1} Q {x},{y - 3} {x - 18},{y + 1} Z",
                         plain(fur(svg))))
            svg.add(path(f"M {x - 15},{y + 1} Q {x},{y - 4} {x + 15},{y + 1}", line_paint(OUTLINE, 4)))
        else:  # minty round eyes
            iris = svg.lin([(0, "#2f8f7a"), (1, MINT)])
            svg.add(circle(x, y, 16, o(iris, 4)))
            svg.add(circle(x + 1, y + 2, 8, plain("#1f3a35")))
            svg.add(circle(x - 5, y - 6, 6, plain(WHITE)), circle(x + 6, y + 7, 2.5, plain(WHITE)))


LASHY = {4}


def eyes_closed(svg, i):
    paint = fur(svg)
    for n, x in enumerate(EYES_X):
        side = -1 if n == 0 else 1
        # cover the open eye completely with matching fur, then draw the lid
        svg.add(ellipse(x, EYE_Y, 27, 27, plain(paint)))
        svg.add(path(f"M {x - 14},{EYE_Y + 1} Q {x},{EYE_Y + 12} {x + 14},{EYE_Y + 1}", line_paint(OUTLINE, 4.5)))
        if i in LASHY:
            svg.add(path(f"M {x + side * 13},{EYE_Y + 3} L {x + side * 20},{EYE_Y + 8} "
                         f"M {x + side * 6},{EYE_Y + 8} L {x + side * 10},{EYE_Y + 14}", line_paint(OUTLINE, 3.5)))
        if i == 3:
            svg.add(path(heart_d(x + side * 20, EYE_Y - 12, 10), plain(ROSE, 0.9)))


# ---------------------------------------------------------------- hats

def hat(svg, i):
    if i == 0:  # tiny tilted top hat with a flower
        body = svg.lin([(0, "#8a5a9c"), (1, "#4f3160")])
        svg.add(group([
            ellipse(0, 0, 46, 12, o(body)),
            path("M -28,-2 L -24,-58 Q 0,-66 24,-58 L 28,-2 Q 0,6 -28,-2 Z", o(body)),
            path("M -27,-16 Q 0,-8 27,-16 L 26,-28 Q 0,-20 -26,-28 Z", o(ROSE, 3)),
            path(fluff_d(20, -22, 9, 5, 3), o(PINK, 3)),
            circle(20, -22, 3.5, plain(BUTTER)),
            path("M -16,-52 Q -14,-30 -16,-20", line_paint(WHITE, 4, 0.35)),
        ], transform=f"translate({CX + 4} {HEAD_TOP + 6}) rotate(10)"))
    elif i == 1:  # golden crown
        gold = svg.lin([(0, "#fff1b8"), (0.5, BUTTER), (1, HONEY)])
        pts = "M -40,0 L -44,-40 L -22,-20 L 0,-50 L 22,-20 L 44,-40 L 40,0 Q 0,10 -40,0 Z"
        svg.add(group([
            path(pts, o(gold)),
            path("M -40,-4 Q 0,6 40,-4", line_paint(HONEY, 4)),
            circle(-44, -42, 5, o(PINK, 3)), circle(44, -42, 5, o(PINK, 3)), circle(0, -52, 6, o(SKY, 3)),
            path(heart_d(0, -14, 16), o(ROSE, 3)),
            circle(-24, -8, 4, o(MINT, 2.5)), circle(24, -8, 4, o(MINT, 2.5)),
            path("M -34,-10 L -36,-30", line_paint(WHITE, 3.5, 0.6)),
        ], transform=f"translate({CX} {HEAD_TOP + 8})"))
    elif i == 2:  # knitted beanie with pompom
        knit = svg.lin([(0, lighter(CORAL, 0.3)), (1, CORAL)])
        svg.add(path("M 108,112 Q 110,58 160,54 Q 210,58 212,112 Z", o(knit)))
        for x in range(122, 206, 14):
            svg.add(path(f"M {x},{70 if abs(x - 160) < 30 else 80} L {x},106", line_paint(darker(CORAL, 0.2), 3, 0.6)))
        svg.add(rect(102, 100, 116, 22, 11, o(lighter(CORAL, 0.55))))
        svg.add(path(fluff_d(160, 50, 17, 9, 3.5), o(CREAM)))
        svg.add(gloss(132, 74, 12, 6))
    elif i == 3:  # flower crown
        cols = [ROSE, BUTTER, SKY, PINK, LILAC, PEACH, MINT]
        svg.add(path("M 100,110 Q 160,84 220,110", line_paint(OUTLINE, 12)), path("M 100,110 Q 160,84 220,110", line_paint("#7cc49a", 6)))
        for k, t in enumerate([0.0, 0.17, 0.34, 0.5, 0.66, 0.83, 1.0]):
            x = (1 - t) ** 2 * 100 + 2 * (1 - t) * t * 160 + t * t * 220
            y = (1 - t) ** 2 * 110 + 2 * (1 - t) * t * 84 + t * t * 110
            if k % 2:
                svg.add(ellipse(x, y - 8, 9, 5, o("#8fd6a8", 3), transform=f"rotate(-30 {num(x)} {num(y - 8)})"))
            r = 13 if k == 3 else 10
            svg.add(path(fluff_d(x, y, r, 5, r * 0.35), o(cols[k], 3)))
            svg.add(circle(x, y, r * 0.35, plain(BUTTER if cols[k] != BUTTER else CORAL)))
    elif i == 4:  # big polka bow
        bow = svg.lin([(0, lighter(ROSE, 0.3)), (1, ROSE)])
        svg.add(group([
            path("M 0,0 C -20,-30 -56,-26 -50,2 C -46,26 -18,18 0,0 Z", o(bow)),
            path("M 0,0 C 20,-30 56,-26 50,2 C 46,26 18,18 0,0 Z", o(bow)),
            path("M -6,4 L -18,32 L -8,28 L -2,36 Z M 6,4 L 18,32 L 8,28 L 2,36 Z", o(bow, 3.5)),
            circle(-30, -6, 4, plain(WHITE, 0.9)), circle(-38, 6, 3, plain(WHITE, 0.9)),
            circle(32, -8, 4, plain(WHITE, 0.9)), circle(36, 6, 3, plain(WHITE, 0.9)),
            ellipse(0, 0, 10, 12, o(darker(ROSE, 0.1), 4)),
            path("M -40,-12 Q -30,-20 -20,-16", line_paint(WHITE, 3, 0.6)),
        ], transform=f"translate({CX - 6} {HEAD_TOP + 4}) rotate(-12)"))
    elif i == 5:  # party hat
        cone = svg.lin([(0, lighter(SKY, 0.35)), (1, SKY)])
        svg.add(group([
            path("M -30,0 L 0,-74 L 30,0 Q 0,10 -30,0 Z", o(cone)),
            path("M -21,-22 L -9,-52 L 12,-46 L 22,-18 Z", plain(BUTTER, 0.9)),
            path("M -26,-8 L -23,-16 L 26,-9 L 28,-3 Z", plain(ROSE, 0.9)),
            circle(-5, -30, 3, plain(WHITE)), circle(8, -14, 3, plain(WHITE)),
            path("M -30,0 L 0,-74 L 30,0 Q 0,10 -30,0 Z", 'fill="none"', f'stroke="{OUTLINE}" stroke-width="{LW}" stroke-linejoin="round"'),
            path(fluff_d(0, -78, 11, 8, 3), o(PINK, 4)),
            path("M -30,0 Q 0,10 30,0", line_paint(OUTLINE, 5)),
        ], transform=f"translate({CX + 8} {HEAD_TOP + 10}) rotate(12)"))
    elif i == 6:  # lilac beret with stalk
        beret = svg.rad([(0, lighter(LILAC, 0.4)), (1, darker(LILAC, 0.1))], cx=0.35, cy=0.3, r=0.8)
        svg.add(group([
            path("M -54,6 C -60,-30 -10,-42 20,-36 C 56,-30 64,-6 50,8 Q 0,20 -54,6 Z", o(beret)),
            path("M -50,4 Q 0,18 48,6", line_paint(darker(LILAC, 0.2), 5)),
            path("M 2,-38 Q 4,-50 12,-52", line_paint(OUTLINE, 9)), path("M 2,-38 Q 4,-50 12,-52", line_paint(LILAC, 4)),
            gloss(-24, -20, 16, 6, rot=-15),
        ], transform=f"translate({CX} {HEAD_TOP + 12}) rotate(-8)"))
    else:  # strawberry cap
        berry = svg.rad([(0, "#ff9a9a"), (1, "#e8505b")], cx=0.35, cy=0.3, r=0.8)
        svg.add(path("M 110,112 Q 106,60 160,52 Q 214,60 210,112 Q 160,124 110,112 Z", o(berry)))
        for x, y in ((130, 86), (152, 70), (176, 80), (196, 98), (140, 104), (168, 100), (186, 66)):
            svg.add(ellipse(x, y, 2.5, 4, plain(BUTTER)))
        svg.add(path(star_d(160, 56, 24, 10, n=6, rot=-90), o("#7cc49a", 4)))
        svg.add(path("M 160,40 Q 162,28 170,24", line_paint(OUTLINE, 9)), path("M 160,40 Q 162,28 170,24", line_paint("#6aa874", 4)))
        svg.add(gloss(130, 74, 12, 6))


# ---------------------------------------------------------------- neckwear

def collar_band(svg, color, top=COLLAR_Y - 12, thick=16, width=70):
    g = svg.lin([(0, lighter(color, 0.3)), (1, color)])
    d = (f"M {CX - width},{top} Q {CX},{top + 34} {CX + width},{top} "
         f"L {CX + width},{top + thick} Q {CX},{top + 34 + thick} {CX - width},{top + thick} Z")
    svg.add(path(d, o(g)))
    return top + 17 + thick * 0.5   # centre of the band at the middle


def neckwear(svg, i):
    if i == 0:  # red collar with a bell
        cy = collar_band(svg, CORAL)
        gold = svg.rad([(0, "#fff3b0"), (1, HONEY)], cx=0.35, cy=0.3, r=0.75)
        svg.add(circle(CX, cy + 14, 15, o(gold)))
        svg.add(path(f"M {CX - 12},{cy + 12} L {CX + 12},{cy + 12}", line_paint(OUTLINE, 3)))
        svg.add(circle(CX, cy + 20, 3.5, plain(OUTLINE)), path(f"M {CX},{cy + 22} L {CX},{cy + 28}", line_paint(OUTLINE, 3)))
        svg.add(circle(CX - 5, cy + 7, 4, plain(WHITE, 0.7)))
    elif i == 1:  # dotted bow tie
        tie = svg.lin([(0, lighter(BERRY, 0.3)), (1, BERRY)])
        cy = COLLAR_Y + 10
        svg.add(path(f"M {CX},{cy} L {CX - 40},{cy - 20} Q {CX - 48},{cy} {CX - 40},{cy + 20} Z", o(tie)))
        svg.add(path(f"M {CX},{cy} L {CX + 40},{cy - 20} Q {CX + 48},{cy} {CX + 40},{cy + 20} Z", o(tie)))
        for dx, dy in ((-30, -6), (-34, 9), (-20, 4), (30, -6), (34, 9), (20, 4)):
            svg.add(circle(CX + dx, cy + dy, 3, plain(WHITE, 0.85)))
        svg.add(rect(CX - 10, cy - 12, 20, 24, 8, o(darker(BERRY, 0.05), 4)))
    elif i == 2:  # knitted scarf with a hanging end
        knit = svg.lin([(0, lighter(MINT, 0.2)), (1, darker(MINT, 0.12))])
        svg.add(path(f"M {CX + 22},{COLLAR_Y + 6} L {CX + 50},{COLLAR_Y + 44} L {CX + 28},{COLLAR_Y + 54} L {CX + 4},{COLLAR_Y + 14} Z", o(knit)))
        for k in range(3):
            y = COLLAR_Y + 22 + k * 10
            svg.add(path(f"M {CX + 12 + k * 6},{y} L {CX + 36 + k * 6},{y - 6}", line_paint(WHITE, 4, 0.8)))
        svg.add(path(f"M {CX + 27},{COLLAR_Y + 54} L {CX + 26},{COLLAR_Y + 62} M {CX + 37},{COLLAR_Y + 50} L {CX + 38},{COLLAR_Y + 58} M {CX + 47},{COLLAR_Y + 46} L {CX + 50},{COLLAR_Y + 53}", line_paint(OUTLINE, 3)))
        cy = collar_band(svg, darker(MINT, 0.05), top=COLLAR_Y - 18, thick=24, width=76)
        for x in (-52, -26, 0, 26, 52):
            svg.add(path(f"M {CX + x - 4},{COLLAR_Y - 4 + abs(x) * -0.3 + 18} L {CX + x + 4},{COLLAR_Y + 4 + abs(x) * -0.3 + 14}",
                         line_paint(WHITE, 4, 0.7)))
    elif i == 3:  # pearl necklace with a heart charm
        for k in range(13):
            t = k / 12
            x = CX - 66 + 132 * t
            y = COLLAR_Y - 8 + 56 * t * (1 - t) + 4
            svg.add(circle(x, y, 7, o(svg.rad([(0, WHITE), (1, LAVENDER)], cx=0.35, cy=0.3, r=0.7), 3)))
        svg.add(path(heart_d(CX, COLLAR_Y + 30, 26), o(svg.lin([(0, PINK), (1, ROSE)]), 3.5)))
        svg.add(circle(CX - 5, COLLAR_Y + 26, 2.5, plain(WHITE)))
    elif i == 4:  # frilly lace collar with a small bow
        for s in (-1, 1):
            d = (f"M {CX},{COLLAR_Y - 4} Q {CX + s * 40},{COLLAR_Y - 10} {CX + s * 70},{COLLAR_Y - 14} "
                 f"Q {CX + s * 70},{COLLAR_Y + 16} {CX + s * 40},{COLLAR_Y + 22} Q {CX + s * 16},{COLLAR_Y + 26} {CX},{COLLAR_Y + 12} Z")
            svg.add(path(d, o(WHITE)))
            for k in range(4):
                svg.add(circle(CX + s * (14 + k * 14), COLLAR_Y + 14 - k * 2, 2.5, plain(PINK)))
        svg.add(path(f"M {CX},{COLLAR_Y + 6} C {CX - 12},{COLLAR_Y - 8} {CX - 26},{COLLAR_Y - 2} {CX - 22},{COLLAR_Y + 10} C {CX - 18},{COLLAR_Y + 20} {CX - 8},{COLLAR_Y + 14} {CX},{COLLAR_Y + 6} Z", o(ROSE, 3.5)))
        svg.add(path(f"M {CX},{COLLAR_Y + 6} C {CX + 12},{COLLAR_Y - 8} {CX + 26},{COLLAR_Y - 2} {CX + 22},{COLLAR_Y + 10} C {CX + 18},{COLLAR_Y + 20} {CX + 8},{COLLAR_Y + 14} {CX},{COLLAR_Y + 6} Z", o(ROSE, 3.5)))
        svg.add(circle(CX, COLLAR_Y + 6, 6, o(darker(ROSE, 0.05), 3)))
    elif i == 5:  # dotted bandana
        cloth = svg.lin([(0, lighter(SKY, 0.3)), (1, darker(SKY, 0.1))])
        svg.add(path(f"M {CX - 72},{COLLAR_Y - 12} Q {CX},{COLLAR_Y + 10} {CX + 72},{COLLAR_Y - 12} "
                     f"Q {CX + 40},{COLLAR_Y + 30} {CX},{COLLAR_Y + 52} Q {CX - 40},{COLLAR_Y + 30} {CX - 72},{COLLAR_Y - 12} Z", o(cloth)))
        for dx, dy in ((-40, 4), (-16, 10), (8, 12), (32, 6), (-20, 28), (4, 32), (22, 24), (-4, 44), (50, 0), (-52, -2)):
            svg.add(circle(CX + dx, COLLAR_Y + dy, 3.2, plain(WHITE, 0.9)))
        svg.add(path(f"M {CX - 70},{COLLAR_Y - 10} Q {CX},{COLLAR_Y + 12} {CX + 70},{COLLAR_Y - 10}", line_paint(darker(SKY, 0.3), 3)))
    else:  # satin ribbon bow with long tails
        sat = svg.lin([(0, lighter(LILAC, 0.35)), (1, LILAC)])
        cy = collar_band(svg, LILAC, thick=12)
        svg.add(path(f"M {CX - 4},{cy} L {CX - 22},{cy + 40} L {CX - 12},{cy + 36} L {CX - 6},{cy + 46} L {CX + 4},{cy + 4} Z", o(sat, 4)))
        svg.add(path(f"M {CX + 4},{cy} L {CX + 22},{cy + 40} L {CX + 12},{cy + 36} L {CX + 6},{cy + 46} L {CX - 4},{cy + 4} Z", o(sat, 4)))
        svg.add(path(f"M {CX},{cy} C {CX - 18},{cy - 26} {CX - 46},{cy - 18} {CX - 40},{cy + 2} C {CX - 36},{cy + 18} {CX - 14},{cy + 12} {CX},{cy} Z", o(sat)))
        svg.add(path(f"M {CX},{cy} C {CX + 18},{cy - 26} {CX + 46},{cy - 18} {CX + 40},{cy + 2} C {CX + 36},{cy + 18} {CX + 14},{cy + 12} {CX},{cy} Z", o(sat)))
        svg.add(ellipse(CX, cy, 8, 9, o(darker(LILAC, 0.1), 4)))
        svg.add(path(f"M {CX - 32},{cy - 8} Q {CX - 24},{cy - 14} {CX - 14},{cy - 10}", line_paint(WHITE, 3, 0.7)))


# ---------------------------------------------------------------- glasses

def glasses(svg, i):
    lx, rx = EYES_X
    y = EYE_Y
    def arms(color):
        svg.add(path(f"M {lx - 26},{y - 4} L {lx - 52},{y - 12}", line_paint(OUTLINE, 10)),
                path(f"M {lx - 26},{y - 4} L {lx - 52},{y - 12}", line_paint(color, 4)))
        svg.add(path(f"M {rx + 26},{y - 4} L {rx + 52},{y - 12}", line_paint(OUTLINE, 10)),
                path(f"M {rx + 26},{y - 4} L {rx + 52},{y - 12}", line_paint(color, 4)))
    def bridge(color, dy=-6):
        svg.add(path(f"M {lx + 22},{y + dy} Q {CX},{y + dy - 10} {rx - 22},{y + dy}", line_paint(OUTLINE, 10)),
                path(f"M {lx + 22},{y + dy} Q {CX},{y + dy - 10} {rx - 22},{y + dy}", line_paint(color, 4)))
    def ring(x, shape_d, frame, tint, tint_op):
        svg.add(path(shape_d, plain(tint, tint_op)))
        svg.add(path(shape_d, 'fill="none"', f'stroke="{OUTLINE}" stroke-width="12" stroke-linejoin="round"'))
        svg.add(path(shape_d, 'fill="none"', f'stroke="{frame}" stroke-width="5" stroke-linejoin="round"'))
        svg.add(path(f"M {x - 14},{y - 8} Q {x - 10},{y - 16} {x - 2},{y - 18}", line_paint(WHITE, 3.5, 0.8)))
    def circ_d(x, r):
        return f"M {x - r},{y} A {r},{r} 0 1 0 {x + r},{y} A {r},{r} 0 1 0 {x - r},{y} Z"
    if i == 0:  # round golden frames
        arms(HONEY); bridge(HONEY)
        for x in (lx, rx):
            ring(x, circ_d(x, 25), BUTTER, SKY, 0.18)
    elif i == 1:  # heart sunglasses
        arms(ROSE); bridge(ROSE, -10)
        for x in (lx, rx):
            ring(x, heart_d(x, y + 2, 58), ROSE, BERRY, 0.55)
    elif i == 2:  # star party glasses
        arms(HONEY); bridge(BUTTER, -8)
        for x in (lx, rx):
            ring(x, star_d(x, y, 32, 19, rot=-90, t=0.18), BUTTER, PEACH, 0.2)
    elif i == 3:  # cool dark shades
        arms(OUTLINE)
        lens = svg.lin([(0, "#5a4a6e"), (1, "#2a2033")])
        for x in (lx, rx):
            d = f"M {x - 27},{y - 16} L {x + 27},{y - 16} Q {x + 28},{y + 20} {x},{y + 20} Q {x - 28},{y + 20} {x - 27},{y - 16} Z"
            svg.add(path(d, o(lens, 5)))
            svg.add(path(f"M {x - 16},{y - 8} L {x - 4},{y - 8} L {x - 14},{y + 6} Z", plain(WHITE, 0.45)))
        svg.add(path(f"M {lx + 26},{y - 12} Q {CX},{y - 20} {rx - 26},{y - 12}", line_paint(OUTLINE, 7)))
    elif i == 4:  # lilac cat-eye frames
        arms(LILAC)
        for n, x in enumerate((lx, rx)):
            s = -1 if n == 0 else 1
            d = (f"M {x - 24},{y - 4} Q {x + s * 4 - 4},{y - 20} {x + s * 30},{y - 22} "
                 f"Q {x + s * 26},{y + 22} {x},{y + 20} Q {x - s * 26},{y + 18} {x - s * 24},{y - 4} Z")
            if s < 0:
                d = (f"M {x + 24},{y - 4} Q {x + 4},{y - 20} {x - 30},{y - 22} "
                     f"Q {x - 26},{y + 22} {x},{y + 20} Q {x + 26},{y + 18} {x + 24},{y - 4} Z")
            ring(x, d, LILAC, LAVENDER, 0.25)
            svg.add(circle(x + s * 28, y - 20, 4, o(WHITE, 2.5)))
        bridge(LILAC, -8)
    elif i == 5:  # swim goggles with a strap
        strap = svg.lin([(0, TEAL), (1, darker(TEAL, 0.1))])
        svg.add(path(f"M 64,{y - 10} Q 160,{y - 30} 256,{y - 10} L 256,{y + 2} Q 160,{y - 18} 64,{y + 2} Z", o(strap, 4)))
        for x in (lx, rx):
            svg.add(ellipse(x, y, 26, 22, o(svg.lin([(0, "#bff0ff", 0.6), (1, SKY, 0.6)]), 5)))
            svg.add(ellipse(x, y, 19, 15, 'fill="none"', f'stroke="{WHITE}" stroke-width="3" stroke-opacity="0.7"'))
            svg.add(path(f"M {x - 12},{y - 6} Q {x - 8},{y - 12} {x - 1},{y - 12}", line_paint(WHITE, 4, 0.9)))
        svg.add(rect(CX - 12, y - 12, 24, 12, 6, o(TEAL, 4)))
    else:  # pink rimless ovals with gem corners
        arms(PINK); bridge(PINK)
        for n, x in enumerate((lx, rx)):
            s = -1 if n == 0 else 1
            ring(x, f"M {x - 27},{y} A 27,21 0 1 0 {x + 27},{y} A 27,21 0 1 0 {x - 27},{y} Z", PINK, ROSE, 0.15)
            svg.add(path(sparkle_d(x + s * 24, y - 16, 8), o(WHITE, 2.5)))


# ---------------------------------------------------------------- toy

def toy(svg):
    svg.add(ellipse(62, 108, 34, 7, plain(OUTLINE, 0.18)))
    base = svg.rad([(0, lighter(BUTTER, 0.5)), (1, HONEY)], cx=0.35, cy=0.3, r=0.75)
    svg.add(circle(60, 58, 46, o(base)))
    # curved stripes wrap around the ball
    svg.add(path("M 18,40 Q 60,20 102,40 L 104,52 Q 60,30 16,52 Z", plain(CORAL, 0.95)))
    svg.add(path("M 15,70 Q 60,90 105,70 L 100,84 Q 60,104 20,84 Z", plain(SKY, 0.95)))
    svg.add(path(star_d(60, 62, 17, 8), o(ROSE, 3.5)))
    svg.add(circle(60, 58, 46, 'fill="none"', f'stroke="{OUTLINE}" stroke-width="{LW}"'))
    svg.add(path("M 86,30 Q 100,56 84,90 Q 104,70 98,44 Z", style.shade()))
    svg.add(gloss(40, 34, 14, 8, rot=-40, opacity=0.6))
    svg.add(circle(56, 24, 3.5, plain(WHITE, 0.8)))


# ---------------------------------------------------------------- output

def doc(draw, *args):
    svg = Svg(W, W)
    draw(svg, *args)
    return svg


# What draws item i of each category of wardrobe.json, and of each companion folder.
DRAWN = {"eyes": eyes_open, "hat": hat, "neckwear": neckwear, "glasses": glasses}
COMPANIONS_DRAWN = {"eyes_closed": eyes_closed}


def folders(who):
    """Each layer's folder and its item count: the categories', then their companions'."""
    return ([(c["name"], c["count"]) for c in who["categories"]]
            + [(f, c["count"]) for c, _, f in wardrobe.companions(who)])


def pictures(who):
    return [layer["shows"] for layer in who["layers"] if layer["shows"].endswith(".svg")]


def trim(who):
    """Cuts every layer to what its pictures draw; where each box sits on the canvas."""
    base = Path(ASSETS, "rurav")
    layers = {Path(p).stem: [base / p] for p in pictures(who)}
    for name, count in folders(who):
        layers[name] = [base / name / f"{i}.svg" for i in range(count)]
    return trim_layers(layers, (W, W), style.TRIM_GRID)


def main():
    who = wardrobe.character("rurav")
    drawn = {**DRAWN, **COMPANIONS_DRAWN}
    for name, _ in folders(who):
        if name not in drawn:
            raise ValueError(f"wardrobe.json lists {name}, but nothing here draws it (DRAWN)")
    for c, kind, folder in wardrobe.companions(who):
        if kind not in wardrobe.WITH_EVERY_ITEM:
            raise ValueError(f"{folder}: Rurav's companions are drawn for every item, so only "
                             f"{', '.join(sorted(wardrobe.WITH_EVERY_ITEM))}")
    if pictures(who) != ["body.svg"]:
        raise ValueError("Rurav's one fixed layer is his body.svg")
    doc(draw_body).save("rurav/body.svg")
    for name, count in folders(who):
        for i in range(count):
            doc(drawn[name], i).save(f"rurav/{name}/{i}.svg")
    t = Svg(120, 120)
    toy(t)
    t.save("rurav/toy.svg")
    manifest = {"canvas": [W, W], "trim": trim(who),
                "categories": [{"name": c["name"], "count": c["count"]} for c in who["categories"]],
                "base": pictures(who), "piece": "toy.svg",
                "defaults": {c["name"]: c["default"] for c in who["categories"] if "default" in c}}
    with open(os.path.join(ASSETS, "rurav", "manifest.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
