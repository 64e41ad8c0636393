#!/usr/bin/env python3
"""Writes the cross-promotion shipped with the game (assets/crosspromotion/):
the studio's other games as interstitial and banner pictures, upright and
sideways, and the data file that lists them with addresses relative to it.

Run from anywhere: python3 tools/art/make_promo.py   (needs rsvg-convert)
These are pictures (PNG), as a promotion server would send them, so they are
rendered here with their titles in Quicksand; the game's own SVG reader draws
no text, but it never sees these files.
"""
import json
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svg_kit import (Svg, circle, ellipse, rect, path, group, outlined, plain, line_paint, heart_d,  # noqa: E402
                     star_d, fluff_d, gloss, darker, lighter, ROOT)
from style import (mix, OUTLINE, WHITE, CREAM, CORAL, ROSE, PINK, LILAC, LAVENDER, MINT, SKY,  # noqa: E402
                   BUTTER, HONEY)
from make_ui import (pill, stitches, sparkles_field, bubbles, cloud, flower, GREEN)  # noqa: E402

OUT = os.path.join(ROOT, "assets", "crosspromotion")

# The studio's other games (made up). The dress-up game itself is in the
# banner list too, as in a data file shared by all the studio's games: the
# game skips its own entry.
GAMES = [
    {"id": "com.pomplet.bakery", "title": "Pomplet Bakery", "line": "Bake, frost, decorate!",
     "top": lighter(PINK, 0.4), "bottom": mix(PINK, LAVENDER, 0.5), "motif": "cupcake", "button": ROSE},
    {"id": "com.pomplet.pets", "title": "Pomplet Pets", "line": "Brush, feed and cuddle",
     "top": lighter(SKY, 0.45), "bottom": mix(SKY, MINT, 0.45), "motif": "bunny", "button": HONEY},
    {"id": "com.pomplet.garden", "title": "Pomplet Garden", "line": "Grow a garden of colours",
     "top": lighter(MINT, 0.45), "bottom": mix(MINT, BUTTER, 0.4), "motif": "flowers", "button": GREEN},
]
SELF_ID = "com.pomplet.dressup"

FONT = 'font-family="Quicksand" font-weight="bold" text-anchor="middle"'


def title_text(x, y, size, text, fill=WHITE):
    """Text with the house outline: a stroked copy under a filled one."""
    return [f'<text x="{x}" y="{y}" {FONT} font-size="{size}" fill="{OUTLINE}" stroke="{OUTLINE}" '
            f'stroke-width="{size * 0.16:.1f}" stroke-linejoin="round">{text}</text>',
            f'<text x="{x}" y="{y}" {FONT} font-size="{size}" fill="{fill}">{text}</text>']


def plain_text(x, y, size, text, fill=OUTLINE, anchor="middle"):
    return (f'<text x="{x}" y="{y}" font-family="Quicksand" font-weight="bold" text-anchor="{anchor}" '
            f'font-size="{size}" fill="{fill}">{text}</text>')


def cupcake(svg, cx, cy, s):
    g = []
    g.append(path(f"M {cx - 110 * s},{cy} L {cx + 110 * s},{cy} L {cx + 84 * s},{cy + 138 * s} "
                  f"Q {cx},{cy + 158 * s} {cx - 84 * s},{cy + 138 * s} Z",
                  outlined(svg.lin([(0, lighter(MINT, 0.3)), (1, MINT)]))))
    for i in range(6):
        x = cx - 80 * s + i * 32 * s
        g.append(path(f"M {x:.1f},{cy + 6 * s:.1f} L {x + 10 * s:.1f},{cy + 134 * s:.1f}",
                      line_paint(darker(MINT, 0.2), 4 * s, 0.6)))
    for r, dy, rr in ((128, -50, 70), (92, -106, 52), (56, -152, 34)):
        g.append(path(fluff_d(cx, cy + dy * s, r * s, 9, 12 * s, rot=-90, ry=rr * s),
                      outlined(svg.lin([(0, WHITE), (1, lighter(ROSE, 0.4))]))))
    for dx, dy, c, a in ((-70, -50, BUTTER, 20), (50, -70, SKY, -30), (-10, -30, LILAC, 60), (80, -36, MINT, 10),
                         (-40, -106, CORAL, -40), (30, -128, BUTTER, 35)):
        x, y = cx + dx * s, cy + dy * s
        g.append(rect(x - 12 * s, y - 4 * s, 24 * s, 8 * s, 4 * s, plain(c), transform=f"rotate({a} {x:.1f} {y:.1f})"))
    g.append(circle(cx, cy - 196 * s, 26 * s, outlined(svg.rad([(0, lighter(CORAL, 0.5)), (1, darker(CORAL, 0.1))],
                                                                cx=0.35, cy=0.3, r=0.8))))
    g.append(gloss(cx - 9 * s, cy - 206 * s, 8 * s, 4 * s))
    return g


