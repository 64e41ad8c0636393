#!/usr/bin/env python3
"""Writes the game's desktop icon (assets/art/icon/): Rozo on a sweet tile.

Run from anywhere: python3 tools/art/make_icon.py
The SVG is the scalable icon; the PNGs are the sizes desktops ask for, made
with rsvg-convert. The small sizes come from a plainer drawing with heavier
lines, since the fine strokes of the large one turn to mush at 16 pixels.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from style import OUTLINE, WHITE, CREAM, ROSE, PINK, LAVENDER, SKY, BUTTER, mix  # noqa: E402
from svg_kit import (Svg, ASSETS, circle, rect, path, group, outlined, plain, line_paint,  # noqa: E402
                     sparkle_d, heart_d, gloss, lighter, darker)
from make_ui import rozo_head  # noqa: E402

SIZE = 512
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
SMALL = 32          # this size and below use the plain drawing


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


def rasterise(svg_file, size, out):
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", out, svg_file], check=True)


def main():
    if not shutil.which("rsvg-convert"):
        sys.exit("make_icon: rsvg-convert is needed (Debian package librsvg2-bin)")
    large, small = make_large(), make_small()
    for n in SIZES:
        rasterise(small if n <= SMALL else large, n, os.path.join(ASSETS, "icon", f"pomplet_{n}.png"))


if __name__ == "__main__":
    main()
