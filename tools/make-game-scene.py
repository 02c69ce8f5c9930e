#!/usr/bin/env python3
"""Writes assets/scenes/game.json: the first town with its gate, registry and starting
facilities, a locked second land beside it, the goods' models and the item registry.
Every model is made of primitive shapes. Run again after editing; docs/game-scene.md
describes the layout and the stable ids."""
import json
import pathlib

import scene_menus
from scene_output import write_or_check
import shell_world_scene

# ---- palette -----------------------------------------------------------------------------------
GRASS = [0.47, 0.74, 0.33, 1]
GRASS_FAR = [0.36, 0.6, 0.27, 1]
GRASS_LOCKED = [0.42, 0.58, 0.36, 1]
ROAD = [0.9, 0.8, 0.6, 1]
LOT = [0.62, 0.7, 0.42, 1]
WOOD = [0.7, 0.48, 0.28, 1]
WOOD_LIGHT = [0.86, 0.66, 0.42, 1]
WOOD_DARK = [0.5, 0.33, 0.2, 1]
BARK = [0.5, 0.32, 0.18, 1]
LEAVES = [0.26, 0.6, 0.24, 1]
LEAVES_LIGHT = [0.36, 0.7, 0.3, 1]
WHITE = [0.97, 0.96, 0.92, 1]
WHITE_OPAQUE = [1, 1, 1, 1]  # an icon's own colours, untinted
APPLE_RED = [0.88, 0.12, 0.1, 1]
JUICE_YELLOW = [1.0, 0.8, 0.1, 1]
JAM_PURPLE = [0.52, 0.16, 0.58, 1]
CASH_GREEN = [0.3, 0.72, 0.36, 1]
CASH_LIGHT = [0.66, 0.9, 0.6, 1]
STEM = [0.4, 0.25, 0.12, 1]
LEAF = [0.25, 0.65, 0.2, 1]
GOLD = [0.92, 0.72, 0.26, 1]
CREAM = [0.98, 0.93, 0.8, 1]
BIN_GREEN = [0.2, 0.45, 0.32, 1]
BIN_DARK = [0.14, 0.32, 0.23, 1]
STONE = [0.68, 0.68, 0.7, 1]
RED_STRIPE = [0.9, 0.2, 0.16, 1]

KIND_COLOR = {"Apple_Fruit": APPLE_RED, "Apple_Juice": JUICE_YELLOW, "Apple_Jam": JAM_PURPLE}


def r3(v):
    return [round(float(x), 3) for x in v]


def shape(name, primitive, color, pos=(0, 0, 0), scale=(1, 1, 1), rot=None, shadows=True,
          emissive=None):
    """A child object drawn as one primitive."""
    renderer = {"type": "MeshRenderer", "primitive": primitive, "color": color}
    if not shadows:
        renderer["castShadows"] = False
    if emissive:
        renderer["emissive"] = emissive
    o = {"name": name, "position": r3(pos), "scale": r3(scale) if isinstance(scale, (list, tuple))
         else scale, "components": [renderer]}
    if rot:
        o["rotation"] = r3(rot)
    return o


def group(name, pos=(0, 0, 0), children=(), oid=None, rot=None, active=None, components=None,
          static=None, tag=None, scale=None):
    o = {"name": name, "position": r3(pos)}
    if oid:
        o = {"id": oid, **o}
    if rot:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale)
    if active is not None:
        o["active"] = active
    if static is not None:
        o["static"] = static
    if tag:
        o["tag"] = tag
    if components:
        o["components"] = components
    if children:
        o["children"] = list(children)
    return o


def slots(positions, prefix="Slot"):
    """The stack's slot container: the child named "Inventory", slot 0 at the bottom."""
    return group("Inventory", children=[group(f"{prefix}{i}", p) for i, p in enumerate(positions)])


def jiggle(amount=0.12, duration=0.3):
    return {"type": "TweenAnimation", "id": "jiggle", "animationType": "PunchScale",
            "endValue": [amount, amount, amount], "duration": duration, "vibrato": 8,
            "autoPlay": False}


def appear():
    """The appearance animation played when a facility is bought (removed when owned)."""
    return {"type": "TweenAnimation", "id": "pop", "animationType": "Scale",
            "endValue": [0, 0, 0], "from": True, "duration": 0.45, "ease": "OutBack",
            "autoPlay": False}


# ---- goods ---------------------------------------------------------------------------------------
# Models are centred on their origin; the item lifts them by `pivot` so they rest on the slot.
def apple_model():
    return {"name": "Apple", "children": [
        shape("Body", "sphere", APPLE_RED, (0, 0, 0), (0.38, 0.34, 0.38), shadows=False),
        shape("Shine", "sphere", [1, 0.55, 0.5, 1], (-0.08, 0.07, -0.12), (0.1, 0.08, 0.08),
              shadows=False),
        shape("Stem", "cylinder", STEM, (0, 0.2, 0), (0.04, 0.1, 0.04), shadows=False),
        shape("Leaf", "box", LEAF, (0.07, 0.22, 0), (0.13, 0.02, 0.07), rot=(0, 0, -25),
              shadows=False),
    ]}


def juice_model():
    return {"name": "Juice", "children": [
        shape("Bottle", "cylinder", JUICE_YELLOW, (0, -0.07, 0), (0.26, 0.38, 0.26),
              shadows=False),
        shape("Label", "cylinder", [0.3, 0.62, 0.25, 1], (0, -0.08, 0), (0.27, 0.13, 0.27),
              shadows=False),
        shape("Shoulder", "sphere", JUICE_YELLOW, (0, 0.12, 0), (0.26, 0.14, 0.26),
              shadows=False),
        shape("Neck", "cylinder", [1, 0.88, 0.4, 1], (0, 0.2, 0), (0.11, 0.1, 0.11),
              shadows=False),
        shape("Cap", "cylinder", [0.95, 0.35, 0.15, 1], (0, 0.26, 0), (0.13, 0.05, 0.13),
              shadows=False),
    ]}


def jam_model():
    return {"name": "Jam", "children": [
        shape("Jar", "cylinder", JAM_PURPLE, (0, -0.03, 0), (0.34, 0.28, 0.34), shadows=False),
        shape("Label", "cylinder", CREAM, (0, -0.03, 0), (0.35, 0.11, 0.35), shadows=False),
        shape("Lid", "cylinder", GOLD, (0, 0.14, 0), (0.37, 0.07, 0.37), shadows=False),
    ]}


def cash_model():
    return {"name": "Cash", "children": [
        shape("Note", "box", CASH_GREEN, (0, 0, 0), (0.5, 0.05, 0.26), shadows=False),
        shape("Band", "box", CASH_LIGHT, (0, 0.002, 0), (0.16, 0.052, 0.27), shadows=False),
        shape("Seal", "cylinder", [0.2, 0.55, 0.28, 1], (0, 0.004, 0), (0.1, 0.05, 0.1),
              shadows=False),
    ]}


# (kind, model template, sprite, pivot, top, bottom): height = top - bottom stacks the goods.
ITEM_DATA = [
    ("Cash", "CashModel", "Cash", 0.03, 0.06, 0.0),
    ("Apple_Fruit", "AppleModel", "Apple", 0.17, 0.36, 0.0),
    ("Apple_Juice", "JuiceModel", "Juice", 0.26, 0.54, 0.0),
    ("Apple_Jam", "JamModel", "Jam", 0.17, 0.35, 0.0),
]


def item_template():
    """The generic pooled item: the kind's model is made under `gfx`, which also wobbles."""
    return {"name": "Item", "components": [
        {"type": "Item", "gfx": "#gfx", "popTween": "#gfx:TweenAnimation"}],
        "children": [{"id": "gfx", "name": "Gfx", "components": [
            {"type": "TweenAnimation", "id": "pop", "animationType": "PunchScale",
             "endValue": [0.35, 0.35, 0.35], "duration": 0.25, "vibrato": 6,
             "autoPlay": False}]}]}


# ---- facilities ----------------------------------------------------------------------------------
REGISTRY = "#registry"


def facility_components(estate, trigger_center, trigger_size, area_center, area_size):
    """A facility's root: its estate, the trigger actors touch, the area they walk to, the
    wobble and (last, so it is the one removed once owned) the appearance animation. The area
    is a disabled volume whose centre is its offset from the facility, as the estate reads it."""
    estate = {"realEstateManager": REGISTRY, "area": "#area:BoxCollider", **estate}
    return [estate,
            {"type": "BoxCollider", "isTrigger": True, "center": r3(trigger_center),
             "size": r3(trigger_size)},
            jiggle(), appear()], group("Area", oid="area", components=[
                {"type": "BoxCollider", "isTrigger": True, "enabled": False,
                 "center": r3(area_center), "size": r3(area_size)}])


def tree_template():
    comps, area = facility_components(
        {"type": "Manufacturer", "manufactureType": "Apple_Fruit",
         "initialAmount": 3,
         "productionPerSecond": 0.5, "startupTime": 1.0, "receiveType": "Pop",
         "receiveCurve": "easeInOut", "receiveDuration": 0.4},
        (0, 1, 0), (2.0, 2, 2.0), (0, 0, -0.8), (1.2, 0.2, 0.3))
    comps.insert(1, {"type": "NavObstacle", "shape": "Cylinder", "radius": 0.3, "height": 2})
    comps.insert(2, {"type": "BoxCollider", "center": [0, 0.7, 0], "size": [0.5, 1.4, 0.5]})
    # Apples hang on the canopy's front and sides, where the camera sees them.
    hang = [(-0.55, 1.45, -0.85), (0.55, 1.45, -0.85), (0.0, 1.85, -1.05), (-0.95, 2.05, -0.45),
            (0.95, 2.05, -0.45), (0.0, 2.55, -0.85)]
    return group("Tree", tag="RealEstate", components=comps, children=[
        shape("Trunk", "cylinder", BARK, (0, 0.7, 0), (0.32, 1.4, 0.32)),
        shape("Canopy", "sphere", LEAVES, (0, 2.0, 0), (2.1, 1.8, 2.1)),
        shape("CanopyTop", "sphere", LEAVES_LIGHT, (0.35, 2.65, 0.1), (1.3, 1.1, 1.3),
              shadows=False),
        shape("CanopySide", "sphere", LEAVES_LIGHT, (-0.6, 2.35, 0.35), (1.2, 1.0, 1.2),
              shadows=False),
        slots(hang), area])


