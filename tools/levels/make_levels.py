#!/usr/bin/env python3
"""Writes data/Adven.json, the arcade levels, from the design below, and tools/levels/plan.json,
the planned first-try win rate of every level for the goal-seeking player.

The first levels teach one thing each: the goals on a plain board, a layout, then every kind of
special cell on a level of its own with a goal it bears on, two goals at once. After them come the
kinds again one by one, the layouts, and mixes with harder goals, along a curve that falls from
about 95 % to about 60 %, a harder level every sixth and an easier one after it. Move limits and
star thresholds written here are starting values: tools/levels/run sets both from the games of the
goal-seeking player on the tuning seeds.

Cells are named "Tile" + (column - 1) * 7 + (row - 1), columns and rows 1 to 7 from the bottom left.
"""
import json
import math
import os
import sys

STANDART, RANDOM, UP, DOWN, TELEPORT, NULL, DELETE, SBOR, LOCK = range(9)
MERGE, COLLECT = 0, 1
ALL = 0

# Layouts of data/LevelGridCreat.json.
FROM_ABOVE, SIDEWAYS, HALVES, PINWHEEL, ALTERNATE, FROM_BELOW, OUTWARD = range(7)


def tile(c, r):
    return "Tile%d" % ((c - 1) * 7 + (r - 1))


def cell(kind, c, r, port=None, target=0, kolvo=0):
    return {"name": tile(c, r), "TypeTile": kind, "port": tile(*port) if port else "",
            "sbor": {"Targetlvl": target, "kolvo": kolvo}}


def cells(kind, places, **kw):
    return [cell(kind, c, r, **kw) for c, r in places]


def goal(kind, target, count):
    return {"typeADven": kind, "target_ADven": target, "Target": count, "Completed": False, "Progress": 0}


def merges(target, count):
    return goal(MERGE, target, count)


def collect(level, count):
    return goal(COLLECT, level, count)


def level(goals, layout=FROM_ABOVE, special=(), moves=30):
    return {"GridType": layout, "Tasks": list(goals), "MaxMove": moves, "Type_Tiles": list(special),
            "Stars": [{"Score": 100, "starm": False}, {"Score": 200, "starm": False}, {"Score": 300, "starm": False}],
            "Move": 0}


CENTRE = [(4, 4)]
DIAMOND = [(4, 2), (2, 4), (6, 4), (4, 6)]
CORNERS = [(2, 2), (6, 2), (2, 6), (6, 6)]
RING = [(3, 3), (5, 3), (3, 5), (5, 5), (4, 3), (4, 5)]


