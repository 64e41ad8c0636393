#!/usr/bin/env python3
"""Writes the game's desktop icon (assets/art/icon/): Rozo on a sweet tile.

Run from anywhere: python3 tools/art/make_icon.py
The SVG is the scalable icon; the PNGs are the sizes desktops ask for, made
with rsvg-convert. The small sizes come from a plainer drawing with heavier
lines, since the fine strokes of the large one turn to mush; 16 pixels has a
drawing of its own on the pixel grid (a panel's list, a tab), where even the
plainer one turns to a blur: a face, two eyes and a bow, each a few whole pixels.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from style import OUTLINE, WHITE, CREAM, ROSE, PINK, LAVENDER, SKY, BUTTER, SKIN, BLUSH, BERRY, mix  # noqa: E402
from svg_kit import (Svg, ASSETS, circle, rect, path, group, outlined, plain, line_paint,  # noqa: E402
                     sparkle_d, heart_d, gloss, lighter, darker)
from make_ui import rozo_head, ROZO_HAIR  # noqa: E402

SIZE = 512
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
SMALL = 32          # this size and below use the plain drawing
TINY = 16           # and this one its own, on the pixel grid


def tile(svg, inset, radius, line):
    """The rounded square every size sits on, with its drop shade and inner window."""
    w = SIZE - 2 * inset
    svg.add(rect(inset, inset + line * 1.6, w, w, radius, plain(OUTLINE, 0.22)))
    svg.add(rect(inset, inset, w, w, radius,
                 outlined(svg.lin([(0, lighter(ROSE, 0.45)), (1, ROSE)], 0, 0, 0.35, 1), line)))
    k = inset + w * 0.09
    svg.add(rect(k, k, SIZE - 2 * k, SIZE - 2 * k, radius * 0.72,
                 outlined(svg.rad([(0, WHITE), (0.7, mix(CREAM, LAVENDER, 0.3)), (1, lighter(SKY, 0.35))],
                                  cx=0.42, cy=0.36, r=0.75), line * 0.8)))


def make_large():
    svg = Svg(SIZE, SIZE)
    tile(svg, 24, 104, 8)
    svg.add(rect(64, 64, 384, 384, 76, 'fill="none"',
                 f'stroke="{ROSE}" stroke-width="6" stroke-dasharray="16 12" stroke-linecap="round" stroke-opacity="0.6"'))
    svg.add(group(rozo_head(), transform="translate(256 262) scale(3.7)"))
    for x, y, r in ((100, 110, 26), (414, 148, 18), (404, 404, 24), (104, 408, 15)):
        svg.add(path(sparkle_d(x, y, r), outlined(WHITE, 5)))
    svg.add(path(heart_d(416, 96, 44), outlined(svg.lin([(0, lighter(ROSE, 0.35)), (1, darker(ROSE, 0.05))]), 5)))
    svg.add(gloss(132, 70, 54, 16, rot=-12, opacity=0.5))
    return svg.save("icon/pomplet.svg")


def make_small():
    svg = Svg(SIZE, SIZE)
    tile(svg, 8, 120, 16)
    # Rozo's head alone, bigger, its outline made heavy enough to survive.
    head = [p.replace('stroke-width="4"', 'stroke-width="6"') for p in rozo_head()]
    svg.add(group(head, transform="translate(256 262) scale(4.2)"))
    return svg.save("icon/pomplet_small.svg")


def make_tiny():
    """16 x 16 units, one a pixel: every edge on a pixel's edge, so none blurs."""
    svg = Svg(TINY, TINY)
    # The tile, its outline a whole pixel wide along the edge.
    svg.add(rect(0.5, 0.5, 15, 15, 3.5, f'fill="{ROSE}" stroke="{OUTLINE}" stroke-width="1"'))
    svg.add(rect(2, 2, 12, 1, 0, plain(WHITE, 0.45)))                # the tile's shine
    # Her hair, long down both sides, and her face in it.
    svg.add(path("M3,15 V7 Q3,3 8,3 Q13,3 13,7 V15 Z", plain(ROZO_HAIR)))
    svg.add(path("M5,7 H11 V10 Q11,12 8,12 Q5,12 5,10 Z", plain(SKIN)))
    svg.add(rect(6, 12, 4, 3, 0, plain(WHITE)))                     # her collar
    svg.add(rect(7, 12, 2, 1, 0, plain(SKIN)))
    svg.add(rect(6, 8, 1, 2, 0, plain(OUTLINE)))                    # eyes
    svg.add(rect(9, 8, 1, 2, 0, plain(OUTLINE)))
    svg.add(rect(5, 10, 1, 1, 0, plain(BLUSH)))                     # cheeks
    svg.add(rect(10, 10, 1, 1, 0, plain(BLUSH)))
    svg.add(rect(7, 11, 2, 1, 0, plain(BERRY, 0.8)))                # smile
    # The bow, white on the dark hair.
    svg.add(rect(9, 2, 2, 2, 0, plain(WHITE)))
    svg.add(rect(12, 2, 2, 2, 0, plain(WHITE)))
    svg.add(rect(11, 2, 1, 2, 0, plain(BERRY)))
    return svg.save("icon/pomplet_16.svg")


def rasterise(svg_file, size, out):
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", out, svg_file], check=True)


def main():
    if not shutil.which("rsvg-convert"):
        sys.exit("make_icon: rsvg-convert is needed (Debian package librsvg2-bin)")
    large, small, tiny = make_large(), make_small(), make_tiny()
    for n in SIZES:
        drawing = tiny if n <= TINY else small if n <= SMALL else large
        rasterise(drawing, n, os.path.join(ASSETS, "icon", f"pomplet_{n}.png"))


if __name__ == "__main__":
    main()