def stall_template(kind):
    color = KIND_COLOR[kind]
    comps, area = facility_components(
        {"type": "Warehouse", "storageType": kind, "initialAmount": 0},
        (0, 1, -0.4), (2.0, 2, 2.4), (0, 0, -1.2), (1.6, 0.2, 0.4))
    comps.insert(1, {"type": "NavObstacle", "size": [1.8, 1, 1.1], "center": [0, 0.5, 0]})
    comps.insert(2, {"type": "BoxCollider", "center": [0, 0.45, 0], "size": [1.8, 0.9, 1.1]})
    top = 0.88
    spots = [(x, top, z) for z in (-0.22, 0.22) for x in (-0.6, -0.2, 0.2, 0.6)]
    stripes = [shape(f"Stripe{i}", "box", color if i % 2 == 0 else WHITE,
                     (-0.84 + 0.42 * i, 0, 0), (0.42, 0.08, 1.3), shadows=False)
               for i in range(5)]
    return group("Stall", tag="RealEstate", components=comps,
                 children=[
                     shape("Table", "box", WOOD, (0, 0.4, 0), (1.8, 0.8, 1.1)),
                     shape("Top", "box", WOOD_LIGHT, (0, 0.83, 0), (1.9, 0.06, 1.2),
                           shadows=False),
                     shape("Front", "box", color, (0, 0.45, -0.56), (1.6, 0.45, 0.04),
                           shadows=False),
                     shape("PostLeft", "cylinder", WOOD_DARK, (-0.85, 1.5, 0.5),
                           (0.08, 1.4, 0.08), shadows=False),
                     shape("PostRight", "cylinder", WOOD_DARK, (0.85, 1.5, 0.5),
                           (0.08, 1.4, 0.08), shadows=False),
                     group("Awning", (0, 2.2, 0.05), rot=(-12, 0, 0), children=stripes),
                     sign(kind, (0, 2.6, 0.3)),
                     slots(spots), area])


def sign(kind, pos):
    """A large copy of the good above a stall, so its kind reads from the camera."""
    model = {"Apple_Fruit": "AppleModel", "Apple_Juice": "JuiceModel", "Apple_Jam": "JamModel"}
    return {"use": f"${model[kind]}", "name": "Sign", "position": r3(pos), "scale": 1.6}


def dustbin_template():
    """The bin wobbles its body (the root keeps only its appearance animation)."""
    return group("Dustbin", components=[
        {"type": "Dustbin", "pocket": "#pocket", "jiggleTween": "#body:TweenAnimation"},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [1.4, 2, 1.4]},
        appear(),
        {"type": "NavObstacle", "shape": "Cylinder", "radius": 0.45, "height": 1.1},
        {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [0.8, 1, 0.8]}], children=[
        group("Body", oid="body", components=[jiggle(0.15)], children=[
        shape("Bin", "cylinder", BIN_GREEN, (0, 0.48, 0), (0.8, 0.96, 0.8)),
        shape("Rim", "cylinder", BIN_DARK, (0, 0.98, 0), (0.88, 0.08, 0.88), shadows=False),
        shape("Lid", "cylinder", BIN_GREEN, (0, 1.06, 0.02), (0.84, 0.06, 0.84), rot=(-8, 0, 0),
              shadows=False),
        shape("Handle", "box", BIN_DARK, (0, 1.14, 0), (0.3, 0.06, 0.08), shadows=False),
        shape("Mark", "cylinder", WHITE, (0, 0.55, -0.405), (0.32, 0.02, 0.32),
              rot=(90, 0, 0), shadows=False)]),
        group("Pocket", (0, 1.0, 0), oid="pocket")])


# ---- factories -----------------------------------------------------------------------------------
# (product, apples a cycle, products a cycle, working seconds): juice and jam add to an apple's
# worth; jam takes longer.
RECIPES = {"Apple_Juice": (1, 1, 2.0), "Apple_Jam": (1, 1, 3.0)}
MACHINE = {"Apple_Juice": JUICE_YELLOW, "Apple_Jam": JAM_PURPLE}


