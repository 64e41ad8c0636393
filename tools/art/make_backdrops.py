#!/usr/bin/env python3
"""The places to dress up in besides the bedroom (make_ui.py draws that one),
and the dressing room's extras: the swatches, the place picker's frame, the
backdrop and surprise buttons.

    python3 tools/art/make_backdrops.py

Every place is drawn on the bedroom's 720x1280 canvas, the floor where the
bedroom's floor is, so the characters stand on it wherever they are, and
carries on past the screen's sides: the photo frames the posed pair wider
than the screen, and must see the place there too.
"""
import math
import os
import random
import re
import sys
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from style import OUTLINE, WHITE, ROSE, PINK, LILAC, MINT, SKY, BUTTER, HONEY, CORAL, PEACH, CARAMEL  # noqa: E402
from svg_kit import (num, darker, lighter, circle, ellipse, rect, path, group, outlined, plain,  # noqa: E402
                     line_paint, star_d, sparkle_d, heart_d, fluff_d, Svg)
from make_ui import BG_LINE, cloud, flower, tree, fence, bunting, round_button, room_wall, room_floor  # noqa: E402
import wardrobe  # noqa: E402

ROOT_ART = Path(__file__).resolve().parents[2] / "assets" / "art"
FLOOR = 850  # where the bedroom's floor starts
# Drawn beyond the screen's sides by this much, for the photo.
MARGIN = 60
L, R = -MARGIN, 720 + MARGIN


class WideSvg(Svg):
    """A 720x1280 screen's drawing with MARGIN more on each side; x as on the screen."""

    def __init__(self):
        super().__init__(720 + 2 * MARGIN, 1280)

    def text(self):
        inner = Svg.text(self)
        head_end = inner.index("\n", inner.index("<svg")) + 1
        body = inner[head_end:inner.rindex("</svg>")]
        defs_end = body.index("</defs>\n") + len("</defs>\n") if body.startswith("<defs>") else 0
        return (inner[:head_end] + body[:defs_end] + f'<g transform="translate({MARGIN} 0)">\n' +
                body[defs_end:] + "</g>\n</svg>\n")


def soft(fill):
    return outlined(fill, 3).replace(OUTLINE, BG_LINE)


def make_bedroom():
    """The bedroom of make_ui.py, its wall and floor carried on into the margins."""
    room = (ROOT_ART / "ui" / "gameplay_bg.svg").read_text()
    body = room[room.index("\n", room.index("<svg")) + 1:room.rindex("</svg>")]
    body = re.sub(r'id="([^"]+)"', r'id="room_\1"', body)
    body = re.sub(r"url\(#([^)]+)\)", r"url(#room_\1)", body)
    defs = body[:body.index("</defs>") + len("</defs>")] if body.startswith("<defs>") else ""
    svg = WideSvg()
    # From whole stripes and panels before the margin, so they meet the room's.
    room_wall(svg, L - L % 80, R + 80)
    room_floor(svg, L - L % 60, R + 60)
    text = svg.text()
    # The room's own drawing goes over them, its gradients beside theirs.
    text = text.replace("</defs>\n", defs[len("<defs>"):-len("</defs>")] + "</defs>\n", 1)
    text = text[:text.rindex("</g>")] + body[len(defs):] + "</g>\n</svg>\n"
    (ROOT_ART / "ui" / "backdrop_bedroom.svg").write_text(text)


