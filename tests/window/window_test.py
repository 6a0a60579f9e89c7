#!/usr/bin/env python3
"""The game in a real window under Xvfb, played with real X input events.

Starts an X server, a window manager and the game on a fresh save folder; waits for the board in
screenshots; clicks pieces until a merge scores, clicks the undo button, closes the window through
the window manager's close request, and checks what the game stored. Usage:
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


def wait_for(what, check, seconds):
    end = time.time() + seconds
    while time.time() < end:
        value = check()
        if value:
            return value
        time.sleep(0.2)
    fail("timed out waiting for " + what)


def wait_for_quietly(check, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if check():
            return True
        time.sleep(0.2)
    return False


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


def scene_rects():
    """Window-space centres of the named interface objects of the game scene, from its layout."""
    scene = json.load(open(os.path.join(ROOT, "data", "scenes", "1.json")))
    centres = {}

    def walk(obj, x0, y0, x1, y1):
        r = obj.get("rect", {})
        amin, amax = r.get("anchorMin", [0.5, 0.5]), r.get("anchorMax", [0.5, 0.5])
        omin, omax = r.get("offsetMin", [-50, -50]), r.get("offsetMax", [50, 50])
        w, h = x1 - x0, y1 - y0
        nx0, ny0 = x0 + amin[0] * w + omin[0], y0 + amin[1] * h + omin[1]
        nx1, ny1 = x0 + amax[0] * w + omax[0], y0 + amax[1] * h + omax[1]
        # canvas units (origin bottom left) to window pixels (origin top left)
        centres[obj.get("name", "")] = ((nx0 + nx1) / 4, HEIGHT - (ny0 + ny1) / 4)
        for child in obj.get("children", []):
            walk(child, nx0, ny0, nx1, ny1)

    for obj in scene["objects"]:
        if obj.get("name") == "Canvas":
            for child in obj.get("children", []):
                walk(child, 0, 0, 1080, 1920)
    return centres, scene


def cell_centres(scene):
    """Window-space centres of the 49 cells: cell (c, r) sits at world (c, r) under the main camera."""
    cam = next(o for o in scene["objects"] if o.get("name") == "Main Camera")
    size = next(c for c in cam["components"] if c["type"] == "Camera")["orthographicSize"]
    px = HEIGHT / (2 * size)
    cx, cy = cam["position"][0], cam["position"][1]
    return [(WIDTH / 2 + (c - cx) * px, HEIGHT / 2 - (r - cy) * px) for c in range(1, 8) for r in range(1, 8)]


def free_display(first):
    """A display number no X server holds: another server on the same number would take the game's
    window while our own Xvfb failed to start."""
    n = first
    while os.path.exists("/tmp/.X%d-lock" % n) or os.path.exists("/tmp/.X11-unix/X%d" % n):
        n += 1
    return n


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
    display = ":%d" % free_display(90 + os.getpid() % 800)
    # The X and GL client libraries keep a few allocations to the end that LeakSanitizer cannot name;
    # our own code is leak-checked by every other test.
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11", HOME=work,
               ASAN_OPTIONS="detect_leaks=0")
    env.pop("XDG_DATA_HOME", None)
    procs = []
    try:
        procs.append(subprocess.Popen(["Xvfb", display, "-screen", "0", "%dx%dx24" % (WIDTH + 60, HEIGHT + 80),
                                       "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for("the X server", lambda: subprocess.run(["xdotool", "getdisplaygeometry"], env=env,
                                                        capture_output=True).returncode == 0, 20)
        if procs[0].poll() is not None:
            fail("Xvfb did not start on display " + display)
        procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL))
        time.sleep(1)
        log = open(os.path.join(work, "game.log"), "w")
        game_proc = subprocess.Popen([game, "--window", "%dx%d" % (WIDTH, HEIGHT), "--save-dir", save, "--seed", "5"],
                                     env=env, stdout=log, stderr=subprocess.STDOUT)
        procs.append(game_proc)
        window = wait_for("the game's window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Fourteen$"], env=env,
            capture_output=True, text=True).stdout.split(), 60)[0]
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env,
                                  capture_output=True, text=True).stdout
        g = dict(line.split("=") for line in geometry.split())
        ox, oy = int(g["X"]), int(g["Y"])

        centres, scene = scene_rects()
        board = (ox + 40, oy + 250, ox + WIDTH - 40, oy + 720)
        # The board is in: its pieces give the window many colours.
        wait_for("the board on screen", lambda: colours_in(screenshot(env), *board) >= 8, 60)
        before = screenshot(env)

        def click(x, y):
            subprocess.run(["xdotool", "mousemove", "--sync", str(int(ox + x)), str(int(oy + y)), "click", "1"],
                           env=env, check=True)

        def score():
            return (stored(save)[1] or {}).get("Score", 0) > 0

        for x, y in cell_centres(scene):
            click(x, y)
            time.sleep(0.8)
            if score():
                break
        wait_for("a click on a piece to score", score, 30)
        after = screenshot(env)
        if after == before:
            fail("the screen did not change after the merge")
        if "Bttn_Cancel" not in centres:
            fail("the scene has no Bttn_Cancel")
        # The undo button, pressed again while the board may still be settling from the merge.
        def undone():
            return (stored(save)[1] or {}).get("Item_Cancel", 10) < 10

        for _ in range(5):
            time.sleep(2.0)
            click(*centres["Bttn_Cancel"])
            if wait_for_quietly(undone, 3):
                break
        wait_for("the undo to be stored", undone, 20)
        items_left = stored(save)[1]["Item_Cancel"]

        # Close as a person does: the window manager's close request.
        subprocess.run(["wmctrl", "-c", "Fourteen"], env=env, check=True)
        try:
            code = game_proc.wait(30)
        except subprocess.TimeoutExpired:
            fail("the game did not close on the window manager's close request")
        if code != 0:
            fail("the game exited with %d:\n%s" % (code, open(os.path.join(work, "game.log")).read()[-3000:]))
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
