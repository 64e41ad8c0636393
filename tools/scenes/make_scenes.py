"""Writes the parts of the scenes that follow from the art into
scenes/generated/: both characters' layers, their category and item grids,
and the gameplay controller's wardrobe tables. "2.0.Gameplay" is written by
hand and instances these files.

    python3 tools/scenes/make_scenes.py          # writes them
    python3 tools/scenes/make_scenes.py --check  # fails if a generated file has drifted

The categories, their layers in drawing order, what each hides and which
items are locked come from assets/art/wardrobe.json; the art's manifests say
which items drew a companion layer and where each layer's box sits.
The layout is in design pixels (720x1280, y down from the top-left) and
turned into canvas rectangles here. The output is plain text; read and diff it.
"""
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "art"))
import colourways  # noqa: E402
import wardrobe  # noqa: E402

ART = ROOT / "assets" / "art"
GENERATED = ROOT / "scenes" / "generated"
W, H = 720, 1280
# The bottom strip of the screen that the advertising banner covers.
BANNER = 112

# Where scenes/2.0.Gameplay.scene instances the generated files; the wiring
# and the wardrobe tables name objects by these paths from the scene's roots.
CONTROLLER = "/GameplayController"
ROZO_ART = "/Characters/Rozo/Art"
RURAV_ART = "/Characters/Rurav/Body/Art"
ROZO_ITEMS = "/Canvas/MainPanel/RozoItems"
RURAV_ITEMS = "/Canvas/MainPanel/RuravItems"

# The gameplay controller's fields for the companion layers, per character and
# kind: its sprites, and (for companions only some items have) which items have one.
CONTROLLER_COMPANIONS = {
    ("rozo", "backHair"): ("backHairSprites", "hasBackHair"),
    ("rozo", "lowerDress"): ("frockdownsprites", "hasfrockdown"),
    ("rozo", "closedEyes"): ("CloseeyeSprites", None),
    ("rurav", "closedEyes"): ("RuravCloseeyeSprites", None),
}
# The controller flies the items of Rozo's first category behind her and every
# other item in front of its character, so only that category may be drawn
# below her body.
FLIES_BEHIND = {"rozo": 1, "rurav": 0}


# An item "locked" in wardrobe.json waits behind a lock until the player watches a
# rewarded advertisement; each unlock is kept for good in the stored settings under its key.
def unlock_key(character, cat, index):
    return f"unlock_{character}_{cat}_{index}"


def res(path):
    return f'res("{path}")'


def node_ref(path):
    return f'node("{path}")'


class Scene:
    """One generated file: a root node and what lies under it, paths in the file's own terms."""

    def __init__(self, title):
        self.lines = [f"# {title}", "# Made from the art by tools/scenes/make_scenes.py; edit the tool, not this file.", ""]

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


def manifest(character):
    return json.loads((ART / character / "manifest.json").read_text())


def layer_pivot(man, layer):
    """The pivot that puts the middle of the character's canvas at the object's
    origin, for a layer cut to a box of that canvas (x, y, w, h; y down)."""
    cw, ch = man["canvas"]
    x, y, w, h = man["trim"][layer]
    return f"({(cw / 2 - x) / w:.6g}, {(y + h - ch / 2) / h:.6g})"


def layers(s, parent, who, character, shown, man):
    """One renderer per layer; each is cut to what it draws, and its pivot
    keeps it where it sits on the character's canvas."""
    for i, layer in enumerate(who["layers"]):
        shows = layer["shows"]
        sprite = "null"
        enabled = True
        if shows.endswith(".svg"):
            sprite = res(f"art/{character}/{shows}")
            shows = Path(shows).stem
        elif shows in shown:
            sprite = res(f"art/{character}/{shows}/{shown[shows]}.svg")
        else:
            enabled = False
        s.node(layer["node"], parent)
        s.comp("SpriteRenderer", enabled=enabled, sprite=sprite,
               sortingOrder=str(wardrobe.sorting_order(who, i)), pivot=layer_pivot(man, shows))


