"""Shared widgets of the scene generator: rectangles, images, texts, buttons and panel skeletons.

Every object is a plain dict in the engine's scene format (engine/scene_loader.h). A panel's shape is
fixed, because the menu code walks it by position and name:

    panel (tag "AnimPanel")                       minor:   panel (tag "AnimPanel")
      Button (the window)                                    Indent
        Body                                                   Button (the window) ...
          Content                                            [second child shown while open]
            Drop    (nine ornaments, the drop shadow)
            Frame   (nine ornaments)
            Panel   (texts and buttons; hidden while the window moves)
            Badge   (the small element in the upper left corner)
"""
from enum import IntEnum

INK = [0.16, 0.13, 0.22, 1]
PAPER = [0.98, 0.95, 0.88, 1]
WHITE = [1, 1, 1, 1]
SHADE = [0.05, 0.04, 0.1, 0.28]
FULL = ((0, 0), (1, 1))


class Align(IntEnum):
    UPPER_LEFT = 0
    UPPER_CENTER = 1
    UPPER_RIGHT = 2
    MIDDLE_LEFT = 3
    MIDDLE_CENTER = 4
    MIDDLE_RIGHT = 5
    LOWER_LEFT = 6
    LOWER_CENTER = 7
    LOWER_RIGHT = 8


class Fill(IntEnum):
    HORIZONTAL = 0
    VERTICAL = 1
    RADIAL = 2


class ImageType(IntEnum):
    SIMPLE = 0
    FILLED = 1


def rect(amin=(0, 0), amax=(1, 1), omin=(0, 0), omax=(0, 0), pivot=(0.5, 0.5)):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "offsetMin": list(omin),
            "offsetMax": list(omax), "pivot": list(pivot)}


def ui(name, r=None, components=(), children=(), active=True, tag=""):
    r = dict(r or rect())
    shape = r.pop("shape", None)  # a rectangle that keeps its shape on a canvas of any shape
    components = list(components) + ([{"type": "AspectFitter", "aspect": shape}] if shape else [])
    o = {"name": name, "ui": True, "rect": r, "components": components, "children": list(children)}
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    return o