def bunny(svg, cx, cy, s):
    fur = svg.lin([(0, WHITE), (1, lighter(LAVENDER, 0.3))])
    g = []
    for side in (-1, 1):
        ex = cx + side * 52 * s
        g.append(ellipse(ex, cy - 150 * s, 34 * s, 92 * s, outlined(fur),
                         transform=f"rotate({side * 10} {ex:.1f} {cy - 90 * s:.1f})"))
        g.append(ellipse(ex, cy - 146 * s, 16 * s, 66 * s, plain(lighter(PINK, 0.1)),
                         transform=f"rotate({side * 10} {ex:.1f} {cy - 90 * s:.1f})"))
    g.append(ellipse(cx, cy, 130 * s, 112 * s, outlined(fur)))
    for side in (-1, 1):
        g.append(ellipse(cx + side * 46 * s, cy - 14 * s, 16 * s, 22 * s, plain(OUTLINE)))
        g.append(circle(cx + side * 46 * s - 5 * s, cy - 22 * s, 6 * s, plain(WHITE)))
        g.append(ellipse(cx + side * 82 * s, cy + 30 * s, 22 * s, 13 * s, plain(ROSE, 0.55)))
    g.append(path(heart_d(cx, cy + 20 * s, 18 * s), outlined(ROSE, 3)))
    g.append(path(f"M {cx - 20 * s:.1f},{cy + 52 * s:.1f} Q {cx - 10 * s:.1f},{cy + 66 * s:.1f} {cx:.1f},{cy + 52 * s:.1f} "
                  f"Q {cx + 10 * s:.1f},{cy + 66 * s:.1f} {cx + 20 * s:.1f},{cy + 52 * s:.1f}",
                  line_paint(OUTLINE, 4 * s)))
    g.append(gloss(cx - 60 * s, cy - 64 * s, 26 * s, 12 * s))
    return g


def flowers(svg, cx, cy, s):
    g = [ellipse(cx, cy + 120 * s, 170 * s, 36 * s, outlined(svg.lin([(0, lighter(GREEN, 0.3)), (1, GREEN)])))]
    for dx, h, petal, r in ((-96, 150, ROSE, 56), (0, 210, LILAC, 66), (96, 130, BUTTER, 52)):
        x = cx + dx * s
        g.append(path(f"M {x:.1f},{cy + 116 * s:.1f} Q {x - 16 * s:.1f},{cy + (116 - h / 2) * s:.1f} {x:.1f},{cy + (116 - h) * s:.1f}",
                      line_paint(OUTLINE, 11 * s)))
        g.append(path(f"M {x:.1f},{cy + 116 * s:.1f} Q {x - 16 * s:.1f},{cy + (116 - h / 2) * s:.1f} {x:.1f},{cy + (116 - h) * s:.1f}",
                      line_paint(darker(GREEN, 0.15), 6 * s)))
        g.append(ellipse(x + 24 * s, cy + (116 - h / 2) * s, 26 * s, 12 * s, outlined(GREEN, 3),
                         transform=f"rotate(-30 {x + 24 * s:.1f} {cy + (116 - h / 2) * s:.1f})"))
        g += flower(x, cy + (116 - h) * s, r * s, petal, BUTTER if petal != BUTTER else CORAL)
    return g


MOTIFS = {"cupcake": cupcake, "bunny": bunny, "flowers": flowers}


def backdrop(svg, w, h, game, seed):
    svg.add(rect(0, 0, w, h, 0, plain(svg.lin([(0, game["top"]), (1, game["bottom"])]))))
    rng = random.Random(seed)
    svg.add(bubbles(rng, w, h, 10, min(w, h) * 0.04, min(w, h) * 0.1, 0.45))
    svg.add(sparkles_field(rng, w, h, 16, [WHITE, BUTTER], 6, 16, 0.9))


def play_button(svg, cx, cy, w, h, color, size):
    pill(svg, cx - w / 2, cy - h / 2, w, h, color, lip=max(4, h / 10))
    svg.add(title_text(cx, cy + size * 0.36, size, "Play free"))


