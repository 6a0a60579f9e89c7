#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments and checks what the next start finds.

Each round starts the game on one save folder (so every round continues the last one's record),
lets it play for a random time and kills it. The game logs every change of what the player owns
and, each time the record goes to the store, the holdings it stored ("ledger stored: {...}"); the
log is flushed per line, so a killed run leaves it whole. After each kill the record on disk must
hold exactly the holdings of one of those stored lines (nothing half paid: a price without its
goods, keys without the chest's items), and no older one than the last stored a while before the
kill (no win lost once decided).

  kill_test.py GAME [--kills N] [--seed S] [--window]

Rounds alternate between plays: the bot on arcade levels (wins, their count-outs, lost levels and
their continues by video, hearts), on Infinity, and the first start. With --window (and Xvfb,
openbox) the game runs in a real window. Prints the counts; exits non-zero on the first fault,
naming the seed of the round so it can be played again.
"""
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

STORED = "ledger stored: "
# A store handed to the writer is on disk well within this; a kill before it may lose it.
SETTLED_SECONDS = 1.5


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


def stored_record(save):
    try:
        with open(os.path.join(save, "prefs.json")) as f:
            prefs = json.load(f)
    except FileNotFoundError:
        return None
    text = prefs.get("Player")
    return holdings(json.loads(text)) if text else None


def log_lines(save):
    lines = []
    for name in ("fourteen.log.1", "fourteen.log"):
        try:
            with open(os.path.join(save, name), encoding="utf-8", errors="replace") as f:
                lines += f.read().splitlines()
        except FileNotFoundError:
            pass
    return lines


def stored_states(lines):
    out = []
    for line in lines:
        at = line.find(STORED)
        if at >= 0:
            try:
                out.append(json.loads(line[at + len(STORED):]))
            except ValueError:
                pass  # a line cut by the kill itself
    return out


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
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix="fourteen-kill-")
    save = os.path.join(work, "save")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", HOME=work, XDG_DATA_HOME=os.path.join(work, "data"),
               ASAN_OPTIONS="detect_leaks=0")
    xvfb = None
    counts = {"kills": 0, "restarts checked": 0, "stores seen": 0, "ledger changes": 0}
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
        plays = [["--bot", "--arcade-level", "1"], ["--bot", "--arcade-level", "3"], ["--bot"], []]
        for round_ in range(kills):
            round_seed = rng.randrange(1 << 30)
            play = plays[round_ % len(plays)]
            command = [game, "--save-dir", save, "--seed", str(round_seed), "--service", "off"] + play
            command += ["--window", "540x960"] if window else ["--headless", "--frames", "100000000"]
            before = len(log_lines(save))
            proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            life = rng.uniform(0.3, 6.0)
            time.sleep(max(life - SETTLED_SECONDS, 0))
            settled = len(stored_states(log_lines(save)[before:]))
            time.sleep(min(life, SETTLED_SECONDS))
            if proc.poll() is not None:
                fail("round %d (seed %d) ended by itself with %s" % (round_, round_seed, proc.returncode))
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            counts["kills"] += 1
            lines = log_lines(save)[before:]
            states = stored_states(lines)
            counts["stores seen"] += len(states)
            counts["ledger changes"] += sum(1 for l in lines if "ledger: " in l)
            disk = stored_record(save)
            if disk is None:
                # A store handed over just before the kill may not have reached the disk yet.
                if settled:
                    fail("round %d (seed %d): the record stored %d times, %d of them %.1f s before "
                         "the kill, is missing" % (round_, round_seed, len(states), settled,
                                                   SETTLED_SECONDS))
                continue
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
            counts["restarts checked"] += 1
        print("kill test (seed %d%s): %s; nothing lost or paid twice" %
              (seed, ", window" if window else ", headless",
               ", ".join("%d %s" % (v, k) for k, v in counts.items())))
    finally:
        if xvfb and xvfb.poll() is None:
            xvfb.terminate()
            xvfb.wait(10)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
