#!/usr/bin/env python3
"""Generates the island scenes content/scenes/MAP_<n>.json from the zone tables MAPCONFIG_<n>.json, and
the map-object templates content/templates/<id>.json from the design tables. Run it after editing a zone
table or adding a building, animal, tree, decoration or loot kind; the content check reads the result."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
ISLANDS = (0, 1)
LOOT_IDS = ["r_011"]  # the loot bag a crop plot drops
PLOT_ID = "b_0_1"
AD_MINERAL = "pearl_gem"

# What each island carries, by zone: (kind, id, count) with ids from the design tables.
MINERALS = {
    0: {0: ["r_001", "r_002", "r_005", "r_010", "r_013"], 1: ["r_003", "r_008", "r_014"], 2: ["r_004", "r_009", "r_016"],
        3: ["r_007", "r_015", "r_012"]},
    1: {0: ["r_101", "r_103"], 1: ["r_102", "r_105", "r_104"], 2: ["r_104", "r_105"]},
}
AD_MINERALS = {0: ["r_006"], 1: ["r_006"]}  # one in each zone that opens later
LANDING_AD_MINERALS = {0: [], 1: ["r_006"]}  # and one a player meets on arrival
# Resources that are not mined: chests open from their panel, bomb resources explode their pack.
CHESTS = {"r_002", "r_003", "r_004"}
BOMB_RESOURCES = {"r_020": "bomb_1"}
FIXED_CRATES = {"r_021": ("t_01", 3, 50)}  # reward, amount, discount in percent
QUEST_CRATES = {"r_012"}  # offer the tools an active quest lacks
EXTRA_MINERALS = {0: {0: ["r_020", "r_021"]}, 1: {}}
DECORATIONS = {0: ["d_01", "d_02", "d_03"], 1: ["d_04", "d_05"]}
# The decorations of a special category (the others are ornaments): gate, welcome sign, mailbox, pavement.
DECOR_CATEGORIES = {"d_06": 1, "d_07": 2, "d_08": 3, "d_09": 4}
# Placed after the objects above, which keep the cells the tutorials were laid out for (the picker hands
# out a zone's cells in a fixed order): a mining quest's further resources, so that it finds as many as it
# asks for in the zones open by then; the building kinds each island shows once; the special decorations.
# The first quest's other stones grow where the player mines r_008 (its successor), so that the
# landing tutorial's stone is the only r_001 while it runs.
MORE_MINERALS = {0: {0: ["r_008"] * 2 + ["r_005"] * 2 + ["r_007"] * 2 + ["r_013"] * 2, 1: ["r_008"] * 2 + ["r_007"] * 3},
                 1: {0: ["r_101"] * 2 + ["r_103"] * 2 + ["r_104"] * 2}}
# Last of all, closer together where the landing zone is full: what the second and fourth quests' counts
# need once their quest has started (a quest counts only what comes in after it begins), and the clay of
# the first orders and of the clay quest after them (a third clay rock among the ones above would stand
# behind the house, where no finger reaches it).
LAST_MINERALS = {0: {0: ["r_008"] + ["r_005"] * 3 + ["r_008"] * 4 + ["r_013"] * 9}, 1: {}}
LATE_BUILDINGS = {0: ["b_0_19", "b_0_20", "b_0_21", "b_0_22", "b_17", "b_504"], 1: ["b_1_4"]}
MORE_DECORATIONS = {0: ["d_06", "d_07", "d_08", "d_09"], 1: []}
# The zones opened by a gate decoration instead of a bridge: the gate stands on the landing zone beside
# the zone's anchor, the area's decorations inside; the zone lies open to the eye, without fog.
# The gate's instance has rows of its own in ConfigDecorations: it is built by deliveries, not bought.
DECOR_AREAS = {0: {}, 1: {3: ("d_06", "d_06_101", ["d_05"])}}
LATE_RING = 2
# Placed after all of the above, so that every cell handed out before stays: what island 1's later quests
# mine, the stone and the grove's rocks its buildings and bridges are made from.
ROAD_MINERALS = {0: {}, 1: {0: ["r_101"] * 6 + ["r_103"] * 3, 1: ["r_105"] * 3 + ["r_102"] + ["r_105"] * 3, 2: []}}
WHEEL_BUILDING = {1: "b_504"}  # placed last, with the wheel's button
PLOTS = {0: 4, 1: 2}
MUSIC = {0: "bgm_island_0", 1: "bgm_island_1"}
OUTSIDE_CLOUDS = 24
# A closed zone's fog cloud over its cell and into its neighbours', in front of what stands there until the
# zone opens (the sea's clouds outside the zones show nothing).
FOG = {"type": "SpriteRenderer", "fields": {"sprite": "fog", "sortingLayer": "Foreground", "bounds": [-0.75, -0.4, 1.5, 0.8]}}
EFFECTS = {"fx_tap": 0.4, "fx_harvest": 0.8}


def load(rel):
    with open(os.path.join(ROOT, rel)) as f:
        return json.load(f)


def write(rel, doc, compact=False):
    path = os.path.join(ROOT, rel)
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        if compact:
            f.write('{"objects": [\n')
            f.write(",\n".join(json.dumps(o, separators=(", ", ": ")) for o in doc["objects"]))
            f.write("\n]}\n")
        else:
            json.dump(doc, f, indent=2)
            f.write("\n")
    os.replace(tmp, path)


def centre(cell):
    # The middle of an isometric cell of the default layout (1 x 0.5).
    x, y = cell
    return [round((x - y) * 0.5, 4), round((x + y + 1) * 0.25, 4), 0]


def obj(name, cell, components, children=None):
    o = {"name": name, "position": centre(cell), "components": components}
    if children:
        o["children"] = children
    return o


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def layer(name, children=(), tiles=None):
    fields = {"tiles": tiles} if tiles is not None else None
    c = comp("TileLayer") if fields is None else {"type": "TileLayer", "fields": fields}
    o = {"name": name, "components": [c]}
    if children:
        o["children"] = list(children)
    return o


class Picker:
    """Hands out distinct cells of a zone, spread out, never an anchor."""

    def __init__(self, zones, anchors):
        self.free = {z: sorted(cells, key=lambda c: (c[0] * 7 + c[1] * 13) % 31 * 10000 + c[0] * 100 + c[1])
                     for z, cells in zones.items()}
        self.taken = set(anchors)

    def take(self, zone, ring=1):
        near = range(-ring, ring + 1)
        for c in self.free[zone]:
            if c in self.taken:
                continue
            # keep a free ring around every object so that walkers pass
            if any((c[0] + dx, c[1] + dy) in self.taken for dx in near for dy in near):
                continue
            self.taken.add(c)
            return c
        raise SystemExit(f"zone {zone}: no free cell left")


# The island HUD's parts, found by the HUD under their field names.
HUD_BUTTONS = ["bag", "gemIcon", "coinIcon", "energyIcon", "expIcon", "btnMap", "eventPassIcon", "buildIcon", "bombIcon",
               "homeIcon", "likeIcon", "friendIcon", "followButton", "unfollowButton", "whaleButton", "socialButton",
               "friendInfo", "cardCollectionIcon", "panelEnergyCountDown", "btnAds", "notiEnergy", "leaderboardIcons",
               "energyBankIcon", "piggyBankIcon", "chainPackIcon", "btnDailyReward", "notiDailyReward"]
# The offers' icons among the HUD's parts: each holds its controller, which shows and hides its icon below.
HUD_OFFER_ICONS = {"energyBankIcon": "EnergyBankController", "piggyBankIcon": "PiggyController",
                   "chainPackIcon": "ChainPackIcon"}
# The parts that are controls: the HUD binds each one's tap to its handler.
HUD_CONTROLS = ["bag", "gemIcon", "coinIcon", "energyIcon", "btnMap", "buildIcon", "bombIcon", "homeIcon", "likeIcon",
                "followButton", "unfollowButton", "whaleButton", "btnAds", "expIcon", "friendInfo"]
HUD_TEXTS = ["textGem", "textCoin", "textLevel", "textExp", "textEnergy", "textEnergyCountdown", "textNameFriend"]
HUD_GROUPS = ["panelTop", "panelBot", "saleCollection"]

# Where the HUD's parts sit, in the canvas scaler's reference units: group, anchor point of the parent
# (the pivot is the same point of the part), offset from it, size, and the part it sits on when it is
# drawn on top of another. The counters run along the top from the corners, the feature buttons stand
# on the bottom corners, the visitor's buttons on the left edge and the offers on the right, so every
# part keeps its corner on any screen; the top row fits a canvas 910 units wide (a 9:21 phone). Each
# group fills the screen: the HUD slides them by moving them.
TOP_LEFT, TOP, TOP_RIGHT, LEFT, RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT = \
    [0, 1], [0.5, 1], [1, 1], [0, 0.5], [1, 0.5], [0, 0], [1, 0]
HUD_LAYOUT = {
    "expIcon": ("panelTop", TOP_LEFT, [10, -15], [70, 70], None),
    "textLevel": ("panelTop", None, None, None, "expIcon"),
    "sliderExp": ("panelTop", TOP_LEFT, [85, -20], [140, 60], None),
    "textExp": ("panelTop", None, None, None, "sliderExp"),
    "energyIcon": ("panelTop", TOP_LEFT, [235, -15], [70, 70], None),
    "notiEnergy": ("panelTop", TOP_RIGHT, [0, 0], [26, 26], "energyIcon"),
    "sliderEnergy": ("panelTop", TOP_LEFT, [310, -20], [140, 60], None),
    "textEnergy": ("panelTop", None, None, None, "sliderEnergy"),
    "panelEnergyCountDown": ("panelTop", TOP_LEFT, [310, -85], [140, 40], None),
    "textEnergyCountdown": ("panelTop", None, None, None, "panelEnergyCountDown"),
    "btnAds": ("panelTop", TOP_LEFT, [235, -95], [70, 70], None),
    "adsCooldown": ("panelTop", None, None, None, "btnAds"),
    "coinIcon": ("panelTop", TOP_RIGHT, [-380, -15], [70, 70], None),
    "textCoin": ("panelTop", TOP_RIGHT, [-235, -20], [140, 60], None),
    "gemIcon": ("panelTop", TOP_RIGHT, [-155, -15], [70, 70], None),
    "textGem": ("panelTop", TOP_RIGHT, [-10, -20], [140, 60], None),
    "friendInfo": ("panelTop", TOP, [0, -130], [360, 70], None),
    "textNameFriend": ("panelTop", None, None, None, "friendInfo"),
    "followButton": ("panelTop", TOP, [0, -210], [160, 60], None),
    "unfollowButton": ("panelTop", TOP, [0, -210], [160, 60], None),
    "btnMap": ("panelBot", BOTTOM_LEFT, [15, 15], [130, 130], None),
    "homeIcon": ("panelBot", BOTTOM_LEFT, [160, 15], [130, 130], None),
    "cardCollectionIcon": ("panelBot", BOTTOM_LEFT, [305, 15], [130, 130], None),
    "leaderboardIcons": ("panelBot", BOTTOM_LEFT, [15, 160], [275, 130], None),
    "bombIcon": ("panelBot", BOTTOM_RIGHT, [-305, 15], [130, 130], None),
    "buildIcon": ("panelBot", BOTTOM_RIGHT, [-160, 15], [130, 130], None),
    "bag": ("panelBot", BOTTOM_RIGHT, [-15, 15], [130, 130], None),
    "likeIcon": ("panelBot", LEFT, [20, 160], [110, 110], None),
    "whaleButton": ("panelBot", LEFT, [20, 20], [110, 110], None),
    "socialButton": ("panelBot", LEFT, [20, -120], [110, 110], None),
    "friendIcon": ("panelBot", LEFT, [20, -260], [110, 110], None),
    "eventPassIcon": ("saleCollection", RIGHT, [-20, 120], [120, 120], None),
    "energyBankIcon": ("saleCollection", RIGHT, [-20, 400], [120, 120], None),
    "piggyBankIcon": ("saleCollection", RIGHT, [-20, 260], [120, 120], None),
    "chainPackIcon": ("saleCollection", RIGHT, [-160, -160], [120, 120], None),
    "btnDailyReward": ("saleCollection", RIGHT, [-160, -20], [120, 120], None),
    "notiDailyReward": ("saleCollection", TOP_RIGHT, [0, 0], [26, 26], "btnDailyReward"),
}
HUD_BAR_BACKING = [0, 0, 0, 0.45]  # the bars' dark strip under their numbers
STRETCH = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
REFERENCE = [1080, 1920]  # the UI root's scaler's reference screen, the size its document is laid out on


def ui_part(name, *types, children=None, rect=None):
    # A type is a component's name, or a component with its fields.
    o = {"name": name, "components": [comp("RectTransform", **(rect or {}))] +
         [comp(t) if isinstance(t, str) else t for t in types]}
    if children:
        o["children"] = children
    return o


# ---- panel layouts ----
# A popup's parts stand on a card centred on the screen. The card fits the smallest canvas the scaler
# makes of a phone or a window (942 x 1080 units on a 1080 x 2520 phone and a 1280 x 720 window), so what
# is anchored to its edges stays on every screen; its dark plate carries white texts.
CARD = [880, 1000]
PLATE = [0.12, 0.13, 0.18, 0.94]
ROW_PLATE = [0.24, 0.26, 0.34, 1]
DIM = [0, 0, 0, 0.5]
CENTRE, BOTTOM = [0.5, 0.5], [0.5, 0]
CLOSE = (TOP_RIGHT, [-60, -60], [100, 100])
CARD_PLACE = (CENTRE, [0, 0], CARD, {"Image": {"color": PLATE}})


def lay_out(root, places, stretch_root=True):
    """Gives the parts of a UI template their rectangles. `places` maps a part's path below the root to
    (anchor on its parent, offset of its centre, size[, {component type: fields}]); a button without a
    picture or a colour gets a picture by its name, so that none is drawn as a bare white box."""
    def rect_of(node):
        found = next(c for c in node["components"] if c["type"] == "RectTransform")
        return found.setdefault("fields", {})

    def size_of(fields, parent):
        lo, hi = fields.get("anchorMin", CENTRE), fields.get("anchorMax", CENTRE)
        delta = fields.get("sizeDelta", [100, 100])
        return [parent[i] * (hi[i] - lo[i]) + delta[i] for i in range(2)]

    def look(node, extra):
        for type_, fields in extra.items():
            found = next((c for c in node["components"] if c["type"] == type_), None)
            if not found:
                found = comp(type_)
                node["components"].append(found)
            found.setdefault("fields", {}).update(fields)

    def walk(node, path, parent):
        place = places.get(path)
        fields = rect_of(node) if place else next(c for c in node["components"] if c["type"] == "RectTransform").get("fields", {})
        if place:
            anchor, at, size = place[:3]
            fields.clear()
            fields.update(anchorMin=anchor, anchorMax=anchor, pivot=[0.5, 0.5], sizeDelta=size)
            # Parents are centred on their pivot, so the anchor's point is read from the middle.
            node["position"] = [round(parent[0] * (anchor[0] - 0.5) + at[0], 4),
                                round(parent[1] * (anchor[1] - 0.5) + at[1], 4), 0]
            if len(place) > 3:
                look(node, place[3])
        types = [c["type"] for c in node["components"]]
        image = next((c for c in node["components"] if c["type"] == "Image"), None)
        if "Button" in types and not image:
            image = comp("Image")
            node["components"].insert(1, image)
        if "Button" in types and not {"sprite", "color"} & set(image.get("fields", {})):
            image.setdefault("fields", {})["sprite"] = f"UI/Popup/{node['name']}"
        own = size_of(fields, parent)
        for child in node.get("children", []):
            walk(child, f"{path}/{child['name']}" if path else child["name"], own)

    missing = set(places) - set(paths_of(root))
    if missing:
        raise SystemExit(f"{root['name']}: places for no part: {sorted(missing)}")
    if stretch_root:
        rect_of(root).clear()
        rect_of(root).update(STRETCH)
    walk(root, "", REFERENCE)
    return root


def paths_of(root):
    def walk(node, path):
        yield path
        for child in node.get("children", []):
            yield from walk(child, f"{path}/{child['name']}" if path else child["name"])
    return list(walk(root, ""))[1:]


def row_places(prefix, count, first_y, step, size, look_=None):
    """Rows one under another from `first_y` below the parent's middle."""
    return {f"{prefix}{i}": (CENTRE, [0, first_y - i * step], size) + ((look_,) if look_ else ())
            for i in range(count)}


