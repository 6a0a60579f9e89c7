#!/usr/bin/env python3
"""Writes the main scene data/scenes/1.json from the modules in tools/scenes/.

The scene is data; these modules keep its many anchored rectangles and the panel skeletons that the
menu walks consistent. Run it after changing the layout:

It also writes the templates that the menu copies into the scene (data/templates/, levels.TEMPLATES).

    python3 tools/make_scenes.py           # writes the scene
    python3 tools/make_scenes.py --check   # fails when the committed scene differs from what it writes
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "scenes"))

import levels  # noqa: E402
import main_scene  # noqa: E402
from emit import write_or_check  # noqa: E402

OUT = os.path.join(HERE, "..", "data", "scenes", "1.json")


def compact(v, depth=0):
    """JSON with small lists and records on one line, so that the file reads as an outline."""
    flat = json.dumps(v, ensure_ascii=False)
    if not isinstance(v, (dict, list)) or (len(flat) <= 110 and "children" not in flat):
        return flat
    pad, inner = " " * depth, " " * (depth + 1)
    if isinstance(v, list):
        return "[\n" + ",\n".join(inner + compact(x, depth + 1) for x in v) + "\n" + pad + "]"
    items = [inner + json.dumps(k, ensure_ascii=False) + ": " + compact(x, depth + 1) for k, x in v.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def render():
    return compact(main_scene.scene()) + "\n"


def main(argv):
    failed = write_or_check(OUT, render(), argv, "tools/make_scenes.py")
    for name, make in levels.TEMPLATES.items():
        path = os.path.join(HERE, "..", "data", "templates", name + ".json")
        failed |= write_or_check(path, compact(make()) + "\n", argv, "tools/make_scenes.py")
    return failed


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
