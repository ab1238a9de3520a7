#!/usr/bin/env python3
"""Random-input soak of the headless app: no input may crash, hang or corrupt it.

  soak.py PUZZLEDUO [--seed N] [--events N] [--shrink-seconds S] [--out FILE]

Drives the app through a pipe with a seeded, weighted mix of taps, drags from the tray, swipes,
touches, keys, clicks on whatever buttons are shown, frames and waits, ad settings, scene
switches, and quits and kills followed by a restart on the same data folder. After every event
it dumps the state and checks what must always hold:
  - the app answers and, on quit, exits 0;
  - block puzzle: cells hold colour values, the score is at least the number of filled cells, the
    tray shows one piece for every piece not yet dropped;
  - 2048: the tile count is the grid's, and once a move has settled every shown tile stands on
    its cell with the grid's value, no two share a cell, and the grid points at no pooled or
    hidden object;
  - after a restart: the store parses, its boards are well formed, a game shown again is the
    stored one, and a lost game does not come back playable.
A failure prints the seed and a shortened script that still fails (events are dropped while the
same check still fails), in the format of tests/scenarios/*.script.
"""
import argparse
import json
import math
import pathlib
import random
import re
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from headless import AppDied, Headless  # noqa: E402

SCENES = ["TetrisGame", "TesraGame"]
# Window shapes in pixels: portrait phones, the default, and landscape desktops.
SCREENS = [(1080, 1920)] * 3 + [(540, 960), (480, 800), (360, 1000), (1920, 1080), (1366, 768)]
COLOURS = 7  # block puzzle piece colours
N = 10
ROWS = COLUMNS = 4
LETTERS = "abcdefghijklmnopqrstuvwxyz"


class Failure(Exception):
    def __init__(self, check, message, detail=""):
        super().__init__(f"{check}: {message}")
        self.check = check
        # What a shortened script must still show: the check, and for a crash its exit status
        # and the last line the app printed (without the line number, which shrinking moves).
        self.signature = (check, re.sub(r"^line \d+: ", "", detail))


def crash(message, status, stderr):
    last = stderr.strip().splitlines()[-1] if stderr.strip() else ""
    return Failure("crash", f"{message} (exit {status}) {stderr[-800:]}", f"{status} {last}")


# ---- events ----
# An event is a list of script lines. An event whose last line is `quit` or `kill` ends the
# process; the event's `restart` (seed, scene) starts the next one on the same data folder.

class Event:
    def __init__(self, kind, lines, restart=None):
        self.kind = kind
        self.lines = lines
        self.restart = restart


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def screen(state):
    """The window's size in pixels, which the runner puts into every state."""
    return (state or {}).get("screenPixels", SCREENS[0])


def pixels(state, x, y):
    """Where a world point is on the screen: the camera looks at the origin."""
    width, height = screen(state)
    world_height = (state or {}).get("context", {}).get("screenH") or 10
    per_unit = height / world_height
    return width / 2 + x * per_unit, height / 2 + y * per_unit


def random_point(rng, state):
    width, height = screen(state)
    return rng.uniform(0, width), rng.uniform(0, height)


def pointer(command, p):
    return f"{command} {fmt(p[0])} {fmt(p[1])}"


def frames(rng, low, high):
    return f"frames {rng.randint(low, high)}"


def tap(rng, state):
    p = random_point(rng, state)
    return Event("tap", [pointer("press", p), frames(rng, 1, 3), pointer("release", p),
                         frames(rng, 1, 20)])


