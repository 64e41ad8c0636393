"""Colourways: every wardrobe item drawn again in other colours.

A colourway is a palette, not a tint: each of the item's own fill colours
turns to the colourway's hue by the same step round the colour wheel, keeping
its saturation and lightness, so a light, a mid and a shade tone stay light,
mid and shade. Outlines, skin, blush and pure white (highlights, the whites
of the eyes) are never changed. An item that is nearly colourless (white
wings, silver) is tinted instead, at its own lightness.

The colourways are named in assets/art/wardrobe.json ("colourways"); each item
gets every one whose hue lies far enough from its own, up to "perItem" of
them. The game applies a palette to the item's drawing, its companions and its
thumbnail when it rasterises them, so a colourway costs a line of text.

    python3 tools/art/colourways.py --check           # every item has its colourways, none loses its outline
    python3 tools/art/colourways.py --sheet sheet.png  # every colourway of every item, for a look
"""
import colorsys
import math
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import style  # noqa: E402
import wardrobe  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
ART = ROOT / "assets" / "art"
COLOUR = re.compile(r"#([0-9a-fA-F]{6})\b")

# Never recoloured: the house outline, skin and its blush, pure white.
KEPT = {style.OUTLINE, style.SKIN, style.SKIN_SHADE, style.BLUSH, style.WHITE}
# Colours this close to skin stay too (a face drawn into an item, a hand).
SKIN_DISTANCE = 24
# Below this saturation a colour counts as colourless: it is tinted, not turned.
GREY = 0.14
# A colourway whose hue lies this close to the item's own would look the same.
SAME_HUE = 40
# A recoloured fill keeps at least this much lightness apart from the outline.
OUTLINE_CONTRAST = 0.12


def hls(c):
    r, g, b = style.rgb(c)
    return colorsys.rgb_to_hls(r / 255, g / 255, b / 255)


def hexof(h, l, s):
    r, g, b = colorsys.hls_to_rgb(h % 1.0, min(max(l, 0), 1), min(max(s, 0), 1))
    return "#" + "".join(f"{round(x * 255):02x}" for x in (r, g, b))


def near_skin(c):
    return any(sum((a - b) ** 2 for a, b in zip(style.rgb(c), style.rgb(k))) ** 0.5 < SKIN_DISTANCE
               for k in (style.SKIN, style.SKIN_SHADE, style.BLUSH))


def changeable(c):
    return c not in KEPT and not near_skin(c)


def colours_of(files):
    """The changeable colours the drawings use, with how often they are named."""
    counts = {}
    for f in files:
        for m in COLOUR.finditer(f.read_text()):
            c = "#" + m.group(1).lower()
            if changeable(c):
                counts[c] = counts.get(c, 0) + 1
    return counts


