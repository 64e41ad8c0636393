"""Writes the scene files that follow from the art: the splash scene (where
the sound manager lives) and the gameplay scene "2.0.Gameplay" with both
characters, their layers, category and item grids and the wiring.

    python3 tools/scenes/make_scenes.py          # writes them
    python3 tools/scenes/make_scenes.py --check  # fails if a committed scene has drifted

The layout is in design pixels (720x1280, y down from the top-left) and
turned into canvas rectangles here. The output is plain text; read and diff it.
"""
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ART = ROOT / "assets" / "art"
SCENES = ROOT / "scenes"
W, H = 720, 1280

ROZO_LAYERS = [  # renderer name, category folder (None: fixed art), sorting order
    ("Wings", "wings", 1), ("BackHair", "backhair", 2), ("Body", None, 3), ("Face", None, 4),
    ("Eyes", "eyes", 5), ("EyesClosed", "eyes_closed", 6), ("Bottom", "bottom", 7), ("Top", "top", 8),
    ("Shoes", "shoes", 9), ("DressLower", "dress_lower", 10), ("Dress", "dress", 11),
    ("Necklace", "necklace", 12), ("Earrings", "earrings", 13), ("Hair", "hair", 14),
    ("Headwear", "headwear", 15), ("Glasses", "glasses", 16), ("Bag", "bag", 17),
]
RURAV_LAYERS = [
    ("Base", None, 30), ("Eyes", "eyes", 31), ("EyesClosed", "eyes_closed", 32),
    ("Neckwear", "neckwear", 33), ("Hat", "hat", 34), ("Glasses", "glasses", 35),
]
ROZO_RENDERER = {"wings": "Wings", "hair": "Hair", "eyes": "Eyes", "dress": "Dress", "top": "Top",
                 "bottom": "Bottom", "shoes": "Shoes", "earrings": "Earrings", "necklace": "Necklace",
                 "bag": "Bag", "headwear": "Headwear", "glasses": "Glasses"}
RURAV_RENDERER = {"eyes": "Eyes", "hat": "Hat", "neckwear": "Neckwear", "glasses": "Glasses"}
# What each of Rozo's categories hides when one of its items lands.
ROZO_HIDES = {"dress": ["Top", "Bottom"], "top": ["Dress", "DressLower"], "bottom": ["Dress", "DressLower"]}

CLICKS = ["click-1", "click-2", "click-3", "click-4", "click-5", "click-6", "click-7", "click-8", "click-9",
          "click-10", "click-11", "Click-12", "click_1", "click_2", "click_3", "click_4", "click_5", "click_6"]
PRAISE = ["Amazing", "Amazing you did it", "Fantastic", "Great job", "Nice work", "Very good", "Outstanding",
          "Splendid"]


def res(path):
    return f'res("{path}")'


def node_ref(path):
    return f'node("{path}")'


def sound_file(name):
    return f"sounds/{name.replace(' ', '_')}.ogg"


class Scene:
    def __init__(self, title):
        self.lines = [f"# {title}", "# Written by tools/scenes/make_scenes.py; edit the tool, not this file.", ""]

    def node(self, name, parent=None, active=True, position=None, scale=None):
        attrs = f'name="{name}"'
        if parent:
            attrs += f' parent="{parent}"'
        if not active:
            attrs += " active=false"
        self.lines.append(f"[node {attrs}]")
        if position:
            self.lines.append(f"position = ({', '.join(fmt(v) for v in position)})")
        if scale is not None:
            s = fmt(scale)
            self.lines.append(f"scale = ({s}, {s}, 1)")
        self.lines.append("")
        return f"{parent}/{name}" if parent else name

    def comp(self, kind, enabled=True, **fields):
        self.lines.append(f'[component type="{kind}"' + ("" if enabled else " enabled=false") + "]")
        for k, v in fields.items():
            self.lines.append(f"{k} = {v}")
        self.lines.append("")

    def text(self):
        return "\n".join(self.lines).rstrip() + "\n"


