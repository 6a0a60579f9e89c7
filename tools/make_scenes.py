#!/usr/bin/env python3
"""Writes the game scene data/scenes/1.json: the board's objects and the screen "Game".

The scene is data; this script keeps its many anchored rectangles consistent. Run it after
changing the layout: python3 tools/make_scenes.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "scenes", "1.json")

INK = [0.16, 0.13, 0.22, 1]
PAPER = [0.98, 0.95, 0.88, 1]
WHITE = [1, 1, 1, 1]


def rect(amin, amax, omin=(0, 0), omax=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "offsetMin": list(omin),
            "offsetMax": list(omax), "pivot": list(pivot)}


def ui(name, r, components=(), children=(), active=True, tag=""):
    o = {"name": name, "ui": True, "rect": r, "components": list(components), "children": list(children)}
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    return o


def image(sprite=None, color=WHITE, raycast=True, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(value="", size=64, color=INK, align=4, auto=True, min_size=14):
    return {"type": "Text", "text": value, "autoSize": auto, "maxSize": size, "fontSize": size,
            "minSize": min_size, "color": color, "alignment": align}


def label(name, r, size=64, color=INK, align=4, value=""):
    return ui(name, r, [text(value, size, color, align)])


def action(call):
    return {"type": "UiAction", "call": call}


def icon_button(name, icon, call, color, children=()):
    return ui(name, rect((0, 0), (1, 1)), [image("UI/panel", color), {"type": "Button"}, action(call)],
              [ui("Icon", rect((0.2, 0.28), (0.8, 0.92)), [image("UI/" + icon, raycast=False, preserveAspect=True)])]
              + list(children))


def item_button(item, icon, color):
    # The counter label is named "Item_<item>_Text" so the item refresh fills it.
    badge = ui("Count", rect((0.62, 0.62), (1.02, 1.02)), [image("UI/badge", raycast=False)],
               [label("Item_" + item + "_Text", rect((0.1, 0.1), (0.9, 0.9)), 44, WHITE)])
    return icon_button("Bttn_" + item, icon, "Item" + item, color, [badge])


def top_bar():
    hearts = [ui("Heart%d" % k, rect((0, 0), (1, 1)), [image("UI/heart", [0.35, 0.33, 0.42, 1], raycast=False)],
                 [ui("Fill", rect((0, 0), (1, 1)),
                     [image("UI/heart", [1, 0.32, 0.4, 1], raycast=False, imageType=1, fillMethod=1,
                            fillAmount=1)])]) for k in range(5)]
    return ui("TopBar", rect((0, 1), (1, 1), (0, -330), (0, 0)), [image(None, [0.09, 0.09, 0.14, 0.55])], [
        ui("HeartPanel", rect((0.03, 0.58), (0.42, 0.92)),
           [{"type": "GridLayout", "cellSize": [70, 66], "spacing": [10, 0], "columns": 5, "centered": True}],
           hearts),
        ui("CoinPanel", rect((0.66, 0.6), (0.97, 0.9)), [image("UI/button", [0.2, 0.2, 0.3, 0.9], raycast=False)], [
            ui("CoinIcon", rect((0.04, 0.1), (0.3, 0.9)), [image("UI/coin", raycast=False, preserveAspect=True)]),
            label("MyCoin", rect((0.32, 0.08), (0.94, 0.92)), 56, WHITE)]),
        label("MyScore", rect((0.25, 0.22), (0.75, 0.62)), 120, WHITE),
        ui("BestPanel", rect((0.33, 0.02), (0.67, 0.22)), [], [
            ui("Trophy", rect((0, 0.05), (0.22, 0.95)), [image("UI/icon_trophy", raycast=False, preserveAspect=True)]),
            label("MyHighScore", rect((0.24, 0), (1, 1)), 52, [1, 0.86, 0.45, 1], 3)]),
        ui("LevelPanel", rect((0.03, 0.06), (0.3, 0.5)), [], [
            label("LevelNow", rect((0, 0.45), (1, 1)), 48, WHITE, 3),
            ui("LevelBar", rect((0, 0.08), (1, 0.42)), [image("UI/bar_back", [0.3, 0.3, 0.4, 1], raycast=False)], [
                ui("Filled", rect((0, 0), (1, 1)),
                   [image("UI/bar_fill", [0.45, 0.85, 0.5, 1], raycast=False, imageType=1, fillMethod=0,
                          fillAmount=0)])])]),
    ])


def bottom_bar():
    items = [item_button("Cancel", "icon_undo", [0.55, 0.6, 0.95, 1]),
             item_button("Del", "icon_delete", [0.95, 0.45, 0.45, 1]),
             item_button("Swap", "icon_swap", [0.95, 0.7, 0.3, 1]),
             item_button("UP", "icon_levelup", [0.45, 0.8, 0.5, 1]),
             icon_button("Bttn_Hint", "icon_hint", "WhatMerge", [0.75, 0.55, 0.9, 1]),
             icon_button("Bttn_Numbers", "icon_numbers", "WhatLvl", [0.4, 0.75, 0.85, 1])]
    slots = []
    for k, b in enumerate(items):
        x0 = 0.02 + k * (0.96 / 6)
        slots.append(ui("Slot%d" % k, rect((x0 + 0.01, 0.15), (x0 + 0.96 / 6 - 0.01, 0.85)), [], [b]))
    return ui("BottomBar", rect((0, 0), (1, 0), (0, 0), (0, 270)), [image(None, [0.09, 0.09, 0.14, 0.55])], slots)


def combo_display():
    inner = ui("ComboInner", rect((0, 0), (1, 1)), [], [
        ui("ComboShape", rect((0, 0), (1, 1)), [], [label("ComboText", rect((0, 0), (1, 1)), 72, [1, 0.85, 0.3, 1])])])
    return ui("ComboDisplay", rect((0.25, 1), (0.75, 1), (0, -440), (0, -345)), [], [
        ui("Combos", rect((0, 0), (1, 1)), [], [inner])], active=False)


def chance_panel():
    window = ui("Window", rect((0.08, 0.3), (0.92, 0.68)), [image("UI/panel", PAPER)], [
        label("Text_GameOver", rect((0.08, 0.72), (0.92, 0.92)), 96),
        dict(label("Text_NewRecord", rect((0.08, 0.72), (0.92, 0.92)), 96, [0.85, 0.45, 0.1, 1]), active=False),
        label("Text_NotMoving0", rect((0.08, 0.56), (0.92, 0.72)), 56, [0.35, 0.3, 0.45, 1]),
        ui("ContinueBttn", rect((0.12, 0.3), (0.88, 0.5)),
           [image("UI/button", [0.36, 0.75, 0.45, 1]), {"type": "Button"}, action("Continue")],
           [ui("Icon", rect((0.04, 0.15), (0.2, 0.85)), [image("UI/icon_video", raycast=False, preserveAspect=True)]),
            label("Text_Continue", rect((0.22, 0.1), (0.96, 0.9)), 64, WHITE)]),
        ui("RestartBttn", rect((0.12, 0.07), (0.88, 0.27)),
           [image("UI/button", [0.95, 0.55, 0.3, 1]), {"type": "Button"}, action("Restarted")],
           [ui("Icon", rect((0.04, 0.15), (0.2, 0.85)), [image("UI/icon_restart", raycast=False, preserveAspect=True)]),
            label("Text_Restart", rect((0.22, 0.1), (0.96, 0.9)), 64, WHITE)]),
    ])
    return ui("Chance", rect((0, 0), (1, 1)), [image(None, [0.02, 0.02, 0.06, 0.72])], [window], active=False)


def scene():
    board = {"name": "GameManager", "components": [
        {"type": "QV_GameManager", "Box_prefab": "Cell"},
        {"type": "QV_Grid", "size": 8}]}
    shadow = {"name": "Shadow", "position": [4, 4, 0], "scale": [7.3, 7.3, 1],
              "components": [{"type": "SpriteRenderer", "sprite": "Cells/Null", "color": [0, 0, 0, 0],
                              "sortingOrder": 20}]}
    canvas = ui("Canvas", rect((0, 0), (1, 1)), [
        {"type": "Canvas", "referenceResolution": [1080, 1920]},
        {"type": "QV_MenuInGame", "Combos": "Canvas/Game/ComboDisplay/Combos", "Filled": "Canvas/Game/TopBar/LevelPanel/LevelBar/Filled",
         "HeartPanels": ["Canvas/Game/TopBar/HeartPanel"], "Shadow": "Shadow",
         "enterBoard": True},
        {"type": "AudioSource", "clip": "Audio/tap", "volume": 0.8}], [
        ui("Game", rect((0, 0), (1, 1)), [], [top_bar(), bottom_bar(), combo_display()]),
        chance_panel()])
    return {"name": "Game", "objects": [
        {"name": "Main Camera", "position": [4, 4.15, -10],
         "components": [{"type": "Camera", "orthographicSize": 6.75, "backgroundColor": [0.16, 0.17, 0.24, 1]}]},
        board, shadow,
        {"name": "Adven", "components": [{"type": "QV_Adven"}]},
        {"name": "Tasks", "components": [{"type": "QV_Tasks"}]},
        {"name": "Timer", "components": [{"type": "QV_Timer"}]},
        {"name": "TextGame", "components": [{"type": "QV_TextGame"}]},
        {"name": "ADS", "components": [{"type": "QV_ADS"}]},
        {"name": "GoogleServices", "components": [{"type": "QV_GoogleServices"}]},
        canvas]}


if __name__ == "__main__":
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(scene(), f, ensure_ascii=False, indent=1)
        f.write("\n")
