"""Every panel of the main scene with its frame and body. Bodies that later screens fill (shop pages,
task entries, reward days, leaderboard rows) are plain groups here."""
import levels
import online
import progress
import display
import settings
from shop import shop_panel
from menus import BLUE, DARK, GREEN, ORANGE, PURPLE, RED
from widgets import (PAPER, WHITE, anim_panel, at, button, icon, icon_button, image, label, minor_panel,
                     note, rect, row, text_button, title, ui)

YELLOW = [0.96, 0.76, 0.25, 1]


def close_icon(name, call=None, arg=None):
    return icon_button(name, rect((0.84, 0.84), (0.96, 0.96)), RED, "icon_close", call, arg)


def group(name, children, r=None, active=True):
    return ui(name, r or rect(), [], children, active=active)


def pause():
    return anim_panel("Pause", [
        title("Pause_Text"),
        text_button("Close=Pause", row(0, 3, 0.72), GREEN, "Continue_Text", icon_sprite="icon_play"),
        text_button("Restart", row(1, 3, 0.72), YELLOW, "Restart_Text", "OpenTwo", "Restart", "icon_restart"),
        text_button("ExitLvl", row(2, 3, 0.72), RED, "Exit_Text", "OpenTwo", "ExitLvl", "icon_back"),
        # In Infinity the board is stored as it is and the game goes on next time.
        text_button("Close=PauseBackToMenu", row(2, 3, 0.72), RED, "Exit_Text", "BackSave", None, "icon_back"),
    ], badge="icon_settings", badge_button=("PauseSetting", "SettingOverPause"))  # the gear opens the settings


def confirm(name, heading, texts, yes, no_call_arg, badge):
    """A minor confirmation panel: its texts, a yes button and a no button."""
    return minor_panel(name, [
        title(heading, 80),
        *texts,
        yes,
        close_icon(name + "No", "CloseTwo", no_call_arg),
    ], badge=badge)


def restart():
    return confirm("Restart", "Restart_Text", [
        group("RestInf", [note("Description11_Text", rect((0.1, 0.45), (0.9, 0.75)))]),
        group("RestLvl", [note("Description12_Text", rect((0.1, 0.45), (0.9, 0.75)))], active=False)],
        text_button("Close=Restart", row(0, 1, 0.38), YELLOW, "Restart_Text", "Restarted", None, "icon_restart"),
        "Restart", "icon_restart")


def exit_level():
    return confirm("ExitLvl", "Exit_Text", [
        group("StartOver", [note("StartOver_Text", rect((0.1, 0.45), (0.9, 0.75)))]),
        group("TextExt", [note("TextExt_Text", rect((0.1, 0.45), (0.9, 0.75)))], active=False)],
        text_button("Close=ExitLvlMenu", row(0, 1, 0.38), RED, "Exit_Text", "ExitLevel", None, "icon_back"),
        "ExitLvl", "icon_back")


def chance():
    return anim_panel("Chance", [
        title("GameOver_Text"),
        note("NotMoving0_Text", rect((0.1, 0.66), (0.9, 0.8))),
        group("Continue", [
            note("Description8_Text", rect((0.1, 0.5), (0.9, 0.64)), 44),
            text_button("ContinueBttn", row(0, 1, 0.46, 0.3), GREEN, "Continue_Text", "RRRR", 2,
                        "icon_video")]),
        group("ContinueLvl", [
            note("Description9_Text", rect((0.1, 0.5), (0.9, 0.64)), 44),
            text_button("ContinueLvlBttn", row(0, 1, 0.46, 0.3), GREEN, "Continue_Text", "ContinueMove", None,
                        "coin")], active=False),
        text_button("GameOver", row(0, 1, 0.24, 0.08), RED, "Exit_Text", "OpenTwo", "GameOver", "icon_close"),
    ], badge="heart")


