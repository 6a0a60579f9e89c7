#!/usr/bin/env python3
"""The game in a real window under Xvfb, played with real X input events.

Starts an X server, a window manager and the game on a fresh save folder; waits for the board in
screenshots; clicks pieces until a merge scores, clicks the undo button, closes the window through
the window manager's close request, and checks what the game stored. Each step waits for what it
needs (the server's own word that it is ready, the window manager's mark on the screen, the game's
log line for its first drawn board, what the game stored), never for a time; a run that hangs fails
when the whole test's time is up, before CTest's limit, with the game's log. Usage:
    window_test.py PATH/TO/fourteen
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WIDTH, HEIGHT = 540, 960  # the window; the 1080 x 1920 canvas at half size


def fail(message):
    print("window test: " + message, file=sys.stderr)
    print("window: 0 passed, 1 failed")
    sys.exit(1)


# The whole test's time, below CTest's limit for it: only a run that hangs ever reaches it.
DEADLINE = time.monotonic() + 200
WATCHED = []  # (name, process, its log file or None): a wait stops as soon as one of them exits


def watch(name, proc, log=None):
    WATCHED.append((name, proc, log))
    return proc


def log_tail(log):
    try:
        return "\n" + open(log).read()[-3000:]
    except (OSError, TypeError):
        return ""


def wait_for(what, check, seconds=None):
    """Polls check until it gives something. Fails when a watched process ends or the test's time is
    up; with seconds, gives None after them instead: such a wait only decides when to do the next
    thing (the next cell, another press), so a slow machine makes the test slower, never red."""
    end = min(DEADLINE, time.monotonic() + seconds) if seconds else DEADLINE
    while True:
        value = check()
        if value:
            return value
        for name, proc, log in WATCHED:
            if proc.poll() is not None:
                fail("%s exited with %d while waiting for %s%s" % (name, proc.returncode, what, log_tail(log)))
        if time.monotonic() > end:
            if seconds and end < DEADLINE:
                return None
            fail("still waiting for %s when the test's time was up%s" % (what, log_tail(WATCHED[-1][2])))
        time.sleep(0.1)


def start_x_server(width, height):
    """Xvfb on a display number it finds free itself; it writes the number once it takes clients."""
    read_end, write_end = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
                             "-nolisten", "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)  # the end of the pipe if Xvfb stops first
        if not chunk:
            fail("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return proc, ":" + number.decode().strip()


def screenshot(env):
    """The root window as rows of (r, g, b), read from xwd's format."""
    data = subprocess.run(["xwd", "-root", "-silent"], env=env, capture_output=True, check=True).stdout
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    bits, bytes_per_line, ncolors = header[11], header[12], header[19]
    if bits not in (24, 32) or header[7] != 0:
        fail("expected a 24- or 32-bit screen in LSB order, got %d bits, order %d" % (bits, header[7]))
    step = bits // 8
    start = header_size + ncolors * 12
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line: start + y * bytes_per_line + width * step]
        rows.append([(line[i + 2], line[i + 1], line[i]) for i in range(0, len(line), step)])
    return rows


def colours_in(shot, x0, y0, x1, y1):
    return len({shot[y][x] for y in range(y0, y1, 4) for x in range(x0, x1, 4)})


def scene_rects(file):
    """Window-space centres of the interface objects of a scene, from its layout, by name and by
    their path from the canvas ("Load/HideSerizObj/Open=Game")."""
    scene = json.load(open(os.path.join(ROOT, "data", "scenes", file)))
    centres = {}

    def walk(obj, x0, y0, x1, y1, path=""):
        r = obj.get("rect", {})
        amin, amax = r.get("anchorMin", [0.5, 0.5]), r.get("anchorMax", [0.5, 0.5])
        omin, omax = r.get("offsetMin", [-50, -50]), r.get("offsetMax", [50, 50])
        w, h = x1 - x0, y1 - y0
        nx0, ny0 = x0 + amin[0] * w + omin[0], y0 + amin[1] * h + omin[1]
        nx1, ny1 = x0 + amax[0] * w + omax[0], y0 + amax[1] * h + omax[1]
        # canvas units (origin bottom left) to window pixels (origin top left)
        path += obj.get("name", "")
        centres[obj.get("name", "")] = centres[path] = ((nx0 + nx1) / 4, HEIGHT - (ny0 + ny1) / 4)
        for child in obj.get("children", []):
            walk(child, nx0, ny0, nx1, ny1, path + "/")

    for obj in scene["objects"]:
        if obj.get("name") == "Canvas":
            for child in obj.get("children", []):
                # A column fills a window of the reference shape, as this one is: its children count
                # as the canvas's own.
                for c in child.get("children", []) if child.get("name") == "Column" else [child]:
                    walk(c, 0, 0, 1080, 1920)
    return centres, scene


def cell_centres(scene):
    """Window-space centres of the 49 cells: cell (c, r) sits at world (c, r) under the main camera."""
    cam = next(o for o in scene["objects"] if o.get("name") == "Main Camera")
    size = next(c for c in cam["components"] if c["type"] == "Camera")["orthographicSize"]
    px = HEIGHT / (2 * size)
    cx, cy = cam["position"][0], cam["position"][1]
    return [(WIDTH / 2 + (c - cx) * px, HEIGHT / 2 - (r - cy) * px) for c in range(1, 8) for r in range(1, 8)]


