"""Fails when a source folder includes from a folder it may not use.

Usage: layering.py SRC LAYERS. LAYERS is the build's list of the engine's
subsystems (src/platform/*), one a line, `name:used;used`, as
src/platform/CMakeLists.txt declares them: a subsystem may use those it
names and what they use in turn. The game's folders may use any subsystem
but no backend.
SDL (and the other libraries behind the backends) may appear only in a
backend folder (an sdl/, curl/ or web/ folder inside a subsystem), and a
backend folder may use the backends of the subsystems its own subsystem may
use. Emscripten's own calls and headers belong to the web/ folders alone.
"""
import pathlib
import re
import sys

BACKENDS = {"sdl", "curl", "web"}
BROWSER = re.compile(r"<emscripten|\bemscripten_|\bEM_JS\b|\bEM_ASM|\bEM_ASYNC_JS\b")
LIBRARY = re.compile(r"\bSDL_|\bTTF_|\bIMG_|<SDL|\bsdl::|<curl/|\bcurl_|" + BROWSER.pattern)
INCLUDE = re.compile(r'^\s*#\s*include\s+"platform/([^"]+)"')


def place(rel):
    """(subsystem, backend or None) of a path below src/platform, or None."""
    parts = rel.parts
    if len(parts) < 2:
        return None
    backend = parts[1] if len(parts) > 2 and parts[1] in BACKENDS else None
    return parts[0], backend


def allowed_from(layers):
    """Each subsystem and every subsystem below it."""
    uses = {}
    for line in layers.splitlines():
        if line.strip():
            name, _, used = line.partition(":")
            uses[name.strip()] = {u for u in used.split(";") if u}
    allowed = {}

    def below(name, seen=()):
        if name in seen:
            raise SystemExit(f"the subsystems use each other in a circle: {' -> '.join(seen + (name,))}")
        if name not in allowed:
            allowed[name] = set()
            for u in uses.get(name, ()):
                allowed[name] |= {u} | below(u, seen + (name,))
        return allowed[name]

    for name in uses:
        below(name)
    return allowed


def check(src, ALLOWED):
    bad = []
    platform = src / "platform"
    for f in sorted(src.rglob("*")):
        if f.suffix not in (".h", ".cpp") or not f.is_file():
            continue
        rel = f.relative_to(src)
        inside = rel.parts[0] == "platform"
        me = place(f.relative_to(platform)) if inside else None
        if inside and (me is None or me[0] not in ALLOWED):
            bad.append(f"{rel}: not in a known subsystem folder")
            continue
        for n, line in enumerate(f.read_text(encoding="utf-8").splitlines(), 1):
            where = f"{rel}:{n}: {line.strip()}"
            m = INCLUDE.match(line)
            if m:
                target = place(pathlib.PurePosixPath(m.group(1)))
                if target is None or target[0] not in ALLOWED:
                    bad.append(f"{where}: not a subsystem")
                elif not inside:
                    if target[1]:
                        bad.append(f"{where}: the game uses no backend")
                elif target[0] != me[0] and target[0] not in ALLOWED[me[0]]:
                    bad.append(f"{where}: {me[0]} may not use {target[0]}")
                elif target[1] and not me[1]:
                    bad.append(f"{where}: only a backend uses a backend")
            elif LIBRARY.search(line) and not (inside and me[1]):
                bad.append(f"{where}: a backend library outside the backends")
            elif BROWSER.search(line) and me[1] != "web":
                bad.append(f"{where}: emscripten outside a web/ folder")
    return bad


if __name__ == "__main__":
    layers = allowed_from(pathlib.Path(sys.argv[2]).read_text(encoding="utf-8"))
    problems = check(pathlib.Path(sys.argv[1]), layers)
    if problems:
        print("Layering broken:\n" + "\n".join(problems))
        sys.exit(1)
    print("layering holds")