def make_garden():
    svg = WideSvg()
    svg.add(rect(L, 0, R - L, FLOOR + 40, 0, plain(svg.lin([(0, "#a9dcff"), (0.7, "#e6f4ff"), (1, "#fff3f6")]))))
    svg.add(circle(590, 190, 150, plain(svg.rad([(0, BUTTER, 0.75), (1, BUTTER, 0)]))))
    svg.add(path(fluff_d(590, 190, 56, 12, 6), soft(svg.rad([(0, WHITE), (0.5, BUTTER), (1, HONEY)]))))
    for x, y, s in ((150, 150, 1.1), (380, 260, 0.8), (90, 420, 0.7)):
        svg.add(cloud(x, y, s, WHITE, BG_LINE))
    far = svg.lin([(0, lighter(MINT, 0.35)), (1, MINT)])
    svg.add(path(f"M {L},650 Q 180,560 360,620 Q 540,560 {R},640 L {R},1280 L {L},1280 Z", soft(far)))
    for x, y, s in ((80, 640, 1.2), (640, 630, 1.1), (560, 680, 0.7)):
        svg.add(tree(x, y, s, lighter("#7cc49a", 0.2)))
    svg.add(fence(L, R, 730))
    near = svg.lin([(0, "#a8e6b8"), (1, "#7fcf98")])
    svg.add(path(f"M {L},{FLOOR} Q 200,{FLOOR - 50} 360,{FLOOR - 20} Q 540,{FLOOR - 60} {R},{FLOOR} "
                 f"L {R},1280 L {L},1280 Z", soft(near)))
    rng = random.Random(31)
    for _ in range(46):
        x, y = rng.uniform(L + 10, R - 10), rng.uniform(FLOOR, 1270)
        svg.add(flower(x, y, rng.uniform(9, 14), rng.choice([ROSE, BUTTER, LILAC, WHITE, SKY]), line=BG_LINE, w=2.5))
    for x, y in ((30, 790), (690, 800)):
        svg.add(path(fluff_d(x, y, 60, 9, 10), soft("#8fd6a8")))
        for k in range(5):
            a = k * 1.3
            svg.add(flower(x + 40 * math.cos(a), y + 34 * math.sin(a), 12, PINK, line=BG_LINE, w=2.5))
    svg.save("ui/backdrop_garden.svg")


def make_beach():
    svg = WideSvg()
    sky = svg.lin([(0, "#8f7fd6"), (0.35, "#ff9fb8"), (0.7, "#ffc78f"), (1, "#ffe3b0")])
    svg.add(rect(L, 0, R - L, 700, 0, plain(sky)))
    svg.add(circle(360, 560, 230, plain(svg.rad([(0, "#fff2c0", 0.9), (1, "#fff2c0", 0)]))))
    svg.add(circle(360, 600, 110, soft(svg.lin([(0, "#fff3b0"), (1, "#ffb070")]))))
    for x, y, s in ((140, 220, 0.9), (560, 160, 1.1), (470, 330, 0.6)):
        svg.add(cloud(x, y, s, lighter(PINK, 0.5), BG_LINE, 0.9))
    rng = random.Random(7)
    for _ in range(16):
        svg.add(path(sparkle_d(rng.uniform(20, 700), rng.uniform(20, 260), rng.uniform(5, 10)), plain(WHITE, 0.8)))
    sea = svg.lin([(0, "#ff9fb0"), (0.2, "#b7a6e6"), (1, "#7fb8e6")])
    svg.add(rect(L, 620, R - L, 260, 0, plain(sea)))
    svg.add(rect(330, 622, 60, 240, 20, plain("#fff2c0", 0.45)))
    for y in range(650, 860, 34):
        for x in range(L - 20, R, 120):
            svg.add(path(f"M {x + (y % 68)},{y} q 20,-10 40,0", line_paint(WHITE, 3, 0.55)))
    sand = svg.lin([(0, "#ffe6bf"), (1, "#f7cf9a")])
    svg.add(path(f"M {L},{FLOOR} Q 200,{FLOOR - 30} 380,{FLOOR - 6} Q 560,{FLOOR - 34} {R},{FLOOR - 8} "
                 f"L {R},1280 L {L},1280 Z", soft(sand)))
    svg.add(path(f"M {L},{FLOOR + 8} Q 200,{FLOOR - 22} 380,{FLOOR + 2} Q 560,{FLOOR - 26} {R},{FLOOR}",
                 line_paint(WHITE, 8, 0.7)))
    # a palm at the left, leaning over
    svg.add(path("M 70,1000 Q 90,820 40,640", line_paint(BG_LINE, 26)), path("M 70,1000 Q 90,820 40,640",
                                                                           line_paint(CARAMEL, 20)))
    for a in (-150, -110, -60, -20, 20):
        r = math.radians(a)
        x2, y2 = 40 + 150 * math.cos(r), 640 + 90 * math.sin(r)
        svg.add(path(f"M 40,640 Q {num((40 + x2) / 2)},{num(min(640, y2) - 50)} {num(x2)},{num(y2)}",
                     line_paint(BG_LINE, 30), ), path(f"M 40,640 Q {num((40 + x2) / 2)},{num(min(640, y2) - 50)} "
                                                    f"{num(x2)},{num(y2)}", line_paint("#7fcf98", 24)))
    for x, y, c in ((120, 1080, CORAL), (600, 1020, PINK), (560, 1180, BUTTER)):
        svg.add(path(star_d(x, y, 22, 10), soft(c)))
    for x, y in ((260, 1150), (470, 1100), (660, 1240)):
        svg.add(ellipse(x, y, 16, 10, soft(lighter(PEACH, 0.4))))
    svg.save("ui/backdrop_beach.svg")


