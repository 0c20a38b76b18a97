#!/usr/bin/env python3
"""Draws the houses' surface pictures (floor boards, painted walls, worktop,
fabric, wood, metal, ceiling; plaster, wallpaper, tiles, carpet, weave and
maple for the room-tour house) and writes them as PNGs under content/pictures/.

Every picture tiles seamlessly, so a material repeats it across a surface
of any size (the renderer lays it out in world units). Deterministic: the
same files on every run. Pure Python (zlib for the PNG), no packages needed;
other wings can draw their own with the same helpers:

    scripts/gen_textures.py
"""
import math
import os
import random
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "pictures")
N = 128  # pixels a side


def write_png(path, w, h, rgb):
    """rgb: a list of rows, each a list of (r, g, b) in 0..255."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rgb)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Noise:
    """Smooth value noise that wraps every `period` cells, so pictures tile."""

    def __init__(self, seed, period):
        r = random.Random(seed)
        self.p = period
        self.v = [[r.random() for _ in range(period)] for _ in range(period)]

    def __call__(self, x, y):
        p = self.p
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        v = self.v
        a = v[y0 % p][x0 % p] + (v[y0 % p][(x0 + 1) % p] - v[y0 % p][x0 % p]) * sx
        b = v[(y0 + 1) % p][x0 % p] + (v[(y0 + 1) % p][(x0 + 1) % p] - v[(y0 + 1) % p][x0 % p]) * sx
        return a + (b - a) * sy


def fbm(noise, u, v, octaves=3):
    """Noise summed over octaves, u and v in 0..1 of the picture; 0..1."""
    total, amp, norm, f = 0.0, 1.0, 0.0, 1
    for _ in range(octaves):
        total += amp * noise(u * noise.p * f, v * noise.p * f)
        norm += amp
        amp *= 0.5
        f *= 2
    return total / norm


def clamp(c):
    return max(0, min(255, int(round(c))))


def shade(base, k):
    return tuple(clamp(c * k) for c in base)


def mix(a, b, t):
    return tuple(clamp(x + (y - x) * t) for x, y in zip(a, b))


def picture(fn):
    return [[fn(x / N, y / N) for x in range(N)] for y in range(N)]


# ---------------------------------------------------------------- the pictures


def floor_boards():
    """Warm oak boards, four across, each of its own tone, with grain and dark seams."""
    grain = Noise(11, 8)
    tone = random.Random(5)
    boards = 4
    tones = [0.86 + 0.22 * tone.random() for _ in range(boards)]
    offsets = [tone.random() for _ in range(boards)]
    base = (176, 124, 78)

    def px(u, v):
        b = int(v * boards)
        fv = v * boards - b
        # Each board's end joint at its own place along it.
        fu = (u + offsets[b]) % 1.0
        g = fbm(grain, (fu * 0.25) % 1.0, v, 3)
        streak = 0.5 + 0.5 * math.sin((v * boards * 9 + g * 6) * math.pi)
        k = tones[b] * (0.86 + 0.14 * streak) * (0.9 + 0.2 * g)
        if fv < 0.04 or fv > 0.96 or fu < 0.012:
            k *= 0.55
        return shade(base, k)
    return picture(px)


def wall_paint():
    """Soft sage paint with a faint roller texture and thin vertical stripes."""
    n = Noise(21, 16)
    base = (214, 221, 204)
    stripe = (198, 208, 190)

    def px(u, v):
        k = 0.96 + 0.06 * fbm(n, u, v, 3)
        c = stripe if int(u * 8) % 2 else base
        return shade(c, k)
    return picture(px)


def ceiling():
    n = Noise(31, 16)
    base = (236, 234, 228)
    return picture(lambda u, v: shade(base, 0.97 + 0.04 * fbm(n, u, v, 2)))


def worktop():
    """Speckled stone."""
    n = Noise(41, 32)
    r = random.Random(43)
    specks = {(r.randrange(N), r.randrange(N)): r.random() for _ in range(260)}
    base = (226, 222, 214)

    def px(u, v):
        c = shade(base, 0.9 + 0.12 * fbm(n, u, v, 3))
        s = specks.get((int(u * N), int(v * N)))
        if s is not None:
            c = mix(c, (96, 90, 86), 0.5 + 0.3 * s)
        return c
    return picture(px)


def furniture_wood():
    """Walnut with long grain."""
    n = Noise(51, 8)
    base = (150, 98, 60)

    def px(u, v):
        g = fbm(n, u * 0.25, v, 3)
        ring = 0.5 + 0.5 * math.sin((v * 14 + g * 5) * math.pi * 2)
        return shade(base, 0.8 + 0.16 * ring + 0.1 * g)
    return picture(px)


def fabric():
    """Blue woven cloth."""
    n = Noise(61, 16)
    base = (72, 104, 168)

    def px(u, v):
        x, y = int(u * N), int(v * N)
        weave = 1.0 if (x // 2 + y // 2) % 2 else 0.9
        return shade(base, weave * (0.92 + 0.12 * fbm(n, u, v, 2)))
    return picture(px)


def metal():
    """Brushed steel."""
    n = Noise(71, 64)
    base = (178, 184, 192)
    return picture(lambda u, v: shade(base, 0.88 + 0.16 * n(0.5, v * 64) * 0.6 + 0.1 * fbm(n, u, v, 1)))


def dark_wood():
    """Dark stained wood for cabinets and screens' frames."""
    n = Noise(81, 8)
    base = (70, 56, 50)
    return picture(lambda u, v: shade(base, 0.85 + 0.25 * fbm(n, u * 0.3, v, 3)))


