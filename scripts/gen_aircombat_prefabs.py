#!/usr/bin/env python3
"""Writes the air-combat prefabs, their materials and pictures.

The two aircraft ("AircraftPlayer", "AircraftEnemy") are built from
primitives: fuselage, wings, tailplane, fin, canopy, exhaust, a gun with two
muzzles and a missile rack under the wings. They differ in colours, tag and
target tags, and the player's carries the cockpit camera and aiming aids.
Beside them: the projectiles ("ProjectileBullet", "ProjectileMissile"), the
muzzle flash, the ejected case, the hit spark, the explosion and the wreck.
Run from anywhere; it rewrites the files under content/.

    scripts/gen_aircombat_prefabs.py
"""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sceneyaml  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
HEADER = "Written by scripts/gen_aircombat_prefabs.py; edit the script, not this file."


def flat(x):
    if isinstance(x, dict):
        return all(not isinstance(y, (dict, list, tuple)) for y in x.values())
    if isinstance(x, (list, tuple)):
        return all(not isinstance(y, (dict, list, tuple)) for y in x)
    return True


def write(rel, comment, doc):
    sceneyaml.write(os.path.join(CONTENT, rel), [HEADER] + comment, doc,
                    one_line_value=lambda x: not isinstance(x, dict) and flat(x) and len(x) <= 4,
                    one_line_item=lambda x: flat(x) and len(x) <= 3)


# ---------------------------------------------------------------- materials

MATERIALS = {
    "air_tracer": ("Flat", [1, 0.86, 0.35, 1], "A gun round's glowing tracer."),
    "air_flash": ("Flat", [1, 0.75, 0.3, 0.85], "The flash at a gun's muzzle."),
    "air_flash_core": ("Flat", [1, 1, 0.85, 1], "The white-hot core of a muzzle flash."),
    "air_fire": ("Flat", [1, 0.5, 0.12, 0.9], "Flame: exhausts, missile motors, explosions."),
    "air_trail": ("Flat", [0.92, 0.92, 0.95, 0.35], "A missile's smoke trail."),
    "air_smoke": ("Flat", [0.22, 0.22, 0.24, 0.55], "Smoke of a burning aircraft."),
    "air_canopy": ("Lit", [0.12, 0.22, 0.35, 1], "Cockpit glass."),
}


def write_materials():
    for name, (shader, color, what) in MATERIALS.items():
        path = os.path.join(CONTENT, "materials", name + ".yaml")
        with open(path, "w") as f:
            f.write("# %s\n# %s\nshader: %s\ncolor: %s\n" % (HEADER, what, shader, sceneyaml.inline(color)))
            if shader == "Lit":
                f.write("floats: {_Shine: 0.8}\n")


# ---------------------------------------------------------------- pictures


