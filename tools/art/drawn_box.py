"""Where a picture draws: the box around its non-transparent pixels, found by
rasterising it with rsvg-convert, and the trimming of layered art to such boxes.

A character's layers share one canvas so they line up; most of each is
transparent. Trimming cuts every layer down to the box around what all the
pictures of that layer draw, and the box's corner says where it sits on the
canvas, so the game can still place it exactly.
"""
import math
import re
import struct
import subprocess
import tempfile
import zlib
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path


def read_png_alpha_bbox(path, left_half=False, from_row=0, threshold=8):
    """Bounding box (x0, y0, x1, y1) of pixels with alpha > threshold in an 8-bit
    RGBA PNG, looking only at rows from from_row down; None when there are none."""
    data = Path(path).read_bytes()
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
        # A blank row under a blank row stays blank whatever its filter.
        if not any(line) and not any(prev):
            prev = line
            continue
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
        alphas = line[3::4]
        xs = [x for x in range(width // 2 if left_half else width) if alphas[x] > threshold]
        if xs:
            x0, x1 = min(x0, xs[0]), max(x1, xs[-1])
            y0, y1 = min(y0, y), max(y1, y)
    if x1 < 0:
        return None
    return x0, y0, x1 + 1, y1 + 1


def view_box(svg_text):
    """The (x, y, w, h) of the <svg> tag's viewBox."""
    head = re.search(r"<svg[^>]*>", svg_text).group(0)
    return tuple(float(v) for v in re.search(r'\sviewBox="([^"]*)"', head).group(1).split())


def drawn_box(svg_path):
    """The box around every pixel an SVG touches at its natural size, in its
    own coordinates; None when it draws nothing."""
    with tempfile.TemporaryDirectory() as tmp:
        png = Path(tmp) / "p.png"
        subprocess.run(["rsvg-convert", "-o", str(png), str(svg_path)], check=True)
        box = read_png_alpha_bbox(png, threshold=0)
    if box is None:
        return None
    vx, vy, _, _ = view_box(Path(svg_path).read_text())
    return box[0] + vx, box[1] + vy, box[2] + vx, box[3] + vy


def snap(box, canvas, grid, margin):
    """The box grown by margin canvas pixels, its edges moved out onto the grid
    and kept on the canvas: (x, y, w, h)."""
    x0, y0, x1, y1 = box
    cw, ch = canvas
    x0 = max(0, math.floor((x0 - margin) / grid) * grid)
    y0 = max(0, math.floor((y0 - margin) / grid) * grid)
    x1 = min(cw, math.ceil((x1 + margin) / grid) * grid)
    y1 = min(ch, math.ceil((y1 + margin) / grid) * grid)
    return x0, y0, x1 - x0, y1 - y0


def cut(svg_text, box):
    """The SVG shown only inside box (x, y, w, h) of its canvas."""
    x, y, w, h = box
    head = re.search(r"<svg[^>]*>", svg_text).group(0)
    new_head = re.sub(r'\swidth="[^"]*"', f' width="{w}"', head)
    new_head = re.sub(r'\sheight="[^"]*"', f' height="{h}"', new_head)
    new_head = re.sub(r'\sviewBox="[^"]*"', f' viewBox="{x} {y} {w} {h}"', new_head)
    return svg_text.replace(head, new_head, 1)


def trim_layers(layers, canvas, grid, margin=2):
    """Cuts each layer's pictures to one box around what any of them draws.

    layers maps a layer's name to its SVG files, all drawn on the whole canvas.
    Returns {name: [x, y, w, h]}: where the layer's box sits on the canvas, in
    canvas pixels, y down. The margin covers a rasteriser that spreads an edge
    a little wider; the grid keeps the boxes' edges on a coarse common lattice.
    """
    files = [f for group in layers.values() for f in group]
    with ProcessPoolExecutor(max_workers=8) as pool:
        boxes = dict(zip(files, pool.map(drawn_box, files)))
    trims = {}
    for name, group in layers.items():
        drawn = [boxes[f] for f in group if boxes[f] is not None]
        if not drawn:
            raise ValueError(f"layer {name} draws nothing")
        union = (min(b[0] for b in drawn), min(b[1] for b in drawn),
                 max(b[2] for b in drawn), max(b[3] for b in drawn))
        box = snap(union, canvas, grid, margin)
        for f in group:
            f.write_text(cut(f.read_text(), box))
        trims[name] = list(box)
    return trims