def result_body(prefix, cancel=None):
    """What the end of a game shows: the score, a new record, and the ways on, by mode."""
    body = [
        label("GameOver", rect((0.08, 0.8), (0.92, 0.94)), 96),
        label("NewRecord", rect((0.08, 0.8), (0.92, 0.94)), 96, [0.85, 0.45, 0.1, 1], active=False),
        group("GOInf", [
            label("OverScore", rect((0.1, 0.56), (0.9, 0.76)), 130, [0.85, 0.45, 0.1, 1], value="0"),
            text_button("Close=%sRestart" % prefix, row(0, 2, 0.5), YELLOW, "Restart_Text", "Restarted", None,
                        "icon_restart"),
            text_button("Close=%sMenu" % prefix, row(1, 2, 0.5), RED, "Exit_Text", "BackNotSave", None,
                        "icon_back")]),
        group("GOLvl", [
            note("Description10_Text", rect((0.1, 0.56), (0.9, 0.76))),
            text_button("Close=%sReset" % prefix, row(0, 2, 0.5), YELLOW, "Restart_Text", "BackIdslvl", None,
                        "icon_restart"),
            text_button("Close=%sLvl" % prefix, row(1, 2, 0.5), RED, "Exit_Text", "BackIdslvl", None,
                        "icon_back")], active=False),
    ]
    if cancel:
        body.append(close_icon(cancel, "CloseTwo", "GameOver"))
    return body


def no_chance():
    return anim_panel("NoChance", result_body("NoChance"), badge="heart")


def game_over():
    return minor_panel("GameOver", result_body("GameOver", "GameOverNo"), badge="heart")


def win():
    return anim_panel("Win", [
        title("Winner_Text"),
        text_button("Close=Win", row(0, 1, 0.28, 0.1), GREEN, "Continue_Text", "BackWin", None, "icon_play"),
    ], badge="star", children=[display.win_overlay()])


def heart():
    # Buying shows its price; Play (with a heart to play) and Exit share the bottom row in a game.
    buy = button("BuyHeart", rect((0.1, 0.27), (0.9, 0.43)), GREEN, [
        icon("heart", rect((0.05, 0.15), (0.2, 0.85))),
        label("Buy_Text", rect((0.22, 0.1), (0.62, 0.9)), 60, WHITE),
        icon("coin", rect((0.64, 0.2), (0.76, 0.8))),
        label("HeartPrice", rect((0.77, 0.1), (0.95, 0.9)), 60, WHITE, value="5"),
    ], "BuyHeart")
    return anim_panel("Heart", [
        title("Title26_Text", 84),
        label("Hearts_Text", rect((0.08, 0.8), (0.92, 0.94)), 84, active=False),
        note("Description7_Text", rect((0.1, 0.64), (0.9, 0.8)), 44),
        label("TimeHeart_Text", rect((0.1, 0.48), (0.9, 0.62)), 52),
        buy,
        text_button("HeartPlay", rect((0.1, 0.08), (0.485, 0.24)), BLUE, "Play_Text", "CloseTwo", "HeartPlay",
                    "icon_play"),
        text_button("Close=NoHeartMenu", rect((0.515, 0.08), (0.9, 0.24)), RED, "Exit_Text", "BackIdslvl", None,
                    "icon_back", active=False),
        close_icon("Close=Heart"),
    ], badge="heart")


def shop():
    return shop_panel("Shop")


def second_shop():
    return shop_panel("2Shop")


def everyday():
    return anim_panel("Everyday", [
        title("Everyday_Text"),
        progress.everyday_days(),
        label("TimeNextReward_Text", rect((0.1, 0.23), (0.9, 0.33)), 48, active=False),
        text_button("RewardEveryday_Bttn", row(0, 1, 0.22, 0.08), GREEN, "GetanAward_Text", "RewardEveryDay", None,
                    "coin"),
        text_button("VideoRewardEveryday_Bttn", row(0, 1, 0.22, 0.08), BLUE, "GetanAward_Text", "RRRR", 1,
                    "icon_video", active=False),
        close_icon("Close=Everyday"),
    ], badge="icon_calendar")