def png(path, w, h, pixel):
    """An RGBA PNG; pixel(x, y) gives (r, g, b, a) in 0..255, y from the top."""
    rows = b"".join(b"\0" + bytes(c for x in range(w) for c in pixel(x, y)) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def ring_picture(name, size, color, radius, width, ticks=True, dot=True):
    """A gun sight: a ring, four ticks and a centre dot, soft-edged."""
    c = (size - 1) / 2.0

    def pixel(x, y):
        dx, dy = x - c, y - c
        d = math.hypot(dx, dy)
        a = max(0.0, 1.0 - abs(d - radius) / width)
        if ticks and (abs(dx) < width * 0.6 or abs(dy) < width * 0.6) and radius + 3 < d < size / 2 - 1:
            a = max(a, 1.0)
        if dot and d < width * 0.9:
            a = 1.0
        return (color[0], color[1], color[2], int(255 * min(1.0, a)))
    png(os.path.join(CONTENT, "pictures", name + ".png"), size, size, pixel)


def bracket_picture(name, size, color, width):
    """A target marker: four corner brackets around an empty middle."""
    arm = size // 3

    def pixel(x, y):
        edge_x = x < width or x >= size - width
        edge_y = y < width or y >= size - width
        near_x = x < arm or x >= size - arm
        near_y = y < arm or y >= size - arm
        on = (edge_x and near_y) or (edge_y and near_x)
        return (color[0], color[1], color[2], 255 if on else 0)
    png(os.path.join(CONTENT, "pictures", name + ".png"), size, size, pixel)


def panel_picture(name, size, color, text):
    path = os.path.join(CONTENT, "pictures", name + ".yaml")
    with open(path, "w") as f:
        f.write("# %s\nsize: %s\ncolor: %s\nborder: 3\nborderColor: [1, 1, 1, 0.9]\ntext: %s\n"
                "textColor: [1, 1, 1, 1]\nfontSize: 24\n" %
                (HEADER, sceneyaml.inline(list(size)), sceneyaml.inline(list(color)), sceneyaml.scalar(text)))


def write_pictures():
    ring_picture("air_crosshair", 64, (120, 255, 140), 20, 2.2)
    ring_picture("air_crosshair_in", 96, (255, 220, 90), 34, 2.0, ticks=True, dot=True)
    bracket_picture("air_marker_enemy", 48, (255, 70, 60), 3)
    bracket_picture("air_marker_friend", 48, (90, 200, 255), 3)
    panel_picture("air_icon_gun", (80, 80), (0.15, 0.2, 0.28, 0.85), "GUN")
    panel_picture("air_icon_missile", (80, 80), (0.3, 0.15, 0.12, 0.85), "MSL")


# ---------------------------------------------------------------- shapes


def part(name, mesh, position, scale, color=None, material=None, rotation=None, active=True):
    o = {"name": name, "position": list(position)}
    if rotation:
        o["rotation"] = list(rotation)
    o["scale"] = list(scale)
    if not active:
        o["active"] = False
    r = {"type": "MeshRenderer", "mesh": mesh}
    if material:
        r["material"] = material
    else:
        r["color"] = list(color)
    o["components"] = [r]
    return o


def group(name, position, children, rotation=None, components=None, active=True):
    o = {"name": name, "position": list(position)}
    if rotation:
        o["rotation"] = list(rotation)
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    o["children"] = children
    return o


ALONG_Z = [90, 0, 0]  # capsules and cylinders lie along the nose


def airframe(body, accent, dark, canopy="air_canopy"):
    """The aircraft's look: nose towards +z, 7.6 long, 9.5 across the wings."""
    return [
        part("Fuselage", "Capsule", [0, 0, 0], [1.3, 3.8, 1.3], body, rotation=ALONG_Z),
        part("Spine", "Cube", [0, 0.45, -1.2], [0.5, 0.4, 3.6], body),
        part("NoseBand", "Cylinder", [0, 0, 2.9], [1.34, 0.12, 1.34], accent, rotation=ALONG_Z),
        part("Canopy", "Sphere", [0, 0.6, 1.3], [0.8, 0.75, 1.9], material=canopy),
        part("Wings", "Cube", [0, -0.15, 0.2], [9.5, 0.16, 2.0], body),
        part("WingTipLeft", "Cube", [-4.85, -0.15, 0.2], [0.6, 0.2, 2.05], accent),
        part("WingTipRight", "Cube", [4.85, -0.15, 0.2], [0.6, 0.2, 2.05], accent),
        part("Tailplane", "Cube", [0, 0.1, -3.3], [3.6, 0.12, 1.0], body),
        part("Fin", "Cube", [0, 0.95, -3.3], [0.14, 1.7, 1.2], accent),
        part("Exhaust", "Cylinder", [0, 0, -3.85], [0.85, 0.3, 0.85], dark, rotation=ALONG_Z),
        part("Flame", "Sphere", [0, 0, -4.3], [0.6, 0.6, 0.9], material="air_fire"),
        part("PylonMissileLeft", "Cylinder", [-2.5, -0.5, 0.3], [0.28, 1.0, 0.28], [0.92, 0.92, 0.9, 1],
             rotation=ALONG_Z),
        part("PylonMissileRight", "Cylinder", [2.5, -0.5, 0.3], [0.28, 1.0, 0.28], [0.92, 0.92, 0.9, 1],
             rotation=ALONG_Z),
    ]


def smoke(root):
    """Grey puffs behind the exhaust, shown once the aircraft is badly hit."""
    return group("Smoke", [0, 0.2, -5], [
        part("Puff0", "Sphere", [0, 0, 0], [1.2, 1.2, 1.2], material="air_smoke"),
        part("Puff1", "Sphere", [0.3, 0.4, -1.4], [1.7, 1.7, 1.7], material="air_smoke"),
        part("Puff2", "Sphere", [-0.2, 0.8, -3.0], [2.3, 2.3, 2.3], material="air_smoke"),
        part("Fire", "Sphere", [0, 0, 0.6], [0.7, 0.7, 0.7], material="air_fire"),
    ], active=False)


def gun(root, tag_targets):
    """Two muzzles at the wing roots used in turn, a case port under the nose."""
    return group("Gun", [0, -0.2, 3.0], [
        {"name": "MuzzleLeft", "position": [-1.3, 0.0, 0.6]},
        {"name": "MuzzleRight", "position": [1.3, 0.0, 0.6]},
        {"name": "ShellPort", "position": [0, -0.6, -1.0], "rotation": [60, 0, 0]},
    ], components=[{
        "type": "WeaponLauncher",
        "TargetTag": tag_targets,
        "Icon": "air_icon_gun",
        "Missile": "prefab:ProjectileBullet",
        "MissileOuter": ["%s/Gun/MuzzleLeft" % root, "%s/Gun/MuzzleRight" % root],
        "PhysicsProjectile": False,
        "FireRate": 0.06, "Spread": 1.2, "ForceShoot": 0, "NumBullet": 1,
        "Ammo": 60, "AmmoMax": 60, "ReloadTime": 2.5,
        "Muzzle": "prefab:MuzzleFlash", "MuzzleLifeTime": 0.06,
        "Shell": "prefab:ShellCase", "ShellLifeTime": 1.2,
        "ShellOuter": ["%s/Gun/ShellPort" % root], "ShellOutForce": 6,
        "SoundGun": ["gun"],
    }])


def rack(root, tag_targets):
    """The missile rack: two rails under the wings, locking on before each launch."""
    return group("MissileRack", [0, -0.5, 1.2], [
        {"name": "RailLeft", "position": [-2.5, 0, 0]},
        {"name": "RailRight", "position": [2.5, 0, 0]},
    ], components=[{
        "type": "WeaponLauncher",
        "TargetTag": tag_targets,
        "Icon": "air_icon_missile",
        "Missile": "prefab:ProjectileMissile",
        "MissileOuter": ["%s/MissileRack/RailLeft" % root, "%s/MissileRack/RailRight" % root],
        "FireRate": 0.4, "Spread": 0, "ForceShoot": 60, "NumBullet": 1,
        "Ammo": 4, "AmmoMax": 4, "ReloadTime": 6,
        "Seeker": True, "AimDirection": 0.8, "DistanceLock": 700,
        "SoundGun": ["gun"],
    }])


def aircraft(name, tag, targets, body, accent, dark, player):
    root = "/" + name
    components = [
        {"type": "Rigidbody", "mass": 30, "useGravity": False, "freezeRotation": True},
        {"type": "BoxCollider", "size": [2.2, 1.6, 8.2]},
        {"type": "FlightSystem"},
        {"type": "WeaponController", "TargetTag": targets},
        {"type": "DamageManager", "HP": 100, "HitSound": ["hit"], "Effect": "prefab:AircraftWreck",
         "OnFireParticle": root + "/Smoke"},
        {"type": "Plane_Player" if player else "Plane_AI"},
        # Scenery is a crash; the airport never hurts.
        {"type": "FlightOnHit", "Tag": ["Scene"], "AirportTag": "Airport", "Damage": 100, "SoundOnHit": ["hit"]},
    ]
    if player:
        components += [{"type": "PlayerController", "AccelerationSensitivity": 5}, {"type": "PlayerDead"}]
    else:
        components += [
            {"type": "AIController", "TargetTag": targets, "TimeToLock": 3, "DistanceAttack": 300,
             "FlyDistance": 1000, "AttackRate": 25},
            {"type": "EnemyDead", "ScoreAdd": 250},
        ]
    children = [group("Model", [0, 0, 0], airframe(body, accent, dark)), smoke(root), gun(root, targets),
                rack(root, targets)]
    if player:
        # The aiming aids and the cockpit view, switched to by the camera rig.
        components += [
            {"type": "Indicator", "TargetTag": targets, "NavTexture": ["air_marker_enemy"],
             "Crosshair": "air_crosshair", "Crosshair_in": "air_crosshair_in", "DistanceSee": 800, "Alpha": 0.7},
            {"type": "PlayerManager"},
        ]
        children.append({"name": "CockpitCamera", "position": [0, 0.95, 1.0], "components": [
            {"type": "Camera", "enabled": False, "fieldOfView": 70, "nearClipPlane": 0.3, "farClipPlane": 3000},
            {"type": "AudioListener", "enabled": False},
        ]})
    return {"objects": [{"name": name, "tag": tag, "components": components, "children": children}]}


def projectile_bullet():
    return {"objects": [{
        "name": "ProjectileBullet",
        "components": [
            # No body: the round flies itself. Its trigger reaches back far
            # enough to cover one physics step of travel.
            {"type": "CapsuleCollider", "isTrigger": True, "direction": 2, "radius": 0.35, "height": 11,
             "center": [0, 0, -4.5]},
            {"type": "DamageOnHit", "Damage": 8, "LifeTime": 1.6, "Speed": 420, "Effect": "prefab:HitSpark",
             "EffectLifeTime": 0.25},
        ],
        "children": [part("Tracer", "Cube", [0, 0, -1.4], [0.18, 0.18, 3.2], material="air_tracer")],
    }]}


def projectile_missile():
    return {"objects": [{
        "name": "ProjectileMissile",
        "components": [
            {"type": "Rigidbody", "mass": 1, "useGravity": False},
            {"type": "CapsuleCollider", "isTrigger": True, "direction": 2, "radius": 0.7, "height": 7,
             "center": [0, 0, -2.0]},
            {"type": "DamageOnHit", "Damage": 60, "LifeTime": 6, "Effect": "prefab:Explosion",
             "EffectLifeTime": 0.9},
            {"type": "MissileSeeker", "Speed": 210, "Acceleration": 160, "TurnRate": 90},
        ],
        "children": [
            part("Body", "Cylinder", [0, 0, 0], [0.36, 1.1, 0.36], [0.94, 0.94, 0.92, 1], rotation=ALONG_Z),
            part("Nose", "Sphere", [0, 0, 1.1], [0.36, 0.36, 0.6], [0.85, 0.15, 0.12, 1]),
            part("FinsFlat", "Cube", [0, 0, -0.9], [1.1, 0.06, 0.4], [0.3, 0.3, 0.32, 1]),
            part("FinsUp", "Cube", [0, 0, -0.9], [0.06, 1.1, 0.4], [0.3, 0.3, 0.32, 1]),
            part("Motor", "Sphere", [0, 0, -1.4], [0.42, 0.42, 0.9], material="air_fire"),
            part("Trail", "Cylinder", [0, 0, -6.0], [0.32, 4.4, 0.32], material="air_trail", rotation=ALONG_Z),
        ],
    }]}


def simple(name, children, components=None):
    o = {"name": name}
    if components:
        o["components"] = components
    o["children"] = children
    return {"objects": [o]}


def wreck():
    return simple("AircraftWreck", [
        part("Fuselage", "Capsule", [0, 0, 0], [1.3, 3.8, 1.3], [0.12, 0.11, 0.1, 1], rotation=ALONG_Z),
        part("WingLeft", "Cube", [-2.4, -0.15, 0.2], [4.6, 0.16, 2.0], [0.16, 0.15, 0.14, 1], rotation=[0, 0, -12]),
        part("Tail", "Cube", [0, 0.95, -3.3], [0.14, 1.7, 1.2], [0.2, 0.18, 0.16, 1]),
        part("Fire", "Sphere", [0, 0.6, -0.5], [2.4, 2.0, 3.2], material="air_fire"),
        part("SmokeNear", "Sphere", [0, 1.6, -2.5], [3.0, 3.0, 3.0], material="air_smoke"),
        part("SmokeFar", "Sphere", [0, 2.6, -5.0], [4.2, 4.2, 4.2], material="air_smoke"),
    ], [{"type": "Rigidbody", "mass": 30, "useGravity": True, "angularDrag": 0.2},
        {"type": "BoxCollider", "size": [2.2, 1.6, 8.2]}])


def write_prefabs():
    write("prefabs/AircraftPlayer.yaml", ["The player's aircraft: blue and white."],
          aircraft("AircraftPlayer", "Player", ["Enemy"], [0.86, 0.88, 0.92, 1], [0.16, 0.42, 0.85, 1],
                   [0.2, 0.22, 0.26, 1], True))
    write("prefabs/AircraftEnemy.yaml", ["An enemy aircraft: dark red with yellow."],
          aircraft("AircraftEnemy", "Enemy", ["Player"], [0.55, 0.12, 0.1, 1], [0.95, 0.75, 0.15, 1],
                   [0.15, 0.12, 0.12, 1], False))
    write("prefabs/ProjectileBullet.yaml", ["A gun round with its tracer."], projectile_bullet())
    write("prefabs/ProjectileMissile.yaml", ["A guided missile with its motor flame and smoke trail."],
          projectile_missile())
    write("prefabs/MuzzleFlash.yaml", ["The flash at a muzzle, a few hundredths of a second long."],
          simple("MuzzleFlash", [
              part("Glow", "Sphere", [0, 0, 0.5], [0.9, 0.9, 1.5], material="air_flash"),
              part("Core", "Sphere", [0, 0, 0.3], [0.45, 0.45, 0.7], material="air_flash_core"),
              part("Star", "Cube", [0, 0, 0.4], [1.6, 0.12, 0.12], material="air_flash"),
          ]))
    write("prefabs/ShellCase.yaml", ["An ejected brass case, falling."],
          simple("ShellCase", [part("Brass", "Cylinder", [0, 0, 0], [0.14, 0.22, 0.14], [0.85, 0.65, 0.25, 1],
                                    rotation=ALONG_Z)],
                 [{"type": "Rigidbody", "mass": 0.05, "useGravity": True}]))
    write("prefabs/HitSpark.yaml", ["The spark where a round strikes."],
          simple("HitSpark", [
              part("Glow", "Sphere", [0, 0, 0], [1.4, 1.4, 1.4], material="air_fire"),
              part("Core", "Sphere", [0, 0, 0], [0.6, 0.6, 0.6], material="air_flash_core"),
          ]))
    write("prefabs/Explosion.yaml", ["A missile's blast: fireball, hot core and smoke."],
          simple("Explosion", [
              part("Smoke", "Sphere", [0, 1.0, 0], [10, 9, 10], material="air_smoke"),
              part("Fireball", "Sphere", [0, 0, 0], [7, 7, 7], material="air_fire"),
              part("Core", "Sphere", [0, 0, 0], [3.5, 3.5, 3.5], material="air_flash_core"),
          ]))
    write("prefabs/AircraftWreck.yaml", ["What is left of a shot-down aircraft: it burns and falls."], wreck())


if __name__ == "__main__":
    write_materials()
    write_pictures()
    write_prefabs()