def fmt(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, float):
        text = f"{v:.4g}"
        return text if "." in text or "e" in text else text + ".0"
    return str(v)


def vec(*vals):
    return "(" + ", ".join(fmt(float(v)) for v in vals) + ")"


def listing(items, indent="  "):
    if not items:
        return "[]"
    return "[\n" + ",\n".join(indent + i for i in items) + "\n]"


def rect(scene, x, y, w, h, parent_box=(0, 0, W, H)):
    """A rectangle at design pixels (x, y, w, h), y down, inside its parent's box."""
    px, py, _, ph = parent_box
    cx = x + w / 2 - px
    cy = (py + ph) - (y + h / 2)
    scene.comp("RectTransform", anchorMin="(0, 0)", anchorMax="(0, 0)", pivot="(0.5, 0.5)",
               anchoredPosition=vec(cx, cy), sizeDelta=vec(w, h))
    return (x, y, w, h)


def stretch(scene):
    scene.comp("RectTransform", anchorMin="(0, 0)", anchorMax="(1, 1)", pivot="(0.5, 0.5)",
               anchoredPosition="(0, 0)", sizeDelta="(0, 0)")


def button(target, method, arg=None):
    a = "" if arg is None else f", {fmt(arg)}"
    return f'[call("{target}", "{method}"{a})]'


def audio_manager(scene):
    """The sound manager, the same in every scene that carries a copy."""
    root = scene.node("AudioManager")
    sounds = [
        f'{{name = "bg_music", clip = {res(sound_file("bg_music"))}, volum = 0.7, loop = true, playOnAwake = true}}',
        f'{{name = "Mainbuttoncliked", clip = {res(sound_file("Mainbuttoncliked"))}, volum = 0.9}}',
    ]
    scene.comp("AudioManager", sounds=listing(sounds),
               tasksounds=listing([res(sound_file(f"task_{i}")) for i in range(1, 5)]),
               taskSource=node_ref(f"{root}/TaskSource"))
    scene.node("TaskSource", root)
    scene.comp("AudioSource", volume="0.9")


def camera(scene, colour):
    scene.node("Main Camera", position=(0, 0, -10))
    scene.comp("Camera", orthographicSize="5", backgroundColor=f'"{colour}"')


def splash():
    s = Scene("Splash scene: build index 0. The sound manager starts here and stays.")
    camera(s, "#ffe3ee")
    audio_manager(s)
    s.node("Canvas")
    s.comp("Canvas", sortOrder="0")
    s.node("Background", "Canvas")
    stretch(s)
    s.comp("Image", sprite=res("art/ui/splash_bg.svg"), raycastTarget="false")
    s.node("Logo", "Canvas", scale=1.0)
    rect(s, 130, 330, 460, 460)
    s.comp("Image", sprite=res("art/ui/splash_logo.svg"), preserveAspect="true", raycastTarget="false")
    s.comp("Animator", clips='[{name = "breathe", loop = true, tracks = [\n'
           '  {path = "", property = "scale", keys = [(0, 1), (1.2, 1.04), (2.4, 1)]}]}]')
    return s.text()


def manifest(character):
    return json.loads((ART / character / "manifest.json").read_text())


def layers(s, parent, table, character, shown):
    """One renderer per layer, all on the character's canvas at the same spot."""
    for name, folder, order in table:
        sprite = "null"
        enabled = True
        if folder is None:
            sprite = res(f"art/{character}/{'body' if name in ('Body', 'Base') else 'face'}.svg")
        elif folder in shown:
            sprite = res(f"art/{character}/{folder}/{shown[folder]}.svg")
        else:
            enabled = False
        s.node(name, parent)
        s.comp("SpriteRenderer", enabled=enabled, sprite=sprite, sortingOrder=str(order))


def blink(s, closed_path, period, offset):
    """The closed eyes show for a moment every few seconds."""
    s.comp("Animator", clips=(
        f'[{{name = "blink", loop = true, tracks = [\n'
        f'  {{path = "{closed_path}", property = "enabled", keys = [(0, 0), ({offset:.2f}, 1), '
        f'({offset + 0.18:.2f}, 0), ({period:.2f}, 0)]}}]}}]'))


