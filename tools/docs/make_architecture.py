"""Draws the architecture (docs/architecture.dot, rendered to .svg) from the
build's own list of the engine's layers, so the picture cannot drift from it.

    python3 tools/docs/make_architecture.py BUILD/layers.txt          # writes both (needs graphviz's dot)
    python3 tools/docs/make_architecture.py BUILD/layers.txt --check  # fails if either has drifted

BUILD/layers.txt is written by src/platform/CMakeLists.txt, one subsystem a
line, `name:used;used`. The backend folders (sdl/, curl/) inside each
subsystem and the game's folders are read from src/. The .dot carries a
digest of itself that graphviz copies into the .svg, which tells the check
that the picture was rendered from the current graph.
"""
import hashlib
import pathlib
import re
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SRC = ROOT / "src"
DOT = ROOT / "docs" / "architecture.dot"
SVG = ROOT / "docs" / "architecture.svg"
BACKENDS = {"sdl": "SDL2", "curl": "libcurl"}
DIGEST = re.compile(r"<!-- layers ([0-9a-f]+) -->")

ENGINE = "#dbe8f7"
BACKEND = "#fbe3c8"
GAME = "#dff0d8"


def read_layers(text):
    """[(subsystem, [used, ...])] in the build's order."""
    layers = []
    for line in text.splitlines():
        if line.strip():
            name, _, used = line.partition(":")
            layers.append((name.strip(), [u for u in used.split(";") if u]))
    return layers


def backends_of(src, name):
    folder = src / "platform" / name
    return sorted(d.name for d in folder.iterdir() if d.is_dir() and d.name in BACKENDS) if folder.is_dir() else []


def game_folders(src):
    """Every folder of src/ but the engine's that holds sources, as a path below src/."""
    found = set()
    for f in src.rglob("*"):
        rel = f.relative_to(src)
        if f.suffix in (".h", ".cpp") and len(rel.parts) > 1 and rel.parts[0] != "platform":
            found.add("/".join(rel.parts[:-1]))
    return sorted(found)


def label(title, note):
    return f'<<b>{title}</b><br/><font point-size="9">{note}</font>>'


def graph_body(layers, src):
    out = [
        "digraph architecture {",
        '  graph [rankdir=TB, compound=true, newrank=true, nodesep=0.3, ranksep=0.45, fontname="Helvetica",'
        ' fontsize=11, labeljust=l];',
        '  node [shape=box, style="rounded,filled", fontname="Helvetica", fontsize=11, margin="0.12,0.05"];',
        '  edge [color="#555555", arrowsize=0.7];',
        "",
        '  pomplet [label=<<b>pomplet</b><br/><font point-size="9">src/main.cpp</font>>, fillcolor=white];',
        "",
    ]
    folders = game_folders(src)
    # Two columns keep the game's box about as wide as it is tall.
    half = (len(folders) + 1) // 2
    rows = "".join("<tr>" + "".join(f'<td bgcolor="{GAME}" border="1" align="left">{f}/</td>'
                                    for f in folders[i::half]) + "</tr>" for i in range(half))
    out.append('  pomplet_game [shape=plaintext, style="", label=<<table border="0" cellspacing="3">'
               '<tr><td colspan="2"><b>pomplet_game</b><br/><font point-size="9">the game\'s components:'
               f" every folder of src/ but platform</font></td></tr>{rows}</table>>];")
    out.append("")
    out += [
        "  subgraph cluster_engine {",
        '    label=<<b>pomplet_platform</b>: the engine (src/platform/), a library per subsystem; an arrow: may use (and all below)>;'
        ' style="rounded"; color="#7f9fc6";',
    ]
    for name, _ in layers:
        node = f'"{name}" [label={label(name, "pomplet_" + name)}, fillcolor="{ENGINE}"];'
        backends = backends_of(src, name)
        if not backends:
            out.append(f"    {node}")
            continue
        out.append(f'    subgraph cluster_{name} {{ label=""; style="dashed"; color="#b0b0b0";')
        out.append(f"      {node}")
        same = " ".join(f'"{name}/{b}";' for b in backends)
        out.append(f'      {{ rank=same; "{name}"; {same} }}')
        for b in backends:
            out.append(f'      "{name}/{b}" [label={label(name + "/" + b + "/", BACKENDS[b])}, fillcolor="{BACKEND}"];')
            out.append(f'      "{name}" -> "{name}/{b}" [style=dotted, arrowhead=none];')
        out.append("    }")
    for name, used in layers:
        for u in used:
            out.append(f'    "{name}" -> "{u}";')
    out += ["  }", ""]
    top = layers[-1][0] if layers else None
    if top:
        out.append("  pomplet -> pomplet_game;")
        out.append(f'  pomplet -> "{top}";')
        out.append(f'  pomplet_game -> "{top}" [lhead=cluster_engine, penwidth=1.6,'
                   ' label=" any subsystem,\\n no backend", fontname="Helvetica", fontsize=10];')
    out += [
        "",
        '  legend [shape=plaintext, style="", fontsize=9, label=<<table border="0" cellspacing="2">'
        f'<tr><td bgcolor="{ENGINE}" border="1">subsystem</td><td align="left">its own CMake library</td></tr>'
        f'<tr><td bgcolor="{BACKEND}" border="1">backend</td><td align="left">the only code that sees SDL2 or libcurl</td></tr>'
        f'<tr><td bgcolor="{GAME}" border="1">game folder</td><td align="left">one library of components</td></tr>'
        "</table>>];",
        "}",
    ]
    return "\n".join(out) + "\n"


def digest(body):
    return hashlib.sha256(body.encode("utf-8")).hexdigest()[:16]


def make_dot(layers, src):
    body = graph_body(layers, src)
    head, rest = body.split("\n", 1)
    return f'{head}\n  comment="layers {digest(body)}";\n{rest}'


def svg_digest(svg_text):
    m = DIGEST.search(svg_text)
    return m.group(1) if m else None


def problems(layers, src, dot_text, svg_text):
    """Why the committed picture no longer shows the build; empty when it does."""
    wanted = make_dot(layers, src)
    found = []
    if dot_text != wanted:
        found.append(f"{DOT.relative_to(ROOT)} differs from what the layers give")
    elif svg_text is None or svg_digest(svg_text) != digest(graph_body(layers, src)):
        found.append(f"{SVG.relative_to(ROOT)} was not rendered from {DOT.relative_to(ROOT)}")
    return found


def main(argv):
    args = [a for a in argv if a != "--check"]
    if len(args) != 1:
        sys.exit(__doc__)
    layers = read_layers(pathlib.Path(args[0]).read_text(encoding="utf-8"))
    if "--check" in argv:
        svg = SVG.read_text(encoding="utf-8") if SVG.exists() else None
        dot = DOT.read_text(encoding="utf-8") if DOT.exists() else ""
        bad = problems(layers, SRC, dot, svg)
        if bad:
            print("\n".join(bad) + f"\nDraw it again: python3 tools/docs/make_architecture.py {args[0]}")
            return 1
        print("the architecture picture matches the layers")
        return 0
    DOT.write_text(make_dot(layers, SRC), encoding="utf-8")
    if not shutil.which("dot"):
        print(f"wrote {DOT}; graphviz's dot is not installed, so {SVG} was not rendered")
        return 1
    subprocess.run(["dot", "-Tsvg", str(DOT), "-o", str(SVG)], check=True)
    print(f"wrote {DOT} and {SVG}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
