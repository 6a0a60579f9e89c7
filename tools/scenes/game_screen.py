"""The screen "Game": the board's top bar, the item bar, the combo display and the buttons that
panels grow out of."""
import levels
from widgets import (INK, WHITE, Align, Fill, ImageType, button, icon, icon_button, image, label,
                     rect, square_at, ui)

BAR = [0.09, 0.09, 0.14, 0.94]  # dark enough for white texts on every theme


def item_button(item, sprite, color):
    # The counter label is named "Item_<item>_Text" so the item refresh fills it.
    badge = ui("Count", rect((0.62, 0.62), (1.02, 1.02)), [image("UI/badge", raycast=False)],
               [label("Item_" + item + "_Text", rect((0.1, 0.1), (0.9, 0.9)), 44, WHITE)])
    return icon_button("Bttn_" + item, rect(), color, sprite, "Item" + item, children=[badge])


def hearts(name="HeartPanel", r=None):
    kids = [ui("Heart%d" % k, rect(), [image("UI/heart", [0.35, 0.33, 0.42, 1], raycast=False)],
               [ui("Fill", rect(), [image("UI/heart", [1, 0.32, 0.4, 1], raycast=False,
                                          imageType=int(ImageType.FILLED), fillMethod=int(Fill.VERTICAL),
                                          fillAmount=1)])]) for k in range(5)]
    return ui(name, r or rect((0.03, 0.58), (0.42, 0.92)),
              [{"type": "GridLayout", "cellSize": [70, 66], "spacing": [10, 0], "columns": 5, "centered": True}],
              kids)


def coins(r):
    return ui("CoinPanel", r, [image("UI/button", [0.2, 0.2, 0.3, 0.9], raycast=False)], [
        ui("CoinIcon", rect((0.04, 0.1), (0.3, 0.9)), [image("UI/coin", raycast=False, preserveAspect=True)]),
        label("MyCoin", rect((0.32, 0.08), (0.94, 0.92)), 56, WHITE)])


def top_bar():
    return ui("TopBar", rect((0, 1), (1, 1), (0, -330), (0, 0)), [image(None, BAR)], [
        hearts(),
        coins(rect((0.5, 0.6), (0.84, 0.9))),
        label("MyScore", rect((0.25, 0.22), (0.75, 0.62)), 120, WHITE),
        ui("BestPanel", rect((0.33, 0.02), (0.67, 0.22)), [], [
            ui("Trophy", rect((0, 0.05), (0.22, 0.95)), [image("UI/icon_trophy", raycast=False, preserveAspect=True)]),
            label("MyHighScore", rect((0.24, 0), (1, 1)), 52, [1, 0.86, 0.45, 1], Align.MIDDLE_LEFT)]),
        ui("LevelPanel", rect((0.03, 0.06), (0.3, 0.5)), [], [
            label("LevelNow", rect((0, 0.45), (1, 1)), 48, WHITE, Align.MIDDLE_LEFT),
            ui("LevelBar", rect((0, 0.08), (1, 0.42)), [image("UI/bar_back", [0.3, 0.3, 0.4, 1], raycast=False)], [
                ui("Filled", rect(), [image("UI/bar_fill", [0.45, 0.85, 0.5, 1], raycast=False,
                                            imageType=int(ImageType.FILLED), fillMethod=int(Fill.HORIZONTAL),
                                            fillAmount=0)])])]),
        # Shown on arcade levels only: the moves left under their caption.
        ui("MovePanel", rect((0.7, 0.06), (0.97, 0.5)), [], [
            label("moves_Text", rect((0, 0.55), (1, 1)), 48, WHITE, Align.MIDDLE_RIGHT),
            label("Move", rect((0, 0), (1, 0.55)), 64, WHITE, Align.MIDDLE_RIGHT)], active=False),
    ])


