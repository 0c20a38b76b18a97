#!/usr/bin/env python3
"""Draws the picture behind the delivery game's menu screens: a room of the
house at dusk (a window, a sideboard with a lamp, floor boards running to
the back wall) with the drone carrying a parcel toward the green drop pad
along a dotted flight line. Kept dark and soft at the edges, so the menu's
white titles and coloured buttons read over it. Writes
content/pictures/menu_backdrop.png; deterministic, pure Python:

    scripts/gen_menu_backdrop.py
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_textures import write_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "pictures", "menu_backdrop.png")
W, H = 960, 540
HORIZON = 0.66 * H          # where the back wall meets the floor
VANISH = (0.5 * W, 0.42 * H)  # the floor boards run toward it


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smooth(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def wall(x, y):
    c = mix((38, 52, 74), (64, 84, 104), y / HORIZON)
    # Soft wallpaper stripes.
    if (x // 40) % 2 == 0:
        c = mix(c, (74, 94, 116), 0.35)
    # The lamp's warm glow on the wall, right of the middle.
    d = math.hypot(x - 0.86 * W, y - 0.42 * H) / (0.2 * W)
    c = mix(c, (150, 120, 80), 0.55 * max(0.0, 1 - d) ** 2)
    return c


PLANK_SHADE = [random.Random(7 + i).uniform(-0.12, 0.12) for i in range(64)]


def floor(x, y):
    vx, vy = VANISH
    dy = y - vy
    u = (x - vx) / dy * 4.0  # across the boards
    depth = (H - HORIZON) / max(y - HORIZON, 1.0)
    plank = int(math.floor(u)) + 32
    base = (122, 84, 52)
    k = PLANK_SHADE[plank % 64]
    c = tuple(v * (1 + k) for v in base)
    f = u - math.floor(u)
    if f < 0.04 * depth or f > 1 - 0.04 * depth:
        c = mix(c, (60, 40, 26), 0.7)
    # Butt joints, staggered board by board.
    z = 60.0 / max(y - HORIZON + 8, 1.0) + (plank % 3) * 0.33
    if (z - math.floor(z)) < 0.035:
        c = mix(c, (70, 46, 30), 0.6)
    # Darker toward the back wall.
    return mix(c, (40, 30, 24), min(0.6, 0.16 * depth))


def in_window(x, y):
    return 0.13 * W <= x <= 0.33 * W and 0.14 * H <= y <= 0.50 * H


def window(x, y):
    t = (y - 0.14 * H) / (0.36 * H)
    c = mix((242, 168, 110), (120, 150, 200), 1 - t)  # dusk: warm low, blue high
    # The frame and its cross.
    fx, fy = (x - 0.13 * W) / (0.20 * W), t
    if fx < 0.04 or fx > 0.96 or fy < 0.04 or fy > 0.96 or abs(fx - 0.5) < 0.025 or abs(fy - 0.45) < 0.025:
        c = (222, 220, 212)
    return c


def sideboard(x, y):
    """Dark wood with two doors; None outside it."""
    if not (0.62 * W <= x <= 0.90 * W and 0.47 * H <= y <= HORIZON + 6):
        return None
    c = (72, 46, 32)
    if abs(x - 0.76 * W) < 2 or y < 0.47 * H + 6:
        c = (48, 30, 22)
    if abs(x - 0.74 * W) < 4 and abs(y - 0.56 * H) < 10 or abs(x - 0.78 * W) < 4 and abs(y - 0.56 * H) < 10:
        c = (196, 170, 110)  # handles
    return c


def lamp(x, y):
    # A shade on a thin stem on the sideboard.
    top, bottom = 0.33 * H, 0.41 * H
    if top <= y <= bottom:
        t = (y - top) / (bottom - top)
        half = (0.025 + 0.02 * t) * W
        if abs(x - 0.86 * W) <= half:
            return mix((250, 220, 160), (230, 180, 110), t)
    if bottom < y < 0.47 * H and abs(x - 0.86 * W) < 2:
        return (60, 50, 40)
    return None


def ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2


DRONE = (0.72 * W, 0.30 * H)


def drone(x, y):
    """Dark drone seen a little from below: a hull, two arms, four rotor blurs, a parcel under it."""
    cx, cy = DRONE
    dark, arm = (26, 30, 40), (36, 40, 52)
    for sx in (-1, 1):
        # Rotor blurs at the arm ends.
        e = ellipse(x, y, cx + sx * 92, cy - 14, 56, 9)
        if e < 1:
            return mix((170, 185, 205), (60, 66, 80), e ** 2)
        e = ellipse(x, y, cx + sx * 62, cy - 6, 44, 7)
        if e < 1:
            return mix((150, 162, 182), (52, 58, 72), e ** 2)
    # Arms: two slanted bars.
    for sx in (-1, 1):
        for ex, ey in ((92, -14), (62, -6)):
            t = ((x - cx) * sx * ex + (y - cy) * ey) / (ex * ex + ey * ey)
            if 0 <= t <= 1:
                px, py = cx + sx * ex * t, cy + ey * t
                if math.hypot(x - px, y - py) < 4.5:
                    return arm
    if ellipse(x, y, cx, cy, 38, 15) < 1:
        return dark
    if ellipse(x, y, cx, cy - 10, 20, 8) < 1:
        return (50, 110, 200)  # canopy
    if ellipse(x, y, cx, cy + 14, 14, 5) < 1:
        return (190, 40, 32)  # magnet
    # The parcel, held under the magnet.
    if abs(x - cx) < 22 and cy + 18 < y < cy + 50:
        c = (196, 140, 76)
        if abs(x - cx) < 3:
            c = (230, 220, 190)  # tape
        return c
    return None


PAD = (0.56 * W, 0.86 * H)


def pad(x, y):
    e = ellipse(x, y, PAD[0], PAD[1], 110, 26)
    if e < 1:
        c = (40, 170, 80) if e > 0.55 else (60, 200, 100)
        if e < 0.55 and abs((x - PAD[0]) / 110) < 0.06:
            c = (230, 255, 235)
        if e < 0.55 and abs((y - PAD[1]) / 26) < 0.08 and abs(x - PAD[0]) < 40:
            c = (230, 255, 235)
        return c
    return None


def flight_line():
    """Dots along a curve from the window to the drone and on down to the pad."""
    pts = []
    p0, p1, p2, p3 = (0.33 * W, 0.36 * H), (0.52 * W, 0.08 * H), DRONE, (PAD[0] + 10, PAD[1] - 40)
    for i in range(26):
        t = i / 25
        if t < 0.5:
            s = t * 2
            a = mix(mix(p0, p1, s), mix(p1, p2, s), s)
        else:
            s = (t - 0.5) * 2
            mid = (0.70 * W, 0.66 * H)
            a = mix(mix(p2, mid, s), mix(mid, p3, s), s)
        if math.hypot(a[0] - DRONE[0], a[1] - DRONE[1]) > 70:
            pts.append(a)
    return pts


DOTS = flight_line()


def pixel(x, y):
    if y < HORIZON:
        c = window(x, y) if in_window(x, y) else wall(x, y)
    else:
        c = floor(x, y)
        # Window light lying on the floor.
        t = (y - HORIZON) / (H - HORIZON)
        lx0, lx1 = 0.13 * W + t * 0.10 * W, 0.33 * W + t * 0.22 * W
        if lx0 < x < lx1:
            c = mix(c, (230, 170, 120), 0.16 * (1 - t))
        # The drone's soft shadow.
        e = ellipse(x, y, DRONE[0] + 30, 0.80 * H, 90, 14)
        if e < 1:
            c = mix(c, (20, 16, 12), 0.35 * (1 - e))
        if HORIZON <= y < HORIZON + 7:
            c = (44, 34, 30)  # skirting
    for layer in (sideboard, lamp, pad, drone):
        v = layer(x, y)
        if v is not None:
            c = v
    for dx, dy in DOTS:
        if (x - dx) ** 2 + (y - dy) ** 2 < 16:
            c = mix(c, (255, 240, 200), 0.45)
    # Vignette and an overall dimming under the menu's texts.
    r = math.hypot((x - W / 2) / (W / 2), (y - H / 2) / (H / 2))
    k = 0.72 * (1 - 0.38 * smooth(0.5, 1.4, r))
    return tuple(max(0, min(255, int(v * k + 0.5))) for v in c)


def main():
    rows = [[pixel(x + 0.5, y + 0.5) for x in range(W)] for y in range(H)]
    write_png(OUT, W, H, rows)


if __name__ == "__main__":
    main()
