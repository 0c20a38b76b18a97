#!/usr/bin/env python3
"""Draws the pictures of the house's small effects and writes them as PNGs
under content/pictures/: the computer monitor's scrolling screen saver (hills
under a night sky, seamless left to right, so it slides on without a seam).
Deterministic, pure Python, on the helpers of gen_textures.py:

    scripts/gen_effect_pictures.py
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_textures import Noise, fbm, mix, shade, write_pictures  # noqa: E402

W, H = 256, 128


def screen_saver():
    """Three ranges of hills, far to near, under a dusk sky with stars; every
    shape repeats a whole number of times across, so the picture tiles."""
    sky_top, sky_low = (18, 22, 60), (190, 90, 120)
    ranges = [((90, 60, 130), 0.55, 2, 0.10), ((50, 40, 100), 0.66, 3, 0.08), ((20, 30, 60), 0.78, 5, 0.06)]
    stars = random.Random(7)
    star_at = {(stars.randrange(W), stars.randrange(H // 2)) for _ in range(60)}
    haze = Noise(31, 8)
    rows = []
    for y in range(H):
        v = y / H
        row = []
        for x in range(W):
            u = x / W
            c = mix(sky_top, sky_low, min(1.0, v * 1.6))
            if (x, y) in star_at:
                c = (255, 250, 220)
            for colour, base, waves, height in ranges:
                top = base - height * (0.5 + 0.5 * math.sin(2 * math.pi * waves * u + base * 10))
                top -= 0.03 * fbm(haze, u, 0.5, 2)
                if v > top:
                    c = shade(colour, 0.9 + 0.3 * (v - top))
            row.append(c)
        rows.append(row)
    return rows


PICTURES = {"fx_screen_saver": screen_saver}


def main():
    write_pictures(PICTURES, W, H)


if __name__ == "__main__":
    main()