def drag(rng, state):
    bp = state.get("blockpuzzle") if state else None
    pieces = [p for p in (bp or {}).get("tray", []) if p and p.get("active")]
    if not pieces:
        return swipe(rng, state)
    piece = rng.choice(pieces)
    start = pixels(state, piece["x"] + rng.uniform(-0.3, 0.3),
                   piece["y"] + rng.uniform(-0.3, 0.3))
    lines = [pointer("press", start), frames(rng, 1, 2)]
    for _ in range(rng.randint(1, 4)):
        if rng.random() < 0.8 and bp.get("cellSize"):
            # The pointer under which the piece's top-left cell lands on a cell, give or take.
            rows = piece["text"].count("\n") + 1
            cols = piece["text"].split("\n")[0].count(":") + 1
            cs = bp["cellSize"]
            # Mostly where the whole piece is on the board, sometimes hanging off it.
            if rng.random() < 0.9:
                r0, c0 = rng.randint(0, N - rows), rng.randint(0, N - cols)
            else:
                r0, c0 = rng.randint(-1, N - 1), rng.randint(-1, N - 1)
            x = bp["paddingLeft"] + (c0 + (cols - 1) / 2) * cs
            y = bp["paddingTop"] - r0 * cs - (rows - 0.5) * cs - 0.5
            target = pixels(state, x + rng.uniform(-0.2, 0.2) * cs,
                            y + rng.uniform(-0.2, 0.2) * cs)
        else:
            target = random_point(rng, state)
        lines += [pointer("move", target), frames(rng, 1, 3)]
    lines += [pointer("release", target), frames(rng, 1, 40)]
    return Event("drag", lines)


def swipe(rng, state):
    start = random_point(rng, state)
    angle = rng.choice([0, 90, 180, 270]) + rng.uniform(-30, 30)
    length = rng.uniform(20, 700)
    steps = rng.randint(1, 3)
    dx, dy = length * math.cos(math.radians(angle)) / steps, length * math.sin(math.radians(angle)) / steps
    if rng.random() < 0.3:  # as touches
        touch_id = rng.randint(0, 2)
        lines = [f"touch began {touch_id} {fmt(start[0])} {fmt(start[1])}", frames(rng, 1, 12)]
        for i in range(1, steps + 1):
            lines += [f"touch moved {touch_id} {fmt(start[0] + dx * i)} {fmt(start[1] + dy * i)}",
                      frames(rng, 1, 12)]
        end = (start[0] + dx * steps, start[1] + dy * steps)
        lines += [f"touch ended {touch_id} {fmt(end[0])} {fmt(end[1])}", frames(rng, 1, 20)]
        return Event("swipe", lines)
    # Swipes are timed: most last from a tenth of a second to a second, some are flicks.
    lines = [pointer("press", start), frames(rng, 0, 12)]
    for i in range(1, steps + 1):
        lines += [pointer("move", (start[0] + dx * i, start[1] + dy * i)), frames(rng, 0, 12)]
    lines += [pointer("release", (start[0] + dx * steps, start[1] + dy * steps)),
              frames(rng, 1, 20)]
    return Event("swipe", [line for line in lines if line != "frames 0"])


def touches(rng, state):
    lines = []
    for _ in range(rng.randint(1, 6)):
        phase = rng.choice(["began", "moved", "stationary", "ended", "canceled"])
        p = random_point(rng, state)
        lines.append(f"touch {phase} {rng.randint(0, 3)} {fmt(p[0])} {fmt(p[1])}")
        if rng.random() < 0.5:
            lines.append(frames(rng, 1, 3))
    return Event("touch", lines + [frames(rng, 1, 10)])


def key(rng, state):
    name = rng.choice(["back"] * 4 + ["left", "right", "up", "down"] * 2 + list(LETTERS[:6]) +
                      ["tab", "shift-tab", "enter", "space", "pause", "1", "2", "3"])
    return Event("key", [f"key {name}", frames(rng, 1, 30)])


# Buttons that end or leave a game are pressed less, so games last until they are lost.
RARE_BUTTONS = {"ButtonRestart": 0.1, "ButtonHome": 0.3, "ButtonOtherGame": 0.3}


def click(rng, state):
    buttons = (state or {}).get("buttons") or []
    if not buttons:
        return Event("frames", [frames(rng, 1, 30)])
    name = rng.choices(buttons, [RARE_BUTTONS.get(b, 1) for b in buttons])[0]
    return Event("click", [f"click {name}", frames(rng, 1, 40)])