INVENTORY_PLACES = {
    "popup": CARD_PLACE, "popup/btnClose": CLOSE, "popup/groups": (CENTRE, [0, -40], [840, 880]),
    **{f"popup/groups/group{i}/btnActive": (TOP, [-300 + 250 * i, -60], [230, 90], {"Image": {"color": ROW_PLATE}})
       for i in range(3)},
    **{f"popup/groups/group{i}": (CENTRE, [0, 0], [840, 880]) for i in range(3)},
    **{f"popup/groups/group{i}/btnInActive": (TOP, [-300 + 250 * i, -60], [230, 90]) for i in range(3)},
    **{f"popup/groups/group{i}/tab": (CENTRE, [0, -60], [820, 740]) for i in range(3)},
    # the tab lays its tiles out in rows; those beyond the holder are cut off
    **{f"popup/groups/group{i}/tab/elementHolder": (CENTRE, [0, 0], [820, 740], {"RectMask2D": {}}) for i in range(3)},
    **{f"popup/groups/group{i}/tab/tile": (CENTRE, [0, 0], [150, 150], {"Image": {"color": ROW_PLATE}})
       for i in range(3)},
    # a tile: the item's name over its picture, the count held under it
    **{f"popup/groups/group{i}/tab/tile/textName": (TOP, [0, -15], [146, 30], {"Text": {"fontSize": 20}})
       for i in range(3)},
    **{f"popup/groups/group{i}/tab/tile/icon": (CENTRE, [0, 5], [86, 86]) for i in range(3)},
    **{f"popup/groups/group{i}/tab/tile/text": (BOTTOM, [0, 18], [150, 36], {"Text": {"fontSize": 26}})
       for i in range(3)},
    "InfoInventory/popup": (CENTRE, [0, -300], [760, 380], {"Image": {"color": ROW_PLATE}}),
    "InfoInventory/popup/nameText": (TOP, [0, -40], [700, 60]),
    "InfoInventory/popup/description": (CENTRE, [0, 40], [700, 100], {"Text": {"fontSize": 28}}),
    "InfoInventory/popup/textLock": (CENTRE, [0, -40], [700, 50], {"Text": {"fontSize": 28}}),
    "InfoInventory/popup/textQuantity": (BOTTOM_RIGHT, [-120, 50], [200, 60]),
    "InfoInventory/popup/buttonFind": (BOTTOM, [0, 60], [200, 90]),
    "InfoInventory/popup/exchangePanel": (BOTTOM, [-230, 60], [260, 90]),
    "InfoInventory/popup/exchangePanel/textExp": (CENTRE, [-60, 0], [120, 60]),
    "InfoInventory/popup/exchangePanel/buttonExchangeExp": (CENTRE, [70, 0], [110, 80],
                                                           {"Image": {"sprite": "UI/Popup/buttonExchangeExp"}}),
}

MAP_ENTRY = {"icon": (CENTRE, [0, 20], [150, 150]), "textName": (BOTTOM, [0, 20], [240, 44], {"Text": {"fontSize": 28}}),
             "textTime": (TOP, [0, -16], [240, 36], {"Text": {"fontSize": 24}}),
             "herePanel": (TOP_LEFT, [25, -25], [50, 50], {"Image": {"sprite": "UI/Popup/herePanel"}}),
             "textUnlock": (CENTRE, [0, -40], [240, 36], {"Text": {"fontSize": 24}}),
             "arrow": (TOP, [0, 30], [60, 60]),
             "notiHiddenQuest": (TOP_RIGHT, [-25, -25], [50, 50], {"Image": {"sprite": "UI/Popup/notiHiddenQuest"}}),
             "tickIcon": (TOP_RIGHT, [-25, -80], [50, 50], {"Image": {"sprite": "UI/Popup/tickIcon"}})}


def map_places():
    places = {"bg": (CENTRE, [0, 0], [4000, 4000], {"Image": {"color": DIM}}), "background": (CENTRE, [0, 0], [1, 1]),
              "popup": CARD_PLACE, "popup/btnClose": CLOSE, "popup/scroll": (CENTRE, [0, 0], [1, 1]),
              "popup/btnLeft": (BOTTOM, [-330, 70], [110, 100]), "popup/btnRight": (BOTTOM, [330, 70], [110, 100]),
              "popup/home": (TOP, [0, -170], [260, 240]), "popup/event": (BOTTOM, [0, 140], [260, 240]),
              "popup/tabs": (CENTRE, [0, 0], [840, 300])}
    entries = {"popup/home/island_0": (CENTRE, [0, 0], [260, 240]),
               "popup/event/island_10": (CENTRE, [0, 0], [260, 240])}
    for tab in range(3):
        places[f"popup/tabs/tab{tab}"] = (CENTRE, [0, 0], [840, 300])
        for k in range(3):
            entries[f"popup/tabs/tab{tab}/island_{tab * 3 + k + 1}"] = (CENTRE, [-280 + 280 * k, 0], [260, 240])
    places.update(entries)
    for entry in entries:
        places.update({f"{entry}/{name}": place for name, place in MAP_ENTRY.items()})
    return places


RESOURCE_MISSING_PLACES = {
    "popup": CARD_PLACE, "popup/btnClose": CLOSE, "popup/textGem": (BOTTOM, [0, 190], [600, 60]),
    "popup/btnBuy": (BOTTOM, [0, 80], [260, 110]), "popup/elements": (CENTRE, [0, 80], [800, 640]),
    **{f"popup/elements/element{i}": (CENTRE, [0, 240 - 160 * i], [780, 140], {"Image": {"color": ROW_PLATE}})
       for i in range(4)},
    **{f"popup/elements/element{i}/icon": ([0, 0.5], [90, 0], [110, 110]) for i in range(4)},
    **{f"popup/elements/element{i}/textAmount": (CENTRE, [-20, 0], [300, 60]) for i in range(4)},
    **{f"popup/elements/element{i}/btnFind": ([1, 0.5], [-100, 0], [160, 100]) for i in range(4)},
}

LEVELUP_PLACES = {
    "popup": CARD_PLACE, "popup/textLevel": (TOP, [0, -110], [600, 120], {"Text": {"fontSize": 80}}),
    "popup/animation": (TOP, [0, -110], [1, 1]),
    "popup/rewardPanel": (CENTRE, [0, 160], [800, 200]), "popup/unlockPanel": (CENTRE, [0, -80], [800, 200]),
    "popup/unlockItemPanel": (CENTRE, [0, -320], [800, 200]),
    **{f"templates/{t}": (CENTRE, [0, 0], [160, 180]) for t in ("reward", "unlock", "tool")},
    **{f"templates/{t}/imageItem": (TOP, [0, -60], [110, 110]) for t in ("reward", "unlock", "tool")},
    "templates/reward/textAmount": (BOTTOM, [0, 25], [160, 44]),
    **{f"templates/{t}/textName": (BOTTOM, [0, 25], [160, 44], {"Text": {"fontSize": 26}}) for t in ("unlock", "tool")},
}

MAP_COMPLETE_PLACES = {
    "popup": CARD_PLACE, "popup/textTimeComplete": (TOP, [0, -120], [800, 80]),
    "popup/rewardGroups": (CENTRE, [0, 40], [800, 220]),
    **{f"popup/rewardGroups/slot{i}": (CENTRE, [-300 + 200 * i, 0], [180, 200], {"Image": {"color": ROW_PLATE}})
       for i in range(4)},
    **{f"popup/rewardGroups/slot{i}/icon": (CENTRE, [0, 25], [120, 120]) for i in range(4)},
    **{f"popup/rewardGroups/slot{i}/textQuantity": (BOTTOM, [0, 25], [170, 44]) for i in range(4)},
    "popup/btnClaim": (BOTTOM, [0, 100], [300, 120]),
}

# The move bar over the HUD's bottom row: No, Flip and Yes side by side, the placement's price above.
MOVE_BAR_PLACES = {
    "MoveObjectUI": (BOTTOM, [0, 330], [700, 260]),
    "MoveObjectUI/buttonNo": (CENTRE, [-230, -40], [150, 150]),
    "MoveObjectUI/buttonFlip": (CENTRE, [0, -40], [150, 150]),
    "MoveObjectUI/buttonYes": (CENTRE, [230, -40], [150, 150]),
    "MoveObjectUI/panelInfo": (TOP, [0, -40], [500, 70], {"Image": {"color": PLATE}}),
    "MoveObjectUI/panelInfo/textGem": (CENTRE, [125, 0], [230, 60]),
    "MoveObjectUI/panelInfo/textCoin": (CENTRE, [-125, 0], [230, 60]),
}

# The dialog along the screen's lower edge, over its bottom bar: the speaker above the line, the
# portrait above both and the skip button under the top bar.
DIALOG_PLACES = {
    "popup/posCharacter": (BOTTOM, [-230, 430], [10, 10]),
    "popup/imageCharacter": (BOTTOM, [-230, 740], [420, 620]),
    "popup/skeletonCharacter": (BOTTOM, [-230, 740], [420, 620]),
    "popup/textNameCharacter": (BOTTOM, [-250, 400], [400, 60]),
    "popup/textDialog": (BOTTOM, [-70, 270], [720, 200]),
    "popup/skip": (TOP_RIGHT, [-110, -240], [160, 80]),
}

GROWTH_PACK_PLACES = {
    "popup": CARD_PLACE, "popup/btnClose": CLOSE, "popup/textTitle": (TOP, [0, -60], [460, 70]),
    "popup/textSale": (TOP_LEFT, [110, -60], [180, 60]), "popup/textTotalEnergy": (TOP, [0, -130], [600, 50]),
    "popup/btnBuy": (BOTTOM, [0, 80], [300, 110]), "popup/scroll": (CENTRE, [0, 0], [820, 640], {"RectMask2D": {}}),
    "popup/scroll/content": (CENTRE, [0, 0], [820, 640]),
    **{f"popup/scroll/content/element{i}": (CENTRE, [0, 256 - 128 * i], [800, 118], {"Image": {"color": ROW_PLATE}})
       for i in range(5)},
    **{f"popup/scroll/content/element{i}/{b}": ([1, 0.5], [-110, 0], [180, 90]) for i in range(5)
       for b in ("btnClaim", "btnClaimed", "btnBuy")},
    **{f"popup/scroll/content/element{i}/btnClaim/textClaim": (CENTRE, [0, 0], [170, 60], {"Text": {"fontSize": 28}})
       for i in range(5)},
    **{f"popup/scroll/content/element{i}/textLevel": ([0, 0.5], [90, 0], [150, 60]) for i in range(5)},
    **{f"popup/scroll/content/element{i}/textReward": (CENTRE, [-40, 0], [360, 60]) for i in range(5)},
}

# The side quest's panels: their buttons carry a picture by name, none being given one in code.
SIDE_QUEST_PLACES = {
    "Bg": (CENTRE, [0, 0], [4000, 4000], {"Image": {"color": DIM}}),
    "Popup": CARD_PLACE, "Popup/BtnClose": CLOSE, "Popup/TextName": (TOP, [0, -60], [560, 70]),
    "Popup/TextCountDown": (TOP, [0, -125], [560, 46], {"Text": {"fontSize": 28}}),
    "Popup/BtnTutorial": (TOP_LEFT, [60, -60], [90, 90]),
    "Popup/BtnTabTasks": (TOP, [-150, -200], [260, 80]), "Popup/BtnTabMilestones": (TOP, [150, -200], [260, 80]),
    "Popup/BtnGo": (BOTTOM, [0, 80], [260, 100]),
    "Popup/TabTasks": (CENTRE, [0, -60], [820, 620]), "Popup/TabTasks/TaskList": (CENTRE, [0, 0], [820, 620], {"RectMask2D": {}}),
    "Popup/TabMilestones": (CENTRE, [0, -60], [820, 620]),
    "Popup/TabMilestones/TextProgress": (TOP, [0, -30], [700, 50]),
    "Popup/TabMilestones/SliderProgress": (TOP, [0, -90], [700, 40], {"Image": {"color": ROW_PLATE}}),
    "Popup/TabMilestones/ItemsReward": (CENTRE, [0, 20], [800, 300], {"RectMask2D": {}}),
    "Popup/TabMilestones/BtnBuyPack": (BOTTOM, [250, 60], [240, 90]),
    "Popup/TabMilestones/TextPackDes": (BOTTOM, [-120, 60], [460, 80], {"Text": {"fontSize": 26}}),
    "Popup/PopupInfo": (CENTRE, [0, 0], [700, 300], {"Image": {"color": ROW_PLATE}}),
    # the rows are made from their templates into the list, which stacks them
    "Popup/TabTasks/TaskList/ElementHolder": (CENTRE, [0, 0], [820, 620], {"VerticalLayoutGroup": {"spacing": 12, "paddingLeft": 10, "paddingTop": 10}}),
    "Popup/TabMilestones/ItemsReward/BtnRewardHolder": (CENTRE, [0, 0], [800, 300], {"HorizontalLayoutGroup": {"spacing": 20, "paddingLeft": 20}}),
    "Templates/SideQuestElement": (CENTRE, [0, 0], [800, 130], {"Image": {"color": ROW_PLATE, "raycastTarget": False}}),
    "Templates/SideQuestElement/Icon": (LEFT, [65, 0], [100, 100]),
    "Templates/SideQuestElement/TextDescription": (LEFT, [355, 25], [460, 50], {"Text": {"fontSize": 30}}),
    "Templates/SideQuestElement/TextProgress": (LEFT, [355, -30], [460, 40], {"Text": {"fontSize": 26}}),
    "Templates/SideQuestElement/BgComplete": (CENTRE, [0, 0], [800, 130]),
    "Templates/SideQuestElement/RewardGroup": (RIGHT, [-90, 35], [160, 50]),
    "Templates/SideQuestElement/RewardGroup/IconReward": (LEFT, [25, 0], [44, 44]),
    "Templates/SideQuestElement/RewardGroup/TextRewardQuantity": (RIGHT, [-50, 0], [100, 44], {"Text": {"fontSize": 26}}),
    "Templates/SideQuestElement/Tick": (RIGHT, [-90, 0], [60, 60]),
    "Templates/SideQuestElement/BtnCheat": (RIGHT, [-200, -35], [50, 50]),
    "Templates/SideQuestElement/BtnClaim": (RIGHT, [-90, -30], [160, 56]),
    "Templates/SideQuestElement/BtnClaim/TextClaim": (CENTRE, [0, 0], [160, 56], {"Text": {"fontSize": 26}}),
    "Templates/SideQuestElement/BtnClaim/TextReward": (CENTRE, [0, 0], [160, 56], {"Text": {"fontSize": 26}}),
    "Templates/SideQuestRewardButton": (CENTRE, [0, 0], [230, 290], {"Image": {"color": ROW_PLATE, "raycastTarget": False}}),
    "Templates/SideQuestRewardButton/TextMilestone": (TOP, [0, -20], [200, 36], {"Text": {"fontSize": 26}}),
    "Templates/SideQuestRewardButton/IconReachMilestone": (TOP, [80, -20], [30, 30]),
    "Templates/SideQuestRewardButton/Normal": (CENTRE, [0, 40], [200, 110]),
    "Templates/SideQuestRewardButton/Premium": (CENTRE, [0, -85], [200, 110]),
    "Templates/SideQuestRewardButton/IconLock": (CENTRE, [70, -60], [40, 40]),
    **{f"Templates/SideQuestRewardButton/{g}/{part}": place for g in ("Normal", "Premium") for part, place in {
        "SpecialBG": (CENTRE, [0, 0], [200, 110]), "IconReward": (LEFT, [50, 5], [70, 70]),
        "TextQuantity": (RIGHT, [-50, 15], [90, 36], {"Text": {"fontSize": 26}}),
        "TextName": (BOTTOM, [0, 15], [200, 30], {"Text": {"fontSize": 20}}),
        "Highlight": (CENTRE, [0, 0], [200, 110]), "IconTick": (RIGHT, [-20, -30], [36, 36])}.items()},
}
SIDE_QUEST_REWARD_PLACES = {
    "Popup": CARD_PLACE, "Popup/BtnClose": CLOSE, "Popup/TitleText": (TOP, [0, -70], [600, 80]),
    "Popup/Scroll": (CENTRE, [0, 0], [800, 600], {"RectMask2D": {}}),
}
SIDE_QUEST_TUT_PLACES = {
    "Icon": (CENTRE, [0, 120], [300, 300]), "Figure": (CENTRE, [0, 120], [1, 1]),
    "BtnOk": (CENTRE, [0, -200], [260, 110]),
}


