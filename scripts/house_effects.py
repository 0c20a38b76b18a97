"""The small effects of the delivery house, for gen_mission_scene.py: a wall
mirror in the kitchen, a robot vacuum cleaning round the kitchen table on a
loop of waypoints, a screen saver sliding across the computer room's monitor
and a corner of toy figures, each keeping its own clip going. None of them
collides: the drone, its pick ray and the autoplay pilot fly through as if
they were not there (the vacuum keeps to the floor, under every route). Their names are their own: the game finds objects by
name, and a level's "Glass" or a bottle's "Body" must stay the first of its name.
"""

FLOOR_TOP = -15.5
ROOT = "HouseEffects"


def renderer(mesh, color=None, material=None, shadows=True):
    r = {"type": "MeshRenderer", "mesh": mesh}
    if material:
        r["material"] = material
    if color:
        r["color"] = list(color)
    if not shadows:
        r["castShadows"] = False
    return r


def part(name, mesh, pos, scale, color=None, material=None, rot=None, shadows=True):
    o = {"name": name, "position": list(pos), "scale": list(scale),
         "components": [renderer(mesh, color, material, shadows)]}
    if rot:
        o["rotation"] = list(rot)
    return o


def mirror():
    """Over the kitchen's floating shelf on the west wall, facing into the
    kitchen: the drone sees itself while it puts things on the shelf. The
    glass is a Plane turned so that its up axis (the mirror's normal) points
    into the room; square, as the reflection's projection wants the same
    scale along both of the plane's own axes."""
    x, y, z, side = -29.93, -5.6, 0.0, 4.0
    return {"name": "KitchenMirror", "position": [x, y, z], "children": [
        part("MirrorFrame", "Cube", (-0.04, 0, 0), (0.06, side + 0.4, side + 0.4), material="house_dark"),
        {"name": "MirrorGlass", "layer": 4, "rotation": [0, 0, -90], "scale": [side / 10, 1, side / 10],
         "components": [renderer("Plane", material="house_mirror", shadows=False),
                        {"type": "MirrorReflection", "m_TextureSize": 512}]},
    ]}


# The vacuum's loop round the kitchen table, corners cut, at its own height.
VACUUM_Y = FLOOR_TOP + 0.07
VACUUM_LOOP = [(-25, -9), (-15, -9), (-13.5, -7.5), (-13.5, 1), (-15, 2.5), (-25, 2.5), (-26.5, 1), (-26.5, -7.5)]


def vacuum():
    body, trim, light = (0.12, 0.12, 0.14, 1), (0.62, 0.64, 0.68, 1), (0.2, 0.9, 0.4, 1)
    start = VACUUM_LOOP[0]
    return [
        {"name": "VacuumPath", "children": [
            {"name": "VacuumStop%d" % i, "position": [px, VACUUM_Y, pz], "components": [{"type": "WayPoint"}]}
            for i, (px, pz) in enumerate(VACUUM_LOOP)]},
        {"name": "RobotVacuum", "position": [start[0], VACUUM_Y, start[1]], "rotation": [0, 90, 0],
         "components": [{"type": "FollowPath", "PathFolder": "/%s/VacuumPath" % ROOT, "speed": 1.2,
                         "closedLoop": True, "useSlerp": True, "rotSpeed": 4, "slerpPoint": 0.15,
                         "showPaths": True}],
         "children": [
             part("VacuumBody", "Cylinder", (0, 0, 0), (0.9, 0.06, 0.9), body),
             part("VacuumTop", "Cylinder", (0, 0.065, -0.05), (0.62, 0.01, 0.62), trim),
             part("VacuumBumper", "Cube", (0, 0, 0.36), (0.6, 0.1, 0.14), trim),
             part("VacuumLight", "Sphere", (0, 0.08, 0.22), (0.08, 0.05, 0.08), light, shadows=False),
         ]},
    ]


def monitor_screen():
    """The computer room's monitor (its front face at z = 9.3) shows a screen
    saver sliding slowly to the left."""
    return {"name": "MonitorScreen", "position": [20, -11.0, 9.28], "scale": [2.7, 1.7, 1],
            "components": [renderer("Quad", material="fx_screen", shadows=False),
                           {"type": "scrollUv", "uvAnimationRate": [0.04, 0]}]}


