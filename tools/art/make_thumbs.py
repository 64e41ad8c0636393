"""Item thumbnails: each wardrobe layer cropped to what it draws.

Every layer is drawn on its character's whole canvas, so shown as it is in a
128 px slot an earring is a speck. This writes a copy of each item with its
viewBox cut to a square around the drawn pixels (found by rasterising with
rsvg-convert), under assets/art/thumbs/<character>/<category>/<i>.svg.

    python3 tools/art/make_thumbs.py
"""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from drawn_box import read_png_alpha_bbox, view_box  # noqa: E402
import wardrobe  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
ART = ROOT / "assets" / "art"
THUMB_SIZE = 128
PADDING = 0.08
# A category's "thumbnail" in wardrobe.json may say how to frame its items:
# "leftOfPair" for things worn as a pair far apart (the thumbnail shows one),
# "rowsAboveFoot": N for things hanging at the end of a strap, which a long
# strap would shrink to a speck (the thumbnail frames only N canvas pixels
# above the foot).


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
        for character, who in wardrobe.load().items():
            for cat in who["categories"]:
                framing = cat.get("thumbnail", {})
                for i in range(cat["count"]):
                    src = ART / character / cat["name"] / f"{i}.svg"
                    png = Path(tmp) / "t.png"
                    subprocess.run(["rsvg-convert", "-o", str(png), str(src)], check=True)
                    box = read_png_alpha_bbox(png, framing.get("leftOfPair", False))
                    if box is None:
                        print(f"{src}: draws nothing", file=sys.stderr)
                        continue
                    if "rowsAboveFoot" in framing:
                        box = read_png_alpha_bbox(png, False, box[3] - framing["rowsAboveFoot"])
                    # A trimmed layer's pixels start at its viewBox corner.
                    vx, vy, _, _ = view_box(src.read_text())
                    box = (box[0] + vx, box[1] + vy, box[2] + vx, box[3] + vy)
                    out = ART / "thumbs" / character / cat["name"] / f"{i}.svg"
                    out.parent.mkdir(parents=True, exist_ok=True)
                    out.write_text(crop(src.read_text(), box))
                    written += 1
    print(f"{written} thumbnails")


if __name__ == "__main__":
    main()