def stock_estate(oid, name, estate, pos, slot_count, color):
    """A factory's hopper (Supplier) or shelf (Stockroom): a small table with a column of
    slots, its own trigger volume and the area workers stand in, in front of it."""
    comps, area = facility_components(
        {"type": estate, "initialAmount": 0}, (0, 1, 0), (1.2, 2, 1.2), (0, 0, -0.8),
        (0.8, 0.2, 0.3))
    comps = comps[:-1]  # the factory appears as one piece: no appearance animation of its own
    area["id"] = f"{oid}Area"
    comps[0]["area"] = f"#{oid}Area:BoxCollider"
    comps.insert(1, {"type": "BoxCollider", "center": [0, 0.35, 0], "size": [0.9, 0.7, 0.7]})
    spots = [(x, 0.72 + 0.38 * (i // 2), 0) for i, x in enumerate([-0.2, 0.2] * (slot_count // 2))]
    return group(name, pos, oid=oid, tag="RealEstate", components=comps, children=[
        shape("Table", "box", WOOD, (0, 0.35, 0), (0.9, 0.7, 0.7)),
        shape("Rim", "box", color, (0, 0.72, 0), (0.95, 0.04, 0.75), shadows=False),
        slots(spots), area])


def factory(oid, product, active):
    """A factory: the machine that turns apples into its product, its hopper on the left and
    its shelf on the right, both in front of it where the player and workers reach them."""
    apples, made, seconds = RECIPES[product]
    color = MACHINE[product]
    hopper, shelf = f"{oid}Hopper", f"{oid}Shelf"
    return group(oid[0].upper() + oid[1:], oid=oid, active=active, components=[
        {"type": "Factory",
         "rawMaterials": [{"itemType": "Apple_Fruit", "quantity": apples, "estate": f"#{hopper}"}],
         "manufacturedStock": {"itemType": product, "quantity": made, "estate": f"#{shelf}"},
         "productionDuration": seconds, "productionDelay": 0.5,
         "incomingPosition": f"#{oid}Intake", "outgoinPosition": f"#{oid}Outlet",
         "fetchType": "Jump", "fetchDuration": 0.35, "fetchCurve": "easeInOut",
         "releaseType": "Jump", "releaseDuration": 0.35, "releaseCurve": "easeInOut",
         "anim": f"#{oid}:Animator"},
        {"type": "Animator", "parameters": [{"name": "isWorking", "type": "Bool"}]},
        {"type": "NavObstacle", "size": [2.0, 1.4, 1.2], "center": [0, 0.7, 0.6]},
        {"type": "BoxCollider", "center": [0, 0.7, 0.6], "size": [2.0, 1.4, 1.2]},
        appear()], children=[
        shape("Machine", "box", STONE, (0, 0.7, 0.6), (2.0, 1.4, 1.2)),
        shape("Tank", "cylinder", color, (-0.45, 1.75, 0.6), (0.6, 0.7, 0.6)),
        shape("Chimney", "cylinder", WOOD_DARK, (0.55, 1.8, 0.8), (0.22, 0.8, 0.22)),
        shape("Band", "box", color, (0, 1.0, -0.01), (2.02, 0.18, 1.22), shadows=False),
        group("Intake", (-0.45, 2.1, 0.6), oid=f"{oid}Intake"),
        group("Outlet", (0.6, 0.9, 0.0), oid=f"{oid}Outlet"),
        stock_estate(hopper, "Hopper", "Supplier", (-1.0, 0, -0.75), 6, APPLE_RED),
        stock_estate(shelf, "Shelf", "Stockroom", (1.0, 0, -0.75), 6, color)])


# ---- town 1 --------------------------------------------------------------------------------------
# The inner columns fill first, so the starting facilities stand together by the road. Trigger
# volumes never overlap (a player standing between two places deals with both), and the
# dustbin stands out of a player's reach of every other place, so nothing flows into it.
TREES = [(-2.5, -6.5), (-2.5, -4.0), (-4.6, -6.5), (-4.6, -4.0),
         (-2.5, -1.5), (-4.6, -1.5), (-2.5, 1.0), (-4.6, 1.0)]
STALL_ROWS = [-6.5, -4.0, -1.5, 1.0, 3.5, 6.0]
STALLS = [  # (id, kind, position)
    ("appleStall0", "Apple_Fruit", (2.5, STALL_ROWS[0])),
    ("juiceStall0", "Apple_Juice", (2.5, STALL_ROWS[1])),
    ("appleStall1", "Apple_Fruit", (4.7, STALL_ROWS[0])),
    ("juiceStall1", "Apple_Juice", (4.7, STALL_ROWS[1])),
    ("appleStall2", "Apple_Fruit", (2.5, STALL_ROWS[2])),
    ("juiceStall2", "Apple_Juice", (4.7, STALL_ROWS[2])),
    ("appleStall3", "Apple_Fruit", (2.5, STALL_ROWS[3])),
    ("juiceStall3", "Apple_Juice", (4.7, STALL_ROWS[3])),
    ("appleStall4", "Apple_Fruit", (2.5, STALL_ROWS[4])),
    ("jamStall0", "Apple_Jam", (4.7, STALL_ROWS[4])),
    ("jamStall1", "Apple_Jam", (2.5, STALL_ROWS[5])),
    ("jamStall2", "Apple_Jam", (4.7, STALL_ROWS[5])),
]
FACTORY_LOTS = [("juiceFactory0", "Apple_Juice", (-3.6, 3.6)),
                ("juiceFactory1", "Apple_Juice", (-3.6, 7.1)),
                ("jamFactory0", "Apple_Jam", (-3.6, 10.6)), ("jamFactory1", "Apple_Jam", (3.6, 11.9))]
COUNTER_POS = (1.5, 8.6)
DUSTBIN_POS = (0.0, -9.6)
# The town owns only goods it can restock: apples. Juice and jam come with their factories.
OWNED = {"tree0": 4, "tree1": 4, "appleStall0": 6, "dustbin": 0}

TOWN_X = (-6.2, 6.2)      # fence lines
TOWN_Z = (-10.5, 17.5)
CROSS_Z = 14.6            # the road toward the neighbouring lands
GATE_Z = TOWN_Z[1]
ENTRANCE_Z = 20.6


def lot(pos, size):
    return shape("Lot", "plane", LOT, (pos[0], 0.012, pos[1]), (size[0] / 10, 1, size[1] / 10),
                 shadows=False)


def facility_group(oid, pos, facility, *extra):
    children = ([facility] if facility else []) + list(extra)
    if oid in PRICES:
        children.append(comissionaire(oid, pos[0]))
    return group(f"{oid[0].upper()}{oid[1:]}Group", (pos[0], 0, pos[1]), oid=f"{oid}Group",
                 children=children)


STALL_TEMPLATE = {"Apple_Fruit": "AppleStall", "Apple_Juice": "JuiceStall",
                  "Apple_Jam": "JamStall"}


def facility(oid, template, estate, initial):
    """A use of a facility template. Facilities not owned start hidden; the registry shows
    what is bought."""
    o = {"id": oid, "use": f"${template}", "name": oid[0].upper() + oid[1:],
         "active": oid in OWNED}
    if estate:
        o["components"] = [{"type": estate, "initialAmount": initial}]
    return o


def town1_facilities():
    groups, lots = [], []
    for i, (x, z) in enumerate(TREES):
        oid = f"tree{i}"
        t = facility(oid, "Tree", "Manufacturer", OWNED.get(oid, 3))
        groups.append(facility_group(oid, (x, z), t))
        lots.append(lot((x, z), (2.0, 2.0)))
    for oid, kind, (x, z) in STALLS:
        s = facility(oid, STALL_TEMPLATE[kind], "Warehouse", OWNED.get(oid, 0))
        groups.append(facility_group(oid, (x, z), s))
        lots.append(lot((x, z - 0.3), (2.2, 2.0)))
    for oid, product, (x, z) in FACTORY_LOTS:
        groups.append(facility_group(oid, (x, z), factory(oid, product, oid in OWNED)))
        lots.append(lot((x, z), (3.2, 3.0)))
    # The counter stands on its table, `counterTable`, inside the facility group.
    table = group("CounterTable", oid="counterTable", children=[counter()])
    groups.append(facility_group("counter", COUNTER_POS, table, cashier_hirer()))
    lots.append(lot(COUNTER_POS, (3.0, 1.8)))
    groups.append(facility_group("dustbin", DUSTBIN_POS, facility("dustbin", "Dustbin", None, 0)))
    return groups, lots


def properties():
    def point(oid):
        return f"#{oid}Buy" if oid in PRICES else None
    props = [{"property": f"#tree{i}", "comissionaire": point(f"tree{i}"), "key": f"tree{i}",
              "acquired": f"tree{i}" in OWNED} for i in range(len(TREES))]
    props += [{"property": f"#{oid}", "comissionaire": point(oid), "key": oid,
               "acquired": oid in OWNED} for oid, _, _ in STALLS]
    props += [{"property": f"#{oid}", "comissionaire": point(oid), "key": oid,
               "acquired": oid in OWNED} for oid, _, _ in FACTORY_LOTS]
    props.append({"property": "#dustbin", "comissionaire": None, "key": "dustbin",
                  "acquired": True})
    return props


def road(name, x0, z0, x1, z1, y=0.02):
    return shape(name, "plane", ROAD, ((x0 + x1) / 2, y, (z0 + z1) / 2),
                 ((x1 - x0) / 10, 1, (z1 - z0) / 10), shadows=False)


def fence(name, a, b):
    """A low wooden fence from a to b (x/z points): two rails, posts, a solid obstacle."""
    (x0, z0), (x1, z1) = a, b
    length = abs(x1 - x0) + abs(z1 - z0)
    along_x = abs(x1 - x0) > abs(z1 - z0)
    size = (length, 0.9, 0.16) if along_x else (0.16, 0.9, length)
    centre = ((x0 + x1) / 2, 0, (z0 + z1) / 2)
    posts = []
    n = max(1, round(length / 1.6))
    for i in range(n + 1):
        t = i / n
        posts.append(shape(f"Post{i}", "box", WOOD_DARK,
                           (x0 + (x1 - x0) * t - centre[0], 0.42, z0 + (z1 - z0) * t - centre[2]),
                           (0.16, 0.84, 0.16), shadows=False))
    rail = (length, 0.1, 0.08) if along_x else (0.08, 0.1, length)
    return group(name, centre, static=True, components=[
        {"type": "NavObstacle", "center": [0, 0.45, 0], "size": r3(size)},
        {"type": "BoxCollider", "center": [0, 0.45, 0], "size": r3(size)}], children=[
        shape("RailHigh", "box", WOOD_LIGHT, (0, 0.66, 0), rail, shadows=False),
        shape("RailLow", "box", WOOD_LIGHT, (0, 0.34, 0), rail, shadows=False), *posts])


def town1_fences():
    (xl, xr), (zs, zn) = TOWN_X, TOWN_Z
    gap = 1.2  # half the opening of the side roads
    return group("Fences", children=[
        fence("FenceSouth", (xl, zs), (xr, zs)),
        fence("FenceNorthLeft", (xl, zn), (-2.0, zn)),
        fence("FenceNorthRight", (2.0, zn), (xr, zn)),
        fence("FenceWest", (xl, zs), (xl, CROSS_Z - gap)),
        fence("FenceWestTop", (xl, CROSS_Z + gap), (xl, zn)),
        fence("FenceEast", (xr, zs), (xr, CROSS_Z - gap)),
        fence("FenceEastTop", (xr, CROSS_Z + gap), (xr, zn)),
    ])


def gate():
    """The town gate: posts, a beam with a sign and two doors. The gate's local z runs along
    world -x, so the doors slide apart along it (left +z, right -z)."""
    door_w = 1.8

    def door(oid, z):
        return group("Door" + ("Left" if z > 0 else "Right"), (0, 0, z), oid=oid, children=[
            shape("Panel", "box", WOOD, (0, 0.8, 0), (0.12, 1.5, door_w - 0.06)),
            shape("Brace", "box", WOOD_DARK, (-0.07, 0.8, 0), (0.04, 0.14, door_w - 0.1),
                  rot=(35, 0, 0), shadows=False),
            shape("BandHigh", "box", WOOD_DARK, (-0.07, 1.35, 0), (0.04, 0.12, door_w - 0.1),
                  shadows=False),
            shape("BandLow", "box", WOOD_DARK, (-0.07, 0.25, 0), (0.04, 0.12, door_w - 0.1),
                  shadows=False)])

    return group("Gate", (0, 0, GATE_Z), oid="gate", rot=(0, -90, 0), components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [3, 2, 4]},
        {"type": "TownEntrance", "doorLeft": "#doorLeft", "doorRight": "#doorRight",
         "speed": 1.6, "distance": 1.7, "curve": "easeInOut"}], children=[
        shape("PostLeft", "box", WOOD_DARK, (0, 1.4, 2.0), (0.4, 2.8, 0.4)),
        shape("PostRight", "box", WOOD_DARK, (0, 1.4, -2.0), (0.4, 2.8, 0.4)),
        shape("CapLeft", "box", RED_STRIPE, (0, 2.9, 2.0), (0.5, 0.2, 0.5), shadows=False),
        shape("CapRight", "box", RED_STRIPE, (0, 2.9, -2.0), (0.5, 0.2, 0.5), shadows=False),
        shape("Beam", "box", WOOD, (0, 2.6, 0), (0.3, 0.3, 4.4), shadows=False),
        shape("Board", "box", CREAM, (0.05, 3.05, 0), (0.12, 0.6, 2.2), shadows=False),
        shape("BoardApple", "sphere", APPLE_RED, (-0.12, 3.05, 0), (0.1, 0.42, 0.46),
              shadows=False),
        door("doorLeft", door_w / 2), door("doorRight", -door_w / 2)])


def entrance():
    """Where customers and workers come in and where leaving customers are taken back: the
    entrance points lie inside the trigger of the Enslaver."""
    return group("Entrance", (0, 0, ENTRANCE_Z), oid="entrance", components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [4, 3, 2.4]},
        {"type": "Enslaver"}], children=[
        group("EntrancePoint0", (-0.8, 0, 0), oid="entrance0"),
        group("EntrancePoint1", (0.8, 0, 0), oid="entrance1")])


def decor():
    bushes = [(-5.6, -9.9), (-5.6, 16.8), (5.6, 16.8), (5.6, -9.9), (-3.0, 16.8), (3.0, 16.8),
              (-2.2, -9.9), (2.3, -9.9)]
    out = []
    for i, (x, z) in enumerate(bushes):
        out.append(group(f"Bush{i}", (x, 0, z), static=True, children=[
            shape("Leaves", "sphere", LEAVES_LIGHT, (0, 0.4, 0), (0.9, 0.75, 0.9)),
            shape("Leaves2", "sphere", LEAVES, (0.3, 0.3, 0.2), (0.6, 0.55, 0.6),
                  shadows=False)]))
    flowers = [(-1.6, -9.3), (1.7, 16.3), (-5.6, 12.8), (5.6, 12.8), (5.6, -9.2)]
    for i, (x, z) in enumerate(flowers):
        petals = [shape(f"Flower{j}", "sphere", c, (dx, 0.12, dz), 0.18, shadows=False)
                  for j, (c, dx, dz) in enumerate([([1, 0.45, 0.6, 1], 0, 0),
                                                   ([1, 0.9, 0.3, 1], 0.25, 0.12),
                                                   (WHITE, -0.2, 0.18)])]
        out.append(group(f"Flowers{i}", (x, 0, z), static=True, children=petals))
    return group("Decor", children=out)


def town1():
    facilities, lots = town1_facilities()
    ground = group("Ground", (0, 0, 6.0), oid="ground1", static=True, components=[
        {"type": "MeshRenderer", "primitive": "plane", "color": GRASS, "castShadows": False},
        {"type": "NavSurface", "size": [10, 0, 10]}])
    ground["scale"] = [1.5, 1, 3.6]
    roads = group("Roads", static=True, children=[
        road("MainRoad", -1.2, -10.0, 1.2, ENTRANCE_Z + 1.6),
        road("CrossRoad", -8.0, CROSS_Z - 1.1, 8.0, CROSS_Z + 1.1, 0.021),
        road("Square", -1.8, -10.0, 1.8, -7.8, 0.022)])
    return group("Town1", oid="town1", components=[
        {"type": "Town", "lands": "#lands", "realEstateManager": REGISTRY,
         "actorManager": "#population"}], children=[
        ground, roads, group("Lots", static=True, children=lots), town1_fences(), gate(),
        entrance(),
        group("Registry", oid="registry", components=[
            {"type": "RealEstateManager", "town": "#town1", "realEstates": properties(),
             "counter": "#counter:Counter"}]),
        group("Population", oid="population", components=[
            {"type": "ActorManager", "town": "#town1", "customerParent": "#customers",
             "customerTemplate": "$Customer", "customersPerStall": 2, "customerDelay": 2.5,
             "minBudget": 8, "maxBudget": 40, "allowCustomers": True,
             "transitionManager": "#transitions:TransitionManager",
             "workerParent": "#workers", "workerTemplate": "$Worker",
             "hirePrice": 100, "hireIncrement": 50, "speedPrice": 80, "speedIncrement": 40,
             "capacityPrice": 80, "capacityIncrement": 40,
             "maxWorkers": 6, "workersBeforeAds": 3,
             "workerLevels": [worker_level(r) for r in WORKER_LEVELS],
             "superWorkerTemplate": "$SuperWorker", "podiumTrigger": "#podium:BoxCollider",
             "dummyWorker": "#podiumFigure", "podiumEffect": "#podiumSparkle:ParticleEffect",
             "buttonPaid": "#superWorkerPaid", "buttonFree": "#superWorkerFree",
             "superWorkerDuration": 60, "superWorkerLevel": worker_level(SUPER_LEVEL)}],
            children=[group("Customers", oid="customers"), group("Workers", oid="workers")]),
        group("Facilities", children=facilities),
        group("Upgrades", children=[upgrade_spot("playerUpgrades", "Upgrades", "playerPanel"),
                                    upgrade_spot("workerUpgrades", "Workers", "workerPanel")]),
        podium(),
        decor()])


