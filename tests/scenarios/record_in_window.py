#!/usr/bin/env python3
"""Records a session of one game in a real window, played with synthetic input, as a scenario.

  record_in_window.py PUZZLEDUO TetrisGame|TesraGame NAME

Starts the app under Xvfb with --record (seed 1, a 540x960 window, a fresh install), plays it
with xdotool (mouse clicks, drags and keys as a player's), closes it the way a window manager
would (SIGTERM becomes SDL's quit), and leaves tests/scenarios/NAME.script, the recorded script,
and NAME.dump.json, the state the window ended on, which run.py checks the replay against.
The block puzzle's drops are chosen by bp_autoplay.py on a headless twin of the game that is given
the same moves, so they land on free cells. Needs xvfb and xdotool (Debian packages).
"""
import json
import os
import pathlib
import signal
import subprocess
import sys
import tempfile
import time

from bp_autoplay import App, best_drop, drop, shape_of

HERE = pathlib.Path(__file__).resolve().parent
W, H = 540, 960
PIXELS_PER_UNIT = H / 10  # the camera shows 10 world units of height


def window_point(x, y):
    """World units to window coordinates (origin top left, y down)."""
    return round(W / 2 + x * PIXELS_PER_UNIT), round(H / 2 - y * PIXELS_PER_UNIT)


# Where the shell (app/ShellScene.cpp) and the ad network put their controls, in world units.
PLAY = (0, 0.2)
DEMO_OK = (0, -3)
LIGHT_IN_GAME = (2.2, 4.45)
NO_THANKS = (0, -1.3)
PLAY_AGAIN = (0, -0.6)
AD_CLOSE = (0, -2.5)  # the built-in ad network's close control


class Window:
    def __init__(self, display, wid):
        self.env = dict(os.environ, DISPLAY=display)
        self.wid = wid

    def xdo(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True)

    def click(self, at, pause=0.4):
        x, y = window_point(*at)
        self.xdo("mousemove", "--window", self.wid, x, y, "click", 1)
        time.sleep(pause)

    def drag(self, start, end, pause=0.6, steps=6):
        (x0, y0), (x1, y1) = start, end
        self.xdo("mousemove", "--window", self.wid, x0, y0, "mousedown", 1)
        time.sleep(0.08)
        for i in range(1, steps + 1):
            t = i / steps
            self.xdo("mousemove", "--window", self.wid, round(x0 + (x1 - x0) * t),
                     round(y0 + (y1 - y0) * t))
            time.sleep(0.03)
        self.xdo("mouseup", 1)
        time.sleep(pause)

    def key(self, name, pause=0.25):
        self.xdo("key", name)
        time.sleep(pause)


def block_puzzle_drops(window, twin, count):
    """Up to `count` drops; false when the game ended first ("No Move Left")."""
    for turn in range(count):
        state = twin.dump()
        bp = state["blockpuzzle"]
        chosen = best_drop(bp, "clear")
        if not chosen:
            return False
        slot, r0, c0 = chosen
        piece = bp["tray"][slot]
        shape = shape_of(piece["text"])
        cs, left, top = bp["cellSize"], bp["paddingLeft"], bp["paddingTop"]
        # The pointer under which the shape's top-left cell lands on (r0, c0), as bp_autoplay.py
        # aims.
        target = (left + (c0 + (len(shape[0]) - 1) / 2) * cs,
                  top - r0 * cs - (len(shape) - 0.5) * cs - 0.5)
        drop(twin, state, slot, r0, c0)
        window.drag(window_point(piece["x"], piece["y"]), window_point(*target))
        if turn == 8:
            window.key("Escape", 0.6)  # pause, and back
            window.key("Escape")
        if turn == 14:
            window.click(LIGHT_IN_GAME)
    return True


def play_block_puzzle(window, binary):
    """Drops chosen on a headless twin (1080x1920, the same world) and made in the window: a game
    to its end, the continue offer declined, the end panel, and a few drops of the next game."""
    with tempfile.TemporaryDirectory() as twin_data:
        twin = App(binary, twin_data)
        for line in ["click ButtonPlay", "frames 1", "click ButtonDemoOk", "frames 30"]:
            twin.send(line)
        window.click(PLAY)
        window.click(DEMO_OK, pause=1)
        if not block_puzzle_drops(window, twin, 60):
            time.sleep(3)  # the continue offer opens 1.5 s after the last drop
            window.click(NO_THANKS, pause=1)  # the end panel, under a full-screen ad
            window.click(AD_CLOSE, pause=1)
            window.click(PLAY_AGAIN, pause=1)
            for line in ["wait 3", "click ButtonNoThanks", "wait 1", "click AdClose", "wait 1",
                         "click ButtonRestart", "wait 1"]:
                twin.send(line)
            block_puzzle_drops(window, twin, 5)
        board = twin.dump()["blockpuzzle"]["board"]
        twin.quit()
        twin.close()
    return lambda final: final["blockpuzzle"]["board"] == board


def play_2048(window, _binary):
    window.click(PLAY)
    window.click(DEMO_OK, pause=1)
    keys = ["Left", "Down", "Right", "Down"] * 12 + ["Up", "Left", "Down", "Right"] * 4
    for i, key in enumerate(keys):
        window.key(key, 0.2)
        if i % 16 == 5:  # now and then a swipe with the mouse instead
            window.drag(window_point(1, -1), window_point(-1.2, -1), pause=0.3, steps=4)
        if i == 30:
            window.key("Escape", 0.6)
            window.key("Escape")
        if i == 40:
            window.click(LIGHT_IN_GAME)
    return lambda final: final["game2048"]["numberCell"] > 2


def main():
    binary, scene, name = sys.argv[1], sys.argv[2], sys.argv[3]
    play = {"TetrisGame": play_block_puzzle, "TesraGame": play_2048}[scene]
    script, final = HERE / f"{name}.script", HERE / f"{name}.dump.json"
    with tempfile.TemporaryDirectory() as home:
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                 "1080x1920x24", "-nolisten", "tcp"], pass_fds=[write_fd],
                                stderr=subprocess.DEVNULL)
        os.close(write_fd)
        display = ":" + os.read(read_fd, 16).decode().strip()
        env = dict(os.environ, DISPLAY=display, HOME=home, XDG_RUNTIME_DIR=home,
                   SDL_AUDIODRIVER="dummy")
        app = subprocess.Popen([binary, "--record", str(script), "--seed", "1", "--scene", scene,
                                "--screen", f"{W}x{H}", "--data-dir", f"{home}/data"], env=env,
                               stderr=subprocess.DEVNULL)
        try:
            wid = subprocess.run(["xdotool", "search", "--sync", "--name", "Puzzle Duo"],
                                 env=env, capture_output=True, text=True,
                                 check=True).stdout.split()[0]
            time.sleep(0.5)
            check = play(Window(display, wid), binary)
            time.sleep(0.5)
        finally:
            app.send_signal(signal.SIGTERM)
            status = app.wait(timeout=30)
            xvfb.terminate()
            xvfb.wait()
    if status != 0:
        sys.exit(f"record_in_window: the app exited with {status}")
    if not check(json.loads(final.read_text())):
        sys.exit("record_in_window: the window did not play as planned; try again")
    # run.py starts every scenario with --seed 1; the screen and the scene come from here.
    body = script.read_text()
    script.write_text(f"# Recorded in a window by tests/scenarios/record_in_window.py.\n"
                      f"#args --scene {scene} --screen {W}x{H}\n" + body)
    print(f"record_in_window: wrote {script.name} and {final.name}")


if __name__ == "__main__":
    main()
