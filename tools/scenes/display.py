"""The in-game display's scene parts: the reward layer with its two pop-ups, the win panel's star row
and count-up, and the pictures of every reward and booster.

The reward layer "BlackReward" is walked by position:
    BlackReward (the layer, faded like the darkening)
      Booster           shown while a booster is drawn
        Disc            the reward's colour
          Picture       the gift, then the booster drawn
      Item              shown while an item or coins pop up
        Card
          Amount
            AmountText  "+" and the amount
          Badge
            Disc        the reward's colour
              Picture   the reward's picture
"""
from widgets import WHITE, at, image, label, rect, ui

REWARDS = [  # name, picture, colour of its disc
    ("Coin", "UI/coin", [1, 0.86, 0.42, 1]),
    ("Item_Del", "UI/icon_delete", [0.95, 0.45, 0.45, 1]),
    ("Item_Swap", "UI/icon_swap", [0.95, 0.7, 0.3, 1]),
    ("Item_UP", "UI/icon_levelup", [0.45, 0.8, 0.5, 1]),
    ("Item_Cancel", "UI/icon_undo", [0.55, 0.6, 0.95, 1]),
    ("Item_Booster", "UI/icon_gift", [0.62, 0.45, 0.85, 1]),
    ("Heart", "UI/heart", [1, 0.75, 0.8, 1]),
    ("Key", "UI/key", [0.98, 0.85, 0.5, 1]),
]
BOOSTERS = [("LevelUp", "UI/icon_levelup"), ("Plus", "UI/icon_plus"), ("Merger", "UI/icon_merger"),
            ("Random", "UI/icon_dice")]


def menu_fields():
    """The reward and booster lists as "Name=sprite=r,g,b,a" and "Name=sprite" entries."""
    return {"boxRewards": ["%s=%s=%s" % (n, s, ",".join(str(v) for v in c)) for n, s, c in REWARDS],
            "boosters": ["%s=%s" % (n, s) for n, s in BOOSTERS]}


def disc(size_px):
    return ui("Disc", at(0.5, 0.5, size_px / 1080, size_px / 1920), [image("UI/disc", WHITE, raycast=False)], [
        ui("Picture", rect((0.18, 0.18), (0.82, 0.82)), [image("UI/icon_gift", raycast=False, preserveAspect=True)])])


def reward_layer():
    booster = ui("Booster", rect(), [], [disc(420)], active=False)
    card = ui("Card", rect(), [], [
        ui("Amount", at(0.5, 0.36, 0.6, 0.08), [], [label("AmountText", rect(), 140, WHITE, value="+1")]),
        ui("Badge", rect(), [], [disc(380)])])
    item = ui("Item", rect(), [], [ui("Caption", rect()), card], active=False)
    return ui("BlackReward", rect(), [image(None, [0.02, 0.02, 0.06, 0])], [booster, item], active=False)


def win_overlay():
    """The win panel's second child: the star row and the counted score, over its window."""
    stars = ui("StarsInGame", at(0.5, 0.6, 0.62, 0.09),
               [{"type": "GridLayout", "cellSize": [190, 190], "spacing": [24, 0], "columns": 3, "centered": True}],
               [ui("Star%d" % k, rect(), [image("UI/star_empty", raycast=False, preserveAspect=True)],
                   [ui("On", rect(), [image("UI/star", raycast=False, preserveAspect=True)], active=False)])
                for k in range(3)])
    score = ui("ScoreBox", at(0.5, 0.47, 0.5, 0.07), [image("UI/button", [0.16, 0.13, 0.22, 0.9], raycast=False)],
               [label("WinScore", rect((0.05, 0.05), (0.95, 0.95)), 100, WHITE, value="0")])
    return ui("WinPanel", rect(), [], [stars, score], active=False)