def goal_words(r):
    """The level's goals in words, one a line, under their pictures."""
    return note("GoalWords", r, 44)


def level_info_game():
    return anim_panel("LvlInfoGame", [
        title("LevelNow_Info", 84),
        label("LevelMove_Text", rect((0.1, 0.66), (0.9, 0.78)), 56),
        levels.goal_grid("LvlTaskInGamePanel", rect((0.08, 0.5), (0.92, 0.66))),
        goal_words(rect((0.08, 0.36), (0.92, 0.5))),
        text_button("Play_Close=LvlInfoGame", row(0, 2, 0.34), GREEN, "Play_Text", None, None, "icon_play"),
        text_button("Close=LvlInfoGameBooster", row(1, 2, 0.34), ORANGE, "Booster_Text", "Boost", None, "icon_gift"),
    ], badge="star")


def play_level_info():
    return anim_panel("PlayLvlInfo", [
        title("LevelTargetTask_Text", 84),
        levels.goal_grid("LvlTaskInGamePanel", rect((0.08, 0.48), (0.92, 0.78))),
        goal_words(rect((0.08, 0.3), (0.92, 0.48))),
        text_button("Close=PlayLvlInfo", row(0, 1, 0.26, 0.1), GREEN, "Continue_Text", None, None, "icon_play"),
    ], badge="icon_tasks")


def arcade_level_info():
    return anim_panel("Arcade_Lvl_Info", [
        title("LevelNow_Arcade", 84),
        label("LevelTargetTask_Text", rect((0.1, 0.66), (0.9, 0.78)), 56),
        levels.goal_grid("LvlTaskPanel", rect((0.08, 0.46), (0.92, 0.66))),
        goal_words(rect((0.08, 0.3), (0.92, 0.46))),
        # The level's board is built (one heart spent) before the screen changes.
        text_button("Close=Arcade_Lvl_Play", row(0, 1, 0.28, 0.1), GREEN, "Play_Text", "NewRestartLvl", None,
                    "icon_play"),
        close_icon("Close=Arcade_Lvl_Info"),
    ], badge="star")


def setting():
    return anim_panel("Setting", settings.setting_body() + [close_icon("Close=Setting")], badge="icon_settings")


def tutorials():
    return minor_panel("Tutorials", [
        title("Tutorial_Text", 80),
        note("Description19_Text", rect((0.1, 0.45), (0.9, 0.75))),
        text_button("TutorialReplay", row(0, 1, 0.38), GREEN, "Play_Text", "ReplayLesson", None, "icon_play"),
        close_icon("TutorialsNo", "CloseTwo", "Tutorials"),
    ], badge="icon_play")


def tasks():
    return anim_panel("Tasks", [
        title("Tasks_Text"),
        *progress.tasks_body(),
        close_icon("Close=Tasks"),
    ], badge="icon_tasks")


def notice():
    """The short notice over every screen and panel: a line of white on a dark slab, in the column's
    middle whatever the window's width; it takes no taps."""
    return ui("Notice", rect((0.5, 0.05), (0.5, 0.15), (-480, 0), (480, 0)),
              [image("UI/button", [0.1, 0.09, 0.16, 0.94], raycast=False)],
              [label("NoticeLine", rect((0.06, 0.1), (0.94, 0.9)), 46, WHITE)], active=False)


def black(name):
    return ui(name, rect(), [image(None, [0.02, 0.02, 0.06, 0])], active=False)


def all_panels():
    return [pause(), chance(), no_chance(), win(), heart(), shop(), second_shop(), everyday(), level_info_game(),
            play_level_info(), arcade_level_info(), online.record_level_info(), setting(), tasks(), online.google_services(),
            restart(), exit_level(), game_over(), tutorials(), online.services_status(), online.link_device()]