def interstitial(game, w, h, seed):
    """A full-screen card: the title above the motif, a play button below."""
    svg = Svg(w, h)
    backdrop(svg, w, h, game, seed)
    m = min(w, h)
    upright = h > w
    card_w, card_h = (w * 0.84, h * 0.52) if upright else (w * 0.44, h * 0.78)
    cx, cy = (w / 2, h * 0.5) if upright else (w * 0.3, h / 2)
    svg.add(rect(cx - card_w / 2, cy - card_h / 2 + 12, card_w, card_h, 48, plain(OUTLINE, 0.22)))
    svg.add(rect(cx - card_w / 2, cy - card_h / 2, card_w, card_h, 48,
                 outlined(svg.lin([(0, lighter(CREAM, 0.3)), (1, lighter(game["bottom"], 0.55))]))))
    svg.add(stitches(cx - card_w / 2 + 18, cy - card_h / 2 + 18, card_w - 36, card_h - 36, 34, WHITE, 0.8))
    svg.add(circle(cx, cy + 10, card_w * 0.36, plain(svg.rad([(0, WHITE, 0.9), (1, WHITE, 0)]))))
    svg.add(MOTIFS[game["motif"]](svg, cx, cy + card_h * 0.12, card_h / 520))
    if upright:
        svg.add(title_text(w / 2, h * 0.16, m * 0.12, game["title"]))
        svg.add(plain_text(w / 2, h * 0.215, m * 0.055, game["line"]))
        play_button(svg, w / 2, h * 0.86, w * 0.56, h * 0.085, game["button"], m * 0.075)
    else:
        tx = w * 0.73
        svg.add(title_text(tx, h * 0.34, m * 0.1, game["title"]))
        svg.add(plain_text(tx, h * 0.46, m * 0.06, game["line"]))
        play_button(svg, tx, h * 0.7, w * 0.34, h * 0.15, game["button"], m * 0.08)
    for x, y in ((w * 0.1, h * 0.06), (w * 0.9, h * 0.95)):
        svg.add(path(heart_d(x, y, m * 0.05), outlined(ROSE, 3)))
    return svg


def banner(game, w, h, seed):
    """A strip: the motif in a bubble at the left, the title, a play button at the right."""
    svg = Svg(w, h)
    # Edge to edge: a picture has no transparent corners.
    svg.add(rect(0, 0, w, h, 0, plain(OUTLINE)))
    svg.add(rect(5, 5, w - 10, h - 10, h * 0.22, plain(svg.lin([(0, game["top"]), (1, game["bottom"])]))))
    rng = random.Random(seed)
    svg.add(sparkles_field(rng, w, h, 8, [WHITE, BUTTER], 4, 9, 0.9))
    svg.add(stitches(10, 10, w - 20, h - 20, h * 0.24, WHITE, 0.75, 2.5))
    bx = h * 0.62
    svg.add(circle(bx, h / 2, h * 0.4, outlined(svg.rad([(0, WHITE), (1, CREAM)]))))
    svg.add(group(MOTIFS[game["motif"]](svg, bx, h / 2 + h * 0.08, h / 720)))
    # Between the bubble and the button.
    tx = (bx + h * 0.4 + w - h * 1.7) / 2
    svg.add(title_text(tx, h * 0.5, h * 0.24, game["title"]))
    svg.add(plain_text(tx, h * 0.78, h * 0.15, game["line"]))
    play_button(svg, w - h * 0.95, h * 0.46, h * 1.5, h * 0.5, game["button"], h * 0.2)
    return svg


def render(svg, name):
    os.makedirs(OUT, exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg.text())
        src = f.name
    try:
        subprocess.run(["rsvg-convert", "--background-color", "white", "-o", os.path.join(OUT, name), src], check=True)
    finally:
        os.unlink(src)
    return name


def main():
    interstitials, banners = [], []
    for i, game in enumerate(GAMES):
        key = game["id"].split(".")[-1]
        interstitials.append({
            "storeID": game["id"],
            "portraitImagePath": render(interstitial(game, 540, 960, 10 + i), f"interstitial_{key}_portrait.png"),
            "landscapeImagePath": render(interstitial(game, 960, 540, 20 + i), f"interstitial_{key}_landscape.png"),
        })
        banners.append({
            "storeID": game["id"],
            "portraitImagePath": render(banner(game, 640, 128, 30 + i), f"banner_{key}_portrait.png"),
            "landscapeImagePath": render(banner(game, 960, 120, 40 + i), f"banner_{key}_landscape.png"),
        })
    # The studio's list names the dress-up game too; it is never promoted to itself.
    banners.insert(1, {"storeID": SELF_ID, "portraitImagePath": "banner_self.png", "landscapeImagePath": "banner_self.png"})
    data = {"interstitialGamesList": {"interstitialDataList": interstitials},
            "bannerGamesList": {"bannerRefreshTime": 6, "bannerDataList": banners}}
    with open(os.path.join(OUT, "CrossPromotion.json"), "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
