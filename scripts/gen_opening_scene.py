#!/usr/bin/python3
"""Writes the opening scene "Opening" (the title with a card for each of the
game's three wings, the options page), its styles and its pictures.

The backdrop, the cards, buttons, tabs and volume segments are drawn here at
twice their size and scaled down, so edges stay smooth. Each card's picture is
a frame of that wing's own menu, taken from docs/screenshots/ (written by
scripts/make-screenshots); a missing frame leaves the card picture as it is.
Needs Debian's python3-pil and fonts-dejavu-core (scripts/install-deps).

    scripts/gen_opening_scene.py
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sceneyaml  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
PICTURES = os.path.join(CONTENT, "pictures")
SHOTS = os.path.join(ROOT, "docs", "screenshots")
HEADER = "Written by scripts/gen_opening_scene.py; edit the script, not this file."
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SS = 2

NIGHT = (18, 26, 48)
DUSK = (44, 52, 104)
TEAL = (36, 160, 170)
TEAL_LIGHT = (96, 214, 214)
AMBER = (255, 186, 64)
AMBER_DARK = (222, 128, 24)
CREAM = (255, 246, 226)
INK = (14, 20, 34)

# The wings, left to right: scene, title, line, screenshot, controls
# (keyboard and mouse, game pad, touch).
WINGS = [
    ("ManuBackUp", "Delivery", "Carry a glass, a book or a mouse to its spot before time runs out.",
     "flight.png", [
         "W A S D or arrows fly, Space / Shift climb and sink, E or Return drops, Escape pauses; the mouse clicks the buttons.",
         "Left stick flies, RB / LB climb and sink, A drops, B or Start pauses.",
         "The joystick bottom left flies, the slider climbs and sinks, DROP lets go.",
     ]),
    ("menu", "Room tour", "Find the named things in the house and drop them where they glow.",
     "roomtour.png", [
         "W / S fly, A / D turn, G / B climb and sink, F drops, C changes the camera, Escape goes back.",
         "Left stick flies and turns, right stick climbs and sinks, Y drops, X changes the camera, B goes back.",
         "Tap the menus, the DROP and camera buttons; the pause button is at the top right.",
     ]),
    ("Mainmenu", "Air combat", "Fly a fighter over the valley and shoot down the red raiders.",
     "aircombat.png", [
         "A / D or arrows turn, W / S throttle, the mouse banks, Space fires, Q switches guns, C camera.",
         "Left stick steers and throttles, A fires, X switches between the gun and the missiles.",
         "Drag on the left half to steer, hold the right half to fire, the bottom strip sets the throttle.",
     ]),
]


def font(size):
    return ImageFont.truetype(BOLD, int(size * SS))


def rounded(size, radius, fill, outline=None, width=0, glow=None):
    """A rounded panel drawn at SS times its size, scaled down."""
    w, h = size
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    if glow:
        g = Image.new("RGBA", img.size, (0, 0, 0, 0))
        ImageDraw.Draw(g).rounded_rectangle([4 * SS, 4 * SS, (w - 4) * SS, (h - 4) * SS], radius * SS, fill=glow)
        img = Image.alpha_composite(img, g.filter(ImageFilter.GaussianBlur(4 * SS)))
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    inset = 6 if glow else 0
    ImageDraw.Draw(layer).rounded_rectangle(
        [inset * SS, inset * SS, (w - inset) * SS - 1, (h - inset) * SS - 1], radius * SS, fill=fill,
        outline=outline, width=width * SS)
    img = Image.alpha_composite(img, layer)
    return img.resize((w, h), Image.LANCZOS)


def save(img, name):
    img.save(os.path.join(PICTURES, name + ".png"), optimize=True)
    return name


def backdrop():
    """Dusk over the house: a gradient sky, soft lights, the roofline with lit windows."""
    w, h = 1280, 800
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for y in range(h):
        t = y / (h - 1)
        for x in range(w):
            u = x / (w - 1)
            c = [int(NIGHT[i] * (1 - t) + DUSK[i] * t + 18 * (1 - abs(u - 0.5) * 2) * t) for i in range(3)]
            px[x, y] = (min(c[0], 255), min(c[1], 255), min(c[2], 255), 255)
    glow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(glow)
    for cx, cy, r, col in [(180, 140, 120, (96, 214, 214, 40)), (1100, 120, 160, (255, 186, 64, 34)),
                           (640, 720, 300, (255, 150, 80, 40)), (980, 520, 90, (96, 214, 214, 30)),
                           (300, 560, 70, (255, 186, 64, 30))]:
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=col)
    img = Image.alpha_composite(img, glow.filter(ImageFilter.GaussianBlur(40)))
    # Stars.
    stars = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(stars)
    seed = 7
    for _ in range(90):
        seed = (seed * 1103515245 + 12345) % (1 << 31)
        x = seed % w
        seed = (seed * 1103515245 + 12345) % (1 << 31)
        y = seed % 420
        a = 60 + seed % 120
        d.ellipse([x - 1, y - 1, x + 1, y + 1], fill=(255, 255, 255, a))
    img = Image.alpha_composite(img, stars)
    # The house along the bottom: roofs, walls, warm windows.
    house = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(house)
    S = SS
    wall = (12, 16, 30, 255)
    d.polygon([(x * S, y * S) for x, y in [(0, 700), (160, 600), (320, 700)]], fill=wall)
    d.rectangle([0, 690 * S, 1280 * S, 800 * S], fill=wall)
    d.polygon([(x * S, y * S) for x, y in [(380, 690), (640, 560), (900, 690)]], fill=wall)
    d.rectangle([420 * S, 680 * S, 860 * S, 800 * S], fill=wall)
    d.polygon([(x * S, y * S) for x, y in [(960, 700), (1120, 610), (1280, 690)]], fill=wall)
    d.rectangle([560 * S, 575 * S, 590 * S, 640 * S], fill=wall)  # chimney
    for x, y in [(60, 722), (150, 722), (1070, 722), (1160, 722)]:
        d.rounded_rectangle([x * S, y * S, (x + 40) * S, (y + 46) * S], 4 * S, fill=(255, 190, 90, 235))
        d.line([((x + 20) * S, y * S), ((x + 20) * S, (y + 46) * S)], fill=wall, width=3 * S)
        d.line([(x * S, (y + 23) * S), ((x + 40) * S, (y + 23) * S)], fill=wall, width=3 * S)
    img = Image.alpha_composite(img, house.resize((w, h), Image.LANCZOS))
    return save(img.convert("RGB"), "op_bg")


def card_picture(shot, name):
    """A wing's own menu, cut to the card's picture and given round corners."""
    src = os.path.join(SHOTS, shot)
    if not os.path.exists(src):
        if not os.path.exists(os.path.join(PICTURES, name + ".png")):
            sys.exit("gen_opening_scene: no %s (scripts/make-screenshots writes it) and no %s.png yet" % (src, name))
        return name
    w, h = 340, 212
    img = Image.open(src).convert("RGBA").resize((w * SS, h * SS), Image.LANCZOS)
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, img.size[0] - 1, img.size[1] - 1], 14 * SS, fill=255)
    img.putalpha(mask)
    return save(img.resize((w, h), Image.LANCZOS), name)


def play_tag():
    img = rounded((160, 56), 28, AMBER + (255,), outline=CREAM + (255,), width=2)
    big = img.resize((160 * SS, 56 * SS), Image.LANCZOS)
    d = ImageDraw.Draw(big)
    f = font(24)
    text = "PLAY"
    tw = d.textlength(text, font=f)
    tri = 16 * SS
    x0 = (160 * SS - tw - tri - 10 * SS) / 2
    d.text((x0, 28 * SS), text, font=f, fill=INK + (255,), anchor="lm")
    tx = x0 + tw + 10 * SS
    d.polygon([(tx, 19 * SS), (tx + tri, 28 * SS), (tx, 37 * SS)], fill=INK + (255,))
    return save(big.resize((160, 56), Image.LANCZOS), "op_play_tag")


def home_button(name, fill, outline, text_fill):
    """The room-tour title's way back to this screen, in that menu's look:
    a rounded button with a left arrow and ALL GAMES."""
    w, h = 280, 90
    img = rounded((w, h), 26, fill + (255,), outline=outline + (255,), width=4)
    big = img.resize((w * SS, h * SS), Image.LANCZOS)
    d = ImageDraw.Draw(big)
    f = font(30)
    text = "ALL GAMES"
    tw = d.textlength(text, font=f)
    tri = 22 * SS
    x0 = (w * SS - tw - tri - 16 * SS) / 2
    cy = h * SS / 2
    d.polygon([(x0 + tri, cy - 15 * SS), (x0, cy), (x0 + tri, cy + 15 * SS)], fill=text_fill + (255,))
    d.text((x0 + tri + 16 * SS + 2 * SS, cy + 2 * SS), text, font=f, fill=(0, 0, 0, 90), anchor="lm")
    d.text((x0 + tri + 16 * SS, cy), text, font=f, fill=text_fill + (255,), anchor="lm")
    return save(big.resize((w, h), Image.LANCZOS), name)


def pictures():
    os.makedirs(PICTURES, exist_ok=True)
    backdrop()
    save(rounded((372, 480), 22, (24, 34, 64, 235), outline=(255, 255, 255, 90), width=2), "op_card")
    save(rounded((372, 480), 22, (34, 50, 92, 245), outline=AMBER + (255,), width=4, glow=AMBER + (150,)),
         "op_card_hover")
    save(rounded((372, 480), 22, (60, 60, 90, 255), outline=CREAM + (255,), width=4), "op_card_down")
    save(rounded((200, 64), 32, TEAL + (255,), outline=(255, 255, 255, 200), width=2), "op_button")
    save(rounded((200, 64), 32, TEAL_LIGHT + (255,), outline=AMBER + (255,), width=4), "op_button_hover")
    save(rounded((200, 64), 32, AMBER_DARK + (255,), outline=CREAM + (255,), width=3), "op_button_down")
    save(rounded((64, 56), 28, TEAL + (255,), outline=(255, 255, 255, 200), width=2), "op_round")
    save(rounded((64, 56), 28, TEAL_LIGHT + (255,), outline=AMBER + (255,), width=4), "op_round_hover")
    save(rounded((64, 56), 28, AMBER_DARK + (255,), outline=CREAM + (255,), width=3), "op_round_down")
    save(rounded((236, 52), 26, (40, 54, 96, 255), outline=(255, 255, 255, 110), width=2), "op_tab")
    save(rounded((236, 52), 26, (56, 76, 130, 255), outline=AMBER + (255,), width=3), "op_tab_hover")
    save(rounded((236, 52), 26, AMBER + (255,), outline=CREAM + (255,), width=2), "op_tab_on")
    save(rounded((1040, 560), 28, (14, 20, 40, 215), outline=(255, 255, 255, 70), width=2), "op_panel")
    save(rounded((32, 40), 8, AMBER + (255,)), "op_volume_on")
    save(rounded((32, 40), 8, (255, 255, 255, 50), outline=(255, 255, 255, 90), width=1), "op_volume_off")
    play_tag()
    home_button("op_home_tour_normal", (122, 84, 196), CREAM, CREAM)
    home_button("op_home_tour_hover", (150, 112, 224), AMBER, (255, 255, 255))
    home_button("op_home_tour_active", (92, 60, 160), CREAM, CREAM)
    for scene, title, line, shot, controls in WINGS:
        card_picture(shot, "op_card_" + scene.lower())


def style(name, comment, doc):
    sceneyaml.write(os.path.join(CONTENT, "styles", name + ".yaml"), [HEADER, comment], doc,
                    one_line_value=lambda x: isinstance(x, (list, dict)) and len(x) <= 4,
                    one_line_item=lambda x: True)
    return name


WHITE = [1, 1, 1, 1]
CREAM_F = [1, 0.965, 0.886, 1]
SOFT = [0.82, 0.87, 0.96, 1]
INK_F = [0.055, 0.078, 0.133, 1]


def styles():
    os.makedirs(os.path.join(CONTENT, "styles"), exist_ok=True)
    return {
        "TitleStyle": style("op_title", "The opening screen's title.",
                            {"fontSize": 64, "alignment": "MiddleCenter", "normal": {"textColor": CREAM_F}}),
        "TextStyle": style("op_text", "A card's line and the subtitle.",
                           {"fontSize": 22, "alignment": "UpperCenter", "wordWrap": True,
                            "normal": {"textColor": SOFT}}),
        "CardStyle": style("op_card", "A card: the whole card is the button.",
                           {"normal": {"background": "op_card"}, "hover": {"background": "op_card_hover"},
                            "active": {"background": "op_card_down"}}),
        "CardTitleStyle": style("op_card_title", "A card's title.",
                                {"fontSize": 34, "alignment": "MiddleCenter", "normal": {"textColor": WHITE}}),
        "ButtonStyle": style("op_button", "Options, Quit, Back and the volume buttons.",
                             {"fontSize": 24, "alignment": "MiddleCenter",
                              "normal": {"background": "op_button", "textColor": WHITE},
                              "hover": {"background": "op_button_hover", "textColor": INK_F},
                              "active": {"background": "op_button_down", "textColor": WHITE}}),
        "SmallButtonStyle": style("op_round", "The volume's minus and plus.",
                                  {"fontSize": 30, "alignment": "MiddleCenter",
                                   "normal": {"background": "op_round", "textColor": WHITE},
                                   "hover": {"background": "op_round_hover", "textColor": INK_F},
                                   "active": {"background": "op_round_down", "textColor": WHITE}}),
        "TabStyle": style("op_tab", "A tab of the controls, not chosen.",
                          {"fontSize": 22, "alignment": "MiddleCenter",
                           "normal": {"background": "op_tab", "textColor": SOFT},
                           "hover": {"background": "op_tab_hover", "textColor": WHITE},
                           "active": {"background": "op_tab_on", "textColor": INK_F}}),
        "TabOnStyle": style("op_tab_on", "The chosen tab of the controls.",
                            {"fontSize": 22, "alignment": "MiddleCenter",
                             "normal": {"background": "op_tab_on", "textColor": INK_F},
                             "hover": {"background": "op_tab_on", "textColor": INK_F},
                             "active": {"background": "op_tab_on", "textColor": INK_F}}),
        "RowStyle": style("op_row", "The name of an options row.",
                          {"fontSize": 26, "alignment": "MiddleLeft", "normal": {"textColor": CREAM_F}}),
        "NoteStyle": style("op_note", "Notes and the controls' texts.",
                           {"fontSize": 20, "alignment": "MiddleLeft", "wordWrap": True,
                            "normal": {"textColor": SOFT}}),
        "SmallStyle": style("op_small", "The hint along the bottom.",
                            {"fontSize": 18, "alignment": "MiddleCenter", "normal": {"textColor": SOFT}}),
    }


def scene(style_names):
    menu = {"type": "OpeningMenu",
            "Title": "DRONE HOUSE",
            "Subtitle": "Three games in one house. Pick one!",
            "Hint": "Mouse, touch, arrow keys or pad to choose; Return or A to play; Escape or B leaves",
            "CardScenes": [w[0] for w in WINGS],
            "CardTitles": [w[1] for w in WINGS],
            "CardLines": [w[2] for w in WINGS],
            "CardPictures": ["op_card_" + w[0].lower() for w in WINGS],
            "Controls": [c for w in WINGS for c in w[4]],
            "Background": "op_bg", "Panel": "op_panel", "PlayTag": "op_play_tag",
            "VolumeOn": "op_volume_on", "VolumeOff": "op_volume_off"}
    menu.update(style_names)
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.07, 0.1, 0.19, 1]},
            {"type": "AudioListener"}]},
        {"name": "Opening", "components": [menu]},
    ]}


def main():
    pictures()
    names = styles()
    sceneyaml.write(os.path.join(CONTENT, "scenes", "Opening.yaml"),
                    [HEADER, "The opening screen: a card for each of the three games, options, quit."],
                    scene(names),
                    one_line_value=lambda x: isinstance(x, list) and all(isinstance(y, (int, float)) for y in x),
                    one_line_item=lambda x: isinstance(x, dict) and len(x) <= 2 and
                    all(not isinstance(y, (dict, list)) for y in x.values()))


if __name__ == "__main__":
    main()