# (component, clip, shirt colour, where on the rug)
FIGURES = [
    ("AnimationScript", "walk", (0.85, 0.25, 0.2, 1), (-0.9, 0.5)),
    ("AnimationScript1", "idle", (0.2, 0.45, 0.85, 1), (0.0, 0.9)),
    ("AnimationScript2", "maleIdle", (0.95, 0.75, 0.15, 1), (0.9, 0.5)),
    ("AnimationScript3", "maleJump", (0.3, 0.7, 0.3, 1), (-0.5, -0.5)),
    ("AnimationScript4", "maleRun", (0.65, 0.3, 0.75, 1), (0.6, -0.6)),
]

# Each clip moves the whole figure about its rest pose: [time, x, y, z].
CLIPS = {
    "walk": {"length": 1, "position": [[0, 0, 0, 0], [0.25, 0, 0.05, 0], [0.5, 0, 0, 0], [0.75, 0, 0.05, 0],
                                       [1, 0, 0, 0]],
             "rotation": [[0, 0, 0, -5], [0.5, 0, 0, 5], [1, 0, 0, -5]]},
    "idle": {"length": 2, "scale": [[0, 1, 1, 1], [1, 1, 1.04, 1], [2, 1, 1, 1]]},
    "maleIdle": {"length": 3, "rotation": [[0, 0, -15, 0], [1.5, 0, 15, 0], [3, 0, -15, 0]]},
    "maleJump": {"length": 0.9, "position": [[0, 0, 0, 0], [0.45, 0, 0.45, 0], [0.9, 0, 0, 0]],
                 "scale": [[0, 1, 0.9, 1], [0.15, 1, 1.05, 1], [0.75, 1, 1.05, 1], [0.9, 1, 0.9, 1]]},
    "maleRun": {"length": 0.5, "position": [[0, 0, 0, 0], [0.25, 0, 0.08, 0], [0.5, 0, 0, 0]],
                "rotation": [[0, 12, 0, -4], [0.25, 12, 0, 4], [0.5, 12, 0, -4]]},
}


def figure(component, clip, shirt, at, rug):
    skin, trousers = (0.96, 0.8, 0.65, 1), (0.15, 0.2, 0.35, 1)
    c = dict(CLIPS[clip], name=clip, wrapMode="Loop")
    return {"name": "Figure " + clip, "position": [rug[0] + at[0], FLOOR_TOP, rug[1] + at[1]],
            "rotation": [0, 200 + 40 * at[0], 0], "scale": [1.3, 1.3, 1.3],
            "components": [{"type": "Animation", "clip": clip, "clips": [c]}, {"type": component}],
            "children": [
                part("ToyLegL", "Cube", (-0.08, 0.17, 0), (0.1, 0.34, 0.12), trousers),
                part("ToyLegR", "Cube", (0.08, 0.17, 0), (0.1, 0.34, 0.12), trousers),
                part("ToyShirt", "Cube", (0, 0.5, 0), (0.32, 0.34, 0.18), shirt),
                part("ToyArmL", "Cube", (-0.21, 0.5, 0), (0.08, 0.32, 0.1), shirt),
                part("ToyArmR", "Cube", (0.21, 0.5, 0), (0.08, 0.32, 0.1), shirt),
                part("ToyHead", "Sphere", (0, 0.8, 0), (0.22, 0.22, 0.22), skin),
            ]}


def toy_corner():
    """A rug in the computer room's free south-west corner, its toys at play."""
    rug = (16.0, -12.5)
    return {"name": "ToyCorner", "children": [
        part("ToyRug", "Cylinder", (rug[0], FLOOR_TOP + 0.01, rug[1]), (3.4, 0.01, 3.4), (0.75, 0.3, 0.3, 1),
             shadows=False),
        *[figure(comp, clip, shirt, at, rug) for comp, clip, shirt, at in FIGURES]]}


def prefab():
    return {"name": ROOT, "children": [mirror(), *vacuum(), monitor_screen(), toy_corner()]}