def target_pad():
    """The drop target: a bright green pad with a white ring and a cross, clear from above."""
    def px(u, v):
        x, y = u - 0.5, v - 0.5
        d = math.hypot(x, y)
        if 0.36 < d < 0.44 or (d < 0.3 and (abs(x) < 0.04 or abs(y) < 0.04)):
            return (255, 255, 255)
        if d >= 0.44:
            return (40, 170, 80) if (int(u * 8) + int(v * 8)) % 2 else (30, 140, 64)
        return (60, 200, 100)
    return picture(px)


# Pale, nearly neutral pictures of the room-tour house: each material tints
# one with its own colour, so a few pictures dress many surfaces.

def plaster():
    """Smooth plaster with a faint mottle and trowel marks."""
    n = Noise(91, 16)
    m = Noise(93, 4)
    base = (240, 238, 234)

    def px(u, v):
        return shade(base, 0.95 + 0.05 * fbm(n, u, v, 3) + 0.03 * (m(u * 4, v * 4) - 0.5))
    return picture(px)


def wallpaper():
    """Striped paper: broad and narrow bands with a small diamond between them."""
    n = Noise(101, 16)
    base = (244, 242, 238)

    def px(u, v):
        k = 0.96 + 0.04 * fbm(n, u, v, 2)
        x = (u * 4) % 1.0  # four repeats across
        if 0.12 < x < 0.2 or 0.8 < x < 0.88:
            k *= 0.88
        elif 0.44 < x < 0.56:
            # Diamonds down the middle band, eight a picture.
            dy = abs((v * 8) % 1.0 - 0.5)
            if abs(x - 0.5) * 4 + dy < 0.34:
                k *= 0.84
        return shade(base, k)
    return picture(px)


def floor_tiles():
    """Square stone tiles, two a side, faintly veined, with grey grout."""
    n = Noise(111, 16)
    r = random.Random(113)
    tones = [[0.93 + 0.07 * r.random() for _ in range(2)] for _ in range(2)]
    base = (238, 234, 226)

    def px(u, v):
        tx, ty = int(u * 2), int(v * 2)
        fu, fv = u * 2 - tx, v * 2 - ty
        if min(fu, fv, 1 - fu, 1 - fv) < 0.018:
            return (150, 146, 140)
        vein = abs(math.sin((u * 3 + v * 2 + fbm(n, u, v, 3) * 2.5) * math.pi * 2))
        k = tones[ty][tx] * (0.95 + 0.05 * fbm(n, u, v, 3)) * (0.93 + 0.07 * min(1.0, vein * 4))
        return shade(base, k)
    return picture(px)


def carpet():
    """Soft pile: fine speckle over a slow cloud."""
    n = Noise(121, 32)
    r = random.Random(123)
    fine = [[r.random() for _ in range(N)] for _ in range(N)]
    base = (236, 236, 236)

    def px(u, v):
        x, y = int(u * N), int(v * N)
        return shade(base, 0.86 + 0.08 * fbm(n, u, v, 2) + 0.08 * fine[y][x])
    return picture(px)


def weave():
    """Upholstery: a tight basket weave."""
    n = Noise(131, 16)
    base = (240, 240, 240)

    def px(u, v):
        x, y = int(u * N), int(v * N)
        over = (x // 4 + y // 4) % 2  # 4-pixel cells: a whole number of them across
        thread = (y % 4 if over else x % 4) / 3.0
        k = (1.0 if over else 0.9) * (0.94 + 0.06 * thread) * (0.94 + 0.08 * fbm(n, u, v, 2))
        return shade(base, k)
    return picture(px)


def maple():
    """Pale maple: light, fine, straight grain."""
    n = Noise(141, 8)
    base = (226, 196, 150)

    def px(u, v):
        g = fbm(n, u * 0.25, v, 3)  # stretched along the grain, still a whole repeat
        line = 0.5 + 0.5 * math.sin((v * 22 + g * 4) * math.pi * 2)
        return shade(base, 0.88 + 0.07 * line + 0.08 * g)
    return picture(px)


PICTURES = {
    "tex_floor_boards": floor_boards,
    "tex_wall_paint": wall_paint,
    "tex_ceiling": ceiling,
    "tex_worktop": worktop,
    "tex_wood": furniture_wood,
    "tex_fabric": fabric,
    "tex_metal": metal,
    "tex_dark_wood": dark_wood,
    "tex_target_pad": target_pad,
    "tex_plaster": plaster,
    "tex_wallpaper": wallpaper,
    "tex_floor_tiles": floor_tiles,
    "tex_carpet": carpet,
    "tex_weave": weave,
    "tex_maple": maple,
}


def write_pictures(pictures, width=N, height=N):
    """Draws each picture of a name -> drawing table and writes it under OUT."""
    os.makedirs(OUT, exist_ok=True)
    for name, fn in pictures.items():
        write_png(os.path.join(OUT, name + ".png"), width, height, fn())


def main():
    write_pictures(PICTURES)


if __name__ == "__main__":
    main()