def curve_levels():
    L = []
    # The layouts: pieces come from other sides.
    L += [level([merges(4, 4)], SIDEWAYS), level([merges(4, 4)], HALVES),
          level([merges(5, 3)], ALTERNATE), level([merges(5, 3), merges(3, 6)], PINWHEEL)]
    # One kind of special cell at a time: one cell, then more, then on other layouts.
    for kind, goals in ((RANDOM, [[merges(4, 4)], [merges(4, 6)], [merges(5, 3)], [merges(5, 4)], [merges(6, 2)]]),
                        (UP, [[merges(4, 4)], [merges(5, 3)], [merges(5, 5)], [merges(6, 2)], [merges(7, 1)]]),
                        (DOWN, [[merges(4, 4)], [merges(4, 6)], [merges(5, 3)], [merges(5, 4)], [merges(6, 2)]])):
        places = [CENTRE, DIAMOND, DIAMOND + CENTRE, CORNERS + CENTRE, RING]
        layouts = [FROM_ABOVE, FROM_ABOVE, FROM_ABOVE, SIDEWAYS, HALVES]
        for g, p, lay in zip(goals, places, layouts):
            L.append(level(g, lay, cells(kind, p)))
    # Holes: pieces jump over them.
    L += [level([merges(4, 4)], FROM_ABOVE, cells(NULL, CENTRE)),
          level([merges(4, 5)], FROM_ABOVE, cells(NULL, DIAMOND)),
          level([merges(5, 3)], FROM_ABOVE, cells(NULL, [(1, 1), (7, 1), (1, 7), (7, 7), (4, 4)])),
          level([merges(5, 4)], SIDEWAYS, cells(NULL, [(3, 2), (3, 6), (5, 2), (5, 6)])),
          level([merges(6, 2)], HALVES, cells(NULL, [(2, 4), (4, 4), (6, 4)]))]
    # Teleports: a cell takes its pieces from a cell elsewhere.
    L += [level([merges(4, 4)], FROM_ABOVE, [cell(TELEPORT, 2, 2, port=(6, 6))]),
          level([merges(4, 6)], FROM_ABOVE, [cell(TELEPORT, 2, 2, port=(6, 6)), cell(TELEPORT, 6, 2, port=(2, 6))]),
          level([merges(5, 3)], FROM_ABOVE, [cell(TELEPORT, 1, 1, port=(7, 7)), cell(TELEPORT, 7, 1, port=(1, 7)),
                                             cell(TELEPORT, 4, 1, port=(4, 7))]),
          level([merges(5, 4)], SIDEWAYS, [cell(TELEPORT, 1, 4, port=(7, 4)), cell(TELEPORT, 1, 2, port=(7, 6))]),
          level([merges(6, 2)], FROM_ABOVE, [cell(TELEPORT, 3, 1, port=(3, 7)), cell(TELEPORT, 5, 1, port=(5, 7)),
                                             cell(NULL, 3, 4), cell(NULL, 5, 4)])]
    # Delete cells take the piece that rests on them.
    L += [level([merges(4, 4)], FROM_ABOVE, cells(DELETE, CENTRE)),
          level([merges(4, 5)], FROM_ABOVE, cells(DELETE, DIAMOND)),
          level([merges(5, 3)], FROM_ABOVE, cells(DELETE, CORNERS)),
          level([merges(5, 4)], SIDEWAYS, cells(DELETE, DIAMOND + CENTRE)),
          level([merges(6, 2)], PINWHEEL, cells(DELETE, CORNERS))]
    # Collectors and collect goals. A collector on the edge where new pieces come in takes one every
    # move; the goal counts those of its level.
    L += [level([collect(1, 4)], FROM_ABOVE, cells(SBOR, [(4, 7)], target=1)),
          level([collect(2, 6)], FROM_ABOVE, cells(SBOR, [(2, 7), (6, 7)], target=2)),
          level([collect(1, 5), collect(2, 5)], FROM_ABOVE, cells(SBOR, [(2, 7)], target=1) + cells(SBOR, [(6, 7)], target=2)),
          level([collect(2, 8)], FROM_ABOVE, cells(SBOR, [(3, 7), (5, 7)], target=2)),
          level([collect(2, 8), merges(4, 3)], SIDEWAYS, cells(SBOR, [(7, 3), (7, 5)], target=2)),
          level([collect(2, 10)], FROM_ABOVE, cells(SBOR, [(2, 7), (4, 7), (6, 7)], target=2))]
    # Locks: the cells below stay empty until the lock has taken its pieces.
    L += [level([merges(4, 4)], FROM_ABOVE, cells(LOCK, [(4, 5)], target=1, kolvo=2)),
          level([merges(4, 5)], FROM_ABOVE, cells(LOCK, [(2, 5), (6, 5)], target=2, kolvo=2)),
          level([merges(5, 3)], FROM_ABOVE, cells(LOCK, [(4, 4)], target=2, kolvo=4)),
          level([merges(5, 3)], FROM_ABOVE, cells(LOCK, [(2, 4), (4, 4), (6, 4)], target=1, kolvo=3)),
          level([merges(4, 6)], SIDEWAYS, cells(LOCK, [(4, 2), (4, 6)], target=2, kolvo=3)),
          level([merges(5, 4)], FROM_ABOVE, cells(LOCK, [(3, 5)], target=3, kolvo=2)),
          level([merges(5, 4), merges(3, 6)], HALVES, cells(LOCK, [(2, 5), (6, 3)], target=2, kolvo=3)),
          level([merges(6, 2)], FROM_ABOVE, cells(LOCK, [(4, 6)], target=3, kolvo=3))]
    # Two new layouts.
    L += [level([merges(4, 5)], FROM_BELOW), level([merges(5, 3)], OUTWARD),
          level([merges(5, 4)], FROM_BELOW, cells(UP, CENTRE)), level([merges(5, 4)], OUTWARD, cells(RANDOM, DIAMOND))]
    # Mixes: kinds met before, together, on every layout, with harder goals.
    mixes = [
        ([merges(5, 4)], FROM_ABOVE, cells(RANDOM, CORNERS) + cells(UP, CENTRE)),
        ([merges(5, 4)], SIDEWAYS, cells(DOWN, CORNERS) + cells(UP, DIAMOND)),
        ([merges(5, 5)], FROM_ABOVE, cells(NULL, DIAMOND) + cells(RANDOM, CENTRE)),
        ([merges(6, 2)], HALVES, cells(UP, CORNERS) + cells(DELETE, CENTRE)),
        ([collect(2, 8), merges(5, 2)], FROM_ABOVE, cells(SBOR, [(2, 7), (6, 7)], target=2) + cells(RANDOM, CENTRE)),
        ([merges(5, 5)], ALTERNATE, cells(UP, DIAMOND) + cells(NULL, CENTRE)),
        ([merges(6, 2), merges(4, 6)], FROM_ABOVE, cells(LOCK, [(4, 6)], target=2, kolvo=3) + cells(UP, CORNERS)),
        ([collect(2, 5)], PINWHEEL, cells(SBOR, [(2, 7), (7, 5)], target=2) + cells(UP, [(3, 5), (5, 3)])),
        ([merges(6, 3)], FROM_BELOW, cells(RANDOM, RING)),
        ([merges(5, 6)], OUTWARD, cells(DOWN, DIAMOND) + cells(UP, CORNERS)),
        ([merges(6, 2)], FROM_ABOVE, [cell(TELEPORT, 2, 1, port=(6, 7)), cell(TELEPORT, 6, 1, port=(2, 7))] + cells(UP, CENTRE)),
        ([merges(5, 5)], SIDEWAYS, cells(DELETE, CORNERS) + cells(RANDOM, DIAMOND)),
        ([collect(1, 6), collect(2, 6)], HALVES, cells(SBOR, [(4, 7)], target=1) + cells(SBOR, [(4, 1)], target=2) + cells(NULL, CENTRE)),
        ([merges(6, 3)], FROM_ABOVE, cells(LOCK, [(2, 5), (6, 5)], target=2, kolvo=2) + cells(RANDOM, CENTRE)),
        ([merges(7, 1)], ALTERNATE, cells(UP, RING)),
        ([collect(2, 6), merges(4, 4)], FROM_ABOVE, cells(SBOR, [(3, 7), (5, 7)], target=2) + cells(DELETE, [(4, 5)])),
        ([merges(6, 3)], SIDEWAYS, cells(UP, DIAMOND) + cells(DOWN, CORNERS)),
        ([merges(6, 2), merges(5, 3)], FROM_BELOW, cells(LOCK, [(4, 3)], target=2, kolvo=3) + cells(RANDOM, [(2, 5), (6, 5)])),
        ([merges(7, 1), merges(4, 6)], FROM_ABOVE, cells(NULL, [(1, 4), (7, 4)]) + cells(UP, CENTRE)),
        ([merges(6, 4)], OUTWARD, cells(RANDOM, CORNERS) + cells(UP, DIAMOND)),
        ([collect(2, 10), merges(6, 1)], HALVES, cells(SBOR, [(3, 7), (5, 1)], target=2) + cells(UP, [(4, 2)])),
        ([merges(6, 4)], FROM_ABOVE, [cell(TELEPORT, 1, 1, port=(7, 7)), cell(TELEPORT, 7, 1, port=(1, 7))] + cells(DELETE, CENTRE)),
        ([merges(7, 1), merges(5, 4)], SIDEWAYS, cells(LOCK, [(5, 4)], target=1, kolvo=3) + cells(UP, CORNERS)),
        ([merges(6, 4), merges(ALL, 30)], PINWHEEL, cells(RANDOM, DIAMOND)),
        ([collect(1, 6), merges(5, 3)], FROM_ABOVE, cells(SBOR, [(2, 7), (6, 7)], target=1) + cells(UP, [(2, 4), (6, 4)])),
        ([merges(7, 2)], FROM_BELOW, cells(UP, RING)),
        ([merges(6, 5)], ALTERNATE, cells(DOWN, DIAMOND) + cells(NULL, [(1, 1), (7, 7)])),
        ([merges(7, 1), merges(6, 3)], OUTWARD, cells(UP, DIAMOND) + cells(DELETE, CENTRE)),
        ([collect(2, 6), merges(6, 2)], SIDEWAYS, cells(SBOR, [(7, 2), (7, 6)], target=2) + cells(RANDOM, CENTRE)),
        ([merges(7, 2), merges(5, 5)], FROM_ABOVE, cells(LOCK, [(3, 6), (5, 6)], target=2, kolvo=3) + cells(UP, DIAMOND)),
        ([merges(8, 1)], HALVES, cells(UP, RING + CORNERS)),
        ([merges(7, 2)], PINWHEEL, [cell(TELEPORT, 1, 4, port=(7, 4))] + cells(UP, CORNERS) + cells(RANDOM, CENTRE)),
        ([merges(6, 6)], FROM_ABOVE, cells(DOWN, RING) + cells(UP, CORNERS)),
        ([collect(2, 6), merges(6, 2)], FROM_BELOW, cells(SBOR, [(3, 1), (5, 1)], target=2) + cells(UP, [(3, 3), (5, 3)])),
        ([merges(8, 1), merges(5, 6)], SIDEWAYS, cells(UP, DIAMOND + CENTRE) + cells(DELETE, CORNERS)),
        ([merges(7, 3)], OUTWARD, cells(UP, RING) + cells(NULL, CORNERS)),
        ([merges(8, 1), merges(6, 4)], FROM_ABOVE, cells(LOCK, [(4, 5)], target=3, kolvo=3) + cells(UP, DIAMOND) + cells(RANDOM, CORNERS)),
    ]
    L += [level(g, lay, sp) for g, lay, sp in mixes]
    return L