# ---- the locked land and the border pieces ---------------------------------------------------------
def town2():
    ground = group("Ground", (0, 0, 6.0), static=True, components=[
        {"type": "MeshRenderer", "primitive": "plane", "color": GRASS_LOCKED,
         "castShadows": False},
        {"type": "NavSurface", "size": [10, 0, 10]}])
    ground["scale"] = [1.4, 1, 3.6]
    trees = [group(f"WildTree{i}", (x, 0, z), static=True, children=[
        shape("Trunk", "cylinder", BARK, (0, 0.6, 0), (0.3, 1.2, 0.3)),
        shape("Canopy", "sphere", LEAVES, (0, 1.8, 0), (1.7, 1.5, 1.7))])
        for i, (x, z) in enumerate([(-3, -4), (2.5, -1), (-2, 5), (3, 8), (0, 11)])]
    return group("Town2", (14, 0, 0), oid="town2", active=False, components=[
        {"type": "Town", "lands": "#lands"}], children=[
        ground, road("CrossRoad", -7.0, CROSS_Z - 1.1, 7.0, CROSS_Z + 1.1),
        group("Wilds", children=trees)])


def pathway(oid, x):
    """A barricade across the side road on a land's border; removed once both sides are
    conquered."""
    boards = [shape(f"Board{i}", "box", RED_STRIPE if i % 2 == 0 else WHITE,
                    (0, 0.75, -0.9 + 0.45 * i), (0.12, 0.35, 0.45), shadows=False)
              for i in range(5)]
    return group(f"Pathway{oid[-1]}", (x, 0, CROSS_Z), oid=oid, static=True, components=[
        {"type": "NavObstacle", "center": [0, 0.6, 0], "size": [0.5, 1.2, 2.4]},
        {"type": "BoxCollider", "center": [0, 0.6, 0], "size": [0.5, 1.2, 2.4]}], children=[
        shape("LegLeft", "box", WOOD_DARK, (0, 0.45, 1.0), (0.14, 0.9, 0.14)),
        shape("LegRight", "box", WOOD_DARK, (0, 0.45, -1.0), (0.14, 0.9, 0.14)),
        *boards,
        shape("Lamp", "sphere", [1, 0.75, 0.2, 1], (0, 1.05, 0), 0.16, shadows=False,
              emissive=[0.5, 0.3, 0.0])])


def lands():
    return group("Lands", oid="lands", components=[
        {"type": "Lands",
         "towns": [
             {"land": "#town1", "pathwayLeft": "#path0", "pathwayRight": "#path1",
              "key": "town1", "conquered": True},
             {"land": "#town2", "pathwayLeft": "#path1", "pathwayRight": "#path2",
              "key": "town2", "conquered": False}],
         "landEntrances": ["#entrance0", "#entrance1"]}])


# ---- interface and cash ------------------------------------------------------------------------
def rect(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    r = {"type": "RectTransform", "anchoredPosition": list(pos), "sizeDelta": list(size),
         "pivot": list(pivot)}
    if stretch:
        r.update({"anchorMin": [0, 0], "anchorMax": [1, 1]})
    else:
        r.update({"anchorMin": list(anchor), "anchorMax": list(anchor)})
    return r


def label(name, text, size, pos=(0, 0), font=40, color=WHITE, oid=None, anchor=(0.5, 0.5)):
    return group(name, oid=oid, components=[
        rect(size, pos, anchor), {"type": "Text", "text": text, "fontSize": font,
                                  "alignment": "Center", "color": color}])


def hud():
    """The screen canvas: the cash pill at the top and, under everything, the transparent
    joystick area that takes drags anywhere on the screen."""
    pill = group("CashPill", components=[
        rect((260, 76), (0, -70), anchor=(0.5, 1)),
        {"type": "Image", "color": [0.13, 0.16, 0.22, 0.8], "raycastTarget": False}],
        children=[
            group("CashIcon", components=[rect((64, 64), (-80, 0)),
                                          {"type": "Image", "sprite": "Cash", "color": WHITE_OPAQUE,
                                           "raycastTarget": False}]),
            label("CashText", "0", (150, 60), (30, 0), 44, oid="cashText")])
    stick = group("Stick", oid="stick", components=[
        rect((0, 0), stretch=True), {"type": "Image", "color": [1, 1, 1, 0]},
        {"type": "Joystick", "backgroundRadius": 110, "floating": True}])
    return group("Hud", oid="hud", components=[
        {"type": "Canvas", "scaleMode": "ScaleWithScreenSize",
         "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
        rect((0, 0), stretch=True)], children=[stick, pill, ad_buttons(), cash_ad_button(),
                                              player_panel(), worker_panel(),
                                              super_worker_panel(), countdown_panel(),
                                              no_ads_badge(), ads_loading()])


# ---- upgrade spots and panels -----------------------------------------------------------------------
PANEL_DARK = [0.13, 0.16, 0.22, 0.92]
BUTTON_GREEN = [0.3, 0.7, 0.36, 1]
BUTTON_GREY = [0.45, 0.47, 0.52, 1]
UPGRADE_SPOTS = {"playerUpgrades": (-3.4, -9.4), "workerUpgrades": (3.4, -9.4)}


def button(name, oid, size, pos, color, calls, text=None, text_oid=None, font=40):
    """A clickable image; `calls` are its onClick listeners, `text` its label."""
    children = [label("Label", text, size, (0, 0), font, oid=text_oid)] if text is not None else []
    return group(name, oid=oid, components=[
        rect(size, pos), {"type": "Image", "color": color},
        {"type": "Button", "onClick": calls}], children=children)


def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "call": method}
    if arg is not None:
        c["arg"] = arg
    return c


def upgrade_row(prefix, title, y, panel, component, method):
    """One upgrade: its name, the level label `<prefix>Level` and the buy button
    `<prefix>Button` whose label `<prefix>Price` shows the price or "MAX"."""
    return group(title + "Row", components=[rect((860, 170), (0, y))], children=[
        label("Title", title, (360, 70), (-230, 30), 48),
        label("Level", "Level 1", (360, 60), (-230, -40), 40, oid=f"{prefix}Level",
              color=[0.8, 0.85, 0.9, 1]),
        button("Buy", f"{prefix}Button", (300, 120), (260, 0), BUTTON_GREEN,
               [call(f"#{panel}", component, method)], "0", f"{prefix}Price", 48)])


def panel_frame(oid, title, height, rows, close_calls):
    """A screen panel, hidden until its spot opens it: a dark card with a title, its rows and
    a close button."""
    return group(title.replace(" ", "") + "Panel", oid=oid, active=False, components=[
        rect((940, height), (0, 80)), {"type": "Image", "color": PANEL_DARK}], children=[
        label("Title", title, (700, 90), (0, height / 2 - 70), 60),
        button("Close", f"{oid}Close", (110, 110), (400, height / 2 - 70), BUTTON_GREY,
               close_calls + [call(f"#{oid}", "GameObject", "SetActive", False)], "X"),
        *rows])


def player_panel():
    rows = [upgrade_row("playerSpeed", "Speed", 80, "playerPanel", "PlayerStats", "IncreaseSpeed"),
            upgrade_row("playerCapacity", "Capacity", -120, "playerPanel", "PlayerStats",
                        "IncreaseCapacity")]
    panel = panel_frame("playerPanel", "Player upgrades", 560, rows, [])
    panel["components"].append({
        "type": "PlayerStats", "player": "#player:Player",
        "speedButton": "#playerSpeedButton:Button", "capacityButton": "#playerCapacityButton:Button",
        "speedButtonText": "#playerSpeedPrice:Text", "capacityButtonText": "#playerCapacityPrice:Text",
        "speedCount": "#playerSpeedLevel:Text", "capacityCount": "#playerCapacityLevel:Text"})
    return panel


def upgrade_spot(oid, title, panel):
    """A spot the player stands on to open an upgrade panel: a ring that fills, a sign."""
    x, z = UPGRADE_SPOTS[oid]
    ring = group("Ring", (0, 0.03, 0), rot=(90, 0, 0), components=[
        {"type": "Canvas", "renderMode": "WorldSpace"}, rect((160, 160)),
        {"type": "Image", "color": RING}], children=[
        group("Fill", oid=f"{oid}Ring", active=False, components=[
            rect((150, 150)), {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360",
                               "fillAmount": 0, "color": [0.45, 0.8, 1, 0.9]}])])
    ring["scale"] = 1.2 / 160
    sign = group("Sign", (0, 1.4, 0), rot=(52, 0, 0), components=[
        {"type": "Canvas", "renderMode": "WorldSpace"}, rect((180, 60)),
        {"type": "Image", "color": [0.13, 0.16, 0.22, 0.8]}], children=[
        label("Title", title, (170, 50), (0, 0), 26)])
    sign["scale"] = 0.01
    return group(oid[0].upper() + oid[1:], (x, 0, z), oid=oid, components=[
        {"type": "SlaveTrader", "circle": f"#{oid}Ring:Image", "delay": 0.6,
         "onPlayerEnter": [call(f"#{panel}", "GameObject", "SetActive", True)]},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [1.2, 2, 1.2]}],
        children=[ring, sign])


def finance():
    return group("FinanceMinister", oid="finance", components=[
        {"type": "FinanceMinister", "inititalAmount": START_CASH,
         "cashBroadcast": [{"target": "#cashText", "component": "Text", "call": "SetText"}]}])


START_CASH = 30


