#!/usr/bin/env python3
"""Writes the keyboard scenarios of the block puzzle from a game it plays headless by keys.

  bp_keys_twins.py PUZZLEDUO

blockpuzzle_keys_game.script plays a whole game by keys only (menu, how-to, every drop, the
continue offer, the video's close, the second loss, the full-screen ad's close, the end panel);
blockpuzzle_keys_game_pointer.script makes the same moves with the pointer and clicks, frame for
frame, and the first must end on the second's state (#same-end-as). shell_keys_panels.script walks
the menu, the how-to pages, pause, the continue offer, the full-screen ad and the end panel by Tab,
Shift+Tab, the arrows and Enter. The drops depend on the deal of seed 1: when the deal changes,
run this again.
"""
import pathlib
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from bp_autoplay import App, best_drop, fmt, pixels, shape_of  # noqa: E402

MOVE_FRAMES = 18  # the most arrow keys a drop needs: nine rows and nine columns
SETTLE = 30       # after a drop: a new tray slides in for 0.4 s


class Twins:
    """The app played by keys, with the pointer script of the same moves written alongside."""

    def __init__(self, app):
        self.app = app
        self.keys, self.pointer = [], []

    def both(self, line):
        if line == "dump":
            self.app.dump()
        else:
            self.app.send(line)
        self.keys.append(line)
        self.pointer.append(line)

    def key(self, line, pointer_line=None):
        if line == "dump":
            self.app.dump()  # read here, so the next state read is not this one
        else:
            self.app.send(line)
        self.keys.append(line)
        if pointer_line:
            self.pointer.append(pointer_line)

    def drop(self, number, slot, r0, c0):
        state = self.app.dump()
        bp = state["blockpuzzle"]
        piece = bp["tray"][slot]
        shape = shape_of(piece["text"])
        rows, cols = len(shape), len(shape[0])
        self.both(f"# drop {number}: slot {slot} at row {r0}, column {c0}")
        cs, left, top = bp["cellSize"], bp["paddingLeft"], bp["paddingTop"]
        px, py = pixels(piece["x"], piece["y"])
        tx, ty = pixels(left + (c0 + (cols - 1) / 2) * cs, top - r0 * cs - (rows - 0.5) * cs - 0.5)
        self.key(f"key {slot + 1}", f"press {fmt(px)} {fmt(py)}")
        self.both("frames 1")
        ghost = self.app.dump()["blockpuzzle"]["ghost"]
        self.pointer.append(f"move {fmt(tx)} {fmt(ty)}")
        moves = (["down"] * (r0 - ghost[0]) + ["up"] * (ghost[0] - r0) +
                 ["right"] * (c0 - ghost[1]) + ["left"] * (ghost[1] - c0))
        for m in moves:
            self.key(f"key {m}")
            self.key("frames 1")
        if len(moves) < MOVE_FRAMES:
            self.key(f"frames {MOVE_FRAMES - len(moves)}")
        self.pointer.append(f"frames {MOVE_FRAMES}")
        self.key("key enter", f"release {fmt(tx)} {fmt(ty)}")
        self.both(f"frames {SETTLE}")

    def play_until_lost(self, first):
        number = first
        while True:
            state = self.app.dump()
            if state["blockpuzzle"]["isGameOver"]:
                return number
            chosen = best_drop(state["blockpuzzle"], "lose")
            if not chosen:
                return number
            number += 1
            self.drop(number, *chosen)