def bottom_bar():
    items = [item_button("Cancel", "icon_undo", [0.55, 0.6, 0.95, 1]),
             item_button("Del", "icon_delete", [0.95, 0.45, 0.45, 1]),
             item_button("Swap", "icon_swap", [0.95, 0.7, 0.3, 1]),
             item_button("UP", "icon_levelup", [0.45, 0.8, 0.5, 1]),
             icon_button("Bttn_Hint", rect(), [0.75, 0.55, 0.9, 1], "icon_hint", "WhatMerge"),
             icon_button("Bttn_Numbers", rect(), [0.4, 0.75, 0.85, 1], "icon_numbers", "WhatLvl")]
    slots = []
    for k, b in enumerate(items):
        x0 = 0.02 + k * (0.96 / 6)
        slots.append(ui("Slot%d" % k, rect((x0 + 0.01, 0.15), (x0 + 0.96 / 6 - 0.01, 0.85)), [], [b]))
    return ui("BottomBar", rect((0, 0), (1, 0), (0, 0), (0, 270)), [image(None, BAR)], slots)


def combo_display():
    inner = ui("ComboInner", rect(), [], [
        ui("ComboShape", rect(), [], [label("ComboText", rect(), 72, [1, 0.85, 0.3, 1])])])
    return ui("ComboDisplay", rect((0.25, 1), (0.75, 1), (0, -440), (0, -345)), [], [
        ui("Combos", rect(), [], [inner])], active=False)


def mode_faces(sprite_record, sprite_arcade):
    """The two looks of a home button: a record game's and an arcade level's."""
    return ui("Face", rect(), [], [icon(sprite_record, rect(), name="RecordGame"),
                                   dict(icon(sprite_arcade, rect(), name="LvlGame"), active=False)])


def origin(name, r, children=()):
    """A button that only marks where a panel's window grows from: nothing to see, nothing to press."""
    return ui(name, r, [image(None, [1, 1, 1, 0], raycast=False), {"type": "Button"}], children)


def home_buttons():
    """Buttons the panels grow out of. They sit directly in a full-screen parent, so their anchors
    are the window's collapsed anchors."""
    dark = [0.2, 0.2, 0.3, 0.9]
    # The continue offer grows out of the mode badge; its faces follow the mode.
    chance = button("Open=Chance", square_at(0.5, 0.79, 96), dark,
                    [ui("Icon", rect((0.2, 0.2), (0.8, 0.8)), [], [mode_faces("icon_trophy", "star")])],
                    sprite="UI/panel")
    win = origin("Open=Win", square_at(0.5, 0.79, 96),
                 [ui("Icon", rect(), [], [ui("A", rect()), ui("B", rect()), ui("Face", rect(), [], [
                     ui("RecordGame", rect()), ui("LvlGame", rect(), active=False)])])])
    return [
        icon_button("Open=Pause", square_at(0.92, 0.79, 110), dark, "icon_settings"),
        icon_button("Open=Shop", square_at(0.92, 0.965, 86), [0.95, 0.75, 0.3, 1], "icon_shop"),
        icon_button("Open=PlayLvlInfo", square_at(0.08, 0.79, 96), dark, "icon_tasks"),
        origin("Open=LvlInfoGame", square_at(0.5, 0.5, 200)),
        chance, win,
        coin_video(),
        # The arcade level's goals with their progress, between the tasks button and the mode badge.
        levels.goal_grid("TaskLvl", rect((0.14, 0.765), (0.44, 0.815)), (108, 54)),
    ]


def coin_video():
    """The board's coin video button: it comes out once ten coin videos were watched on a board."""
    coin = ui("Coin", rect((0.55, 0.55), (1.05, 1.05)), [image("UI/coin", raycast=False, preserveAspect=True)])
    return icon_button("GameCoinVideo", square_at(0.78, 0.79, 96), [0.45, 0.6, 0.95, 1], "icon_video", "RRRR", 0,
                       children=[coin], active=False)


def screen():
    content = ui("HideSerizObj", rect(), [], [top_bar(), bottom_bar()] + home_buttons())
    return ui("Game", rect(), [], [content, combo_display()], active=False)