def bank_icon(name, size):
    """A bank's icon below its controller: the button with its fill bar, numbers, value, badge and glow."""
    w, h = size
    def part(n, look, x, y, box):
        return at(ui_part(n, *look, rect={"sizeDelta": box}), x, y)
    glow = dict(ui_part("highlight", comp("Image", color=[1, 0.9, 0.4, 0.45], raycastTarget=False), rect=STRETCH), active=False)
    return {"name": "icon", "components": [comp("RectTransform", **STRETCH), comp("Image", sprite=f"UI/HUD/{name}"),
                                           comp("Button")],
            "children": [glow,
                         part("progressBar", [comp("Image", color=HUD_BAR_BACKING, raycastTarget=False), "Slider"], 0, -h / 2 - 14, [160, 30]),
                         part("progressText", [comp("Text", fontSize=24)], 0, -h / 2 - 14, [160, 30]),
                         part("saleText", [comp("Text", fontSize=24)], 0, h / 2 - 14, [120, 30]),
                         dict(part("noti", [comp("Image", sprite="UI/HUD/notiEnergy")], w / 2 - 13, h / 2 - 13, [26, 26]),
                              active=False)]}


def chain_pack_icon(size):
    """The chain pack's icon below its controller: the button with the window's countdown and the badge."""
    w, h = size
    return {"name": "icon", "components": [comp("RectTransform", **STRETCH), comp("Image", sprite="UI/HUD/chainPackIcon"),
                                           comp("Button")],
            "children": [at(ui_part("textCountDown", comp("Text", fontSize=24), rect={"sizeDelta": [160, 30]}), 0, -h / 2 - 14),
                         dict(at(ui_part("noti", comp("Image", sprite="UI/HUD/notiEnergy"), rect={"sizeDelta": [26, 26]}),
                                 w / 2 - 13, h / 2 - 13), active=False)]}


# The chain pack's popup: three step tiles side by side, each with its rewards in a row of one, two or
# three items and the button of its kind of step.
CHAIN_TILES = 3
CHAIN_PLACES = {
    "background": (CENTRE, [0, 0], [4000, 4000], {"Image": {"color": DIM}}),
    "popup": CARD_PLACE, "popup/btnCloseChain": CLOSE, "popup/countDownText": (TOP, [0, -80], [500, 70]),
    "popup/tiles": (CENTRE, [0, -20], [840, 600]),
    **{f"popup/tiles/tile{i}": (CENTRE, [-280 + 280 * i, 0], [260, 560], {"Image": {"color": ROW_PLATE}}) for i in range(CHAIN_TILES)},
}
for i in range(CHAIN_TILES):
    t = f"popup/tiles/tile{i}"
    CHAIN_PLACES.update({
        f"{t}/effect": (CENTRE, [0, 0], [260, 560]), f"{t}/highlight": (CENTRE, [0, 0], [260, 560]),
        f"{t}/arrow": (RIGHT, [10, 0], [40, 60]),
        f"{t}/btnClaimChain": (BOTTOM, [0, 70], [220, 90]), f"{t}/btnWatchAdsChain": (BOTTOM, [0, 70], [220, 90]),
        f"{t}/btnBuyChain": (BOTTOM, [0, 70], [220, 90]), f"{t}/btnBuyChain/priceText": (CENTRE, [0, 0], [200, 60]),
        f"{t}/lockIconClaim": (BOTTOM, [0, 70], [80, 80]), f"{t}/lockIconWatchAds": (BOTTOM, [0, 70], [80, 80]),
        **{f"{t}/row{r}": (CENTRE, [0, 60], [240, 300]) for r in range(3)},
    })
    for r in range(3):
        for k in range(r + 1):
            CHAIN_PLACES[f"{t}/row{r}/item{k}"] = (CENTRE, [0, 100 - 100 * k] if r else [0, 0], [200, 90])
            CHAIN_PLACES[f"{t}/row{r}/item{k}/icon"] = (CENTRE, [-40, 0], [80, 80])
            CHAIN_PLACES[f"{t}/row{r}/item{k}/quantity"] = (CENTRE, [50, 0], [110, 60])


def chain_pack_panel_template():
    """The chain pack's popup: its countdown, its three tiles and its close button."""
    def tile(i):
        rows = [dict(ui_part(f"row{r}", "ChainRewardElement", children=[
            ui_part(f"item{k}", children=[ui_part("icon", "Image"), ui_part("quantity", "Text")]) for k in range(r + 1)]),
            active=False) for r in range(3)]
        off = comp("Image", color=[1, 0.9, 0.4, 0.25], raycastTarget=False)
        return ui_part(f"tile{i}", "Image", "CanvasGroup", "ChainPackElement", children=[
            dict(ui_part("effect", off), active=False), dict(ui_part("highlight", off), active=False),
            ui_part("arrow", comp("Image", sprite="UI/Popup/chainArrow")), *rows,
            dict(ui_part("btnClaimChain", "Button"), active=False), dict(ui_part("btnWatchAdsChain", "Button"), active=False),
            dict(ui_part("btnBuyChain", "Button", children=[ui_part("priceText", "Text")]), active=False),
            dict(ui_part("lockIconClaim", comp("Image", sprite="UI/Popup/lockIconClaim")), active=False),
            dict(ui_part("lockIconWatchAds", comp("Image", sprite="UI/Popup/lockIconClaim")), active=False)])
    popup = ui_part("popup", children=[ui_part("countDownText", "Text"),
                                       ui_part("tiles", children=[tile(i) for i in range(CHAIN_TILES)]),
                                       ui_part("btnCloseChain", "Button")])
    return lay_out({"name": "ChainPackPanel", "active": False,
                    "components": [comp("RectTransform"), comp("CanvasGroup"), comp("ChainPackPanel")],
                    "children": [ui_part("background", "Image"), popup]}, CHAIN_PLACES)


# The pirate wheel's popup: the wheel of ten segments under its pointer, the three spin buttons (the ad's
# with the day's remaining ads), the cycle's progress with its five boxes, the countdown to the next day.
WHEEL_SEGMENTS, WHEEL_BOXES = 10, 5
WHEEL_PLACES = {
    "background": (CENTRE, [0, 0], [4000, 4000], {"Image": {"color": DIM}}),
    "raycastBlock": (CENTRE, [0, 0], [4000, 4000], {"Image": {"color": [0, 0, 0, 0]}}),
    "popup": CARD_PLACE, "popup/btnCloseWheel": CLOSE,
    "popup/textCountDown": (TOP, [0, -70], [500, 60]),
    "popup/circleWheel": (CENTRE, [0, 120], [520, 520]), "popup/pointer": (CENTRE, [0, 400], [70, 70]),
    "popup/btnSpinFree": (BOTTOM, [0, 230], [300, 100]), "popup/btnSpinFree/label": (CENTRE, [0, 0], [280, 80]),
    "popup/btnSpinAds": (BOTTOM, [-170, 230], [300, 100]), "popup/btnSpinAds/label": (CENTRE, [0, 10], [280, 60]),
    "popup/btnSpinAds/textAdsRemaining": (CENTRE, [0, -30], [280, 40]),
    "popup/btnSpinGem": (BOTTOM, [170, 230], [300, 100]), "popup/btnSpinGem/label": (CENTRE, [0, 0], [280, 80]),
    "popup/progressBar": (BOTTOM, [0, 140], [640, 30], {"Image": {"color": HUD_BAR_BACKING}}),
    "popup/textProgress": (BOTTOM, [-370, 140], [80, 50]),
    "popup/boxes": (BOTTOM, [0, 70], [700, 90]),
    "popup/popupInfo": (CENTRE, [0, -150], [600, 90], {"Image": {"color": ROW_PLATE}}),
    "popup/popupInfo/text": (CENTRE, [0, 0], [580, 80]),
}
for i in range(WHEEL_SEGMENTS):
    # segment i stands where a turn of 36 i + 18 degrees brings it under the pointer at the top
    import math
    a = math.radians(90 + 36 * i + 18)
    e = f"popup/circleWheel/element{i}"
    WHEEL_PLACES.update({e: (CENTRE, [round(190 * math.cos(a), 1), round(190 * math.sin(a), 1)], [110, 110]),
                         f"{e}/icon": (CENTRE, [0, 15], [70, 70]), f"{e}/textReward": (CENTRE, [0, -40], [110, 40])})
for b in range(WHEEL_BOXES):
    WHEEL_PLACES.update({f"popup/boxes/box{b}": (CENTRE, [-280 + 140 * b, 0], [90, 90]),
                         f"popup/boxes/box{b}/closed": (CENTRE, [0, 0], [90, 90]),
                         f"popup/boxes/box{b}/opened": (CENTRE, [0, 0], [90, 90])})


def pirate_wheel_template():
    """The pirate wheel's popup, an input blocker over it while it spins."""
    def label(key):
        return ui_part("label", comp("Text", text=key, raycastTarget=False))
    segments = [ui_part(f"element{i}", "PirateWheelElement", children=[ui_part("icon", "Image"), ui_part("textReward", "Text")])
                for i in range(WHEEL_SEGMENTS)]
    boxes = [ui_part(f"box{b}", children=[ui_part("closed", comp("Image", sprite="UI/Popup/wheelBoxClosed"), "Button"),
                                          dict(ui_part("opened", comp("Image", sprite="UI/Popup/wheelBoxOpened")), active=False)])
             for b in range(WHEEL_BOXES)]
    popup = ui_part("popup", children=[
        ui_part("textCountDown", "Text"),
        ui_part("circleWheel", comp("Image", sprite="UI/Popup/pirateWheel"), children=segments),
        ui_part("pointer", comp("Image", sprite="UI/Popup/wheelPointer", raycastTarget=False)),
        dict(ui_part("btnSpinFree", "Button", children=[label("Spin")]), active=False),
        dict(ui_part("btnSpinAds", "Button", children=[label("Spin"), ui_part("textAdsRemaining", "Text")]), active=False),
        dict(ui_part("btnSpinGem", "Button", children=[label("Spin")]), active=False),
        ui_part("progressBar", "Image"), ui_part("textProgress", "Text"), ui_part("boxes", children=boxes),
        dict(ui_part("popupInfo", "Image", children=[ui_part("text", "Text")]), active=False),
        ui_part("btnCloseWheel", "Button")])
    return lay_out({"name": "PirateWheel", "active": False,
                    "components": [comp("RectTransform"), comp("PirateWheel")],
                    "children": [ui_part("background", "Image"), popup, dict(ui_part("raycastBlock", "Image"), active=False)]},
                   WHEEL_PLACES)


def wheel_button(b):
    """The wheel's building with the wheel's button over it, and the button's dot."""
    o = building(b)
    o["children"].append({"name": "btnPirateWheel", "position": [0, 1.3, -1],
                          "components": [comp("SpriteRenderer", sprite="Gameplay/btnPirateWheel", bounds=[-0.3, -0.3, 0.6, 0.6]),
                                         comp("CircleCollider2D", radius=0.3), comp("PirateWheelButton"), comp("PirateWheelNoti")],
                          "children": [{"name": "noti", "active": False, "position": [0.25, 0.25, -1],
                                        "components": [comp("SpriteRenderer", sprite="UI/HUD/notiEnergy")]}]})
    return o


# The banks' popups: the window with the fill, value and buy button, and the tutorial shown the first time.
# The shop assigns their templates itself: the UI root lists only the panels of the layers below it.
BANK_PANELS = ["EnergyBankPanel", "PiggyPanel"]
BANK_PLACES = {
    "background": (CENTRE, [0, 0], [4000, 4000], {"Image": {"color": DIM}}),
    "popup": CARD_PLACE, "popup/btnCloseBank": CLOSE, "popup/btnTutBank": (TOP_LEFT, [60, -60], [90, 90]),
    "popup/saleText": (TOP, [0, -80], [600, 70]), "popup/saleIcon": (TOP_RIGHT, [-190, -70], [100, 100]),
    "popup/gemIcon": (TOP_LEFT, [190, -70], [100, 100]),
    "popup/gemRewardText": (CENTRE, [0, 250], [400, 90]), "popup/desText": (CENTRE, [0, 130], [760, 120]),
    "popup/progressBar": (CENTRE, [0, 0], [600, 60]), "popup/progressText": (CENTRE, [0, 0], [600, 60]),
    "popup/countdown": (CENTRE, [0, -100], [400, 60], {"Image": {"color": ROW_PLATE}}),
    "popup/countdown/countdownTime": (CENTRE, [0, 0], [400, 60]),
    "popup/btnBuyBank": (BOTTOM, [0, 110], [320, 120]),
    "tutPanel": CARD_PLACE, "tutPanel/closeTut": CLOSE,
    **{f"tutPanel/text{i}": (CENTRE, [0, 120 - 110 * i], [760, 100]) for i in range(1, 5)},
}


def bank_panel_template(name):
    """A bank's popup: the fill, the value, the countdown of a full bank, the buy button's two looks."""
    looks = [dict(ui_part(look, comp("Image", sprite=f"UI/Popup/{look}", raycastTarget=False), rect=STRETCH), active=False)
             for look in ("enableBtn", "disableBtn")]
    popup = ui_part("popup", children=[
        ui_part("saleText", "Text"), dict(ui_part("saleIcon", "Image"), active=False),
        dict(ui_part("gemIcon", "Image"), active=False), ui_part("gemRewardText", "Text"), ui_part("desText", "Text"),
        ui_part("progressBar", comp("Image", color=HUD_BAR_BACKING), "Slider"), ui_part("progressText", "Text"),
        dict(ui_part("countdown", "Image", children=[ui_part("countdownTime", "Text")]), active=False),
        ui_part("btnBuyBank", "Image", "Button", children=looks), ui_part("btnCloseBank", "Button"),
        ui_part("btnTutBank", "Button")])
    tut = dict(ui_part("tutPanel", "Image", children=[
        *[dict(ui_part(f"text{i}", "Text"), active=False) for i in range(1, 5)], ui_part("closeTut", "Button")]), active=False)
    return lay_out({"name": name, "active": False, "components": [comp("RectTransform"), comp(name)],
                    "children": [ui_part("background", "Image"), popup, tut]}, BANK_PLACES)