def cell(i, count, per_row, size, gap):
    """Row of cell i and its left x, in rows of per_row cells each centred on the screen."""
    row, col = divmod(i, per_row)
    in_row = min(per_row, count - row * per_row)
    x0 = (W - (in_row * size + (in_row - 1) * gap)) / 2
    return row, x0 + col * (size + gap)


def category_grid(s, parent, names, character, top, with_anim_child, controller):
    """Category buttons in rows of six; the first child of each is its tick marker."""
    per_row, size, gap = 6, 100, 12
    rows = (len(names) + per_row - 1) // per_row
    buttons_parent = parent
    if with_anim_child:
        buttons_parent = s.node("Buttons", parent)
        stretch(s)
        s.comp("Animator", clips=wiggle_clip())
    for i, cat in enumerate(names):
        row, x = cell(i, len(names), per_row, size, gap)
        y = top + row * (size + 8) + (0 if rows > 1 else 50)
        btn = s.node(f"{cat.capitalize()} Button", buttons_parent)
        rect(s, x, y, size, size)
        s.comp("Image", sprite=res(f"art/ui/cat/{character}_{cat}.svg"), preserveAspect="true")
        s.comp("Button", onClick=button(controller, "GameplayController.GridBtnClicked", i))
        s.node("Tick", btn, active=False)
        rect(s, x - 6, y - 6, size + 12, size + 12, (x, y, size, size))
        s.comp("Image", sprite=res("art/ui/tick.svg"), raycastTarget="false")


def wiggle_clip():
    return ('[{name = "wiggle", loop = true, tracks = [\n'
            '  {path = "", property = "scale", keys = [(0, 1), (0.35, 1.035), (0.7, 1)]}]}]')


def item_grid(s, parent, cat, count, character, controller):
    """The item buttons of one category: its first child carries the entry animation."""
    grid = s.node(f"{cat.capitalize()} Items", parent, active=False)
    stretch(s)
    area = (0, 1004, W, 276)
    anim = s.node("Anim", grid)
    rect(s, *area)
    s.comp("Animator", clips=(
        '[{name = "enter", loop = true, tracks = [\n'
        '  {path = "", property = "scale", keys = [(0, 0.9), (0.25, 1.03), (0.4, 1), (1.0, 1.0), (1.5, 1.02), (2.0, 1)]}]}]'))
    per_row, size, gap = 5, 120, 14
    for i in range(count):
        row, x = cell(i, count, per_row, size, gap)
        y = area[1] + 12 + row * (size + 12)
        slot = s.node(f"Item {i}", anim)
        rect(s, x, y, size, size, area)
        s.comp("Image", sprite=res("art/ui/item_slot.svg"))
        s.comp("Button", onClick=button(controller, "GameplayController.ItemClicked", i))
        s.node("Thumb", slot)
        rect(s, x + 12, y + 12, size - 24, size - 24, (x, y, size, size))
        s.comp("Image", sprite=res(f"art/thumbs/{character}/{cat}/{i}.svg"), preserveAspect="true",
               raycastTarget="false")
    return grid


def feedback_objects(s):
    """Sounds and bursts the motion and feedback kit finds by name."""
    root = s.node("Feedback")
    for name in ["particle_1", "particles_3"] + PRAISE + CLICKS:
        s.node(name, root)
        s.comp("AudioSource", clip=res(sound_file(name)), volume="0.9")
    fx = [res("art/fx/sparkle.svg"), res("art/fx/star.svg"), res("art/fx/heart.svg")]
    for name, pos in [("particles_set_1", (0, 2)), ("particles_set_2", (0, 2)), ("last_2 (1)", (0, 0))]:
        s.node(name, root, position=(pos[0], pos[1], 0))
        s.comp("ParticleSystem", count="30", speed="3.5", lifetime="1.2", sprites=listing(fx),
               sortingOrder="220")
    s.node("Hit_03", position=(0, 0, 0))
    s.comp("ParticleSystem", count="30", speed="3.2", lifetime="0.9", size="1.8", endSize="0.5",
           sprites=listing(fx), colors='["#ffffff", "#ffd6f0", "#fff2a8"]', sortingOrder="210")


