#!/usr/bin/env python3
"""Writes the simulated ad network's test creatives (assets/art/ads/).

Run from anywhere: python3 tools/art/make_ads.py
The network draws its labels ("TEST AD", headlines, the countdown) as text on
top of these, since our SVG reader draws no <text>. Every full-screen creative
carries a striped "test" ribbon of its own so that even without the labels it
cannot pass for a real advertisement.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svg_kit import (Svg, circle, ellipse, rect, path, group, outlined, plain, line_paint, heart_d,  # noqa: E402
                     star_d, sparkle_d, fluff_d, gloss, darker, lighter)
from style import (mix, OUTLINE, WHITE, CREAM, PEACH, CORAL, ROSE, PINK, LILAC, LAVENDER, MINT,  # noqa: E402
                   SKY, BUTTER, HONEY)
from make_ui import (round_button, pill, stitches, white_icon, sparkles_field, bubbles, cloud,  # noqa: E402
                     GREEN, RED)

# The creative's card: the network lays it out at this size.
CARD_W, CARD_H = 600, 720


def test_ribbon(svg, x, y, w, h):
    """Diagonal caution stripes in soft colours: the mark of a test creative."""
    svg.add(rect(x, y + 5, w, h, h / 2, outlined(darker(BUTTER, 0.3))))
    svg.add(rect(x, y, w, h, h / 2, outlined(lighter(BUTTER, 0.2))))
    stripe = h * 0.55
    d = ""
    sx = x + h / 2
    while sx < x + w - h / 2 - stripe:
        d += (f"M {sx:.1f},{y + h - 6:.1f} L {sx + stripe * 0.6:.1f},{y + 6:.1f} "
              f"L {sx + stripe * 1.2:.1f},{y + 6:.1f} L {sx + stripe * 0.6:.1f},{y + h - 6:.1f} Z ")
        sx += stripe * 2
    svg.add(path(d, plain(HONEY, 0.55)))
    svg.add(rect(x + 12, y + 6, w - 24, h * 0.28, h * 0.14, plain(WHITE, 0.45)))


def card(svg, top, bottom):
    """The creative's rounded card with a soft shadow and stitched rim."""
    svg.add(rect(8, 20, CARD_W - 16, CARD_H - 28, 48, plain(OUTLINE, 0.22)))
    svg.add(rect(8, 8, CARD_W - 16, CARD_H - 28, 48, outlined(svg.lin([(0, top), (1, bottom)]))))
    svg.add(stitches(26, 26, CARD_W - 52, CARD_H - 64, 34, WHITE, 0.7))


def make_interstitial():
    """A cupcake on a cake stand: the interstitial's creative."""
    svg = Svg(CARD_W, CARD_H)
    card(svg, lighter(PINK, 0.55), mix(PINK, LAVENDER, 0.5))
    rng = random.Random(12)
    svg.add(sparkles_field(rng, CARD_W, 420, 14, [WHITE, BUTTER], 6, 14, 0.9))
    svg.add(circle(300, 330, 190, plain(svg.rad([(0, WHITE, 0.8), (1, WHITE, 0)]))))
    # stand
    svg.add(ellipse(300, 548, 170, 30, outlined(darker(SKY, 0.2))))
    svg.add(ellipse(300, 540, 170, 30, outlined(svg.lin([(0, lighter(SKY, 0.5)), (1, SKY)]))))
    svg.add(rect(284, 560, 32, 60, 8, outlined(darker(SKY, 0.1))))
    svg.add(ellipse(300, 622, 70, 16, outlined(SKY)))
    # cup
    svg.add(path("M 190,390 L 410,390 L 384,528 Q 300,548 216,528 Z", outlined(svg.lin([(0, lighter(MINT, 0.3)), (1, MINT)]))))
    for x in range(222, 380, 26):
        svg.add(path(f"M {x},396 L {x + 10},526", line_paint(darker(MINT, 0.2), 4, 0.6)))
    # frosting
    svg.add(path(fluff_d(300, 340, 128, 11, 14, rot=-90, ry=70), outlined(svg.lin([(0, WHITE), (1, lighter(ROSE, 0.4))]))))
    svg.add(path(fluff_d(300, 284, 92, 9, 12, rot=-90, ry=52), outlined(svg.lin([(0, WHITE), (1, lighter(ROSE, 0.45))]))))
    svg.add(path(fluff_d(300, 238, 56, 7, 10, rot=-90, ry=34), outlined(svg.lin([(0, WHITE), (1, lighter(ROSE, 0.5))]))))
    for x, y, c, a in ((230, 330, BUTTER, 20), (350, 310, SKY, -30), (290, 352, LILAC, 60), (380, 346, MINT, 10),
                       (260, 284, CORAL, -40), (330, 262, BUTTER, 35), (300, 228, SKY, 80)):
        svg.add(rect(x - 12, y - 4, 24, 8, 4, plain(c), transform=f"rotate({a} {x} {y})"))
    # cherry
    svg.add(path("M 302,190 Q 310,160 332,150", line_paint(OUTLINE, 9)), path("M 302,190 Q 310,160 332,150", line_paint("#7cc49a", 4)))
    svg.add(circle(300, 200, 26, outlined(svg.rad([(0, lighter(CORAL, 0.5)), (1, darker(CORAL, 0.1))], cx=0.35, cy=0.3, r=0.8))))
    svg.add(gloss(291, 190, 8, 4))
    test_ribbon(svg, 60, 60, 220, 48)
    for x, y in ((520, 90), (90, 470), (515, 470)):
        svg.add(path(heart_d(x, y, 34), outlined(ROSE, 3)))
    svg.save("ads/interstitial.svg")


