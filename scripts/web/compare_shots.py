#!/usr/bin/python3
"""Compares the browser's screenshots with the desktop's, picture by picture.

  compare_shots.py DESKTOP_DIR BROWSER_DIR NAME... [--tolerance T] [--diffs DIR]

A picture passes when its mean difference per channel is at most T (0-255)
and no more than 1 % of its pixels differ by more than 48 in any channel
(filtering and the browser's canvas round edges a little; a missing or moved
object changes whole areas). Prints one line a picture and fails on any.
"""
import argparse
import os
import sys

from PIL import Image, ImageChops, ImageStat


def compare(a, b):
    if a.size != b.size:
        return None, None
    d = ImageChops.difference(a.convert("RGB"), b.convert("RGB"))
    mean = sum(ImageStat.Stat(d).mean) / 3
    worst = d.convert("L").point(lambda v: 255 if v > 48 else 0)
    far = ImageStat.Stat(worst).mean[0] / 255
    return mean, far


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("desktop")
    ap.add_argument("browser")
    ap.add_argument("names", nargs="+")
    ap.add_argument("--tolerance", type=float, default=2.0)
    ap.add_argument("--diffs")
    o = ap.parse_args()
    failed = 0
    for name in o.names:
        da, ba = os.path.join(o.desktop, name), os.path.join(o.browser, name)
        if not os.path.exists(ba):
            print(f"{name}: the browser took no such screenshot")
            failed += 1
            continue
        a, b = Image.open(da), Image.open(ba)
        mean, far = compare(a, b)
        if mean is None:
            print(f"{name}: sizes differ ({a.size} on the desktop, {b.size} in the browser)")
            failed += 1
            continue
        ok = mean <= o.tolerance and far <= 0.01
        print(f"{name}: mean difference {mean:.3f}, {far * 100:.2f} % of pixels far off{'' if ok else '  FAIL'}")
        if not ok:
            failed += 1
            if o.diffs:
                os.makedirs(o.diffs, exist_ok=True)
                ImageChops.difference(a.convert("RGB"), b.convert("RGB")).save(os.path.join(o.diffs, name))
    print(f"{len(o.names) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
