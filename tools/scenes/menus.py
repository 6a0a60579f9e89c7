"""The title screen "Load", the main menu and the two level lists."""
import levels
from game_screen import coins, hearts
from widgets import (WHITE, button, icon, icon_button, image, label, rect, square_at, text_button, ui,
                     at)

GREEN = [0.36, 0.75, 0.45, 1]
BLUE = [0.38, 0.55, 0.92, 1]
ORANGE = [0.95, 0.6, 0.3, 1]
PURPLE = [0.62, 0.45, 0.85, 1]
DARK = [0.2, 0.2, 0.3, 0.9]
RED = [0.9, 0.4, 0.4, 1]


def title_screen():
    content = ui("HideSerizObj", rect(), [], [
        ui("Logo", at(0.5, 0.66, 0.56, 0.3), [image("UI/logo", raycast=False, preserveAspect=True)]),
        label("Title0_Text", at(0.5, 0.46, 0.8, 0.08), 150, WHITE),
        text_button("Close=Load", at(0.5, 0.3, 0.56, 0.075), GREEN, "ClickToPlay_Text", icon_sprite="icon_play"),
    ])
    return ui("Load", rect(), [], [content], active=False)


def between():
    """The logo that stands in the middle of the screen while one screen gives way to the next."""
    return ui("Between", rect(), [], [
        ui("BetweenLogo", at(0.5, 0.5, 0.36, 0.2), [image("UI/logo", raycast=False, preserveAspect=True)])],
        active=False)


def mode_button(name, k, color, title, desc, sprite, call=None):
    """A mode: its icon and name on top, its description across the whole button below them, so that
    the description keeps a readable size on a short window."""
    y = 0.655 - k * 0.19
    r = at(0.5, y, 0.9, 0.17)
    kids = [icon(sprite, rect((0.04, 0.62), (0.15, 0.94))),
            label(title, rect((0.17, 0.62), (0.96, 0.94)), 64, WHITE, 3),
            label(desc, rect((0.05, 0.05), (0.95, 0.6)), 40, [1, 1, 1, 0.85], 3)]
    return button(name, r, color, kids, call)


def main_menu():
    small = 130
    content = ui("HideSerizObj", rect(), [], [
        label("Title0_Text", at(0.5, 0.86, 0.8, 0.08), 130, WHITE),
        # The Infinity board is rebuilt from the stored snapshot before the screen changes.
        mode_button("Open=RecordGame", 0, GREEN, "Title1_Text", "Description0_Text", "icon_play", "Newbox"),
        mode_button("Open=Record_Lvl", 1, BLUE, "Title2_Text", "Description1_Text", "icon_trophy"),
        mode_button("Open=Play_Lvl", 2, ORANGE, "Title3_Text", "Description2_Text", "star"),
        icon_button("Open=Everyday", square_at(0.14, 0.09, small), PURPLE, "icon_calendar",
                    children=[ui("ExclamationEveryday", rect((0.68, 0.68), (1.05, 1.05)),
                                 [image("UI/badge", raycast=False)], active=False)]),
        icon_button("Open=Tasks", square_at(0.32, 0.09, small), PURPLE, "icon_tasks",
                    children=[ui("ExclamationTasks", rect((0.68, 0.68), (1.05, 1.05)),
                                 [image("UI/badge", raycast=False)], active=False)]),
        icon_button("Open=2Shop", square_at(0.5, 0.09, small), [0.95, 0.75, 0.3, 1], "icon_shop"),
        icon_button("Open=GoogleServices", square_at(0.68, 0.09, small), PURPLE, "icon_trophy"),
        icon_button("Open=Setting", square_at(0.86, 0.09, small), PURPLE, "icon_settings"),
        icon_button("Open=Load", square_at(0.08, 0.96, 100), DARK, "icon_back"),
        coins(at(0.8, 0.96, 0.3, 0.045)),
    ])
    return ui("MainMenu", rect(), [], [content], active=False)


def level_list(screen_name, panel, heading, prefix, call, info):
    """A level list: its heading, the page strip that the menu fills with level buttons, and the two
    arrows that page it (the wheel and the Left and Right keys press them too)."""
    content = ui("HideSerizObj", rect(), [], [
        label(heading, at(0.5, 0.88, 0.7, 0.06), 90, WHITE),
        icon_button("Close=" + screen_name, square_at(0.08, 0.96, 100), DARK, "icon_back"),
        hearts("HeartPanel", at(0.68, 0.96, 0.36, 0.04)),
        icon_button(prefix + "Previous", square_at(0.2, 0.08, 150), DARK, "icon_previous", "Previous" + call),
        icon_button(prefix + "Next", square_at(0.8, 0.08, 150), DARK, "icon_next", "Next" + call),
        info,
    ])
    pages = levels.strip(panel, levels.ARCADE_PAGES if prefix == "Lvl" else levels.RECORD_PAGES)
    # The light over the list fades in as the screen opens and out as it closes.
    backdrop = ui("Backdrop", rect(), [image("UI/sheen", [1, 1, 1, 0], raycast=False)])
    return ui(screen_name, rect(), [], [backdrop, content, pages], active=False)


def arcade_list():
    info = ui("Origins", rect(), [], [
        button("Open=Arcade_Lvl_Info", square_at(0.5, 0.5, 120), [1, 1, 1, 0], sprite=None),
        button("Open=Heart", square_at(0.68, 0.96, 100), [1, 1, 1, 0], sprite=None),
        levels.star_count(at(0.5, 0.08, 0.36, 0.05))])
    return level_list("Play_Lvl", "LvlPanel", "Title4_Text", "Lvl", "Lvl", info)


def record_list():
    # The leaderboard opens on the first difficulty.
    info = icon_button("Open=Record_Lvl_Info", square_at(0.92, 0.96, 100), DARK, "icon_trophy", "LoadScore", 1)
    return level_list("Record_Lvl", "RecPanel", "Title5_Text", "Rec", "Rec", info)