# ---- the player ----------------------------------------------------------------------------------
PLAYER_START = (0.0, -3.0)
SHIRT = [0.2, 0.45, 0.85, 1]
SKIN = [0.98, 0.8, 0.64, 1]
TROUSERS = [0.24, 0.26, 0.36, 1]
# (capacity, speed, fetchDuration, fetchFrequency, releaseDuration, releaseFrequency)
PLAYER_LEVELS = [(5, 4.2, 0.35, 6, 0.35, 6), (7, 4.6, 0.32, 7, 0.32, 7),
                 (9, 5.0, 0.3, 8, 0.3, 8), (11, 5.4, 0.28, 9, 0.28, 9),
                 (13, 5.8, 0.26, 10, 0.26, 10), (15, 6.2, 0.24, 11, 0.24, 11)]


def person(shirt, scale=1.0):
    """A readable figure of primitives: legs, body, head and hair."""
    s = scale
    leg = (0.16 * s, 0.3 * s, 0.16 * s)
    return [
        shape("LegLeft", "capsule", TROUSERS, (-0.12 * s, 0.3 * s, 0), leg),
        shape("LegRight", "capsule", TROUSERS, (0.12 * s, 0.3 * s, 0), leg),
        shape("Body", "capsule", shirt, (0, 0.85 * s, 0), (0.5 * s, 0.42 * s, 0.36 * s)),
        shape("Head", "sphere", SKIN, (0, 1.45 * s, 0), 0.38 * s),
        shape("Hair", "sphere", WOOD_DARK, (0, 1.55 * s, 0.04 * s), (0.4 * s, 0.22 * s, 0.4 * s),
              shadows=False),
        shape("Nose", "sphere", SKIN, (0, 1.44 * s, 0.19 * s), 0.08 * s, shadows=False)]


def max_text():
    """The "MAX" label over the player's head while its stack is full."""
    o = group("MaxText", (0, 2.3, 0), oid="maxText", active=False, rot=(52, 0, 0),
              components=[{"type": "Canvas", "renderMode": "WorldSpace"}, rect((200, 70))],
              children=[label("Max", "MAX", (200, 70), font=56, color=[1, 0.3, 0.25, 1])])
    o["scale"] = 0.01
    return o


def player():
    levels = [dict(zip(("capacity", "speed", "fetchDuration", "fetchFrequency",
                        "releaseDuration", "releaseFrequency"), row)) for row in PLAYER_LEVELS]
    stack = slots([(0, 0.08 * i, 0) for i in range(16)])
    stack["position"] = [0, 0.95, 0.42]
    kit = lambda oid, pos, scale, color, prim: group(
        oid[0].upper() + oid[1:], pos, oid=oid, active=False,
        children=[shape("Shape", prim, color, (0, 0, 0), scale, shadows=False)])
    dust = {"type": "ParticleEffect", "playOnAwake": False, "rate": 14, "lifetime": 0.5,
            "speed": 0.6, "spread": 0.4, "size": 0.18, "colour": [0.85, 0.78, 0.62, 0.8],
            "looping": True, "fadeOut": True, "maxParticles": 24}
    cloud = {"type": "ParticleEffect", "playOnAwake": False, "burstCount": 14, "lifetime": 0.6,
             "speed": 1.4, "spread": 1.0, "size": 0.3, "colour": [1, 1, 1, 0.9],
             "looping": False, "fadeOut": True, "maxParticles": 20}
    return group("Player", (PLAYER_START[0], 0, PLAYER_START[1]), oid="player", tag="Player",
                 components=[
                     {"type": "Player", "joystick": "#stick:Joystick",
                      "controller": "#player:CharacterMover", "animator": "#player:Animator",
                      "dustEffect": "#dust:ParticleEffect", "cloudEffect": "#cloud:ParticleEffect",
                      "maxText": "#maxText", "pocket": "#playerPocket", "gfx": "#playerGfx",
                      "yOffset": 0, "speedBoost": 30, "capacityBoost": 5, "boostDuration": 30,
                      "shoesYPosIncrement": 0.08, "scootyYPosIncrement": 0.25,
                      "leftGlove": "#leftGlove", "rightGlove": "#rightGlove",
                      "leftShoe": "#leftShoe", "rightShoe": "#rightShoe",
                      "scooter": "#scooter", "scooterBucket": "#scooterBucket",
                      "speedPrice": 50, "speedIncrement": 50,
                      "capacityPrice": 50, "capacityIncrement": 50,
                      "playerLevels": levels, "transitionManager": "#transitions"},
                     {"type": "CharacterMover", "center": [0, 1, 0]},
                     {"type": "SphereCollider", "isTrigger": True, "center": [0, 0.8, 0],
                      "radius": 0.5},
                     {"type": "Animator"}],
                 children=[
                     group("Gfx", oid="playerGfx", children=person(SHIRT)), stack,
                     group("Pocket", (0, 1.0, 0.3), oid="playerPocket"),
                     max_text(),
                     group("Dust", (0, 0.05, -0.2), oid="dust", components=[dust]),
                     group("Cloud", (0, 0.4, 0), oid="cloud", components=[cloud]),
                     kit("leftGlove", (-0.3, 0.85, 0), (0.16, 0.16, 0.16), RED_STRIPE, "sphere"),
                     kit("rightGlove", (0.3, 0.85, 0), (0.16, 0.16, 0.16), RED_STRIPE, "sphere"),
                     kit("leftShoe", (-0.12, 0.05, 0.04), (0.18, 0.1, 0.3), WHITE, "box"),
                     kit("rightShoe", (0.12, 0.05, 0.04), (0.18, 0.1, 0.3), WHITE, "box"),
                     kit("scooter", (0, 0.08, 0), (0.4, 0.08, 1.1), RED_STRIPE, "box"),
                     kit("scooterBucket", (0, 0.7, 0.55), (0.5, 0.4, 0.4), STONE, "box")])


def transitions():
    return group("TransitionManager", oid="transitions", components=[
        {"type": "TransitionManager", **scene_menus.transition_fields()}])


# ---- the counter ---------------------------------------------------------------------------------
COUNTER_PILE = [(x, 1.0 + 0.06 * h, z) for h in range(8) for z in (0.05, 0.35)
                for x in (-0.7, -0.2)]


def box_template():
    return group("Box", oid="box", components=[
        {"type": "Box", "offsets": [0.25, 0.2, 0.25], "moveDuration": 0.35,
         "jiggleTween": "#box:TweenAnimation"}, jiggle(0.2, 0.25)], children=[
        shape("Carton", "box", WOOD_LIGHT, (0, 0.2, 0), (0.6, 0.4, 0.5)),
        shape("Tape", "box", CREAM, (0, 0.405, 0), (0.12, 0.01, 0.51), shadows=False),
        group("Inventory")])


def counter():
    cashier = group("Cashier", (0, 0, 0.9), oid="cashierFigure", active=False,
                    children=person([0.9, 0.55, 0.15, 1]))
    bell = group("Bell", (0.6, 0.9, 0.2), oid="counterBell", children=[
        shape("Dome", "sphere", GOLD, (0, 0.06, 0), (0.22, 0.16, 0.22), shadows=False),
        shape("Base", "cylinder", WOOD_DARK, (0, 0, 0), (0.28, 0.03, 0.28), shadows=False)])
    return group("Counter", oid="counter", tag="RealEstate", components=[
        {"type": "Counter", "realEstateManager": REGISTRY, "area": "#counterArea:BoxCollider",
         "initialAmount": 0, "customerCheckDelay": 0.5, "anim": "#counter:Animator",
         "jiggleTween": "#counter:TweenAnimation", "boxParent": "#boxParent",
         "boxTemplate": "$Box", "cashierObj": "#cashierFigure", "notCashierObj": "#counterBell"},
        {"type": "NavObstacle", "size": [2.4, 1, 0.9], "center": [0, 0.5, 0.2]},
        {"type": "BoxCollider", "center": [0, 0.45, 0.2], "size": [2.4, 0.9, 0.9]},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, -0.3], "size": [3.2, 2, 2.4]},
        {"type": "Animator"}, jiggle(0.06, 0.25)], children=[
        shape("Desk", "box", WOOD, (0, 0.45, 0.2), (2.4, 0.9, 0.9)),
        shape("Top", "box", WOOD_LIGHT, (0, 0.93, 0.2), (2.5, 0.06, 1.0), shadows=False),
        shape("Front", "box", CASH_GREEN, (0, 0.5, -0.26), (2.0, 0.4, 0.04), shadows=False),
        shape("Till", "box", STONE, (0.3, 1.08, 0.3), (0.5, 0.25, 0.35), shadows=False),
        group("Inventory", children=[group(f"Slot{i}", p) for i, p in enumerate(COUNTER_PILE)]),
        group("BoxParent", (0.35, 0.96, -0.05), oid="boxParent"), cashier, bell,
        group("Area", oid="counterArea", components=[
            {"type": "BoxCollider", "isTrigger": True, "enabled": False,
             "center": [0, 0, -1.1], "size": [1.6, 0.2, 0.4]}])])


# ---- customers -----------------------------------------------------------------------------------
CUSTOMER_SHIRT = [0.85, 0.3, 0.35, 1]


def customer_template():
    """The demand bubble over the head: a white disc with a soft shade and a small dot under it,
    and on the disc the icon of the wanted good (`bubbleIcon`, the customer's `demandRend`)."""
    still = {"raycastTarget": False}
    shade = [0.1, 0.12, 0.18, 0.3]
    dot = group("Dot", components=[
        rect((24, 24), (-34, -58)), {"type": "Image", "sprite": "Bubble", "color": WHITE, **still}])
    icon = group("Icon", oid="bubbleIcon", components=[
        rect((72, 72)), {"type": "Image", "color": [1, 1, 1, 1], **still}])
    bubble = group("Bubble", (0, 2.25, 0), oid="bubble", active=False, rot=(52, 0, 0),
                   components=[{"type": "Canvas", "renderMode": "WorldSpace"}, rect((100, 100)),
                               {"type": "Image", "sprite": "Bubble", "color": WHITE, **still},
                               {"type": "Shadow", "effectColor": shade,
                                "effectDistance": [0, -4]}],
                   children=[dot, icon])
    bubble["scale"] = 0.01
    return group("Customer", oid="self", tag="Customer", components=[
        {"type": "Customer", "pathAgent": "#self:NavAgent", "boxHolder": "#hold",
         "demandObj": "#bubble", "demandRend": "#bubbleIcon:Image", "animator": "#self:Animator",
         "flyBlendDuration": 0.3, "takeOffDuration": 0.5, "flightAltitude": 4,
         "flightDuration": 1.6, "takeOffCurve": "easeInOut", "flightCurve": "easeInOut",
         "fetchPerSecond": 8, "fetchDuration": 0.3, "releasePerSecond": 8,
         "releaseDuration": 0.3, "pocket": "#pocket", "gfx": "#gfx"},
        {"type": "NavAgent", "speed": 3.2, "acceleration": 20, "radius": 0.3,
         "stoppingDistance": 0.1},
        # A trigger, so the queue at the counter never walls the player out of it; contacts
        # with facilities, the gate and the entrance still count (one side is a trigger).
        {"type": "SphereCollider", "isTrigger": True, "center": [0, 0.8, 0], "radius": 0.3},
        {"type": "Animator"}], children=[
        group("Gfx", oid="gfx", children=person(CUSTOMER_SHIRT, 0.92)),
        slots([(0, 0.95, 0.4)]), group("BoxHolder", (0, 0.8, 0.45), oid="hold"),
        group("Pocket", (0, 1.0, 0.3), oid="pocket"), bubble])


