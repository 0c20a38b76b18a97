#!/usr/bin/python3
"""Draws the room-tour game's pictures into content/pictures/rt_*.png.

The menu scene "menu" (title, level tiles, stars, lock, shop backgrounds with
the five drones, stat bars, help pages, buttons) and the game scene's display
(top bar icons, prompts, information pictures, pause panel, crosshair). Every
picture is drawn at twice its size and scaled down, so edges and text stay
smooth. Needs Debian's python3-pil and fonts-dejavu-core (scripts/install-deps).

    scripts/gen_roomtour_pictures.py
"""
import math
import os

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "pictures")
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
BOLD = os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf")
REGULAR = os.path.join(FONT_DIR, "DejaVuSans.ttf")
SS = 2  # drawn at this multiple, then scaled down
MEASURE = ImageDraw.Draw(Image.new("L", (1, 1)))

# Palette: a warm evening house, teal accents, amber highlights.
NIGHT = (22, 34, 52)
DEEP = (30, 52, 78)
TEAL = (32, 150, 160)
TEAL_LIGHT = (90, 205, 205)
AMBER = (255, 184, 60)
AMBER_DARK = (214, 122, 20)
CREAM = (255, 244, 222)
WHITE = (255, 255, 255)
INK = (16, 22, 32)
RED = (220, 70, 60)
GREEN = (80, 190, 100)


def font(size, bold=True):
    return ImageFont.truetype(BOLD if bold else REGULAR, int(size * SS))