def teaching_levels():
    """One thing each, with the goal played where the new thing acts."""
    return [
        (level([merges(ALL, 8)]), "taps: any merge counts"),
        (level([merges(3, 5)]), "a goal of one level's pieces"),
        (level([merges(5, 3)]), "building up to a higher piece"),
        (level([merges(4, 5)], SIDEWAYS), "a layout: pieces come from the side"),
        (level([merges(5, 4)], FROM_ABOVE, cells(UP, [(3, 2), (4, 2), (5, 2)])),
         "up cells: a piece that comes to rest there rises, toward the goal's 5s"),
        (level([merges(4, 6)], FROM_ABOVE, cells(RANDOM, [(3, 3), (4, 3), (3, 4), (4, 4)])),
         "random cells: pieces of 2 to 4 that change every move, to be merged into 4s in time"),
        (level([merges(2, 12)], FROM_ABOVE, cells(DOWN, [(2, 2), (4, 2), (6, 2)])),
         "down cells: every piece on them sinks to 1, the 1s to pair into the goal's 2s"),
        (level([merges(4, 5)], FROM_ABOVE, cells(NULL, [(2, 4), (4, 4), (6, 4)])),
         "holes: pieces jump over them, and the board has gaps to merge around"),
        (level([merges(4, 5)], FROM_ABOVE, [cell(TELEPORT, 2, 1, port=(6, 7)), cell(TELEPORT, 6, 1, port=(2, 7))]),
         "teleports: a cell takes its pieces from a cell elsewhere"),
        (level([merges(4, 5)], FROM_ABOVE, cells(DELETE, [(3, 1), (5, 1)])),
         "delete cells: the piece that rests there is gone after the move"),
        (level([collect(1, 6)], FROM_ABOVE, cells(SBOR, [(4, 7)], target=1)),
         "a collector and a collect goal: its 1s are the goal"),
        (level([merges(4, 5)], FROM_ABOVE, cells(LOCK, [(4, 4)], target=2, kolvo=2)),
         "a lock: the cells below it stay shut until it has taken two 2s"),
        (level([merges(5, 3), merges(ALL, 12)], HALVES), "two goals at once, on a new layout"),
    ]