def image(sprite=None, color=WHITE, raycast=True, **extra):
    c = {"type": "Image", "color": list(color), "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(value="", size=64, color=INK, align=Align.MIDDLE_CENTER, auto=True, min_size=14):
    return {"type": "Text", "text": value, "autoSize": auto, "maxSize": size, "fontSize": size,
            "minSize": min_size, "color": list(color), "alignment": int(align)}


def label(name, r, size=64, color=INK, align=Align.MIDDLE_CENTER, value="", active=True):
    return ui(name, r, [text(value, size, color, align)], active=active)


def icon(sprite, r=None, color=WHITE, name="Icon"):
    return ui(name, r or rect((0.2, 0.2), (0.8, 0.8)),
              [image("UI/" + sprite, color, raycast=False, preserveAspect=True)])


def action(call, arg=None):
    a = {"type": "UiAction", "call": call}
    if arg is not None:
        a["arg"] = str(arg)
    return a


def button(name, r, color, children=(), call=None, arg=None, sprite="UI/button", active=True):
    """A clickable slab. Names with "Open"/"Close" are wired by the menu; `call` binds an action."""
    comps = [image(sprite, color), {"type": "Button"}]
    if call:
        comps.append(action(call, arg))
    return ui(name, r, comps, children, active=active)


def text_button(name, r, color, text_key, call=None, arg=None, icon_sprite=None, active=True):
    """A button with a localized label "<text_key>" and an optional icon on its left."""
    kids = []
    if icon_sprite:
        kids.append(icon(icon_sprite, rect((0.05, 0.15), (0.22, 0.85))))
        kids.append(label(text_key, rect((0.24, 0.1), (0.95, 0.9)), 60, WHITE))
    else:
        kids.append(label(text_key, rect((0.06, 0.1), (0.94, 0.9)), 60, WHITE))
    return button(name, r, color, kids, call, arg, active=active)


def icon_button(name, r, color, sprite, call=None, arg=None, children=(), active=True):
    return button(name, r, color, [icon(sprite, rect((0.2, 0.2), (0.8, 0.8)))] + list(children), call, arg,
                  sprite="UI/panel", active=active)


# ---- panel skeletons --------------------------------------------------------------------------

ORNAMENTS = {  # name -> sprite (None: a plain rectangle), closed anchors (t = 0.15)
    "в": None, "н": None, "л": None, "п": None,
    "вл": "UI/frame_tl", "вп": "UI/frame_tr", "нл": "UI/frame_bl", "нп": "UI/frame_br", "с": None,
}


def ornament_rect(name, t):
    u = 1 - t
    table = {"в": ((t, u), (u, 1)), "н": ((t, 0), (u, t)), "л": ((0, t), (t, u)), "п": ((u, t), (1, u)),
             "вл": ((0, u), (t, 1)), "вп": ((u, u), (1, 1)), "нл": ((0, 0), (t, t)), "нп": ((u, 0), (1, t)),
             "с": ((t, t), (u, u))}
    amin, amax = table[name]
    return rect(amin, amax)


def ornaments(group, color, shift=(0, 0)):
    """A group of the nine frame ornaments, laid out as the closed window has them."""
    kids = [ui(n, ornament_rect(n, 0.15), [image(s, color, raycast=(group == "Frame"))])
            for n, s in ORNAMENTS.items()]
    return ui(group, rect((0, 0), (1, 1), shift, shift), [], kids)


def badge_part(badge, badge_button=None):
    """The small element in the window's upper left corner: a picture, or with `badge_button`
    (name, call) a button that does what its picture says."""
    if not badge_button:
        return ui("Badge", rect((0.2, 0.2), (0.8, 0.8)), [image("UI/" + badge, WHITE, raycast=False, preserveAspect=True)])
    name, call = badge_button
    return ui(name, rect((0.2, 0.2), (0.8, 0.8)),
              [image("UI/" + badge, WHITE, preserveAspect=True), {"type": "Button"}, action(call)])


def window(body, color=PAPER, badge="star", extra=(), badge_button=None):
    """The window "Button": it starts collapsed (its anchors are moved by the animations)."""
    content = ui("Content", rect(), [], [
        ornaments("Drop", SHADE, (10, -14)),
        ornaments("Frame", color),
        ui("Panel", rect(), [], list(body), active=False),  # shown once the window is open
        badge_part(badge, badge_button),
    ])
    return ui("Button", rect((0.5, 0.5), (0.5, 0.5)), [], [ui("Body", rect((0.03, 0.03), (0.97, 0.97)), [], [content])] + list(extra),
              active=False)


def anim_panel(name, body, color=PAPER, badge="star", extra=(), children=(), badge_button=None):
    """A panel over the whole screen: its window grows out of the button "Open=<name>"."""
    return ui(name, rect(), [], [window(body, color, badge, extra, badge_button)] + list(children),
              tag="AnimPanel")


def minor_panel(name, body, color=PAPER, badge="star", shown_while_open=None):
    """A small panel over another one: its window grows out of the button named "<name>"."""
    kids = [ui("Indent", rect(), [], [window(body, color, badge)])]
    if shown_while_open:
        kids.append(dict(shown_while_open, active=False))
    return ui(name, rect(), [], kids, tag="AnimPanel")


def title(key, size=96):
    return label(key, rect((0.08, 0.8), (0.92, 0.94)), size)


def note(key, r=None, size=56, value=""):
    return label(key, r or rect((0.1, 0.58), (0.9, 0.78)), size, [0.35, 0.3, 0.45, 1], value=value)


def row(k, of, top=0.5, bottom=0.08, left=0.1, right=0.9, gap=0.03):
    """The rectangle of the k-th of `of` stacked buttons between top and bottom."""
    h = (top - bottom - gap * (of - 1)) / of
    y1 = top - k * (h + gap)
    return rect((left, y1 - h), (right, y1))


def at(cx, cy, w, h):
    """Anchors of a box centred at (cx, cy) in fractions of the parent (canvas units / 1080 x 1920)."""
    return rect((cx - w / 2, cy - h / 2), (cx + w / 2, cy + h / 2))


def square_at(cx, cy, px, parent=(1080, 1920)):
    """A square of px reference pixels centred at (cx, cy), as anchors of a full-screen parent; on a
    screen shorter than the reference it stays square, as tall as its anchors allow."""
    return dict(at(cx, cy, px / parent[0], px / parent[1]), shape=1)
