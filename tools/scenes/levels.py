"""The level lists' page strips and the templates that the menu copies into them and into the goal
displays.

A page strip holds its pages as children; the menu (PnlGrid) makes 25 level buttons on every page but
the last, which closes the strip. A level button is walked by position (its first child's children):

    LvlBttn (Image, Button)
      Face
        Number    the level, shown while an arcade level is open
        Stars     three star images, shown while an arcade level is open
        Lock      shown while the level is locked
        Number2   the level, shown while a record level is open

A goal entry (information panel "TaskLvl", board "TargetTaskLv") has one image and one text: the
picture of the piece aimed at and the count (or the progress, "LevelTask" + i).
"""
import json
import math
import os

import settings
from widgets import WHITE, Align, icon, image, label, rect, ui

HERE = os.path.dirname(os.path.abspath(__file__))
PER_PAGE = 25
MIN_ARCADE_PAGES = 4  # the strip is never shorter, closing page included
DIFFICULTY_LEVELS = 10  # the record list: one button per difficulty level of Infinity

ARCADE = [0.95, 0.6, 0.3, 1]
RECORD = [0.38, 0.55, 0.92, 1]


def arcade_levels():
    """The arcade levels of the table (its entry 0 is the Infinity board's)."""
    with open(os.path.join(HERE, "..", "..", "data", "Adven.json"), encoding="utf-8") as f:
        return len(json.load(f)["levels"]) - 1


def pages_for(levels, least=2):
    """Pages of buttons enough for every level, and the closing page."""
    return max(least, math.ceil(levels / PER_PAGE) + 1)


ARCADE_PAGES = pages_for(arcade_levels(), MIN_ARCADE_PAGES)
RECORD_PAGES = pages_for(DIFFICULTY_LEVELS)


def page(k):
    # The menu sets the grid's cells and spacing from the canvas, and the page's place in the strip.
    return ui("Page%d" % k, rect((0, 0), (0, 1)),
              [{"type": "GridLayout", "cellSize": [138, 138], "spacing": [19, 19], "columns": 5, "centered": True}])


def closing_page(k):
    return ui("Page%d" % k, rect((0, 0), (0, 1)), [], [
        ui("Closing", rect(), [], [
            icon("star", rect((0.36, 0.5), (0.64, 0.66)), name="ClosingStar"),
            label("ComingSoon_Text", rect((0.1, 0.36), (0.9, 0.48)), 72, WHITE)])])


def strip(name, count):
    """The page strip: `count` pages, the last one closing it."""
    return ui(name, rect((0, 0.18), (1, 0.8)), [], [page(k) for k in range(count - 1)] + [closing_page(count - 1)])


def star_count(r):
    """The stars earned over the arcade list: "AmountStars" shows earned / possible."""
    return ui("StarCount", r, [image("UI/button", [0.16, 0.13, 0.22, 0.9], raycast=False)], [
        icon("star", rect((0.04, 0.1), (0.26, 0.9)), name="StarIcon"),
        label("AmountStars_Text", rect((0.28, 0.1), (0.96, 0.9)), 56, WHITE)])


def level_button():
    star_row = [ui("Star%d" % k, rect((0.02 + k * 0.32, 0), (0.3 + k * 0.32, 1)),
                   [image("UI/star_empty", raycast=False, preserveAspect=True)]) for k in range(3)]
    face = ui("Face", rect(), [], [
        label("Number", rect((0.05, 0.38), (0.95, 0.96)), 64, WHITE, active=False),
        ui("Stars", rect((0.08, 0.08), (0.92, 0.38)), [], star_row, active=False),
        dict(icon("icon_lock", rect((0.24, 0.24), (0.76, 0.76)), [1, 1, 1, 0.9], name="Lock"), active=False),
        label("Number2", rect((0.06, 0.1), (0.94, 0.9)), 72, WHITE, active=False),
    ])
    return ui("LvlBttn", rect(), [image("UI/panel", ARCADE), {"type": "Button"}], [face])


def goal_grid(name, r, cell=(216, 108)):
    """Where goal entries go: the menu sets the cells for the canvas."""
    return ui(name, r, [{"type": "GridLayout", "cellSize": list(cell), "spacing": [0, 0], "columns": 3,
                         "centered": True}])


def goal_entry(name, text_size):
    """A goal: the piece's picture and its count or progress beside it."""
    return ui(name, rect(), [], [
        ui("Picture", rect((0, 0.05), (0.45, 0.95)), [image(None, raycast=False, preserveAspect=True)]),
        label("Count", rect((0.47, 0), (1, 1)), text_size, WHITE, Align.MIDDLE_LEFT, value="0")])


TEMPLATES = {"LvlButton": level_button, "NightStar": settings.night_star, "TaskLvl": lambda: goal_entry("Goal", 54),
             "TargetTaskLv": lambda: goal_entry("GoalProgress", 54)}


def menu_fields():
    return {"LvlBttnPrefab": "LvlButton", "star": "UI/star", "NightStar": "NightStar", "TaskLvlPrefab": "TaskLvl",
            "TargetTaskLvPrefab": "TargetTaskLv"}
