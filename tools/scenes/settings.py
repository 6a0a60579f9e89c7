"""The settings panel's body, the icon lists of its buttons, the night stars and the music source.

A settings button follows the shape the menu walks: the button (a clear hit area) holds "Color",
the slab that the looks colour, whose first child is the icon the menu swaps."""
import random

from widgets import WHITE, action, image, label, rect, row, title, ui

SLAB = [0.4, 0.4, 0.4, 1]
BLUE = [0.25, 0.42, 0.85, 1]
DARK = [0.16, 0.17, 0.26, 1]
THEMES = ("Morning", "Day", "Evening", "Dusk", "Night")


def setting_button(name, r, key, sprite, call, arg=None, color=SLAB):
    parts = [ui("Icon", rect((0.04, 0.12), (0.2, 0.88)), [image("UI/" + sprite, raycast=False, preserveAspect=True)])]
    if name == "Sound":  # its state in words at the right end, not only in the icon
        parts += [label(key, rect((0.23, 0.1), (0.7, 0.9)), 60, WHITE),
                  label("SoundState", rect((0.72, 0.1), (0.95, 0.9)), 52, WHITE)]
    else:
        parts.append(label(key, rect((0.23, 0.1), (0.95, 0.9)), 60, WHITE))
    slab = ui("Color", rect(), [image("UI/button", color, raycast=False)], parts)
    comps = [image(None, [1, 1, 1, 0]), {"type": "Button"}, action(call, arg)]
    return ui(name, r, comps, [slab])


def setting_body():
    # The first three and "Tutorials" take the looks' colours; the others keep their own.
    rows = [("Sound", "Title13_Text", "icon_sound_on", "SndOnOff", None, SLAB),
            ("BlackOnOff", "Title14_Text", "icon_theme_morning", "BlckOnOff", None, SLAB),
            ("MinimalismOnOff", "Title15_Text", "icon_look_colour", "MinimalismOnOff", None, SLAB),
            ("SwitchLanguage", "Title16_Text", "icon_settings", "SwitchLanguage", None, BLUE),
            ("Tutorials", "Tutorial_Text", "icon_play", "OpenTwo", "Tutorials", SLAB),
            ("Url", "Title20_Text", "icon_privacy", "Url", None, DARK)]
    return [title("Setting_Text")] + [setting_button(n, row(k, len(rows), 0.76, 0.06), key, s, call, arg, c)
                                      for k, (n, key, s, call, arg, c) in enumerate(rows)]


def menu_fields():
    """The icon lists of the settings buttons, as "Name=sprite" entries."""
    return {"sounds": ["On=UI/icon_sound_on", "Off=UI/icon_sound_off"],
            "darks": ["%s=UI/icon_theme_%s" % (t, t.lower()) for t in THEMES],
            "minis": ["On=UI/icon_look_plain", "Off=UI/icon_look_colour"],
            "privacyUrl": "privacy.html"}


def music():
    """The background music on the game manager's object; the menu fades it in and out."""
    return {"type": "AudioSource", "clip": "Audio/music", "loop": True, "volume": 0}


def night_stars():
    """Where the menu lays out the night stars (MenuStars), shown with the dusk and night themes."""
    return {"name": "Stars", "components": [], "children": []}  # the menu hides it at start


def night_star():
    """One star of the night field: the menu places and sizes each copy."""
    return {"name": "NightStar", "components": [
        {"type": "SpriteRenderer", "sprite": "UI/disc", "color": [1, 1, 0.9, 0.8], "sortingOrder": -50}]}