def wait(rng, state):
    return Event("wait", [f"wait {fmt(rng.choice([0.5, 1, 1.6, 2, 3.5, 6, 12]))}"])


def just_frames(rng, state):
    return Event("frames", [frames(rng, 1, 90)])


def ads(rng, state):
    if rng.random() < 0.5:
        return Event("ads", [f"ads fill {rng.randint(0, 1)}", frames(rng, 1, 5)])
    return Event("ads", [f"ads load-seconds {fmt(rng.uniform(0, 4))}", frames(rng, 1, 5)])


def scene(rng, state):
    return Event("scene", [f"scene {rng.choice(SCENES)}", frames(rng, 1, 30)])


def log(rng, state):
    return Event("log", ["log"])


def restart(command):
    def make(rng, state):
        return Event(command, [command],
                     restart=(rng.randint(1, 10**6), rng.choice(SCENES), rng.choice(SCREENS)))
    return make


WEIGHTS = [(tap, 10), (drag, 25), (swipe, 20), (touches, 4), (key, 10), (click, 22),
           (just_frames, 4), (wait, 3), (ads, 1), (scene, 1), (log, 2),
           (restart("quit"), 0.6), (restart("kill"), 0.4)]


# While a board is played (shown, no panel open) most events play it, so games go deep: long
# block puzzle games, locked 2048 grids, continues and end panels.
PLAYING = {drag: 45, swipe: 25, key: 20, click: 6}


def generate(rng, state):
    state = state or {}
    playing = state.get("panels", {}).get("panelBoard") and not state.get("currentPanel")
    makers = [maker for maker, _ in WEIGHTS]
    weights = [PLAYING.get(maker, weight) if playing else weight for maker, weight in WEIGHTS]
    return rng.choices(makers, weights)[0](rng, state)


# ---- checks ----

def read_block_board(text):
    """The board of a stored block-puzzle string, or None when it is not one."""
    rows = text.split(";")
    if len(rows) != N:
        return None
    board = []
    for row in rows:
        values = row.split(":")
        if len(values) != N:
            return None
        try:
            board.append([int(v) for v in values])
        except ValueError:
            return None
    return board


def read_2048_grid(text):
    """The grid of a stored 2048 text (row 0 first), or None when it is not one."""
    lines = text.split("\n")
    if len(lines) != ROWS or any(len(line.split("|")) != COLUMNS for line in lines):
        return None
    grid = []
    for line in lines:
        row = []
        for field in line.split("|"):
            try:
                row.append(max(int(field.strip()), 0))
            except ValueError:
                row.append(0)
        grid.append(row)
    return grid if any(any(row) for row in grid) else None


def near(a, b):
    return abs(a[0] - b[0]) < 1e-3 and abs(a[1] - b[1]) < 1e-3


