#!/usr/bin/env python3
"""Draws the air-combat landscape's surface pictures (grass, meadow, rock,
snow, asphalt, concrete, leaves, bark, water) as PNGs under content/pictures/,
with the helpers of scripts/gen_textures.py. Every picture tiles; the
materials of scripts/gen_aircombat_scene.py lay them out in world units.
Deterministic: the same files on every run.

    scripts/gen_aircombat_pictures.py
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_textures import Noise, fbm, mix, picture, shade, write_pictures  # noqa: E402


def grass():
    """Short grass: patches of darker and yellower green, fine blade speckle."""
    patch, blade = Noise(101, 4), Noise(103, 64)
    lush, dry = (82, 142, 62), (132, 160, 74)

    def px(u, v):
        c = mix(lush, dry, max(0.0, min(1.0, (fbm(patch, u, v, 3) - 0.3) * 0.9)))
        return shade(c, 0.86 + 0.22 * blade(u * 64, v * 64))
    return picture(px)


def meadow():
    """Mown fields: broad light and dark stripes over soft noise."""
    n, fine = Noise(111, 8), Noise(113, 64)
    base = (150, 182, 88)

    def px(u, v):
        stripe = 0.94 if int(u * 4) % 2 else 1.04
        return shade(base, stripe * (0.9 + 0.12 * fbm(n, u, v, 2)) * (0.94 + 0.1 * fine(u * 64, v * 64)))
    return picture(px)


def rock():
    """Warm sandstone in layers, each of its own tone, weathered by noise."""
    n, grit = Noise(121, 8), Noise(123, 64)
    r = random.Random(125)
    layers = 6
    tones = [0.82 + 0.26 * r.random() for _ in range(layers)]
    base = (196, 168, 136)

    def px(u, v):
        g = fbm(n, u, v, 3)
        w = (v + 0.025 * math.sin(u * math.pi * 2) + 0.05 * g) % 1.0
        k = tones[int(w * layers) % layers]
        seam = (w * layers) % 1.0
        if seam < 0.06:
            k *= 0.78
        return shade(base, k * (0.86 + 0.2 * g) * (0.93 + 0.12 * grit(u * 64, v * 64)))
    return picture(px)


def snow():
    """Snow: nearly white with faint blue drifts."""
    n = Noise(131, 8)
    return picture(lambda u, v: mix((250, 251, 253), (206, 220, 238), 0.6 * fbm(n, u, v, 3)))


def asphalt():
    """Runway asphalt: dark grey grit with worn, lighter patches."""
    n, grit = Noise(141, 4), Noise(143, 128)
    base = (78, 80, 86)

    def px(u, v):
        k = 0.9 + 0.18 * fbm(n, u, v, 3)
        return shade(base, k * (0.88 + 0.22 * grit(u * 128, v * 128)))
    return picture(px)


def concrete():
    """Apron slabs: pale concrete with dark joints, four slabs a side."""
    n, grit = Noise(151, 8), Noise(153, 64)
    base = (168, 166, 158)

    def px(u, v):
        c = shade(base, (0.9 + 0.12 * fbm(n, u, v, 2)) * (0.95 + 0.08 * grit(u * 64, v * 64)))
        if (u * 4) % 1.0 < 0.025 or (v * 4) % 1.0 < 0.025:
            c = shade(c, 0.7)
        return c
    return picture(px)


def leaves():
    """Tree crowns: clumps of leaves, lit tips and dark hollows."""
    n, fine = Noise(161, 8), Noise(163, 32)
    dark, light = (34, 84, 38), (98, 152, 62)

    def px(u, v):
        t = fbm(n, u, v, 2) * 0.6 + fine(u * 32, v * 32) * 0.4
        return mix(dark, light, max(0.0, min(1.0, (t - 0.3) * 2.0)))
    return picture(px)


def bark():
    """Bark: brown with long vertical furrows."""
    n = Noise(171, 8)
    base = (118, 84, 56)

    def px(u, v):
        g = fbm(n, u, v * 0.25, 3)
        furrow = 0.5 + 0.5 * math.sin((u * 10 + g * 3) * math.pi * 2)
        return shade(base, 0.72 + 0.3 * furrow)
    return picture(px)


def water():
    """The lake: blue with soft ripples and glints."""
    n = Noise(181, 8)
    deep, light = (44, 98, 156), (104, 164, 210)

    def px(u, v):
        g = fbm(n, u, v, 3)
        ripple = 0.5 + 0.5 * math.sin((v * 12 + g * 4) * math.pi * 2)
        return mix(deep, light, 0.25 + 0.45 * ripple * g)
    return picture(px)


def cladding():
    """Hangar walls: pale ribbed sheet metal, a faint seam every panel."""
    n = Noise(191, 8)
    base = (214, 210, 198)

    def px(u, v):
        rib = 0.5 + 0.5 * math.sin(u * 16 * math.pi * 2)
        k = (0.84 + 0.14 * rib) * (0.95 + 0.08 * fbm(n, u, v, 2))
        if (v * 2) % 1.0 < 0.02:
            k *= 0.8
        return shade(base, k)
    return picture(px)


PICTURES = {
    "air_tex_grass": grass,
    "air_tex_meadow": meadow,
    "air_tex_rock": rock,
    "air_tex_snow": snow,
    "air_tex_asphalt": asphalt,
    "air_tex_concrete": concrete,
    "air_tex_leaves": leaves,
    "air_tex_bark": bark,
    "air_tex_water": water,
    "air_tex_cladding": cladding,
}


def main():
    write_pictures(PICTURES)


if __name__ == "__main__":
    main()