# ---- workers -------------------------------------------------------------------------------------
WORKER_SHIRT = [0.25, 0.62, 0.38, 1]
SUPER_SHIRT = [0.95, 0.72, 0.18, 1]
CAP_COLOR = [0.95, 0.95, 0.9, 1]
# (capacity, moving speed, turning speed, acceleration, fetch/release duration, frequency)
WORKER_LEVELS = [(3, 3.4, 540, 24, 0.3, 5), (4, 3.8, 600, 26, 0.28, 6), (5, 4.2, 660, 28, 0.26, 7),
                 (6, 4.6, 720, 30, 0.24, 8), (8, 5.0, 780, 32, 0.22, 9)]
SUPER_LEVEL = (10, 6.5, 900, 40, 0.2, 12)


def worker_level(row):
    capacity, speed, turning, acceleration, duration, frequency = row
    return {"capacity": capacity, "movingSpeed": speed, "turningSpeed": turning,
            "acceleration": acceleration, "fetchDuration": duration, "fetchFrequency": frequency,
            "releaseDuration": duration, "releaseFrequency": frequency}


def worker_template(super_worker=False):
    """A hired carrier in green overalls and a white cap; the super worker is golden, larger,
    and carries its remaining time as a ring over its head."""
    shirt = SUPER_SHIRT if super_worker else WORKER_SHIRT
    scale = 1.1 if super_worker else 1.0
    figure = person(shirt, scale) + [
        shape("Cap", "cylinder", CAP_COLOR, (0, 1.68 * scale, 0.04), (0.42 * scale, 0.08, 0.42 * scale),
              shadows=False),
        shape("Peak", "box", CAP_COLOR, (0, 1.66 * scale, 0.24 * scale), (0.3 * scale, 0.03, 0.2 * scale),
              shadows=False)]
    worker = {"type": "Worker", "pathAgent": "#self:NavAgent", "animator": "#self:Animator",
              "delayBetweenContinuousRequests": 1.0, "fetchType": "Jump", "releaseType": "Jump",
              "gfx": "#gfx", "pocket": "#self"}
    children = [group("Gfx", oid="gfx", children=figure),
                group("Inventory", (0, 0.95, 0.4))]
    if super_worker:
        timer = group("Timer", (0, 2.5, 0), rot=(52, 0, 0), components=[
            {"type": "Canvas", "renderMode": "WorldSpace"}, rect((90, 90)),
            {"type": "Image", "sprite": "Ring", "color": [1, 1, 1, 0.5], "raycastTarget": False}],
            children=[group("Fill", oid="timer", components=[
                rect((90, 90)), {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360",
                                 "fillAmount": 1, "color": SUPER_SHIRT, "raycastTarget": False}])])
        timer["scale"] = 0.01
        children.append(timer)
        worker["superWorkerDuration"] = [call("#timer", "Image", "SetFillAmount")]
    return group("SuperWorker" if super_worker else "Worker", oid="self", tag="Worker",
                 components=[worker,
                             {"type": "NavAgent", "speed": 3.4, "acceleration": 24, "radius": 0.3,
                              "stoppingDistance": 0.1},
                             # A trigger, like the customers': the player walks past workers.
                             {"type": "SphereCollider", "isTrigger": True, "center": [0, 0.8, 0],
                              "radius": 0.3},
                             {"type": "Animator"}], children=children)


PODIUM_POS = (4.6, 8.6)


def podium():
    """The super worker's podium: a round stage with a golden figure standing on it; standing on
    the stage opens the super worker's panel (free the first time, then for an ad)."""
    stage_ring = group("Ring", (0, 0.2, 0), rot=(90, 0, 0), components=[
        {"type": "Canvas", "renderMode": "WorldSpace"}, rect((160, 160))], children=[
        group("Fill", oid="podiumRing", active=False, components=[
            rect((150, 150)), {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360",
                               "fillAmount": 0, "color": [1, 0.85, 0.3, 0.9]}])])
    stage_ring["scale"] = 1.5 / 160
    figure = person(SUPER_SHIRT, 1.1)
    effect = {"type": "ParticleEffect", "playOnAwake": False, "burstCount": 24, "lifetime": 0.8,
              "speed": 2.0, "spread": 1.2, "size": 0.25, "colour": [1, 0.85, 0.3, 0.9],
              "looping": False, "fadeOut": True, "maxParticles": 30}
    return group("Podium", (PODIUM_POS[0], 0, PODIUM_POS[1]), oid="podium", components=[
        {"type": "SlaveTrader", "circle": "#podiumRing:Image", "delay": 0.6,
         "onPlayerEnter": [call("#superWorkerPanel", "GameObject", "SetActive", True)]},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [1.6, 2, 1.6]}],
        children=[
            shape("Stage", "cylinder", STONE, (0, 0.08, 0), (1.5, 0.16, 1.5)),
            shape("Trim", "cylinder", GOLD, (0, 0.17, 0), (1.56, 0.03, 1.56), shadows=False),
            stage_ring,
            group("Figure", (0, 0.17, 0.3), oid="podiumFigure", children=figure),
            group("Sparkle", (0, 1.0, 0), oid="podiumSparkle", components=[effect])])


def worker_panel():
    rows = [upgrade_row("workersSpeed", "Speed", -40, "workerPanel", "Chieftain", "IncreaseSpeed"),
            upgrade_row("workersCapacity", "Capacity", -230, "workerPanel", "Chieftain",
                        "IncreaseCapacity")]
    hire = group("HireRow", components=[rect((860, 170), (0, 150))], children=[
        label("Title", "Hire", (360, 70), (-230, 0), 48),
        button("HireForCash", "workerHireCash", (300, 120), (260, 0), BUTTON_GREEN,
               [call("#workerPanel", "Chieftain", "IncreaseCount")], "0", "workerHirePrice", 48),
        button("HireForAd", "workerHireAd", (300, 120), (260, 0), [0.95, 0.6, 0.2, 1],
               [call("#workerPanel", "Chieftain", "IncreaseCount")], "Watch ad", None, 40)])
    hire["children"][2]["active"] = False
    panel = panel_frame("workerPanel", "Workers", 780, [hire] + rows,
                        [call("#workerPanel", "Chieftain", "PanelClose")])
    panel["components"].append({
        "type": "Chieftain", "town": "#town1:Town",
        "workerSpeed": "#workersSpeedLevel:Text", "workerCapacity": "#workersCapacityLevel:Text",
        "speedButton": "#workersSpeedButton:Button", "capacityButton": "#workersCapacityButton:Button",
        "speedButtonText": "#workersSpeedPrice:Text",
        "capacityButtonText": "#workersCapacityPrice:Text",
        "workerButtonCash": "#workerHireCash", "workerButtonText": "#workerHirePrice:Text",
        "workerButtonAd": "#workerHireAd"})
    return panel


def super_worker_panel():
    """What the podium offers: the super worker, free once, then for a rewarded ad."""
    calls = [call("#population", "ActorManager", "SuperWorker"),
             call("#superWorkerPanel", "GameObject", "SetActive", False)]
    free = button("CallFree", "superWorkerFree", (420, 120), (0, -40), BUTTON_GREEN, calls,
                  "Call (free)", None, 44)
    paid = button("CallForAd", "superWorkerPaid", (420, 120), (0, -40), [0.95, 0.6, 0.2, 1], calls,
                  "Watch ad", None, 44)
    free["active"] = False
    paid["active"] = False
    return panel_frame("superWorkerPanel", "Super worker", 420, [
        label("Blurb", "Works fast for a minute", (800, 60), (0, 50), 36,
              color=[0.8, 0.85, 0.9, 1]), free, paid], [])


# ---- purchase points -----------------------------------------------------------------------------
# The juice stall's point stays hidden until the town owns a source of juice.
PRICES = {"tree2": 40, "appleStall1": 60, "juiceStall0": 120, "jamStall0": 150,
          "juiceFactory0": 200, "juiceFactory1": 400, "jamFactory0": 300, "jamFactory1": 500}
CASHIER_PRICE = 150
RING = [0.97, 0.96, 0.92, 0.55]


def purchase_point(oid, price, component, pos=(0, 0), flat_size=1.6, sign_dx=0.0):
    """A point the player stands on to pay: a ring on the ground that fills while waiting, and
    a sign above it with the price still owed and a bar of what is paid."""
    ring = group("Ring", (0, 0.03, 0), rot=(90, 0, 0), components=[
        {"type": "Canvas", "renderMode": "WorldSpace"}, rect((160, 160)),
        {"type": "Image", "color": RING}], children=[
        group("Fill", oid=f"{oid}Ring", active=False, components=[
            rect((150, 150)), {"type": "Image", "imageType": "Filled",
                               "fillMethod": "Radial360", "fillAmount": 0,
                               "color": [1, 0.85, 0.3, 0.9]}])])
    ring["scale"] = flat_size / 160
    sign = group("Sign", (sign_dx, 1.6, 0), rot=(52, 0, 0), components=[
        {"type": "Canvas", "renderMode": "WorldSpace"}, rect((150, 80)),
        {"type": "Image", "color": [0.13, 0.16, 0.22, 0.8]}], children=[
        group("Slider", oid=f"{oid}Slider", components=[
            rect((130, 12), (0, -26)), {"type": "Image", "imageType": "Filled",
                                        "fillMethod": "Horizontal", "fillAmount": 0,
                                        "color": CASH_GREEN}]),
        group("CashIcon", components=[rect((40, 40), (-46, 8)),
                                      {"type": "Image", "sprite": "Cash", "color": WHITE_OPAQUE,
                                       "raycastTarget": False}]),
        label("Amount", str(price), (90, 50), (18, 8), 40, oid=f"{oid}Amount")])
    sign["scale"] = 0.01
    fields = {"type": component, "pocket": f"#{oid}Pocket", "price": price,
              "delayBeforePurchase": 0.6, "circle": f"#{oid}Ring:Image",
              "cashSlider": f"#{oid}Slider:Image", "amountText": f"#{oid}Amount:Text"}
    return group(oid[0].upper() + oid[1:], (pos[0], 0, pos[1]), oid=oid, components=[
        fields, {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0],
                 "size": [flat_size, 2, flat_size]}], children=[
        ring, sign, group("Pocket", (0, 0.4, 0), oid=f"{oid}Pocket")])