def make_rewarded():
    """A gift box bursting with stars: the rewarded creatives."""
    svg = Svg(CARD_W, CARD_H)
    card(svg, lighter(LAVENDER, 0.4), mix(LAVENDER, SKY, 0.45))
    # rays
    for k in range(12):
        a = math.radians(k * 30)
        x1, y1 = 300 + 90 * math.cos(a), 330 + 90 * math.sin(a)
        x2, y2 = 300 + 270 * math.cos(a - 0.12), 330 + 270 * math.sin(a - 0.12)
        x3, y3 = 300 + 270 * math.cos(a + 0.12), 330 + 270 * math.sin(a + 0.12)
        svg.add(path(f"M {x1:.1f},{y1:.1f} L {x2:.1f},{y2:.1f} L {x3:.1f},{y3:.1f} Z", plain(WHITE, 0.35)))
    # box
    svg.add(rect(170, 380, 260, 190, 22, outlined(darker(ROSE, 0.25))))
    svg.add(rect(170, 372, 260, 190, 22, outlined(svg.lin([(0, lighter(ROSE, 0.4)), (1, ROSE)]))))
    svg.add(rect(276, 372, 48, 190, 6, outlined(svg.lin([(0, lighter(BUTTER, 0.4)), (1, HONEY)]))))
    svg.add(rect(150, 320, 300, 70, 20, outlined(svg.lin([(0, lighter(ROSE, 0.5)), (1, lighter(ROSE, 0.1))]))))
    svg.add(rect(272, 320, 56, 70, 6, outlined(svg.lin([(0, lighter(BUTTER, 0.5)), (1, HONEY)]))))
    # bow
    for sx in (-1, 1):
        svg.add(path(f"M 300,318 C {300 + sx * 30},258 {300 + sx * 110},260 {300 + sx * 92},300 "
                     f"C {300 + sx * 80},326 {300 + sx * 30},326 300,318 Z", outlined(svg.lin([(0, lighter(BUTTER, 0.5)), (1, HONEY)]))))
    svg.add(circle(300, 316, 20, outlined(HONEY)))
    svg.add(gloss(200, 340, 26, 8, rot=-8, opacity=0.5))
    # bursting stars and coins
    for x, y, r in ((210, 210, 30), (390, 190, 36), (300, 130, 26), (140, 290, 20), (465, 270, 22)):
        svg.add(path(star_d(x, y, r, r * 0.5), outlined(svg.lin([(0, lighter(BUTTER, 0.5)), (1, HONEY)]), 3.5)))
    for x, y in ((250, 160), (350, 250), (450, 150)):
        svg.add(circle(x, y, 16, outlined(svg.lin([(0, lighter(HONEY, 0.5)), (1, HONEY)]), 3.5)))
        svg.add(circle(x, y, 8, line_paint(darker(HONEY, 0.2), 3, 0.7)))
    test_ribbon(svg, 60, 600, 220, 48)
    svg.save("ads/rewarded.svg")


def make_app_open():
    """A sun rising over clouds: the app-open creative ("welcome back")."""
    svg = Svg(CARD_W, CARD_H)
    card(svg, "#bfe6ff", lighter(PEACH, 0.5))
    svg.add(circle(300, 380, 220, plain(svg.rad([(0, BUTTER, 0.8), (1, BUTTER, 0)]))))
    for k in range(16):
        a = math.radians(180 + k * 12)
        svg.add(path(f"M {300 + 150 * math.cos(a):.1f},{380 + 150 * math.sin(a):.1f} "
                     f"L {300 + 200 * math.cos(a):.1f},{380 + 200 * math.sin(a):.1f}", line_paint(HONEY, 10, 0.7)))
    svg.add(circle(300, 380, 126, outlined(svg.rad([(0, lighter(BUTTER, 0.6)), (0.7, BUTTER), (1, HONEY)], cx=0.4, cy=0.35))))
    svg.add(circle(258, 360, 10, plain(OUTLINE)), circle(342, 360, 10, plain(OUTLINE)))
    svg.add(circle(255, 356, 3.5, plain(WHITE)), circle(339, 356, 3.5, plain(WHITE)))
    svg.add(ellipse(232, 392, 16, 9, plain(CORAL, 0.6)), ellipse(368, 392, 16, 9, plain(CORAL, 0.6)))
    svg.add(path("M 278,394 Q 300,418 322,394", line_paint(OUTLINE, 6)))
    for x, y, s in ((150, 500, 1.5), (430, 520, 1.7), (300, 580, 2.0), (110, 610, 1.2), (500, 620, 1.3)):
        svg.add(cloud(x, y, s, WHITE))
    test_ribbon(svg, 320, 60, 220, 48)
    for x, y, r in ((90, 110, 14), (140, 200, 9), (520, 200, 12)):
        svg.add(path(sparkle_d(x, y, r), outlined(WHITE, 3)))
    svg.save("ads/app_open.svg")


