#!/usr/bin/env python3
"""Writes the room-tour menu scene "menu" and the styles of its buttons and texts.

The scene is one object with the `menu` component, which draws every screen
itself; this script fills in its pictures (made by gen_roomtour_pictures.py)
and styles. Run from anywhere; it rewrites content/scenes/menu.yaml and
content/styles/rt_*.yaml.

    scripts/gen_roomtour_menu.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sceneyaml  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
HEADER = "Written by scripts/gen_roomtour_menu.py; edit the script, not this file."

CREAM = [1, 0.96, 0.87, 1]
AMBER = [1, 0.72, 0.24, 1]


def flat(x):
    """Short maps and lists of plain values stay on one line."""
    values = x.values() if isinstance(x, dict) else x
    return all(not isinstance(y, (dict, list, tuple)) for y in values) and len(x) <= 5


def write(rel, comment, doc):
    sceneyaml.write(os.path.join(CONTENT, rel), [HEADER] + comment, doc, one_line_value=flat,
                    one_line_item=lambda x: flat(x) and len(x) <= 2)


def picture_button(style, picture):
    """A button whose whole look is its picture, lighter under the pointer
    (or the pad's focus) and lowered while pressed."""
    write("styles/%s.yaml" % style, ["A picture button of the room-tour game."], {
        "normal": {"background": picture + "_normal"},
        "hover": {"background": picture + "_hover"},
        "active": {"background": picture + "_active"},
    })
    return style


def text_style(style, size, alignment, color, comment):
    write("styles/%s.yaml" % style, [comment], {
        "fontSize": size, "alignment": alignment, "wordWrap": False, "normal": {"textColor": color},
    })
    return style


def main():
    fields = {
        "type": "menu",
        "loadining": "rt_loading", "bg": "rt_bg", "title": "rt_title",
        "lvl_txt1": "rt_lvl_txt1", "lvl_txt2": "rt_lvl_txt2", "lvl_txt3": "rt_lvl_txt3",
        "star_on": "rt_star_on", "star_off": "rt_star_off", "taala": "rt_taala", "kaala": "rt_kaala",
        "store_heading": "rt_store_heading", "selected": "rt_selected", "blade": "rt_blade",
        "hlp1": "rt_hlp1", "hlp2": "rt_hlp2",
        "drones_bg": ["rt_drone_bg%d" % n for n in range(5)],
        "taaqats": ["rt_taaqat%d" % k for k in range(5)],
        "play_btn": picture_button("rt_play_btn", "rt_play_btn"),
        "store_btn": picture_button("rt_store_btn", "rt_store_btn"),
        "help_btn": picture_button("rt_help_btn", "rt_help_btn"),
        # Back to the opening screen with the other games; its pictures are
        # drawn by scripts/gen_opening_scene.py.
        "home_btn": picture_button("rt_home_btn", "op_home_tour"),
        "home_scene": "Opening",
    }
    for i in range(18):
        fields["lvl_btn%d" % i] = picture_button("rt_lvl_btn%d" % i, "rt_tile_%d" % i)
    fields.update({
        "sajay": picture_button("rt_sajay", "rt_sajay"),
        "khabay": picture_button("rt_khabay", "rt_khabay"),
        "aagay": picture_button("rt_aagay", "rt_aagay"),
        "peeche": picture_button("rt_peeche", "rt_peeche"),
        "buy": picture_button("rt_buy", "rt_buy"),
        "select": picture_button("rt_select", "rt_select"),
        # The drone's name (two lines for the knight) and its price.
        "dns": text_style("rt_dns", 34, "MiddleCenter", CREAM, "Drone names and prices in the shop."),
        "ts": text_style("rt_ts", 18, "MiddleLeft", CREAM, "Names of the drone's stat bars."),
        # Right-aligned without wrapping: the total runs left out of its small box.
        "ls": text_style("rt_ls", 26, "UpperRight", AMBER, "The star total, and the game's display texts."),
    })
    scene = {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.09, 0.13, 0.2, 1]}]},
        {"name": "Menu", "components": [fields]},
    ]}
    write("scenes/menu.yaml", ["The room-tour menu: title, level grid, help and drone shop, all drawn by `menu`."],
          scene)


if __name__ == "__main__":
    main()
