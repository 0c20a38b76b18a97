#!/usr/bin/env python3
"""Writes the mission scene "GamePlayUpDateWorking" and its prefabs.

The house is regular: three rooms side by side along x (kitchen, living room,
computer room), floor top at y = -15.5 and ceiling at y = -1.5, so the drone
flies between the altitude guards (-15 below, -2 above). Every level has a
set-up entry holding its carryable object, the object's highlight and its
drop target. Run from anywhere; it rewrites the files under content/.

    scripts/gen_mission_scene.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dronelooks  # noqa: E402
import house_effects  # noqa: E402
import sceneyaml  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")

FLOOR_TOP = -15.5
CEILING = -1.5
WALL_H = CEILING - FLOOR_TOP
WALL_Y = (CEILING + FLOOR_TOP) / 2
DOOR_HALF = 4.5
DOOR_TOP = -3.0
# The partitions between the rooms stand at these x, each with a doorway.
PARTITIONS = [(-10, "Wall"), (10, "Other_Room")]
# The rooms run from the north wall at z = NORTH to the south wall at z = SOUTH.
# The shelves along z = -9 stand free of the south wall, with room behind them
# for the follow camera while the drone works at them.
NORTH, SOUTH = 10.0, -15.5
MID_Z = (NORTH + SOUTH) / 2
DEPTH = NORTH - SOUTH

# ---------------------------------------------------------------- YAML output


def is_flow(v):
    return isinstance(v, (list, tuple)) and all(isinstance(x, (int, float)) and not isinstance(x, bool) for x in v)


def write(rel, header, doc):
    sceneyaml.write(os.path.join(CONTENT, rel),
                    ["Written by scripts/gen_mission_scene.py; edit the script, not this file."] + header, doc,
                    one_line_value=is_flow, one_line_item=lambda x: False)


# ---------------------------------------------------------------- materials

# The house's and the props' materials live as files under content/materials;
# the scene only names them.
MATERIALS = ["house_wall", "house_floor", "house_roof", "house_wood", "house_counter", "house_fabric",
             "house_metal", "house_dark", "mission_target", "mission_highlight", "mission_arrow"]


def check_materials():
    missing = [m for m in MATERIALS if not os.path.exists(os.path.join(CONTENT, "materials", m + ".yaml"))]
    if missing:
        raise SystemExit("missing materials: " + ", ".join(missing))


# ---------------------------------------------------------------- prefabs

# A solid box of the house in one material: the copy sets name, tag, position and size (scale).
BOX_PREFABS = {
    "HouseWall": "house_wall",
    "HouseFloor": "house_floor",
    "HouseRoof": "house_roof",
    "HouseWood": "house_wood",
    "HouseCounter": "house_counter",
    "HouseFabric": "house_fabric",
    "HouseMetal": "house_metal",
    "HouseDark": "house_dark",
}


# The shell lets the sun in as if through windows: only furniture, the
# objects and the drone throw shadows.
NO_SHADOW = {"HouseWall", "HouseFloor", "HouseRoof"}


def box_object(name, material, tag=None, solid=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    renderer = {"type": "MeshRenderer", "mesh": "Cube", "material": material}
    if name in NO_SHADOW:
        renderer["castShadows"] = False
    comps = [renderer]
    if solid:
        comps.append({"type": "BoxCollider"})
    o["components"] = comps
    return o


def write_prefabs():
    for prefab, material in BOX_PREFABS.items():
        write("prefabs/%s.yaml" % prefab, ["A solid box of the house; copies give it a size by scale."],
              {"objects": [box_object(prefab, material)]})
    write("prefabs/MissionRect.yaml",
          ["A drop target: a solid pad that counts a delivered object landing on it."],
          {"objects": [{
              "name": "MissionRect", "tag": "Rects", "scale": [1.6, 0.1, 1.6],
              "components": [
                  {"type": "MeshRenderer", "mesh": "Cube", "material": "mission_target"},
                  {"type": "BoxCollider"},
                  {"type": "_RectScript"},
              ]}]})
    write("prefabs/MissionHighlight.yaml",
          ["The glow around a carryable object; no collider, so the pick ray passes through it."],
          {"objects": [{
              "name": "MissionHighlight",
              "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "mission_highlight",
                              "castShadows": False}]}]})
    write("prefabs/MissionArrow.yaml",
          ["A guidance arrow of the tutorial level: a shaft and a head pointing down."],
          {"objects": [{
              "name": "MissionArrow",
              "children": [
                  {"name": "Shaft", "position": [0, 1.2, 0], "scale": [0.25, 0.8, 0.25],
                   "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": "mission_arrow"}]},
                  {"name": "Head", "position": [0, 0.2, 0], "scale": [0.6, 0.4, 0.6],
                   "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": "mission_arrow"}]},
              ]}]})
    write("prefabs/HouseEffects.yaml",
          ["The house's small effects: the kitchen mirror, the robot vacuum and its loop, the",
           "monitor's screen saver, the toy figures (scripts/house_effects.py)."],
          {"objects": [house_effects.prefab()]})
    write("prefabs/House.yaml",
          ["The shell of the house: floor, ceiling, outer walls and the two partitions with doorways.",
           "Floor top at y = -15.5, ceiling at y = -1.5."],
          {"objects": [house()]})


def piece(prefab, name, center, size, tag=None):
    o = {"prefab": prefab, "name": name, "position": list(center), "scale": list(size)}
    if tag:
        o["tag"] = tag
    return o


def house():
    ch = []
    # The floor and the ceiling carry the tags the altitude check looks for.
    ch.append(piece("HouseFloor", "floor", (0, FLOOR_TOP - 0.5, MID_Z), (61, 1, DEPTH + 1), "floor"))
    ch.append(piece("HouseRoof", "Roof", (0, CEILING + 0.5, MID_Z), (61, 1, DEPTH + 1), "Roof"))
    for name, c, s in [
        ("Apartment_5_Final", (0, WALL_Y, NORTH + 0.25), (61, WALL_H, 0.5)),
        ("Apartment_5_Final", (0, WALL_Y, SOUTH - 0.25), (61, WALL_H, 0.5)),
        ("Apartment_5_Final", (-30.25, WALL_Y, MID_Z), (0.5, WALL_H, DEPTH)),
        ("Apartment_5_Final", (30.25, WALL_Y, MID_Z), (0.5, WALL_H, DEPTH)),
    ]:
        ch.append(piece("HouseWall", name, c, s))
    # Partitions: kitchen | living room at x = -10, living room | computer room at x = 10,
    # each with a wide, tall doorway (z in [-DOOR_HALF, DOOR_HALF] up to y = DOOR_TOP), so
    # that the follow camera, trailing the drone through it, stays in the opening.
    north, south = NORTH - DOOR_HALF, -DOOR_HALF - SOUTH
    for x, name in PARTITIONS:
        ch.append(piece("HouseWall", name, (x, WALL_Y, -(DOOR_HALF + south / 2)), (0.5, WALL_H, south)))
        ch.append(piece("HouseWall", name, (x, WALL_Y, DOOR_HALF + north / 2), (0.5, WALL_H, north)))
        ch.append(piece("HouseWall", name, (x, (DOOR_TOP + CEILING) / 2, 0),
                        (0.5, CEILING - DOOR_TOP, 2 * DOOR_HALF)))
    return {"name": "House", "children": ch}


# ---------------------------------------------------------------- furniture


def top_of(center, size):
    return center[1] + size[1] / 2


def block(y_top, height):
    """Centre y of a block of this height standing on the floor with its top at y_top."""
    return y_top - height / 2


FURNITURE = {
    # name: (prefab, centre, size)
    "Kitchen": [
        ("HouseCounter", "kitchen_shelf_1", (-20, block(-11.5, 4), 8.5), (18, 4, 3)),
        ("HouseWood", "kitchen_shelf_2", (-28.5, -9.0, 0), (3, 0.5, 12)),
        ("HouseWood", "Cube", (-20, block(-12.5, 3), -3), (8, 3, 5)),
        ("HouseMetal", "Line485", (-12.5, block(-6.5, 9), 8), (3, 9, 3)),
        ("HouseCounter", "Plane003", (-20, -9.5, 9.9), (18, 4, 0.2)),
    ],
    "LivingRoom": [
        ("HouseFabric", "Object001", (0, block(-13.0, 2.5), 7.5), (10, 2.5, 3)),
        ("HouseWood", "MC_[Sofa_Tab]", (0, block(-13.5, 2), 1), (6, 2, 3)),
        ("HouseFabric", "MC_[Tab_Chair]", (-7, block(-13.0, 2.5), -5), (3, 2.5, 3)),
        ("HouseWood", "lounge_shelf", (4, block(-7.5, 8), -9), (8, 8, 2)),
        ("HouseDark", "room_sheld", (8.5, block(-12.5, 3), -6.5), (2, 3, 5)),
    ],
    "ComputerRoom": [
        ("HouseWood", "ComputerDesk", (20, block(-12.0, 3.5), 8), (10, 3.5, 3.5)),
        ("HouseDark", "Monitor", (20, -11.0, 9.4), (3, 2, 0.2)),
        ("HouseDark", "OfficeChair", (20, block(-13.5, 2), 4.5), (2.5, 2, 2.5)),
        ("HouseFabric", "bed1", (25, block(-13.5, 2), -5), (7, 2, 8)),
        ("HouseWood", "bed2", (25, block(-9.5, 6), -9.5), (7, 6, 0.8)),
        ("HouseWood", "BookShelfComputer", (12, block(-7.5, 8), -8.5), (3, 8, 2)),
    ],
}

# Surface heights the objects stand on.
KITCHEN_COUNTER, KITCHEN_SHELF, KITCHEN_TABLE = -11.5, -8.75, -12.5
SOFA, COFFEE_TABLE, CHAIR, LOUNGE_SHELF, CABINET = -13.0, -13.5, -13.0, -7.5, -12.5
DESK, OFFICE_CHAIR, BED, BOOKSHELF = -12.0, -13.5, -13.5, -7.5

# ---------------------------------------------------------------- levels

# (object name, shape, size (x, y, z), (x, surface y, z) of the object, (x, surface y, z) of its target)
LEVELS = [
    ("Bottel", "Cylinder", (0.4, 1.2, 0.4), (-26, KITCHEN_COUNTER, 8.5), (-22, KITCHEN_TABLE, -3)),
    ("Glass", "Cylinder", (0.35, 0.6, 0.35), (-22, KITCHEN_COUNTER, 8.5), (-18, KITCHEN_TABLE, -4)),
    ("ParentKnife", "Cube", (0.2, 0.08, 1.2), (-21, KITCHEN_TABLE, -2), (-28.5, KITCHEN_SHELF, -3)),
    ("ParentFruitBox", "Cube", (1.0, 0.6, 0.8), (-17, KITCHEN_COUNTER, 8.5), (-17.5, KITCHEN_TABLE, -2)),
    ("ParentJuice", "Cube", (0.4, 0.8, 0.4), (-14, KITCHEN_COUNTER, 8.5), (-28.5, KITCHEN_SHELF, 3)),
    ("ParentPlate", "Cylinder", (1.0, 0.1, 1.0), (-19, KITCHEN_TABLE, -4.5), (-24, KITCHEN_COUNTER, 8.5)),
    ("ParentBottelLive", "Cylinder", (0.4, 1.2, 0.4), (-2, COFFEE_TABLE, 1), (2, LOUNGE_SHELF, -9)),
    ("ParentCan", "Cylinder", (0.3, 0.5, 0.3), (1.5, COFFEE_TABLE, 0.5), (8.5, CABINET, -7.5)),
    ("ParentMug", "Cylinder", (0.35, 0.4, 0.35), (0, COFFEE_TABLE, 1.8), (-3, SOFA, 7.5)),
    ("ParentGlassLive", "Cylinder", (0.35, 0.6, 0.35), (8.5, CABINET, -5), (-2, COFFEE_TABLE, 0.2)),
    ("ParentMagzine", "Cube", (0.8, 0.06, 1.1), (3, SOFA, 7.5), (2, COFFEE_TABLE, 1.5)),
    ("ParentBookLive", "Cube", (0.7, 0.2, 1.0), (6, LOUNGE_SHELF, -9), (-7, CHAIR, -5)),
    ("Mouse", "Cube", (0.3, 0.15, 0.45), (22, DESK, 8), (17, DESK, 8)),
    ("ParentTab", "Cube", (1.0, 0.08, 1.4), (18.5, DESK, 7.8), (24, BED, -4)),
    ("MountainDew", "Cylinder", (0.35, 0.7, 0.35), (24.5, DESK, 8), (12, BOOKSHELF, -8.5)),
    ("ParentMobile", "Cube", (0.4, 0.05, 0.8), (23, BED, -6.5), (20.5, DESK, 7.5)),
    ("ParentMugComputer", "Cylinder", (0.35, 0.4, 0.35), (15.5, DESK, 8.5), (20, OFFICE_CHAIR, 4.5)),
    ("ParentBookComputer", "Cube", (0.7, 0.2, 1.0), (12, BOOKSHELF, -8.5), (27, BED, -7)),
]

GROUPS = [("Kitchen", "Kitchen"), ("Room", "Room"), ("ComputerTable", "ComputerTable")]
SETUP_ROOT = {"Kitchen": "KitchenSetups", "Room": "RoomSetups", "ComputerTable": "ComputerTableSetups"}
COLORS = [[0.2, 0.6, 0.3, 1], [0.8, 0.9, 1.0, 1], [0.75, 0.75, 0.8, 1], [0.9, 0.5, 0.1, 1],
          [0.95, 0.7, 0.1, 1], [0.95, 0.95, 0.95, 1], [0.1, 0.5, 0.2, 1], [0.8, 0.1, 0.1, 1],
          [0.9, 0.9, 0.85, 1], [0.8, 0.9, 1.0, 1], [0.7, 0.2, 0.6, 1], [0.2, 0.3, 0.7, 1],
          [0.1, 0.1, 0.12, 1], [0.2, 0.2, 0.25, 1], [0.1, 0.7, 0.1, 1], [0.1, 0.1, 0.1, 1],
          [0.9, 0.9, 0.85, 1], [0.6, 0.1, 0.1, 1]]

DRONE = "Drone"
HUD = "/RulesHud"
RAY_ORIGIN = "/%s/Megnet/RayCasting Object" % DRONE
HOLD_POINT = RAY_ORIGIN + "/raycat"
DRONE_START = (0, -9, -3)


# ---------------------------------------------------------------- what the objects look like

def part(name, mesh, pos, scale, color, rot=None):
    o = {"name": name, "position": list(pos), "scale": list(scale),
         "components": [{"type": "MeshRenderer", "mesh": mesh, "color": list(color)}]}
    if rot:
        o["rotation"] = list(rot)
    return o


WHITE, CREAM, STEEL, BLACK = (0.95, 0.95, 0.93, 1), (0.96, 0.92, 0.8, 1), (0.78, 0.8, 0.84, 1), (0.08, 0.08, 0.1, 1)
SCREEN = (0.25, 0.55, 0.95, 1)

# Pieces drawn on a carried object, in its own units (a cube spans -0.5..0.5,
# a cylinder -1..1 high and 1 across), so that it reads as what it is; none
# of them collides: the object's own box does. Keyed by the kind of thing.
LOOKS = {
    # A bottle: the body, a narrow neck and a cap, inside its box.
    # A bottle: a body 0.7 of its height, a narrow neck and a cap, all inside
    # its box (the object's own cylinder is drawn clear).
    "bottle": lambda c: [part("Body", "Cylinder", (0, -0.3, 0), (1, 0.7, 1), c),
                         part("Neck", "Cylinder", (0, 0.6, 0), (0.42, 0.2, 0.42), c),
                         part("Cap", "Cylinder", (0, 0.87, 0), (0.46, 0.07, 0.46), (0.9, 0.15, 0.1, 1)),
                         part("Label", "Cylinder", (0, -0.35, 0), (1.04, 0.3, 1.04), CREAM)],
    "glass": lambda c: [part("Rim", "Cylinder", (0, 0.95, 0), (1.04, 0.06, 1.04), WHITE)],
    "mug": lambda c: [part("Handle", "Cube", (0.58, 0.1, 0), (0.18, 1.1, 0.2), c),
                      part("Coffee", "Cylinder", (0, 0.97, 0), (0.85, 0.04, 0.85), (0.35, 0.2, 0.1, 1))],
    "can": lambda c: [part("Top", "Cylinder", (0, 0.97, 0), (0.92, 0.04, 0.92), STEEL),
                      part("Band", "Cylinder", (0, 0.1, 0), (1.03, 0.3, 1.03), WHITE)],
    "book": lambda c: [part("Pages", "Cube", (0.03, 0, 0), (0.96, 0.7, 0.96), CREAM),
                       part("Spine", "Cube", (-0.46, 0, 0), (0.08, 1.0, 1.0), c)],
    "phone": lambda c: [part("Screen", "Cube", (0, 0.52, 0.03), (0.86, 0.1, 0.82), SCREEN),
                        part("Button", "Cylinder", (0, 0.52, -0.45), (0.12, 0.05, 0.06), (0.3, 0.3, 0.32, 1))],
    "magazine": lambda c: [part("Title", "Cube", (0, 0.52, 0.32), (0.8, 0.1, 0.2), WHITE),
                           part("Picture", "Cube", (0, 0.52, -0.12), (0.7, 0.1, 0.45), (0.95, 0.75, 0.2, 1))],
    "mouse": lambda c: [part("Buttons", "Cube", (0, 0.52, 0.25), (0.06, 0.1, 0.45), (0.4, 0.4, 0.45, 1)),
                        part("Cable", "Cube", (0, 0, 0.75), (0.08, 0.2, 0.5), (0.2, 0.2, 0.22, 1))],
    "knife": lambda c: [part("Handle", "Cube", (0, 0, -0.32), (1.4, 1.3, 0.36), (0.25, 0.14, 0.08, 1))],
    "fruitbox": lambda c: [part("Orange", "Sphere", (-0.22, 0.55, 0.15), (0.4, 0.55, 0.5), (1, 0.55, 0.05, 1)),
                           part("Apple", "Sphere", (0.22, 0.55, -0.1), (0.4, 0.55, 0.5), (0.85, 0.1, 0.1, 1))],
    "juice": lambda c: [part("Label", "Cube", (0, -0.05, 0), (1.04, 0.45, 1.04), WHITE),
                        part("Straw", "Cylinder", (0.2, 0.62, 0), (0.08, 0.14, 0.08), (0.95, 0.95, 0.2, 1))],
    "plate": lambda c: [part("Rim", "Cylinder", (0, 0.6, 0), (1.03, 0.5, 1.03), (0.55, 0.7, 0.9, 1)),
                        part("Middle", "Cylinder", (0, 0.7, 0), (0.7, 0.5, 0.7), WHITE)],
}
# Kinds drawn wholly by their pieces: their own shape is clear.
DRAWN_BY_PIECES = {"bottle"}

KIND = {"Bottel": "bottle", "ParentBottelLive": "bottle", "Glass": "glass", "ParentGlassLive": "glass",
        "ParentMug": "mug", "ParentMugComputer": "mug", "ParentCan": "can", "MountainDew": "can",
        "ParentBookLive": "book", "ParentBookComputer": "book", "ParentMobile": "phone", "ParentTab": "phone",
        "ParentMagzine": "magazine", "Mouse": "mouse", "ParentKnife": "knife", "ParentFruitBox": "fruitbox",
        "ParentJuice": "juice", "ParentPlate": "plate"}


def setup_entry(level):
    name, shape, size, at, target = LEVELS[level]
    group, slot = GROUPS[level // 6][0], level % 6
    sx, sy, sz = size
    # A cylinder primitive is 2 tall at scale 1.
    scale = [sx, sy / 2, sz] if shape == "Cylinder" else [sx, sy, sz]
    collider = {"type": "BoxCollider", "size": [1, 2, 1]} if shape == "Cylinder" else {"type": "BoxCollider"}
    own = list(COLORS[level][:3]) + [0] if KIND[name] in DRAWN_BY_PIECES else COLORS[level]
    carry = {
        "name": name, "tag": "ThisObj",
        "position": [at[0], at[1] + sy / 2, at[2]], "scale": scale,
        "children": LOOKS[KIND[name]](COLORS[level]),
        "components": [
            {"type": "MeshRenderer", "mesh": shape, "color": own},
            collider,
            # Floats where the scene puts it until the first drop.
            {"type": "Rigidbody", "mass": 0.3, "useGravity": False, "angularDrag": 0.5},
            {"type": "GetPositionSameAsMegnet", "raycat": HOLD_POINT},
        ]}
    glow = max(sx, sy, sz) + 0.6
    highlight = {"prefab": "MissionHighlight", "name": "FX_" + name,
                 "position": [at[0], at[1] + sy / 2, at[2]], "scale": [glow, glow, glow]}
    rect = {"prefab": "MissionRect", "name": "Rect_" + name,
            "position": [target[0], target[1] + 0.05, target[2]]}
    return {
        "name": "%s%d" % (group, slot),
        # Only the kitchen entries start shown: a level hides the groups at and below its own.
        "active": group == "Kitchen",
        "children": [carry, highlight, rect],
    }


def setup_path(level):
    group, slot = GROUPS[level // 6][0], level % 6
    return "/%s/%s%d" % (SETUP_ROOT[group], group, slot)


def object_path(level, prefix=""):
    return setup_path(level) + "/" + prefix + LEVELS[level][0]


def drone():
    return {
        "name": DRONE, "tag": "Player", "position": list(DRONE_START),
        "components": [
            # Flown by script; the trigger reports every wall, piece of furniture, roof and floor it touches.
            {"type": "Rigidbody", "mass": 1, "useGravity": False, "drag": 2, "angularDrag": 5,
             "freezeRotation": True},
            {"type": "BoxCollider", "isTrigger": True, "size": [1.2, 0.3, 1.2]},
            # Contacts cost health and flash the hit pictures of the display.
            {"type": "AudioSource", "playOnAwake": False},
            {"type": "JustCheckCollision", "Health": HUD + "/GamePanel/HealthBox/HealthLabel",
             "ThreeHealthPngs": [HUD + "/HitPictures/CrashHit%d" % i for i in range(3)], "Cruch": "crash"},
            {"type": "OnCollisionShow", "three": [HUD + "/HitPictures/BumpHit%d" % i for i in range(3)]},
            # Carries the drone from the on-screen joystick.
            {"type": "JoystickMover", "speed": 4},
            # Shows the body chosen in the drone store.
            {"type": "DroneBodyEnable", "DroneBody": ["/%s/DroneBody%d" % (DRONE, i) for i in range(3)]},
        ],
        "children": [
            *dronelooks.bodies(),
            {"name": "Rotors", "children": dronelooks.rotors()},
            {"name": "Megnet", "position": [0, -0.17, 0], "children": [
                *dronelooks.magnet(),
                # The pick ray runs along the local backward axis, turned to point straight down.
                {"name": "RayCasting Object", "position": [0, -0.03, 0], "rotation": [-90, 0, 0], "children": [
                    # Hold point: 0.6 below the ray origin, so a held object hangs clear of the
                    # drone and of the pick ray.
                    {"name": "raycat", "position": [0, 0, -0.6]},
                ]},
            ]},
        ],
    }


def canvas():
    return {
        "name": "Canvas",
        "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
                       # Keys and the game pad work the slider, the drop and the back button on a desktop.
                       {"type": "DesktopControls"}],
        "children": [
            {"name": "DropButton", "components": [
                {"type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                 "anchoredPosition": [-30, 40], "sizeDelta": [160, 160]},
                {"type": "Image", "color": [0.9, 0.35, 0.1, 0.9]},
                {"type": "Button", "onClick": [
                    {"target": "/GameManager", "component": "RayCastingForDetect", "method": "DropButton"}]},
                {"type": "DropButtonScript"},
            ], "children": [{"name": "Text", "components": [
                {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "DROP", "fontSize": 34, "color": [1, 1, 1, 1],
                 "alignment": "MiddleCenter", "raycastTarget": False}]}]},
        ],
    }


# ---------------------------------------------------------------- autoplay routes

# The autoplay pilot's route markers: plain objects (nothing collides with
# them, no item group holds them). A room's marker stands in its middle at the
# height flown there, its scale spanning the floor plan; a doorway's two way
# points stand either side of its opening. The pilot cruises clear of the
# furniture and well under the doorways' lintels.
ROUTE_HEIGHT = -6.0
DOOR_APPROACH = 1.5
ROOMS = [("Kitchen", -30, -10), ("LivingRoom", -10, 10), ("ComputerRoom", 10, 30)]


def routes():
    ch = []
    for name, x0, x1 in ROOMS:
        ch.append({"name": "Room " + name, "position": [(x0 + x1) / 2, ROUTE_HEIGHT, MID_Z],
                   "scale": [x1 - x0, 1, DEPTH]})
    for (x, _), (a, _, _), (b, _, _) in zip(PARTITIONS, ROOMS, ROOMS[1:]):
        ch.append({"name": "Door %s %s" % (a, b), "position": [x, ROUTE_HEIGHT, 0], "children": [
            {"name": a + " side", "position": [-DOOR_APPROACH, 0, 0]},
            {"name": b + " side", "position": [DOOR_APPROACH, 0, 0]},
        ]})
    return {"name": "AutoplayRoutes", "children": ch}


# ---------------------------------------------------------------- cameras and guidance


def repair_button():
    """Development runs only: both healths back to full without an advert (the
    mission health through the outcome monitor, the contact health through
    the drone's bump counter), under the camera button, clear of the altitude slider."""
    return {"name": "RepairButton", "components": [
        {"type": "UIRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
         "anchoredPosition": [-160, -270], "sizeDelta": [200, 60]},
        {"type": "Image", "color": [0.35, 0.35, 0.4, 0.9]},
        {"type": "Button", "onClick": [
            {"target": "/GameManager", "component": "TimeScaleMissionFale", "method": "HealthFullForButton"},
            {"target": "/" + DRONE, "component": "OnCollisionShow", "method": "HealthIncrease"}]},
        {"type": "DevelopmentOnly"},
    ], "children": [{"name": "Text", "components": [
        {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "REPAIR", "fontSize": 26, "color": [1, 1, 1, 1],
         "alignment": "MiddleCenter", "raycastTarget": False}]}]}


def add_cameras_and_guidance(objs):
    """The follow camera and its switch, slow motion, and the guidance prefabs."""
    by_name = {o.get("name", o.get("prefab")): o for o in objs}
    # The follow camera closes on CamPos, behind and above the drone; the
    # inside camera rides under the drone, looking ahead and down past the
    # magnet. The camera button switches between the two; the slow button
    # slows the game while held.
    drone = by_name[DRONE]
    # Close enough that the rooms hold it behind the drone almost everywhere;
    # where a wall or the ceiling still comes between, the line-of-sight
    # keeper pulls the camera in along the way from the drone.
    drone["children"].append({"name": "CamPos", "position": [0, 2.0, -4.5]})
    main = by_name["Main Camera"]
    main["components"].append({"type": "HoverFollowCam", "player": "/" + DRONE, "camPos": "/%s/CamPos" % DRONE,
                               "smoothRate": 8, "verticalLookOffset": 0.5, "thisCameraMode": "normalMode"})
    main["components"].append({"type": "CameraLineOfSight", "radius": 0.25})
    drone["children"].append({"name": "Inside Camera", "tag": "MainCamera", "active": False,
                              "position": [0, -0.25, 0.4], "rotation": [55, 0, 0],
                              "components": [dict(main["components"][0])]})
    objs.append({"name": "CameraSwitch", "components": [
        {"type": "SwitchingCamera", "CamInside": ["/Main Camera", "/%s/Inside Camera" % DRONE]},
        {"type": "TimeCam"}]})

    def button(name, picture, anchor, pivot, at, size, events):
        return {"name": name, "components": [
            {"type": "UIRect", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot,
             "anchoredPosition": at, "sizeDelta": size},
            {"type": "Image", "sprite": picture},
            dict({"type": "Button"}, **events)]}

    def call(component, method):
        return [{"target": "/CameraSwitch", "component": component, "method": method}]

    # The slow button left of the drop button; the camera switch under the pause and refill buttons.
    by_name["Canvas"]["children"] += [
        button("SlowButton", "guide_cam_button", [1, 0], [1, 0], [-220, 40], [130, 130],
               {"onPointerDown": call("TimeCam", "CamBtnPress"), "onPointerUp": call("TimeCam", "CamBtnUp")}),
        button("CamSwitchButton", "guide_switch_button", [1, 1], [1, 1], [-20, -165], [150, 66],
               {"onClick": call("SwitchingCamera", "SwitchCamInSide")}),
        repair_button(),
    ]
    # Arrows of the kitchen levels 1 to 5 and the tutorial's hint zones; the
    # tutorial's instructions live in the level-0 set-up, so they are there in level 0 only.
    objs.append({"prefab": "GuideArrows"})
    objs.append({"prefab": "GuideHints"})
    by_name[SETUP_ROOT[GROUPS[0][0]]]["children"][0]["children"].append({"prefab": "GuideTutorial"})


def scene():
    objs = []
    objs.append({"prefab": "House"})
    objs.append({"prefab": "HouseEffects"})
    for room, pieces in FURNITURE.items():
        objs.append({"name": room, "children": [piece(p, n, c, s) for p, n, c, s in pieces]})
    for group, _ in GROUPS:
        base = [g for g, _ in GROUPS].index(group) * 6
        objs.append({"name": SETUP_ROOT[group], "children": [setup_entry(base + i) for i in range(6)]})

    # The tutorial level's arrows: one over the bottle, one over its target.
    bottle, target = LEVELS[0][3], LEVELS[0][4]
    objs.append({"name": "FollowArrows", "children": [
        {"prefab": "MissionArrow", "name": "ArrowToObject", "position": [bottle[0], bottle[1] + 1.6, bottle[2]]},
        {"prefab": "MissionArrow", "name": "ArrowToTarget", "active": False,
         "position": [target[0], target[1] + 0.4, target[2]]},
    ]})
    # AllObject: 0 shown once the delivery is counted, 1 while playing, 2 hidden from the start.
    objs.append({"name": "MissionViews", "children": [
        {"name": "DeliveredView", "active": False, "position": [DRONE_START[0], -12.0, DRONE_START[2]], "children": [
            {"name": "Trophy", "scale": [0.8, 0.8, 0.8],
             "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": [1, 0.8, 0.1, 1]}]},
            ]},
        {"name": "PlayView", "children": [
            {"name": "LaunchPad", "position": [DRONE_START[0], FLOOR_TOP + 0.02, DRONE_START[2]],
             "scale": [2, 0.04, 2],
             "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": [0.2, 0.2, 0.25, 1]}]}]},
        {"name": "StartHidden", "active": False},
    ]})
    objs.append(drone())
    objs.append({"name": "Main Camera", "tag": "MainCamera", "position": [0, -7.0, -7.5], "rotation": [20, 0, 0],
                 "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.05,
                                 "farClipPlane": 200}]})
    # A light's kind cannot be named in a scene file (its key would be "type"): it stays directional.
    objs.append({"name": "Directional Light", "rotation": [62, -35, 0],
                 "components": [{"type": "Light", "intensity": 1.0, "shadows": True}]})

    levels = range(18)
    manager = {
        "name": "GameManager",
        "components": [
            # The outcome monitor: the panels and controls it shows and hides.
            {"type": "TimeScaleMissionFale", "TwoObject": [
                HUD + "/EndPanels/FailPanel", HUD + "/EndPanels/WinPanel", HUD + "/GamePanel",
                HUD + "/BatteryVideo", HUD + "/HealthVideo", HUD + "/Joystick", "/Canvas/DropButton",
                HUD + "/GamePanel/Altitude", HUD + "/GamePanel/PauseButton"]},
            {"type": "Main_Script",
             "AllObject": ["/MissionViews/DeliveredView", "/MissionViews/PlayView", "/MissionViews/StartHidden"],
             "Kitchen": [setup_path(l) for l in levels[0:6]],
             "Room": [setup_path(l) for l in levels[6:12]],
             "ComputerTable": [setup_path(l) for l in levels[12:18]]},
            {"type": "RayCastingForDetect",
             "raycastObject": RAY_ORIGIN,
             "ChangeFXKitchen": [object_path(l, "FX_") for l in levels[0:6]],
             "ChangeFXLivingRoom": [object_path(l, "FX_") for l in levels[6:12]],
             "ChangeFXComputerTable": [object_path(l, "FX_") for l in levels[12:18]],
             "_RectsForPicking": [object_path(l, "Rect_") for l in levels[0:6]],
             "_RectsForPickingLivingRoom": [object_path(l, "Rect_") for l in levels[6:12]],
             "_RectsForPickingComputerTable": [object_path(l, "Rect_") for l in levels[12:18]],
             "FollowArrowTwo": ["/FollowArrows/ArrowToObject", "/FollowArrows/ArrowToTarget"],
             # The instructions are part of the display (content/prefabs/RulesHud.yaml).
             "Insctruction": [HUD + "/GamePanel/Insctruction%d" % i for i in range(3)]},
        ]}
    objs.append(manager)
    objs.append(canvas())
    # The heads-up display, the roof and floor zones with the failure trigger,
    # and the wall clock.
    objs.append({"prefab": "RulesVolumes"})
    objs.append({"prefab": "RulesClock", "position": [-20, -5, 9.7]})
    # The display's health refill and fail-panel buttons call the drone's own
    # collision component and the failure trigger's component, which the
    # prefab cannot reach: the scene rewires them and drops the stand-ins.
    objs.append({"prefab": "RulesHud", "overrides": [
        {"object": "HealthVideo", "component": "Button",
         "onClick": [{"target": "/Drone", "component": "JustCheckCollision", "method": "FullHealthButton"}]},
        {"object": "HealthVideo", "remove": "JustCheckCollision"},
        {"object": "EndPanels/FailPanel/MenuButton", "component": "Button",
         "onClick": [{"target": "/RulesVolumes/MissionFailTrigger", "component": "MissionFaileCoding",
                      "method": "MissionFailManuButton"}]},
        {"object": "EndPanels/FailPanel/RestartButton", "component": "Button",
         "onClick": [{"target": "/RulesVolumes/MissionFailTrigger", "component": "MissionFaileCoding",
                      "method": "RestartButtonMissionFailed"}]},
        {"object": "EndPanels", "remove": "MissionFaileCoding"},
    ]})
    # Cameras, slow motion and guidance.
    add_cameras_and_guidance(objs)
    objs.append(routes())
    return {"objects": objs}


def main():
    check_materials()
    write_prefabs()
    doc = scene()
    write("scenes/GamePlayUpDateWorking.yaml",
          ["The delivery mission scene: the house, its three rooms, eighteen level set-ups,",
           "the drone with its magnet, the play interface."],
          doc)


if __name__ == "__main__":
    main()