def comissionaire(oid, x):
    # Signs of the outer columns lean toward the road, so the camera keeps them whole. On the
    # middle of the lot: in front of it the point would reach into the next row's volumes.
    lot_z = 0.0 if oid.startswith("tree") else -0.3
    p = purchase_point(f"{oid}Buy", PRICES[oid], "Comissionaire", (0, lot_z),
                       sign_dx=-0.5 if x > 4 else 0.5 if x < -4 else 0.0)
    p["components"][0]["realEstateManager"] = REGISTRY
    return p


def cashier_hirer():
    p = purchase_point("cashierBuy", CASHIER_PRICE, "CashierHirer", (-2.6, 0.0))
    p["components"][0].update({"counter": "#counter:Counter", "cashierKey": "town1CashierPoint",
                               "onDealDone": [{"target": "#cashierBuy", "component": "GameObject",
                                               "call": "SetActive", "arg": False}]})
    return p


# ---- outside services ----------------------------------------------------------------------------
def services():
    """The app-wide services (analytics with attribution, the connectivity probe), kept across
    scene loads, and the debug console's long-press corner (top right) with its console
    template, held under an inactive parent so that only copies come to life."""
    analytics = group("Analytics", oid="analytics", components=[
        {"type": "FirebaseManager"}, {"type": "SolarEngineManager"}])
    connectivity = group("Connectivity", oid="connectivity", components=[
        {"type": "ConnectionDetector", "_networkCheckDelay": 5}])
    corner = group("ConsoleCorner", oid="consoleCorner", components=[
        rect((160, 160), anchor=(1, 1), pivot=(1, 1)),
        {"type": "Image", "color": [1, 1, 1, 0]},
        {"type": "DebugManager", "_logConsoleTemplate": "#logConsole", "_holdDuration": 3,
         "_testMode": False}])
    templates = group("ConsoleTemplates", active=False, children=[
        group("LogConsole", oid="logConsole", components=[{"type": "LogConsole"}])])
    console = group("DebugConsole", oid="debugConsole", components=[
        {"type": "Canvas", "sortingOrder": 100, "scaleMode": "ScaleWithScreenSize",
         "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
        rect((0, 0), stretch=True)], children=[corner, templates])
    return [analytics, connectivity, admob(), applovin(), ironsource(), ads_manager(), console]


# Stand-in ad units of the AdMob account (development builds use the published sample units).
ADMOB_UNITS = {
    "interstitial": ["ca-app-pub-0000000000000000/1000000001",
                     "ca-app-pub-0000000000000000/1000000002"],
    "rewarded": ["ca-app-pub-0000000000000000/2000000001",
                 "ca-app-pub-0000000000000000/2000000002"],
}


def admob():
    """The AdMob adapter, kept across scene loads: its front, consent and initialisation (which
    loads an interstitial and a rewarded ad by rotation once the SDK is up) and the units."""
    def units(ids):
        return [{"AdUnitID": i, "ExcludeFromAutoplay": False} for i in ids]
    loads = [{"Delay": 0.5, "Action": [call("#admob", "InterstitiallAd", "LoadInterstitialAdAuto")]},
             {"Delay": 0.5, "Action": [call("#admob", "RewardeddAd", "LoadRewardedAdAuto")]}]
    return group("AdMob", oid="admob", components=[
        {"type": "AdManager", "_minimumRamRequired": 1024, "_loadRequestsDelay": 1},
        {"type": "AdMobInitialization", "_onInitializedEvents": loads},
        {"type": "InterstitiallAd", "_interstitialAdUnits": units(ADMOB_UNITS["interstitial"])},
        {"type": "RewardeddAd", "_rewardedAdUnits": units(ADMOB_UNITS["rewarded"])}])


# Stand-in ad units of the AppLovin MAX account.
APPLOVIN_UNITS = {
    "interstitial": ["a1b2c3d4e5f60001", "a1b2c3d4e5f60002"],
    "rewarded": ["b1c2d3e4f5a60001", "b1c2d3e4f5a60002"],
    "appOpen": ["c1d2e3f4a5b60001"],
    "banner": ["d1e2f3a4b5c60001"],
}


def applovin():
    """The AppLovin MAX adapter, kept across scene loads: its front (which waits for the AdMob
    consent gate), initialisation (which loads an interstitial and a rewarded ad by rotation once
    the SDK is up) and the four formats' units. The SDK key is in services.json, not here."""
    def units(ids):
        return [{"AdUnitID": i} for i in ids]
    loads = [{"Delay": 0.5, "Action": [call("#applovin", "InterstitialAd", "LoadInterstitialAdAuto")]},
             {"Delay": 0.5, "Action": [call("#applovin", "RewardedAd", "LoadRewardedAdAuto")]}]
    return group("AppLovin", oid="applovin", components=[
        {"type": "ApplovinManager", "_delayBetweenLoadRequests": 1},
        {"type": "AppLovinInitialization", "_onInitializedEvents": loads},
        {"type": "InterstitialAd", "_interstitialAdUnits": units(APPLOVIN_UNITS["interstitial"])},
        {"type": "RewardedAd", "_rewardedAdUnits": units(APPLOVIN_UNITS["rewarded"])},
        {"type": "AppOpenAd", "_appOpenAdUnits": units(APPLOVIN_UNITS["appOpen"])},
        {"type": "BannerrAd", "_bannerAdUnits": [
            {"AdUnitID": i, "_bannerPosition": 1, "_backgroundColor": [0, 0, 0, 0]}
            for i in APPLOVIN_UNITS["banner"]]}])


def ironsource():
    """The ironSource LevelPlay adapter, kept across scene loads: it starts a second after the
    AdMob consent gate opens, with the app key of services.json; the network then keeps an
    interstitial loaded and reports rewarded availability by itself."""
    return group("IronSource", oid="ironsource", components=[
        {"type": "IronSourceManager", "_minimumRamRequired": 1024, "_loadRequestsDelay": 1,
         "BannerPosition": 1}])


def ad_buttons():
    """Two buttons at the top left that show an AdMob interstitial and a rewarded ad (the
    reward: 100 cash); each loads the next ad after its view."""
    def ad_button(name, oid, kind, y, text, extra):
        b = button(name, oid, (240, 100), (150, y), [0.95, 0.6, 0.2, 1], [], text, None, 36)
        b["components"][0].update({"anchorMin": [0, 1], "anchorMax": [0, 1]})
        b["components"].append({"type": kind, "_adIndex": -1, "_loadingType": "Custom",
                                "_reload": True, **extra})
        return b
    reward = {"_onRewardGranted": [call("#finance", "FinanceMinister", "Credit", 100)]}
    return group("AdButtons", oid="adButtons", components=[rect((0, 0), stretch=True)], children=[
        ad_button("Interstitial", "adInterstitialButton", "InterstitialAdButton", -190,
                  "Ad", {}),
        ad_button("Rewarded", "adRewardedButton", "RewardedAdButton", -310, "+100 Ad", reward)])


# ---- mediation, the game manager and the ad overlays ---------------------------------------------
# Main and fallback network per ad format: AdMob first, AppLovin MAX behind it (ironSource
# LevelPlay is in the scenes too and can take either place).
AD_NETWORKS = {
    "Appopen_Type": ("ADMOB", "APPLOVIN"),
    "Interstitial_Type": ("ADMOB", "APPLOVIN"),
    "RVD_Type": ("ADMOB", "APPLOVIN"),
}
# The interstitial break: the first after INITIAL_AD_TIME seconds, then every FINAL_AD_TIME.
INITIAL_AD_TIME = 60
FINAL_AD_TIME = 90
MENUS = ["playerPanel", "workerPanel", "superWorkerPanel"] + scene_menus.REGISTERED_PANELS
AD_ORANGE = [0.95, 0.6, 0.2, 1]


def ads_manager():
    """The ads manager, kept across scene loads: the networks of each format."""
    fields = {k: {"Main_Ad": m, "Fallback_Ad": f} for k, (m, f) in AD_NETWORKS.items()}
    return group("AdsManager", oid="adsManager",
                 components=[{"type": "AdsManager", "EventTimerVal": 3.0, **fields}])


def game_shell():
    """The game manager with its break, the menu registry (the upgrade panels) and, until the
    tutorial exists, the break switched on at the first frame."""
    return group("GameManager", oid="gameManager", components=[
        {"type": "GameManager", "_adsPanel": "#adsPanel", "_adsText": "#adsText:Text",
         "_initialAdTime": INITIAL_AD_TIME, "_finalAdTime": FINAL_AD_TIME},
        {"type": "UIHandler", "_uIObjects": [f"#{m}" for m in MENUS]},
        {"type": "BreakStarter"}])


def countdown_panel():
    """The break's countdown: a banner across the upper screen, hidden at scale 0."""
    return group("AdsPanel", oid="adsPanel", active=False, scale=(0, 0, 0), components=[
        rect((900, 220), (0, -700), anchor=(0.5, 1)), {"type": "Image", "color": PANEL_DARK}],
        children=[label("AdsText", "AD INCOMING IN 4", (860, 160), (0, 0), 64, oid="adsText")])


def cash_ad_button():
    """The offer of 100 cash for a rewarded ad, through the game manager."""
    b = button("CashAd", "cashAdButton", (240, 100), (150, -430), BUTTON_GREEN,
               [call("#gameManager", "GameManager", "RewardedCash")], "+100 cash", None, 36)
    b["components"][0].update({"anchorMin": [0, 1], "anchorMax": [0, 1]})
    return b


def no_ads_badge():
    """"No ads available": a badge that pops, wobbles and shrinks away."""
    badge = group("NoAds", oid="noAds", active=False, scale=(0, 0, 0), components=[
        rect((520, 110), (0, -330)), {"type": "Image", "color": [0.75, 0.2, 0.2, 0.95]}],
        children=[label("Text", "No ads available", (500, 90), (0, 0), 44)])
    return group("NoAdsBadge", oid="noAdsBadge", components=[
        rect((0, 0), stretch=True), {"type": "AdLoading", "_noAds": "#noAds"}], children=[badge])


def ads_loading():
    """The ad overlays: no rewarded ad (also the floating notice's template), the wait during
    instant loads and the no-internet popup with its settings shortcuts, under one hidden root;
    the relay carries the adapters' events to them."""
    no_rewarded = group("NoRewarded", oid="noRewarded", active=False, components=[
        rect((700, 140), (0, 200)), {"type": "Image", "color": PANEL_DARK}],
        children=[label("Text", "No rewarded ad is ready", (680, 110), (0, 0), 44)])
    wait = group("Wait", oid="adWait", active=False, components=[
        rect((0, 0), stretch=True), {"type": "Image", "color": [0, 0, 0, 0.55]}],
        children=[label("Text", "Loading ad...", (700, 120), (0, 0), 56)])
    no_internet = group("NoInternet", oid="noInternet", active=False, components=[
        rect((860, 560), (0, 80)), {"type": "Image", "color": PANEL_DARK}], children=[
        label("Title", "No internet connection", (760, 90), (-30, 190), 46),
        button("Wifi", "noInternetWifi", (340, 120), (-190, -40), BUTTON_GREEN,
               [call("#adsLoading", "AdsLoading", "OpenWifiSettingsScreen", True)], "Wi-Fi"),
        button("Data", "noInternetData", (340, 120), (190, -40), BUTTON_GREEN,
               [call("#adsLoading", "AdsLoading", "OpenWifiSettingsScreen", False)],
               "Mobile data"),
        button("Close", "noInternetClose", (110, 110), (370, 210), BUTTON_GREY,
               [call("#adsLoading", "AdsLoading", "NotInternetClose")], "X")])
    root = group("AdsLoading", oid="adsLoading", active=False, components=[
        rect((0, 0), stretch=True),
        {"type": "AdsLoading", "_noRewardedDuration": 2, "_noRewarded": "#noRewarded",
         "_noInternet": "#noInternet", "_wait": "#adWait"}],
        children=[no_rewarded, wait, no_internet])
    relay = group("AdEventRelay", oid="adEventRelay", components=[
        {"type": "AdapterEventRelay", "_adsLoading": "#adsLoading:AdsLoading",
         "_noAdsBadge": "#noAdsBadge:AdLoading"}])
    return group("AdOverlays", oid="adOverlays", components=[rect((0, 0), stretch=True)],
                 children=[root, relay])


# ---- audio ---------------------------------------------------------------------------------------
def audio():
    """The audio manager and its three sources: the music loop (from the first frame), the cash
    loop and the one-shot effects. The settings panel's switch looks go in MusicToggleOn/Off and
    SfxToggleOn/Off; without them the switches still work and are stored."""
    def source(name, oid, clip, loop, on_awake):
        return group(name, oid=oid, components=[{"type": "AudioSource", "clip": clip,
                                                 "loop": loop, "playOnAwake": on_awake}])
    return group("Audio", oid="audio", components=[
        {"type": "AudioManager", "AllowPlayMusic": True, "MusicAudioSource": "#music:AudioSource",
         "cashAudio": "#cashLoop:AudioSource", "SfxAudioSource": "#sfx:AudioSource"}], children=[
        source("Music", "music", "Audio/Music", True, True),
        source("CashLoop", "cashLoop", "Audio/Cash", True, False),
        source("Sfx", "sfx", None, False, False)])


def with_footsteps(character):
    """Footstep sounds for a character whose animator has a "speed": its walk cycle's two
    footstep events, about three steps a second, reach WalkSfx."""
    oid = "#" + character["id"]
    character["components"] += [
        {"type": "FootstepClock", "animator": f"{oid}:Animator", "speedParameter": "speed",
         "walkingSpeed": 0.1, "stepInterval": 0.32,
         "onFirstStep": [call(oid, "WalkSfx", "FirstStep")],
         "onSecondStep": [call(oid, "WalkSfx", "SecondStep")]},
        {"type": "WalkSfx"}]
    return character


# ---- boosters ----------------------------------------------------------------------------------
BOOSTER_GOLD = [0.98, 0.78, 0.2, 1]
BRIEFCASE_CASH = 150


def booster_template():
    """The spot on the ground a booster stands on: a trigger, a ring that fills while the player
    stands (the booster's `circle`), and the offer's visual copied under it."""
    ring = group("Ring", (0, 0.04, 0), rot=(90, 0, 0), components=[
        {"type": "Canvas", "renderMode": "WorldSpace"}, rect((160, 160)),
        {"type": "Image", "color": RING, "raycastTarget": False}], children=[
        group("Fill", oid="fill", active=False, components=[
            rect((150, 150)), {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360",
                               "fillAmount": 0, "color": BOOSTER_GOLD, "raycastTarget": False}])])
    ring["scale"] = 1.4 / 160
    return group("Booster", oid="self", components=[
        {"type": "Booster", "circle": "#fill:Image", "delay": 0.8},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.5, 0], "size": [1.4, 1, 1.4]}],
        children=[ring])


