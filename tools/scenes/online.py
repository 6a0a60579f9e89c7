"""The online service's panels: the player's profile with the service's screens and the cloud copy's
status, and the record screen's leaderboard table for each difficulty."""
from menus import BLUE, DARK, GREEN, PURPLE, RED
from widgets import (INK, WHITE, Align, anim_panel, at, button, icon_button, image, label, minor_panel,
                     note, rect, row, text, text_button, title, ui)

GOLD = [0.95, 0.75, 0.3, 1]
ROW = [0.93, 0.89, 0.8, 1]
MINE = [0.99, 0.87, 0.55, 1]
DIFFICULTIES = 10


def close_icon(name, call=None, arg=None):
    return icon_button(name, rect((0.84, 0.84), (0.96, 0.96)), RED, "icon_close", call, arg)


def profile():
    """The signed-in player: the picture (shown once the service has it) and the display name, or a
    word on signing in while nobody is signed in."""
    picture = ui("UserPanel", at(0.16, 0.5, 0.3, 0.9), [image("UI/panel", DARK, raycast=False)],
                 [ui("UserIcon", rect((0.08, 0.08), (0.92, 0.92)), [image(None, WHITE, raycast=False)])],
                 active=False)
    return ui("Profile", rect((0.2, 0.74), (0.82, 0.94)), [], [
        picture,
        label("UserName", rect((0.36, 0.2), (1, 0.8)), 80, INK, Align.MIDDLE_LEFT),
        ui("SignInNote", rect((0.34, 0), (1, 1)), [], [note("Description20_Text", rect(), 40)]),
    ])


def google_services():
    best = ui("BestScore", rect((0.1, 0.5), (0.9, 0.7)), [], [
        label("Title22_Text", rect((0, 0.6), (1, 1)), 48, [0.35, 0.3, 0.45, 1]),
        label("MyHighScoreInGame", rect((0, 0), (1, 0.6)), 96, INK),
    ])
    return anim_panel("GoogleServices", [
        profile(),
        best,
        text_button("Leaderboards", row(0, 4, 0.46), BLUE, "Title17_Text", "ShowLeaderboardUI", None,
                    "icon_trophy"),
        text_button("Achievements", row(1, 4, 0.46), GREEN, "Title18_Text", "ShowAchievementsUI", None, "star"),
        # The status of the cloud copy, read afresh each time it opens.
        text_button("ServicesStatus", row(2, 4, 0.46), PURPLE, "Title19_Text", "CloudStatus", None,
                    "icon_settings"),
        # Shown only when the service joins another device by a code (the game's server).
        text_button("LinkDevice", row(3, 4, 0.46), DARK, "CloudStatus13_Text", "LinkDevice", None, "icon_trophy",
                    active=False),
        close_icon("Close=GoogleServices"),
    ], badge="icon_trophy")


def trace(name, r, size):
    """A trace text of the cloud copy: long, so it may shrink far to stay inside its box."""
    return ui(name, r, [text("", size, [0.3, 0.27, 0.38, 1], Align.UPPER_LEFT, min_size=8)])


def services_status():
    """The cloud copy's status in the player's words, with its delete button and the button that puts
    back a record the cloud copy replaced; "Details" swaps the words for the trace of the last
    synchronisation."""
    details = ui("StatusTrace", rect(), [], [
        trace("Local", rect((0.06, 0.56), (0.94, 0.8)), 28),
        trace("Cloud", rect((0.06, 0.26), (0.94, 0.55)), 28),
        trace("Leaderboard", rect((0.06, 0.21), (0.94, 0.25)), 24),
    ], active=False)
    toggle = button("StatusDetails", rect((0.25, 0.05), (0.75, 0.18)), BLUE,
                    [label("StatusDetailsText", rect((0.06, 0.1), (0.94, 0.9)), 48, WHITE)], "StatusDetails")
    # Shown only while a record that a cloud copy replaced is kept: it puts that record back.
    restore = text_button("RestoreBackup", rect((0.12, 0.37), (0.88, 0.5)), GREEN, "RestoreBackupText",
                          "RestoreBackup", None, "icon_undo", active=False)
    return minor_panel("ServicesStatus", [
        title("Title19_Text", 72),
        label("CloudSummary", rect((0.08, 0.52), (0.92, 0.8)), 44, INK),
        details,
        restore,
        text_button("DelData", rect((0.12, 0.22), (0.88, 0.35)), RED, "Description25_Text", "DelData", None,
                    "icon_delete"),
        toggle,
        close_icon("ServicesStatusNo", "CloseTwo", "ServicesStatus"),
    ], badge="icon_settings")


def link_device():
    """A fresh code for another device of the account, and until when it is valid."""
    return minor_panel("LinkDevice", [
        title("CloudStatus13_Text", 72),
        label("LinkCode", rect((0.08, 0.5), (0.92, 0.72)), 120, INK),
        label("LinkCodeNote", rect((0.08, 0.2), (0.92, 0.48)), 44, INK),
        close_icon("LinkDeviceNo", "CloseTwo", "LinkDevice"),
    ], badge="icon_trophy")


def table_row(rank_name, k, mine=False, of=5, gap=0.03):
    """A row of the leaderboard table: its first child's name is the rank it shows."""
    h = (1 - gap * (of - 1)) / of
    top = 1 - k * (h + gap)
    return ui("Row", rect((0, top - h), (1, top)), [image("UI/panel", MINE if mine else ROW, raycast=False)], [
        label(rank_name, rect((0.02, 0), (0.18, 1)), 48, INK),
        label("Name", rect((0.2, 0), (0.66, 1)), 44, INK, Align.MIDDLE_LEFT),
        label("Points", rect((0.66, 0), (0.97, 1)), 48, INK, Align.MIDDLE_RIGHT),
    ], active=False)


def leaderboard_table():
    # Rows four and five are the gap marker and the player's own line when the player is not on top.
    names = ["1", "2", "3", "Gap", "Mine"]
    rows = [table_row(n, k, n == "Mine") for k, n in enumerate(names)]
    return ui("RecordLvlPanel", rect((0.06, 0.12), (0.94, 0.62)), [], rows)


def difficulty_tabs():
    """One tab per difficulty: each loads that difficulty's leaderboard into the table."""
    w = 0.88 / DIFFICULTIES
    tabs = [button("Difficulty%d" % n, rect((0.06 + (n - 1) * w + 0.004, 0), (0.06 + n * w - 0.004, 1)), BLUE,
                   [ui("Chosen", rect((-0.08, -0.12), (1.08, 1.12)), [image("UI/panel", GOLD, raycast=False)],
                       active=False),
                    label("Digit", rect(), 44, WHITE, value=str(n))], "LoadScore", n, sprite="UI/panel")
            for n in range(1, DIFFICULTIES + 1)]
    return ui("DifficultyTabs", rect((0, 0.66), (1, 0.74)), [], tabs)


def record_level_info():
    return anim_panel("Record_Lvl_Info", [
        title("Title17_Text", 84),
        difficulty_tabs(),
        leaderboard_table(),
        close_icon("Close=Record_Lvl_Info"),
    ], badge="icon_trophy")