def make_stage():
    svg = WideSvg()
    svg.add(rect(L, 0, R - L, 1280, 0, plain(svg.lin([(0, "#5a3f73"), (1, "#8a5f9e")]))))
    # spot beams from above
    for x0, c in ((120, BUTTER), (360, PINK), (600, SKY)):
        svg.add(path(f"M {x0 - 30},60 L {x0 + 30},60 L {360 + (x0 - 360) * 0.3 + 170},{FLOOR + 60} "
                     f"L {360 + (x0 - 360) * 0.3 - 170},{FLOOR + 60} Z", plain(c, 0.18)))
        svg.add(ellipse(x0, 60, 40, 22, soft(lighter(c, 0.3))))
    # the curtains, drawn back
    curtain = svg.lin([(0, ROSE), (1, darker(ROSE, 0.25))])
    for s in (-1, 1):
        x = 360 + s * (360 + MARGIN)
        svg.add(path(f"M {x},0 L {x - s * (200 + MARGIN)},0 Q {x - s * 140},300 {x - s * 120},520 Q {x - s * 80},700 "
                     f"{x - s * 140},{FLOOR + 30} L {x},{FLOOR + 30} Z", soft(curtain)))
        for k in range(3):
            xx = x - s * (40 + k * 45)
            svg.add(path(f"M {xx},10 Q {xx - s * 10},400 {xx + s * 10},{FLOOR}", line_paint(WHITE, 3, 0.25)))
        svg.add(ellipse(x - s * 112, 520, 26, 12, soft(HONEY)))
    svg.add(path(f"M {L},0 L {R},0 L {R},90" + "".join(f" Q {num(R - (k + 0.5) * 60)},140 {num(R - (k + 1) * 60)},90"
                                                       for k in range(14)) + " Z",
                 soft(svg.lin([(0, darker(ROSE, 0.1)), (1, ROSE)]))))
    svg.add(bunting(L, R, 150, 40, 14, [BUTTER, SKY, MINT, LILAC, PEACH, PINK]))
    rng = random.Random(17)
    for _ in range(30):
        svg.add(path(sparkle_d(rng.uniform(160, 560), rng.uniform(180, 720), rng.uniform(4, 9)),
                     plain(rng.choice([WHITE, BUTTER]), 0.7)))
    # boards of the stage, and the footlights along its edge
    svg.add(rect(L, FLOOR, R - L, 430, 0, plain(svg.lin([(0, "#d9a070"), (1, "#b97f58")]))))
    for y in range(FLOOR + 40, 1280, 60):
        svg.add(path(f"M {L},{y} L {R},{y}", line_paint(darker(CARAMEL, 0.2), 2, 0.5)))
    svg.add(rect(L, FLOOR - 8, R - L, 18, 0, plain(HONEY)), path(f"M {L},{FLOOR - 8} L {R},{FLOOR - 8}",
                                                               line_paint(BG_LINE, 3)))
    svg.add(ellipse(360, FLOOR + 50, 300, 46, plain(BUTTER, 0.25)))
    for x in range(L + 20, R, 80):
        svg.add(circle(x, FLOOR + 22, 18, plain(BUTTER, 0.35)), circle(x, FLOOR + 22, 8, soft(lighter(BUTTER, 0.4))))
    svg.save("ui/backdrop_stage.svg")


