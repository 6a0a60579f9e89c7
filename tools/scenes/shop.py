"""The two shop panels: "Shop" on the board and "2Shop" in the main menu, built alike.

The menu walks the pages by name and position:

    window "Button"
      Body/Content/Panel      the heading, the pages and the close button
        Items_Panel, Coins_Panel, Skins_Panel   (tag "ShopPanel"; first child: the content)
      ShopTabs, ShopCoins     (shown with the Panel once the window is open)

The skins page's content holds a note first, then rows of up to three entries; skin 3 (r - 1) + p
sits at position p of row r. An entry holds its look (the preview, then the in-use mark) and its
state (the not-owned part with the price or best score, then the owned part).
"""
import json
import os

from menus import GREEN
from widgets import WHITE, Align, anim_panel, button, icon, icon_button, image, label, note, rect, text_button, ui

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
RED = [0.9, 0.4, 0.4, 1]
GOLD = [1, 0.86, 0.45, 1]
SLAB = [0.16, 0.15, 0.24, 0.92]  # dark enough for white texts on every theme

# The item packs, as the shop sells them (ui/shop_data.h): item, its icon, colour and name text.
ITEMS = (("Cancel", "icon_undo", [0.55, 0.6, 0.95, 1], "Title9_Text"),
         ("Del", "icon_delete", [0.95, 0.45, 0.45, 1], "Title10_Text"),
         ("Swap", "icon_swap", [0.95, 0.7, 0.3, 1], "Title11_Text"),
         ("UP", "icon_levelup", [0.45, 0.8, 0.5, 1], "Title12_Text"))
PACKS = {"Del": ((1, 5), (21, 100), (111, 500)), "Swap": ((1, 7), (15, 100), (79, 500)),
         "UP": ((1, 1), (105, 100), (555, 500)), "Cancel": ((1, 3), (35, 100), (185, 500))}
# Tab colours dark enough for white labels, so that the darker tint of the tabs not open only
# adds contrast.
PAGES = (("Items", "icon_levelup", [0.2, 0.36, 0.78, 1]), ("Coins", "coin", [0.66, 0.3, 0.06, 1]),
         ("Skins", "icon_look_colour", [0.44, 0.27, 0.7, 1]))
PAGE_TITLES = {"Items": "Title6_Text", "Coins": "Title7_Text", "Skins": "Title8_Text"}
COIN, START, SCORE = 0, 1, 2


def price_list():
    with open(os.path.join(DATA, "Price.json"), encoding="utf-8") as f:
        return json.load(f)["skins"]


def cost(r, sprite, value, name):
    """An icon and a number: a price in coins or a best score."""
    return ui(name, r, [], [
        ui("CostIcon", rect((0.08, 0.1), (0.3, 0.9)), [image("UI/" + sprite, raycast=False, preserveAspect=True)]),
        label(name + "Value", rect((0.32, 0), (0.95, 1)), 44, WHITE, Align.MIDDLE_LEFT, value=str(value))])


# ---- the items page ---------------------------------------------------------------------------

def pack_button(item, k, count, price):
    name = "Item_%s%d" % (item, k + 1)
    x0 = 0.27 + k * 0.245
    return button(name, rect((x0, 0.08), (x0 + 0.23, 0.92)), SLAB, [
        label("PackCount", rect((0.05, 0.5), (0.95, 0.95)), 54, WHITE, value="\u00d7%d" % count),
        cost(rect((0.05, 0.06), (0.95, 0.48)), "coin", price, "PackPrice")], "BuyItem", name)


def item_row(k, item, sprite, color, title_key):
    top = 0.99 - k * 0.25
    badge = ui("Count", rect((0.55, 0.5), (1.0, 1.0)), [image("UI/badge", raycast=False)],
               [label("Item_" + item + "_Text", rect((0.1, 0.1), (0.9, 0.9)), 40, WHITE)])
    owned = ui("Owned", rect((0, 0.3), (0.25, 1)), [], [
        ui("ItemIcon", rect((0.2, 0), (0.8, 1)), [image("UI/panel", color, raycast=False, preserveAspect=True)],
           [icon(sprite, rect((0.18, 0.18), (0.82, 0.82))), badge])])
    return ui("Row" + item, rect((0, top - 0.23), (1, top)), [], [
        owned,
        label(title_key, rect((0, 0), (0.25, 0.3)), 34, WHITE),
    ] + [pack_button(item, p, c, v) for p, (c, v) in enumerate(PACKS[item])])


def items_page():
    return [item_row(k, *it) for k, it in enumerate(ITEMS)]


# ---- the coins page ---------------------------------------------------------------------------