def gameplay():
    rozo, rurav = manifest("rozo"), manifest("rurav")
    s = Scene('Gameplay scene "2.0.Gameplay": Rozo, Rurav, their wardrobes and the play controls.')
    controller = "GameplayController"
    camera(s, "#fbe4ee")
    s.node("Background")
    s.comp("SpriteRenderer", sprite=res("art/ui/gameplay_bg.svg"), sortingOrder="-100")
    audio_manager(s)

    # Characters start off screen; the intro walks them in.
    s.node("Characters")
    rozo_root = s.node("Rozo", "Characters", position=(4.6, 1.2, 0), scale=0.8)
    rozo_art = s.node("Art", rozo_root, scale=0.8)
    blink(s, "EyesClosed", 4.3, 3.9)
    shown = dict(rozo["defaults"])
    shown["eyes_closed"] = shown["eyes"]
    if shown["hair"] in rozo["backhair"]:
        shown["backhair"] = shown["hair"]
    layers(s, rozo_art, ROZO_LAYERS, "rozo", shown)

    rurav_root = s.node("Rurav", "Characters", position=(-4.6, 0, 0), scale=0.9)
    body = s.node("Body", rurav_root)
    rurav_art = s.node("Art", body, scale=0.8)
    blink(s, "EyesClosed", 3.7, 3.2)
    rshown = dict(rurav["defaults"])
    rshown["eyes_closed"] = rshown["eyes"]
    layers(s, rurav_art, RURAV_LAYERS, "rurav", rshown)
    s.node("Toy", rurav_root, position=(0.86, -0.7, 0))
    s.comp("SpriteRenderer", sprite=res("art/rurav/toy.svg"), sortingOrder="36")

    # The fly-in sprite that carries a chosen item onto the character.
    s.node("FlyIn", active=False, position=(0, -10, 0), scale=0.64)
    s.comp("SpriteRenderer", sortingOrder="200")
    feedback_objects(s)

    s.node("Canvas")
    s.comp("Canvas", sortOrder="0")
    main = s.node("MainPanel", "Canvas", active=False)
    stretch(s)
    s.node("Strip", main)
    rect(s, 0, 776, W, 228)
    s.comp("Image", sprite=res("art/ui/strip.svg"), raycastTarget="false")
    s.node("Grid Panel", main)
    rect(s, 0, 1000, W, 280)
    s.comp("Image", sprite=res("art/ui/grid_panel.svg"), raycastTarget="false")
    s.node("RozoButton", main)
    rect(s, 18, 40, 124, 124)
    s.comp("Image", sprite=res("art/ui/char_rozo_on.svg"), preserveAspect="true")
    s.comp("Button", onClick=button(controller, "GameplayController.MainBtnClicked", 0))
    s.node("RuravButton", main)
    rect(s, 18, 178, 124, 124)
    s.comp("Image", sprite=res("art/ui/char_rurav_off.svg"), preserveAspect="true")
    s.comp("Button", onClick=button(controller, "GameplayController.MainBtnClicked", 1))

    rozo_cats = [c["name"] for c in rozo["categories"]]
    rurav_cats = [c["name"] for c in rurav["categories"]]
    ema_main = s.node("RozoCategories", main)
    stretch(s)
    s.comp("Animator", clips=wiggle_clip())
    category_grid(s, ema_main, rozo_cats, "rozo", 786, False, controller)
    rurav_main = s.node("RuravCategories", main, active=False)
    stretch(s)
    category_grid(s, rurav_main, rurav_cats, "rurav", 786, True, controller)

    ema_items = s.node("RozoItems", main)
    stretch(s)
    rozo_grids = [item_grid(s, ema_items, c["name"], c["count"], "rozo", controller) for c in rozo["categories"]]
    rurav_items = s.node("RuravItems", main, active=False)
    stretch(s)
    rurav_grids = [item_grid(s, rurav_items, c["name"], c["count"], "rurav", controller)
                   for c in rurav["categories"]]

    def table(man, grids, character, art_path, renderers, hides):
        rows = []
        for cat, grid in zip(man["categories"], grids):
            name = cat["name"]
            sprites = ", ".join(res(f"art/{character}/{name}/{i}.svg") for i in range(cat["count"]))
            hidden = ", ".join(node_ref(f"{art_path}/{r}") for r in hides.get(name, []))
            rows.append(
                f'{{itemName = "{name}", itemGrid = {node_ref(grid)}, '
                f'itemRender = {node_ref(art_path + "/" + renderers[name])},\n'
                f'   itemSprites = [{sprites}],\n'
                f'   backhair = {fmt(name == "hair" and character == "rozo")}, '
                f'frockdownpart = {fmt(name == "dress" and character == "rozo")}, eyes = {fmt(name == "eyes")}, '
                f'disableSprites = [{hidden}]}}')
        return listing(rows)

    def companions(character, folder, count, present):
        return listing([res(f"art/{character}/{folder}/{i}.svg") if i in present else "null" for i in range(count)])

    counts = {c["name"]: c["count"] for c in rozo["categories"]}
    rcounts = {c["name"]: c["count"] for c in rurav["categories"]}
    s.node(controller)
    s.comp(
        "GameplayController",
        emmamainbutton=node_ref(f"{main}/RozoButton"),
        emmacliked=res("art/ui/char_rozo_on.svg"), emmaorignol=res("art/ui/char_rozo_off.svg"),
        emaMainGrid=node_ref(ema_main), emaSubselectionGrid=node_ref(ema_items),
        emmacharchter=node_ref(rozo_root),
        rozoData=table(rozo, rozo_grids, "rozo", rozo_art, ROZO_RENDERER, ROZO_HIDES),
        backHairRender=node_ref(f"{rozo_art}/BackHair"), frockdownrender=node_ref(f"{rozo_art}/DressLower"),
        closeeyesrender=node_ref(f"{rozo_art}/EyesClosed"),
        buddycloseeyesreneer=node_ref(f"{rurav_art}/EyesClosed"),
        backHairSprites=companions("rozo", "backhair", counts["hair"], rozo["backhair"]),
        frockdownsprites=companions("rozo", "dress_lower", counts["dress"], rozo["dress_lower"]),
        CloseeyeSprites=companions("rozo", "eyes_closed", counts["eyes"], range(counts["eyes"])),
        RuravCloseeyeSprites=companions("rurav", "eyes_closed", rcounts["eyes"], range(rcounts["eyes"])),
        hasBackHair="[" + ", ".join(str(i) for i in rozo["backhair"]) + "]",
        hasfrockdown="[" + ", ".join(str(i) for i in rozo["dress_lower"]) + "]",
        buddymainbutton=node_ref(f"{main}/RuravButton"),
        buddycliked=res("art/ui/char_rurav_on.svg"), budddyorignol=res("art/ui/char_rurav_off.svg"),
        buddychar=node_ref(rurav_root), ruravMainGrid=node_ref(rurav_main),
        ruravSubselectionGrid=node_ref(rurav_items),
        ruravData=table(rurav, rurav_grids, "rurav", rurav_art, RURAV_RENDERER, {}),
        tempObj=node_ref("FlyIn"), mainpannelon=node_ref(main),
    )
    return s.text()


def main(argv):
    scenes = {"0.0.Splash.scene": splash(), "2.0.Gameplay.scene": gameplay()}
    if "--check" in argv:
        stale = [name for name, text in scenes.items()
                 if not (SCENES / name).exists() or (SCENES / name).read_text() != text]
        for name in stale:
            print(f"scenes/{name} differs from what the tool makes; run tools/scenes/make_scenes.py")
        return 1 if stale else 0
    for name, text in scenes.items():
        (SCENES / name).write_text(text)
    print("scenes written")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
