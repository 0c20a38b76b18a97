#!/usr/bin/env python3
"""Writes the room-tour game scene "GamePlay01", its materials and its mission pictures.

The house has four rooms on one floor (floor top y = 8.5, ceiling y = 16.5):
the lounge (x < 86.5, z < 31), room 1 east of it (x > 86.5, z < 31), room 2
(x < 67.5, z > 31) and the lobby (x > 67.5, z > 31), joined by doorways. The
drone starts area 0 at (67, 12, 17), areas 1 and 2 at (80, 14, 19) and
(94, 14, 21), so everything stands within the lift's reach (y 9.2 to 15.6)
and under the doorways' lintels. Each area holds six items, one per normal
mission, and six receivers in mission order; the bonus levels' items and
receivers sit under /BonusItems and /BonusReceivers at their level numbers.

    scripts/gen_tour_scene.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sceneyaml  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")

FLOOR = 8.5
CEIL = 16.5
LINTEL = 15.3
X0, X1, Z0, Z1 = 50.0, 106.0, 4.0, 46.0
WALL_T = 0.5
PREFIX = "rcvr_"  # five characters, then the kind a receiver accepts

# ---------------------------------------------------------------- output


def is_flow(v):
    return isinstance(v, (list, tuple)) and all(isinstance(x, (int, float)) and not isinstance(x, bool) for x in v)


def write(rel, header, doc):
    sceneyaml.write(os.path.join(CONTENT, rel),
                    ["Written by scripts/gen_tour_scene.py; edit the script, not this file."] + header, doc,
                    one_line_value=is_flow, one_line_item=lambda x: False)


def write_text(rel, lines):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("\n".join(["# Written by scripts/gen_tour_scene.py; edit the script, not this file."] + lines) + "\n")


# ---------------------------------------------------------------- materials

# The sun stands high (its shadows fall close under what casts them, the
# drone's too), so walls and the ceiling take little of it: their tints run
# past 1 to make up for it, or the renderer's ambient alone would leave them dim.
WALL_LIFT, CEILING_LIFT = 1.8, 2.6


def lifted(color, k):
    return [round(c * k, 3) for c in color[:3]] + [color[3]]


MATERIALS = {
    # name: (shader, colour, picture of scripts/gen_textures.py or None, world units a repeat)
    # The pictures are pale, so each colour tints them.
    "rt_wall_lounge": ("Lit", lifted([0.97, 0.9, 0.78, 1], WALL_LIFT), "tex_plaster", 8),
    "rt_wall_room1": ("Lit", lifted([0.76, 0.86, 0.94, 1], WALL_LIFT), "tex_wallpaper", 8),
    "rt_wall_room2": ("Lit", lifted([0.98, 0.82, 0.8, 1], WALL_LIFT), "tex_wallpaper", 8),
    "rt_wall_lobby": ("Lit", lifted([0.88, 0.91, 0.8, 1], WALL_LIFT), "tex_plaster", 8),
    "rt_ceiling": ("Lit", lifted([1, 1, 1, 1], CEILING_LIFT), "tex_ceiling", 8),
    "rt_skirting": ("Lit", lifted([1, 1, 1, 1], WALL_LIFT * 0.55), "tex_plaster", 4),
    "rt_floor_wood": ("Lit", [0.95, 0.95, 0.95, 1], "tex_floor_boards", 4),
    "rt_floor_tile": ("Lit", [0.8, 0.79, 0.76, 1], "tex_floor_tiles", 4),
    "rt_carpet_blue": ("Lit", [0.36, 0.45, 0.64, 1], "tex_carpet", 4),
    "rt_carpet_rose": ("Lit", [0.76, 0.54, 0.56, 1], "tex_carpet", 4),
    "rt_wood_light": ("Lit", [1, 1, 1, 1], "tex_maple", 4),
    "rt_wood_dark": ("Lit", [0.8, 0.8, 0.8, 1], "tex_wood", 4),
    "rt_fabric_green": ("Lit", [0.4, 0.66, 0.54, 1], "tex_weave", 2),
    "rt_fabric_grey": ("Lit", [0.68, 0.69, 0.74, 1], "tex_weave", 2),
    "rt_fabric_mustard": ("Lit", [1.0, 0.8, 0.32, 1], "tex_weave", 2),
    "rt_metal": ("Lit", [1.1, 1.1, 1.1, 1], "tex_metal", 2),
    "rt_worktop": ("Lit", [1, 1, 1, 1], "tex_worktop", 4),
    "rt_black": ("Lit", [0.1, 0.1, 0.12, 1], None, 0),
    "rt_white": ("Lit", [1.15, 1.15, 1.15, 1], "tex_plaster", 4),
    "rt_rug_red": ("Lit", [0.7, 0.25, 0.22, 1], "tex_carpet", 2),
    "rt_window": ("Flat", [0.72, 0.88, 1.0, 1], None, 0),
    "rt_lamp_glow": ("Flat", [1.0, 0.95, 0.75, 1], None, 0),
    "rt_receiver": ("Flat", [0.25, 1.0, 0.45, 0.32], None, 0),
    "rt_receiver_bonus": ("Flat", [1.0, 0.8, 0.2, 0.35], None, 0),
    "rt_highlight": ("Flat", [1.0, 0.95, 0.3, 0.33], None, 0),
    "rt_fade": ("Flat", [0, 0, 0, 1], None, 0),
}


def write_materials():
    for name, (shader, color, picture, repeat) in MATERIALS.items():
        lines = ["shader: %s" % shader, "color: %s" % sceneyaml.inline(color)]
        if picture:
            # Laid out in world units, so the picture keeps its size on a box of any size.
            lines += ["mainTexture: %s" % picture, "mainTextureScale: %s" % sceneyaml.inline([1.0 / repeat] * 2),
                      "floats: {_WorldUV: 1}"]
        write_text("materials/%s.yaml" % name, lines)


# ---------------------------------------------------------------- building blocks


def box(name, center, size, material=None, color=None, tag=None, solid=True, active=True, extra=None, shadows=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    o["position"] = [float(c) for c in center]
    o["scale"] = [float(s) for s in size]
    r = {"type": "MeshRenderer", "mesh": "Cube"}
    if material:
        r["material"] = material
    else:
        r["color"] = color or [1, 1, 1, 1]
    if not shadows:
        r["castShadows"] = False
    comps = [r]
    if solid:
        comps.append({"type": "BoxCollider"})
    if extra:
        comps += extra
    o["components"] = comps
    return o


def shape(name, mesh, center, size, material=None, color=None, rotation=None, shadows=True):
    """A visual part without a collider; a cylinder is sized by its full height."""
    scale = list(size)
    if mesh == "Cylinder":
        scale = [size[0], size[1] / 2.0, size[2]]
    o = {"name": name, "position": [float(c) for c in center], "scale": [float(s) for s in scale]}
    if rotation:
        o["rotation"] = list(rotation)
    r = {"type": "MeshRenderer", "mesh": mesh}
    if material:
        r["material"] = material
    else:
        r["color"] = color or [1, 1, 1, 1]
    if not shadows:
        r["castShadows"] = False
    o["components"] = [r]
    return o


def on(surface, height):
    """Centre y of something `height` tall standing on `surface`."""
    return surface + height / 2.0


# ---------------------------------------------------------------- house shell

WALLS = [
    # (x0, z0, x1, z1, material, doorways as (from, to) along the wall)
    (X0, Z0, X1, Z0, "rt_wall_lounge", []),
    (X0, Z1, X1, Z1, "rt_wall_lobby", []),
    (X0, Z0, X0, Z1, "rt_wall_lounge", []),
    (X1, Z0, X1, Z1, "rt_wall_room1", []),
    (X0, 31, X1, 31, "rt_wall_lounge", [(58, 62), (74, 78), (94, 98)]),
    (86.5, Z0, 86.5, 31, "rt_wall_room1", [(16, 22)]),
    (67.5, 31, 67.5, Z1, "rt_wall_room2", [(37, 41)]),
]

FLOORS = [
    # (name, x0, z0, x1, z1, material)
    ("floor_lounge", X0, Z0, 86.5, 31, "rt_floor_wood"),
    ("floor_room1", 86.5, Z0, X1, 31, "rt_carpet_blue"),
    ("floor_room2", X0, 31, 67.5, Z1, "rt_carpet_rose"),
    ("floor_lobby", 67.5, 31, X1, Z1, "rt_floor_tile"),
]


def wall_pieces(x0, z0, x1, z1, material, doors, idx):
    out = []
    h = CEIL - FLOOR
    along_x = z0 == z1
    a0, a1 = (x0, x1) if along_x else (z0, z1)
    cuts = [a0]
    for d0, d1 in doors:
        cuts += [d0, d1]
    cuts.append(a1)
    for i in range(0, len(cuts), 2):
        s0, s1 = cuts[i], cuts[i + 1]
        if s1 - s0 <= 0:
            continue
        mid, length = (s0 + s1) / 2.0, s1 - s0
        if along_x:
            out.append(box("wall_%d_%d" % (idx, i), (mid, FLOOR + h / 2, z0), (length + WALL_T, h, WALL_T), material))
        else:
            out.append(box("wall_%d_%d" % (idx, i), (x0, FLOOR + h / 2, mid), (WALL_T, h, length + WALL_T), material))
    for j, (d0, d1) in enumerate(doors):
        mid, length = (d0 + d1) / 2.0, d1 - d0
        lh = CEIL - LINTEL
        if along_x:
            out.append(box("lintel_%d_%d" % (idx, j), (mid, LINTEL + lh / 2, z0), (length, lh, WALL_T), material))
        else:
            out.append(box("lintel_%d_%d" % (idx, j), (x0, LINTEL + lh / 2, mid), (WALL_T, lh, length), material))
    return out


def house():
    ch = []
    for name, x0, z0, x1, z1, mat in FLOORS:
        ch.append(box(name, ((x0 + x1) / 2, FLOOR - 0.5, (z0 + z1) / 2), (x1 - x0, 1, z1 - z0), mat, tag="floor"))
    ch.append(box("ceiling", ((X0 + X1) / 2, CEIL + 0.5, (Z0 + Z1) / 2), (X1 - X0 + 1, 1, Z1 - Z0 + 1), "rt_ceiling",
                  tag="Roof"))
    for i, (x0, z0, x1, z1, mat, doors) in enumerate(WALLS):
        ch += wall_pieces(x0, z0, x1, z1, mat, doors, i)
    # Windows on the outer walls: bright panes a hair inside the wall face.
    windows = [((62, 12.5, Z0 + 0.27), (5, 3, 0.05)), ((78, 12.5, Z0 + 0.27), (5, 3, 0.05)),
               ((96, 12.5, Z0 + 0.27), (4, 3, 0.05)), ((X1 - 0.27, 12.5, 24), (0.05, 3, 4)),
               ((56, 12.5, Z1 - 0.27), (4, 3, 0.05)), ((88, 12.5, Z1 - 0.27), (5, 3, 0.05)),
               ((X0 + 0.27, 12.5, 38), (0.05, 3, 4))]
    for i, (c, s) in enumerate(windows):
        # The frame sits against the wall, the pane just in front of it (towards the room).
        inward = [0.0, 0.0, 0.0]
        if s[2] < 0.1:
            inward[2] = 1.0 if c[2] < (Z0 + Z1) / 2 else -1.0
        else:
            inward[0] = 1.0 if c[0] < (X0 + X1) / 2 else -1.0
        wall = [c[0] - inward[0] * 0.02, c[1], c[2] - inward[2] * 0.02]
        pane = [c[0] + inward[0] * 0.03, c[1], c[2] + inward[2] * 0.03]
        fx, fy, fz = s
        frame = (fx + 0.3 if fx > 0.1 else 0.04, fy + 0.3, fz + 0.3 if fz > 0.1 else 0.04)
        ch.append(box("window_frame_%d" % i, wall, frame, "rt_white", solid=False))
        ch.append(box("window_%d" % i, pane, (s[0] if s[0] > 0.1 else 0.02, s[1], s[2] if s[2] > 0.1 else 0.02),
                      "rt_window", solid=False))
        ch.append(box("window_bar_%d" % i, pane, (0.08 if s[0] > 0.1 else 0.03, s[1], 0.08 if s[2] > 0.1 else 0.03),
                      "rt_white", solid=False))
    # Skirting along the long walls, for a finished look.
    for i, (x0, z0, x1, z1, _, _) in enumerate(WALLS[:4]):
        along_x = z0 == z1
        c = ((x0 + x1) / 2, FLOOR + 0.15, z0 + (0.3 if z0 == Z0 else -0.3) if along_x else (z0 + z1) / 2)
        if not along_x:
            c = (x0 + (0.3 if x0 == X0 else -0.3), FLOOR + 0.15, (z0 + z1) / 2)
        s = (x1 - x0, 0.3, 0.1) if along_x else (0.1, 0.3, z1 - z0)
        ch.append(box("skirting_%d" % i, c, s, "rt_skirting", solid=False))
    # The shell lets the sun in as if through the windows: only what stands
    # in the rooms throws a shadow (a ceiling that did would darken them all).
    for o in ch:
        o["components"][0]["castShadows"] = False
    # Open doors, folded back flat against the wall beside their doorways.
    ch.append(box("door_room1", (86.5 + 0.33, on(FLOOR, 6.6), 23.4), (0.12, 6.6, 2.6), "rt_wood_light",
                  extra=[{"type": "openable_door"}]))
    ch.append(box("door_room2", (67.5 - 0.33, on(FLOOR, 6.6), 42.4), (0.12, 6.6, 2.6), "rt_wood_light",
                  extra=[{"type": "openable_door"}]))
    return {"name": "House", "children": ch}


# ---------------------------------------------------------------- furniture


def table(name, x, z, w, d, top, material="rt_wood_light", tag=None):
    """A table: its top is the only solid part (legs are looks)."""
    parts = [box(name, (x, top - 0.1, z), (w, 0.2, d), material, tag=tag)]
    for i, (lx, lz) in enumerate([(-1, -1), (1, -1), (1, 1), (-1, 1)]):
        parts.append(box("%s_leg%d" % (name, i), (x + lx * (w / 2 - 0.15), on(FLOOR, top - 0.2 - FLOOR), z + lz * (d / 2 - 0.15)),
                         (0.15, top - 0.2 - FLOOR, 0.15), material, solid=False))
    return parts


def block(name, x, z, w, d, top, material, tag=None):
    return [box(name, (x, on(FLOOR, top - FLOOR), z), (w, top - FLOOR, d), material, tag=tag)]


def tray(name, x, z, w, d, surface, material="rt_wood_dark"):
    """A drop target: a shallow open box on a surface, every part tagged "sutto"."""
    rim, h = 0.08, 0.3
    parts = [box(name, (x, surface + 0.04, z), (w, 0.08, d), material, tag="sutto")]
    for i, (c, s) in enumerate([((x, surface + h / 2, z - d / 2), (w, h, rim)), ((x, surface + h / 2, z + d / 2), (w, h, rim)),
                                ((x - w / 2, surface + h / 2, z), (rim, h, d)), ((x + w / 2, surface + h / 2, z), (rim, h, d))]):
        parts.append(box("%s_rim%d" % (name, i), c, s, material, tag="sutto"))
    return parts


def sofa(name, x, z, w, facing_z, material):
    """Seat top at 9.9, back to 11.0, on the side away from `facing_z`."""
    back_z = z - 0.55 * facing_z
    return [box(name, (x, on(FLOOR, 1.4), z), (w, 1.4, 1.6), material),
            box(name + "_back", (x, on(FLOOR, 2.5), back_z), (w, 2.5, 0.5), material),
            box(name + "_arm0", (x - w / 2 + 0.25, on(FLOOR, 1.9), z), (0.5, 1.9, 1.6), material),
            box(name + "_arm1", (x + w / 2 - 0.25, on(FLOOR, 1.9), z), (0.5, 1.9, 1.6), material)]


def furniture():
    rooms = {}
    # Lounge: the TV corner, the sofa group, the reading corner, the fireplace, the dining corner.
    lounge = []
    lounge += block("tv_stand", 67, 5.1, 5, 1.4, 10.3, "rt_wood_dark")
    lounge.append(box("tv", (67, on(10.3, 2.0), 4.55), (3.6, 2.0, 0.15), "rt_black", solid=False))
    lounge += table("coffee_table", 64, 16, 3.2, 1.8, 9.8)
    lounge += sofa("sofa", 64, 21.5, 4.5, -1, "rt_fabric_green")
    lounge += sofa("armchair", 71.5, 19.5, 1.9, -1, "rt_fabric_mustard")
    lounge += block("bookshelf", 51.1, 14, 1.6, 4.5, 11.6, "rt_wood_dark")
    for i, y in enumerate([9.6, 10.6]):
        lounge.append(box("bookshelf_books_%d" % i, (51.95, y + 0.3, 14), (0.1, 0.6, 4.0), "rt_rug_red", solid=False))
    lounge += table("side_table", 57.5, 22, 1.4, 1.4, 10.7)
    lounge += block("fireplace", 57.5, 5.05, 4, 1.6, 11.5, "rt_white")
    lounge.append(box("fire_opening", (57.5, on(FLOOR, 1.6), 5.87), (2.0, 1.6, 0.05), "rt_black", solid=False))
    lounge += block("stool", 74, 12, 1.2, 1.2, 9.6, "rt_fabric_grey")
    lounge += block("toy_box", 77.5, 8, 2.2, 1.6, 9.5, "rt_wood_light", tag="sutto")
    lounge += block("plant_stand", 80, 27, 1.0, 1.0, 10.8, "rt_wood_dark")
    lounge += table("window_table", 82.5, 12, 1.6, 1.6, 10.7)
    lounge += block("shelf_unit", 70, 29.8, 3.0, 1.2, 11.2, "rt_wood_light")
    lounge += block("counter", 85.2, 11.5, 1.4, 7, 10.9, "rt_worktop")
    lounge += table("dining_table", 79.5, 24.5, 3.2, 2.2, 10.4)
    lounge += table("console", 52.4, 25.5, 1.2, 3.0, 10.8, "rt_wood_dark")
    lounge += table("candle_table", 56, 27.5, 1.2, 1.2, 10.4)
    lounge.append(box("rug_lounge", (64.5, FLOOR + 0.02, 18), (8, 0.04, 6), "rt_rug_red", solid=False, shadows=False))
    # A slow ceiling fan over the sofa group.
    lounge.append({"name": "ceiling_fan", "position": [67.5, CEIL - 0.45, 18.5],
                   "components": [{"type": "rotate xyz", "x": 0, "y": 2.5, "z": 0}],
                   "children": [shape("hub", "Cylinder", (0, 0, 0), (0.4, 0.3, 0.4), "rt_metal"),
                                shape("blade0", "Cube", (0, -0.05, 0), (3.0, 0.04, 0.35), "rt_wood_light"),
                                shape("blade1", "Cube", (0, -0.05, 0), (0.35, 0.04, 3.0), "rt_wood_light")]})
    rooms["Lounge"] = lounge
    # Room 1: the bedroom-study.
    r1 = []
    r1 += block("bed", 94.5, 8, 7, 7.8, 10.0, "rt_white")
    r1.append(box("bed_cover", (94.5, 10.03, 9), (7.1, 0.06, 5.8), "rt_carpet_blue", solid=False))
    r1 += block("bed_head", 94.5, 4.5, 7, 0.5, 12.0, "rt_wood_dark")
    r1 += table("bedside_left", 89.5, 5.5, 1.4, 1.4, 10.2)
    r1 += table("bedside_right", 99.6, 5.5, 1.4, 1.4, 10.2)
    r1 += table("desk", 104.5, 11, 2.4, 8, 10.8, "rt_wood_dark")
    r1.append(box("monitor", (105.4, on(10.8, 1.0), 11), (0.1, 1.0, 1.8), "rt_black", solid=False))
    r1 += block("cd_shelf", 104.6, 17.5, 2.0, 1.4, 11.2, "rt_wood_light")
    r1 += sofa("reading_chair", 100.5, 27.5, 2.8, -1, "rt_fabric_grey")
    r1 += block("bookcase", 88.2, 27.5, 2.2, 1.2, 11.6, "rt_wood_dark")
    r1 += table("room1_table", 97, 20.5, 2.6, 2.2, 10.4)
    r1 += block("wall_shelf", 103.6, 28.7, 3.0, 1.2, 11.4, "rt_wood_light")
    rooms["Room1"] = r1
    # Room 2: the playroom.
    r2 = []
    r2 += block("beanbag", 55, 34.5, 1.8, 1.8, 9.8, "rt_fabric_mustard")
    r2 += table("play_table", 62, 38.5, 1.8, 1.8, 9.9)
    r2 += table("window_sill", 51.2, 40, 1.2, 3.2, 11.0, "rt_white")
    r2 += table("music_desk", 56, 44.4, 3.0, 1.4, 10.6, "rt_wood_dark")
    r2 += block("stand_base", 64, 44.2, 1.6, 1.2, 10.0, "rt_wood_light")
    r2.append(box("rug_room2", (59, FLOOR + 0.02, 39), (6, 0.04, 5), "rt_fabric_green", solid=False, shadows=False))
    rooms["Room2"] = r2
    # Lobby: the entrance hall.
    lb = []
    lb += block("bench", 73, 35.0, 3.0, 1.2, 9.6, "rt_wood_light")
    lb += block("shoe_rack", 82, 44.95, 3.0, 1.6, 9.9, "rt_wood_dark")
    lb += table("hall_table", 88, 44.6, 2.4, 1.2, 10.8)
    lb += block("coat_stand", 92, 32.2, 2.0, 1.0, 11.6, "rt_metal")
    lb += block("bench_east", 77, 39.5, 2.4, 1.2, 9.6, "rt_fabric_grey")
    lb += block("umbrella_stand", 70.6, 44.6, 1.2, 1.2, 10.0, "rt_metal")
    lb += block("low_shelf", 73.5, 44.9, 1.6, 1.4, 10.2, "rt_wood_light")
    lb += block("recycling", 71.5, 41.8, 1.4, 1.4, 10.2, "rt_fabric_green")
    lb += block("lobby_stool", 69.5, 38.5, 1.0, 1.0, 9.8, "rt_wood_dark")
    lb.append(box("rug_lobby", (82, FLOOR + 0.02, 38), (10, 0.04, 4), "rt_rug_red", solid=False, shadows=False))
    # The hall's pointer: it turns to follow the drone.
    lb.append({"name": "hall_pointer", "position": [87.0, 11.6, 44.6],
               "components": [{"type": "arrow", "drone": "/Drones/Drone1", "drone1": "/Drones/Drone1",
                               "dummy": "/Lobby/hall_pointer_dummy"}],
               "children": [shape("shaft", "Cube", (0, 0, 0.25), (0.08, 0.08, 0.7), "rt_metal"),
                            shape("tip", "Cube", (0, 0, 0.62), (0.2, 0.08, 0.2), "rt_rug_red", rotation=[0, 45, 0])]})
    lb.append({"name": "hall_pointer_dummy", "position": [88, 11.6, 40]})
    rooms["Lobby"] = lb
    return [{"name": room, "children": parts} for room, parts in rooms.items()]


# ---------------------------------------------------------------- items

# An item's looks, by kind: a box collider size and the visual parts (centred on the item's origin).
def looks(kind):
    if kind == "remote":
        return (0.22, 0.1, 0.6), [shape("body", "Cube", (0, 0, 0), (0.22, 0.1, 0.6), "rt_black"),
                                  shape("button", "Cube", (0, 0.05, 0.18), (0.08, 0.03, 0.08), color=[0.9, 0.1, 0.1, 1])]
    if kind == "cushion":
        return (0.7, 0.25, 0.7), [shape("body", "Cube", (0, 0, 0), (0.7, 0.25, 0.7), color=[0.85, 0.35, 0.45, 1])]
    if kind == "book":
        return (0.5, 0.14, 0.7), [shape("cover", "Cube", (0, 0, 0), (0.5, 0.14, 0.7), color=[0.15, 0.3, 0.7, 1]),
                                  shape("pages", "Cube", (0.02, 0, 0), (0.47, 0.11, 0.66), color=[0.97, 0.95, 0.88, 1])]
    if kind == "teddy":
        c = [0.6, 0.4, 0.22, 1]
        return (0.45, 0.6, 0.4), [shape("belly", "Sphere", (0, -0.1, 0), (0.45, 0.4, 0.38), color=c),
                                  shape("head", "Sphere", (0, 0.17, 0), (0.3, 0.28, 0.28), color=c),
                                  shape("ear0", "Sphere", (-0.12, 0.3, 0), (0.1, 0.1, 0.06), color=c),
                                  shape("ear1", "Sphere", (0.12, 0.3, 0), (0.1, 0.1, 0.06), color=c)]
    if kind == "vase":
        return (0.35, 0.6, 0.35), [shape("pot", "Cylinder", (0, -0.05, 0), (0.35, 0.5, 0.35), color=[0.2, 0.55, 0.75, 1]),
                                   shape("neck", "Cylinder", (0, 0.25, 0), (0.18, 0.1, 0.18), color=[0.2, 0.55, 0.75, 1])]
    if kind == "clock":
        return (0.5, 0.5, 0.14), [shape("rim", "Cylinder", (0, 0, 0), (0.5, 0.14, 0.5), "rt_wood_dark", rotation=[90, 0, 0]),
                                  shape("face", "Cylinder", (0, 0, -0.05), (0.42, 0.06, 0.42), "rt_white", rotation=[90, 0, 0]),
                                  shape("hand", "Cube", (0, 0.08, -0.09), (0.03, 0.16, 0.01), "rt_black")]
    if kind == "shoe":
        c = [0.75, 0.2, 0.15, 1]
        return (0.3, 0.22, 0.62), [shape("sole", "Cube", (0, -0.08, 0), (0.3, 0.06, 0.62), "rt_white"),
                                   shape("upper", "Cube", (0, 0.03, -0.08), (0.28, 0.18, 0.44), color=c),
                                   shape("toe", "Sphere", (0, -0.02, 0.18), (0.28, 0.16, 0.28), color=c)]
    if kind == "hat":
        c = [0.25, 0.2, 0.18, 1]
        return (0.6, 0.3, 0.6), [shape("brim", "Cylinder", (0, -0.12, 0), (0.6, 0.04, 0.6), color=c),
                                 shape("crown", "Cylinder", (0, 0.03, 0), (0.36, 0.26, 0.36), color=c),
                                 shape("band", "Cylinder", (0, -0.06, 0), (0.37, 0.05, 0.37), color=[0.8, 0.2, 0.2, 1])]
    if kind == "umbrella":
        return (0.2, 0.2, 0.9), [shape("canopy", "Cylinder", (0, 0, 0.05), (0.2, 0.7, 0.2), color=[0.2, 0.3, 0.65, 1],
                                       rotation=[90, 0, 0]),
                                 shape("handle", "Cube", (0, -0.04, -0.4), (0.05, 0.12, 0.1), "rt_wood_dark")]
    if kind == "plant":
        return (0.4, 0.7, 0.4), [shape("pot", "Cylinder", (0, -0.2, 0), (0.35, 0.3, 0.35), color=[0.72, 0.38, 0.22, 1]),
                                 shape("leaves", "Sphere", (0, 0.15, 0), (0.45, 0.45, 0.45), color=[0.2, 0.6, 0.25, 1])]
    if kind == "guitar":
        return (0.42, 0.14, 1.1), [shape("body", "Sphere", (0, 0, -0.22), (0.42, 0.12, 0.5), color=[0.85, 0.5, 0.2, 1]),
                                   shape("neck", "Cube", (0, 0.02, 0.25), (0.08, 0.05, 0.6), "rt_wood_dark"),
                                   shape("hole", "Cylinder", (0, 0.05, -0.15), (0.12, 0.02, 0.12), "rt_black")]
    if kind == "ball":
        return (0.45, 0.45, 0.45), [shape("body", "Sphere", (0, 0, 0), (0.45, 0.45, 0.45), color=[0.95, 0.85, 0.15, 1]),
                                    shape("stripe", "Cylinder", (0, 0, 0), (0.46, 0.08, 0.46), color=[0.2, 0.4, 0.9, 1])]
    if kind == "laptop":
        return (0.7, 0.12, 0.5), [shape("base", "Cube", (0, -0.03, 0), (0.7, 0.05, 0.5), "rt_metal"),
                                  shape("lid", "Cube", (0, 0.03, 0), (0.68, 0.04, 0.48), "rt_black")]
    if kind == "mug":
        return (0.3, 0.34, 0.3), [shape("cup", "Cylinder", (0, 0, 0), (0.28, 0.34, 0.28), "rt_white"),
                                  shape("handle", "Cube", (0.17, 0, 0), (0.07, 0.18, 0.05), "rt_white")]
    if kind == "lamp":
        return (0.4, 0.7, 0.4), [shape("base", "Cylinder", (0, -0.31, 0), (0.3, 0.08, 0.3), "rt_metal"),
                                 shape("stem", "Cylinder", (0, -0.05, 0), (0.05, 0.45, 0.05), "rt_metal"),
                                 shape("shade", "Cylinder", (0, 0.22, 0), (0.4, 0.26, 0.4), "rt_lamp_glow")]
    if kind == "pillow":
        return (0.8, 0.22, 0.5), [shape("body", "Cube", (0, 0, 0), (0.8, 0.22, 0.5), "rt_white"),
                                  shape("trim", "Cube", (0, 0, 0), (0.82, 0.08, 0.52), color=[0.6, 0.7, 0.9, 1])]
    if kind == "phone":
        return (0.2, 0.06, 0.4), [shape("body", "Cube", (0, 0, 0), (0.2, 0.06, 0.4), "rt_black"),
                                  shape("screen", "Cube", (0, 0.031, 0), (0.17, 0.005, 0.34), color=[0.3, 0.6, 0.9, 1])]
    if kind == "glasses":
        return (0.45, 0.1, 0.2), [shape("lens0", "Cylinder", (-0.11, 0, 0), (0.18, 0.04, 0.18), color=[0.2, 0.2, 0.25, 1]),
                                  shape("lens1", "Cylinder", (0.11, 0, 0), (0.18, 0.04, 0.18), color=[0.2, 0.2, 0.25, 1]),
                                  shape("bridge", "Cube", (0, 0, 0), (0.08, 0.03, 0.03), "rt_black")]
    if kind == "apple":
        return (0.3, 0.3, 0.3), [shape("fruit", "Sphere", (0, 0, 0), (0.3, 0.3, 0.3), color=[0.85, 0.1, 0.1, 1]),
                                 shape("stalk", "Cube", (0, 0.17, 0), (0.03, 0.08, 0.03), "rt_wood_dark")]
    if kind == "tin":
        return (0.28, 0.4, 0.28), [shape("can", "Cylinder", (0, 0, 0), (0.28, 0.4, 0.28), "rt_metal"),
                                   shape("label", "Cylinder", (0, 0, 0), (0.29, 0.22, 0.29), color=[0.9, 0.4, 0.1, 1])]
    if kind == "bottle":
        return (0.26, 0.7, 0.26), [shape("glass", "Cylinder", (0, -0.08, 0), (0.26, 0.5, 0.26), color=[0.2, 0.6, 0.3, 1]),
                                   shape("neck", "Cylinder", (0, 0.25, 0), (0.1, 0.2, 0.1), color=[0.2, 0.6, 0.3, 1])]
    if kind == "candle":
        return (0.2, 0.5, 0.2), [shape("wax", "Cylinder", (0, -0.03, 0), (0.2, 0.44, 0.2), color=[0.98, 0.93, 0.8, 1]),
                                 shape("flame", "Sphere", (0, 0.22, 0), (0.07, 0.12, 0.07), "rt_lamp_glow")]
    if kind == "CD":
        return (0.4, 0.04, 0.4), [shape("disc", "Cylinder", (0, 0, 0), (0.4, 0.02, 0.4), color=[0.85, 0.87, 0.95, 1]),
                                  shape("hole", "Cylinder", (0, 0.005, 0), (0.08, 0.02, 0.08), "rt_black")]
    if kind == "plate":
        return (0.55, 0.06, 0.55), [shape("dish", "Cylinder", (0, 0, 0), (0.55, 0.05, 0.55), "rt_white"),
                                    shape("rim", "Cylinder", (0, 0.01, 0), (0.58, 0.03, 0.58), color=[0.3, 0.5, 0.8, 1])]
    raise SystemExit("no looks for " + kind)


def item(kind, x, z, surface, name=None):
    size, parts = looks(kind)
    glow = max(size) + 0.45
    highlight = shape("highlight", "Sphere", (0, 0, 0), (glow, glow, glow), "rt_highlight", shadows=False)
    highlight["active"] = False
    return {"name": name or kind, "tag": "pick", "position": [x, on(surface, size[1]), z],
            # A body of its own (held still until picked): the magnet meets each item apart from the furniture.
            "components": [{"type": "BoxCollider", "size": list(size)},
                           {"type": "Rigidbody", "isKinematic": True, "useGravity": False}],
            "children": [highlight] + parts}


def receiver(name, x, z, surface, bonus=False):
    """The drop zone over a tray: a trigger column up past the flying height, and its glow."""
    top = 14.8
    h = top - surface
    mat = "rt_receiver_bonus" if bonus else "rt_receiver"
    return {"name": name, "tag": "sutto", "active": False, "position": [x, surface + h / 2, z],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.3, h, 1.3]},
                           {"type": "rec_script"}],
            "children": [shape("glow", "Cylinder", (0, -h / 2 + 0.9, 0), (1.2, 1.8, 1.2), mat, shadows=False),
                         shape("marker", "Cylinder", (0, -h / 2 + 2.2, 0), (0.5, 0.06, 0.5), mat, shadows=False)]}


# Normal missions by area, in mission order: (kind, item (x, z, surface), receiver tray (x, z, surface), where).
AREAS = [
    [("remote", (64.8, 16.2, 9.8), (68.2, 5.3, 10.3), "the TV stand"),
     ("cushion", (63.2, 21.1, 9.9), (71.5, 19.3, 9.9), "the armchair"),
     ("book", (57.5, 22, 10.7), (51.4, 14.6, 11.6), "the bookshelf"),
     ("teddy", (74, 12, 9.6), (77.5, 8, 9.5), "the toy box"),
     ("vase", (80, 27, 10.8), (82.5, 12, 10.7), "the window table"),
     ("clock", (70.5, 29.8, 11.2), (57.5, 5.25, 11.5), "the mantelpiece")],
    [("shoe", (72.4, 35.0, 9.6), (82, 44.8, 9.9), "the shoe rack"),
     ("hat", (88.5, 44.6, 10.8), (92, 32.2, 11.6), "the coat stand"),
     ("umbrella", (77, 39.5, 9.6), (70.6, 44.6, 10.0), "the umbrella stand"),
     ("plant", (62, 38.5, 9.9), (51.2, 40.5, 11.0), "the window sill"),
     ("guitar", (56, 44.4, 10.6), (64, 44.2, 10.0), "the guitar stand"),
     ("ball", (55, 34.5, 9.8), (59.5, 33.6, 8.5), "the toy basket")],
    [("laptop", (92.3, 9.8, 10.0), (104.5, 13.5, 10.8), "the desk"),
     ("mug", (97.8, 19.8, 10.4), (104.5, 9.0, 10.8), "the desk coaster"),
     ("lamp", (104.0, 28.7, 11.4), (99.6, 5.5, 10.2), "the bedside table"),
     ("pillow", (100.5, 27.05, 9.9), (94.5, 6.2, 10.0), "the bed"),
     ("phone", (88.2, 27.5, 11.6), (89.5, 5.5, 10.2), "the bedside table"),
     ("glasses", (96.8, 10.5, 10.0), (104.5, 11.2, 10.8), "the desk")],
]

# Bonus levels: (items [(kind, x, z, surface)], receiver name, tray (x, z, surface), where).
BONUS = {
    3: ([("apple", 64.0, 5.3, 10.3), ("apple", 57.5, 22.0, 10.7), ("apple", 71.5, 29.8, 11.2)],
        "bowl_apple", (63.2, 16.0, 9.8), "the fruit bowl"),
    7: ([("apple", 85.2, 9.5, 10.9), ("apple", 85.2, 13.5, 10.9), ("apple", 78.6, 25.0, 10.4)],
        "bowl_apple", (80.6, 24.2, 10.4), "the fruit bowl"),
    11: ([("tin", 73.5, 44.7, 10.2), ("bottle", 69.5, 38.5, 9.8)], "bin_tin_bottle", (71.5, 41.8, 10.2),
         "the recycling bin"),
    15: ([("candle", 56, 27.5, 10.4)], "holder_candle", (52.4, 25.5, 10.8), "the candle holder"),
    19: ([("CD", 104.5, 14.7, 10.8)], "rack_CD", (104.6, 17.5, 11.2), "the CD shelf"),
    23: ([("plate", 102.6, 28.7, 11.4), ("apple", 97.6, 21.2, 10.4)], "tray_plate_apple", (96.4, 20.6, 10.4),
         "the serving tray"),
}

BONUS_TEXT = {3: "3 apples", 7: "3 apples", 11: "tin & bottle", 15: "candle", 19: "CD", 23: "plate & apple"}


def level_of(area, index):
    return 8 * area + index + (1 if index >= 3 else 0)


def areas():
    items, receivers, trays = [], [], []
    for a in range(5):
        group, rgroup = [], []
        if a < len(AREAS):
            for k, (kind, at, target, _) in enumerate(AREAS[a]):
                group.append(item(kind, *at))
                rgroup.append(receiver(PREFIX + kind, *target))
                trays += tray("tray_%s" % kind, target[0], target[1], 1.2, 1.2, target[2])
        items.append({"name": "Items%d" % a, "children": group})
        receivers.append({"name": "Receivers%d" % a, "children": rgroup})
    bonus_items, bonus_receivers = [], []
    for d in range(24):
        if d in BONUS:
            kinds, rname, target, _ = BONUS[d]
            bonus_items.append({"name": "bonus%d" % d, "active": False,
                                "children": [dict(item(k, x, z, s), **{}) for k, x, z, s in kinds]})
            # Bonus item highlights stay on: nothing switches them.
            for it in bonus_items[-1]["children"]:
                it["children"][0].pop("active", None)
            bonus_receivers.append(receiver(rname, *target, bonus=True))
            trays += tray("tray_bonus%d" % d, target[0], target[1], 1.2, 1.2, target[2])
        else:
            bonus_items.append({"name": "none%d" % d})
            bonus_receivers.append({"name": "none%d" % d})
    return ([{"name": "Areas", "children": items + receivers},
             {"name": "BonusItems", "children": bonus_items},
             {"name": "BonusReceivers", "children": bonus_receivers},
             {"name": "Trays", "children": trays}])


# ---------------------------------------------------------------- drones

# Model: (power, collider size, down offset, body colour, accent colour, arm reach, fans, fan axis)
MODELS = {
    1: (12, (0.9, 0.36, 0.9), 0.214, [0.85, 0.15, 0.15, 1], [0.95, 0.95, 0.95, 1], 0.33, 4, "z"),
    2: (13, (1.3, 0.6, 1.3), 0.41, [0.15, 0.4, 0.85, 1], [0.9, 0.9, 0.95, 1], 0.5, 6, "y"),
    3: (14, (1.1, 0.56, 1.1), 0.39, [0.12, 0.12, 0.14, 1], [0.9, 0.72, 0.2, 1], 0.4, 4, None),
    4: (15, (0.85, 0.5, 0.85), 0.35, [0.2, 0.6, 0.3, 1], [0.95, 0.95, 0.9, 1], 0.32, 4, "z"),
    5: (16, (0.9, 0.6, 0.9), 0.42, [0.95, 0.55, 0.1, 1], [0.2, 0.2, 0.22, 1], 0.34, 4, "z"),
}


def drone_model(n):
    power, (cx, cy, cz), down, body_c, accent, reach, fans, axis = MODELS[n]
    name = "Drone%d" % n
    path = "/Drones/" + name
    ch = [shape("body", "Cube", (0, 0, 0), (cx * 0.55, cy * 0.45, cz * 0.55), color=body_c),
          shape("canopy", "Sphere", (0, cy * 0.2, 0.05), (cx * 0.4, cy * 0.35, cz * 0.45), color=accent),
          shape("camera", "Sphere", (0, -cy * 0.2, cz * 0.25), (0.14, 0.14, 0.14), "rt_black"),
          shape("nose_light", "Cube", (0, 0, cz * 0.28), (cx * 0.2, 0.04, 0.02), "rt_lamp_glow")]
    if fans == 6:
        spots = [(reach * 1.0 * c, reach * 1.0 * s) for c, s in
                 [(1, 0), (0.5, 0.866), (-0.5, 0.866), (-1, 0), (-0.5, -0.866), (0.5, -0.866)]]
    else:
        spots = [(reach, reach), (-reach, reach), (-reach, -reach), (reach, -reach)]
    fan_paths = []
    for i, (x, z) in enumerate(spots):
        length = (x * x + z * z) ** 0.5
        import math
        yaw = math.degrees(math.atan2(x, z))
        ch.append(shape("arm%d" % i, "Cube", (x / 2, 0, z / 2), (0.06, 0.05, length), color=body_c, rotation=[0, yaw, 0]))
        ch.append(shape("motor%d" % i, "Cylinder", (x, 0.04, z), (0.09, 0.1, 0.09), "rt_black"))
        blade = 0.42 if fans == 4 else 0.5
        if axis == "z":
            fan = {"name": "fan%d" % i, "position": [x, 0.1, z], "rotation": [-90, 0, 0],
                   "children": [shape("blade0", "Cube", (0, 0, 0), (blade, 0.05, 0.01), "rt_black", shadows=False),
                                shape("blade1", "Cube", (0, 0, 0), (0.05, blade, 0.01), "rt_black", shadows=False)]}
        elif axis == "y":
            fan = {"name": "fan%d" % i, "position": [x, 0.1, z],
                   "children": [shape("blade0", "Cube", (0, 0, 0), (blade, 0.01, 0.05), "rt_black", shadows=False),
                                shape("blade1", "Cube", (0, 0, 0), (0.05, 0.01, blade), "rt_black", shadows=False)]}
        else:
            # Ducted rotors: no blades to see turning.
            fan = {"name": "fan%d" % i, "position": [x, 0.06, z],
                   "children": [shape("duct", "Cylinder", (0, 0, 0), (0.42, 0.08, 0.42), color=accent),
                                shape("disc", "Cylinder", (0, 0.01, 0), (0.36, 0.07, 0.36), "rt_black")]}
        ch.append(fan)
        fan_paths.append("%s/fan%d" % (path, i))
    # The hook hangs at the downward probe's start; the magnet's catch zone reaches 0.3 below it.
    ch.append(shape("cable", "Cylinder", (0, -down / 2, 0), (0.03, down, 0.03), "rt_metal"))
    ch.append({"name": "hook", "position": [0, -down, 0], "children": [
        # The magnet's box starts just under the downward probe's reach, so the probe stays clear of it.
        {"name": "magnet", "position": [0, -0.175, 0],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.5, 0.3, 0.5]}, {"type": "magnet"}],
         "children": [shape("plate", "Cylinder", (0, 0.165, 0), (0.3, 0.03, 0.3), "rt_metal")]}]})
    start = (67, 12, 17)
    return {
        "name": name, "tag": "Player", "position": list(start),
        "components": [
            {"type": "Rigidbody", "mass": 1, "useGravity": False, "drag": 2.5, "angularDrag": 3,
             # Height and tilt are the scripts' alone: no bump tips or lifts the drone.
             "constraints": 4 | 16 | 64},
            {"type": "BoxCollider", "size": [cx, cy, cz]},
            {"type": "AudioSource", "clip": "rotor_loop", "loop": True, "mute": True, "volume": 0.5},
            {"type": "kontroller", "power_taqat": power, "fan": fan_paths,
             "lvls": ["/Areas/Items%d" % a for a in range(5)],
             "lvls_rec": ["/Areas/Receivers%d" % a for a in range(5)],
             "bonus_obj": "/BonusItems", "bonus_rec": "/BonusReceivers", "chain": path + "/hook",
             "smaster": "/Sounds/SoundMaster", "cb_cam": "/Rig%d" % n, "mat": "rt_fade", "mcam": "/Sounds/Ambience",
             "drop": "drop", "pick": "pick", "galat": "wrong",
             "otps": ["rt_otp_%d" % d for d in range(24)],
             # The display: pictures drawn by scripts/gen_roomtour_pictures.py, styles here.
             "bgbg": "rt_bgbg", "time_bg": "rt_time_bg", "power_bg": "rt_power_bg", "Health_bg": "rt_health_bg",
             "star_bg": "rt_star_bg", "otp_bg": "rt_otp_bg", "searching": "rt_searching",
             "wrong_item": "rt_wrong_item", "drop_to_target": "rt_drop_to_target", "to": "rt_to", "mc": "rt_mc",
             "alc": "rt_alc", "gp": "rt_gp", "ls": "rt_hud_ls", "menu_btn": "rt_menu_btn",
             "resume_btn": "rt_resume_btn"},
            {"type": "TourLift"},
        ],
        "children": ch,
    }


def rig(n):
    return {"name": "Rig%d" % n, "active": False, "position": [67, 13.6, 13.8],
            "components": [{"type": "TourChaseCam", "drone": "/Drones/Drone%d" % n, "view": "/Rig%d/View" % n}],
            "children": [{"name": "View", "tag": "MainCamera",
                          "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.05,
                                          "farClipPlane": 150},
                                         {"type": "AudioListener"},
                                         {"type": "lukaat", "drone": "/Drones/Drone%d" % n}],
                          # The fade overlay covers the view just past the near plane.
                          "children": [shape("Fade", "Quad", (0, 0, 0.07), (0.4, 0.25, 1), "rt_fade", shadows=False)]}]}


# ---------------------------------------------------------------- controls and pictures

def controls():
    def button(name, at, size, picture, bindings):
        return {"name": name, "components": [
            {"type": "UIRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
             "anchoredPosition": at, "sizeDelta": size},
            {"type": "Image", "sprite": picture},
            {"type": "Button", "onClick": bindings}]}

    def touch(name, at, size, picture, button_name):
        return {"name": name, "components": [
            {"type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
             "anchoredPosition": at, "sizeDelta": size},
            {"type": "TouchButton", "buttonName": button_name, "picture": picture}]}

    every = [{"target": "/Drones/Drone%d" % n, "component": "kontroller", "method": "puse"} for n in MODELS]
    return {"name": "TourControls",
            "components": [{"type": "Canvas", "referenceResolution": [1280, 800], "matchWidthOrHeight": 0.5}],
            "children": [
                button("PauseButton", [-24, -20], [76, 76], "rt_pause_button", every),
                touch("DropButton", [-30, 30], [150, 150], "rt_drop_button", "drop"),
                touch("CameraButton", [-200, 40], [120, 120], "rt_cam_button", "ccam"),
            ]}


def panel(name, size, color, text, font=30, border=3, text_color="#ffffffff", border_color="#ffffffff"):
    write_text("pictures/%s.yaml" % name, [
        "size: %s" % sceneyaml.inline(list(size)), 'color: "%s"' % color, "border: %d" % border,
        'borderColor: "%s"' % border_color, "text: %s" % sceneyaml.scalar(text), 'textColor: "%s"' % text_color,
        "fontSize: %d" % font])


def pictures():
    for a, missions in enumerate(AREAS):
        for k, (kind, _, _, where) in enumerate(missions):
            d = level_of(a, k)
            panel("rt_otp_%d" % d, (640, 110), "#1f4e79e6", "LEVEL %d:  take the %s to %s" % (d + 1, kind.upper(), where),
                  font=28)
    for d, (_, _, _, where) in BONUS.items():
        panel("rt_otp_%d" % d, (640, 110), "#8a5a00e6", "BONUS %d:  bring the %s to %s" % (d + 1, BONUS_TEXT[d].upper(), where),
              font=28)
    panel("rt_pause_button", (76, 76), "#20262ee0", "II", font=34)
    # The pause panel's buttons and the display's text style.
    for name, text, fill in [("rt_hud_menu", "MENU", "#c0392bff"), ("rt_hud_resume", "RESUME", "#27ae60ff")]:
        for state, shade in [("normal", fill), ("hover", fill[:-2] + "d0"), ("active", fill[:-2] + "a0")]:
            panel("%s_%s" % (name, state), (233, 76), shade, text, font=30)
        write_text("styles/%s_btn.yaml" % name.replace("rt_hud_", "rt_"), [
            "# A picture button of the pause panel.",
            "normal: {background: %s_normal}" % name, "hover: {background: %s_hover}" % name,
            "active: {background: %s_active}" % name])
    # Each label's box is 100 wide but the next icon of the bar starts 72 in
    # (the wanted kind at 802, health at 874): words wrap before the last 28.
    write_text("styles/rt_hud_ls.yaml", ["# The display's texts: the clock, battery, health, stars and the wanted kind.",
                                         "fontSize: 16", "alignment: MiddleLeft", "wordWrap: true",
                                         "padding: [0, 28, 0, 0]",
                                         "normal:", "  textColor: [1, 1, 1, 1]"])
    panel("rt_drop_button", (150, 150), "#e0602ad0", "DROP", font=34)
    panel("rt_cam_button", (120, 120), "#2f6fbfd0", "CAM", font=28)


# ---------------------------------------------------------------- autoplay route markers

CRUISE = 13.5  # over every piece of furniture, under the lintels


def routes():
    """Markers the autoplay pilot routes by (autoplay/README.md): rooms and the doorways between them."""
    rooms = [("lounge", X0, Z0, 86.5, 31), ("room1", 86.5, Z0, X1, 31), ("room2", X0, 31, 67.5, Z1),
             ("lobby", 67.5, 31, X1, Z1)]
    doors = [("lounge", "room2", (60, 29.5), (60, 32.5)), ("lounge", "lobby", (76, 29.5), (76, 32.5)),
             ("room1", "lobby", (96, 29.5), (96, 32.5)), ("lounge", "room1", (85, 19), (88, 19)),
             ("room2", "lobby", (66, 39), (69, 39))]
    ch = [{"name": "Room " + n, "position": [(x0 + x1) / 2, CRUISE, (z0 + z1) / 2], "scale": [x1 - x0, 1, z1 - z0]}
          for n, x0, z0, x1, z1 in rooms]
    for a, b, p, q in doors:
        ch.append({"name": "Door %s %s" % (a, b), "children": [
            {"name": a + " side", "position": [p[0], CRUISE, p[1]]},
            {"name": b + " side", "position": [q[0], CRUISE, q[1]]}]})
    return {"name": "AutoplayRoutes", "children": ch}


# ---------------------------------------------------------------- the scene


def scene():
    objs = [house()] + furniture() + areas()
    objs.append({"name": "Drones", "components": [
        {"type": "choonga", "drone1": "/Drones/Drone1", "drone2": "/Drones/Drone2", "drone3": "/Drones/Drone3",
         "drone4": "/Drones/Drone4", "drone5": "/Drones/Drone5"}],
        "children": [drone_model(n) for n in MODELS]})
    objs += [rig(n) for n in MODELS]
    objs.append({"name": "Sounds", "children": [
        {"name": "SoundMaster", "components": [{"type": "AudioSource", "playOnAwake": False}, {"type": "pd_sounds"}]},
        {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "rotor_loop", "loop": True, "volume": 0.2},
                                            {"type": "tom"}]}]})
    objs.append({"name": "Directional Light", "rotation": [72, 30, 0], "components": [{"type": "Light", "intensity": 1.0, "shadows": True}]})
    # Shown by MakeActiveObject, which nothing in this scene calls yet.
    objs.append({"name": "MCaim", "active": False})
    objs.append({"name": "Next", "active": False})
    objs.append(controls())
    objs.append(routes())
    return {"objects": objs}


def main():
    write_materials()
    pictures()
    write("scenes/GamePlay01.yaml",
          ["The room-tour game scene: the four-room house, three areas of items and receivers,",
           "the bonus levels' items and receivers, the five drone models and their camera rigs."],
          scene())


if __name__ == "__main__":
    main()