def coins_page():
    return [
        ui("Balance", rect((0.3, 0.82), (0.7, 0.98)), [image("UI/button", SLAB, raycast=False)], [
            ui("BalanceIcon", rect((0.06, 0.12), (0.3, 0.88)), [image("UI/coin", raycast=False, preserveAspect=True)]),
            label("MyCoin", rect((0.32, 0.05), (0.94, 0.95)), 72, WHITE)]),
        ui("Ways", rect((0.02, 0.3), (0.98, 0.79)), [image(None, SLAB, raycast=False)], [
            label("CoinWays_Text", rect((0.04, 0.04), (0.96, 0.96)), 40, WHITE, Align.MIDDLE_LEFT)]),
        # A coin video: the advert behaviour plays it, and its action selects the coin reward.
        text_button("Coin_Video_Bttn", rect((0.18, 0.08), (0.82, 0.24)), RED, "Title25_Text", "RRRR", 0,
                    icon_sprite="icon_video"),
        label("Description16_Text", rect((0.05, 0), (0.95, 0.08)), 34, WHITE),
        # The count of videos between games toward their coin ("3/10").
        ui("VideoCoinRow", rect((0.02, 0.245), (0.98, 0.295)), [], [
            label("Description26_Text", rect((0.04, 0), (0.8, 1)), 40, WHITE, Align.MIDDLE_LEFT),
            label("VideoCoin", rect((0.8, 0), (0.96, 1)), 44, GOLD, Align.MIDDLE_RIGHT)]),
    ]


# ---- the skins page ---------------------------------------------------------------------------

def skin_entry(n, skin, p):
    if skin["WhatPay"] == SCORE:
        price = cost(rect((0.1, 0), (0.9, 1)), "icon_trophy", skin["Price"], "SkinPrice")
    else:
        price = cost(rect((0.15, 0), (0.85, 1)), "coin", skin["Price"], "SkinPrice")
    look = ui("Look", rect((0.03, 0.4), (0.97, 0.97)), [], [
        ui("Preview", rect(), [image("Skins/%d/Preview" % n, raycast=False, preserveAspect=True)]),
        ui("InUse", rect((0.76, 0.55), (1.0, 1.0)), [image("UI/badge", GREEN, raycast=False, preserveAspect=True)],
           [icon("icon_check", rect((0.18, 0.18), (0.82, 0.82)))], active=False)])
    state = ui("State", rect((0, 0.02), (1, 0.22)), [], [
        ui("NotOwned", rect(), [], [price]),
        ui("Owned", rect(), [], [label("SkinU%d_Text" % n, rect(), 36, GOLD)], active=False)])
    x0 = p * 0.34
    return button("Skin%d" % n, rect((x0, 0), (x0 + 0.32, 1)), SLAB, [
        look, state, label("SkinName%d_Text" % n, rect((0.03, 0.22), (0.97, 0.4)), 36, WHITE)],
        "UseBuySkin", n)


def skins_page():
    skins = price_list()
    rows = (len(skins) + 2) // 3
    kids = [note("Description18_Text", rect((0, 0.83), (1, 1)), 40)]
    h = 0.83 / rows
    for r in range(rows):
        entries = [skin_entry(n, skins[n], n - 3 * r) for n in range(3 * r, min(3 * r + 3, len(skins)))]
        top = 0.83 - r * h
        kids.append(ui("Row%d" % (r + 1), rect((0, top - h + 0.01), (1, top - 0.01)), [], entries))
    return kids


# ---- the panels -------------------------------------------------------------------------------

def page(name, children):
    content = ui("Content", rect(), [], children)
    return ui(name + "_Panel", rect((0.04, 0.03), (0.96, 0.715)), [], [content],
              active=(name == "Items"), tag="ShopPanel")


def tabs():
    kids = []
    for k, (name, sprite, color) in enumerate(PAGES):
        x0 = k / 3
        tab = text_button(name + "_Bttn", rect((x0 + 0.01, 0), (x0 + 1 / 3 - 0.01, 1)), color,
                          PAGE_TITLES[name], "OpenShopPanel", name, sprite)
        # The open tab cannot be pressed: it shows in full colour, the others a little darker.
        # One word a tab, never broken (the menu gives the three labels one size).
        tab["children"][1]["components"][0]["wrap"] = False
        tab["components"][1].update({"normalColor": [0.5, 0.5, 0.56, 1], "pressedColor": [0.38, 0.38, 0.42, 1],
                                     "disabledColor": [1, 1, 1, 1]})
        kids.append(tab)
    return ui("ShopTabs", rect((0.04, 0.735), (0.96, 0.825)), [], kids, active=False)


def window_extras():
    """The window's second and third children: the tabs and the coin balance."""
    return [tabs(),
            ui("ShopCoins", rect((0.56, 0.885), (0.82, 0.955)), [image("UI/button", SLAB, raycast=False)], [
                ui("CoinIcon", rect((0.05, 0.1), (0.3, 0.9)), [image("UI/coin", raycast=False, preserveAspect=True)]),
                label("MyCoin", rect((0.32, 0.05), (0.94, 0.95)), 52, WHITE)], active=False)]


def body(close_name):
    pages = [page("Items", items_page()), page("Coins", coins_page()), page("Skins", skins_page())]
    close = icon_button(close_name, rect((0.84, 0.87), (0.96, 0.97)), RED, "icon_close")
    # The heading sits on the window's frame, where the texts' inks are chosen against it.
    return [label("Shop_Text", rect((0.17, 0.87), (0.55, 0.97)), 80)] + pages + [close]


def shop_panel(name):
    return anim_panel(name, body("Close=" + name), extra=window_extras(), badge="icon_shop")
