#!/usr/bin/env python3
"""Writes the menu scene "ManuBackUp", its pictures and the drone-body prefab.

The menu is one canvas laid out for 1280 x 720: the main panel, the help
(FAQ) panel, the loading panel, the level choice (three pages of six object
buttons, each level with a locked and an unlocked button at the same place,
and the unlock board) and the drone store (three cards with lock overlays and
the preview controls). Behind the canvas a camera looks at the three preview
models the store's controls move. Run from anywhere; it rewrites the files
under content/.

    scripts/gen_menu_scene.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dronelooks  # noqa: E402
import sceneyaml  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
HEADER = "Written by scripts/gen_menu_scene.py; edit the script, not this file."

# The level buttons, by level number: the handler that starts the level and
# the caption of its object. Six per page, one page per room group.
LEVELS = [
    ("BottelBtnWork", "Bottle"), ("GlassButton", "Glass"), ("KnifeButton", "Knife"),
    ("FruitButton", "Fruit box"), ("JuiceButton", "Juice"), ("PlateButton", "Plate"),
    ("BottleButtonLiving", "Bottle"), ("CanButtonLiving", "Can"), ("CoffeeButtonLiving", "Coffee mug"),
    ("GlassButtonLiving", "Glass"), ("MagzineButtonLiving", "Magazine"), ("BookButtonLiving", "Book"),
    ("MouseButtonComputer", "Mouse"), ("TabButtonComputer", "Tablet"), ("USBButtonComputer", "Can of soda"),
    ("MobileButtonComputer", "Mobile"), ("CoffeeButtonComputer", "Coffee mug"), ("BooksButtonComputer", "Books"),
]
ROOMS = ["Kitchen", "Living room", "Computer table"]
DRONES = ["Quad Black", "Racer Red", "Scout White"]

# ---------------------------------------------------------------- YAML output


def flat(x):
    """Short lists of scalars and bindings stay on one line."""
    if isinstance(x, dict):
        return all(not isinstance(y, (dict, list, tuple)) for y in x.values())
    if isinstance(x, (list, tuple)):
        return all(not isinstance(y, (dict, list, tuple)) for y in x)
    return True


def write(rel, comment, doc):
    sceneyaml.write(os.path.join(CONTENT, rel), [HEADER] + comment, doc,
                    one_line_value=lambda x: not isinstance(x, dict) and flat(x) and len(x) <= 4,
                    one_line_item=lambda x: flat(x) and (len(x) <= 2 or "target" in x))


# ---------------------------------------------------------------- pictures

PICTURES = {}


def picture(name, size, color, text=None, text_color=(1, 1, 1, 1), font=26, border=3):
    """A flat picture with a caption; the scene names it by `name`."""
    p = {"size": list(size), "color": list(color), "border": border, "borderColor": [1, 1, 1, 0.9]}
    if text:
        p.update({"text": text, "textColor": list(text_color), "fontSize": font})
    PICTURES[name] = p
    return name


BLUE = (0.18, 0.42, 0.75, 1)
GREEN = (0.2, 0.6, 0.3, 1)
GREY = (0.35, 0.35, 0.38, 1)
RED = (0.7, 0.22, 0.2, 1)
ORANGE = (0.9, 0.55, 0.15, 1)


def write_pictures():
    for name, p in PICTURES.items():
        write("pictures/%s.yaml" % name, ["A flat picture of the menu scene."], p)


# ---------------------------------------------------------------- widgets


def rect(x, y, w, h):
    """A fixed-size box whose centre sits (x, y) from the parent's centre (y up)."""
    return {"type": "UIRect", "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def corner(ax, ay, x, y, w, h):
    """A fixed-size box held to a corner or edge of the parent (ax, ay in 0..1), (x, y) in from it."""
    return {"type": "UIRect", "anchorMin": [ax, ay], "anchorMax": [ax, ay], "pivot": [ax, ay],
            "anchoredPosition": [x, y], "sizeDelta": [w, h]}


FILL = {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def on(target, component, method, arg=None):
    b = {"target": target, "component": component, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


MENU = "/Canvas"


def menu_call(method, arg=None):
    return on(MENU, "Main_Manu_Script", method, arg)


def level_call(method, arg=None):
    return on(MENU, "LevelSelevtion", method, arg)


def button(name, x, y, w, h, pic, bindings, active=True, extra=(), at=None):
    """`at`: a corner() box instead of one placed from the parent's centre."""
    o = {"name": name}
    if not active:
        o["active"] = False
    b = {"type": "Button"}
    if bindings:
        b["onClick"] = bindings
    o["components"] = [at or rect(x, y, w, h), {"type": "Image", "sprite": pic}, b] + list(extra)
    return o


def label(name, x, y, w, h, text, size=30, color=(1, 1, 1, 1)):
    return {"name": name, "components": [
        rect(x, y, w, h),
        {"type": "Text", "text": text, "fontSize": size, "color": list(color), "alignment": "MiddleCenter",
         "raycastTarget": False}]}


def panel(name, pic, children, active=True, extra=()):
    o = {"name": name}
    if not active:
        o["active"] = False
    o["components"] = [FILL, {"type": "Image", "sprite": pic}] + list(extra)
    o["children"] = children
    return o


def main_panel():
    bg = picture("menu_bg_main", (64, 64), (0.03, 0.05, 0.1, 0.2), border=0)
    return panel("MainPanel", bg, [
        label("Title", 0, 250, 900, 90, "DRONE HOUSE", 64),
        label("Subtitle", 0, 185, 900, 40, "Fly the drone, deliver the object", 26, (0.8, 0.85, 0.95, 1)),
        button("PlayButton", 0, 60, 320, 100, picture("menu_play", (320, 100), GREEN, "PLAY", font=40),
               [menu_call("PlayBtn")]),
        button("StoreButton", 0, -60, 320, 90, picture("menu_store", (320, 90), BLUE, "DRONE STORE"),
               [menu_call("StoreButton")]),
        button("FAQButton", -230, -180, 200, 80, picture("menu_faq", (200, 80), GREY, "HELP"),
               [menu_call("GO_FAQ_Buttton")]),
        button("ExitButton", 230, -180, 200, 80, picture("menu_exit", (200, 80), RED, "EXIT"),
               [menu_call("Exit")]),
        # Back to the opening screen with the other games.
        button("OpeningButton", 0, 0, 220, 70, picture("menu_opening", (220, 70), GREY, "< ALL GAMES", font=22),
               [on(MENU, "OpeningLink", "GoToOpening")], at=corner(0, 0, 20, 20, 220, 70)),
        # Shown only where the app's channel offers them.
        button("KeFuButton", 0, 0, 170, 70, picture("menu_kefu", (170, 70), GREY, "SERVICE", font=22),
               [on("/IniAdManager", "iniadmanager", "kefu")], active=False, at=corner(0, 1, 20, -20, 170, 70)),
        button("MoreGameButton", 0, 0, 170, 70,
               picture("menu_moregame", (170, 70), GREY, "MORE GAMES", font=22),
               [on("/IniAdManager", "iniadmanager", "moregame")], active=False,
               at=corner(1, 1, -20, -20, 170, 70)),
    ])


def faq_panel():
    # Darker behind the help's running text.
    bg = picture("menu_bg_faq", (64, 64), (0.03, 0.04, 0.07, 0.72), border=0)
    text = ("Pick a level, then fly the drone with the stick and the altitude slider. "
            "Touch the glowing object with the magnet to pick it up, fly to the marked target and "
            "press drop before the time, the battery or the health run out. "
            "Winning a level opens the next one; a locked level also opens after a video.")
    return panel("FAQPanel", bg, [
        label("Title", 0, 260, 800, 80, "HOW TO PLAY", 48),
        {"name": "Help", "components": [
            rect(0, 20, 900, 360),
            {"type": "Text", "text": text, "fontSize": 28, "color": [1, 1, 1, 1], "alignment": "UpperLeft",
             "raycastTarget": False}]},
        button("BackButton", 0, -270, 220, 80, picture("menu_back", (220, 80), GREY, "BACK"),
               [menu_call("FAQ_Back_Button")]),
    ], active=False)


def loading_panel():
    return panel("LoadingPanel", picture("menu_loading", (640, 360), (0.03, 0.04, 0.07, 0.75), "LOADING...", font=48,
                                         border=0), [], active=False)


SLOT_X = [-360, 0, 360]
SLOT_Y = [90, -130]
SLOT_W, SLOT_H = 280, 170


def level_slot(level):
    handler, caption = LEVELS[level]
    slot = level % 6
    x, y = SLOT_X[slot % 3], SLOT_Y[slot // 3]
    key = str(level + 1)
    unlocked = picture("menu_level_%d" % level, (SLOT_W, SLOT_H), ORANGE, "%d  %s" % (level + 1, caption))
    locked = picture("menu_locked_%d" % level, (SLOT_W, SLOT_H), GREY, "%d  LOCKED" % (level + 1),
                     text_color=(0.85, 0.85, 0.85, 1))
    # The scene starts with every locked button shown; the pages swap in the
    # unlocked one from the lock keys.
    return {"name": "Level%d" % level, "components": [rect(x, y, SLOT_W, SLOT_H)], "children": [
        {"name": "Unlocked", "active": False, "components": [
            FILL, {"type": "Image", "sprite": unlocked}, {"type": "Button", "onClick": [menu_call(handler)]}]},
        {"name": "Locked", "components": [
            FILL, {"type": "Image", "sprite": locked},
            {"type": "Button", "onClick": [level_call("ShowUnLockBoard", key)]}]},
    ]}


def level_page(page):
    children = [label("Title", 0, 270, 800, 70, ROOMS[page].upper(), 44)]
    children += [level_slot(page * 6 + s) for s in range(6)]
    nav = {0: [("NextButton", 1, "NextPenal01", "menu_next")],
           1: [("BackButton", 0, "BackPanal01", "menu_prev"), ("NextButton", 1, "NextPenal02", "menu_next")],
           2: [("BackButton", 0, "BackPanal02", "menu_prev")]}[page]
    for name, side, method, pic in nav:
        children.append(button(name, 0, 0, 160, 80, pic, [level_call(method)],
                               at=corner(side, 0, 20 if side == 0 else -20, 20, 160, 80)))
    return {"name": "Page%d" % page, "components": [FILL], "children": children}


def unlock_board():
    board = picture("menu_board", (560, 340), (0.1, 0.1, 0.14, 0.96), border=4)
    # Over a shade of the whole screen: the page behind is dimmed while the board is up.
    return {"name": "UnlockBoard", "active": False, "components": [
        FILL, {"type": "Image", "color": [0, 0, 0, 0.6]}], "children": [
        {"name": "Card", "components": [rect(0, 0, 560, 340), {"type": "Image", "sprite": board,
                                                                "raycastTarget": False}]},
        label("Title", 0, 110, 500, 60, "LEVEL LOCKED", 40),
        label("Hint", 0, 40, 500, 60, "Watch a video to open it now", 26, (0.85, 0.85, 0.9, 1)),
        button("UnlockButton", 0, -50, 340, 90, picture("menu_unlock", (340, 90), GREEN, "WATCH VIDEO"), []),
        button("CloseButton", 0, -135, 200, 60, picture("menu_close", (200, 60), GREY, "NOT NOW", font=22),
               [on("/Canvas/LevelPanel/UnlockBoard/CloseButton", "CloseBoardButton", "Close")],
               extra=[{"type": "CloseBoardButton", "Board": "/Canvas/LevelPanel/UnlockBoard"}]),
    ]}


def level_panel():
    picture("menu_next", (160, 80), BLUE, "NEXT >")
    picture("menu_prev", (160, 80), BLUE, "< BACK")
    bg = picture("menu_bg_levels", (64, 64), (0.03, 0.05, 0.1, 0.35), border=0)
    return panel("LevelPanel", bg, [level_page(p) for p in range(3)] + [
        button("MenuButton", 0, 0, 160, 70, picture("menu_home", (160, 70), GREY, "MENU"),
               [level_call("BackToManuButton")], at=corner(0, 1, 20, -20, 160, 70)),
        unlock_board(),
    ], active=False)


CARD_X = [-380, 0, 380]
CARD_W, CARD_H = 340, 300


def drone_card(d):
    """Side by side while the store opens; leafing leaves one."""
    store = "/Canvas/StorePanel"
    # A frame only: the card's camera fills it with the drone turning.
    card = picture("menu_card_%d" % d, (CARD_W, CARD_H), (0, 0, 0, 0), border=3)
    children = [
        label("Name", 0, 120, CARD_W - 20, 44, DRONES[d], 30),
        button("ChooseButton", 0, -105, 200, 60, "menu_choose",
               [on(store, "StoreDroneScript", "Drone%dPrefSet" % (d + 2))]),
    ]
    if d > 0:
        children.append(button("BackButton", -140, -105, 50, 60, "menu_prev_card",
                               [on(store, "StoreDroneScript", "GoBackDrone%d" % (d - 1))]))
    if d < 2:
        children.append(button("NextButton", 140, -105, 50, 60, "menu_next_card",
                               [on(store, "StoreDroneScript", "GoNextDrone%d" % (d + 2))]))
    # Shown until the store opens; every drone can be chosen.
    children.append({"name": "DroneLock%d" % d, "components": [
        FILL, {"type": "Image", "sprite": "menu_card_lock"}]})
    return {"name": "DroneCard%d" % d,
            "components": [rect(CARD_X[d], 50, CARD_W, CARD_H), {"type": "Image", "sprite": card}],
            "children": children}


def store_panel():
    picture("menu_choose", (200, 60), GREEN, "FLY THIS ONE", font=22)
    picture("menu_prev_card", (50, 60), BLUE, "<", font=34)
    picture("menu_next_card", (50, 60), BLUE, ">", font=34)
    picture("menu_card_lock", (CARD_W, CARD_H), (0, 0, 0, 0.7), "LOCKED", font=40, border=0)
    picture("menu_nudge", (180, 70), BLUE, "LIFT", font=24)
    # The toggle's two looks; its controller compares these names.
    picture("button Normal", (180, 70), GREY, "SINK", font=24)
    picture("button_drop", (180, 70), ORANGE, "STOP", font=24)
    # See-through: each card's camera draws its drone under the interface,
    # and the backdrop shows round the cards.
    bg = picture("menu_bg_store", (64, 64), (0.03, 0.05, 0.1, 0.0), border=0)
    store = "/Canvas/StorePanel"
    return panel("StorePanel", bg, [
        label("Title", 0, 285, 600, 60, "DRONE STORE", 44),
        drone_card(0), drone_card(1), drone_card(2),
        {"name": "AltitudeSlider", "components": [
            rect(-380, -235, 60, 150),
            {"type": "Slider", "minValue": -1, "maxValue": 1, "value": 0, "direction": "BottomToTop",
             "onValueChanged": [on(store + "/AltitudeSlider", "SliderScript", "ChangeCraft")]},
            {"type": "SliderScript", "SliderValue": store + "/AltitudeSlider"}]},
        button("NudgeButton", 0, -280, 180, 70, "menu_nudge",
               [on(store + "/NudgeButton", "ChangeSprite", "OnClickGetHight")],
               extra=[{"type": "ChangeSprite"}]),
        button("Button", 380, -280, 180, 70, "button Normal",
               [on(store + "/Button", "AirCraftController", "changeSprite")],
               extra=[{"type": "AirCraftController", "Normal": ["button Normal", "button_drop"]}]),
        button("StoreBackButton", 0, 0, 160, 70, "menu_home", [menu_call("StoreBackButton")],
               at=corner(0, 1, 20, -20, 160, 70)),
    ], active=False, extra=[{
        "type": "StoreDroneScript",
        "DroneModels": [store + "/DroneCard%d" % d for d in range(3)],
        "DroneModelsLock": [store + "/DroneCard%d/DroneLock%d" % (d, d) for d in range(3)],
    }])


def level_paths(state):
    return ["/Canvas/LevelPanel/Page%d/Level%d/%s" % (lv // 6, lv, state) for lv in range(18)]


# The store's drones stand far off to the side of the menu camera's view,
# each alone in the view of its card's camera.
PREVIEW_X = [100, 120, 140]
CARD_CLEAR = [0.16, 0.2, 0.28, 1]


def preview(name, d):
    """Drone body d on a turntable; the store's preview controls move `name` up and down."""
    body = [b for b in dronelooks.bodies() if b["name"] == "DroneBody%d" % d][0]
    body = dict(body, active=True)
    body["children"] = body["children"] + dronelooks.rotors(throttle=4) + [
        {"name": "Magnet", "position": [0, -0.12, 0], "children": dronelooks.magnet()}]
    return {"name": name, "position": [PREVIEW_X[d], 0, 0], "children": [
        {"name": "Turntable", "components": [
            {"type": "Animation", "clip": "turn", "clips": [
                {"name": "turn", "length": 8, "wrapMode": "Loop",
                 "rotation": [[0, 0, 0, 0], [4, 0, 180, 0], [8, 0, 360, 0]]}]}],
         "children": [body]}]}


def card_camera(d):
    """Looks at drone d a little from above; its view fills card d while the card is shown."""
    return {"name": "StoreCamera%d" % d, "position": [PREVIEW_X[d], 1.2, -3.2], "rotation": [24, 0, 0],
            "components": [
                {"type": "Camera", "fieldOfView": 33, "nearClipPlane": 0.1, "farClipPlane": 20, "depth": 1,
                 "clearFlags": "SolidColor", "backgroundColor": CARD_CLEAR},
                {"type": "StorePreviewCamera", "card": "/Canvas/StorePanel/DroneCard%d" % d}]}


def backdrop():
    """The picture behind every menu screen, filling the menu camera's view at any window shape."""
    return {"name": "Backdrop", "position": [0, 0, 20], "scale": [78, 44, 1], "components": [
        {"type": "MeshRenderer", "mesh": "Quad", "material": "menu_backdrop", "castShadows": False}]}


def scene():
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
            {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 100,
             "clearFlags": "SolidColor", "backgroundColor": [0.08, 0.1, 0.14, 1]}]},
        {"name": "Directional Light", "rotation": [40, -30, 0], "components": [{"type": "Light", "intensity": 1.1}]},
        backdrop(),
        # The models the store's preview controls move up and down, and the cards' views of them.
        {"name": "Previews", "children": [
            preview("drone_model_InWorking1", 0),
            preview("drone_model_1", 1),
            preview("drone_model_InWorking", 2),
        ]},
        card_camera(0), card_camera(1), card_camera(2),
        {"name": "AdManager", "components": [{"type": "AdManager"}]},
        {"name": "IniAdManager", "components": [
            {"type": "iniadmanager", "kefuobj": "/Canvas/MainPanel/KeFuButton",
             "moregameobj": "/Canvas/MainPanel/MoreGameButton"}]},
        {"name": "Canvas", "components": [
            {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
            {"type": "Main_Manu_Script", "AllPrefebs": [
                "/Canvas/MainPanel", "/Canvas/FAQPanel", "/Canvas/LoadingPanel", "/Canvas/LevelPanel",
                "/Canvas/StorePanel"]},
            {"type": "OpeningLink", "Scene": "Opening"},
            {"type": "LevelSelevtion",
             "UnlockBoard": "/Canvas/LevelPanel/UnlockBoard",
             "UnlockButton": "/Canvas/LevelPanel/UnlockBoard/UnlockButton",
             "Panel": ["/Canvas/LevelPanel/Page%d" % p for p in range(3)],
             "de_aztec_UnLockedButton": level_paths("Unlocked"),
             "de_aztec_LockedButton": level_paths("Locked")},
        ], "children": [main_panel(), faq_panel(), loading_panel(), level_panel(), store_panel()]},
    ]}


def drone_bodies():
    """The three drone bodies and their chooser, for the drone of the mission scene."""
    return {"objects": [{"name": "MenuDroneBodies", "components": [
        {"type": "DroneBodyEnable", "DroneBody": ["/MenuDroneBodies/DroneBody%d" % d for d in range(3)]}],
        "children": dronelooks.bodies()}]}


def main():
    doc = scene()
    write("scenes/ManuBackUp.yaml",
          ["The menu scene: main, help, loading, level choice and store panels on one canvas."], doc)
    write("prefabs/MenuDroneBodies.yaml",
          ["The three drone bodies; the one chosen in the store is shown when the mission starts."],
          drone_bodies())
    write_pictures()


if __name__ == "__main__":
    main()