class Checker:
    """What must hold at every dump and around every restart; raises Failure."""

    def __init__(self, data_dir):
        self.data_dir = pathlib.Path(data_dir)
        self.expected = {}  # game -> the board it must show when it is next shown
        self.last = None  # the last state seen before the app ended

    def after_event(self, event, state):
        self.last = state
        self.check_shell(state)
        if "blockpuzzle" in state:
            self.check_block_puzzle(event, state)
        if "game2048" in state:
            self.check_2048(event, state)

    def check_shell(self, state):
        if state.get("scene") not in SCENES:
            raise Failure("scene", f"unknown scene {state.get('scene')!r}")
        for name, text in state.get("texts", {}).items():
            if re.search(r"-\d{6,}", str(text)):
                raise Failure("text", f"{name} shows {text!r}")

    def board_shown(self, state):
        return state.get("panels", {}).get("panelBoard", False)

    def check_block_puzzle(self, event, state):
        bp = state["blockpuzzle"]
        board = bp["board"]
        filled = 0
        for row in board:
            for v in row:
                if not 0 <= v <= COLOURS:
                    raise Failure("bp-cell", f"a cell holds {v}")
                filled += v != 0
        if bp["score"] < filled:
            raise Failure("bp-score", f"score {bp['score']} below {filled} filled cells")
        if bp["hScore"] < bp["score"]:
            raise Failure("bp-best", f"best {bp['hScore']} below score {bp['score']}")
        if not 0 <= bp["numberBlockDrop"] <= 2:
            raise Failure("bp-drops", f"numberBlockDrop {bp['numberBlockDrop']}")
        if not self.board_shown(state):
            return
        active = sum(1 for p in bp["tray"] if p and p["active"])
        if active != 3 - bp["numberBlockDrop"]:
            raise Failure("bp-tray", f"{active} pieces shown after {bp['numberBlockDrop']} drops")
        self.check_restored("blockpuzzle", event, board)

    def check_2048(self, event, state):
        g = state["game2048"]
        grid = g["grid"]
        count = sum(1 for row in grid for v in row if v)
        if any(v < 0 for row in grid for v in row):
            raise Failure("2048-cell", f"grid {grid}")
        if g["numberCell"] != count:
            raise Failure("2048-count", f"numberCell {g['numberCell']} for {count} tiles")
        if g["hScore"] < g["score"]:
            raise Failure("2048-best", f"best {g['hScore']} below score {g['score']}")
        if not self.board_shown(state):
            return
        self.check_restored("game2048", event, grid)
        view = g["view"]
        if not view["settled"]:
            return
        shown = view["tiles"]
        if len(shown) != count:
            raise Failure("2048-picture", f"{len(shown)} tiles shown for {count} in the grid")
        for r in range(ROWS):
            for c in range(COLUMNS):
                v, o = grid[r][c], view["objects"][r][c]
                if not v:
                    continue
                if o is None or not o["shown"] or not o["out"]:
                    raise Failure("2048-picture", f"cell {r},{c} ({v}) points at {o}")
                if o["text"] != str(v) or not near(o["at"], view["cells"][r][c]):
                    raise Failure("2048-picture", f"cell {r},{c} ({v}) shows {o}")
        for i, tile in enumerate(shown):
            for other in shown[i + 1:]:
                if near(tile["at"], other["at"]):
                    raise Failure("2048-picture", f"two tiles at {tile['at']}")

    def check_restored(self, game, event, board):
        want = self.expected.pop(game, None)
        if want is None or event.kind != "click":
            return
        if board != want:
            raise Failure("restore", f"{game} shows {board}, stored {want}")

    def after_restart(self):
        """Right after the app ended: the store parses and its boards are well formed."""
        self.expected = {}
        path = self.data_dir / "prefs.json"
        if not path.exists():
            return
        try:
            prefs = json.loads(path.read_text())
        except (ValueError, UnicodeDecodeError) as e:
            raise Failure("store", f"prefs.json does not parse: {e}")
        if not isinstance(prefs, dict):
            raise Failure("store", "prefs.json is not an object")
        # A game seen lost is never stored to be played again.
        last, self.last = self.last or {}, None
        if last.get("blockpuzzle", {}).get("isGameOver") and prefs.get("BOARD", ""):
            raise Failure("lost", "a lost block puzzle board stays stored")
        if last.get("game2048", {}).get("isGameOver") and prefs.get("level", ""):
            raise Failure("lost", "a lost 2048 board stays stored")
        board_text = prefs.get("BOARD", "")
        if board_text:
            board = read_block_board(board_text)
            if board is None:
                raise Failure("store", f"BOARD is malformed: {board_text!r}")
            self.expected["blockpuzzle"] = board
        level = prefs.get("level", "")
        if level:
            grid = read_2048_grid(level)
            if grid is None:
                raise Failure("store", f"level is malformed: {level!r}")
            self.expected["game2048"] = grid


# ---- running ----