def booster_offer(title, text, model):
    """An offer's visual: the model floating over the spot and its popup (own screen canvas
    over the HUD): a backdrop that closes on a tap and the button that asks for the ad."""
    popup = group("Popup", oid="popup", active=False, components=[
        {"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "matchWidthOrHeight": 0.5, "sortingOrder": 20},
        rect((0, 0), stretch=True), {"type": "Image", "color": [0, 0, 0, 0.45]},
        {"type": "PointerTrigger"}], children=[
        group("Card", components=[rect((820, 560)), {"type": "Image", "color": PANEL_DARK},
                                  {"type": "TweenAnimation", "animationType": "Scale",
                                   "endValue": [0.6, 0.6, 0.6], "from": True, "duration": 0.3,
                                   "ease": "OutBack", "autoPlay": False}], children=[
            label("Title", title, (760, 90), (0, 190), 60),
            label("Text", text, (760, 140), (0, 60), 42),
            button("Watch", None, (520, 150), (0, -150), BUTTON_GREEN, [], "Watch ad", font=48),
            button("Close", None, (100, 100), (350, 220), BUTTON_GREY, [], "X")])])
    return group(title.replace(" ", ""), children=[
        group("Model", (0, 0.9, 0), children=model), popup])


def booster_offers():
    """The templates of the offers: a briefcase of cash, shoes, gloves and the scooter."""
    return {
        "BoosterOffer": booster_template(),
        "BriefcaseOffer": booster_offer("Briefcase", f"Watch an ad for {BRIEFCASE_CASH} cash",
                                        [shape("Case", "box", [0.45, 0.28, 0.12, 1], (0, 0, 0),
                                               (0.7, 0.5, 0.2)),
                                         shape("Handle", "box", BOOSTER_GOLD, (0, 0.3, 0),
                                               (0.3, 0.08, 0.08))]),
        "ShoesOffer": booster_offer("Fast shoes", "Walk faster for a while",
                                    [shape("Shoe", "box", WHITE, (0, 0, 0), (0.3, 0.18, 0.55))]),
        "GlovesOffer": booster_offer("Strong gloves", "Carry more for a while",
                                     [shape("Glove", "sphere", RED_STRIPE, (0, 0, 0),
                                            (0.4, 0.4, 0.4))]),
        "ScooterOffer": booster_offer("Scooter", "Faster and more to carry for a while",
                                      [shape("Deck", "box", RED_STRIPE, (0, 0, 0),
                                             (0.4, 0.08, 1.0))]),
    }


def booster_entry(template, effect):
    return {"Item": f"${template}", "Effect": [effect]}


def boosters():
    """The booster manager: the briefcase track and the track of the player's boosts. It begins
    on its own (`beginOnStart`) until the tutorial takes over its start."""
    player = lambda method: call("#player", "Player", method)
    return group("Boosters", oid="boosters", components=[
        {"type": "BoosterManager", "player": "#player", "boosterTemplate": "$BoosterOffer",
         "inputSystem": "#stick", "beginOnStart": True,
         "briefcase": {"itemsAndEffects": [
             booster_entry("BriefcaseOffer",
                           call("#finance", "FinanceMinister", "Credit", BRIEFCASE_CASH))],
             "lifetime": 25, "delay": 60},
         "otherBoosters": {"itemsAndEffects": [
             booster_entry("ShoesOffer", player("BoostSpeed")),
             booster_entry("GlovesOffer", player("BoostCapacity")),
             booster_entry("ScooterOffer", player("ScootyGoVroomVroom"))],
             "lifetime": 25, "delay": 40},
         "minBounds": [-6.5, -9.5], "maxBounds": [6.5, 21], "playerRadius": 5,
         "detectorRadius": 0.9}])


# ---- the scene -----------------------------------------------------------------------------------
scene = {
    "name": "Game",
    "templates": {
        "Item": item_template(),
        "AppleModel": apple_model(),
        "JuiceModel": juice_model(),
        "JamModel": jam_model(),
        "CashModel": cash_model(),
        "Tree": tree_template(),
        "AppleStall": stall_template("Apple_Fruit"),
        "JuiceStall": stall_template("Apple_Juice"),
        "JamStall": stall_template("Apple_Jam"),
        "Dustbin": dustbin_template(),
        "Box": box_template(),
        "Customer": customer_template(),
        "Worker": worker_template(),
        "SuperWorker": worker_template(super_worker=True),
        **booster_offers(),
    },
    "objects": [
        {"id": "camera", "name": "Camera", "position": [0, 18.9, -16.8], "rotation": [52, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50,
                         "backgroundColor": [0.55, 0.8, 0.96, 1]}]},
        {"id": "sun", "name": "Sun", "rotation": [55, -35, 0],
         "components": [{"type": "Light", "intensity": 0.75}]},
        {"name": "Backdrop", "static": True, "position": [7, -0.03, 6], "scale": [12, 1, 12],
         "components": [{"type": "MeshRenderer", "primitive": "plane", "color": GRASS_FAR,
                         "castShadows": False}]},
        {"id": "items", "name": "ItemManager", "components": [
            {"type": "ItemManager", "ItemTemplate": "$Item",
             "itemData": [{"itemType": k, "template": f"${t}", "sprite": s, "pivot": p,
                           "topBound": top, "bottomBound": bottom}
                          for k, t, s, p, top, bottom in ITEM_DATA]}]},
        finance(),
        game_shell(),
        hud(),
        transitions(),
        audio(),
        scene_menus.menus_canvas(),
        lands(),
        town1(),
        with_footsteps(player()),
        boosters(),
        town2(),
        group("Pathways", children=[pathway("path0", TOWN_X[0]), pathway("path1", TOWN_X[1]),
                                    pathway("path2", TOWN_X[1] + 14)]),
        *services(),
    ],
}

shell_world_scene.add_to(scene, globals())
write_or_check(pathlib.Path(__file__).resolve().parent.parent / "assets" / "scenes" / "game.json",
               scene)
