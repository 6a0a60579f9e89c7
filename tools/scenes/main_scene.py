"""Scene 1, "Game": the board's objects, the behaviours, and the canvas with every screen and panel."""
import game_screen
import menus
import panels
import display
import levels
import settings
from widgets import rect, ui


def behaviours():
    return [{"name": n, "components": [{"type": "QV_" + n}]}
            for n in ("Adven", "Tasks", "Timer", "TextGame", "ADS", "GoogleServices")]


def canvas():
    screens = [menus.title_screen(), menus.main_menu(), menus.arcade_list(), menus.record_list(),
               game_screen.screen()]
    layers = [panels.black("Black")] + panels.all_panels() + [display.reward_layer()]
    menu = {"type": "QV_MenuInGame", "Combos": "Canvas/Game/ComboDisplay/Combos",
            "Filled": "Canvas/Game/HideSerizObj/TopBar/LevelPanel/LevelBar/Filled",
            "HeartPanels": ["Canvas/Game/HideSerizObj/TopBar/HeartPanel", "Canvas/Play_Lvl/HideSerizObj/HeartPanel",
                            "Canvas/Record_Lvl/HideSerizObj/HeartPanel"],
            "Shadow": "Shadow", "Ntile": "MenuTile"}
    menu.update(settings.menu_fields())
    menu.update(display.menu_fields())
    menu.update(levels.menu_fields())
    return ui("Canvas", rect(), [
        {"type": "Canvas", "referenceResolution": [1080, 1920]},
        menu,
        {"type": "AudioSource", "clip": "Audio/tap", "volume": 0.8}], screens + layers)


def scene():
    board = {"name": "GameManager", "components": [
        {"type": "QV_GameManager", "Box_prefab": "Cell"},
        {"type": "QV_Grid", "size": 8}, settings.music()]}
    shadow = {"name": "Shadow", "position": [4, 4, 0], "scale": [7.3, 7.3, 1],
              "components": [{"type": "SpriteRenderer", "sprite": "Cells/Null", "color": [0, 0, 0, 0],
                              "sortingOrder": 20}]}
    return {"name": "Game", "objects": [
        {"name": "Main Camera", "position": [4, 4.15, -10],
         "components": [{"type": "Camera", "orthographicSize": 6.75, "backgroundColor": [0.16, 0.17, 0.24, 1]}]},
        board, shadow,
        {"name": "Parent", "components": []},
        settings.night_stars(),
    ] + behaviours() + [canvas()]}
