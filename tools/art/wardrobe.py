"""The wardrobe's one list, assets/art/wardrobe.json, as the art and scene tools read it.

Each character has its categories in the order of their buttons and its layers
lowest first; a layer shows a category, a category's companion or one fixed
picture (a file name ending in .svg).
"""
import json
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FILE = ROOT / "assets" / "art" / "wardrobe.json"

# The companion layers the gameplay controller knows, in the order the
# characters' manifests list them. Closed eyes come with every item (the
# blink needs them); the others only with the items that draw one.
COMPANIONS = ("backHair", "lowerDress", "closedEyes")
WITH_EVERY_ITEM = {"closedEyes"}
CATEGORY_KEYS = {"name", "count", "default", "locked", "hides", "companions", "icon", "thumbnail"}


def load(path=FILE):
    data = json.loads(Path(path).read_text())
    for who in data["characters"]:
        check(who)
    return {who["name"]: who for who in data["characters"]}


WAY_KEYS = {"name", "hue", "saturation", "lighten"}


def colourways(path=FILE):
    """{"perItem": n, "ways": [{"name", "hue", ...}]}: the colourways every item may get."""
    data = json.loads(Path(path).read_text())["colourways"]
    names = [w["name"] for w in data["ways"]]
    for w in data["ways"]:
        if set(w) - WAY_KEYS:
            raise ValueError(f"{FILE.name}: colourway {w['name']} has keys no tool reads: "
                             f"{', '.join(sorted(set(w) - WAY_KEYS))}")
        if not 0 <= w["hue"] < 360:
            raise ValueError(f"{FILE.name}: colourway {w['name']}'s hue {w['hue']} is not 0 to 359")
    if len(set(names)) != len(names):
        raise ValueError(f"{FILE.name}: a colourway is listed twice")
    if len(names) < data["perItem"]:
        raise ValueError(f"{FILE.name}: {len(names)} colourways, fewer than perItem {data['perItem']}")
    return data


def backdrops(path=FILE):
    """[{"name", "drawing"}]: the places to dress up in, the first the one a scene starts in."""
    places = json.loads(Path(path).read_text())["backdrops"]
    if len({p["name"] for p in places}) != len(places):
        raise ValueError(f"{FILE.name}: a backdrop is listed twice")
    return places


def character(name):
    return load()[name]


def category(who, name):
    return next(c for c in who["categories"] if c["name"] == name)


def companions(who):
    """(category, kind, folder) of every companion layer, in category order."""
    return [(c, kind, folder) for c in who["categories"]
            for kind, folder in c.get("companions", {}).items()]


def companion(who, kind):
    """The category that has a companion of this kind and its folder, or (None, None)."""
    return next(((c, f) for c, k, f in companions(who) if k == kind), (None, None))


def sorting_order(who, layer_index):
    return who["firstSortingOrder"] + layer_index


def check(who):
    """Mistakes a new category would make, named before any tool draws or writes."""
    def fail(why):
        raise ValueError(f"{FILE.name}: {who['name']}: {why}")

    names = [c["name"] for c in who["categories"]]
    shown = [layer["shows"] for layer in who["layers"]]
    if len(set(names)) != len(names):
        fail("a category is listed twice")
    for c in who["categories"]:
        name, count = c["name"], c["count"]
        if set(c) - CATEGORY_KEYS:
            fail(f"{name} has keys no tool reads: {', '.join(sorted(set(c) - CATEGORY_KEYS))}")
        if count < 1:
            fail(f"{name} has no items")
        if shown.count(name) != 1:
            fail(f"{name} needs exactly one layer that shows it")
        if "default" in c and not 0 <= c["default"] < count:
            fail(f"{name}'s default item {c['default']} is not one of its {count}")
        if any(not 0 <= i < count for i in c.get("locked", [])):
            fail(f"{name} locks an item it does not have")
        for other in c.get("hides", []):
            if other not in names:
                fail(f"{name} hides {other}, which is no category")
        for kind, folder in c.get("companions", {}).items():
            if kind not in COMPANIONS:
                fail(f"{name}'s companion {kind} is none of {', '.join(COMPANIONS)}")
            if shown.count(folder) != 1:
                fail(f"{name}'s companion {folder} needs exactly one layer that shows it")
    folders = names + [f for _, _, f in companions(who)]
    for s in shown:
        if not s.endswith(".svg") and s not in folders:
            fail(f"a layer shows {s}, which is neither a category, a companion nor a picture")
