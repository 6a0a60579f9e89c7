#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments and checks what the next start finds.

Each round starts the game on one save folder (so every round continues the last one's record),
lets it play for a random time counted from its first board and kills it. The game logs every
change of what the player owns and, each time the record goes to the store, the frame and the
holdings it stored ("ledger stored (frame N): {...}"); the log is flushed per line, so a killed run
leaves it whole. Only the last store of a frame can reach the disk. After each kill:
- the record on disk holds exactly the holdings of one of those frames' stores, and none older
  than the last stored a while before the kill (no win, reward or purchase lost once stored);
- between two of those stores goods bought come with their price and a chest's keys with its
  items (nothing paid out without its price, no keys spent without the chest's items);
- no day's reward is paid twice: a claim needs a day since the last one stored.

  kill_test.py GAME [--kills N] [--seed S] [--window] [--plays errands|aimed|all] [--data-dir D]

Rounds take turns among plays: the bot on arcade levels (wins and their count-outs, lost levels
and their continues by video), on Infinity, the first start, and the bot on errands with the
online service (buying items, the shop's and the board's coin videos, the restart through the
pause panel, the way out to the main menu with its cloud save, the day's reward and its video, the
task chest's video); before an errand round the record is given coins, and now and then a full key
row and a day's reward due, as a player who has played for them. Every other round is aimed: the
game keeps to the wall clock (in a window it always does), plays for one moment (a purchase, a
heart bought on an arcade level without hearts, each kind of video: the coins in the shop and on
the board, the day's reward again, the continue of a board without a merge, the task chest, the
one between games; an arcade win and its count-out, the chest's payout, the day's reward, the cloud
save), and the kill falls at a random point of that moment, which the log marks. The second errand
round and every fifth after it end with SIGTERM instead, the close of a window: the game must exit
by itself, with the last store on disk and the cloud copy holding it. With --window (and Xvfb,
openbox) the game runs in a real window. --plays errands plays only errand rounds, aimed only aimed
ones. Prints the counts (by cause of the ledger's changes, by errand begun, by what was under way
at a kill, by aim); exits non-zero on the first fault, naming the seed of the round so it can be
played again.
"""
import datetime
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

STORED = re.compile(r"ledger stored \(frame (\d+)\): (.*)$")
CHANGE = re.compile(r"ledger: (\w+)(?: (\d+))? ([+-]\d+) (.+) -> (-?\d+)$")
ERRAND = re.compile(r"bot: errand (.+) (begins|done|gave up.*)$")
# A store handed to the writer is on disk well within this; a kill before it may lose it.
SETTLED_SECONDS = 1.5
# From the start to the first board: a loaded machine under sanitizers takes a while.
BOARD_SECONDS = 120
# The close of a window: the game's own wait for its upload is 2 s.
CLOSE_SECONDS = 30
# An aimed round gives up waiting for its moment after this (a board coin video takes ten others).
AIM_SECONDS = 60
# A video of the local service for the bot lasts 1.5 s; its payout follows at its end.
VIDEO_SECONDS = 2.0
# The moment a press pays and stores.
PRESS_SECONDS = 0.6

class Aim:
    """A moment to kill in: the play that leads to it, what the record is given first, the log's
    mark of its start and how long it lasts (seconds, or a function of the mark's match)."""

    def __init__(self, name, play, mark, seconds, gift=(), marks_after=None):
        self.name, self.play, self.mark, self.seconds, self.gift = name, play, re.compile(mark), seconds, gift
        self.after = re.compile(marks_after) if marks_after else None


def count_out_seconds(m):
    # A tenth of a second and a frame per move left, then a second before the "Win" panel.
    return int(m.group(1)) * (0.1 + 1 / 60) + 1.0


AIMS = [
    Aim("purchase", ["--bot-errand", "purchase"], r"bot: errand purchase presses Item_", PRESS_SECONDS),
    Aim("heart purchase", ["--bot-errand", "restart", "--arcade-level", "2"], r"presses BuyHeart$",
        PRESS_SECONDS, gift=("no hearts",)),
    Aim("shop coin video", ["--bot-errand", "shop-coin-video"], r"adverts: video video begins", VIDEO_SECONDS),
    Aim("board coin video", ["--bot-errand", "board-coin-video"], r"adverts: video video begins",
        VIDEO_SECONDS, marks_after=r"presses GameCoinVideo$"),
    Aim("continue video", ["--bot-errand", "purchase"], r"adverts: video continue begins", VIDEO_SECONDS,
        gift=("no merge",)),
    Aim("between games video", ["--bot-errand", "restart"], r"adverts: video between begins", VIDEO_SECONDS),
    Aim("day's reward", ["--bot-errand", "menu-rewards"], r"presses RewardEveryday_Bttn$", PRESS_SECONDS,
        gift=("day due",)),
    Aim("day's reward video", ["--bot-errand", "menu-rewards"], r"adverts: video everyday begins",
        VIDEO_SECONDS, gift=("day due",)),
    Aim("task chest video", ["--bot-errand", "menu-rewards"], r"adverts: video task begins", VIDEO_SECONDS,
        gift=("keys",)),
    Aim("chest payout", ["--bot-errand", "menu-rewards"], r"ledger: Keys -8 chest", PRESS_SECONDS,
        gift=("keys",)),
    Aim("cloud save", ["--bot-errand", "menu-rewards"], r"online service: the cloud copy goes up", 0.5),
    Aim("arcade win and count-out", ["--bot", "--arcade-level", "1"],
        r"level won: the count-out of (\d+) moves begins", count_out_seconds),
]


def fail(message):
    print("kill test: " + message, file=sys.stderr)
    sys.exit(1)


def holdings(player):
    stars = sum(e.get("Star", 0) for e in player.get("LevelsStars", []))
    return {"Coin": player.get("Coin", 0), "Hearts": player.get("Hearts", 0),
            "Item_Del": player.get("Item_Del", 0), "Item_Swap": player.get("Item_Swap", 0),
            "Item_UP": player.get("Item_UP", 0), "Item_Cancel": player.get("Item_Cancel", 0),
            "Keys": player.get("TaskQuest", {}).get("ProgresQuest", 0),
            "HighScore": player.get("HighScore", 0), "StarsTotal": stars}


def read_prefs(save):
    try:
        with open(os.path.join(save, "prefs.json")) as f:
            return json.load(f)
    except FileNotFoundError:
        return None


def stored_player(save):
    prefs = read_prefs(save)
    text = prefs.get("Player") if prefs else None
    return json.loads(text) if text else None


class RoundLog:
    """The lines one run writes to the save folder's log, followed as it grows. The log goes on in a
    fresh file past its cap (the full one kept as fourteen.log.1): the rest of the old file is read
    before the new one, so no line of the run is missed or counted twice."""

    def __init__(self, save):
        self.path = os.path.join(save, "fourteen.log")
        for name in (self.path, self.path + ".1"):
            if os.path.exists(name):
                os.remove(name)
        self.lines, self.inode, self.offset, self.partial = [], None, 0, b""

    def _read(self, path, inode):
        try:
            with open(path, "rb") as f:
                if os.fstat(f.fileno()).st_ino != inode:
                    return False
                f.seek(self.offset)
                data = self.partial + f.read()
        except FileNotFoundError:
            return False
        self.offset += len(data) - len(self.partial)
        *whole, self.partial = data.split(b"\n")
        self.lines += [l.decode("utf-8", errors="replace") for l in whole]
        return True

    def poll(self):
        try:
            inode = os.stat(self.path).st_ino
        except FileNotFoundError:
            return self.lines
        if self.inode is not None and inode != self.inode:
            self._read(self.path + ".1", self.inode)  # the end of the file just set aside
            self.offset, self.partial = 0, b""
        self.inode = inode
        self._read(self.path, inode)
        return self.lines


class Round:
    """What one run's log says: its stores (the last of each frame), changes and errands."""

    def __init__(self, lines):
        self.stores = []   # (frame, holdings, index of the line)
        self.changes = []  # (index, goods, change, cause)
        self.errands = []  # (index, name, how)
        for i, line in enumerate(lines):
            m = STORED.search(line)
            if m:
                try:
                    h = json.loads(m.group(2))
                except ValueError:
                    continue  # a line cut by the kill itself
                frame = int(m.group(1))
                if self.stores and self.stores[-1][0] == frame:
                    self.stores[-1] = (frame, h, i)  # only a frame's last store reaches the disk
                else:
                    self.stores.append((frame, h, i))
                continue
            m = CHANGE.search(line)
            if m:
                self.changes.append((i, m.group(1), int(m.group(3)), m.group(4)))
                continue
            m = ERRAND.search(line)
            if m:
                self.errands.append((i, m.group(1), m.group(2)))

    def whole(self):
        """The first store after which a purchase or chest lacks its other half, or None."""
        start = -1
        for frame, _, end in self.stores:
            part = [c for c in self.changes if start < c[0] < end]
            start = end
            # Goods bought come right after their price (a continue's moves are no goods to log).
            for k, c in enumerate(part):
                if c[3] == "purchase" and c[1] not in ("Coin", "Skin") and c[2] > 0:
                    price = part[k - 1] if k else None
                    if not price or price[1] != "Coin" or price[3] != "purchase" or price[2] >= 0:
                        return "frame %d stores %s bought without its price" % (frame, c[1])
            keys = sum(1 for c in part if c[3] == "chest" and c[1] == "Keys" and c[2] < 0)
            items = sum(1 for c in part if c[3] == "chest" and c[2] > 0)
            if bool(keys) != bool(items):
                return "frame %d stores a chest's keys (%d) and items (%d) apart" % (frame, keys, items)
        return None

    def open_errand(self):
        """The errand under way when the run ended, if any."""
        under_way = None
        for _, name, how in self.errands:
            under_way = name if how == "begins" else None
        return under_way


def cloud_player(database):
    """The player part of the newest cloud copy in the local service's database."""
    if not os.path.exists(database):
        return None
    db = sqlite3.connect(database)
    try:
        row = db.execute("SELECT v.data FROM saved_games g JOIN saved_game_versions v ON "
                         "v.account = g.account AND v.name = g.name AND v.version = g.head "
                         "WHERE g.name = 'Player'").fetchone()
    finally:
        db.close()
    if not row or not row[0]:
        return None
    text = bytes(row[0]).decode("utf-8")
    return json.loads(text[:text.find('{"skins":')] if '{"skins":' in text else text)


def date(when):
    return {"Year": when.year, "Month": when.month, "Day": when.day, "Hour": when.hour, "Minute": when.minute,
            "Second": when.second}


def give(save, rng, gifts=()):
    """Coins, a full key row and a day's reward due, written into the stored record; `gifts` names
    those that must come ("keys", "day due"), and "no hearts" (their clock just started) or
    "no merge" (the stored Infinity board, as one that has none left)."""
    prefs = read_prefs(save)
    if not prefs or not prefs.get("Player"):
        return
    p = json.loads(prefs["Player"])
    p["Coin"] = max(p.get("Coin", 0), 500)
    if "keys" in gifts or (not gifts and rng.random() < 0.5):
        quest = p.setdefault("TaskQuest", {})
        quest["ProgresQuest"], quest["QuestComplete"] = 8, True
    if "day due" in gifts or (not gifts and rng.random() < 0.5):
        p["Date_Everyday"] = date(datetime.datetime.now() - datetime.timedelta(days=1, minutes=5))
    if "no hearts" in gifts:
        p["Hearts"], p["Date_Heart"] = 0, date(datetime.datetime.now())
    if "no merge" in gifts and prefs.get("SaveGrid"):
        grid = json.loads(prefs["SaveGrid"])
        side = int(len(grid.get("listTileSave", [])) ** 0.5) or 1
        for k, tile in enumerate(grid.get("listTileSave", [])):
            tile["Lvl"], tile["mylock"], tile["typeTile"] = 1 + (k // side + k % side) % 2, False, 0
        prefs["SaveGrid"] = json.dumps(grid, separators=(",", ":"))
    prefs["Player"] = json.dumps(p, separators=(",", ":"))
    path = os.path.join(save, "prefs.json")
    with open(path + ".gift", "w") as f:
        json.dump(prefs, f)
    os.replace(path + ".gift", path)


def claimed_today(player):
    d = player.get("Date_Everyday", {}) if player else {}
    try:
        then = datetime.datetime(d["Year"], d["Month"], d["Day"], d.get("Hour", 0), d.get("Minute", 0),
                                 d.get("Second", 0))
    except (KeyError, ValueError, TypeError):
        return False
    return datetime.datetime.now() - then < datetime.timedelta(days=1, minutes=-1)


def aimed_life(log, proc, aim, rng, samples):
    """The time to kill at: a random point of the aim's moment once the log marks its start (None
    and now if it does not come within AIM_SECONDS)."""
    start = time.time()
    ready = aim.after is None
    seen = 0
    while time.time() - start < AIM_SECONDS and proc.poll() is None:
        lines = log.poll()
        samples.append((time.time(), len(Round(lines).stores)))
        for line in lines[seen:]:
            if not ready:
                ready = bool(aim.after.search(line))
                continue
            m = aim.mark.search(line)
            if m:
                seconds = aim.seconds(m) if callable(aim.seconds) else aim.seconds
                return time.time() + rng.uniform(0, seconds)
        seen = len(lines)
        time.sleep(0.05)
    return None


def under_way(lines):
    """What the log leaves open at its end: a video (by its kind), a cloud save, a count-out."""
    open_ = {}
    last_press = ""
    for line in lines:
        if " presses " in line:
            last_press = line
        m = re.search(r"adverts: video (\w+) (begins|ends)", line)
        if m:
            kind = m.group(1)
            if kind == "video":
                kind = "board coin" if "GameCoinVideo" in last_press else "shop coin"
            open_["video"] = kind + " video" if m.group(2) == "begins" else None
        elif "the cloud copy goes up" in line:
            open_["cloud"] = "cloud save"
        elif "the cloud copy is written" in line or "cloud copy was not saved" in line or \
                "saved game was not written" in line:
            open_["cloud"] = None
        elif "level won: the count-out" in line:
            open_["count-out"] = "arcade count-out"
        elif "menu: open Win" in line:
            open_["count-out"] = None
    return [v for v in open_.values() if v]


def wait_for_board(log, proc, window, bot):
    """Seconds waited until the first board is in play (a bot's) or the first scene drawn."""
    mark = "bot: on the board" if bot else ("drawn" if window else None)
    start = time.time()
    while mark and time.time() - start < BOARD_SECONDS:
        if any(mark in l for l in log.poll()):
            return True
        if proc.poll() is not None:
            return False
        time.sleep(0.05)
    return mark is None


def main():
    args = sys.argv[1:]
    if not args:
        fail(__doc__)
    game = os.path.abspath(args[0])
    kills, seed, window = 6, int(time.time()), "--window" in args
    if "--kills" in args:
        kills = int(args[args.index("--kills") + 1])
    if "--seed" in args:
        seed = int(args[args.index("--seed") + 1])
    data_dir = ["--data-dir", args[args.index("--data-dir") + 1]] if "--data-dir" in args else []
    plays_asked = args[args.index("--plays") + 1] if "--plays" in args else "all"
    only_errands, only_aimed = plays_asked == "errands", plays_asked == "aimed"
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix="fourteen-kill-")
    save = os.path.join(work, "save")
    database = os.path.join(work, "service", "service.sqlite")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", HOME=work, XDG_DATA_HOME=os.path.join(work, "data"),
               ASAN_OPTIONS="detect_leaks=0")
    xvfb = proc = None
    counts = {"kills": 0, "closes": 0, "restarts checked": 0, "stores seen": 0, "ledger changes": 0}
    by_cause, by_errand, errands_run, aimed, missed = {}, {}, {}, {}, {}
    try:
        if window:
            for tool in ("Xvfb", "openbox"):
                if not shutil.which(tool):
                    fail(tool + " is missing (tools/deps.sh installs it)")
            display = ":%d" % (200 + os.getpid() % 700)
            xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "600x1000x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            env.update(DISPLAY=display, SDL_VIDEODRIVER="x11")
            time.sleep(1)
            if xvfb.poll() is not None:
                fail("Xvfb did not start on " + display)
        errands = ["--bot-errands", "--service", database]
        plays = [["--bot", "--arcade-level", "1"], errands, ["--bot", "--arcade-level", "3"],
                 errands + ["--arcade-level", "2"], ["--bot"], errands, []]
        if only_errands:
            plays = [errands, errands, errands + ["--arcade-level", "2"]]
        errand_rounds = 0
        for round_ in range(kills):
            round_seed = rng.randrange(1 << 30)
            # Every other round aims at a moment (all of them with --plays aimed); the others play
            # as fast as the game goes, or as a window's bot does, for a random time.
            aim = None
            if not only_errands and (only_aimed or round_ % 2 == 1):
                aim = AIMS[(round_ // (1 if only_aimed else 2)) % len(AIMS)]
                play = aim.play + (["--service", database] if "--bot-errand" in aim.play else [])
            else:
                play = plays[(round_ // 2) % len(plays)]
            on_errands = "--bot-errands" in play or "--bot-errand" in play
            close = False
            if on_errands:
                give(save, rng, aim.gift if aim else ())
                errand_rounds += 1
                close = errand_rounds % 5 == 2
            command = [game, "--save-dir", save, "--seed", str(round_seed)] + play + data_dir
            if not on_errands:
                command += ["--service", "off"]
            command += ["--window", "540x960"] if window else ["--headless", "--frames", "100000000"]
            if aim and not window:
                command.append("--real-time")
            log = RoundLog(save)
            claimed_before = claimed_today(stored_player(save))
            proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if not wait_for_board(log, proc, window, "--bot" in play or on_errands):
                how = "it exited with %s" % proc.returncode if proc.poll() is not None else \
                    "not within %d s" % BOARD_SECONDS
                proc.kill()
                proc.wait()
                fail("round %d (seed %d) never reached its board (%s); its log ends:\n  %s" %
                     (round_, round_seed, how, "\n  ".join(log.poll()[-25:])))
            # The stores counted now and then: those logged a while before the kill must be on disk.
            samples = [(time.time(), len(Round(log.poll()).stores))]
            if aim:
                life = aimed_life(log, proc, aim, rng, samples)
                if life is None:
                    missed[aim.name] = missed.get(aim.name, 0) + 1
                    life = time.time()
                else:
                    aimed[aim.name] = aimed.get(aim.name, 0) + 1
            else:
                life = time.time() + rng.uniform(0.3, 12.0 if on_errands else 6.0)
            while time.time() < life:
                time.sleep(min(0.1, max(life - time.time(), 0)))
                samples.append((time.time(), len(Round(log.poll()).stores)))
            if proc.poll() is not None:
                fail("round %d (seed %d) ended by itself with %s" % (round_, round_seed, proc.returncode))
            killed_at = time.time()
            if close:
                proc.send_signal(signal.SIGTERM)
                try:
                    code = proc.wait(CLOSE_SECONDS)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
                    fail("round %d (seed %d): the game did not close within %d s of SIGTERM" %
                         (round_, round_seed, CLOSE_SECONDS))
                if code != 0:
                    fail("round %d (seed %d): the closed game exited with %d" % (round_, round_seed, code))
                counts["closes"] += 1
            else:
                proc.send_signal(signal.SIGKILL)
                proc.wait()
                counts["kills"] += 1
            settled = max([n for t, n in samples if t <= killed_at - SETTLED_SECONDS] or [0])
            lines = list(log.poll())
            if log.partial:
                lines.append(log.partial.decode("utf-8", errors="replace"))  # the kill's last words
            r = Round(lines)
            states = [h for _, h, _ in r.stores]
            counts["stores seen"] += len(states)
            counts["ledger changes"] += len(r.changes)
            for _, goods, change, cause in r.changes:
                by_cause[cause] = by_cause.get(cause, 0) + 1
            for _, name, how in r.errands:
                if how == "begins":
                    errands_run[name] = errands_run.get(name, 0) + 1
            if not close:
                for what in ([r.open_errand()] if r.open_errand() else []) + under_way(lines):
                    by_errand[what] = by_errand.get(what, 0) + 1
            broken = r.whole()
            if broken:
                fail("round %d (seed %d): %s" % (round_, round_seed, broken))
            claims = sum(1 for c in r.changes if c[3] == "day reward")
            if claims > 1 or (claims and claimed_before):
                fail("round %d (seed %d): %d day's reward claim(s) with %s claim stored today" %
                     (round_, round_seed, claims, "a" if claimed_before else "no"))
            player = stored_player(save)
            disk = holdings(player) if player else None
            if disk is None:
                # A store handed over just before the kill may not have reached the disk yet.
                if settled:
                    fail("round %d (seed %d): the record stored %d times, %d of them %.1f s before "
                         "the kill, is missing" % (round_, round_seed, len(states), settled,
                                                   SETTLED_SECONDS))
                continue
            if close:
                if any("closing: the cloud copy is saved" in l for l in lines):
                    cloud = cloud_player(database)
                    if not cloud or holdings(cloud) != disk:
                        fail("round %d (seed %d): the close saved a cloud copy %s unlike the record "
                             "on disk %s" % (round_, round_seed, cloud and json.dumps(holdings(cloud)),
                                             json.dumps(disk)))
                elif any("online service: signed in" in l for l in lines) and \
                        not any("closing: the cloud copy was not saved" in l for l in lines):
                    fail("round %d (seed %d): signed in, the close neither saved nor left the cloud "
                         "copy for the next start" % (round_, round_seed))
            if not states:
                continue  # nothing stored this round: the next start must find the last one
            matches = [i for i, s in enumerate(states) if s == disk]
            if not matches:
                fail("round %d (seed %d): the record on disk %s is none of the stored holdings, last %s" %
                     (round_, round_seed, json.dumps(disk), json.dumps(states[-1])))
            if settled and max(matches) < settled - 1:
                fail("round %d (seed %d): the record on disk is stored state %d, older than state %d "
                     "stored %.1f s before the kill" % (round_, round_seed, max(matches), settled - 1,
                                                        SETTLED_SECONDS))
            if close and max(matches) != len(states) - 1:
                fail("round %d (seed %d): after a close the record on disk is not the last stored" %
                     (round_, round_seed))
            counts["restarts checked"] += 1
        print("kill test (seed %d%s): %s; ledger changes by cause: %s; errands begun: %s; kills and "
              "closes aimed: %s; aims not reached within %d s: %s; kills during an errand, a video, a "
              "cloud save or a count-out: %s; nothing lost or paid twice" %
              (seed, ", window" if window else ", headless",
               ", ".join("%d %s" % (v, k) for k, v in counts.items()),
               ", ".join("%s %d" % kv for kv in sorted(by_cause.items())) or "none",
               ", ".join("%s %d" % kv for kv in sorted(errands_run.items())) or "none",
               ", ".join("%s %d" % kv for kv in sorted(aimed.items())) or "none", AIM_SECONDS,
               ", ".join("%s %d" % kv for kv in sorted(missed.items())) or "none",
               ", ".join("%s %d" % kv for kv in sorted(by_errand.items())) or "none"))
    finally:
        if proc and proc.poll() is None:
            proc.kill()  # a fault of the test itself leaves no game behind
            proc.wait()
        if xvfb and xvfb.poll() is None:
            xvfb.terminate()
            xvfb.wait(10)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
