"""Shared look of every piece of art: palette, outline and shading.

Our sprites are rasterised by SDL2_image's SVG reader, which understands a
subset of SVG: path, rect, circle, ellipse, line, polyline, polygon, g with
transform, fill/stroke attributes (also inside style="..."), opacity,
fill-opacity, stroke-opacity, stroke-linejoin/linecap, and linear/radial
gradients declared in <defs>. It does NOT draw <text>, <use>, <image>,
filters, masks, clip paths or <style> sheets, so nothing here relies on them.
"""

# 128 pixels of an SVG's width/height make one world unit at design size.
PIXELS_PER_UNIT = 128

OUTLINE = "#4a3340"        # clean dark plum outline, never pure black
OUTLINE_WIDTH = 5          # on characters; UI uses 4
UI_OUTLINE_WIDTH = 4

# Soft warm palette.
SKIN = "#ffd9c2"
SKIN_SHADE = "#f3b9a0"
BLUSH = "#ff9fa8"
CREAM = "#fff4e6"
PEACH = "#ffb38a"
CORAL = "#ff7f7f"
ROSE = "#ff8fb8"
PINK = "#ffc2d9"
LILAC = "#c9a7ff"
LAVENDER = "#e3d4ff"
MINT = "#9fe3c4"
SKY = "#9fd3ff"
TEAL = "#5cc2c2"
BUTTER = "#ffe38a"
HONEY = "#ffc85c"
CARAMEL = "#c98a5a"
CHOCOLATE = "#7a4e3a"
BERRY = "#b84f7d"
WHITE = "#ffffff"


def rgb(c):
    """(r, g, b) of a #rrggbb colour."""
    return tuple(int(c[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    """Blend two #rrggbb colours; t=0 gives a, t=1 gives b."""
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(rgb(a), rgb(b)))


# Light comes from the upper left: highlights sit up-left, shade down-right.
HIGHLIGHT_OPACITY = 0.45
SHADE_OPACITY = 0.22


# Trimmed layers have their edges on multiples of this many canvas pixels:
# the characters are drawn at 0.64 and 0.72 of their canvas, where 25 canvas
# pixels are a whole number of screen pixels, so a trimmed layer's pixel grid
# falls where the whole canvas's did.
TRIM_GRID = 25


def svg_open(width, height):
    """Start of a document whose natural size is width x height pixels."""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" '
            f'height="{height}" viewBox="0 0 {width} {height}">\n')


def svg_close():
    return "</svg>\n"


def outlined(fill, width=OUTLINE_WIDTH):
    """Attributes for a filled shape with the house outline."""
    return (f'fill="{fill}" stroke="{OUTLINE}" stroke-width="{width}" '
            f'stroke-linejoin="round" stroke-linecap="round"')


def highlight(fill=WHITE):
    return f'fill="{fill}" fill-opacity="{HIGHLIGHT_OPACITY}" stroke="none"'


def shade(fill=OUTLINE):
    return f'fill="{fill}" fill-opacity="{SHADE_OPACITY}" stroke="none"'


def vertical_gradient(gid, top, bottom):
    """A top-to-bottom gradient for <defs>; lighter at the top (the light)."""
    return (f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="35%" y2="100%">'
            f'<stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')
