#!/usr/bin/env python3
"""Plays one game for an hour at a player's pace and prints how the resident memory moved.

  hour_memory.py PUZZLEDUO blockpuzzle|2048 [--minutes 60] [--headless] [--out FILE]

By default the app runs in a window under its own Xvfb, playing the script this program pipes
to it (`--script /dev/stdin`); --headless plays the same without a window. The game clock is
kept to the wall clock, so an hour of play is an hour of frames drawn. Lost games are declined
their continue, their ad closed, and started again. Every minute the resident set (VmRSS) is
written to FILE as one JSON line; the last line holds the figure after the first minute, the
last figure and their ratio, which bench/desktop.sh reads.
"""
import argparse
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "scenarios"))
sys.path.insert(0, str(ROOT / "tools"))
sys.path.insert(0, str(ROOT / "bench"))
from bp_autoplay import best_drop, fmt, shape_of  # noqa: E402
from headless import Headless  # noqa: E402
from long_game import memory, start_again, KEYS  # noqa: E402

FPS = 60


class Paced:
    """Sends the app's commands and sleeps so that its game clock keeps to the wall clock."""

    def __init__(self, app):
        self.app = app
        self.start = time.monotonic()
        self.frames = 0

    def send(self, line):
        if line.startswith("wait "):
            line = f"frames {round(float(line.split()[1]) * FPS)}"
        self.app.send(line)
        if line.startswith("frames "):
            self.frames += int(line.split()[1])
            ahead = self.start + self.frames / FPS - time.monotonic()
            if ahead > 0:
                time.sleep(ahead)

    def dump(self):
        return self.app.dump()


SCREEN = (540, 960)  # 9:16, so the camera's 10 units of height fill it


def to_pixels(x, y):
    ppu = SCREEN[1] / 10
    return x * ppu + SCREEN[0] / 2, y * ppu + SCREEN[1] / 2


def block_puzzle_turn(app, _done):
    state = app.dump()
    if state["texts"].get("textPoint") == "No Move Left":
        return start_again(app)
    chosen = best_drop(state["blockpuzzle"], "clear")
    if not chosen:
        app.send("frames 10")
        return False
    slot, r0, c0 = chosen
    bp = state["blockpuzzle"]
    piece = bp["tray"][slot]
    shape = shape_of(piece["text"])
    rows, cols = len(shape), len(shape[0])
    cs, left, top = bp["cellSize"], bp["paddingLeft"], bp["paddingTop"]
    px, py = to_pixels(piece["x"], piece["y"])
    tx, ty = to_pixels(left + (c0 + (cols - 1) / 2) * cs,
                       top - r0 * cs - (rows - 0.5) * cs - 0.5)
    app.send(f"press {fmt(px)} {fmt(py)}")
    app.send("frames 20")
    app.send(f"move {fmt(tx)} {fmt(ty)}")
    app.send("frames 20")
    app.send(f"release {fmt(tx)} {fmt(ty)}")
    app.send("frames 40")
    return True


def game_2048_turn(app, done):
    if app.dump()["game2048"]["isGameOver"]:
        return start_again(app)
    app.send(f"key {KEYS[done % len(KEYS)]}")
    app.send("frames 30")
    return True


def start_xvfb(work):
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1080x1920x24",
                             "-nolisten", "tcp"], pass_fds=[write],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        display = f.readline().strip()
    if not display:
        raise SystemExit("hour_memory: Xvfb did not start")
    return xvfb, f":{display}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("game", choices=["blockpuzzle", "2048"])
    parser.add_argument("--minutes", type=float, default=60)
    parser.add_argument("--headless", action="store_true")
    parser.add_argument("--out", default=None)
    args = parser.parse_args()
    scene, turn = {"blockpuzzle": ("TetrisGame", block_puzzle_turn),
                   "2048": ("TesraGame", game_2048_turn)}[args.game]
    out = open(args.out, "w") if args.out else None

    def record(entry):
        print(json.dumps(entry), flush=True)
        if out:
            out.write(json.dumps(entry) + "\n")
            out.flush()

    xvfb = None
    with tempfile.TemporaryDirectory() as work:
        mode = ["--headless"]
        if not args.headless:
            xvfb, os.environ["DISPLAY"] = start_xvfb(work)
            os.environ.pop("SDL_AUDIODRIVER", None)
            mode = ["--script", "/dev/stdin"]
        try:
            app = Headless(args.binary, pathlib.Path(work) / "data", seed=1,
                           args=["--scene", scene, "--screen", "x".join(map(str, SCREEN))], mode=mode)
            paced = Paced(app)
            for line in ["frames 5", "click ButtonPlay", "frames 1", "click ButtonDemoOk",
                         "frames 30"]:
                paced.send(line)
            done, games, minute, rss = 0, 1, 1, {}
            start = time.monotonic()
            while minute <= args.minutes:
                played = turn(paced, done)
                games += played is None
                done += bool(played)
                if time.monotonic() - start >= minute * 60:
                    paced.dump()  # every command so far has run
                    rss[minute] = memory(app, "VmRSS")
                    record({"minute": minute, "turns": done, "games": games,
                            "rss_mib": round(rss[minute], 2)})
                    minute += 1
            app.quit()
            app.close()
        finally:
            if xvfb:
                xvfb.terminate()
                xvfb.wait()
    first, last = rss[1], rss[max(rss)]
    record({"game": args.game, "window": not args.headless, "minutes": max(rss),
            "first_minute_mib": round(first, 2), "last_mib": round(last, 2),
            "ratio": round(last / first, 4)})
    print(f"{args.game}: resident {first:.1f} MiB after 1 min, {last:.1f} MiB after "
          f"{max(rss)} min, ratio {last / first:.3f} (budget 1.02)")


if __name__ == "__main__":
    main()
