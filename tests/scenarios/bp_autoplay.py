#!/usr/bin/env python3
"""Plays the block puzzle headless and prints the script lines that did it, for scenarios.

  bp_autoplay.py PUZZLEDUO [--goal lose|clear|rows] [--drops N]

Starts a fresh install with --seed 1 (as tests/scenarios/run.py does), opens the board, and
drops pieces by pointer: `press` on the piece in the tray, `move` to the target, `release`.
--goal lose fills the board without completing lines until no piece fits ("No Move Left");
--goal clear completes as many lines as it can with every drop; --goal rows completes as many
rows as it can and otherwise fills the fullest rows, for scenarios that need a row cleared.
--drops stops after N drops.
The scripts depend on the deal of seed 1: when the deal changes, run this again.
"""
import argparse
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
from headless import Headless  # noqa: E402

N = 10
PIXELS_PER_UNIT = 192  # 1920 pixels for the 10 world units of the default screen
CENTRE = (540, 960)
PROBES = [[[1, 1], [1, 1]], [[1, 1, 1]], [[1], [1], [1]]]


def App(binary, data_dir):
    """The headless app of a fresh install with --seed 1, as tests/scenarios/run.py starts it."""
    return Headless(binary, data_dir, seed=1)


def played_lines(app):
    """The script lines sent, without the dumps that only read the state."""
    return [line for line in app.lines if line not in ("dump", "quit")]


def shape_of(text):
    return [[1 if cell.strip() == "1" else 0 for cell in row.split(":")] for row in text.split("\n")]


def fits(board, shape, r0, c0):
    for i, row in enumerate(shape):
        for j, v in enumerate(row):
            if v and (r0 + i >= N or c0 + j >= N or board[r0 + i][c0 + j]):
                return False
    return True


def place(board, shape, r0, c0):
    b = [row[:] for row in board]
    for i, row in enumerate(shape):
        for j, v in enumerate(row):
            if v:
                b[r0 + i][c0 + j] = 1
    rows = [r for r in range(N) if all(b[r])]
    cols = [c for c in range(N) if all(b[r][c] for r in range(N))]
    for r in rows:
        b[r] = [0] * N
    for c in cols:
        for r in range(N):
            b[r][c] = 0
    return b, rows, cols


def room(board):
    return sum(fits(board, p, r, c) for p in PROBES for r in range(N) for c in range(N))


def choose(board, shape, goal):
    best = None
    for r0 in range(N - len(shape) + 1):
        for c0 in range(N - len(shape[0]) + 1):
            if not fits(board, shape, r0, c0):
                continue
            after, rows, cols = place(board, shape, r0, c0)
            lines = len(rows) + len(cols)
            if goal == "clear":
                key = (lines, -room(after))
            elif goal == "rows":
                key = (len(rows), sum(sum(row) ** 2 for row in after), -room(after))
            else:
                key = (-lines, -room(after))
            if best is None or key > best[0]:
                best = (key, r0, c0)
    return best


def best_drop(bp, goal):
    """The (slot, row, column) of the best drop over the tray's active pieces, or None."""
    options = []
    for slot, piece in enumerate(bp["tray"]):
        if piece and piece["active"]:
            best = choose(bp["board"], shape_of(piece["text"]), goal)
            if best:
                options.append((best[0], slot, best[1], best[2]))
    return max(options)[1:] if options else None


def pixels(x, y):
    return x * PIXELS_PER_UNIT + CENTRE[0], y * PIXELS_PER_UNIT + CENTRE[1]


def fmt(v):
    return str(round(v, 3)).rstrip("0").rstrip(".")


def drop(app, state, slot, r0, c0):
    bp = state["blockpuzzle"]
    piece = bp["tray"][slot]
    shape = shape_of(piece["text"])
    rows, cols = len(shape), len(shape[0])
    cs, left, top = bp["cellSize"], bp["paddingLeft"], bp["paddingTop"]
    # The pointer under which the shape's top-left cell centre lands on (r0, c0).
    x = left + (c0 + (cols - 1) / 2) * cs
    y = top - r0 * cs - (rows - 0.5) * cs - 0.5
    px, py = pixels(piece["x"], piece["y"])
    tx, ty = pixels(x, y)
    app.send(f"press {fmt(px)} {fmt(py)}")
    app.send("frames 1")
    app.send(f"move {fmt(tx)} {fmt(ty)}")
    app.send("frames 1")
    app.send(f"release {fmt(tx)} {fmt(ty)}")
    app.send("frames 30")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--goal", choices=["lose", "clear", "rows"], default="lose")
    parser.add_argument("--drops", type=int, default=1000)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as data_dir:
        app = App(args.binary, data_dir)
        for line in ["frames 5", "click ButtonPlay", "frames 1", "click ButtonDemoOk", "frames 30"]:
            app.send(line)
        drops = 0
        while drops < args.drops:
            state = app.dump()
            if state["texts"].get("textPoint") == "No Move Left":
                break
            chosen = best_drop(state["blockpuzzle"], args.goal)
            if not chosen:
                break
            slot, r0, c0 = chosen
            app.send(f"# drop {drops + 1}: slot {slot} at row {r0}, column {c0}")
            drop(app, state, slot, r0, c0)
            drops += 1
        app.quit()
        app.close()
    print("\n".join(played_lines(app)))


if __name__ == "__main__":
    main()
