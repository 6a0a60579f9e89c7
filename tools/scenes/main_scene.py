"""Scene 1, "Game": the board's objects, the behaviours, and the canvas with every screen and panel."""
import game_screen
import menus
import panels
import display
import levels
import settings
from widgets import rect, ui


# What each kind of video reward plays: the advert service's placements, and the one between games.
PLACEMENTS = {"0": "video", "1": "everyday", "2": "continue", "3": "task"}
BETWEEN_GAMES = "between"
GAME_ID = "fourteen-local"


def reward_buttons(tree):
    """Every button whose action selects a video reward, in scene order: its path and placement."""
    found = []

    def walk(o, path):
        for c in o.get("components", []):
            if c.get("type") == "UiAction" and c.get("call") == "RRRR":
                found.append((path, PLACEMENTS[c["arg"]]))
        for k in o.get("children", []):
            walk(k, path + "/" + k["name"])
    walk(tree, tree["name"])
    paths = [p for p, _ in found]
    assert len(set(paths)) == len(paths), "video buttons share a path: %s" % paths
    return found


def adverts(tree):
    buttons = reward_buttons(tree)
    return {"type": "QV_ADS", "gameId": GAME_ID, "video_ad": BETWEEN_GAMES,
            "adButtons": [n for n, _ in buttons], "placementIds": [p for _, p in buttons]}


def behaviours(tree):
    return [{"name": n, "components": [adverts(tree) if n == "ADS" else {"type": "QV_" + n}]}
            for n in ("Adven", "Tasks", "Timer", "TextGame", "ADS", "GoogleServices")]


def canvas():
    screens = [menus.title_screen(), menus.main_menu(), menus.arcade_list(), menus.record_list(),
               game_screen.screen(), menus.between()]
    layers = [panels.black("Black")] + panels.all_panels() + [display.reward_layer(), panels.notice()]
    menu = {"type": "QV_MenuInGame", "Combos": "Canvas/Game/ComboDisplay/Combos",
            "Filled": "Canvas/Game/HideSerizObj/TopBar/LevelPanel/LevelBar/Filled",
            "HeartPanels": ["Canvas/Game/HideSerizObj/TopBar/HeartPanel", "Canvas/Play_Lvl/HideSerizObj/HeartPanel",
                            "Canvas/Record_Lvl/HideSerizObj/HeartPanel"],
            "Shadow": "Shadow", "Ntile": "MenuTile", "TaskNowLvl": "Canvas/Game/HideSerizObj/TaskLvl"}
    menu.update(settings.menu_fields())
    menu.update(display.menu_fields())
    menu.update(levels.menu_fields())
    return ui("Canvas", rect(), [
        # A wide window takes the column up to 3 : 4, so its texts and buttons grow with the height.
        {"type": "Canvas", "referenceResolution": [1080, 1920], "widestShape": 0.75},
        menu,
        {"type": "AudioSource", "clip": "Audio/tap", "volume": 0.8}], screens + layers)


def scene():
    ui_tree = canvas()
    board = {"name": "GameManager", "components": [
        {"type": "QV_GameManager", "Box_prefab": "Cell"},
        {"type": "QV_Grid", "size": 8}, settings.music()]}
    shadow = {"name": "Shadow", "position": [4, 4, 0], "scale": [7.3, 7.3, 1],
              "components": [{"type": "SpriteRenderer", "sprite": "UI/shade", "color": [0, 0, 0, 0],
                              "sortingOrder": 20}]}
    return {"name": "Game", "objects": [
        {"name": "Main Camera", "position": [4, 4.15, -10],
         "components": [{"type": "Camera", "orthographicSize": 6.75, "backgroundColor": [0.16, 0.17, 0.24, 1]}]},
        board, shadow,
        {"name": "Parent", "components": []},
        settings.night_stars(),
    ] + behaviours(ui_tree) + [ui_tree]}