def stored(save):
    try:
        prefs = json.load(open(os.path.join(save, "prefs.json")))
        return prefs, json.loads(prefs.get("Player", "{}"))
    except (OSError, ValueError):
        return None, None


def main():
    if len(sys.argv) != 2:
        fail("usage: window_test.py PATH/TO/fourteen")
    game = os.path.abspath(sys.argv[1])
    for tool in ("Xvfb", "xdotool", "wmctrl", "openbox", "xwd"):
        if not shutil.which(tool):
            fail(tool + " is missing (tools/deps.sh installs it)")
    work = tempfile.mkdtemp(prefix="fourteen-window-")
    save = os.path.join(work, "save")
    game_log = os.path.join(work, "game.log")
    procs = []
    try:
        xvfb, display = start_x_server(WIDTH + 60, HEIGHT + 80)
        procs.append(watch("Xvfb", xvfb))
        # The X and GL client libraries keep a few allocations to the end that LeakSanitizer cannot
        # name; our own code is leak-checked by every other test.
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11", HOME=work,
                   ASAN_OPTIONS="detect_leaks=0")
        env.pop("XDG_DATA_HOME", None)
        wm_log = os.path.join(work, "openbox.log")
        procs.append(watch("openbox", subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=open(wm_log, "w"),
                                                       stderr=subprocess.STDOUT), wm_log))
        # The window manager is at work once it has marked the screen as managed.
        wait_for("the window manager", lambda: subprocess.run(["wmctrl", "-m"], env=env,
                                                              capture_output=True).returncode == 0)
        log = open(game_log, "w")
        game_proc = subprocess.Popen([game, "--window", "%dx%d" % (WIDTH, HEIGHT), "--save-dir", save, "--seed", "5"],
                                     env=env, stdout=log, stderr=subprocess.STDOUT)
        procs.append(watch("the game", game_proc, game_log))
        # The game logs each scene's first drawn frame.
        def drawn(scene_name):
            return lambda: "scene '%s' drawn" % scene_name in open(game_log).read()

        wait_for("the title", drawn("Tutorial"))
        window = wait_for("the game's window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Fourteen$"], env=env,
            capture_output=True, text=True).stdout.split())[0]
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env,
                                  capture_output=True, text=True).stdout
        g = dict(line.split("=") for line in geometry.split())
        ox, oy = int(g["X"]), int(g["Y"])

        pointer = [None]

        def click(x, y):
            at = (int(ox + x), int(oy + y))
            # A move with --sync waits for the pointer's motion, which a move to where it is never
            # makes: a second press on the same spot first steps a pixel aside.
            aside = ["mousemove", "--sync", str(at[0] + 1), str(at[1])] if pointer[0] == at else []
            subprocess.run(["xdotool"] + aside + ["mousemove", "--sync", str(at[0]), str(at[1]), "click", "1"],
                           env=env, check=True)
            pointer[0] = at

        # A first start shows the title; its Play button takes no press until the title has come in.
        title, _ = scene_rects("0.json")
        while not drawn("Game")():
            click(*title["Load/HideSerizObj/Open=Game"])
            wait_for("the game scene", drawn("Game"), seconds=3)

        centres, scene = scene_rects("1.json")
        board = (ox + 40, oy + 250, ox + WIDTH - 40, oy + 720)
        # The board is in: its pieces give the window many colours.
        wait_for("the board on screen", lambda: colours_in(screenshot(env), *board) >= 8)
        before = screenshot(env)

        def score():
            return (stored(save)[1] or {}).get("Score", 0) > 0

        # A piece with no equal neighbour ignores the click, so the next cell is clicked when the
        # store has not shown a score for a while; the wait after the last click is the test's own.
        for x, y in cell_centres(scene):
            click(x, y)
            if wait_for("a merge", score, seconds=1):
                break
        wait_for("a click on a piece to score", score)
        wait_for("the screen to change after the merge", lambda: screenshot(env) != before)
        if "Bttn_Cancel" not in centres:
            fail("the scene has no Bttn_Cancel")
        # The undo button; a press while the board still settles from the merge is ignored, so it is
        # pressed again while the store does not show the undo.
        def undone():
            return (stored(save)[1] or {}).get("Item_Cancel", 10) < 10

        while not undone():
            click(*centres["Bttn_Cancel"])
            wait_for("the undo to be stored", undone, seconds=3)
        items_left = stored(save)[1]["Item_Cancel"]

        # Close as a person does: the window manager's close request.
        subprocess.run(["wmctrl", "-c", "Fourteen"], env=env, check=True)
        wait_for("the game to close on the window manager's close request", lambda: game_proc.poll() is not None)
        if game_proc.returncode != 0:
            fail("the game exited with %d:%s" % (game_proc.returncode, log_tail(game_log)))
        prefs, player = stored(save)
        if not prefs or prefs.get("Tutorial") != 1 or player.get("Item_Cancel") != items_left:
            fail("the stored result is not what was played: %s" % json.dumps(player)[:500])
        if "SaveGrid" not in prefs or not os.path.exists(os.path.join(save, "fourteen.log")):
            fail("the board snapshot or the log is missing")
        print("window: 1 passed, 0 failed")
    finally:
        for p in reversed(procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
