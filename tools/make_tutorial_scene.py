#!/usr/bin/env python3
"""Writes the tutorial scene data/scenes/0.json: the logo, the title screen "Load", the lesson
screens, the 3 x 3 board and its item bar.

The scene is data; this script keeps its anchored rectangles consistent. Run it after changing the
layout: python3 tools/make_tutorial_scene.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenes"))
from emit import write_or_check  # noqa: E402
from widgets import INK, PAPER, WHITE, action, image, label, rect, text, ui  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "scenes", "0.json")

ACCENT = [0.36, 0.75, 0.45, 1]
SOFT_INK = [0.35, 0.3, 0.45, 1]
HINT = [0.16, 0.56, 0.3, 1]

# The lesson screens in order, with the lesson text each shows (the TutText entry of the
# language files) and the button it carries, if any: (name, call or None, its label's text key).
LESSONS = [
    ("Tutor", 0, ("Close=", None, "ClickToCont")),
    ("Tutor1", 1, None), ("Tutor2", 2, None), ("Tutor3", 3, None), ("Tutor4", 4, None),
    ("Tutor5", 5, None), ("Tutor6", 6, None), ("Tutor7", 7, None),
    ("Items", 8, ("Open=Continue", None, "ClickToCont")),
    ("Continue", 9, None), ("Continue2", 10, None), ("Continue3", 11, None), ("Continue4", 12, None),
    ("Continue5", 14, None),
    ("End", 15, None),
    ("Start", 16, ("Open=Game", None, "Play")),
]


def button(name, label_key, color, call=None, r=rect((0.12, 0.05), (0.88, 0.32))):
    comps = [image("UI/button", color), {"type": "Button"}]
    if call:
        comps.append(action(call))
    return ui(name, r, comps, [label("Text_" + label_key, rect((0.05, 0.1), (0.95, 0.9)), 64, WHITE)])


def lesson(name, entry, bttn):
    """A lesson screen: a card at the top of the screen with its text (and its button)."""
    has_button = bttn is not None
    text_box = rect((0.06, 0.36), (0.94, 0.94)) if has_button else rect((0.06, 0.08), (0.94, 0.92))
    children = [label("TutText%d" % entry, text_box, 60, INK)]
    if name == "Continue":  # the text after a lost board replaces the undo lesson's
        children.append(dict(label("TutText13", text_box, 60, INK), active=False))
    if name == "End":
        children = [label("TutText%d" % entry, rect((0.06, 0.4), (0.94, 0.94)), 60, INK),
                    label("ScoreText", rect((0.2, 0.04), (0.8, 0.4)), 110, ACCENT, value="0")]
    if has_button:
        bname, call, key = bttn
        children.append(button(bname, key, ACCENT, call))
        children.append(hint_spot(rect((0.015, 0.08), (0.11, 0.29))))
    card = ui("Card", rect((0.05, 0.66), (0.95, 0.93)), [image("UI/panel", PAPER, raycast=False)], children)
    return ui(name, rect((0, 0), (1, 1)), [], [card], active=False)


def title():
    parts = [
        ui("TitleLogo", rect((0.3, 0.62), (0.7, 0.84)), [image("UI/logo", raycast=False, preserveAspect=True)]),
        label("Title0", rect((0.1, 0.52), (0.9, 0.61)), 140, WHITE),
        label("LoadText", rect((0.1, 0.4), (0.9, 0.46)), 64, [0.8, 0.8, 0.9, 1]),
        button("Open=Tutorial", "Tutorial", ACCENT, "TutorialNewBox", rect((0.2, 0.3), (0.8, 0.38))),
        hint_spot(rect((0.08, 0.3), (0.18, 0.38))),  # the lesson is what a new player is shown to
        button("Open=Game", "Play", [0.95, 0.55, 0.3, 1], None, rect((0.2, 0.2), (0.8, 0.28))),
    ]
    return ui("Load", rect((0, 0), (1, 1)), [image(None, [0.13, 0.14, 0.2, 1])],
              [ui("HideSerizObj", rect((0, 0), (1, 1)), [], parts)], active=False)


def logo():
    return ui("Logo", rect((0, 0), (1, 1)), [], [
        ui("Image", rect((0.25, 0.4), (0.75, 0.6)),
           [image("UI/logo", raycast=False, preserveAspect=True), {"type": "LogoIntro"}])])


def item_bar():
    items = [("UseCancel", "icon_undo", "TutorialUndo", [0.55, 0.6, 0.95, 1]),
             ("UseDel", "icon_delete", "TutorialDelete", [0.95, 0.45, 0.45, 1]),
             ("UseSwap", "icon_swap", "TutorialSwap", [0.95, 0.7, 0.3, 1]),
             ("UseUp", "icon_levelup", "TutorialLevelUp", [0.45, 0.8, 0.5, 1])]
    slots = []
    for k, (name, icon, call, color) in enumerate(items):
        x0 = 0.1 + k * 0.2
        bttn = ui(name, rect((0, 0), (1, 1)), [image("UI/panel", color), {"type": "Button"}, action(call)],
                  [ui("Icon", rect((0.2, 0.2), (0.8, 0.8)), [image("UI/" + icon, raycast=False, preserveAspect=True)])])
        slots.append(ui("Item", rect((x0 + 0.02, 0.15), (x0 + 0.18, 0.85)), [], [bttn]))
    return ui("Bottom", rect((0, 0), (1, 0), (0, 10), (0, 220)), [], slots, active=False)


def lesson_buttons():
    numbers = ui("N", rect((0.42, 0), (0.58, 1)),
                 [image("UI/panel", [0.4, 0.75, 0.85, 1]), {"type": "Button"}, action("TutorialNumbers")],
                 [ui("Icon", rect((0.2, 0.2), (0.8, 0.8)), [image("UI/icon_numbers", raycast=False, preserveAspect=True)])],
                 active=False)
    return ui("Bttns", rect((0, 0), (1, 0), (0, 230), (0, 390)), [], [numbers], active=False)


def combo_display():
    return ui("Comb", rect((0.25, 0.58), (0.75, 0.64)), [image("UI/button", [0.2, 0.16, 0.3, 0.9], raycast=False)],
              [label("ComboText", rect((0.05, 0.05), (0.95, 0.95)), 64, [1, 0.85, 0.3, 1])], active=False)


def hint_spot(r):
    """Where the pointer hint points from, left of a screen's button; the menu moves the hint here."""
    return ui("HintSpot", r)