def make_swatch():
    svg = Svg(80, 80)
    svg.add(circle(40, 42, 34, outlined(darker(PINK, 0.3), 3)))
    svg.add(circle(40, 39, 34, outlined(svg.lin([(0, WHITE), (1, lighter(PINK, 0.4))]), 3)))
    svg.save("ui/swatch.svg")
    col = Svg(90, 520)
    col.add(rect(4, 4, 82, 512, 41, plain(WHITE, 0.75)))
    col.add(rect(4, 4, 82, 512, 41, line_paint(lighter(ROSE, 0.3), 3, 0.8)))
    col.save("ui/swatch_column.svg")


def make_place_frame():
    svg = Svg(260, 446)
    svg.add(rect(4, 10, 252, 432, 28, outlined(darker(PINK, 0.3), 4)))
    svg.add(rect(4, 4, 252, 432, 28, outlined(svg.lin([(0, WHITE), (1, lighter(ROSE, 0.5))]), 4)))
    svg.save("ui/place_frame.svg")


def make_buttons():
    svg = Svg(120, 120)
    round_button(svg, 60, 55, 48, MINT)
    # a little framed landscape: the place
    svg.add(rect(32, 30, 56, 48, 8, f'fill="{WHITE}" stroke="{darker(MINT, 0.3)}" stroke-width="4"'))
    svg.add(path("M 36,72 L 52,52 L 62,62 L 72,48 L 84,72 Z", plain(darker(MINT, 0.2))))
    svg.add(circle(46, 42, 6, plain(HONEY)))
    svg.save("ui/btn_backdrop.svg")
    svg = Svg(120, 120)
    round_button(svg, 60, 55, 48, LILAC)
    # a gift box with a bow: a surprise
    svg.add(rect(34, 50, 52, 36, 6, f'fill="{WHITE}" stroke="{darker(LILAC, 0.3)}" stroke-width="4"'))
    svg.add(rect(30, 40, 60, 14, 5, f'fill="{WHITE}" stroke="{darker(LILAC, 0.3)}" stroke-width="4"'))
    svg.add(rect(55, 40, 10, 46, 0, plain(ROSE)))
    svg.add(path(heart_d(52, 34, 18), plain(ROSE)), path(heart_d(68, 34, 18), plain(ROSE)))
    svg.add(path(sparkle_d(92, 28, 10), plain(BUTTER)))
    svg.save("ui/btn_surprise.svg")


def make_extras_icon():
    """The settings row's icon: a painter's palette."""
    svg = Svg(84, 84)
    svg.add(path("M 42,10 C 64,10 78,26 76,44 C 74,58 62,58 56,56 C 48,54 46,62 50,68 C 54,76 46,78 40,78 "
                 "C 20,78 8,62 8,44 C 8,24 22,10 42,10 Z", outlined(lighter(CARAMEL, 0.55), 4)))
    for x, y, c in ((26, 34, ROSE), (42, 24, BUTTER), (60, 32, SKY), (22, 54, MINT)):
        svg.add(circle(x, y, 7, outlined(c, 3)))
    svg.save("ui/icon_extras.svg")


DRAWN = {"ui/backdrop_bedroom.svg": make_bedroom, "ui/backdrop_garden.svg": make_garden, "ui/backdrop_beach.svg": make_beach, "ui/backdrop_stage.svg": make_stage}


def main():
    for place in wardrobe.backdrops():
        if place["drawing"] in DRAWN:
            DRAWN[place["drawing"]]()
        else:
            raise ValueError(f"wardrobe.json: no drawing for backdrop {place['name']} ({place['drawing']}) in "
                             "tools/art/make_backdrops.py")
    make_swatch()
    make_place_frame()
    make_buttons()
    make_extras_icon()


if __name__ == "__main__":
    main()