def layer_of(who, shows):
    return next(layer["node"] for layer in who["layers"] if layer["shows"] == shows)


def hidden_layers(who, cat):
    """The layers a category's item takes off: each hidden category's own and its companions'."""
    out = []
    for name in cat.get("hides", []):
        other = wardrobe.category(who, name)
        out += [layer_of(who, f) for f in [name] + list(other.get("companions", {}).values())]
    return out


def shown_at_start(who, man):
    """Folder: item shown before the player picks anything, companions with their items."""
    shown = {c["name"]: c["default"] for c in who["categories"] if "default" in c}
    for cat, kind, folder in wardrobe.companions(who):
        item = shown.get(cat["name"])
        if item is not None and (kind in wardrobe.WITH_EVERY_ITEM or item in man[folder]):
            shown[folder] = item
    return shown


def cell(i, count, per_row, size, gap):
    """Row of cell i and its left x, in rows of per_row cells each centred on the screen."""
    row, col = divmod(i, per_row)
    in_row = min(per_row, count - row * per_row)
    x0 = (W - (in_row * size + (in_row - 1) * gap)) / 2
    return row, x0 + col * (size + gap)


# The category panel has room for two rows of six buttons between the
# characters and the item grids.
PANEL_ROWS, FULL_ROW, BUTTON, GAP, SMALLEST_BUTTON = 2, 6, 100, 12, 72


