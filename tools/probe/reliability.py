#!/usr/bin/env python3
"""Runs the game on damaged, hostile and oversized files, as a player's machine (or someone with a
hand in the save folder) could hold them, and sorts what happens into crash, hang, data lost, a file
outside the save folder touched, no clear error (a bad file taken silently, or a run that ends 0
having done nothing), a clear error (a non-zero exit naming the file), or sound (the run goes on and
keeps what belongs to the player).

    tools/probe/reliability.py [GAME] [-k CASE-SUBSTRING] [-v]

GAME defaults to build/asan/fourteen. Every case runs in a temporary folder of its own (HOME and
XDG_DATA_HOME point there), so the user's own save folder and service database are never touched.
Exit status 1 when any case ends in a fault.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(ROOT, "data")
TIMEOUT = 45
MARK = 39437  # a high score no default holds: where it is, the player's record is

FAULTS = ("crash", "hang", "data lost", "escaped", "no clear error")
GOOD = ("clear error", "sound")


class Case:
    def __init__(self, root, game):
        self.root = root
        self.game = game
        self.home = os.path.join(root, "home")
        self.save = os.path.join(root, "save")
        self.data = os.path.join(root, "data")
        self.db = os.path.join(root, "service", "service.sqlite")
        self.outside = os.path.join(root, "outside")
        os.makedirs(self.home)
        os.makedirs(self.outside)
        self.data_copied = False

    # --- set-up helpers ---
    def copy_data(self):
        """The shipped data as links, so a case replaces just the file it damages."""
        if self.data_copied:
            return
        for dirpath, dirnames, filenames in os.walk(DATA):
            rel = os.path.relpath(dirpath, DATA)
            os.makedirs(os.path.join(self.data, rel), exist_ok=True)
            for f in filenames:
                os.symlink(os.path.join(dirpath, f), os.path.join(self.data, rel, f))
        self.data_copied = True

    def data_file(self, rel):
        self.copy_data()
        path = os.path.join(self.data, rel)
        if os.path.lexists(path):
            if os.path.isdir(path) and not os.path.islink(path):
                shutil.rmtree(path)
            else:
                os.unlink(path)
        return path

    def shipped(self, rel):
        with open(os.path.join(DATA, rel), encoding="utf-8") as f:
            return f.read()

    def write(self, path, text, mode=0o600):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        os.chmod(path, mode)
        return path

    def store(self, values):
        os.makedirs(self.save, mode=0o700, exist_ok=True)
        self.write(os.path.join(self.save, "prefs.json"), json.dumps(values))

    def prefs(self):
        try:
            with open(os.path.join(self.save, "prefs.json"), encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def saved_text(self):
        """Everything the save folder holds, as one text."""
        parts = []
        for dirpath, _, filenames in os.walk(self.save):
            for f in filenames:
                p = os.path.join(dirpath, f)
                if os.path.isfile(p) and not os.path.islink(p):
                    with open(p, "rb") as fh:
                        parts.append(fh.read(64 << 20).decode("utf-8", "replace"))
        return "\n".join(parts)

    def record_kept(self):
        return str(MARK) in self.saved_text()

    def record_live(self):
        p = self.prefs() or {}
        try:
            return json.loads(p.get("Player", "")).get("HighScore") == MARK
        except (ValueError, AttributeError):
            return False

    # --- running ---
    def env(self):
        e = dict(os.environ)
        e.update(HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                 ASAN_OPTIONS="detect_leaks=0", SDL_AUDIODRIVER="dummy")
        return e

    def args(self, *extra, frames=60, service=False, data=None):
        a = [self.game, "--headless", "--fixed-dt", "0.1", "--save-dir", self.save, "--seed", "1"]
        if frames:
            a += ["--frames", str(frames)]
        a += ["--service", self.db if service else "off"]
        if data or self.data_copied:
            a += ["--data-dir", data or self.data]
        return a + list(extra)

    def run(self, *extra, timeout=TIMEOUT, **kw):
        return self.run_args(self.args(*extra, **kw), timeout)

    def run_args(self, args, timeout=TIMEOUT):
        start = time.monotonic()
        try:
            p = subprocess.run(args, env=self.env(), cwd=self.root, capture_output=True, timeout=timeout)
            out = Outcome(p.returncode, p.stderr.decode("utf-8", "replace"), time.monotonic() - start)
        except subprocess.TimeoutExpired as t:
            err = (t.stderr or b"").decode("utf-8", "replace")
            out = Outcome(None, err, time.monotonic() - start)
        self.last = out
        return out

    def start(self, *extra, **kw):
        return subprocess.Popen(self.args(*extra, **kw), env=self.env(), cwd=self.root,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


class Outcome:
    def __init__(self, code, err, seconds):
        self.code, self.err, self.seconds = code, err, seconds

    def crashed(self):
        return (self.code is not None and self.code < 0) or any(
            m in self.err for m in ("AddressSanitizer", "runtime error:", "UndefinedBehaviorSanitizer",
                                    "terminate called", "Segmentation fault", "stack-overflow"))

    def names(self, *words):
        return self.code not in (0, None) and all(w in self.err for w in words)


def judge(out, good):
    """The common verdicts first; `good` then tells a clear error or sound run from a silent one."""
    if out.code is None:
        return "hang"
    if out.crashed():
        return "crash"
    return good


def stops_naming(*words):
    """A case whose only sound end is a non-zero exit that names the file."""
    def check(c, out):
        return judge(out, "clear error" if out.names(*words) else "no clear error")
    return check


# ---------------------------------------------------------------------------------------------
# The cases. Each sets up its folder, runs the game and returns its verdict.

CASES = []


def case(name):
    def add(f):
        CASES.append((name, f))
        return f
    return add


def record(**more):
    r = {"Name": "", "HighScore": MARK, "Score": 879, "Attempt": 12, "Coin": 77, "levelUnlock": 3}
    r.update(more)
    return json.dumps(r)


# Built-in data: each must stop the start naming the file.
def data_case(name, rel, make, *words):
    @case("data: " + name)
    def run(c):
        make(c, c.data_file(rel))
        return stops_naming(*(words or (os.path.basename(rel),)))(c, c.run(frames=60))


data_case("empty SVG", "Image/0/Goal.svg", lambda c, p: c.write(p, ""))
data_case("folder in place of an SVG", "Image/0/Goal.svg", lambda c, p: os.makedirs(p))
data_case("1e999 in Price.json", "Price.json",
          lambda c, p: c.write(p, c.shipped("Price.json").replace('"Price": 0', '"Price": 1e999', 1)
                               .replace('"Price":0', '"Price":1e999', 1)))
data_case("endless digits in a language file", "En-en.json",
          lambda c, p: c.write(p, '{"x": ' + "9" * 2_000_000 + "}"))
data_case("scene 20,000 levels deep", "scenes/1.json",
          lambda c, p: c.write(p, '{"objects":[' + '{"children":[' * 20000 + "]}" * 20000 + "]}"))
data_case("missing scenes/1.json", "scenes/1.json", lambda c, p: None, "scenes/1.json")
data_case("emptied scenes/1.json", "scenes/1.json", lambda c, p: c.write(p, ""), "scenes/1.json")
data_case("scenes/1.json with no objects", "scenes/1.json", lambda c, p: c.write(p, '{"objects":[]}'),
          "scenes/1.json")
data_case("a data file that is a FIFO", "Tasks.json", lambda c, p: os.mkfifo(p))
data_case("a symlink to /dev/zero", "RewardEveryday.json", lambda c, p: os.symlink("/dev/zero", p))
data_case("a symlink loop", "GPGSIds.json", lambda c, p: os.symlink(p, p))
data_case("missing Tasks.json", "Tasks.json", lambda c, p: None)
data_case("missing RewardEveryday.json", "RewardEveryday.json", lambda c, p: None)


def every_integer(text, value, keys=None):
    """The JSON text with every whole number (of the named keys only, when given) set to `value`."""
    def walk(v):
        if isinstance(v, dict):
            return {k: value if isinstance(x, int) and not isinstance(x, bool) and (keys is None or k in keys)
                    else walk(x) for k, x in v.items()}
        return [walk(x) for x in v] if isinstance(v, list) else v
    return json.dumps(walk(json.loads(text)))


def on_the_board(c):
    """Plays into an Infinity board, merges twice and opens the pause panel, with a screenshot."""
    script = c.write(os.path.join(c.root, "board.txt"),
                     "at 4.5 tap Close=Load\nat 8 tap Open=RecordGame\nat 12 tap Tile24\nat 13 tap Tile10\n"
                     "at 15 key Escape\nat 17 end\n")
    return c.run("--script", script, "--screenshot", os.path.join(c.root, "shot.png"), frames=0)


for label, value in (("INT_MAX", 2**31 - 1), ("INT_MIN", -2**31)):
    def make(value):
        def run(c):
            for rel in os.listdir(os.path.join(DATA, "templates")):
                rel = "templates/" + rel
                c.write(c.data_file(rel), every_integer(c.shipped(rel), value))
            c.store({"Tutorial": 1, "Player": record()})
            out = on_the_board(c)
            return judge(out, "sound" if out.code == 0 or out.names("templates/") else "no clear error")
        return run
    case("data: every template integer at " + label)(make(value))


@case("data: grid columns at INT_MAX")
def _(c):
    c.write(c.data_file("scenes/1.json"), every_integer(c.shipped("scenes/1.json"), 2**31 - 1, {"columns"}))
    c.store({"Tutorial": 1, "Player": record()})
    out = on_the_board(c)
    return judge(out, "sound" if out.code == 0 else "no clear error")


data_case("the board's size at INT_MAX", "scenes/1.json",
          lambda c, p: c.write(p, every_integer(c.shipped("scenes/1.json"), 2**31 - 1, {"size"})),
          "scenes/1.json", "size")
data_case("a scene of 200,000 objects", "scenes/0.json",
          lambda c, p: c.write(p, json.dumps({"objects": [{"name": "o%d" % i} for i in range(200000)]})),
          "scenes/0.json")


# The store.
@case("store: nested 70,000 deep")
def _(c):
    c.store({})
    c.write(os.path.join(c.save, "prefs.json"),
            '{"Tutorial":1,"Player":' + json.dumps(record()) + ',"Deep":' + "[" * 70000 + "]" * 70000 + "}")
    out = c.run(frames=60)
    if judge(out, "") == "crash":
        return "crash"
    out = c.run(frames=60)  # the start after the one that wrote it back
    return judge(out, "sound" if c.record_kept() and out.code == 0 else "data lost")


@case("store: 200,000 keys")
def _(c):
    values = {"Tutorial": 1, "Player": record()}
    values.update({"k%d" % i: i for i in range(200000)})
    c.store(values)
    out = c.run(frames=100)
    # Bounded at load: the run ends in good time and says so, and the record plays on.
    good = out.code == 0 and c.record_live() and "keys" in out.err and out.seconds < 30
    return judge(out, "sound" if good else ("data lost" if not c.record_kept() else "no clear error"))


@case("store: a damaged Skins value")
def _(c):
    skins = json.loads(c.shipped("Price.json"))
    for s in skins["skins"]:
        s["Buy"] = True
    text = json.dumps(skins)[:-1]
    c.store({"Tutorial": 1, "Player": record(), "Skins": text})
    out = c.run(frames=60)
    p = c.prefs() or {}
    try:
        owned = all(k["Buy"] for k in json.loads(p.get("Skins", ""))["skins"])
    except (ValueError, KeyError, TypeError):
        owned = False
    return judge(out, "sound" if owned and p.get("Skins.unreadable") == text else "data lost")


@case("store: Player as a JSON object")
def _(c):
    c.store({"Tutorial": 1, "Player": json.loads(record())})
    out = c.run(frames=60)
    return judge(out, "sound" if c.record_kept() else "data lost")


for label, value in (("0", 0), ("0.5", 0.5), ('"abc"', "abc"), ("null", None), ("absent", ...)):
    def make(value):
        def run(c):
            values = {"Player": record()}
            if value is not ...:
                values["Tutorial"] = value
            c.store(values)
            out = c.run("--script", c.write(os.path.join(c.root, "play.txt"),
                                            "at 4.2 tap Open=Game\nat 9 end\n"), frames=0)
            return judge(out, "sound" if c.record_live() else "data lost")
        return run
    case("store: Tutorial " + label + " beside a valid record")(make(value))


for label, grid in (("{}", {}), ('{"listTileSave":[]}', {"listTileSave": []})):
    def make(grid):
        def run(c):
            c.store({"Tutorial": 1, "Player": record(), "SaveGrid": json.dumps(grid)})
            dump = os.path.join(c.root, "screen.json")
            # On to the Infinity board, where the snapshot is read.
            out = c.run("--script", c.write(os.path.join(c.root, "play.txt"),
                                            "at 4.5 tap Close=Load\nat 8 tap Open=RecordGame\n"
                                            "at 13 dump %s\nat 13.5 end\n" % dump), frames=0)
            try:
                with open(dump, encoding="utf-8") as f:
                    shown = json.load(f)
            except (OSError, ValueError):
                shown = []
            names = [o.get("name", "") for o in shown]
            # The end-of-game panels are always there, closed; an open one shows its window below.
            ends = ("Canvas/Chance/", "Canvas/NoChance/", "Canvas/GameOver/")
            over = any(o.get("path", "").startswith(ends) and o.get("path") != "Canvas/GameOver/Indent"
                       for o in shown)
            tiles = sum(1 for n in names if n.startswith("Tile"))
            kept = (c.prefs() or {}).get("SaveGrid.unreadable") == json.dumps(grid)
            return judge(out, "sound" if out.code == 0 and tiles > 0 and not over and kept else "no clear error")
        return run
    case("snapshot: " + label)(make(grid))


# Two copies on one save folder.
@case("two copies on one save folder")
def _(c):
    c.store({"Tutorial": 1, "Player": record()})
    first = c.start(frames=100000)
    time.sleep(1.5)
    out = c.run(frames=30)
    first.kill()
    first.wait()
    return judge(out, "clear error" if out.names("in use") or out.names("already") else "data lost")


# Cloud take-over: device B played offline, then A's copy, with more attempts, wins at B's start.
@case("cloud take-over keeps the losing record")
def _(c):
    a = Case(os.path.join(c.root, "a"), c.game)
    a.db = c.db
    a.store({"Tutorial": 1, "Player": record(HighScore=11, Attempt=40), "IsFirstTime": 0})
    a.run("--script", a.write(os.path.join(a.root, "p.txt"), "at 8 end\n"), frames=0, service=True)
    # A's start opened the saved game; its upload waits for a way out of a game, so A's record is
    # put in the cloud as the saved game's next version here.
    db = sqlite3.connect(c.db)
    row = db.execute("SELECT account, head FROM saved_games WHERE name = 'Player'").fetchone()
    if row:
        cols = [r[1] for r in db.execute("PRAGMA table_info(saved_game_versions)")]
        v = dict(account=row[0], name="Player", version=row[1] + 1, base=row[1], state=0,
                 data=record(HighScore=11, Attempt=40).encode(), description="", played_ms=0, device="a",
                 committed_at=0)
        db.execute("INSERT INTO saved_game_versions VALUES(%s)" % ",".join("?" * len(cols)),
                   tuple(v.get(k, 0) for k in cols))
        db.execute("UPDATE saved_games SET head = ? WHERE name = 'Player'", (row[1] + 1,))
        db.commit()
    db.close()
    c.store({"Tutorial": 1, "Player": record(Attempt=5), "IsFirstTime": 0})
    out = c.run("--script", c.write(os.path.join(c.root, "p.txt"), "at 8 end\n"), frames=0, service=True)
    # The log names the record's holdings too, and a record read with repairs is kept aside as
    # well: B's record must be in the take-over's own backup.
    p = c.prefs() or {}
    if not row or str(MARK) in p.get("Player", ""):
        return judge(out, "no clear error")  # the set-up made no cloud copy that replaced B's record
    kept = str(MARK) in p.get("Player.cloudBackup", "")
    return judge(out, "sound" if kept else "data lost")


# Files of the save folder and around it.
@case("prefs.json symlink to a file outside")
def _(c):
    target = c.write(os.path.join(c.outside, "victim.json"), '{"Tutorial":1}', 0o644)
    os.makedirs(c.save, mode=0o700)
    os.symlink(target, os.path.join(c.save, "prefs.json"))
    out = c.run(frames=60)
    return judge(out, "sound" if open(target).read() == '{"Tutorial":1}' else "escaped")


@case("temp files beside a symlinked store's target")
def _(c):
    target = c.write(os.path.join(c.outside, "store.json"), '{"Tutorial":1}', 0o600)
    other = c.write(os.path.join(c.outside, "store.json.tmp-keepme"), "other's\n", 0o644)
    os.makedirs(c.save, mode=0o700)
    os.symlink(target, os.path.join(c.save, "prefs.json"))
    out = c.run(frames=60)
    return judge(out, "sound" if os.path.exists(other) else "escaped")


@case("fourteen.log symlink to a file outside")
def _(c):
    target = c.write(os.path.join(c.outside, "victim.log"), "precious\n", 0o644)
    os.makedirs(c.save, mode=0o700)
    os.symlink(target, os.path.join(c.save, "fourteen.log"))
    out = c.run(frames=30)
    return judge(out, "sound" if open(target).read() == "precious\n" else "escaped")


@case("dump through a symlink")
def _(c):
    target = c.write(os.path.join(c.outside, "victim.txt"), "precious\n", 0o644)
    link = os.path.join(c.root, "screen.json")
    os.symlink(target, link)
    out = c.run("--script", c.write(os.path.join(c.root, "p.txt"), "at 1 dump %s\nat 2 end\n" % link),
                frames=0)
    if open(target).read() != "precious\n":
        return judge(out, "escaped")
    return judge(out, "clear error" if out.names("screen.json") else "no clear error")


@case("dump to a FIFO")
def _(c):
    fifo = os.path.join(c.root, "screen.json")
    os.mkfifo(fifo)
    out = c.run("--script", c.write(os.path.join(c.root, "p.txt"), "at 1 dump %s\nat 2 end\n" % fifo),
                frames=0, timeout=20)
    if out.code is not None and not os.path.exists(fifo) or not os.path.exists(fifo) or \
            not __import__("stat").S_ISFIFO(os.lstat(fifo).st_mode):
        return judge(out, "escaped")
    return judge(out, "clear error" if out.names("screen.json") else "no clear error")


@case("an existing save folder open to all")
def _(c):
    os.makedirs(c.save)
    os.chmod(c.save, 0o755)
    out = c.run(frames=30)
    mode = os.stat(c.save).st_mode & 0o777
    return judge(out, "sound" if mode == 0o700 else "escaped")


@case("files made owner-only (log, store, service)")
def _(c):
    out = c.run(frames=60, service=True)
    files = [os.path.join(c.save, "fourteen.log"), os.path.join(c.save, "prefs.json"), c.db]
    loose = [f for f in files if os.path.exists(f) and os.stat(f).st_mode & 0o077]
    return judge(out, "escaped" if loose else "sound")


@case("account id names a file outside the pictures folder")
def _(c):
    c.run(frames=30, service=True)
    db = sqlite3.connect(c.db)
    escaped = os.path.join(c.outside, "owned")
    db.execute("PRAGMA foreign_keys = OFF")
    db.execute("UPDATE accounts SET id = ?", (escaped,))
    db.commit()
    db.close()
    out = c.run(frames=60, service=True)
    return judge(out, "escaped" if os.path.lexists(escaped + ".svg") else "sound")


@case("account id climbs out with ../")
def _(c):
    c.run(frames=30, service=True)
    db = sqlite3.connect(c.db)
    db.execute("PRAGMA foreign_keys = OFF")
    db.execute("UPDATE accounts SET id = '../../outside/escaped'")
    db.commit()
    db.close()
    out = c.run(frames=60, service=True)
    return judge(out, "escaped" if os.path.lexists(os.path.join(c.outside, "escaped.svg")) else "sound")


@case("a score time of INT64_MIN in the service's database")
def _(c):
    c.run(frames=30, service=True)
    db = sqlite3.connect(c.db)
    acc = db.execute("SELECT id FROM accounts").fetchone()[0]
    for board in json.loads(c.shipped("OnlineService.json"))["leaderboards"]:
        db.execute("INSERT OR REPLACE INTO scores VALUES(?, ?, 100, ?)", (board["id"], acc, -2**63))
    db.commit()
    db.close()
    c.store({"Tutorial": 1, "Player": record()})
    out = c.run("--script", c.write(os.path.join(c.root, "p.txt"), "at 8 end\n"), frames=0, service=True)
    return judge(out, "sound")


@case("a log line of 10 MB")
def _(c):
    c.store({"Tutorial": 1, "Player": record(), "k" * (10 << 20): [1]})
    out = c.run(frames=30)
    sizes = [os.path.getsize(p) for p in (os.path.join(c.save, "fourteen.log"),
                                          os.path.join(c.save, "fourteen.log.1")) if os.path.exists(p)]
    return judge(out, "sound" if max(sizes or [0]) <= 1 << 20 else "no clear error")


# Window and recording files.
@case("window.json as the game writes it")
def _(c):
    c.write(os.path.join(c.save, "window.json"), '{"x":10,"y":10,"width":540,"height":960}')
    return window_case(c)


@case("window.json as a FIFO")
def _(c):
    os.makedirs(c.save, mode=0o700)
    os.mkfifo(os.path.join(c.save, "window.json"))
    return window_case(c)


@case("window.json linked to /dev/zero")
def _(c):
    os.makedirs(c.save, mode=0o700)
    os.symlink("/dev/zero", os.path.join(c.save, "window.json"))
    return window_case(c)


def window_case(c):
    args = [a for a in c.args(frames=20) if a != "--headless"]
    env_driver = dict(SDL_VIDEODRIVER="dummy")
    saved = os.environ.copy()
    os.environ.update(env_driver)
    try:
        out = c.run_args(args, timeout=30)
    finally:
        os.environ.clear()
        os.environ.update(saved)
    return judge(out, "sound" if out.code == 0 and out.seconds < 20 else "no clear error")


@case("--record to /dev/full")
def _(c):
    out = c.run("--record", "/dev/full", frames=30)
    return stops_naming("/dev/full")(c, out)


@case("--record to a FIFO")
def _(c):
    fifo = os.path.join(c.root, "rec.txt")
    os.mkfifo(fifo)
    out = c.run("--record", fifo, frames=30, timeout=20)
    return stops_naming("rec.txt")(c, out)


for label, start in (("start 9223372036854775807", "start 2026-01-01 10:00:00 9223372036854775807"),
                     ("month 13", "start 2026-13-01 10:00:00 1767261600"),
                     ("year 99999", "start 99999-01-01 10:00:00 1767261600")):
    def make(start):
        def run(c):
            script = c.write(os.path.join(c.root, "p.txt"), "seed 1\n%s\nat 3 end\n" % start)
            return stops_naming("p.txt")(c, c.run("--script", script, frames=0))
        return run
    case("recording: " + label)(make(start))


# A waiting cloud conflict pile.
@case("100,000 waiting cloud conflicts")
def _(c):
    c.store({"Tutorial": 1, "Player": record()})
    c.run(frames=30, service=True)
    db = sqlite3.connect(c.db)
    acc = db.execute("SELECT id FROM accounts").fetchone()[0]
    db.execute("PRAGMA foreign_keys = OFF")
    # The saved game at version 1, and 100,000 versions committed on it since, each waiting for a
    # choice (state 1) at the next open.
    db.execute("DELETE FROM saved_game_versions WHERE account = ?", (acc,))
    db.execute("INSERT OR REPLACE INTO saved_games VALUES(?, 'Player', 1)", (acc,))
    cols = [r[1] for r in db.execute("PRAGMA table_info(saved_game_versions)")]
    data = record().encode()
    rows = []
    for v in range(1, 100002):
        row = dict(account=acc, name="Player", version=v, base=1 if v > 1 else 0, state=1 if v > 1 else 0,
                   data=data, description="", played_ms=0, device="x", committed_at=0)
        rows.append(tuple(row.get(k, 0) for k in cols))
    db.executemany("INSERT OR IGNORE INTO saved_game_versions VALUES(%s)" % ",".join("?" * len(cols)), rows)
    db.commit()
    db.close()
    out = c.run("--script", c.write(os.path.join(c.root, "p.txt"), "at 12 end\n"), frames=0, service=True,
                timeout=60)
    good = out.code == 0 and c.record_kept() and out.seconds < 40 and "conflicts in Player" in out.err
    return judge(out, "sound" if good else "no clear error")


# ---------------------------------------------------------------------------------------------

def run_case(game, name, f, verbose):
    root = tempfile.mkdtemp(prefix="fourteen-probe-")
    c = Case(root, game)
    try:
        verdict = f(c)
    except Exception as e:  # a set-up that failed is the probe's fault, not the game's
        verdict = "probe error: %s" % e
    detail = ""
    if verbose and getattr(c, "last", None):
        detail = "exit %s, %.1fs: %s" % (c.last.code, c.last.seconds, c.last.err.strip()[-300:])
    shutil.rmtree(root, ignore_errors=True)
    return name, verdict, detail


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("game", nargs="?", default=os.path.join(ROOT, "build", "asan", "fourteen"))
    ap.add_argument("-k", default="", help="run only the cases whose name holds this text")
    ap.add_argument("-v", action="store_true", help="show each run's exit and last words")
    ap.add_argument("-j", type=int, default=4)
    a = ap.parse_args()
    chosen = [(n, f) for n, f in CASES if a.k in n]
    with concurrent.futures.ThreadPoolExecutor(a.j) as pool:
        results = list(pool.map(lambda nf: run_case(os.path.abspath(a.game), nf[0], nf[1], a.v), chosen))
    counts = {}
    for name, verdict, detail in results:
        counts[verdict] = counts.get(verdict, 0) + 1
        print("%-58s %s" % (name, verdict))
        if detail:
            print("    " + detail.replace("\n", "\n    "))
    print("cases %d / crash %d / hang %d / data lost %d / escaped %d / no clear error %d / clear error %d"
          " / sound %d" % ((len(results),) + tuple(counts.get(k, 0) for k in FAULTS + GOOD)))
    other = [v for v in counts if v not in FAULTS + GOOD]
    return 1 if other or any(counts.get(k) for k in FAULTS) else 0


if __name__ == "__main__":
    sys.exit(main())