def own_hue(counts):
    """The item's own hue in degrees: that of its main colour (the most named,
    most saturated tones, a trim in another colour aside), or None when it has none."""
    hues = [(n * s, h * 360) for c, n in counts.items() for h, _, s in [hls(c)] if s >= GREY]
    if not hues:
        return None
    weight = [0.0] * 12
    for w, h in hues:
        weight[int(h // 30) % 12] += w
    main = max(range(12), key=lambda b: weight[b])

    def mean(tones):
        x = sum(w * math.cos(math.radians(h)) for w, h in tones)
        y = sum(w * math.sin(math.radians(h)) for w, h in tones)
        return (math.degrees(math.atan2(y, x)) + 360) % 360
    centre = mean([(w, h) for w, h in hues if int(h // 30) % 12 == main])
    return mean([(w, h) for w, h in hues if hue_distance(h, centre) <= 30])


def hue_distance(a, b):
    d = abs(a - b) % 360
    return min(d, 360 - d)


def chosen(own, ways, per_item):
    """The colourways an item of hue `own` gets: those far enough from it, in the manifest's order."""
    if own is None:
        return ways[:per_item]
    far = [w for w in ways if hue_distance(own, w["hue"]) >= SAME_HUE]
    return (far + [w for w in ways if w not in far])[:per_item]


def palette(counts, own, way):
    """Old colour to new for one colourway."""
    out = {}
    turn = 0 if own is None else (way["hue"] - own) / 360
    sat = way.get("saturation", 1.0)
    for c in counts:
        h, l, s = hls(c)
        if s < GREY or own is None:
            # Colourless: tinted with the colourway's hue, at its own lightness.
            new = hexof(way["hue"] / 360, l, max(s, 0.35) * sat)
        else:
            new = hexof(h + turn, l + way.get("lighten", 0) * (1 - l), s * sat)
        if new != c:
            out[c] = new
    return out


def item_files(character, who, cat, i):
    """The drawings one item's colourway covers: the item, its companions and its thumbnail."""
    files = [ART / character / cat["name"] / f"{i}.svg"]
    for _kind, folder in cat.get("companions", {}).items():
        f = ART / character / folder / f"{i}.svg"
        if f.exists():
            files.append(f)
    thumb = ART / "thumbs" / character / cat["name"] / f"{i}.svg"
    if thumb.exists():
        files.append(thumb)
    return files


def colourways(character, who, cat, i, manifest=None):
    """[(name, palette)] of one item, in swatch order (its own drawing not among them)."""
    manifest = manifest or wardrobe.colourways()
    counts = colours_of(item_files(character, who, cat, i))
    own = own_hue(colours_of(item_files(character, who, cat, i)[:1]))
    return [(w["name"], palette(counts, own, w)) for w in chosen(own, manifest["ways"], manifest["perItem"])]


def every_item():
    for character, who in wardrobe.load().items():
        for cat in who["categories"]:
            for i in range(cat["count"]):
                yield character, who, cat, i


def encode(pal):
    """A palette as the scene carries it: "aabbcc>ddeeff aabb01>..."."""
    return " ".join(f"{a[1:]}>{b[1:]}" for a, b in sorted(pal.items()))


def problems():
    """What would make a colourway look wrong, one line each."""
    manifest = wardrobe.colourways()
    outline_l = hls(style.OUTLINE)[1]
    untouched = [style.OUTLINE, style.SKIN, style.SKIN_SHADE, style.BLUSH, style.WHITE]
    out = []
    for character, who, cat, i in every_item():
        ways = colourways(character, who, cat, i, manifest)
        name = f"{character}/{cat['name']}/{i}"
        if len(ways) < manifest["perItem"]:
            out.append(f"{name}: {len(ways)} colourways, fewer than {manifest['perItem']}")
        texts = [f.read_text().lower() for f in item_files(character, who, cat, i)]
        own = own_hue(colours_of(item_files(character, who, cat, i)[:1]))
        ways_by_name = {w["name"]: w for w in manifest["ways"]}
        seen = set()
        for way, pal in ways:
            if not pal:
                out.append(f"{name}: colourway {way} changes nothing")
            if own is not None and hue_distance(own, ways_by_name[way]["hue"]) < SAME_HUE:
                out.append(f"{name}: colourway {way} lies as close to its own hue as looks the same")
            # Counted in the drawings as recoloured, not in the palette.
            for text in texts:
                after = recoloured(text, pal)
                for c in untouched:
                    if after.count(c) != text.count(c):
                        out.append(f"{name}: colourway {way} changes {c} (outline, skin or white)")
            for old, new in pal.items():
                if abs(hls(new)[1] - outline_l) < OUTLINE_CONTRAST and abs(hls(old)[1] - outline_l) >= OUTLINE_CONTRAST:
                    out.append(f"{name}: colourway {way} turns {old} to {new}, as dark as the outline")
            key = encode(pal)
            if key in seen:
                out.append(f"{name}: colourway {way} repeats another")
            seen.add(key)
    return out


def recoloured(text, pal):
    return COLOUR.sub(lambda m: pal.get("#" + m.group(1).lower(), m.group(0)), text)


def nested(text, prefix, x, y, w, h):
    """One drawing placed inside another at (x, y), w x h, its gradients' ids its own."""
    body = re.sub(r"<\?xml[^>]*>", "", text)
    body = re.sub(r'id="([^"]+)"', rf'id="{prefix}_\1"', body)
    body = re.sub(r'url\(#([^)]+)\)', rf'url(#{prefix}_\1)', body)
    body = re.sub(r"<svg ", f'<svg x="{x}" y="{y}" ', body, count=1)
    body = re.sub(r'(<svg[^>]*?)\swidth="[^"]*"', rf'\1 width="{w}"', body, count=1)
    return re.sub(r'(<svg[^>]*?)\sheight="[^"]*"', rf'\1 height="{h}"', body, count=1)


def sheet(out_png, cell=96, items_per_row=4):
    """A PNG of every item's thumbnail (its own drawing, then each colourway,
    a row of cells per item) and, below them, every place to dress up in."""
    per = wardrobe.colourways()["perItem"] + 1
    cells = []
    for character, who, cat, i in every_item():
        thumb = ART / "thumbs" / character / cat["name"] / f"{i}.svg"
        text = thumb.read_text()
        row = [text] + [recoloured(text, pal) for _, pal in colourways(character, who, cat, i)]
        cells.append(row)
    rows = (len(cells) + items_per_row - 1) // items_per_row
    gap = cell // 3
    width = items_per_row * (per * cell + gap)
    places = wardrobe.backdrops()
    place_h = cell * 6
    height = rows * cell + gap + place_h
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">',
             f'<rect width="{width}" height="{height}" fill="#fbe4ee"/>']
    for n, row in enumerate(cells):
        x0 = (n % items_per_row) * (per * cell + gap)
        y = (n // items_per_row) * cell
        for k, text in enumerate(row):
            parts.append(nested(text, f"c{n}_{k}", x0 + k * cell, y, cell, cell))
    for k, place in enumerate(places):
        text = (ART / place["drawing"]).read_text()
        parts.append(nested(text, f"p{k}", k * (place_h * 0.7 + gap), rows * cell + gap, int(place_h * 0.66), place_h))
    parts.append("</svg>")
    with tempfile.TemporaryDirectory() as tmp:
        src = Path(tmp) / "sheet.svg"
        src.write_text("\n".join(parts))
        subprocess.run(["rsvg-convert", "-o", str(out_png), str(src)], check=True)
    print(f"{len(cells)} items, {per} cells each (own drawing first), {items_per_row} items a row, "
          f"then {len(places)} places: {out_png}")


def main(argv):
    if argv[:1] == ["--check"]:
        found = problems()
        for line in found:
            print(line, file=sys.stderr)
        print(f"{sum(1 for _ in every_item())} items checked, {len(found)} problems")
        return 1 if found else 0
    if argv[:1] == ["--sheet"] and len(argv) == 2:
        sheet(Path(argv[1]))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
