#!/usr/bin/env python3
"""Writes the peer scenes: one background and N turned half-size sprites.

The same pictures drawn the same way by another engine make the frame costs
comparable. Run from anywhere; writes bench/peer/scenes/Peer*.scene.
Play one with POMPLET_ROOT=bench/peer build/pomplet --scene Peer --frames 600.
"""
import math
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
PIXELS_PER_UNIT = 128
DESIGN_W, DESIGN_H = 720, 1280


def world(x, y):
    """Design pixels (top-left origin, y down) to world units (centre, y up)."""
    return (x - DESIGN_W / 2) / PIXELS_PER_UNIT, (DESIGN_H / 2 - y) / PIXELS_PER_UNIT


def scene(count, walker=False):
    """With a walker, the first sprite crosses the screen and back every four
    seconds: a frame in which a little changes, as most of a game's are."""
    out = [f"# Peer scene: bg.png and {count} sprites{', the first walking' if walker else ''};"
           " written by bench/peer/make_peer_scenes.py.",
           "", '[node name="Main Camera"]', "position = (0, 0, -10)", "",
           '[component type="Camera"]', "orthographicSize = 5", "",
           '[node name="Background"]', "",
           '[component type="SpriteRenderer"]', 'sprite = res("bg.png")', "pivot = (0, 1)",
           "sortingOrder = -1", ""]
    bx, by = world(0, 0)
    out.insert(out.index('[node name="Background"]') + 1, f"position = ({bx:g}, {by:g}, 0)")
    for k in range(count):
        x, y = world((k * 37) % 600, (k * 53) % 1100)
        # Turned clockwise on screen about the top-left corner (the pivot).
        degrees = -math.degrees((k % 7) * 0.1)
        out += [f'[node name="S{k}"]', f"position = ({x:.6g}, {y:.6g}, 0)",
                f"rotation = (0, 0, {degrees:.6g})", "scale = (0.5, 0.5, 1)", "",
                '[component type="SpriteRenderer"]', f'sprite = res("s{k % 10}.png")', "pivot = (0, 1)", ""]
        if walker and k == 0:
            ex, ey = world(560, 1000)
            out += ['[component type="Animator"]',
                    f'clips = [{{name = "walk", loop = true, tracks = [{{path = "", property = "position", '
                    f'keys = [(0, {x:.6g}, {y:.6g}), (2, {ex:.6g}, {ey:.6g}), (4, {x:.6g}, {y:.6g})]}}]}}]', ""]
    return "\n".join(out)


def main():
    (HERE / "scenes").mkdir(exist_ok=True)
    names = []
    for name, count in (("Peer", 60), ("Peer240", 240), ("Peer960", 960)):
        (HERE / "scenes" / f"{name}.scene").write_text(scene(count))
        (HERE / "scenes" / f"{name}Walk.scene").write_text(scene(count, walker=True))
        names += [name, name + "Walk"]
    (HERE / "scenes" / "build_list.txt").write_text(
        "# The peer scenes: 60 sprites, 240 and 960, each also with one walking.\n" + "".join(n + "\n" for n in names))


if __name__ == "__main__":
    main()
