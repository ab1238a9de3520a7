#!/usr/bin/env python3
"""Plays a long game headless through a pipe and prints the resident memory as it goes.

  long_game.py PUZZLEDUO blockpuzzle|2048 [COUNT]

The block puzzle makes COUNT drops (1000 by default), the 2048 game COUNT moves; a lost game is
declined its continue, its full-screen ad closed, and restarted, so the count runs on across
games. Prints the resident set (VmRSS) after each hundred and the peak (VmHWM) at the end, in MiB.
"""
import pathlib
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "scenarios"))
sys.path.insert(0, str(ROOT / "tools"))
from bp_autoplay import best_drop, drop  # noqa: E402
from headless import Headless  # noqa: E402


def memory(app, key):
    for line in pathlib.Path(f"/proc/{app.proc.pid}/status").read_text().splitlines():
        if line.startswith(key + ":"):
            return int(line.split()[1]) / 1024
    raise RuntimeError(f"no {key}")


def start_again(app):
    """From a lost game to a new one: decline the offer, close the ad, play again. None, for the
    count of games."""
    app.send("wait 3")
    state = app.dump()
    if state["currentPanel"] == "panelContinue":
        app.send("click ButtonNoThanks")
        app.send("frames 2")
        state = app.dump()
    if state["ads"]["interstitial"] == "shown":
        app.send("click AdClose")
        app.send("frames 2")
    app.send("click ButtonRestart")
    app.send("frames 30")


def block_puzzle_turn(app, _done):
    """One drop: true when a piece was dropped, None when a new game was started."""
    state = app.dump()
    if state["texts"].get("textPoint") == "No Move Left":
        return start_again(app)
    chosen = best_drop(state["blockpuzzle"], "clear")
    if not chosen:  # the game is about to say so
        app.send("frames 10")
        return False
    slot, r0, c0 = chosen
    drop(app, state, slot, r0, c0)
    return True


KEYS = ["left", "down", "right", "up"]


def game_2048_turn(app, done):
    """One move by key: true when a key was pressed, None when a new game was started."""
    if app.dump()["game2048"]["isGameOver"]:
        return start_again(app)
    app.send(f"key {KEYS[done % len(KEYS)]}")
    app.send("frames 8")
    return True


def main():
    binary, game = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    scene, turn = {"blockpuzzle": ("TetrisGame", block_puzzle_turn),
                   "2048": ("TesraGame", game_2048_turn)}[game]
    with tempfile.TemporaryDirectory() as data_dir:
        app = Headless(binary, data_dir, seed=1, args=["--scene", scene])
        for line in ["frames 5", "click ButtonPlay", "frames 1", "click ButtonDemoOk", "frames 30"]:
            app.send(line)
        done, games, rss = 0, 1, []
        while done < count:
            played = turn(app, done)
            games += played is None
            if played:
                done += 1
                if done % 100 == 0:
                    app.dump()  # every command so far has run
                    rss.append(memory(app, "VmRSS"))
        peak = memory(app, "VmHWM")
        app.quit()
        app.close()
    print(f"{game}: {count} turns over {games} games; resident MiB after each hundred: "
          + " ".join(f"{m:.1f}" for m in rss))
    print(f"{game}: peak {peak:.1f} MiB, growth from the first to the last hundred "
          f"{rss[-1] - rss[0]:+.1f} MiB")


if __name__ == "__main__":
    main()