def end(app, command, checker):
    """Ends the app with `quit` or `kill`: it must exit 0 and leave a store that restores."""
    try:
        status = app.finish(command)
    except AppDied as e:
        raise crash(str(e), e.status, e.stderr)
    if status != 0:
        raise crash(f"{command} ended", status, app.stderr())
    app.close()
    checker.after_restart()


def run(binary, data_dir, first, next_event, checker):
    """Runs events until next_event returns None; raises Failure on the first fault."""
    def start(seed, scene_name, size):
        return Headless(binary, data_dir, seed=seed,
                        args=["--scene", scene_name, "--screen", "%dx%d" % size])

    seed, scene_name, size = first
    app = start(seed, scene_name, size)
    state = None
    try:
        while True:
            event = next_event(state)
            if event is None:
                break
            if event.restart:
                end(app, event.lines[-1], checker)
                seed, scene_name, size = event.restart
                app = start(seed, scene_name, size)
                state = None
                continue
            try:
                for line in event.lines:
                    app.send(line)
                state = app.dump()
                state["screenPixels"] = size
            except AppDied as e:
                raise crash(str(e), e.status, e.stderr)
            checker.after_event(event, state)
        end(app, "quit", checker)
    finally:
        app.close()


def replay(binary, first, events):
    """The Failure that these events give from a fresh install, or None."""
    it = iter(events)
    with tempfile.TemporaryDirectory() as data_dir:
        try:
            run(binary, data_dir, first, lambda state: next(it, None), Checker(data_dir))
        except Failure as f:
            return f
    return None


def shrink(binary, first, events, failure, seconds):
    """Drops events while the same check still fails, within `seconds`."""
    deadline = time.monotonic() + seconds
    chunk = max(len(events) // 2, 1)
    while chunk >= 1 and time.monotonic() < deadline:
        i, dropped = 0, False
        while i < len(events) and time.monotonic() < deadline:
            candidate = events[:i] + events[i + chunk:]
            got = replay(binary, first, candidate)
            if got is not None and got.signature == failure.signature:
                events, failure, dropped = candidate, got, True
            else:
                i += chunk
        if not dropped:
            chunk //= 2
    return events, failure


def as_scenario(first, events, failure, soak_seed):
    def args(seed, scene_name, size):
        return f"#args --seed {seed} --scene {scene_name} --screen {size[0]}x{size[1]}"

    out = [f"# found by tools/soak.py --seed {soak_seed}: {failure}", args(*first)]
    for event in events:
        out += event.lines
        if event.restart:
            out += ["#restart", args(*event.restart)]
        else:
            out.append("dump")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("binary")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--events", type=int, default=2000)
    parser.add_argument("--shrink-seconds", type=float, default=300)
    parser.add_argument("--out", help="where to write the shortened failing script")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    first = (rng.randint(1, 10**6), rng.choice(SCENES), rng.choice(SCREENS))
    events = []
    counts = {}

    def next_event(state):
        if len(events) >= args.events:
            return None
        event = generate(rng, state)
        events.append(event)
        counts[event.kind] = counts.get(event.kind, 0) + 1
        return event

    started = time.monotonic()
    with tempfile.TemporaryDirectory() as data_dir:
        try:
            run(args.binary, data_dir, first, next_event, Checker(data_dir))
            failure = None
        except Failure as f:
            failure = f
    took = time.monotonic() - started
    mix = ", ".join(f"{k} {v}" for k, v in sorted(counts.items()))
    if failure is None:
        print(f"soak seed {args.seed}: {len(events)} events in {took:.0f} s, no failure ({mix})")
        return 0
    print(f"soak seed {args.seed}: FAILED after {len(events)} events: {failure}")
    events, failure = shrink(args.binary, first, events, failure, args.shrink_seconds)
    script = as_scenario(first, events, failure, args.seed)
    if args.out:
        pathlib.Path(args.out).write_text(script)
    print(f"shortened to {len(events)} events, still failing with: {failure}")
    print(script)
    return 1


if __name__ == "__main__":
    sys.exit(main())