def make_backdrop():
    """Behind every full-screen test ad: a quiet pastel screen."""
    svg = Svg(720, 1280)
    svg.add(rect(0, 0, 720, 1280, 0, plain(svg.lin([(0, mix(LAVENDER, SKY, 0.4)), (1, mix(PINK, CREAM, 0.3))]))))
    rng = random.Random(7)
    svg.add(bubbles(rng, 720, 1280, 18, 12, 40, 0.5))
    svg.add(sparkles_field(rng, 720, 1280, 24, [WHITE, BUTTER], 6, 14, 0.7))
    svg.save("ads/backdrop.svg")


def make_banner():
    """The adaptive banner strip (720 x 112): a label sits on its middle."""
    svg = Svg(720, 112)
    svg.add(rect(0, 0, 720, 112, 0, plain(svg.lin([(0, lighter(MINT, 0.55)), (1, mix(MINT, SKY, 0.4))]))))
    svg.add(path("M 0,3 L 720,3", line_paint(OUTLINE, 6)))
    svg.add(path("M 0,109 L 720,109", line_paint(darker(MINT, 0.3), 6)))
    # icon chip on the left, a striped "test" tab on the right
    svg.add(circle(60, 58, 36, outlined(darker(ROSE, 0.25))))
    svg.add(circle(60, 55, 36, outlined(svg.lin([(0, lighter(ROSE, 0.45)), (1, ROSE)]))))
    svg.add(path(heart_d(60, 57, 40), outlined(WHITE, 3)))
    test_ribbon(svg, 598, 30, 104, 48)
    for x, y, r in ((128, 24, 8), (560, 88, 7), (540, 22, 6)):
        svg.add(path(sparkle_d(x, y, r), plain(WHITE, 0.9)))
    svg.save("ads/banner.svg")


def make_badge():
    """The pill that carries the "TEST AD" label."""
    svg = Svg(220, 72)
    pill(svg, 6, 4, 208, 56, BUTTER, lip=6)
    svg.save("ads/badge.svg")


def make_pills():
    """Pill controls that carry a label: skip, agree and the two links."""
    for name, w, h, color in (("skip", 200, 84, LAVENDER), ("agree", 320, 100, GREEN), ("link", 300, 84, SKY)):
        svg = Svg(w, h)
        pill(svg, 6, 4, w - 12, h - 18, color, lip=7)
        svg.save(f"ads/{name}.svg")


def make_privacy_panel():
    """The SDK's privacy dialog: a cream card with a shield on top."""
    svg = Svg(620, 760)
    svg.add(rect(10, 70, 600, 680, 44, plain(OUTLINE, 0.22)))
    svg.add(rect(10, 60, 600, 680, 44, outlined(svg.lin([(0, WHITE), (1, mix(CREAM, SKY, 0.3))]))))
    svg.add(stitches(28, 78, 564, 644, 30, SKY, 0.6))
    svg.add(circle(310, 66, 58, outlined(darker(SKY, 0.3))))
    svg.add(circle(310, 60, 58, outlined(svg.lin([(0, lighter(SKY, 0.4)), (1, SKY)]))))
    svg.add(white_icon("shield", 310, 60, 1.2, darker(SKY, 0.15)))
    svg.save("ads/privacy_panel.svg")


def make_close():
    svg = Svg(120, 120)
    round_button(svg, 60, 55, 48, RED)
    svg.add(group([white_icon("close", 62, 58, 0.95, darker(RED, 0.25), OUTLINE)], opacity=0.18))
    svg.add(white_icon("close", 60, 55, 0.95, darker(RED, 0.15)))
    svg.save("ads/close.svg")


def make_countdown():
    """A cream disc (the seat) and a ring that empties as the countdown runs."""
    svg = Svg(120, 120)
    svg.add(circle(60, 64, 50, plain(OUTLINE, 0.2)))
    svg.add(circle(60, 60, 50, outlined(CREAM)))
    svg.add(circle(60, 60, 38, line_paint(mix(LAVENDER, OUTLINE, 0.15), 12, 0.6)))
    svg.save("ads/countdown_seat.svg")
    svg = Svg(120, 120)
    svg.add(circle(60, 60, 38, line_paint(OUTLINE, 16)))
    svg.add(circle(60, 60, 38, line_paint(ROSE, 10)))
    svg.save("ads/countdown_ring.svg")


def main():
    make_interstitial()
    make_rewarded()
    make_app_open()
    make_backdrop()
    make_banner()
    make_badge()
    make_pills()
    make_privacy_panel()
    make_close()
    make_countdown()


if __name__ == "__main__":
    main()