def win_plan(k, teaching, count):
    """The goal-seeking player's planned first-try win rate of level k, and the level's role."""
    if k <= teaching:
        return 0.97, None
    i = k - teaching - 1
    t = i / max(1, count - teaching - 1)
    base = 0.95 - 0.29 * t
    if k == count:
        return 0.62, "the last, hard"
    if i % 6 == 5:
        return base - 0.05, "hard"
    if i % 6 == 0 and i > 0:
        return base + 0.03, "easier, after a hard one"
    return base, None


# Past the teaching levels a goal asks for more pieces, so that a level lasts a dozen moves or more
# and its move limit and stars can be set finely: low pieces are cheap, an 8 is not.
GOAL_SCALE = {1: 3, 2: 3, 3: 3, 4: 3, 5: 2.5, 6: 2, 7: 1.5}


def longer(l):
    for g in l["Tasks"]:
        if g["typeADven"] == COLLECT:
            g["Target"] *= 2
        elif g["target_ADven"] != ALL:
            g["Target"] = int(math.ceil(g["Target"] * GOAL_SCALE.get(g["target_ADven"], 1)))
    return l


def design():
    return teaching_levels() + [(longer(l), None) for l in curve_levels()]


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    designed = design()
    levels = [l for l, _ in designed]
    # Entry 0 is the board of the Infinity and Record modes: no goals, no special cells.
    table = {"levels": [level([], FROM_ABOVE, (), 30)] + levels}
    teaching = len(teaching_levels())
    plan = []
    for k, (_, teaches) in enumerate(designed, 1):
        win, role = win_plan(k, teaching, len(levels))
        # A teaching level leaves a learner three moves beyond what the goal-seeking player needs.
        plan.append({"level": k, "win": round(win, 3), "spare": 3 if k <= teaching else 0,
                     "teaches": teaches or role or ""})
    with open(os.path.join(root, "tools", "levels", "plan.json"), "w") as f:
        json.dump(plan, f, indent=1, ensure_ascii=False)
        f.write("\n")
    out = os.path.join(root, "data", "Adven.json")
    with open(out, "w") as f:
        json.dump(table, f, indent=1)
        f.write("\n")
    print("%d arcade levels written to %s" % (len(levels), os.path.normpath(out)), file=sys.stderr)


if __name__ == "__main__":
    main()