def play(binary):
    with tempfile.TemporaryDirectory() as data_dir:
        app = App(binary, data_dir)
        t = Twins(app)
        t.both("# A whole game by keys; the pointer twin makes the same moves frame for frame.")
        t.both("frames 5")
        t.key("key enter  # the first key shows the focus ring, on PLAY")
        t.both("frames 1")
        t.key("key enter", "click ButtonPlay")
        t.both("frames 1")
        t.key("key shift-tab  # from the first page button back round to OK")
        t.both("frames 1")
        t.key("key enter", "click ButtonDemoOk")
        t.both(f"frames {SETTLE}")
        drops = t.play_until_lost(0)
        t.both("# lost: the continue offer comes after 1.5 s, the focus on Watch video")
        t.both("wait 2")
        t.key("dump")
        t.key("#expect focus \"ButtonContinue\"")
        t.key("key enter", "click ButtonContinue")
        t.both("wait 6")
        t.key("dump")
        t.key("#expect focus \"AdClose\"")
        t.key("key enter", "click AdClose")
        t.both(f"frames {SETTLE}")
        drops = t.play_until_lost(drops)
        t.both("# lost again: the end panel under a full-screen ad")
        t.both("wait 2")
        t.key("key enter", "click AdClose")
        t.both("frames 5")
        t.both("dump")
        t.both("#expect currentPanel \"panelEndGame\"")
        t.both("#expect blockpuzzle.isGameOver true")
        t.key("#same-end-as blockpuzzle_keys_game_pointer.script")
        app.quit()
        app.close()
    return t


def walk(binary):
    """The panels by keys, then a game lost by keys to reach the offer and the end panel."""
    with tempfile.TemporaryDirectory() as data_dir:
        app = App(binary, data_dir)
        t = Twins(app)
        lines = """# Every panel by Tab, Shift+Tab, the arrows and Enter.
frames 5
key tab
frames 1
dump
#expect focus "ButtonPlay"
key down
frames 1
key right
frames 1
dump
#expect focus "buttonLightOn"
key down
frames 1
key tab
frames 1
dump
#expect focus "ButtonOtherGame"
key shift-tab
frames 1
key shift-tab
frames 1
key shift-tab
frames 1
dump
#expect focus "buttonLightOn"
# A switch keeps the focus on its other half.
key space
frames 1
frames 1
dump
#expect focus "buttonLightOff"
#expect prefs.LIGHT 0
key enter
frames 2
key up
frames 1
key enter
frames 1
# The how-to pages: the focus goes to the first page button.
frames 1
dump
#expect panels.panelDemo true
#expect focus "ButtonDemoPage0"
key tab
frames 1
key enter
frames 1
dump
#expect texts.DemoText1 "Fill a whole row or column to clear it.\\nMore lines at once score more."
key tab
frames 1
key space
frames 1
dump
#expect focus "ButtonDemoPage2"
#expect texts.DemoText2 "A new tray comes when all three are placed.\\nNo room for any piece ends the game."
key tab
frames 1
key enter
frames 30
dump
#expect panels.panelBoard true
#expect focus null
# Escape pauses, the focus on Resume.
key back
frames 1
frames 1
dump
#expect currentPanel "panelPause"
#expect focus "ButtonResume"
key enter
frames 1
dump
#expect currentPanel null
# Start on a controller pauses too.
key pause
frames 1
frames 1
key down
frames 1
dump
#expect focus "ButtonRestart"
key down
frames 1
key enter
frames 1
frames 1
dump
#expect currentPanel "panelMainMenu"
#expect focus "ButtonPlay"
key enter
frames 30
dump
#expect panels.panelBoard true"""
        for line in lines.split("\n"):
            t.key(line)
        drops = t.play_until_lost(0)
        for line in """# Lost: the offer; the focus moves to No thanks, which declines.
wait 2
dump
#expect currentPanel "panelContinue"
#expect focus "ButtonContinue"
key tab
frames 1
dump
#expect focus "ButtonNoThanks"
key enter
frames 2
dump
#expect focus "AdClose"
#expect ads.interstitial "shown"
key enter
frames 2
dump
#expect currentPanel "panelEndGame"
#expect focus "ButtonRestart"
key tab
frames 1
key shift-tab
frames 1
key enter
frames 30
dump
#expect currentPanel null
#expect blockpuzzle.score 0""".split("\n"):
            t.key(line)
        app.quit()
        app.close()
    return t


def main():
    binary = sys.argv[1]
    game = play(binary)
    (HERE / "blockpuzzle_keys_game.script").write_text("\n".join(game.keys) + "\n")
    (HERE / "blockpuzzle_keys_game_pointer.script").write_text("\n".join(game.pointer) + "\n")
    (HERE / "shell_keys_panels.script").write_text("\n".join(walk(binary).keys) + "\n")


if __name__ == "__main__":
    main()
