"""The three drone bodies of the store and the drone's rotors and magnet, built
from primitives, for the scene scripts (gen_mission_scene.py,
gen_menu_scene.py). Units: the drone's own, about 1.6 across the rotors.

    import dronelooks
    dronelooks.bodies()   # DroneBody0..2, only the first shown
"""

ROTOR_AT = [(0.55, 0.55), (-0.55, 0.55), (-0.55, -0.55), (0.55, -0.55)]
ROTOR_Y = 0.17


def part(name, mesh, pos, scale, color, rot=None):
    o = {"name": name, "position": list(pos), "scale": list(scale),
         "components": [{"type": "MeshRenderer", "mesh": mesh, "color": list(color)}]}
    if rot:
        o["rotation"] = list(rot)
    return o


def motors(color):
    return [part("Motor%d" % i, "Cylinder", (x, 0.08, z), (0.16, 0.06, 0.16), color)
            for i, (x, z) in enumerate(ROTOR_AT)]


def scout():
    """Graphite quad with an X frame and a blue canopy."""
    frame = (0.16, 0.16, 0.19, 1)
    return [part("Hull", "Cube", (0, 0, 0), (0.62, 0.2, 0.62), frame),
            part("Canopy", "Sphere", (0, 0.12, 0), (0.44, 0.18, 0.44), (0.2, 0.45, 0.85, 1)),
            part("ArmA", "Cube", (0, 0.04, 0), (1.56, 0.07, 0.1), frame, rot=(0, 45, 0)),
            part("ArmB", "Cube", (0, 0.04, 0), (1.56, 0.07, 0.1), frame, rot=(0, -45, 0)),
            part("Light", "Cube", (0, 0.02, 0.32), (0.2, 0.06, 0.04), (1, 0.6, 0.1, 1))] + motors(frame)


def racer():
    """Red racer: a long narrow hull on an H frame, a pointed nose."""
    red, black = (0.85, 0.12, 0.12, 1), (0.1, 0.1, 0.12, 1)
    return [part("Hull", "Cube", (0, 0, 0), (0.42, 0.16, 1.0), red),
            part("Nose", "Sphere", (0, 0, 0.52), (0.36, 0.14, 0.3), red),
            part("Stripe", "Cube", (0, 0.085, 0), (0.12, 0.02, 0.98), (1, 1, 1, 1)),
            part("ArmL", "Cube", (-0.55, 0.04, 0), (0.09, 0.07, 1.2), black),
            part("ArmR", "Cube", (0.55, 0.04, 0), (0.09, 0.07, 1.2), black),
            part("Bar", "Cube", (0, 0.04, 0), (1.1, 0.06, 0.12), black)] + motors(black)


def explorer():
    """White rounded explorer with yellow arms and a camera under its nose."""
    white, yellow = (0.95, 0.95, 0.95, 1), (0.98, 0.78, 0.15, 1)
    return [part("Hull", "Sphere", (0, 0, 0), (0.8, 0.34, 0.8), white),
            part("ArmA", "Cube", (0, 0.03, 0), (1.56, 0.07, 0.12), yellow, rot=(0, 45, 0)),
            part("ArmB", "Cube", (0, 0.03, 0), (1.56, 0.07, 0.12), yellow, rot=(0, -45, 0)),
            part("Gimbal", "Sphere", (0, -0.14, 0.3), (0.2, 0.2, 0.2), (0.12, 0.12, 0.14, 1)),
            part("Lens", "Sphere", (0, -0.14, 0.39), (0.09, 0.09, 0.05), (0.3, 0.6, 1, 1))] + motors(white)


def bodies():
    out = []
    for i, build in enumerate([scout, racer, explorer]):
        o = {"name": "DroneBody%d" % i, "children": build()}
        if i:
            o["active"] = False
        out.append(o)
    return out


def rotors(throttle=12):
    """Four two-bladed rotors, spun by their Propeller components, neighbours turning opposite ways."""
    out = []
    for i, (x, z) in enumerate(ROTOR_AT):
        out.append({"name": "Rotor%d" % i, "position": [x, ROTOR_Y, z], "rotation": [0, 30 * i, 0],
                    "components": [{"type": "Propeller", "m_propellerThrottle": throttle,
                                    "counterclockwise": 1 if i % 2 == 0 else -1}],
                    "children": [part("Hub", "Cylinder", (0, 0, 0), (0.08, 0.03, 0.08), (0.7, 0.7, 0.72, 1)),
                                 part("Blade", "Cube", (0, 0.01, 0), (0.62, 0.015, 0.07), (0.12, 0.12, 0.12, 1))]})
    return out


def magnet():
    """The magnet's looks: a red housing and a steel face, under the hull."""
    return [part("MegnetMesh", "Cylinder", (0, 0.02, 0), (0.34, 0.05, 0.34), (0.85, 0.12, 0.1, 1)),
            part("MegnetFace", "Cylinder", (0, -0.04, 0), (0.3, 0.015, 0.3), (0.8, 0.82, 0.86, 1))]