def pointer_hint():
    # It fills the spot it is moved to; green like the buttons it points at, on the cards and the dark.
    return ui("TutorClick", rect(), [image("UI/icon_play", HINT, raycast=False, preserveAspect=True)],
              active=False)


def scene():
    board = {"name": "TutorialController", "components": [
        {"type": "QV_Tutorial"},
        {"type": "QV_TutorialGrid", "Box_prefab": "TutorialCell"},
        {"type": "AudioSource", "clip": "Audio/tutorial_music", "volume": 0, "loop": True}]}
    shadow = {"name": "Shadow", "position": [2, 2, 0], "scale": [3.3, 3.3, 1],
              "components": [{"type": "SpriteRenderer", "sprite": "UI/shade", "color": [0, 0, 0, 0],
                              "sortingOrder": 20}]}
    screens = [lesson(name, entry, bttn) for name, entry, bttn in LESSONS]
    # Everything stands on a centred column of the reference width, from 9 : 16 up to 3 : 4 as the
    # game's scene has it, so that a wide window neither stretches the lessons nor shrinks their texts.
    column = ui("Column", rect(), [{"type": "AspectFitter", "aspect": 1080 / 1920, "widest": 0.75}],
                screens + [combo_display(), lesson_buttons(), item_bar(), pointer_hint(), title(), logo()])
    canvas = ui("Canvas", rect((0, 0), (1, 1)), [
        {"type": "Canvas", "referenceResolution": [1080, 1920], "widestShape": 0.75},
        {"type": "QV_TutorialMenu"},
        {"type": "AudioSource", "clip": "Audio/tap", "volume": 0.8}], [column])
    return {"name": "Tutorial", "objects": [
        {"name": "Main Camera", "position": [2, 2.9, -10],
         "components": [{"type": "Camera", "orthographicSize": 4.2, "backgroundColor": [0.13, 0.14, 0.2, 1]}]},
        # The saved game's name and the markers of the saved text (the player record, skins and board
        # texts begin with these; a complete saved text ends with "}").
        {"name": "GoogleServices", "components": [{"type": "QV_GoogleServices", "savedGameName": "Player",
                                                   "startPlayer": "{\"Name\":", "StartSkins": "{\"skins\":",
                                                   "StartGrid": "{\"listTileSave\":", "end": "}"}]},
        {"name": "TextGame", "components": [{"type": "QV_TextGame"}]},
        board, shadow, canvas]}


def main(argv):
    text = json.dumps(scene(), ensure_ascii=False, indent=1) + "\n"
    return write_or_check(OUT, text, argv, "tools/make_tutorial_scene.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