class Canvas:
    """A picture drawn at SS times its size; coordinates are given at its final size."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), fill)

    @property
    def d(self):
        """A fresh transparent layer to draw one shape on; composited by flush().
        Drawing straight into an RGBA picture would replace its pixels, not blend."""
        self.flush()
        self._layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        return ImageDraw.Draw(self._layer)

    def flush(self):
        layer = getattr(self, "_layer", None)
        if layer is not None:
            self.img.alpha_composite(layer)
            self._layer = None

    @staticmethod
    def s(v):
        return int(round(v * SS))

    def box(self, x0, y0, x1, y1):
        return [self.s(x0), self.s(y0), self.s(x1), self.s(y1)]

    def rrect(self, x0, y0, x1, y1, r, fill=None, outline=None, width=0):
        self.d.rounded_rectangle(self.box(x0, y0, x1, y1), radius=self.s(r), fill=fill, outline=outline,
                                 width=self.s(width))

    def gradient(self, x0, y0, x1, y1, top, bottom, r=0):
        """A vertical gradient, clipped to a rounded box."""
        w, h = self.s(x1 - x0), self.s(y1 - y0)
        grad = Image.new("RGBA", (w, h))
        gd = ImageDraw.Draw(grad)
        for y in range(h):
            t = y / max(1, h - 1)
            c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
            gd.line([(0, y), (w, y)], fill=c)
        mask = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius=self.s(r), fill=255)
        grad.putalpha(mask)
        self.flush()
        self.img.alpha_composite(grad, (self.s(x0), self.s(y0)))

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=None, width=0):
        self.d.ellipse(self.box(x0, y0, x1, y1), fill=fill, outline=outline, width=self.s(width))

    def line(self, pts, fill, width):
        self.d.line([(self.s(x), self.s(y)) for x, y in pts], fill=fill, width=self.s(width), joint="curve")

    def polygon(self, pts, fill, outline=None):
        self.d.polygon([(self.s(x), self.s(y)) for x, y in pts], fill=fill, outline=outline)

    def text(self, cx, cy, s, size, fill=WHITE, bold=True, anchor="mm", shadow=True, max_w=None, spacing=4):
        """Text centred on (cx, cy) by default; shrunk to fit max_w."""
        f = font(size, bold)
        if max_w:
            while size > 8 and MEASURE.multiline_textbbox((0, 0), s, font=f)[2] > max_w * SS:
                size -= 1
                f = font(size, bold)
        if shadow:
            off = max(1, size // 14)
            self.d.multiline_text((self.s(cx + off), self.s(cy + off)), s, font=f, fill=(0, 0, 0, 110),
                                  anchor=anchor, align="center", spacing=self.s(spacing))
        self.d.multiline_text((self.s(cx), self.s(cy)), s, font=f, fill=fill, anchor=anchor, align="center",
                              spacing=self.s(spacing))

    def save(self, name):
        self.flush()
        img = self.img.resize((self.w, self.h), Image.LANCZOS)
        img.save(os.path.join(OUT, name + ".png"), optimize=True)
        return name


def star_shape(c, cx, cy, r, fill, outline=None, width=0):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.polygon(pts, fill)
    if outline:
        c.line(pts + [pts[0]], outline, width)


def drone(c, cx, cy, scale, body, accent, rotors=4):
    """A camera drone seen slightly from above: arms, rotor discs, body, lens."""
    s = scale
    arm = (50, 56, 66)
    spots = []
    for i in range(rotors):
        a = math.pi / rotors + i * 2 * math.pi / rotors
        spots.append((cx + math.cos(a) * 120 * s, cy + math.sin(a) * 52 * s))
    for x, y in spots:
        c.line([(cx, cy), (x, y)], arm, 12 * s)
    for x, y in spots:
        c.ellipse(x - 62 * s, y - 16 * s, x + 62 * s, y + 16 * s, fill=(190, 215, 230, 90),
                  outline=(230, 240, 250, 160), width=2 * s)
        c.ellipse(x - 9 * s, y - 9 * s, x + 9 * s, y + 9 * s, fill=arm)
        c.line([(x - 52 * s, y - 4 * s), (x + 52 * s, y + 4 * s)], (40, 44, 52, 200), 5 * s)
    c.ellipse(cx - 70 * s, cy - 34 * s, cx + 70 * s, cy + 40 * s, fill=body, outline=INK, width=3 * s)
    c.ellipse(cx - 50 * s, cy - 30 * s, cx + 50 * s, cy + 4 * s, fill=tuple(min(255, v + 50) for v in body[:3]))
    c.rrect(cx - 40 * s, cy + 30 * s, cx + 40 * s, cy + 44 * s, 6 * s, fill=accent)
    c.ellipse(cx - 22 * s, cy + 36 * s, cx + 22 * s, cy + 76 * s, fill=INK, outline=accent, width=3 * s)
    c.ellipse(cx - 10 * s, cy + 46 * s, cx + 8 * s, cy + 64 * s, fill=(70, 140, 220))
    c.ellipse(cx - 6 * s, cy + 49 * s, cx - 1 * s, cy + 54 * s, fill=WHITE)


def room_backdrop(c, w, h, dim=0):
    """Wall, window, shelf, sofa and floor of a living room at dusk."""
    def sh(col):
        return tuple(max(0, int(v * (1 - dim))) for v in col[:3])
    c.gradient(0, 0, w, h * 0.72, sh((64, 96, 128)), sh((112, 132, 150)))
    c.gradient(0, h * 0.72, w, h, sh((120, 82, 56)), sh((84, 56, 38)))
    for i in range(0, w, 96):  # floor boards
        c.line([(i, h * 0.72), (i - 60, h)], sh((70, 46, 30)) + (255,), 2)
    c.line([(0, h * 0.72), (w, h * 0.72)], sh((60, 40, 26)) + (255,), 6)
    # window with the evening sky
    wx, wy, ww, wh = w * 0.06, h * 0.12, w * 0.26, h * 0.38
    c.gradient(wx, wy, wx + ww, wy + wh, sh((255, 170, 110)), sh((110, 90, 150)))
    c.ellipse(wx + ww * 0.6, wy + wh * 0.5, wx + ww * 0.8, wy + wh * 0.5 + ww * 0.2, fill=sh((255, 214, 150)) + (255,))
    c.rrect(wx - 8, wy - 8, wx + ww + 8, wy + wh + 8, 4, outline=sh(CREAM) + (255,), width=10)
    c.line([(wx + ww / 2, wy), (wx + ww / 2, wy + wh)], sh(CREAM) + (255,), 8)
    c.line([(wx, wy + wh / 2), (wx + ww, wy + wh / 2)], sh(CREAM) + (255,), 8)
    # shelf with books
    sx, sy = w * 0.42, h * 0.22
    c.rrect(sx, sy + 70, sx + w * 0.2, sy + 84, 3, fill=sh((94, 62, 40)) + (255,))
    x = sx + 10
    for k, col in enumerate([(200, 80, 70), (80, 150, 190), (230, 190, 90), (110, 170, 110), (170, 110, 170)]):
        bw = 18 + (k % 2) * 8
        c.rrect(x, sy + 70 - (50 + 8 * (k % 3)), x + bw, sy + 70, 2, fill=sh(col) + (255,))
        x += bw + 4
    # sofa
    fx, fy = w * 0.55, h * 0.52
    c.rrect(fx, fy, fx + w * 0.36, fy + h * 0.2, 26, fill=sh((64, 120, 130)) + (255,))
    c.rrect(fx - 20, fy + h * 0.08, fx + 40, fy + h * 0.24, 18, fill=sh((54, 104, 114)) + (255,))
    c.rrect(fx + w * 0.36 - 40, fy + h * 0.08, fx + w * 0.36 + 20, fy + h * 0.24, 18, fill=sh((54, 104, 114)) + (255,))
    # lamp
    lx, ly = w * 0.36, h * 0.4
    c.line([(lx, ly), (lx, h * 0.75)], sh((60, 60, 60)) + (255,), 6)
    c.polygon([(lx - 40, ly), (lx + 40, ly), (lx + 26, ly - 60), (lx - 26, ly - 60)], sh((255, 214, 140)) + (255,))


def vignette(c, strength=150):
    """Darkens the edges so that what is drawn over the picture stands out."""
    c.flush()
    w, h = c.img.size
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).ellipse([-w * 0.2, -h * 0.25, w * 1.2, h * 1.25], fill=255)
    mask = mask.filter(ImageFilter.GaussianBlur(w // 12))
    dark = Image.new("RGBA", (w, h), (8, 12, 20, strength))
    dark.putalpha(Image.eval(mask, lambda v: int(strength * (255 - v) / 255)))
    c.img.alpha_composite(dark)


def shade(c, alpha):
    c.flush()
    c.img.alpha_composite(Image.new("RGBA", c.img.size, (10, 16, 26, alpha)))


# ---------------------------------------------------------------- buttons

def pill_button(name, w, h, label, top, bottom, size, state):
    """Normal, hover (lighter, amber rim) and pressed (darker, lowered) looks."""
    c = Canvas(w, h)
    lift = 3 if state == "active" else 0
    light = 30 if state == "hover" else (-25 if state == "active" else 0)
    adj = lambda col: tuple(max(0, min(255, v + light)) for v in col)  # noqa: E731
    r = min(h / 2 - 2, 28)
    c.rrect(3, 7, w - 3, h - 1, r, fill=(0, 0, 0, 90))
    c.gradient(3, 3 + lift, w - 3, h - 6 + lift, adj(top), adj(bottom), r)
    c.rrect(3, 3 + lift, w - 3, h - 6 + lift, r, outline=AMBER if state == "hover" else (255, 255, 255, 200),
            width=4 if state == "hover" else 3)
    c.text(w / 2, (h - 3) / 2 + lift, label, size, max_w=w - 24)
    return c.save("%s_%s" % (name, state))


def arrow_button(name, w, h, direction, state):
    c = Canvas(w, h)
    light = 30 if state == "hover" else (-25 if state == "active" else 0)
    adj = lambda col: tuple(max(0, min(255, v + light)) for v in col)  # noqa: E731
    lift = 3 if state == "active" else 0
    r = min(w, h) * 0.3
    c.rrect(3, 6, w - 3, h - 1, r, fill=(0, 0, 0, 90))
    c.gradient(3, 3 + lift, w - 3, h - 5 + lift, adj(AMBER), adj(AMBER_DARK), r)
    c.rrect(3, 3 + lift, w - 3, h - 5 + lift, r, outline=WHITE if state != "hover" else CREAM, width=3)
    cx, cy, a = w / 2, (h - 2) / 2 + lift, min(w, h) * 0.26
    pts = [(cx - a * 0.6, cy - a), (cx + a * 0.8, cy), (cx - a * 0.6, cy + a)]
    if direction < 0:
        pts = [(w - x, y) for x, y in pts]
    c.polygon([(x + 2, y + 2) for x, y in pts], (0, 0, 0, 90))
    c.polygon(pts, WHITE)
    return c.save("%s_%s" % (name, state))


def help_button(state):
    w = h = 96
    c = Canvas(w, h)
    light = 30 if state == "hover" else (-25 if state == "active" else 0)
    adj = lambda col: tuple(max(0, min(255, v + light)) for v in col)  # noqa: E731
    c.ellipse(6, 9, 90, 93, fill=(0, 0, 0, 90))
    c.ellipse(6, 5, 90, 89, fill=adj(TEAL), outline=AMBER if state == "hover" else WHITE, width=4)
    c.text(48, 47, "?", 52)
    return c.save("rt_help_btn_%s" % state)


# ---------------------------------------------------------------- menu pictures

def backgrounds():
    c = Canvas(1280, 800)
    room_backdrop(c, 1280, 800)
    vignette(c, 170)
    c.save("rt_bg")

    c = Canvas(1280, 800)
    room_backdrop(c, 1280, 800, dim=0.55)
    shade(c, 60)
    drone(c, 640, 330, 1.3, (255, 160, 50), TEAL)
    c.text(640, 540, "LOADING...", 56, CREAM)
    c.rrect(440, 600, 840, 622, 11, fill=(255, 255, 255, 50))
    c.rrect(440, 600, 740, 622, 11, fill=AMBER)
    c.save("rt_loading")

    c = Canvas(1280, 800)
    c.gradient(0, 0, 1280, 800, (26, 40, 62), (14, 20, 32))
    for i in range(-800, 1280, 64):  # soft diagonal stripes
        c.line([(i, 800), (i + 800, 0)], (255, 255, 255, 10), 18)
    c.save("rt_kaala")


def title():
    c = Canvas(616, 342)
    c.rrect(8, 14, 608, 334, 40, fill=(0, 0, 0, 80))
    c.gradient(4, 6, 612, 326, (40, 70, 104), (22, 36, 58), 40)
    c.rrect(4, 6, 612, 326, 40, outline=AMBER, width=5)
    drone(c, 308, 92, 0.62, (255, 160, 50), TEAL)
    c.text(308, 200, "ROOM TOUR", 78, CREAM, max_w=560)
    c.text(308, 276, "DRONE  \u2022  HOUSE MISSIONS", 30, TEAL_LIGHT, max_w=560)
    c.save("rt_title")


AREAS = ["FIRST FLIGHTS", "GETTING FASTER", "AGAINST THE CLOCK"]


def headings():
    for p in range(3):
        c = Canvas(600, 130)
        c.rrect(6, 20, 594, 126, 30, fill=(0, 0, 0, 80))
        c.gradient(4, 14, 596, 120, (44, 76, 112), (24, 40, 62), 30)
        c.rrect(4, 14, 596, 120, 30, outline=AMBER, width=4)
        c.text(300, 52, "AREA %d" % (p + 1), 40, AMBER)
        c.text(300, 94, AREAS[p], 26, CREAM)
        c.save("rt_lvl_txt%d" % (p + 1))


TILE_COLOURS = [((70, 160, 190), (38, 96, 130)), ((230, 150, 70), (170, 90, 36)), ((130, 110, 200), (78, 62, 140))]


def tiles():
    """Tile t of page p: the mission number in its area; a dark strip at the
    bottom holds the stars the menu draws over it."""
    for p in range(3):
        top, bottom = TILE_COLOURS[p]
        for t in range(6):
            for state in ("normal", "hover", "active"):
                light = 28 if state == "hover" else (-22 if state == "active" else 0)
                adj = lambda col: tuple(max(0, min(255, v + light)) for v in col)  # noqa: E731
                c = Canvas(269, 209)
                c.rrect(6, 10, 265, 207, 24, fill=(0, 0, 0, 90))
                c.gradient(4, 4, 265, 203, adj(top), adj(bottom), 24)
                c.rrect(4, 4, 265, 203, 24, outline=AMBER if state == "hover" else WHITE,
                        width=5 if state == "hover" else 3)
                c.text(134, 34, "MISSION", 22, CREAM)
                c.text(134, 100, str(t + 1), 76, WHITE)
                c.rrect(58, 158, 212, 200, 14, fill=(0, 0, 0, 70))
                c.save("rt_tile_%d_%s" % (6 * p + t, state))


def stars_and_lock():
    for name, fill, rim in (("rt_star_on", AMBER, (255, 240, 200)), ("rt_star_off", (60, 70, 86), (130, 140, 160))):
        c = Canvas(30, 30)
        star_shape(c, 15, 16, 14, rim)
        star_shape(c, 15, 16, 11.5, fill)
        c.save(name)
    c = Canvas(269, 209)
    c.rrect(4, 4, 265, 203, 24, fill=(12, 18, 28, 170))
    cx, cy = 134, 112
    c.rrect(cx - 26, cy - 66, cx + 26, cy - 4, 26, outline=(220, 226, 236), width=11)
    c.rrect(cx - 42, cy - 20, cx + 42, cy + 50, 10, fill=(236, 190, 80), outline=(255, 235, 170), width=3)
    c.ellipse(cx - 9, cy + 2, cx + 9, cy + 20, fill=INK)
    c.rrect(cx - 4, cy + 12, cx + 4, cy + 36, 3, fill=INK)
    c.save("rt_taala")


# The shop's five drones: colours and rotor count (drone 2 flies on six).
SHOP = [((255, 160, 50), TEAL, 4), ((70, 140, 230), AMBER, 4), ((90, 70, 140), (236, 200, 90), 6),
        ((70, 170, 90), CREAM, 4), ((220, 70, 60), WHITE, 4)]


def shop():
    c = Canvas(700, 111)
    c.rrect(6, 14, 694, 108, 30, fill=(0, 0, 0, 80))
    c.gradient(4, 10, 696, 100, (44, 76, 112), (24, 40, 62), 30)
    c.rrect(4, 10, 696, 100, 30, outline=AMBER, width=4)
    c.text(350, 56, "DRONE SHOP", 50, CREAM)
    c.save("rt_store_heading")

    for n, (body, accent, rotors) in enumerate(SHOP):
        # The drone flies in the upper part; the name, the stats and the
        # buttons are drawn over the lower band (from y 390 of this picture).
        c = Canvas(1280, 553)
        room_backdrop(c, 1280, 553, dim=0.45)
        shade(c, 40)
        c.ellipse(440, 330, 840, 380, fill=(0, 0, 0, 70))
        drone(c, 640, 190, 1.35, body, accent, rotors)
        c.gradient(0, 420, 1280, 553, (18, 26, 40), (10, 14, 22))
        c.line([(0, 420), (1280, 420)], AMBER, 3)
        c.save("rt_drone_bg%d" % n)

    for k in range(5):
        # Entry k is the bar of drone 4 - k: ten cells, 2 * (5 - k) of them lit.
        c = Canvas(373, 32)
        lit = 2 * (5 - k)
        c.rrect(0, 2, 373, 30, 8, fill=(0, 0, 0, 120))
        for i in range(10):
            x0 = 6 + i * 36.3
            col = (AMBER if i < lit else (70, 80, 96))
            c.rrect(x0, 7, x0 + 31, 25, 4, fill=col)
        c.save("rt_taaqat%d" % k)

    c = Canvas(223, 43)
    c.rrect(2, 2, 221, 41, 20, fill=(40, 120, 70), outline=(180, 255, 200), width=3)
    c.text(111, 21, "\u2713 SELECTED", 22, WHITE, max_w=200)
    c.save("rt_selected")

    c = Canvas(2, 125)
    c.gradient(0, 0, 2, 125, (255, 210, 120), (255, 184, 60))
    c.save("rt_blade")


def help_pages():
    steps = [
        ("1", "Pick a mission", "Open a tile of the level grid. Finished levels\nopen the next ones and earn up to 3 stars."),
        ("2", "Find the object", "The top of the screen names what to bring.\nLand the drone on it to pick it up."),
        ("3", "Drop it in the target", "Fly to the matching receiver and drop (F).\nBe quick: the clock is your battery."),
        ("4", "Buy new drones", "Spend your stars in the shop on\nfour more drones."),
    ]
    c = Canvas(1280, 800)
    room_backdrop(c, 1280, 800, dim=0.6)
    shade(c, 80)
    c.text(640, 70, "HOW TO PLAY", 56, AMBER)
    for i, (num, head, body) in enumerate(steps):
        x0, y0 = 90 + (i % 2) * 570, 150 + (i // 2) * 270
        c.rrect(x0, y0, x0 + 530, y0 + 240, 26, fill=(20, 32, 50, 220), outline=TEAL_LIGHT, width=3)
        c.ellipse(x0 + 24, y0 + 24, x0 + 94, y0 + 94, fill=AMBER)
        c.text(x0 + 59, y0 + 59, num, 40, INK, shadow=False)
        c.text(x0 + 120, y0 + 59, head, 32, CREAM, anchor="lm", max_w=390)
        c.text(x0 + 265, y0 + 160, body, 22, WHITE, bold=False, max_w=480, spacing=10)
    c.text(640, 740, "Press Back or Escape to return", 24, TEAL_LIGHT, bold=False)
    c.save("rt_hlp1")

    c = Canvas(1280, 800)
    room_backdrop(c, 1280, 800, dim=0.6)
    shade(c, 80)
    c.text(640, 70, "CONTROLS", 56, AMBER)
    rows = [("W / S  or  stick", "fly forward and back"), ("A / D", "turn"), ("F  or  pad Y", "drop the object"),
            ("C  or  pad X", "change the camera"), ("Escape", "back")]
    for i, (key, what) in enumerate(rows):
        y = 190 + i * 100
        c.rrect(200, y - 36, 1080, y + 36, 20, fill=(20, 32, 50, 220), outline=TEAL_LIGHT, width=3)
        c.text(440, y, key, 30, AMBER, max_w=420)
        c.text(850, y, what, 28, CREAM, bold=False, max_w=400)
    c.text(640, 740, "Press Back or Escape to return", 24, TEAL_LIGHT, bold=False)
    c.save("rt_hlp2")


def menu_buttons():
    for state in ("normal", "hover", "active"):
        pill_button("rt_play_btn", 260, 101, "PLAY", (120, 210, 110), (50, 150, 70), 44, state)
        pill_button("rt_store_btn", 260, 101, "SHOP", (90, 180, 230), (40, 110, 180), 44, state)
        pill_button("rt_buy", 223, 43, "BUY", (255, 200, 90), (220, 130, 30), 24, state)
        pill_button("rt_select", 223, 43, "SELECT", (90, 180, 230), (40, 110, 180), 24, state)
        pill_button("rt_menu_btn", 233, 76, "MENU", (90, 180, 230), (40, 110, 180), 34, state)
        pill_button("rt_resume_btn", 233, 76, "RESUME", (120, 210, 110), (50, 150, 70), 34, state)
        arrow_button("rt_sajay", 128, 87, 1, state)
        arrow_button("rt_khabay", 128, 87, -1, state)
        arrow_button("rt_aagay", 77, 88, 1, state)
        arrow_button("rt_peeche", 77, 88, -1, state)
        help_button(state)


# ---------------------------------------------------------------- game display

def icon(name, w, h, draw):
    c = Canvas(w, h)
    draw(c, w, h)
    c.save(name)


def hud():
    c = Canvas(640, 53)
    c.rrect(0, 0, 640, 53, 26, fill=(12, 20, 32, 200), outline=(255, 255, 255, 60), width=2)
    c.save("rt_bgbg")

    def clock(c, w, h):
        c.ellipse(2, 4, w - 2, h - 2, fill=CREAM, outline=AMBER_DARK, width=2.5)
        c.line([(w / 2, h / 2 + 1), (w / 2, 9)], INK, 2.5)
        c.line([(w / 2, h / 2 + 1), (w - 8, h / 2 + 3)], INK, 2.5)

    def battery(c, w, h):
        c.rrect(3, 7, w - 6, h - 5, 4, outline=CREAM, width=2.5)
        c.rrect(w - 6, 13, w - 2, h - 11, 1, fill=CREAM)
        c.rrect(6.5, 10.5, w - 9.5, h - 8.5, 2, fill=GREEN)

    def health(c, w, h):
        cx = w / 2
        c.ellipse(3, 6, cx + 1, 20, fill=RED)
        c.ellipse(cx - 1, 6, w - 3, 20, fill=RED)
        c.polygon([(3.6, 15), (w - 3.6, 15), (cx, h - 3)], RED)
        c.ellipse(8, 9, 13, 14, fill=(255, 200, 200))

    def star(c, w, h):
        star_shape(c, w / 2, h / 2 + 1, w / 2 - 1, (255, 240, 200))
        star_shape(c, w / 2, h / 2 + 1, w / 2 - 3.5, AMBER)

    def target(c, w, h):
        c.ellipse(2, 3, w - 2, h - 3, fill=RED)
        c.ellipse(7, 8, w - 7, h - 8, fill=WHITE)
        c.ellipse(11, 12, w - 11, h - 12, fill=RED)

    icon("rt_time_bg", 30, 33, clock)
    icon("rt_power_bg", 33, 33, battery)
    icon("rt_health_bg", 33, 33, health)
    icon("rt_star_bg", 34, 33, star)
    icon("rt_otp_bg", 31, 33, target)

    def tag(name, w, h, label, top, bottom, size):
        c = Canvas(w, h)
        c.gradient(1, 1, w - 1, h - 1, top, bottom, h / 2 - 1)
        c.rrect(1, 1, w - 1, h - 1, h / 2 - 1, outline=WHITE, width=2)
        c.text(w / 2, h / 2, label, size, max_w=w - 16)
        c.save(name)

    tag("rt_searching", 159, 39, "SEARCHING", (90, 180, 230), (40, 110, 180), 20)
    tag("rt_wrong_item", 145, 42, "WRONG ITEM", (240, 100, 80), (180, 50, 40), 19)
    tag("rt_drop_to_target", 498, 32, "RIGHT ITEM! DROP IT INTO THE TARGET", (120, 210, 110), (50, 150, 70), 19)

    def banner(name, w, h, label, top, bottom, size):
        c = Canvas(w, h)
        c.rrect(3, 6, w - 1, h - 1, 18, fill=(0, 0, 0, 90))
        c.gradient(1, 1, w - 3, h - 5, top, bottom, 18)
        c.rrect(1, 1, w - 3, h - 5, 18, outline=CREAM, width=3)
        c.text((w - 2) / 2, (h - 5) / 2, label, size, max_w=w - 30)
        c.save(name)

    banner("rt_to", 266, 73, "TIME UP!", (240, 100, 80), (170, 44, 36), 40)
    banner("rt_mc", 323, 65, "MISSION COMPLETE", (120, 210, 110), (50, 150, 70), 30)
    banner("rt_alc", 456, 66, "ALL LEVELS CLEARED!", (255, 200, 90), (220, 130, 30), 34)

    c = Canvas(620, 380)
    c.rrect(8, 14, 616, 378, 36, fill=(0, 0, 0, 100))
    c.gradient(4, 4, 612, 370, (40, 66, 98), (20, 32, 50), 36)
    c.rrect(4, 4, 612, 370, 36, outline=AMBER, width=5)
    c.text(308, 70, "PAUSED", 56, CREAM)
    c.text(308, 140, "Take a breath. The clock waits for you.", 22, TEAL_LIGHT, bold=False, max_w=560)
    c.save("rt_gp")

    c = Canvas(48, 48)
    for (x0, y0, x1, y1) in ((24, 4, 24, 17), (24, 31, 24, 44), (4, 24, 17, 24), (31, 24, 44, 24)):
        c.line([(x0, y0), (x1, y1)], (0, 0, 0, 150), 5)
        c.line([(x0, y0), (x1, y1)], WHITE, 2.5)
    c.ellipse(21, 21, 27, 27, fill=WHITE, outline=(0, 0, 0, 150), width=1.5)
    c.save("rt_cross")


def main():
    os.makedirs(OUT, exist_ok=True)
    backgrounds()
    title()
    headings()
    tiles()
    stars_and_lock()
    shop()
    help_pages()
    menu_buttons()
    hud()


if __name__ == "__main__":
    main()
