"""Fails when SDL shows outside the engine's .cpp files and backend headers.

Backend headers are src/platform/sdl_*.h and window.h; everything else in
src (engine headers, the game's folders) must compile without SDL.
"""
import pathlib
import re
import sys

src = pathlib.Path(sys.argv[1])
backend = re.compile(r"^(sdl_\w+|window)\.h$")
sdl = re.compile(r"\bSDL_|\bTTF_|\bIMG_|<SDL|\bsdl::")
bad = []
for f in sorted(src.rglob("*")):
    if f.suffix not in (".h", ".cpp"):
        continue
    in_platform = f.parent == src / "platform"
    if in_platform and (f.suffix == ".cpp" or backend.match(f.name)):
        continue
    for n, line in enumerate(f.read_text(encoding="utf-8").splitlines(), 1):
        if sdl.search(line):
            bad.append(f"{f.relative_to(src)}:{n}: {line.strip()}")
if bad:
    print("SDL outside the backends:\n" + "\n".join(bad))
    sys.exit(1)