def hud():
    """The island HUD: its three sliding groups holding the parts at their anchors; the HUD finds a part
    below a group by the path it is given."""
    def kinds(name):
        if name in HUD_TEXTS:
            return [comp("Text", fontSize=30)]
        if name.startswith("slider"):
            return [comp("Image", color=HUD_BAR_BACKING), comp("Slider")]
        if name == "panelEnergyCountDown":
            return [comp("Image", color=HUD_BAR_BACKING)]
        if name == "leaderboardIcons":
            return []  # a holder: the icons bring their own pictures
        if name in HUD_OFFER_ICONS:
            return [comp(HUD_OFFER_ICONS[name])]
        image = comp("Image", sprite=f"UI/HUD/{name}")
        return [image, comp("Button")] if name in HUD_CONTROLS else [image]

    parts, paths, boxes = {}, {}, {}

    def place(name):
        # The document holds local positions: each is the anchor point of the parent's rectangle (on the
        # reference screen) plus the offset.
        if name in parts:
            return parts[name]
        group, anchor, at, size, on = HUD_LAYOUT[name]
        if on:
            place(on)
            (px, py), (pw, ph) = boxes[on]
            if anchor:
                rect = {"anchorMin": anchor, "anchorMax": anchor, "pivot": [0.5, 0.5], "sizeDelta": size}
                local = [px * -pw + pw * anchor[0] + at[0], py * -ph + ph * anchor[1] + at[1]]
            else:
                rect, size = STRETCH, [pw, ph]
                local = [pw * (0.5 - px), ph * (0.5 - py)]
            boxes[name] = ([0.5, 0.5], size)
        else:
            rect = {"anchorMin": anchor, "anchorMax": anchor, "pivot": anchor, "sizeDelta": size}
            local = [REFERENCE[0] * (anchor[0] - 0.5) + at[0], REFERENCE[1] * (anchor[1] - 0.5) + at[1]]
            boxes[name] = (anchor, size)
        part = {"name": name, "position": [round(v, 4) for v in local] + [0],
                "components": [comp("RectTransform", **rect)] + kinds(name)}
        if name in HUD_OFFER_ICONS:
            icon = chain_pack_icon(size) if name == "chainPackIcon" else bank_icon(name, size)
            # The icon fills its holder, whose pivot is its anchor.
            part["children"] = [dict(icon, position=[size[0] * (0.5 - anchor[0]), size[1] * (0.5 - anchor[1]), 0])]
        parts[name] = part
        if on:
            parts[on].setdefault("children", []).append(part)
            paths[name] = paths[on] + "/" + name
        else:
            groups[group].append(part)
            paths[name] = group + "/" + name
        return part

    groups = {g: [] for g in HUD_GROUPS}
    for name in HUD_LAYOUT:
        place(name)
    missing = set(HUD_BUTTONS + HUD_TEXTS) - set(HUD_LAYOUT)
    if missing:
        raise SystemExit(f"HUD parts without a place: {sorted(missing)}")
    return {
        "name": "UIPlay",
        "components": [comp("RectTransform", **STRETCH), comp("CanvasGroup"), comp("UIPlay", **paths)],
        "children": [dict(ui_part(g, "CanvasGroup", rect=STRETCH), children=groups[g]) for g in HUD_GROUPS]}


# The panels every island's UI root knows, and those made before they are first opened: the level-up
# popup listens for the level-up from the island's start.
UI_POPUPS = ["Notify", "LevelupUI", "MapPopup", "MapCompletePanel", "ResourceMissingMultiple", "InventoryUI",
             "GrowthPackPanel"]
UI_PRELOAD_POPUPS = ["Notify", "LevelupUI"]


def levelup_template():
    """The level-up popup: number, animation, the three element rows and their hidden element templates."""
    def element(name, kind, label):
        return ui_part(name, kind, children=[ui_part(label, "Text"), ui_part("imageItem", "Image")])
    popup = ui_part("popup", children=[ui_part("textLevel", "Text"), ui_part("animation", comp("SkeletonGraphic", skeleton="LevelupUI")),
                                       ui_part("rewardPanel"), ui_part("unlockPanel"), ui_part("unlockItemPanel")])
    templates = dict(ui_part("templates", children=[element("reward", "RewardItemElement", "textAmount"),
                                                    element("unlock", "UnlockItemElement", "textName"),
                                                    element("tool", "UnlockItemElement", "textName")]), active=False)
    return {"name": "LevelupUI", "active": False,
            "components": [comp("RectTransform"), comp("LevelupUI", appearClip="sfx_levelup")],
            "children": [popup, templates]}


# The world map: the home entry (position 0) and the event island's (position 10) beside every page,
# islands 1 to 9 on three pages; 6 to 9 are not built yet. An entry's badge also tells of its island's
# energy building ready to collect.
MAP_PAGES = [[1, 2, 3], [4, 5, 6], [7, 8, 9]]
MAP_COMING_SOON = {6, 7, 8, 9}
MAP_ENERGY_BUILDINGS = {0: "b_0_10", 1: "b_1_2"}
MAP_EVENT_ISLAND = 10


def at(part, x, y):
    return dict(part, position=[x, y, 0])


def map_entry(map_id, x=0, y=0):
    """An island on the world map: its icon takes the tap; the labels and marks stand around it, clear of it."""
    fields = {"mapId": map_id, "buildingID": MAP_ENERGY_BUILDINGS.get(map_id, ""),
              "isCommingSoon": map_id in MAP_COMING_SOON}
    arrow = {"name": "arrow", "active": False, "position": [0, 130, 0],
             "components": [comp("RectTransform"), comp("Image"), comp("Animator", controller="MapArrow", states=["ArrowIdleUI"])]}
    parts = [ui_part("icon", "Image", "Button"), at(ui_part("textName", "Text"), 0, -80), at(ui_part("textTime", "Text"), 0, -120),
             dict(at(ui_part("herePanel", "Image"), 0, 90), active=False), dict(at(ui_part("textUnlock", "Text"), 0, -160), active=False),
             arrow, dict(at(ui_part("notiHiddenQuest", "Image"), 60, 60), active=False),
             dict(at(ui_part("tickIcon", "Image"), -60, 60), active=False)]
    return {"name": f"island_{map_id}", "position": [x, y, 0],
            "components": [comp("RectTransform"), comp("CanvasGroup"), comp("MapElement", **fields)], "children": parts}


def map_popup_template():
    """The world map popup: backdrop, the scroll's paper, and the content with its pages and buttons."""
    # A page's islands in a row across the paper, home below them, the event island beside home.
    # One page on show at a time, the first until the map turns one: the pages share their places.
    tabs = [{"name": f"tab{i}", "components": [comp("RectTransform"), comp("MapTab")], "active": i == 0,
             "children": [map_entry(m, 300 * (k - 1), 300) for k, m in enumerate(page)]} for i, page in enumerate(MAP_PAGES)]
    paths = (["popup/home/island_0"] + [f"popup/tabs/tab{i}/island_{m}" for i, page in enumerate(MAP_PAGES) for m in page] +
             [f"popup/event/island_{MAP_EVENT_ISLAND}"])
    content = ui_part("popup", "CanvasGroup", children=[
        ui_part("scroll", comp("SkeletonGraphic", skeleton="MapScroll")), ui_part("home", children=[map_entry(0, 0, -300)]),
        ui_part("tabs", children=tabs), ui_part("event", children=[map_entry(MAP_EVENT_ISLAND, 300, -300)]),
        at(ui_part("btnLeft", "Image", "Button"), -460, 0), at(ui_part("btnRight", "Image", "Button"), 460, 0),
        at(ui_part("btnClose", "Image", "Button"), 460, 700)])
    return {"name": "MapPopup", "active": False,
            "components": [comp("RectTransform"), comp("MapPopup", appearClip="sfx_map_open", scrollClip="sfx_map_scroll",
                                                      firstAnimation="start", secondAnimation="idle", elements=paths)],
            "children": [ui_part("bg", "CanvasGroup", "Image"), ui_part("background", "Image"), content]}


MAP_COMPLETE_SLOTS = 4


def map_complete_template():
    """The island-complete panel: the time it took, the reward slots and the claim button."""
    slots = [ui_part(f"slot{i}", children=[ui_part("icon", "Image"), ui_part("textQuantity", "Text")])
             for i in range(MAP_COMPLETE_SLOTS)]
    popup = ui_part("popup", children=[ui_part("textTimeComplete", "Text"), ui_part("rewardGroups", children=slots),
                                       ui_part("btnClaim", "Image", "Button")])
    return {"name": "MapCompletePanel", "active": False,
            "components": [comp("RectTransform"), comp("MapCompletePanel", completeMapClip="sfx_complete_map")],
            "children": [popup]}


def cloud_cover():
    """The clouds over the island while it loads, parting once it has."""
    return {"name": "CloudOpenScene", "components": [comp("CloudOpenScene", cloudAnimation="cloud",
                                                          openCloudSound="sfx_cloud_open")],
            "children": [{"name": "cloud", "components": [comp("RectTransform"), comp("SkeletonGraphic", skeleton="CloudOpenScene"),
                                                          comp("SpineGraphicAnimationController")]}]}
MISSING_ROWS = 4  # the most ingredients a recipe asks for, and one spare


def resource_missing_multiple_template():
    """The popup for several missing items: a row per item with its find button, the total and the buy."""
    rows = [dict(ui_part(f"element{i}", "ResourceMissingElement", children=[
        ui_part("btnFind", "Image", "Button"), ui_part("icon", "Image"), ui_part("textAmount", "Text")]), active=False)
        for i in range(MISSING_ROWS)]
    popup = ui_part("popup", children=[ui_part("textGem", "Text"), ui_part("elements", children=rows),
                                       ui_part("btnBuy", "Image", "Button"), ui_part("btnClose", "Image", "Button")])
    return {"name": "ResourceMissingMultiple", "active": False,
            "components": [comp("RectTransform"), comp("ResourceMissingMultiple", appearClip="sfx_popup")],
            "children": [popup]}


# The growth fund's packs in their order: design table and store pack; the panel has a row slot for the
# longest pack.
GROWTH_PACKS = [("ConfigGrowthPack_1", "growth_pack_1"), ("ConfigGrowthPack_2", "growth_pack_2")]


def growth_pack_template():
    """The growth-fund panel: its rows in the scroll view, the pack's value, total and purchase button."""
    slots = max(len(load(f"Config/{table}.json")) for table, _ in GROWTH_PACKS)
    rows = [ui_part(f"element{i}", "Image", "GrowthPackElement", children=[
        ui_part("btnClaim", "Image", "Button", children=[ui_part("textClaim", "Text")]),
        dict(ui_part("btnClaimed", "Image"), active=False), dict(ui_part("btnBuy", "Image", "Button"), active=False),
        ui_part("textReward", "Text"), ui_part("textLevel", "Text")]) for i in range(slots)]
    popup = ui_part("popup", children=[
        ui_part("textTitle", "Text"), ui_part("textSale", "Text"), ui_part("textTotalEnergy", "Text"),
        ui_part("scroll", "ScrollRect", children=[ui_part("content", children=rows)]),
        ui_part("btnBuy", "Image", "Button"), ui_part("btnClose", "Image", "Button")])
    return {"name": "GrowthPackPanel", "active": False,
            "components": [comp("RectTransform"), comp("GrowthPackPanel")], "children": [popup]}


def with_growth_pack_icon(root):
    """The growth-fund icon among the HUD's offers on the right edge, with its badge, numeral and value."""
    icon = ui_part("icon", "Image", "Button", children=[
        dict(ui_part("noti", "Image"), active=False), ui_part("textIndex", "Text"), ui_part("textSale", "Text")])
    holder = {"name": "growthPackIcon", "position": [REFERENCE[0] / 2 - 20, -20, 0],
              "components": [comp("RectTransform", anchorMin=RIGHT, anchorMax=RIGHT, pivot=RIGHT, sizeDelta=[120, 120]),
                             comp("GrowthPackController", configFileNames=[t for t, _ in GROWTH_PACKS],
                                  packNames=[n for _, n in GROWTH_PACKS])],
              "children": [icon]}
    for group in root["children"][0]["children"]:
        if group["name"] == "saleCollection":
            group["children"].append(holder)
    return root


# The timed offers' cells: a pack's items, in order.
OFFER_CELLS = 4
OFFER_PLACES = {
    "background": (CENTRE, [0, 0], [4000, 4000], {"Image": {"color": DIM}}),
    "mainPopup": CARD_PLACE, "mainPopup/cells": (CENTRE, [0, 40], [760, 220]),
    **{f"mainPopup/cells/cell{i}": (CENTRE, [-285 + 190 * i, 0], [170, 200]) for i in range(OFFER_CELLS)},
    **{f"mainPopup/cells/cell{i}/icon": (CENTRE, [0, 20], [120, 120]) for i in range(OFFER_CELLS)},
    **{f"mainPopup/cells/cell{i}/textAmount": (BOTTOM, [0, 20], [170, 44]) for i in range(OFFER_CELLS)},
}


def offer_cells():
    return ui_part("cells", children=[ui_part(f"cell{i}", "SaleElement", children=[
        ui_part("icon", "Image"), ui_part("textAmount", "Text")]) for i in range(OFFER_CELLS)])


def starter_pack():
    """The starter pack's popup over the HUD, with its pack's cells, close and buy buttons."""
    popup = ui_part("mainPopup", children=[offer_cells(), ui_part("btnCloseStarterPack", "Button"),
                                           ui_part("btnBuyStarterPack", "Button")])
    places = dict(OFFER_PLACES, **{"mainPopup/btnCloseStarterPack": CLOSE,
                                   "mainPopup/btnBuyStarterPack": (BOTTOM, [0, 80], [300, 110])})
    return lay_out({"name": "StarterPack", "components": [comp("RectTransform"), comp("StarterPack")],
                    "children": [ui_part("background", "Image"), popup]}, places)


def flash_sale():
    """The flash sale's offer and its confirmation window over the HUD."""
    main = ui_part("mainPopup", children=[
        ui_part("textSale", "Text"), ui_part("textEnergyHolder", children=[ui_part("textFlashEnergy", "Text")]),
        ui_part("btnCloseFlashSale", "Button"), ui_part("btnBuyFlashSale", "Button")])
    confirm = ui_part("confirmPopup", children=[
        ui_part("textEnergyConfirm", "Text"), ui_part("btnBuyFlashConfirm", "Button"),
        ui_part("btnNoFlashSale", "Button"), ui_part("btnCloseFlashConfirm", "Button")])
    places = {"background": OFFER_PLACES["background"], "mainPopup": CARD_PLACE, "confirmPopup": CARD_PLACE,
              "mainPopup/textSale": (TOP_LEFT, [110, -60], [180, 90]),
              "mainPopup/textEnergyHolder": (CENTRE, [0, 40], [400, 120]),
              "mainPopup/textEnergyHolder/textFlashEnergy": (CENTRE, [0, 0], [400, 120]),
              "mainPopup/btnCloseFlashSale": CLOSE, "mainPopup/btnBuyFlashSale": (BOTTOM, [0, 80], [300, 110]),
              "confirmPopup/textEnergyConfirm": (CENTRE, [0, 80], [600, 120]),
              "confirmPopup/btnBuyFlashConfirm": (BOTTOM, [150, 80], [260, 110]),
              "confirmPopup/btnNoFlashSale": (BOTTOM, [-150, 80], [260, 110]),
              "confirmPopup/btnCloseFlashConfirm": CLOSE}
    return lay_out({"name": "FlashSale", "components": [comp("RectTransform"), comp("FlashSale")],
                    "children": [ui_part("background", "Image"), main, confirm]}, places)


def with_offers(root):
    """The sale collection's and the starter pack's icons among the HUD's offers, and the offers' popups."""
    def button(name, label, y):
        return {"name": name, "position": [REFERENCE[0] / 2 - 20, y, 0],
                "components": [comp("RectTransform", anchorMin=RIGHT, anchorMax=RIGHT, pivot=RIGHT, sizeDelta=[120, 120]),
                               comp("Image", sprite=f"UI/Popup/{name}"), comp("Button")],
                "children": [at(ui_part(label, "Text"), 0, -70)]}
    # The sale icon's controller holds its button; the starter pack finds its icon straight below the group.
    sale = {"name": "saleCollectionIcon", "components": [comp("RectTransform", **STRETCH), comp("SaleCollectionController")],
            "children": [button("saleIcon", "textCountDown", -160)]}
    for group in root["children"][0]["children"]:
        if group["name"] == "saleCollection":
            group["children"] += [sale, button("iconStarterPack", "countDownText", -300)]
    root["children"][2:2] = [starter_pack(), flash_sale()]
    return root


def with_ad_buttons(root):
    """The remove-ads button and the ads relax ladder's button, each with its badge, under the counters on
    the top right, left of the settings menu's arrow, where they keep clear of the island and of the other
    parts on any screen; each controller shows its own button."""
    def control(controller, name, badge, at):
        spot = [REFERENCE[0] * (TOP_RIGHT[0] - 0.5) + at[0], REFERENCE[1] * (TOP_RIGHT[1] - 0.5) + at[1], 0]
        button = {"name": name, "position": spot,
                  "components": [comp("RectTransform", anchorMin=TOP_RIGHT, anchorMax=TOP_RIGHT, pivot=TOP_RIGHT,
                                      sizeDelta=[70, 70]),
                                 comp("Image", sprite=f"UI/HUD/{name}"), comp("Button")],
                  "children": [{"name": badge, "position": [-8, -8, 0],
                                "components": [comp("RectTransform", sizeDelta=[24, 24]),
                                               comp("Image", sprite=f"UI/HUD/{badge}", raycastTarget=False)]}]}
        return {"name": controller[0].lower() + controller[1:], "components": [comp("RectTransform", **STRETCH), comp(controller)],
                "children": [button]}
    for group in root["children"][0]["children"]:
        if group["name"] == "panelTop":
            group["children"] += [control("RemoveAdController", "btnRemoveAd", "btnStatus", [-205, -95]),
                                  control("AdsRelaxController", "btnAdsRelax", "iconStatus", [-125, -95]),
                                  cross_promotion_icon([-285, -95])]
    return root


