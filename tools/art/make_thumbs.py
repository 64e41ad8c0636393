"""Item thumbnails: each wardrobe layer cropped to what it draws.

Every layer is drawn on its character's whole canvas, so shown as it is in a
128 px slot an earring is a speck. This writes a copy of each item with its
viewBox cut to a square around the drawn pixels (found by rasterising with
rsvg-convert), under assets/art/thumbs/<character>/<category>/<i>.svg.

    python3 tools/art/make_thumbs.py
"""
import json
import re
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ART = ROOT / "assets" / "art"
THUMB_SIZE = 128
PADDING = 0.08
# Worn as a pair far apart: the thumbnail shows one of them.
PAIRED = {"earrings"}
# A bag hangs at the end of its strap: a long strap would shrink the bag to a
# speck, so the thumbnail frames only this many canvas pixels above its foot.
HANGING = {"bag": 150}


def read_png_alpha_bbox(path, left_half=False, from_row=0):
    """Bounding box (x0, y0, x1, y1) of pixels with alpha > 8 in an 8-bit RGBA PNG,
    looking only at rows from from_row down."""
    data = path.read_bytes()
    pos = 8
    width = height = 0
    idat = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
            if depth != 8 or colour != 6:
                raise ValueError(f"{path}: expected 8-bit RGBA")
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    prev = bytearray(stride)
    x0, y0, x1, y1 = width, height, -1, -1
    i = 0
    for y in range(height):
        ftype = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = prev[x]
            c = prev[x - 4] if x >= 4 else 0
            if ftype == 1:
                line[x] = (line[x] + a) & 255
            elif ftype == 2:
                line[x] = (line[x] + b) & 255
            elif ftype == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 255
        prev = line
        if y < from_row:
            continue
        for x in range(width // 2 if left_half else width):
            if line[x * 4 + 3] > 8:
                x0, x1 = min(x0, x), max(x1, x)
                y0, y1 = min(y0, y), max(y1, y)
    if x1 < 0:
        return None
    return x0, y0, x1 + 1, y1 + 1


def crop(svg_text, box):
    x0, y0, x1, y1 = box
    side = max(x1 - x0, y1 - y0) * (1 + 2 * PADDING)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    view = f"{cx - side / 2:.1f} {cy - side / 2:.1f} {side:.1f} {side:.1f}"
    head = re.search(r"<svg[^>]*>", svg_text).group(0)
    new_head = re.sub(r'\swidth="[^"]*"', f' width="{THUMB_SIZE}"', head)
    new_head = re.sub(r'\sheight="[^"]*"', f' height="{THUMB_SIZE}"', new_head)
    new_head = re.sub(r'\sviewBox="[^"]*"', f' viewBox="{view}"', new_head)
    return svg_text.replace(head, new_head, 1)


def main():
    written = 0
    with tempfile.TemporaryDirectory() as tmp:
        for character in ("rozo", "rurav"):
            manifest = json.loads((ART / character / "manifest.json").read_text())
            for cat in manifest["categories"]:
                for i in range(cat["count"]):
                    src = ART / character / cat["name"] / f"{i}.svg"
                    png = Path(tmp) / "t.png"
                    subprocess.run(["rsvg-convert", "-o", str(png), str(src)], check=True)
                    box = read_png_alpha_bbox(png, cat["name"] in PAIRED)
                    if box is None:
                        print(f"{src}: draws nothing", file=sys.stderr)
                        continue
                    if cat["name"] in HANGING:
                        box = read_png_alpha_bbox(png, False, box[3] - HANGING[cat["name"]])
                    out = ART / "thumbs" / character / cat["name"] / f"{i}.svg"
                    out.parent.mkdir(parents=True, exist_ok=True)
                    out.write_text(crop(src.read_text(), box))
                    written += 1
    print(f"{written} thumbnails")


if __name__ == "__main__":
    main()
