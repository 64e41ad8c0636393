"""The picture's check on a small tree: every kind of drift is found, a picture drawn from the tree passes."""
import pathlib
import tempfile
import unittest

import make_architecture as arch

LAYERS = "base:\ncore:base\nrender:core\n"
FILES = ["platform/base/log.h", "platform/render/sdl/renderer.cpp", "gameplay/Controller.cpp"]


def tree_in(folder):
    src = pathlib.Path(folder)
    for f in FILES:
        src.joinpath(f).parent.mkdir(parents=True, exist_ok=True)
        src.joinpath(f).touch()
    return src


def svg_of(dot_text):
    """What graphviz makes of the .dot, as far as the check reads it."""
    comment = dot_text.split("\n")[1].strip()[len('comment="'):-2]
    return f"<?xml version=\"1.0\"?>\n<!-- {comment} -->\n<svg></svg>\n"


# (what changes after the picture was drawn, the drift named or None)
CASES = [
    (lambda t: None, None),
    (lambda t: t.update(layers=LAYERS + "ui:render\n"), "differs from what the layers give"),
    (lambda t: t.update(layers=LAYERS.replace("render:core", "render:base")), "differs from what the layers give"),
    (lambda t: t["src"].joinpath("platform/core/curl").mkdir(parents=True), "differs from what the layers give"),
    (lambda t: t["src"].joinpath("shell").mkdir() or t["src"].joinpath("shell/Menu.h").touch(),
     "differs from what the layers give"),
    (lambda t: t.update(svg=svg_of(arch.make_dot(arch.read_layers(LAYERS + "ui:render\n"), t["src"]))),
     "was not rendered from"),
    (lambda t: t.update(svg="<svg></svg>\n"), "was not rendered from"),
    (lambda t: t.update(svg=None), "was not rendered from"),
]


class Picture(unittest.TestCase):
    def test_each_drift_is_named_and_a_fresh_picture_passes(self):
        for n, (change, drift) in enumerate(CASES):
            with self.subTest(case=n), tempfile.TemporaryDirectory() as d:
                src = tree_in(d)
                dot = arch.make_dot(arch.read_layers(LAYERS), src)
                tree = {"src": src, "layers": LAYERS, "svg": svg_of(dot)}
                change(tree)
                found = arch.problems(arch.read_layers(tree["layers"]), src, dot, tree["svg"])
                if drift is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn(drift, found[0])

    def test_the_picture_shows_every_subsystem_backend_use_and_game_folder(self):
        with tempfile.TemporaryDirectory() as d:
            dot = arch.make_dot(arch.read_layers(LAYERS), tree_in(d))
        for shown in ['"base" [', '"core" [', '"render" [', '"render/sdl" [', '"core" -> "base"',
                      '"render" -> "core"', "gameplay/", '-> "render" [lhead=cluster_engine']:
            self.assertIn(shown, dot)
        self.assertNotIn('"base/sdl"', dot)


if __name__ == "__main__":
    unittest.main()