# The HUD's friends button: it opens the friends window and carries the red dot of unread follow news.
def with_friend_icon(root):
    for group in root["children"][0]["children"]:
        for part in group.get("children", []):
            if part["name"] != "friendIcon":
                continue
            part["components"] += [comp("Button"), comp("FriendIcon", grayMat="gray")]
            part.setdefault("children", []).append(
                dict(at(ui_part("notiFriend", comp("Image", sprite="UI/HUD/notiEnergy", raycastTarget=False),
                                rect={"anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [26, 26]}), 42, 42),
                     active=False))
    return root


# The side quests' icons, one per island that ships a set, in the offers' column: each shows its own
# island's set on either island (the panel sends a player to the other one), or hides itself.
SIDE_QUEST_ICONS = {0: [-160, 120], 1: [-160, 260]}


def with_side_quest_icons(root):
    for group in root["children"][0]["children"]:
        if group["name"] != "saleCollection":
            continue
        for map_id, (x, y) in SIDE_QUEST_ICONS.items():
            group["children"].append({
                "name": f"sideQuestIcon{map_id}", "position": [REFERENCE[0] / 2 + x, y, 0],
                "components": [comp("RectTransform", anchorMin=RIGHT, anchorMax=RIGHT, pivot=RIGHT, sizeDelta=[120, 120]),
                               comp("Image", sprite="UI/HUD/sideQuestIcon"), comp("Button"),
                               comp("SideQuestIcon", mapId=map_id)],
                "children": [at(ui_part("Icon", comp("Image", raycastTarget=False), rect={"sizeDelta": [90, 90]}), -60, 10),
                             at(ui_part("TextCountDown", comp("Text", fontSize=24, raycastTarget=False),
                                        rect={"sizeDelta": [120, 30]}), -60, -45),
                             dict(at(ui_part("Noti", comp("Image", sprite="UI/HUD/notiEnergy", raycastTarget=False),
                                             rect={"sizeDelta": [26, 26]}), -13, 47), active=False)]})
    return root


def cross_promotion_icon(at):
    """The cross-promotion icon beside the ad buttons: it shows a campaign's icon picture, or hides itself."""
    spot = [REFERENCE[0] * (TOP_RIGHT[0] - 0.5) + at[0], REFERENCE[1] * (TOP_RIGHT[1] - 0.5) + at[1], 0]
    return {"name": "zarvoAdsIcon", "position": spot,
            "components": [comp("RectTransform", anchorMin=TOP_RIGHT, anchorMax=TOP_RIGHT, pivot=TOP_RIGHT, sizeDelta=[70, 70]),
                           comp("Button"), comp("ZarvoAdsIcon")],
            "children": [ui_part("Picture", comp("Image", raycastTarget=False), rect=STRETCH)]}


def with_sickle_control(root):
    """The sickle's toggle over the storage button on the bottom right, with its lit look hidden."""
    at, size = [-15, 160], [130, 130]
    control = {"name": "sickle",
               "position": [REFERENCE[0] * (BOTTOM_RIGHT[0] - 0.5) + at[0], REFERENCE[1] * (BOTTOM_RIGHT[1] - 0.5) + at[1], 0],
               "components": [comp("RectTransform", anchorMin=BOTTOM_RIGHT, anchorMax=BOTTOM_RIGHT, pivot=BOTTOM_RIGHT,
                                   sizeDelta=size),
                              comp("Image", sprite="UI/HUD/sickle"), comp("Button"), comp("SickleController")],
               "children": [dict(ui_part("highlight", comp("Image", color=[1, 0.9, 0.4, 0.45], raycastTarget=False), rect=STRETCH),
                                 active=False)]}
    for group in root["children"][0]["children"]:
        if group["name"] == "panelBot":
            group["children"].append(control)
    return root


STORAGE_TABS = ["TabResourceInventory", "TabSpecialInventory", "TabToolInventory"]


def inventory_template():
    """The storage panel: a tab group per item kind with its tile template, and the info bubble."""
    tile = dict(ui_part("tile", "EleInventoryUI", "Button", children=[
        ui_part("textName", comp("Text", raycastTarget=False)), ui_part("icon", "Image"), ui_part("text", "Text")]),
                active=False)
    groups = [ui_part(f"group{i}", children=[
        ui_part("btnActive", "Image"),
        ui_part("btnInActive", "Image", "Button", children=[ui_part("label", comp("Text", fontSize=30, raycastTarget=False), rect=STRETCH)]),
        dict(ui_part("tab", kind, children=[ui_part("elementHolder"), tile]), active=False)])
        for i, kind in enumerate(STORAGE_TABS)]
    bubble = dict(ui_part("InfoInventory", "InfoInventory", children=[ui_part("popup", children=[
        ui_part("nameText", "Text"), ui_part("description", "Text"), ui_part("textLock", "Text"),
        ui_part("textQuantity", "Text"), ui_part("buttonFind", "Image", "Button"),
        ui_part("exchangePanel", children=[ui_part("textExp", "Text"),
                                           ui_part("buttonExchangeExp", "Image", "ExchangeExpButton")])])]),
                  active=False)
    popup = ui_part("popup", children=[ui_part("groups", children=groups), ui_part("btnClose", "Image", "Button")])
    return {"name": "InventoryUI", "active": False,
            "components": [comp("RectTransform"), comp("InventoryUI", appearClip="sfx_popup")],
            "children": [popup, bubble]}


def node(name, types=(), children=(), active=True):
    """One object of a side-quest panel: its parts are found by these names."""
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = [comp("RectTransform")] + [comp(t) if isinstance(t, str) else t for t in types]
    if children:
        o["children"] = list(children)
    return o


def side_quest_element():
    return node("SideQuestElement", ["CanvasGroup", "SideQuestElement"], [
        node("Icon", ["Image"]), node("TextDescription", ["Text"]), node("TextProgress", ["Text"]),
        node("BgComplete"), node("RewardGroup", [], [node("IconReward", ["Image"]), node("TextRewardQuantity", ["Text"])]),
        node("Tick"), node("BtnCheat", ["Button"]),
        node("BtnClaim", ["Button"], [node("IconFind"), node("TextClaim", ["Text"]), node("TextReward", ["Text"])])],
        active=False)


def side_quest_reward_button():
    def group(name):
        return node(name, ["Button", "CanvasGroup"], [
            node("SpecialBG"), node("IconReward", ["Image"]), node("TextQuantity", ["Text"]),
            node("TextName", ["Text"]), node("Highlight"), node("IconTick")])
    return node("SideQuestRewardButton", ["SideQuestRewardButton"], [
        node("TextMilestone", ["Text"]), node("IconReachMilestone"), group("Normal"), group("Premium"), node("IconLock")],
        active=False)


def side_quest_panel_template():
    """The side-quest panel: task and milestone tabs, the info bubble and its row templates."""
    return node("SideQuestPanel", ["SideQuestPanel"], [
        node("Bg", ["Image"]),
        node("Popup", [], [
            node("TextName", ["Text"]), node("TextCountDown", ["Text"]), node("BtnClose", ["Button"]),
            node("BtnTutorial", ["Button"]), node("BtnGo", ["Button"]),
            node("BtnTabTasks", ["Button"], [node("NotiTask")]),
            node("BtnTabMilestones", ["Button"], [node("NotiReward")]),
            node("TabTasks", [], [node("TaskList", ["ScrollRect"], [node("ElementHolder")])]),
            node("TabMilestones", [], [
                node("TextProgress", ["Text"]), node("TextMilestone", ["Text"]), node("SliderProgress", ["Slider"]),
                node("IconProgressReward", ["Image"]), node("ItemsReward", ["ScrollRect"], [node("BtnRewardHolder")]),
                node("IconPack", ["Image"]), node("TextPackDes", ["Text"]), node("BtnBuyPack", ["Button"]),
                node("PanelActivated")]),
            node("PopupInfo", [], [node("TextInfo", ["Text"])], active=False)]),
        node("Templates", [], [side_quest_element(), side_quest_reward_button(), node("PassiveTut", ["Image"], active=False)],
             active=False)])


def side_quest_reward_panel_template():
    """The side quest's end: the granted rewards as tiles, normal and premium."""
    def tile(name):
        return node(name, ["PopupGiftElement"], [node("Icon", ["Image"]), node("TextQuantity", ["Text"])], active=False)
    return node("SideQuestRewardPanel", ["SideQuestRewardPanel"], [
        node("Popup", [], [node("TitleText", ["Text"]), node("Scroll", ["ScrollRect"], [node("RewardHolder")]),
                           node("BtnClose", ["Button"])]),
        node("Templates", [], [tile("NormalElement"), tile("PremiumElement")], active=False)])


def side_quest_tut_template():
    """The side-quest explanation the panel's help button opens."""
    return node("SideQuestTut", [], [node("Icon", ["Image"]), node("Figure", [comp("SkeletonGraphic", skeleton="SideQuestTut")]), node("BtnOk", ["Button"])])


def ui_root():
    """The UI root with its two fly-out canvases, the panels it knows and the HUD."""
    return lay_out({"name": "UI", "components": [comp("RectTransform", sizeDelta=REFERENCE), comp("Canvas"),
                                         comp("CanvasScaler", referenceResolution=REFERENCE), comp("CanvasGroup"),
                                         comp("UIHolder", itemPropCanvasOverlay="ItemPropCanvasOverlay",
                                              itemPropCanvasMain="ItemPropCanvasMain", popups=UI_POPUPS,
                                              preloadPopups=UI_PRELOAD_POPUPS)],
            "children": [hud(), move_object_bar(), ui_part("ItemPropCanvasMain"), ui_part("ItemPropCanvasOverlay")]}, MOVE_BAR_PLACES, stretch_root=False)


def notify_panel():
    """The toast's panel: a dark strip across the middle of the screen with its line on it."""
    return {"name": "popup", "components": [comp("RectTransform", sizeDelta=[760, 140]),
                                            comp("Image", color=[0.1, 0.1, 0.15, 0.9])],
            "children": [ui_part("text", "Text", rect=STRETCH)]}


def with_build_shop_badge(root):
    """The build shop's new-item badge on the HUD's shop button, and the controller that raises it."""
    def find(node, path):
        if node["name"] == "buildIcon":
            return node, path
        for child in node.get("children", []):
            found = find(child, path + "/" + child["name"])
            if found:
                return found
        return None
    hud = root["children"][0]
    button, path = find(hud, root["name"] + "/" + hud["name"])
    button.setdefault("children", []).append(dict(ui_part("noti", "Image"), active=False))
    return root, {"name": "NotiController", "components": [comp("NotiController", noti=path + "/noti")]}


# ---- the whale and the random-visit panel ----
# The whale lies in the sea below the home island's landing zone; stranded, it lies on the beach with
# its rescue bubble over it. Its focus zone is a root object of its own, behind everything, so that a
# touch inside the zone does not reach the whale. The camera carries a small trigger tagged "MainCamera"
# far behind the map, which the zone hears; a finger meets neither.
WHALE_AT = {0: [2.0, -5.6, 0]}
WHALE_STRANDED = [-0.6, 0.9, 0]  # from the whale's resting place
WHALE_FOCUS_RADIUS = 4.5
BEHIND_MAP = 60


def whale_objects(map_id):
    """The whale and its focus zone, on the islands that have one."""
    if map_id not in WHALE_AT:
        return []
    at = WHALE_AT[map_id]
    body = {"name": "body", "components": [
        comp("SkeletonAnimation", skeleton="Whale"),
        comp("SpriteRenderer", sprite="whale", bounds=[-1.1, -0.2, 2.2, 1.2]),
        comp("BoxCollider2D", size=[2.2, 1.2], offset=[0, 0.4])]}
    bubble = {"name": "bubble", "position": [0, 1.5, 0], "components": [
        comp("SpriteRenderer", sprite="whale_bubble_red", bounds=[-0.35, -0.35, 0.7, 0.7]),
        comp("CircleCollider2D", radius=0.4)]}
    whale = {"name": "Whale", "position": at, "components": [
        comp("WhaleController", body="body", saveUI="saveUI", bubble="saveUI/bubble", ranAgroudPos="ranAgroudPos",
             spriteBubbleBlue="whale_bubble_blue", spriteBubbleRed="whale_bubble_red",
             clickClip="sfx_whale_tap", injuredClip="sfx_whale_injured", waterSprayClip="sfx_whale_spray",
             sleepClip="sfx_whale_sleep", fxHarvest="fx_harvest")],
        "children": [body, {"name": "saveUI", "active": False, "position": WHALE_STRANDED, "children": [bubble]},
                     {"name": "ranAgroudPos", "position": WHALE_STRANDED}]}
    zone = {"name": "WhaleFocusZone", "position": [at[0], at[1], BEHIND_MAP], "components": [
        comp("FocusZone", whaleController="Whale"), comp("CircleCollider2D", radius=WHALE_FOCUS_RADIUS, isTrigger=True)]}
    return [whale, zone]


def main_camera(map_id):
    """The island's camera, with the collider the whale's focus zone hears."""
    camera = {"name": "Main Camera", "tag": "MainCamera", "components": [comp("Camera"), comp("PanZoomCamera"), comp("CameraController")]}
    if map_id in WHALE_AT:
        camera["children"] = [{"name": "focus", "tag": "MainCamera", "position": [0, 0, BEHIND_MAP],
                               "components": [comp("CircleCollider2D", radius=0.3, isTrigger=True)]}]
    return camera


# The panel's body is a card of its own size with no shade behind it: the whale tutorial's second hint
# stands under it. The social layer makes it from its template, as the layers above the UI do theirs.
VISIT_CARD = [760, 560]
VISIT_RANDOM_PLACES = {
    "popup": (CENTRE, [0, 0], VISIT_CARD, {"Image": {"color": PLATE}}), "popup/buttonClose": CLOSE,
    "popup/textTitle": (TOP, [0, -60], [560, 80]), "popup/textLimitTime": (CENTRE, [0, 50], [680, 70]),
    "popup/buttonGoNow": (BOTTOM, [0, 100], [360, 120]), "popup/buttonGoNow/text": (CENTRE, [0, 0], [340, 100]),
    "popup/buttonResetVisits": (BOTTOM, [0, 100], [360, 120]),
    "popup/buttonResetVisits/textResetCost": (CENTRE, [40, 0], [200, 100]),
    "popup/buttonResetVisits/iconGem": (CENTRE, [-100, 0], [70, 70]),
    "popup/loadingIndicator": (CENTRE, [0, -30], [80, 80]),
}
# Where the tutorial's hint stands under the card, pointing at the go-now button: on screen also on the
# smallest canvas (1080 units high).
VISIT_RANDOM_HINT = [0, -VISIT_CARD[1] / 2 - 120]


def visit_random_friend_template():
    """The random-visit panel: the visits left, go now while some remain, else the reset for gems."""
    def label(name, key=None, size=44):
        return ui_part(name, comp("Text", **({"text": key} if key else {}), fontSize=size, raycastTarget=False))
    popup = ui_part("popup", children=[
        label("textTitle", "Whale trip", 52), label("textLimitTime"),
        ui_part("buttonGoNow", "Image", "Button", children=[label("text", "Go now")]),
        dict(ui_part("buttonResetVisits", "Image", "Button", children=[
            label("textResetCost"), ui_part("iconGem", comp("Image", sprite="ss_001", raycastTarget=False))]), active=False),
        dict(ui_part("loadingIndicator", comp("Image", sprite="UI/Popup/loading", raycastTarget=False)), active=False),
        ui_part("buttonClose", "Image", "Button")])
    return {"name": "VisitRandomFriendUI", "active": False,
            "components": [comp("RectTransform"), comp("VisitRandomFriendUI")], "children": [popup]}


def whale_templates():
    write("templates/VisitRandomFriendUI.json", lay_out(visit_random_friend_template(), VISIT_RANDOM_PLACES))


def whale_tutorial():
    """The whale's visit: a hint over the whale taps it for the player, a hint under the panel it opens
    takes the player to the default friend's island."""
    at = WHALE_AT[0]
    return [("ClickTutorialElement", {"delay": 0.5}, [("FocusCamera", at)], [("ClickWhale",)]),
            ("ClickTutorialElement", {"delay": 0.8, "hintAt": VISIT_RANDOM_HINT}, [], [("OnClickVisitRandom",)])]


# ---- tutorials and dialogs ----
# Each island's scripted tutorials, in the controller's state machine after its rest state. A step is
# (kind, fields, appear actions, disappear actions); actions are (name, args...) of the tutorial helper,
# and a step that is finished by a press carries its hint button "hint". "@mineral r_001" in an
# argument is the cell of the first such mineral the generator placed.
MESSAGE = {"OnReceiveItem": 1, "OnMiningResource": 3, "OnStartCrafting": 6}


def brief(focus=None):
    """A tutorial of one hint to press, over the object it is about."""
    appear = [("FocusCamera", focus)] if focus else []
    return [("ClickTutorialElement", {"delay": 0.5}, appear, [])]


# The event pass's dialog plays on whichever island the player is on; its panel comes back at once.
EVENT_PASS_INTRO = [("DelayTutorialElement", {"delay": 0.5}, [("SetDialogActive", True)], [])]

TUTORIALS = {
    0: {
        # The first landing: the camera finds the first stone, the player mines it.
        "tt0_1": [
            ("DelayTutorialElement", {"delay": 1.0}, [("SetUIActive", False), ("FocusCamera", "@position r_001")], []),
            ("DelayEventTutorialElement", {"listenerType": MESSAGE["OnMiningResource"], "eventParameter": "r_001",
                                           "delay": 0.5}, [("ClickMineral", "@mineral r_001")], []),
        ],
        # The HUD comes back, and the player is shown the quest list.
        "tt0_1_2": [
            ("DelayTutorialElement", {"delay": 0.5}, [("SetUIActive", True), ("ShowUI",)], []),
            ("ClickTutorialElement", {"delay": 0.5}, [], []),
        ],
        # Before the workshop dialog's answer: the panel comes back once the camera has shown the site.
        "tt0_1_5_2": [("DelayTutorialElement", {"delay": 0.5}, [("FocusCamera", "b_0_3"), ("SetDialogActive", True)], [])],
        # Meeting Reze, inside the introduction's last dialog: the workshop's site, then the dialog again.
        "tt0_1_6": brief("b_0_3") + [("DelayTutorialElement", {"delay": 0.5}, [("SetDialogActive", True)], [])],
        # The introduction's end, which the save records as done.
        "tt0_1_7": brief(),
        # Before the wheat line: the fields, then the panel again; the planting hint follows the dialog.
        "tt0_1_10": [("DelayTutorialElement", {"delay": 0.5}, [("FocusCamera", "b_0_1"), ("SetDialogActive", True)], [])],
        "tt0_1_11": brief("b_0_1"),
        "tt0_1_12": brief("b_0_12"),
        "tt0_1_15": brief("b_0_1"),
        "tt0_1_17": brief("b_0_17"),
        "tt_use_whale": whale_tutorial(),
        # After the energy dialog, which a player out of energy meets: the HUD's energy shows where more comes from.
        "tt_energy": brief(),
        # After the workshop dialog: the quest list holds what to do next.
        "tut_quest": brief(),
        "tt_battlepass": EVENT_PASS_INTRO,
    },
    1: {
        # Island 1 done: the way home.
        "tut_return": brief(),
        "tt_energy": brief(),
        "tt_battlepass": EVENT_PASS_INTRO,
    },
}
CLICK_KINDS = {"ClickTutorialElement", "EventTutorialElement"}
# The dialog panel and the tutorial hints lie under the UI root's canvas, whose toasts must show above
# them; the HUD is faded out while a dialog is open.
PANEL_CANVAS_ORDER = -1
SPEAKERS = ["Amelia", "Reze", "Frank", "Robert", "Cupid"]  # by a dialog line's characterId


def tutorial_controller(map_id, placed):
    """The tutorial controller: its rest state, then one state object per tutorial with its steps."""
    def arg(a):
        if isinstance(a, str) and a.startswith("@"):
            what, rid = a[1:].split()
            cell = placed[rid]
            return list(cell) if what == "mineral" else centre(cell)
        return a

    def step(number, kind, fields, appear, disappear):
        fields = dict(fields)
        children = []
        hint_at = fields.pop("hintAt", None)
        if kind in CLICK_KINDS:
            fields["content"] = "hint"
            children.append(ui_part("hint", comp("Image", sprite="UI/Tutorial/hint_hand"), "Button", rect={"sizeDelta": [220, 220]}))
            if hint_at:
                children[-1]["position"] = [hint_at[0], hint_at[1], 0]
        actions = lambda acts: [{"action": a[0], "args": [arg(x) for x in a[1:]]} for a in acts]
        helper = {}
        if appear:
            helper["onTutorialElementAppear"] = actions(appear)
        if disappear:
            helper["onTutorialElementDisappear"] = actions(disappear)
        o = {"name": f"step{number}", "active": False,
             "components": [comp("RectTransform", **STRETCH), comp(kind, **fields), comp("TutorialHelper", **helper)]}
        if children:
            o["children"] = children
        return o

    states = [ui_part("rest", rect=STRETCH)]
    for tid, steps in TUTORIALS[map_id].items():
        states.append({"name": tid, "active": False,
                       "components": [comp("RectTransform", **STRETCH), comp("ChildStateMachine", defaultState=0)],
                       "children": [step(i + 1, *st) for i, st in enumerate(steps)]})
    return {"name": "TutorialController",
            "components": [comp("RectTransform", sizeDelta=REFERENCE), comp("Canvas", sortingOrder=PANEL_CANVAS_ORDER),
                           comp("CanvasScaler", referenceResolution=REFERENCE),
                           comp("TutorialController", stateMachine="states", blockScreenCanvas="blockScreen"),
                           comp("TutorialCameraAssign")],
            "children": [dict(ui_part("states", "ChildStateMachine", rect=STRETCH), children=states),
                         dict(ui_part("blockScreen", comp("Image", color=[0, 0, 0, 0]), rect=STRETCH), active=False)]}


def dialog_panel():
    """The dialog panel on a canvas of its own, so that fading the HUD leaves it alone: the dimmed
    background, the two bars, and the panel with the portraits, the name, the line and its buttons."""
    # The bars stand folded (height scale 0) until a dialog opens them.
    bar = lambda name, anchor: {
        "name": name, "scale": [1, 0, 1],
        "components": [comp("RectTransform", anchorMin=[0, anchor], anchorMax=[1, anchor], pivot=[0.5, anchor],
                            sizeDelta=[0, 180]), comp("Image", color=[0, 0, 0, 1])]}
    popup = dict(ui_part("popup", rect=STRETCH, children=[
        # a tap anywhere goes on: the screen-wide next button lies under the line, and shows nothing
        ui_part("next", comp("Image", color=[0, 0, 0, 0]), "Button", rect=STRETCH),
        ui_part("posCharacter", rect={"sizeDelta": [10, 10]}),
        dict(ui_part("imageCharacter", "Image", rect={"sizeDelta": [420, 620]}), active=False),
        dict(ui_part("skeletonCharacter", comp("SkeletonGraphic", skeleton="DialogCharacter"), rect={"sizeDelta": [420, 620]}), active=False),
        ui_part("textNameCharacter", "Text"),
        ui_part("textDialog", "Text"),
        ui_part("skip", "Image", "Button", rect={"sizeDelta": [160, 80]}),
    ]), active=False)
    return lay_out({"name": "DialogController",
            "components": [comp("RectTransform", sizeDelta=REFERENCE), comp("Canvas", sortingOrder=PANEL_CANVAS_ORDER),
                           comp("CanvasScaler", referenceResolution=REFERENCE),
                           comp("DialogController", nextDialogClip="sfx_dialog_next", skipDialogClip="sfx_dialog_skip",
                                characterInfos=[{"name": n} for n in SPEAKERS])],
            "children": [dict(ui_part("bg", rect=STRETCH), components=[comp("RectTransform", **STRETCH),
                                                                      comp("Image", color=[0, 0, 0, 0.5])], active=False),
                         bar("topBar", 1), bar("botBar", 0), popup]}, DIALOG_PLACES, stretch_root=False)


# ---- world widgets: the guide arrow, the hold arrow, the move bar, bridges' parts, birds ----
BIRDS = {0: [{"spawnMin": [-8, 2], "spawnMax": [-6, 4], "targetMin": [6, 2], "targetMax": [8, 4]},
             {"spawnMin": [6, 5], "spawnMax": [8, 7], "targetMin": [-8, 5], "targetMax": [-6, 7], "speed": 2.5}],
         1: []}


def world_widgets(map_id):
    """The island's scene-wide widgets, each hidden by its own component until used."""
    widgets = [
        {"name": "ArrowFind", "components": [comp("ArrowFind")],
         "children": [{"name": "arrow", "components": [comp("SpriteRenderer", sprite="arrow_find", bounds=[-0.3, 0, 0.6, 0.8])]}]},
        {"name": "ArrowMoveObject", "components": [comp("ArrowMoveObject")],
         "children": [{"name": "anim", "components": [comp("SpriteRenderer", sprite="arrow_move", bounds=[-0.3, 0, 0.6, 0.8])]}]},
        # the four arrows around a lifted object's footprint
        {"name": "CornerArrows", "components": [comp("CornerArrowsController")],
         "children": [{"name": f"arrow{i}", "components": [comp("SpriteRenderer", sprite="arrow_corner",
                                                                  bounds=[-0.2, -0.2, 0.4, 0.4])]} for i in range(4)]},
    ]
    for i, fields in enumerate(BIRDS[map_id]):
        widgets.append({"name": f"Bird{i}", "components": [comp("Bird", **fields)],
                        "children": [{"name": "sprite", "components": [comp("SpriteRenderer", sprite="bird",
                                                                                bounds=[-0.2, -0.1, 0.4, 0.2])]}]})
    return widgets


def move_object_bar():
    """The Yes / No / Flip bar of a placement, with the coin and gem counts."""
    def button(name):
        return ui_part(name, "Image", "Button")
    return {"name": "MoveObjectUI", "components": [
        comp("RectTransform"), comp("Animator", controller="MoveObjectUI", states=["Show", {"name": "Hide", "length": 0.25}]), comp("MoveObjectUI")],
        "children": [button("buttonNo"), button("buttonYes"), button("buttonFlip"),
                     ui_part("panelInfo", children=[ui_part("textGem", "Text"), ui_part("textCoin", "Text")])]}


def bridge(map_id, zone, cell, anchor):
    """A bridge on its cell: both looks, the zone-0 cell Amelia must reach and its one path cell."""
    def at(c):
        # children stand relative to the bridge
        return {"name": "cell", "position": [round(a - b, 4) for a, b in zip(centre(c), centre(cell))]}
    bid = f"br_{map_id}_{zone}"
    # its collider takes the player's tap, which opens the bridge's build panel
    return obj(bid, cell, [comp("Bridge", id=bid), comp("BoxCollider2D", size=[1, 0.6], offset=[0, 0.05])], [
        {"name": "unlockedSprite", "components": [comp("SpriteRenderer", sprite=bid + "_open", bounds=[-0.5, -0.25, 1, 0.6])]},
        {"name": "lockedSprite", "components": [comp("SpriteRenderer", sprite=bid + "_closed", bounds=[-0.5, -0.25, 1, 0.6])]},
        {"name": "pathFinderAnchorHolder", "children": [at(anchor)]},
        {"name": "pathWay", "children": [at(cell)]}])


def nearest(cells, to):
    return min(cells, key=lambda c: (abs(c[0] - to[0]) + abs(c[1] - to[1]), c))


def harvest_bubble():
    """The harvest bubble a mineral or loot pile opens over itself, closed until then."""
    def panel(name, label):
        return {"name": name, "children": world_text(label, [0.6, 0.34], [0, 0.02], 0.3)}
    return {"name": "HarvestUI", "active": False,
            "components": [comp("CircleCollider2D", radius=0.6),
                           comp("HarvestMineralUI", spriteBubbleBlue="Gameplay/bubble_blue.png",
                                spriteBubbleRed="Gameplay/bubble_red.png")],
            "children": [{"name": "bg", "components": [comp("SpriteRenderer")]}, panel("unlock", "amount"),
                         panel("lock", "level")]}
# The developer panel: (field, text field object, the button that reads it, its command).
CHEAT_FIELDS = [("inputFieldQuestLevel", "QuestLevel", "GoQuest", "OnClickGoQuest"),
                ("inputFieldGem", "Gem", "SetGem", "OnClickSetGem"),
                ("inputFieldExp", "Exp", "SetExp", "OnClickSetExp"),
                ("inputFieldCoin", "Coin", "SetCoin", "OnClickSetCoin"),
                ("inputFieldItem", "Item", "AddItem", "OnClickAddItem"),
                ("inputFieldMapClear", "MapClear", "ClearMap", "OnClearMapData")]
CHEAT_BUTTONS = [("MapReset", "OnClickGoMapReset"), ("DisableTut", "DisableTut"),
                 ("DisableTutSplash", "DisableTutSplash"), ("EnableTut", "EnableTut"),
                 ("SetInventory", "OnClickSetInventory"), ("ResetInventory", "OnClickResetInventory"),
                 ("FullEnergy", "OnClickSetFullEnergy"), ("TestAds", "OnClickTestAds"),
                 ("DeviceTime", "OnClickTestDeviceTime")]
CHEAT_HOURS = [1, 5, 24]
CHEAT_MASKS = ["Default", "Water", "UI", "Background", "Cloud", "Mineral"]


def cheat_panel():
    """The island scenes' UI: a canvas holding the developer panel, which hides itself on non-testers, and
    the rating prompt after the listed quests."""
    def button(name, command, argument=None):
        fields = {"command": command}
        if argument is not None:
            fields["argument"] = str(argument)
        return {"name": name, "components": [comp("Button"), comp("CheatCommandButton", **fields)]}

    children = []
    for _field, field_obj, button_obj, command in CHEAT_FIELDS:
        children += [{"name": field_obj, "components": [comp("InputField")]}, button(button_obj, command)]
    children += [button(name, command) for name, command in CHEAT_BUTTONS]
    children += [button(f"AddTime{h}", "OnClickAddTime", h) for h in CHEAT_HOURS]
    children += [button(f"Culling{m}", "OnClickCulling", m) for m in CHEAT_MASKS]
    children.append({"name": "TimeSourceStatus", "components": [comp("Text")]})
    fields = {f: o for f, o, _b, _c in CHEAT_FIELDS}
    fields["textTimeSourceStatus"] = "TimeSourceStatus"
    fields["currentMasks"] = CHEAT_MASKS
    panel = {"name": "CheatPanel", "components": [comp("CheatButton", **fields)], "children": children}
    rate_us = {"name": "RateUsController", "components": [comp("RateUsController")]}
    # Behind every canvas of the game (the UI root, the dialogs, the tutorials): a tester's panel never
    # takes a touch meant for the player's controls or a popup.
    return {"name": "IslandUI", "tag": "UI",
            "components": [comp("RectTransform", sizeDelta=REFERENCE), comp("Canvas", sortingOrder=DEV_CANVAS_ORDER),
                           comp("CanvasScaler", referenceResolution=REFERENCE)],
            "children": [panel, test_user_data_loader(), rate_us]}


DEV_CANVAS_ORDER = PANEL_CANVAS_ORDER - 1
# Under the top row's middle, below the visitor's name and follow buttons and clear of the side columns
# on the narrowest canvas (942 units).
LOADER_PLACES = {
    "TestUserDataLoader": (TOP, [0, -380], [560, 150], {"Image": {"color": PLATE, "raycastTarget": False}}),
    "TestUserDataLoader/UserId": (CENTRE, [-95, 30], [350, 70], {"Image": {"color": ROW_PLATE}}),
    "TestUserDataLoader/UserId/hint": (CENTRE, [0, 0], [330, 60]),
    "TestUserDataLoader/Load": (CENTRE, [190, 30], [150, 70], {"Image": {"color": [0.16, 0.45, 0.25, 1]}}),
    "TestUserDataLoader/Load/label": (CENTRE, [0, 0], [150, 70]),
    "TestUserDataLoader/Status": (CENTRE, [0, -40], [540, 50]),
}


def test_user_data_loader():
    """The developer panel that loads another player's cloud save by user id, beside the cheat panel."""
    fields = {"firebaseUserIdInput": "UserId", "loadDataButton": "Load", "statusText": "Status"}
    def label(text, size):
        return ui_part("label" if text == "Load" else "hint",
                       comp("Text", text=text, fontSize=size, raycastTarget=False))
    loader = ui_part("TestUserDataLoader", "Image", comp("TestUserDataLoader", **fields), children=[
        ui_part("UserId", "Image", "InputField", children=[label("Player id", 26)]),
        ui_part("Load", "Image", "Button", children=[label("Load", 30)]),
        ui_part("Status", comp("Text", fontSize=24, raycastTarget=False))])
    holder = {"name": "IslandUI", "components": [comp("RectTransform", sizeDelta=REFERENCE)], "children": [loader]}
    return lay_out(holder, LOADER_PLACES, stretch_root=False)["children"][0]


# Each building's kind is its component type; a building not listed has no kind of its own.
BUILDING_KINDS = {
    "CookingBuilding": ["b_0_11"],
    "CraftingBuilding": ["b_0_3", "b_0_4", "b_0_8", "b_0_18", "b_121", "b_1_1"],
    "SalvageBuilding": ["b_17"],
    "EnergyBuilding": ["b_0_10", "b_15", "b_1_2"],
    "OrderBoardBuilding": ["b_0_12"],
    "SkyTradeBuilding": ["b_0_13"],
    "FishingBuilding": ["b_0_17", "b_1_4"],
    "StorageBuilding": ["b_0_9"],
    "NonFunctionalBuilding": ["b_0_2", "b_1_3"],
    "WishingBuilding": ["b_2"],
    "Obstacle": ["b_504"],
    "FishStallBuilding": ["b_0_19"],
    "EnergyTradeBuilding": ["b_0_20"],
    "SingleRewardBuilding": ["b_0_21"],
    "DecorBuilding": ["b_0_22"],
}
KIND_OF = {b: kind for kind, ids in BUILDING_KINDS.items() for b in ids}


# How each mineral is worked (the harvester's pose); the others are mined.
HARVEST_ANIMATION = {"r_007": "Chop", "r_015": "Chop", "r_102": "Chop", "r_104": "Chop", "r_013": "Dig"}
# Where the characters stand before the island places them, and the rocks nobody can harvest.
CHARACTER_START = {0: [0, 0.25, 0], 1: [2.0, -2.75, 0]}
CHARACTERS = {0: [("Amelia", 0), ("Reze", 1), ("Frank", 2), ("Cupid", 4)],
              1: [("Amelia", 0), ("Reze", 1), ("Frank", 2), ("Cupid", 4), ("Grayson", 3)]}
ROCKS = {0: [("nh_rock_0", [-2.5, 2.0, 0])], 1: []}


def name_tag(name):
    """A character's name over her head, on its strip."""
    backing, label = world_text("nameTag", [0.9, 0.28], [0, 0.98], 0.24)
    label["components"][1]["fields"]["text"] = name
    return [backing, label]


def characters(map_id):
    def one(name, number):
        type_ = "CharacterGrayson" if name == "Grayson" else "Character"
        return {"name": name, "position": CHARACTER_START[map_id],
                "components": [comp(type_, characterName=number, walkSpeed=2, runSpeed=4,
                                    touchClip="sfx_character_touch"),
                               comp("CircleCollider2D", radius=0.25, offset=[0, 0.3])],  # meets the quest zones
                # the body's picture turns with it as the character faces left or right
                "children": [{"name": "body", "components": [comp("Animator", controller="Character"), comp("MecanimAnimationController"),
                                                             comp("SpriteRenderer", sprite=f"character_{name}",
                                                                  bounds=[-0.3, 0, 0.6, 0.8])],
                              "children": [{"name": "shadow", "components": [comp("SpriteRenderer")]}]},
                             *name_tag(name)]}
    return {"name": "Characters",
            "components": [comp("CharacterController", fxTap="fx_tap", clickGroundClip="sfx_tap_ground")],
            "children": [one(n, k) for n, k in CHARACTERS[map_id]]}


def mineral_kind(rid, **fields):
    """The component of a resource: chests and bomb resources have their own kinds."""
    if rid in CHESTS:
        return comp("MineralChest", id=rid, **fields)
    if rid in BOMB_RESOURCES:
        return comp("MineralBomb", id=rid, packId=BOMB_RESOURCES[rid], **fields)
    if rid in FIXED_CRATES:
        reward, amount, sale = FIXED_CRATES[rid]
        return comp("MineralSupplyManual", id=rid, rewardId=reward, amount=amount, sale=sale, **fields)
    if rid in QUEST_CRATES:
        return comp("MineralSupply", id=rid, **fields)
    return comp("Mineral", id=rid, **fields)


def bomb_texts():
    return [{"name": n, "components": [comp("Text")]} for n in ("textCountDown", "textGemOrigin", "textGemReal")]


def extra_parts(rid):
    """The labels of the resources that show a count or a price."""
    if rid in BOMB_RESOURCES:
        return bomb_texts()
    if rid in FIXED_CRATES:
        return [{"name": "textReward", "components": [comp("Text")]},
                {"name": "textOriginPrice", "components": [comp("Text")]},
                {"name": "icon", "components": [comp("Image")]}]
    if rid in QUEST_CRATES:
        return [{"name": "textSale", "components": [comp("Text")]},
                {"name": "textReward", "components": [comp("Text")]},
                {"name": "iconTool", "components": [comp("SpriteRenderer")]}]
    return []


def bomb_template(bid):
    """A placed bomb from the bomb panel: its picture with the "Activate_" and "Explode" states, and its count.
    Its collider on the bomb itself takes the finger that drags it to its cell."""
    return {"name": bid, "components": [comp("Bomb", id=bid, explodeClip="sfx_bomb_fuse", avatar="avatarHolder/avatar"),
                                        picture_collider(0.6)],
            "children": [{"name": "avatarHolder", "children": [
                {"name": "avatar", "components": [comp("SpriteRenderer", sprite=bid, bounds=[-0.5, -0.25, 1, 1.1]),
                                                  comp("Animator", controller="Bomb", states=["Idle", "Activate_" + bid, "Explode"])]}]},
                {"name": "textCountDown", "active": False, "components": [comp("Text")]}]}


def ad_mineral(rid, zone, cell):
    """An ad-gated mineral standing in a zone, its reward shown on it as its template shows it."""
    return obj(f"{rid}_ads_{zone}", cell, [mineral_kind(rid), comp("MineralAds", adsName=AD_MINERAL, textReward="reward")],
               [avatar(rid, 0.1), ad_reward_label(), harvest_bubble()])


def ad_reward_label():
    return {"name": "reward", "position": [0, 0.85, -1], "components": [comp("RectTransform", sizeDelta=[0.8, 0.3]),
                                                                          comp("Text", fontSize=0.26, raycastTarget=False)]}


def mineral_template(rid):
    fields = dict(mainCharacter=0, harvestAnimation=HARVEST_ANIMATION.get(rid, "Mine"),
                  clickClip="sfx_tap_resource", startHarvestClip="sfx_harvest_hit",
                  finishHarvestClip="sfx_harvest_done", fxHarvest="fx_harvest")
    components = [mineral_kind(rid, **fields)]
    children = [avatar(rid, 0.1)] + extra_parts(rid)
    if rid in AD_MINERALS.get(0, []) + AD_MINERALS.get(1, []):
        components.append(comp("MineralAds", adsName=AD_MINERAL, textReward="reward"))
        children.append(ad_reward_label())
    return {"name": rid, "components": components, "children": children + [harvest_bubble()]}


def picture_collider(rise):
    """The collider over the picture's box: a tap on the picture reaches the object through it."""
    height = 0.5 + rise
    return comp("BoxCollider2D", size=[1, height], offset=[0, -0.25 + height / 2])


def avatar(key, rise, collider=True):
    """The drawn part of a one-cell object: its picture over the cell's diamond, `rise` units tall above it.
    With no art shipped, the window front-end draws the picture's key as a placeholder box."""
    picture = comp("SpriteRenderer", sprite=key, bounds=[-0.5, -0.25, 1, 0.5 + rise])
    return {"name": "avatar", "components": [picture] + ([picture_collider(rise)] if collider else [])}


def avatar_holder(key, rise=0.75):
    """The lifted part of a movable object. Its collider sits on the object itself, not on the picture:
    the press and hold that lifts the object is sent to the collider's own object."""
    return {"name": "avatarHolder", "children": [avatar(key, rise, collider=False)]}


def movable(kind, key, rise=0.75):
    """A movable object's components and children: its kind, the collider, the lifted picture."""
    return [kind, picture_collider(rise)], [avatar_holder(key, rise)]


# How tall the pictures of the other tappable map objects stand over their cell.
PLOT_RISE, TREE_RISE, ANIMAL_RISE, LOOT_RISE, DECOR_RISE = 0, 0.75, 0.3, 0.1, 0.4


def detail_panel(name, rise, boost, parts):
    """The bubble over a producer while it grows: its labels, the gem skip and, when it has one, the boost
    (fertilizer or protein) as buttons the tap reaches before the producer."""
    def button(button_name, press, x):
        return {"name": button_name, "position": [x, 0, -1],
                "components": [comp("SpriteRenderer", sprite=f"Gameplay/{button_name}", bounds=[-0.2, -0.2, 0.4, 0.4]),
                               comp("CircleCollider2D", radius=0.2), comp("DetailButton", press=press)]}
    children = [{"name": n, "components": [comp(t)]} for n, t in parts]
    children.append(button("btnSkip", "skip", -0.3))
    if boost:
        children.append(button(f"btn_{boost}", "boost", 0.3))
    return {"name": name, "active": False, "position": [0, 0.75 + rise, -1], "children": children}


def detail_fields(panel_field, name, parts):
    """The producer's fields that find its bubble and the bubble's labels; without them a tap on it opens
    nothing."""
    return {panel_field: name, **{part: f"{name}/{part}" for part, _ in parts}}


def plot():
    """A crop plot: its picture and the detail bubble with the crop's name, time, skip and fertilizer."""
    parts = [("textTimePlant", "Text"), ("textGemComplete", "Text"), ("textAmountFertilizer", "Text"),
             ("textNamePlant", "Text"), ("iconGem", "SpriteRenderer")]
    components, children = movable(comp("Farm", **detail_fields("plantDetailPanel", "detailPanel", parts)), PLOT_ID, PLOT_RISE)
    return components, children + [detail_panel("detailPanel", PLOT_RISE, "fertilizer", parts)]


def decoration(d, **fields):
    """A decoration's components and children; a welcome sign carries the player's name."""
    if d in DECOR_CATEGORIES:
        fields["decorCategory"] = DECOR_CATEGORIES[d]
    children = []
    if DECOR_CATEGORIES.get(d) == 2:
        fields["textName"] = "textName"
        children.append({"name": "textName", "active": False, "position": [0, 0.9, -1], "components": [comp("Text")]})
    components, picture = movable(comp("Decoration", id=d, **fields), d, DECOR_RISE)
    return components, picture + children


def building_kind(b):
    return KIND_OF.get(b, "BuildingObject")


# The collect bubbles over a crafting or salvage building: one per queue position (the queue holds at
# most four), in a row on a canvas over the building's picture.
QUEUE_BUBBLES = {"CraftingBuilding": "HarvestTool", "SalvageBuilding": "SalvageHarvestTool"}
QUEUE_LENGTH = 4
# The buildings a character walks up to and works at open only while a character can reach them.
WORKED_KINDS = {"CraftingBuilding", "CookingBuilding", "SalvageBuilding", "FishingBuilding"}
CRAFTING_CLIP = "sfx_crafting"  # the working sound of a worked building's panel


def world_part(name, size, at, *graphics):
    """A picture or a text over a map object; its rectangle and text size are in world units."""
    return {"name": name, "position": [at[0], at[1], 0],
            "components": [comp("RectTransform", sizeDelta=size)] + [g for g in graphics]}


WORLD_TEXT_BACKING = [0.1, 0.1, 0.14, 0.75]


def world_text(name, size, at, font_size):
    """A text on a dark strip of its own size, legible over any ground."""
    return [world_part(name + "Backing", size, at, comp("Image", color=WORLD_TEXT_BACKING, raycastTarget=False)),
            world_part(name, size, at, comp("Text", fontSize=font_size, raycastTarget=False))]


def collect_bubble(type_, name, x):
    icon = comp("Image", raycastTarget=False)
    # Only the entry under way counts down, so its time may spread over its neighbours' room.
    active = {"name": "PanelActive", "children": [world_part("Icon", [0.42, 0.42], [0, 0.1], icon),
                                                   *world_text("TextTime", [1.3, 0.3], [0, -0.3], 0.26)]}
    complete = {"name": "PanelComplete", "children": [world_part("Icon", [0.42, 0.42], [0, 0], icon)]}
    return {"name": name, "active": False, "position": [x, 0, -1],
            "components": [comp("CircleCollider2D", radius=0.2), comp(type_, harvestClip="harvest_tool")],
            "children": [active, complete]}


def building(b, position=None):
    """A building's object: its kind with its id, its picture, and a queue building's bubbles."""
    fields = {"id": b}
    if building_kind(b) in WORKED_KINDS:
        fields["needPathExist"] = True
        fields["craftingClip"] = CRAFTING_CLIP
    children = [avatar_holder(b)]
    bubble = QUEUE_BUBBLES.get(building_kind(b))
    if bubble:
        names = [f"bubble{i}" for i in range(QUEUE_LENGTH)]
        fields.update(canvas="canvas", listHarvest=[f"canvas/{n}" for n in names])
        children.append({"name": "canvas", "position": [0, 1.2, 0],
                         "children": [collect_bubble(bubble, n, round((i - 1.5) * 0.45, 3)) for i, n in enumerate(names)]})
    if building_kind(b) == "SingleRewardBuilding":
        fields["buttonCollect"] = "buttonCollect"
        children.append({"name": "buttonCollect", "active": False, "position": [0, 1.2, -1],
                         "components": [comp("SpriteRenderer", sprite="Gameplay/collect")]})
    o = {"name": b} if position is None else {"name": b, "position": position}
    o.update(components=[comp(building_kind(b), **fields), picture_collider(0.75)], children=children)
    return o


TRADE_BOAT = "os_1"


def trade_boat_unlock_level():
    """The boat docks from the level of the first quest that asks for deliveries to it."""
    levels = []
    for name in sorted(os.listdir(os.path.join(ROOT, "Config"))):
        if name.startswith("ConfigQuests_"):
            levels += [q["unlockLevel"] for q in load(f"Config/{name}")
                       if any(r["id"] == TRADE_BOAT for r in q.get("requirement", []))]
    return min(levels)


def trade_boat(position):
    """The trade boat: docked, with its tick, or away, with its countdown; each face takes the tap."""
    docked = {"name": "boat", "components": [comp("CircleCollider2D", radius=0.6)],
              "children": [avatar(TRADE_BOAT, 0.5), {"name": "tick", "active": False,
                                                     "components": [comp("SpriteRenderer", sprite="tick")]}]}
    away = {"name": "boatAway", "active": False, "components": [comp("CircleCollider2D", radius=0.4)],
            "children": [avatar(TRADE_BOAT + "_away", 0.4, collider=False), *world_text("countDown", [1.0, 0.34], [0, 0.8], 0.28)]}
    return {"name": TRADE_BOAT, "position": position,
            "components": [comp("OrderSourceObject", id=TRADE_BOAT, unlockLevel=trade_boat_unlock_level(),
                                sourceObject="boat", sourceInactiveObject="boatAway", tickIcon="boat/tick",
                                textCountDown="boatAway/countDown")],
            "children": [docked, away]}


def island(map_id, buildings):
    table = load(f"MAPCONFIG_{map_id}.json")
    zones = {z["zoneId"]: [(c["x"], c["y"]) for c in z["positionsWithin"]] for z in table["zones"]}
    anchors = [(a["x"], a["y"]) for a in table.get("pathFinderAnchors", [])]
    pick = Picker(zones, anchors)
    all_cells = {c for cells in zones.values() for c in cells}

    tiles = [{"cell": [x, y], "tile": "buildable"} for (x, y) in sorted(all_cells)]
    scene_buildings = [building(b, centre(pick.take(0))) for b in buildings if b not in LATE_BUILDINGS[map_id]]
    plots = [obj(f"Plot{i}", pick.take(0), *plot()) for i in range(PLOTS[map_id])]
    minerals = []
    placed = {}  # the first cell of each mineral kind, which the tutorials name
    ends = {}  # where each zone's minerals end in the list
    for zone, ids in MINERALS[map_id].items():
        for i, rid in enumerate(ids + EXTRA_MINERALS[map_id].get(zone, [])):
            cell = pick.take(zone)
            placed.setdefault(rid, cell)
            minerals.append(obj(f"{rid}_{zone}_{i}", cell, [mineral_kind(rid)],
                                [avatar(rid, 0.1)] + extra_parts(rid) + [harvest_bubble()]))
        ends[zone] = len(minerals)
    gated = DECOR_AREAS[map_id]
    for zone in [z for z in sorted(zones)[1:] if z not in gated] or [0]:
        for rid in AD_MINERALS[map_id]:
            minerals.append(ad_mineral(rid, zone, pick.take(zone)))
    rocks = [{"name": n, "position": p, "components": [comp("NonHarvestableMineral")]} for n, p in ROCKS[map_id]]
    bridges = []
    for z in sorted(zones):
        if z != 0 and z not in gated:
            cell = pick.take(z)
            # the landing-zone cell Amelia walks to before she builds it stays free of later objects
            anchor = nearest([c for c in zones[0] if c not in pick.taken], cell)
            pick.taken.add(anchor)
            bridges.append(bridge(map_id, z, cell, anchor))
    decorations = [obj(f"{d}_001", pick.take(0), *decoration(d, currentID=f"{d}_001")) for d in DECORATIONS[map_id]]
    order_sources = [{"name": "os_0", "position": centre(pick.take(0))}, trade_boat(centre(pick.take(0)))]
    # with a wider ring, so that the landing zone stays open to walkers
    scene_buildings += [building(b, centre(pick.take(0, LATE_RING))) for b in LATE_BUILDINGS[map_id]]
    # listed with their zone's own, ahead of the closed zones': a search by name finds an open one first
    def add_minerals(table, tag, ring):
        nonlocal ends
        for zone, ids in table[map_id].items():
            more = [obj(f"{rid}_{zone}_{tag}{i}", pick.take(zone, ring), [mineral_kind(rid)],
                        [avatar(rid, 0.1)] + extra_parts(rid) + [harvest_bubble()]) for i, rid in enumerate(ids)]
            minerals[ends[zone]:ends[zone]] = more
            ends = {z: e + len(more) if e >= ends[zone] and z != zone else e for z, e in ends.items()}
    add_minerals(MORE_MINERALS, "more", 1)
    decorations += [obj(f"{d}_001", pick.take(0, LATE_RING), *decoration(d, currentID=f"{d}_001"))
                    for d in MORE_DECORATIONS[map_id]]
    add_minerals(LAST_MINERALS, "last", 1)
    if map_id in WHEEL_BUILDING:
        scene_buildings.append(dict(wheel_button(WHEEL_BUILDING[map_id]), position=centre(pick.take(0, LATE_RING))))
    # placed last, so that the cells handed out before stay as they were, and listed first: a search by
    # name finds the one a player can reach
    landing = [ad_mineral(rid, 0, pick.take(0, LATE_RING)) for rid in LANDING_AD_MINERALS[map_id]]
    minerals[0:0] = landing
    ends = {z: e + len(landing) for z, e in ends.items()}
    areas = []
    for zone, (gate, gate_id, inside) in gated.items():
        at = nearest([c for c in zones[0] if c not in pick.taken], anchors[zone])
        pick.taken.add(at)
        names = [f"{d}_{100 * map_id + i + 2:03d}" for i, d in enumerate(inside)]
        decorations.append(obj(gate_id, at, *decoration(gate, currentID=gate_id)))
        decorations += [obj(n, pick.take(zone), *decoration(d, currentID=n)) for n, d in zip(names, inside)]
        areas.append({"name": f"DecorArea_{zone}",
                      "components": [comp("DecorArea", zoneId=zone, gate=gate_id, decorations=names)]})
    add_minerals(ROAD_MINERALS, "road", 1)

    # A cloud on every cell of the zones that start closed, and a ring of sea clouds outside every zone.
    clouds = []
    for zone in sorted(zones):
        if zone == 0 or zone in gated:
            continue
        for (x, y) in sorted(zones[zone]):
            clouds.append(obj(f"cloud_{x}_{y}", (x, y), [comp("Cloud", id=f"cloud_{x}_{y}"), FOG]))
    xs = [c[0] for c in all_cells]
    ys = [c[1] for c in all_cells]
    sea = [(x, max(ys) + 2) for x in range(min(xs), max(xs) + 1)][:OUTSIDE_CLOUDS]
    for (x, y) in sea:
        clouds.append(obj(f"sea_cloud_{x}_{y}", (x, y), [comp("Cloud", id=f"sea_cloud_{x}_{y}", isBuildableCloud=False)]))

    grid = {
        "name": "Grid",
        "components": [
            comp("GridLayout"),
            comp("GridBuildSystem", buildableTileMap="Buildable", tempTileMap="Temp", prefabTileMap="Prefab",
                 decorationTileMap="Decoration", cloudTileMap="Cloud", roadTileMap="Road",
                 secondaryMineralTileMap="SecondaryMineral", baseBuilding="baseBuilding", baseFarm="baseFarm",
                 buildableTile="buildable", roadTile="road", greenTile="green", redTile="red"),
            comp("IsometricPathFinding"),
            comp("BuildingManager"),
        ],
        "children": [
            layer("Buildable", tiles=tiles), layer("Temp"), layer("Road"), layer("SecondaryMineral"),
            layer("Prefab", minerals + rocks + bridges), layer("Decoration", decorations), layer("Cloud", clouds),
            {"name": "baseBuilding", "children": scene_buildings},
            {"name": "baseFarm", "children": plots},
            {"name": "OrderSources", "children": order_sources},
        ],
    }
    # The characters come before the grid: among colliders at one depth the earlier takes a touch, and a
    # character stands in front of the buildings and plots she walks past.
    objects = [
        main_camera(map_id),
        characters(map_id),
        grid,
        *whale_objects(map_id),
        dict({"name": "MapManager", "components": [comp("MapManager", musicClip=MUSIC[map_id])]}, **({"children": areas} if areas else {})),
        {"name": "CloudManager", "components": [comp("CloudManager")]},
        {"name": "TouchGridController", "components": [comp("TouchGridController")]},
    ] + world_widgets(map_id) + [
        *with_build_shop_badge(with_side_quest_icons(with_ad_buttons(with_offers(with_sickle_control(with_growth_pack_icon(with_friend_icon(ui_root()))))))),
        dialog_panel(),
        tutorial_controller(map_id, placed),
        cloud_cover(),
        cheat_panel(),
    ]
    write(f"scenes/MAP_{map_id}.json", {"objects": objects}, compact=True)


def animal_template(animal_id):
    """An animal that strolls: its front and back views, each shown, hidden and mirrored whole."""
    def view(name):
        return {"name": name, "components": avatar(animal_id, ANIMAL_RISE, collider=False)["components"] + [
            comp("Animator", controller="Animal", states=["Idle", "Touch", "Walk", "Eat"]), comp("MecanimAnimationController")]}
    grow = [("textTimeHarvest", "Text"), ("textGemComplete", "Text"), ("iconGem", "SpriteRenderer")]
    hungry = [("textAmountFood", "Text")]
    fields = {**detail_fields("panelGrow", "panelGrow", grow), **detail_fields("panelHungry", "panelHungry", hungry)}
    return {"name": animal_id, "components": [comp("Animal", id=animal_id, canWandering=True, **fields),
                                              picture_collider(ANIMAL_RISE)],
            "children": [{"name": "avatarHolder", "children": [view("front"), view("back")]},
                         detail_panel("panelGrow", ANIMAL_RISE, "protein", grow),
                         dict(detail_panel("panelHungry", ANIMAL_RISE, None, hungry), active=False)]}


def templates():
    def one(key, type_, **fields):
        write(f"templates/{key}.json", {"name": key, "components": [comp(type_, **fields)]})

    buildings = sorted({r["id"] for r in load("Config/ConfigBuildings.json")})
    for b in buildings:
        if b != PLOT_ID:
            write(f"templates/{b}.json", building(b))
    components, children = plot()
    write(f"templates/{PLOT_ID}.json", {"name": PLOT_ID, "components": components, "children": children})
    for a in sorted({r["id"] for r in load("Config/ConfigAnimals.json")}):
        write(f"templates/{a}.json", animal_template(a))
    for t in sorted({r["id"] for r in load("Config/ConfigTrees.json")}):
        parts = [("textName", "Text"), ("textCountDown", "Text"), ("textGem", "Text"),
                 ("textAmountFertilizer", "Text"), ("iconGem", "SpriteRenderer")]
        components, children = movable(comp("Tree", id=t, **detail_fields("energyCountDownPanel", "countDownPanel", parts)),
                                       t, TREE_RISE)
        write(f"templates/{t}.json", {"name": t, "components": components,
                                      "children": children + [detail_panel("countDownPanel", TREE_RISE, "fertilizer", parts)]})
    for d in sorted({r["id"] for r in load("Config/ConfigDecorations.json")}):
        components, children = decoration(d)
        write(f"templates/{d}.json", {"name": d, "components": components, "children": children})
    for rid in sorted({r["id"] for r in load("Config/ConfigResources.json")} - set(LOOT_IDS)):
        write(f"templates/{rid}.json", mineral_template(rid))
    for loot in LOOT_IDS:
        write(f"templates/{loot}.json", {"name": loot, "components": [
            comp("Loot", id=loot, isObstacle=True, harvestAnimation="Pick", fxHarvest="fx_harvest",
                 startHarvestClip="sfx_harvest_hit", finishHarvestClip="sfx_harvest_done"),
            comp("Animator", controller="Appear", states=["Appear"])],
            "children": [avatar(loot, LOOT_RISE), harvest_bubble()]})
    for bid in sorted(p["id"] for p in load("Config/ConfigEnergyPacks.json") if p["id"].startswith("bomb_")):
        write(f"templates/{bid}.json", bomb_template(bid))
    # the pooled effects the characters' ground tap and the harvests play, each its particles' length
    for fx, seconds in EFFECTS.items():
        write(f"templates/{fx}.json", {"name": fx, "components": [comp("ParticleSystem", duration=seconds)]})
    write("templates/Notify.json", {"name": "Notify", "active": False, "components": [
        comp("RectTransform"), comp("CanvasGroup"), comp("Notify", appearClip="sfx_notify")],
        "children": [notify_panel()]})
    write("templates/LevelupUI.json", lay_out(levelup_template(), LEVELUP_PLACES))
    write("templates/MapPopup.json", lay_out(map_popup_template(), map_places()))
    write("templates/MapCompletePanel.json", lay_out(map_complete_template(), MAP_COMPLETE_PLACES))
    write("templates/ResourceMissingMultiple.json", lay_out(resource_missing_multiple_template(), RESOURCE_MISSING_PLACES))
    write("templates/InventoryUI.json", lay_out(inventory_template(), INVENTORY_PLACES))
    write("templates/GrowthPackPanel.json", lay_out(growth_pack_template(), GROWTH_PACK_PLACES))
    for panel in BANK_PANELS:
        write(f"templates/{panel}.json", bank_panel_template(panel))
    write("templates/ChainPackPanel.json", chain_pack_panel_template())
    write("templates/PirateWheel.json", pirate_wheel_template())
    write("templates/SideQuestPanel.json", lay_out(side_quest_panel_template(), SIDE_QUEST_PLACES))
    write("templates/SideQuestRewardPanel.json", lay_out(side_quest_reward_panel_template(), SIDE_QUEST_REWARD_PLACES))
    write("templates/SideQuestTut.json", lay_out(side_quest_tut_template(), SIDE_QUEST_TUT_PLACES))
    write("templates/ItemProp.json", {"name": "ItemProp", "components": [comp("RectTransform"), comp("ItemProp")],
                                      "children": [{"name": "icon", "components": [
                                          comp("RectTransform"), comp("Image", raycastTarget=False),
                                          comp("MecanimAnimationController")]}]})
    # Rewards flying to the HUD pass over its buttons: they must let a finger through.
    write("templates/TextNotiProp.json", {"name": "TextNotiProp", "components": [
        comp("RectTransform"), comp("CanvasGroup"), comp("ItemProp")],
        "children": [ui_part("text", comp("Text", raycastTarget=False))]})
    return buildings


def ad_settings():
    doc = load("player_classify_data.json")
    for group in doc["adsSettingsCollection"]:
        if not any(s["adsName"] == AD_MINERAL for s in group["adsSettings"]):
            group["adsSettings"].append({"adsName": AD_MINERAL, "adsQuota": 3, "adsCooldown": 0})
    write("player_classify_data.json", doc)


def square_island(m, minerals, kinds, energy_building, music):
    """An island of one open zone: its minerals in the order its quests mine them (a search by name finds
    the first one standing), its buildings of the given kinds, an ad stone on the landing."""
    for b, kind in kinds.items():
        BUILDING_KINDS[kind].append(b)
        KIND_OF[b] = kind
    MINERALS[m] = {0: minerals}
    AD_MINERALS[m] = []
    LANDING_AD_MINERALS[m] = ["r_006"]
    for table in (EXTRA_MINERALS, MORE_MINERALS, LAST_MINERALS, DECOR_AREAS, ROAD_MINERALS):
        table[m] = {}
    for table in (DECORATIONS, LATE_BUILDINGS, MORE_DECORATIONS, BIRDS, ROCKS):
        table[m] = []
    PLOTS[m] = 0
    MUSIC[m] = music
    MAP_ENERGY_BUILDINGS[m] = energy_building
    TUTORIALS[m] = {"tt_energy": brief(), "tt_battlepass": EVENT_PASS_INTRO}
    CHARACTER_START[m] = centre((0, 0))
    CHARACTERS[m] = [("Amelia", 0), ("Reze", 1), ("Frank", 2), ("Cupid", 4)]
    return m


def temple_isle():
    """Island 2, Temple Isle: jungle vines, temple rubble and fallen statues, a camp and a jade shrine."""
    return square_island(2, ["r_201"] * 4 + ["r_202"] * 3 + ["r_201"] * 2 + ["r_202"] * 4 + ["r_201"] * 4 +
                         ["r_203"] * 5 + ["r_201"] * 5 + ["r_202"] * 3 + ["r_203"] * 6,
                         {"b_2_1": "EnergyBuilding", "b_2_2": "NonFunctionalBuilding"}, "b_2_1", "bgm_island_2")


def misty_atoll():
    """Island 3, Misty Atoll: mist reeds, coral boulders and pearl clams, a lighthouse and a tide mill."""
    return square_island(3, ["r_301"] * 4 + ["r_302"] * 4 + ["r_303"] * 5 + ["r_301"] * 2 + ["r_302"] * 3 +
                         ["r_301"] * 4 + ["r_303"] * 6 + ["r_301"] * 5 + ["r_302"] * 4,
                         {"b_3_1": "NonFunctionalBuilding", "b_3_2": "EnergyBuilding"}, "b_3_2", "bgm_island_3")

if __name__ == "__main__":
    ISLANDS += (temple_isle(), misty_atoll())
    all_buildings = templates()
    whale_templates()
    for m in ISLANDS:
        island(m, [b for b in all_buildings if b.startswith(f"b_{m}_") and b != PLOT_ID] +
               [b for b in LATE_BUILDINGS[m] if not b.startswith(f"b_{m}_")])
    ad_settings()
