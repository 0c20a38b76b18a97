#!/usr/bin/env python3
"""Writes the game's small placeholder sounds to content/sounds/ as 16-bit mono
WAV files at 22050 Hz. Run it again after changing a recipe here."""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")


def tone(freq_from, freq_to, seconds, shape="sine", volume=0.6, decay=6.0, noise=0.0, seed=1):
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    phase = 0.0
    out = []
    for i in range(n):
        t = i / n
        f = freq_from + (freq_to - freq_from) * t
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
        elif shape == "saw":
            v = 2.0 * ((phase / (2 * math.pi)) % 1.0) - 1.0
        else:
            v = math.sin(phase)
        v = v * (1 - noise) + (rnd.random() * 2 - 1) * noise
        env = math.exp(-decay * t) * min(1.0, i / (0.005 * RATE))  # short attack, no click
        out.append(v * env * volume)
    return out


def loop(freq, seconds, volume=0.35):
    # A whole number of cycles so that it loops without a seam.
    cycles = max(1, round(freq * seconds))
    n = int(seconds * RATE)
    return [volume * (0.7 * math.sin(2 * math.pi * cycles * i / n) + 0.3 * math.sin(4 * math.pi * cycles * i / n))
            for i in range(n)]


SOUNDS = {
    "crash": tone(180, 60, 0.35, "saw", 0.7, 7, noise=0.5),
    "pick": tone(600, 1200, 0.15, "sine", 0.5, 4),
    "drop": tone(900, 1500, 0.3, "sine", 0.5, 3),
    "wrong": tone(300, 200, 0.3, "square", 0.35, 3),
    "click": tone(1500, 1500, 0.05, "square", 0.3, 10),
    "gun": tone(400, 80, 0.12, "saw", 0.6, 9, noise=0.6, seed=2),
    "hit": tone(250, 120, 0.2, "square", 0.5, 8, noise=0.4, seed=3),
    "explosion": tone(120, 30, 0.8, "saw", 0.8, 5, noise=0.85, seed=4),
    "rotor_loop": loop(110, 0.5),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, samples in SOUNDS.items():
        with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))


if __name__ == "__main__":
    main()