def category_layout(character, count):
    """Buttons per row and their size: rows of six, or more and smaller ones, in two rows at most."""
    per_row = max(FULL_ROW, -(-count // PANEL_ROWS))
    size = min(BUTTON, (FULL_ROW * BUTTON + (FULL_ROW - per_row) * GAP) // per_row)
    if size < SMALLEST_BUTTON:
        raise ValueError(f"{character}'s {count} categories do not fit the panel's two rows of buttons")
    return per_row, size


def category_grid(s, parent, names, character, top, with_anim_child, controller):
    """Category buttons in rows of six, or more when they would not fit two rows; the
    first child of each is its tick marker."""
    gap = GAP
    per_row, size = category_layout(character, len(names))
    rows = (len(names) + per_row - 1) // per_row
    buttons_parent = parent
    if with_anim_child:
        buttons_parent = s.node("Buttons", parent)
        stretch(s)
        s.comp("Animator", clips=wiggle_clip())
    for i, cat in enumerate(names):
        row, x = cell(i, len(names), per_row, size, gap)
        # smaller buttons keep to the middle of the two rows' band
        y = top + row * (size + 8) + (0 if rows > 1 else 50) + (BUTTON - size)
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


def item_grid(s, parent, cat, count, locked, character, controller):
    """The item panel of one category: its first child carries the entry animation, and its
    cells run row by row, the take-off first, then the items."""
    grid = s.node(f"{cat.capitalize()} Items", parent, active=False)
    stretch(s)
    area = (0, 1004 - BANNER, W, 276)
    anim = s.node("Anim", grid)
    rect(s, *area)
    s.comp("Animator", clips=(
        '[{name = "enter", loop = true, tracks = [\n'
        '  {path = "", property = "scale", keys = [(0, 0.9), (0.25, 1.03), (0.4, 1), (1.0, 1.0), (1.5, 1.02), (2.0, 1)]}]}]'))
    # Further controls of the panel (a row of colours) take cells here too.
    cells = [lambda box: take_off_cell(s, anim, box, area, controller)]
    cells += [lambda box, i=i: item_cell(s, anim, box, area, i, locked, character, cat, controller) for i in range(count)]
    per_row, size, gap = 5, 120, 14
    for k, make in enumerate(cells):
        row, x = cell(k, len(cells), per_row, size, gap)
        make((x, area[1] + 12 + row * (size + 12), size, size))
    return grid


def slot(s, parent, name, box, area, on_click, picture):
    """A cell of the item panel: the slot's frame, a press handler and its picture."""
    x, y, size, _ = box
    node = s.node(name, parent)
    rect(s, x, y, size, size, area)
    s.comp("Image", sprite=res("art/ui/item_slot.svg"))
    s.comp("Button", onClick=on_click)
    s.node("Thumb", node)
    rect(s, x + 12, y + 12, size - 24, size - 24, box)
    s.comp("Image", sprite=res(picture), preserveAspect="true", raycastTarget="false")
    return node


def take_off_cell(s, parent, box, area, controller):
    """Back to the look the category starts with; not a choice of the category."""
    slot(s, parent, "TakeOffButton", box, area, button(controller, "GameplayController.TakeOffClicked"),
         "art/ui/take_off.svg")


def item_cell(s, parent, box, area, i, locked, character, cat, controller):
    node = slot(s, parent, f"Item {i}", box, area, button(controller, "GameplayController.ItemClicked", i),
                f"art/thumbs/{character}/{cat}/{i}.svg")
    if i in locked:
        lock(s, node, box, unlock_key(character, cat, i))


def lock(s, slot, box, key):
    """A veil over the whole slot, so a press reaches the lock and not the item, with the badge."""
    x, y, size, _ = box
    veil = s.node("Lock", slot)
    rect(s, x, y, size, size, box)
    s.comp("Image", sprite=res("art/ui/item_slot.svg"), color='"#ffffffa0"')
    s.comp("Button")
    s.comp("RewardedButton", prefName=f'"{key}"')
    s.node("Badge", veil)
    rect(s, x + size - 70, y + size - 70, 72, 72, box)
    s.comp("Image", sprite=res("art/ui/lock_badge.svg"), raycastTarget="false")


def character_layers(character, who, man):
    s = Scene(f"{character.capitalize()}'s layers: one sprite renderer each, in drawing order.")
    root = s.node("Art")
    layers(s, root, who, character, shown_at_start(who, man), man)
    return s.text()


def categories(name, cats, character, with_anim_child):
    s = Scene(f"{character.capitalize()}'s category buttons; the first child of each is its tick.")
    root = s.node(name)
    stretch(s)
    if not with_anim_child:
        s.comp("Animator", clips=wiggle_clip())
    category_grid(s, root, cats, character, 786 - BANNER, with_anim_child, CONTROLLER)
    return s.text()


def items(name, who, character):
    s = Scene(f"{character.capitalize()}'s item grids, one per category, hidden until it is chosen.")
    root = s.node(name)
    stretch(s)
    for c in who["categories"]:
        item_grid(s, root, c["name"], c["count"], c.get("locked", []), character, CONTROLLER)
    return s.text()


def grid_path(items_path, cat):
    return f"{items_path}/{cat.capitalize()} Items"


def wardrobe_tables(chars, mans):
    """The controller's tables: per category its grid, layer and sprites, and the companion parts."""

    def table(character, items_path, art_path):
        rows = []
        for cat in chars[character]["categories"]:
            name = cat["name"]
            kinds = cat.get("companions", {})
            sprites = ", ".join(res(f"art/{character}/{name}/{i}.svg") for i in range(cat["count"]))
            hidden = ", ".join(node_ref(f"{art_path}/{r}") for r in hidden_layers(chars[character], cat))
            rows.append(
                f'{{itemName = "{name}", itemGrid = {node_ref(grid_path(items_path, name))}, '
                f'itemRender = {node_ref(art_path + "/" + layer_of(chars[character], name))},\n'
                f'   itemSprites = [{sprites}],\n'
                f'   backhair = {fmt("backHair" in kinds)}, '
                f'frockdownpart = {fmt("lowerDress" in kinds)}, eyes = {fmt("closedEyes" in kinds)}, '
                f'disableSprites = [{hidden}]}}')
        return listing(rows)

    sprite_fields, index_fields = {}, {}
    for character, who in chars.items():
        for _, kind, _ in wardrobe.companions(who):
            if (character, kind) not in CONTROLLER_COMPANIONS:
                raise ValueError(f"the gameplay controller has no field for {character}'s {kind} companion")
    for (character, kind), (sprites, indices) in CONTROLLER_COMPANIONS.items():
        cat, folder = wardrobe.companion(chars[character], kind)
        if kind in wardrobe.WITH_EVERY_ITEM:
            present = range(cat["count"]) if cat else []
        else:
            present = mans[character][folder] if cat else []
        count = cat["count"] if cat else 0
        sprite_fields[sprites] = listing([res(f"art/{character}/{folder}/{i}.svg") if i in present else "null"
                                          for i in range(count)])
        if indices:
            index_fields[indices] = "[" + ", ".join(str(i) for i in present) + "]"
    s = Scene("The gameplay controller's wardrobe tables; the scene sets its other fields.")
    s.node(CONTROLLER.lstrip("/"))
    s.comp("GameplayController", rozoData=table("rozo", ROZO_ITEMS, ROZO_ART), **sprite_fields, **index_fields,
           ruravData=table("rurav", RURAV_ITEMS, RURAV_ART))
    return s.text()


# The swatches sit in the dressing room's extras, under the play controls.
EXTRAS = "/Canvas/MainPanel/Extras/Controls"
SWATCH, SWATCH_GAP, SWATCH_RIGHT, SWATCH_TOP = 66, 10, 8, 210


def colour_tables(chars):
    """The items' colourways and the swatch row, a column at the screen's right edge."""
    def table(character):
        rows = []
        for cat in chars[character]["categories"]:
            palettes = ['"' + "|".join(colourways.encode(p) for _, p in
                                       colourways.colourways(character, chars[character], cat, i)) + '"'
                        for i in range(cat["count"])]
            thumbs = ", ".join(res(f"art/thumbs/{character}/{cat['name']}/{i}.svg") for i in range(cat["count"]))
            items = ROZO_ITEMS if character == "rozo" else RURAV_ITEMS
            slots = ", ".join(node_ref(f"{grid_path(items, cat['name'])}/Anim/Item {i}") for i in range(cat["count"]))
            rows.append(f"{{palettes = [{', '.join(palettes)}],\n   thumbs = [{thumbs}],\n   slots = [{slots}]}}")
        return listing(rows)

    count = wardrobe.colourways()["perItem"] + 1
    s = Scene("The items' colourways (tools/art/colourways.py) and the swatches that choose one.")
    root = s.node("Swatches")
    stretch(s)
    s.comp("ItemColours", controller=node_ref(CONTROLLER), rozo=table("rozo"), rurav=table("rurav"),
           swatches=node_ref("Swatches/Row"))
    row = s.node("Row", root, active=False)
    height = count * SWATCH + (count - 1) * SWATCH_GAP
    x = W - SWATCH_RIGHT - SWATCH
    back = rect(s, x - 8, SWATCH_TOP - 8, SWATCH + 16, height + 16)
    s.comp("Image", sprite=res("art/ui/swatch_column.svg"), raycastTarget="false")
    for k in range(count):
        y = SWATCH_TOP + k * (SWATCH + SWATCH_GAP)
        sw = s.node(f"Colour {k + 1}", row)
        box = rect(s, x, y, SWATCH, SWATCH, back)
        s.comp("Image", sprite=res("art/ui/swatch.svg"))
        s.comp("Button", onClick=button(f"{EXTRAS}/Swatches", "ItemColours.SwatchClicked", k))
        s.node("Thumb", sw)
        rect(s, x + 7, y + 7, SWATCH - 14, SWATCH - 14, box)
        s.comp("Image", preserveAspect="true", raycastTarget="false")
        s.node("Tick", sw, active=False)
        rect(s, x - 5, y - 5, SWATCH + 10, SWATCH + 10, box)
        s.comp("Image", sprite=res("art/ui/tick.svg"), raycastTarget="false")
    return s.text()


# The places are drawn 840x1280 (the screen and the photo's margins).
PLACE_W, PLACE_H, PLACE_GAP = 240, 366, 24


def backdrop_picker():
    """The places to dress up in, each a button showing its drawing, over a dimmed room."""
    places = wardrobe.backdrops()
    s = Scene("The places to dress up in, from wardrobe.json's backdrops, and their picker.")
    root = s.node("Backdrops")
    s.comp("Backdrops", background=node_ref("/Background"), picker=node_ref("Backdrops/Picker"),
           places=listing([res(f"art/{p['drawing']}") for p in places]))
    picker = s.node("Picker", root, active=False)
    s.comp("Canvas", sortOrder="4")
    stretch(s)
    s.comp("BackPanel", onBack=button("/Backdrops", "Backdrops.Close"))
    s.node("Dim", picker)
    stretch(s)
    s.comp("Image", sprite=res("art/ui/dialog_bg.svg"))
    s.comp("Button", onClick=button("/Backdrops", "Backdrops.Close"))
    per_row = 2
    rows = -(-len(places) // per_row)
    top = (H - BANNER - rows * PLACE_H - (rows - 1) * PLACE_GAP) // 2
    for i, p in enumerate(places):
        row, x = cell(i, len(places), per_row, PLACE_W, PLACE_GAP)
        y = top + row * (PLACE_H + PLACE_GAP)
        b = s.node(p["name"], picker)
        box = rect(s, x - 10, y - 10, PLACE_W + 20, PLACE_H + 20)
        s.comp("Image", sprite=res("art/ui/place_frame.svg"))
        s.comp("Button", onClick=button("/Backdrops", "Backdrops.Choose", i))
        s.node("Picture", b)
        rect(s, x, y, PLACE_W, PLACE_H, box)
        s.comp("Image", sprite=res(f"art/{p['drawing']}"), preserveAspect="true", raycastTarget="false")
    return s.text()


def check_flights(chars):
    for character, who in chars.items():
        shows = [layer["shows"] for layer in who["layers"]]
        body = next(i for i, s in enumerate(shows) if s.endswith(".svg"))
        behind = [c["name"] for c in who["categories"] if shows.index(c["name"]) < body]
        first = [c["name"] for c in who["categories"][:FLIES_BEHIND[character]]]
        if behind != first:
            raise ValueError(f"{character}'s items fly behind them only for {first or 'no category'}, "
                             f"but the layers put {behind or 'none'} below {shows[body]}")


def generated():
    chars = wardrobe.load()
    check_flights(chars)
    mans = {character: manifest(character) for character in chars}
    rozo, rurav = chars["rozo"], chars["rurav"]
    rozo_cats = [c["name"] for c in rozo["categories"]]
    rurav_cats = [c["name"] for c in rurav["categories"]]
    return {
        "rozo_layers.scene": character_layers("rozo", rozo, mans["rozo"]),
        "rurav_layers.scene": character_layers("rurav", rurav, mans["rurav"]),
        "rozo_categories.scene": categories("RozoCategories", rozo_cats, "rozo", False),
        "rurav_categories.scene": categories("RuravCategories", rurav_cats, "rurav", True),
        "rozo_items.scene": items("RozoItems", rozo, "rozo"),
        "rurav_items.scene": items("RuravItems", rurav, "rurav"),
        "wardrobe.scene": wardrobe_tables(chars, mans),
        "colourways.scene": colour_tables(chars),
        "backdrops.scene": backdrop_picker(),
    }


def main(argv):
    files = generated()
    if "--check" in argv:
        stale = [name for name, text in files.items()
                 if not (GENERATED / name).exists() or (GENERATED / name).read_text() != text]
        stray = sorted(p.name for p in GENERATED.glob("*.scene") if p.name not in files)
        for name in stale:
            print(f"scenes/generated/{name} differs from what the tool makes; run tools/scenes/make_scenes.py")
        for name in stray:
            print(f"scenes/generated/{name} is not made by the tool; move it out of scenes/generated")
        return 1 if stale or stray else 0
    GENERATED.mkdir(exist_ok=True)
    for name, text in files.items():
        (GENERATED / name).write_text(text)
    print("generated scene files written")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
