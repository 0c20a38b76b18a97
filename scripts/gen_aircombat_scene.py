#!/usr/bin/env python3
"""Writes the air-combat scenes: "AirCombat" (the battle) and "Mainmenu"
(its menu), and the materials of their landscape.

The battle: a green valley ringed by stepped hills (tagged "Scene": touching
them is a crash), a lake, an airport (tagged "Airport": it never hurts) with
runway, tower and hangars, the player's aircraft climbing out over the
runway, two enemy spawners on the far side, the battle centre between them,
the chase camera and the display. The materials' pictures are drawn by
scripts/gen_aircombat_pictures.py. Run from anywhere; it rewrites the files.

    scripts/gen_aircombat_scene.py
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sceneyaml  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
HEADER = "Written by scripts/gen_aircombat_scene.py; edit the script, not this file."
SKY = [0.5, 0.7, 0.93, 1]

# name: (shader, colour, what, picture, world units a repeat); a picture of
# scripts/gen_aircombat_pictures.py is laid out in world units on every face,
# so it keeps its size on the largest box.
MATERIALS = {
    "air_grass": ("Lit", [1, 1, 1, 1], "The valley floor.", "air_tex_grass", 64),
    "air_meadow": ("Lit", [1, 1, 1, 1], "Lighter fields.", "air_tex_meadow", 64),
    "air_rock": ("Lit", [1, 0.97, 0.93, 1], "Hillsides.", "air_tex_rock", 40),
    "air_rock_dark": ("Lit", [0.9, 0.84, 0.78, 1], "Lower hillsides.", "air_tex_rock", 48),
    "air_snow": ("Lit", [1, 1, 1, 1], "Hill tops.", "air_tex_snow", 40),
    "air_water": ("Lit", [1, 1, 1, 1], "The lake.", "air_tex_water", 60),
    "air_runway": ("Lit", [1, 1, 1, 1], "Runway asphalt.", "air_tex_asphalt", 16),
    "air_concrete": ("Lit", [1, 1, 1, 1], "Taxiway and apron slabs.", "air_tex_concrete", 24),
    "air_paint": ("Flat", [0.95, 0.95, 0.9, 1], "Runway markings.", None, 0),
    "air_building": ("Lit", [1, 1, 1, 1], "Airport buildings.", "air_tex_cladding", 8),
    "air_roof": ("Lit", [0.7, 0.24, 0.18, 1], "Hangar roofs.", None, 0),
    "air_tree": ("Lit", [1, 1, 1, 1], "Tree crowns.", "air_tex_leaves", 6),
    "air_trunk": ("Lit", [1, 1, 1, 1], "Tree trunks.", "air_tex_bark", 3),
}


def flow(x):
    if isinstance(x, dict):
        return all(not isinstance(y, (dict, list, tuple)) for y in x.values()) and len(x) <= 4
    if isinstance(x, (list, tuple)):
        return all(not isinstance(y, (dict, list, tuple)) for y in x)
    return True


def write(name, comment, doc):
    sceneyaml.write(os.path.join(CONTENT, "scenes", name + ".yaml"), [HEADER] + comment, doc,
                    one_line_value=lambda x: not isinstance(x, dict) and flow(x),
                    one_line_item=lambda x: flow(x) and len(x) <= 3)


def write_materials():
    for name, (shader, color, what, tex, repeat) in MATERIALS.items():
        with open(os.path.join(CONTENT, "materials", name + ".yaml"), "w") as f:
            f.write("# %s\n# %s\nshader: %s\ncolor: %s\n" % (HEADER, what, shader, sceneyaml.inline(color)))
            if tex:
                f.write("mainTexture: %s\nmainTextureScale: %s\nfloats: {_WorldUV: 1}\n" %
                        (tex, sceneyaml.inline([round(1 / repeat, 5)] * 2)))


def r2(v):
    return [round(float(c), 2) for c in v]


def box(name, center, size, material, tag=None, solid=True, rotation=None, shadows=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    o["position"] = r2(center)
    if rotation:
        o["rotation"] = r2(rotation)
    o["scale"] = r2(size)
    comps = [{"type": "MeshRenderer", "mesh": "Cube", "material": material}]
    if not shadows:
        # Flat on the ground: it throws no shadow worth a place in the sun's map.
        comps[0]["castShadows"] = False
    if solid:
        comps.append({"type": "BoxCollider"})
    o["components"] = comps
    return o


def shape(name, mesh, center, size, material):
    return {"name": name, "position": r2(center), "scale": r2(size),
            "components": [{"type": "MeshRenderer", "mesh": mesh, "material": material}]}


def group(name, children, tag=None, position=(0, 0, 0)):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    o["position"] = r2(position)
    o["children"] = children
    return o


# ---------------------------------------------------------------- landscape


def hill(name, x, z, base, height, turn):
    """A stepped hill: four ever smaller blocks, the top one snow-capped."""
    parts = []
    steps = 4
    for i in range(steps):
        w = base * (1 - i / (steps + 0.6))
        h = height / steps
        mat = "air_rock_dark" if i < 2 else "air_rock"
        if i == steps - 1 and height > 160:
            mat = "air_snow"
        parts.append(box("%s Step%d" % (name, i), [x, h * (i + 0.5), z], [w, h, w * 0.8], mat, tag="Scene",
                         rotation=[0, turn + i * 9, 0]))
    return parts


def terrain():
    rng = random.Random(7)
    objects = [box("Ground", [0, -2, 0], [6000, 4, 6000], "air_grass", tag="Scene", shadows=False)]
    # Fields of a lighter green, flat on the ground (no collider of their own).
    for i in range(10):
        x, z = rng.uniform(-1200, 1200), rng.uniform(-900, 1500)
        objects.append(box("Field%d" % i, [x, 0.05, z], [rng.uniform(120, 260), 0.1, rng.uniform(80, 200)],
                           "air_meadow", solid=False, rotation=[0, rng.uniform(0, 90), 0],
                           shadows=False))
    objects.append(box("Lake", [-700, 0.08, 700], [420, 0.1, 300], "air_water", solid=False, rotation=[0, 20, 0],
                       shadows=False))
    # A ring of hills around the valley, far enough out that the fight stays
    # over open ground unless a pilot strays.
    hills = []
    for i in range(18):
        a = i / 18.0 * 2 * math.pi
        d = rng.uniform(1500, 1800)
        hills += hill("Hill%d" % i, math.sin(a) * d, 300 + math.cos(a) * d, rng.uniform(260, 420),
                      rng.uniform(120, 260), rng.uniform(0, 90))
    # A few lone hills inside the valley, to fly around.
    for i, (x, z, b, h) in enumerate([(600, 900, 180, 110), (-500, 1200, 220, 150), (300, -250, 120, 70)]):
        hills += hill("Butte%d" % i, x, z, b, h, 15 * i)
    objects.append(group("Hills", hills))
    trees = []
    for i in range(40):
        x, z = rng.uniform(-1100, 1100), rng.uniform(-800, 1400)
        if abs(x) < 120 and -900 < z < 100:
            continue  # keep the airport clear
        s = rng.uniform(0.8, 1.5)
        trees.append(shape("Tree%d Trunk" % i, "Cylinder", [x, 4 * s, z], [1.6 * s, 4 * s, 1.6 * s], "air_trunk"))
        trees.append(shape("Tree%d Crown" % i, "Sphere", [x, 12 * s, z], [9 * s, 11 * s, 9 * s], "air_tree"))
    objects.append(group("Trees", trees))
    return objects


def airport():
    # Every piece is tagged "Airport": touching it never hurts. The runway is
    # a thick slab, so an aircraft set down on it rests on it, not on the
    # ground below.
    parts = [box("Runway", [0, -1.7, -450], [40, 4, 700], "air_runway", shadows=False)]
    for i in range(14):
        parts.append(box("Stripe%d" % i, [0, 0.32, -770 + i * 48], [1.6, 0.05, 22], "air_paint", solid=False,
                         shadows=False))
    parts.append(box("Threshold", [0, 0.32, -790], [30, 0.05, 6], "air_paint", solid=False, shadows=False))
    # Painted edges and the threshold's bars at both ends, so the strip reads
    # as a runway from the air.
    for side in (-1, 1):
        parts.append(box("Edge%s" % ("L" if side < 0 else "R"), [side * 18.6, 0.32, -450], [0.8, 0.05, 688],
                         "air_paint", solid=False, shadows=False))
    for end, z in (("S", -779), ("N", -118)):
        for i in range(8):
            x = (i - 3.5) * 4 + (2 if i >= 4 else -2)
            parts.append(box("Bar%s%d" % (end, i), [x, 0.32, z], [2, 0.05, 12], "air_paint", solid=False,
                             shadows=False))
    parts.append(box("Taxiway", [45, 0.12, -450], [50, 0.25, 30], "air_concrete", shadows=False))
    parts.append(box("Apron", [95, 0.12, -450], [70, 0.25, 160], "air_concrete", shadows=False))
    parts.append(box("Tower", [110, 15, -560], [10, 30, 10], "air_building"))
    parts.append(box("TowerCab", [110, 33, -560], [14, 6, 14], "air_canopy"))
    for i in range(3):
        z = -500 + i * 50
        parts.append(box("Hangar%d" % i, [125, 8, z], [30, 16, 40], "air_building"))
        parts.append(box("Hangar%d Roof" % i, [125, 16.5, z], [32, 1.5, 42], "air_roof"))
    for p in parts:
        p["tag"] = "Airport"
    return group("Airport", parts, tag="Airport")


# ---------------------------------------------------------------- the battle


PLAYER_START = [0, 90, -700]
BATTLE_CENTRE = [0, 180, 350]


def battle():
    cam = {"name": "ChaseCamera", "tag": "MainCamera", "position": r2([PLAYER_START[0], PLAYER_START[1] + 6,
                                                                        PLAYER_START[2] - 14]),
           "components": [
               {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.5, "farClipPlane": 6000,
                "clearFlags": "SolidColor", "backgroundColor": SKY},
               {"type": "AudioListener"},
               {"type": "FlightView"},
           ]}
    # The foes of a casual game: wilder gunners than the player, one missile
    # each, slow to reload. The spawners copy the hidden template.
    foe = [{"object": "Gun", "component": "WeaponLauncher", "Spread": 3.5},
           {"object": "MissileRack", "component": "WeaponLauncher", "Ammo": 1, "AmmoMax": 1, "ReloadTime": 20}]
    template = {"prefab": "AircraftEnemy", "name": "EnemyTemplate", "active": False, "position": [0, 200, 900],
                "overrides": foe}
    spawners = []
    for i, (x, z) in enumerate([(-450, 900), (450, 1000)]):
        spawners.append({"name": "EnemySpawner%d" % i, "position": [x, 200, z], "components": [
            {"type": "EnemySpawner", "Objectman": ["/EnemyTemplate"], "timeSpawn": 4, "enemyCount": 6,
             "radius": 120, "Tag": "Enemy"}]})
    first = []
    for i, (x, y, z, yaw) in enumerate([(-120, 170, 420, 200), (140, 200, 520, 160), (20, 230, 700, 180)]):
        first.append({"prefab": "AircraftEnemy", "name": "Enemy%d" % i, "position": [x, y, z],
                      "rotation": [0, yaw, 0], "overrides": foe})
    objects = [
        {"name": "Sun", "rotation": [50, -35, 0], "components": [{"type": "Light", "intensity": 1.15,
                                                                   "shadows": True}]},
        cam,
    ]
    objects += terrain()
    objects.append(airport())
    # Simple control levels nose and wings when the finger lets go: a casual
    # game's handling. The extra armour lets a player survive a dogfight or two.
    objects.append({"prefab": "AircraftPlayer", "position": PLAYER_START, "overrides": [
        {"component": "PlayerController", "SimpleControl": True},
        {"component": "DamageManager", "HP": 250},
    ]})
    objects.append({"name": "BattleCenter", "position": BATTLE_CENTRE,
                    "components": [{"type": "BattleCenter", "FixedFloor": True}]})
    objects += first
    objects.append(template)
    objects += spawners
    objects.append({"name": "Game", "components": [
        {"type": "GameManager"},
        {"type": "GameUI", "Logo": "air_logo", "skin": "air_hud"},
    ]})
    return {"objects": objects}


def mainmenu():
    return {"objects": [
        # Over the camera's left shoulder: the hills it looks at show lit faces.
        {"name": "Sun", "rotation": [42, -5, 0], "components": [{"type": "Light", "intensity": 1.15,
                                                                  "shadows": True}]},
        {"name": "MenuCamera", "tag": "MainCamera", "position": [16, 9, -456], "rotation": [8, -45, 0],
         "components": [{"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.5, "farClipPlane": 6000,
                         "clearFlags": "SolidColor", "backgroundColor": SKY}]},
    ] + terrain() + [
        airport(),
        # The player's aircraft on show, engines off: no flight, controls or sights.
        {"prefab": "AircraftPlayer", "name": "Parked", "position": [0, 2.2, -440], "rotation": [0, 30, 0],
         "overrides": [{"remove": c} for c in ("PlayerController", "PlayerDead", "FlightOnHit", "Indicator",
                                               "PlayerManager", "FlightSystem")]},
        {"name": "Menu", "components": [{"type": "AirMenu", "Logo": "air_logo", "skin": "air_hud",
                                          "PlayScene": "AirCombat", "BackScene": "Opening"}]},
    ]}


def write_ui():
    """The display's skin (white text with a dark outline look via a dark box) and the logo."""
    with open(os.path.join(CONTENT, "pictures", "air_logo.yaml"), "w") as f:
        # Opaque: the hills behind must not show through the title.
        f.write("# %s\nsize: [420, 110]\ncolor: [0.07, 0.14, 0.28, 1]\nborder: 4\nborderColor: [1, 0.8, 0.2, 1]\n"
                "text: SKY DUEL\ntextColor: [1, 1, 1, 1]\nfontSize: 56\n" % HEADER)
    os.makedirs(os.path.join(CONTENT, "skins"), exist_ok=True)
    with open(os.path.join(CONTENT, "skins", "air_hud.yaml"), "w") as f:
        f.write("# %s\n# The air-combat display: light text, dark rounded buttons.\n"
                "label: {normal: {textColor: [1, 1, 1, 1]}}\n"
                "button: {fontSize: 22, alignment: MiddleCenter, normal: {background: air_button},"
                " hover: {background: air_button_hover}, active: {background: air_button_down}}\n" % HEADER)
    for name, col in [("air_button", [0.1, 0.2, 0.36, 1]), ("air_button_hover", [0.16, 0.32, 0.55, 1]),
                      ("air_button_down", [0.9, 0.65, 0.15, 1])]:
        with open(os.path.join(CONTENT, "pictures", name + ".yaml"), "w") as f:
            f.write("# %s\nsize: [300, 40]\ncolor: %s\nborder: 2\nborderColor: [1, 1, 1, 0.85]\n" %
                    (HEADER, sceneyaml.inline(col)))


if __name__ == "__main__":
    write_materials()
    write_ui()
    write("AirCombat", ["The air-combat battle: valley, hills, airport, the player's aircraft, enemies."], battle())
    write("Mainmenu", ["The air-combat menu, over the airport."], mainmenu())
