"""The layering check on small trees: each kind of fault is found, a sound tree passes."""
import pathlib
import tempfile
import unittest

import layering

LAYERS = "base:\ncore:base\nrender:core\nui:render\n"

CASES = [
    # (file, text, the fault named, or None for a sound tree)
    ("platform/core/a.cpp", '#include "platform/base/log.h"\n', None),
    ("platform/ui/a.cpp", '#include "platform/base/log.h"\n', None),  # through render and core
    ("platform/render/a.cpp", '#include "platform/ui/ui.h"\n', "render may not use ui"),
    ("platform/base/a.h", '#include "platform/core/engine.h"\n', "base may not use core"),
    ("platform/render/a.cpp", "SDL_Surface* s;\n", "a backend library outside the backends"),
    ("platform/render/sdl/a.cpp", "#include <SDL.h>\nSDL_Surface* s;\n", None),
    ("platform/ui/a.cpp", '#include "platform/render/sdl/raster.h"\n', "only a backend uses a backend"),
    ("gameplay/a.cpp", '#include "platform/render/sdl/raster.h"\n', "the game uses no backend"),
    ("gameplay/a.cpp", '#include "platform/ui/ui.h"\n', None),
    ("gameplay/a.cpp", "#include <SDL.h>\n", "a backend library outside the backends"),
    ("platform/render/web/a.cpp", "#include <emscripten.h>\nEM_JS(void, f, (), {});\n", None),
    ("platform/render/a.cpp", "#include <emscripten.h>\n", "a backend library outside the backends"),
    ("platform/render/sdl/a.cpp", "emscripten_sleep(1);\n", "emscripten outside a web/ folder"),
    ("platform/ui/a.cpp", '#include "platform/render/web/x.h"\n', "only a backend uses a backend"),
    ("gameplay/a.cpp", '#include "platform/render/web/x.h"\n', "the game uses no backend"),
    ("platform/loose.cpp", "", "not in a known subsystem folder"),
    ("platform/audio/a.cpp", "", "not in a known subsystem folder"),
    ("platform/core/a.cpp", '#include "platform/nowhere/x.h"\n', "not a subsystem"),
]


class Layering(unittest.TestCase):
    def test_each_fault_is_named_and_a_sound_tree_passes(self):
        allowed = layering.allowed_from(LAYERS)
        for path, text, fault in CASES:
            with self.subTest(path=path, text=text), tempfile.TemporaryDirectory() as d:
                f = pathlib.Path(d, path)
                f.parent.mkdir(parents=True)
                f.write_text(text)
                problems = layering.check(pathlib.Path(d), allowed)
                if fault is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertIn(fault, problems[0])

    def test_subsystems_that_use_each_other_are_refused(self):
        with self.assertRaises(SystemExit):
            layering.allowed_from("core:render\nrender:core\n")


if __name__ == "__main__":
    unittest.main()
