#!/usr/bin/env python3
"""Plays short scripts in a real window (run under Xvfb) and checks the screenshots.

  window_check.py PATH/TO/puzzleduo

Each case starts a fresh install (a stored board where the picture needs one), plays a script in
a 540x960 window with --screenshot, and checks what must be in the picture rather than exact
pixels: the background of the look, board cells in the colours the dump says at the places the
layout computes, tiles with their numbers, texts and controls in the look's colours, the focus ring. Every case
runs in the light and in the dark look. Last, a click is heard, through SDL's disk audio driver,
unless sound is switched off. Standard library only.
"""
import json
import os
import pathlib
import struct
import subprocess
import sys
import tempfile
import zlib

W, H = 540, 960
PPU = H / 10  # pixels per world unit: the camera shows 10 units of height

# The looks, as app/ShellScene.cpp, app/SceneKit.h and app/Theme.cpp set them.
LOOKS = {
    "light": {"background": (0.96, 0.95, 0.92), "text": (0.16, 0.17, 0.22),
              "quiet": (0.36, 0.40, 0.49), "panel": (0.98, 0.97, 0.95),
              "muted": (0.33, 0.36, 0.44), "well": (0.30, 0.33, 0.40)},
    "dark": {"background": (0.11, 0.12, 0.16), "text": (0.91, 0.92, 0.95),
             "quiet": (0.40, 0.44, 0.53), "panel": (0.13, 0.14, 0.19),
             "muted": (0.68, 0.71, 0.78), "well": (0.62, 0.65, 0.72)},
}
BUTTON = (0.16, 0.42, 0.82)
BUTTON_TEXT = (1, 1, 1)
DIM_ALPHA = 0.55
TOLERANCE = 10  # per channel, out of 255


class Picture:
    def __init__(self, path):
        data = pathlib.Path(path).read_bytes()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError(f"{path}: not a PNG")
        chunks, at = {}, 8
        while at < len(data):
            length, kind = struct.unpack(">I4s", data[at:at + 8])
            chunks.setdefault(kind, []).append(data[at + 8:at + 8 + length])
            at += 12 + length
        self.w, self.h, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][0][:10])
        self.channels = {2: 3, 6: 4}.get(colour)
        if depth != 8 or self.channels is None:
            raise ValueError(f"{path}: unexpected pixel format ({depth}, {colour})")
        raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
        n, stride = self.channels, self.w * self.channels
        self.rows, previous = [], bytearray(stride)
        for y in range(self.h):
            kind = raw[y * (stride + 1)]
            row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            if kind == 1:
                for i in range(n, stride):
                    row[i] = (row[i] + row[i - n]) & 255
            elif kind == 2:
                for i in range(stride):
                    row[i] = (row[i] + previous[i]) & 255
            elif kind == 3:
                for i in range(stride):
                    left = row[i - n] if i >= n else 0
                    row[i] = (row[i] + (left + previous[i]) // 2) & 255
            elif kind == 4:
                for i in range(stride):
                    a = row[i - n] if i >= n else 0
                    b, c = previous[i], previous[i - n] if i >= n else 0
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            self.rows.append(row)
            previous = row

    def at(self, x, y):
        """The RGB bytes at window pixel x, y (origin top left)."""
        row, i = self.rows[int(y)], int(x) * self.channels
        return tuple(row[i:i + 3])

    def world(self, wx, wy):
        return self.at(W / 2 + wx * PPU, H / 2 - wy * PPU)

    def box(self, centre, size):
        (cx, cy), (bw, bh) = centre, size
        x0, x1 = int(W / 2 + (cx - bw / 2) * PPU), int(W / 2 + (cx + bw / 2) * PPU)
        y0, y1 = int(H / 2 - (cy + bh / 2) * PPU), int(H / 2 - (cy - bh / 2) * PPU)
        return [self.at(x, y) for y in range(max(y0, 0), min(y1, self.h))
                for x in range(max(x0, 0), min(x1, self.w))]


def byte(colour):
    return tuple(round(max(0.0, min(1.0, v)) * 255) for v in colour[:3])


def over(colour, alpha, under):
    return tuple(c * alpha + u * (1 - alpha) for c, u in zip(colour, under))


def close(got, want, tolerance=TOLERANCE):
    return all(abs(g - w) <= tolerance for g, w in zip(got, byte(want)))


class Case:
    def __init__(self, name, look, picture, state):
        self.name, self.look, self.picture, self.state = name, LOOKS[look], picture, state
        self.errors = []

    def expect(self, ok, message):
        if not ok:
            self.errors.append(message)

    def colour_at(self, what, wx, wy, want):
        got = self.picture.world(wx, wy)
        self.expect(close(got, want), f"{what} at ({wx:.2f}, {wy:.2f}) is {got}, "
                                      f"expected about {byte(want)}")

    def text(self, what, centre, size, colour, share=0.02):
        """Some of the box shows the text colour: the text was drawn, in its colour."""
        pixels = self.picture.box(centre, size)
        hits = sum(close(p, colour, 40) for p in pixels)
        self.expect(pixels and hits >= share * len(pixels),
                    f"{what}: {hits} of {len(pixels)} pixels in the text colour {byte(colour)}")

    def background(self, dimmed=False):
        want = self.look["background"]
        if dimmed:
            want = over((0, 0, 0), DIM_ALPHA, want)
        self.colour_at("background", -2.78, 4.97, want)


def check_menu(c):
    c.background()
    c.text("title", (0, 3.2), (4.5, 0.7), c.look["text"])
    c.colour_at("PLAY button", -1.3, 0.55, BUTTON)
    c.colour_at("Rate button", -2.3, -2.1, c.look["quiet"])
    c.text("Rate label", (-1.3, -2.1), (1.2, 0.4), BUTTON_TEXT)


def check_block_puzzle(c):
    c.background()
    bp = c.state["blockpuzzle"]
    cs, left, top = bp["cellSize"], bp["paddingLeft"], bp["paddingTop"]
    for r, row in enumerate(bp["cells"]):
        for col, painted in enumerate(row):
            rgba = [int(painted[i:i + 2], 16) / 255 for i in (1, 3, 5, 7)]
            # Each cell lies on its opaque well.
            want = over(rgba[:3], rgba[3], c.look["well"])
            # The middle and four points half way to the rim: the cell is where it should be.
            for dx, dy in ((0, 0), (-0.25, 0), (0.25, 0), (0, -0.25), (0, 0.25)):
                c.colour_at(f"cell {r},{col}", left + (col + dx) * cs, top - (r + dy) * cs, want)
    filled = sum(v != 0 for row in bp["board"] for v in row)
    c.expect(filled > 10, f"only {filled} filled cells: not a game under way")
    score = c.state["texts"]["scoreIngame"]
    c.expect(score != "", "no score text")
    c.text("score", (-1.75, 3.35), (1.2, 0.45), c.look["muted"])


def layout_2048(state):
    """The 2048 board's cell size, gap and the centre of cell (0, 0), as its layout computes."""
    sw, sh = state["context"]["screenW"], state["context"]["screenH"]
    s = 0.1
    size = min(sw * 0.75 / (s * 3 + 4), sh * 0.6 / (s * 3 + 4))
    gap = size * s
    bottom = sh * 0.15 - size * 3.5 - gap * 2.5
    left = -(size * 1.5) - gap * 1.5
    return size, gap, left, bottom


def check_2048(c):
    c.background()
    size, gap, left, bottom = layout_2048(c.state)
    colours = {}
    for r, row in enumerate(c.state["game2048"]["grid"]):
        for col, value in enumerate(row):
            x, y = left + (size + gap) * col, bottom + (size + gap) * r
            # Off the number, inside the rim.
            colours.setdefault(value, set()).add(c.picture.world(x - 0.3 * size, y + 0.3 * size))
            if value:
                tile = c.picture.world(x - 0.3 * size, y + 0.3 * size)
                pixels = c.picture.box((x, y), (0.5 * size, 0.5 * size))
                number = sum(max(abs(p[i] - tile[i]) for i in range(3)) > 60 for p in pixels)
                c.expect(number > 0.03 * len(pixels), f"tile {r},{col}: no number drawn")
    for value, seen in colours.items():
        c.expect(len({tuple(v // 8 for v in s) for s in seen}) == 1,
                 f"cells of value {value} differ in colour: {sorted(seen)}")
    firsts = [next(iter(s)) for s in colours.values()]
    c.expect(len({tuple(v // 8 for v in f) for f in firsts}) == len(firsts),
             "two values share a colour")
    c.expect(len(colours) >= 8, f"only {len(colours)} kinds of cell: not a game under way")


def check_continue(c):
    c.background(dimmed=True)
    c.expect(c.state["currentPanel"] == "panelContinue", "the continue offer is not open")
    c.colour_at("card", 0, -2.2, c.look["panel"])
    c.text("title", (0, 1.7), (3.5, 0.6), c.look["text"])
    c.colour_at("Watch video button", -1.3, -0.2, BUTTON)


def contrast(a, b):
    """The WCAG contrast ratio of two RGB byte colours."""
    def luminance(rgb):
        lin = [(v / 255 / 12.92) if v / 255 <= 0.04045 else ((v / 255 + 0.055) / 1.055) ** 2.4
               for v in rgb]
        return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
    hi, lo = sorted((luminance(a), luminance(b)), reverse=True)
    return (hi + 0.05) / (lo + 0.05)


def check_focus_ring(c):
    """Tab put the ring round PLAY (centre (0, 0.2), 3 by 1): a white band of 0.07 units against
    the button and a dark one of 0.05 round it, on each side; the white one stands out from the
    blue button, and one of the two from the page, at 3:1 at least, in either look."""
    c.background()
    c.expect(c.state["focus"] == "ButtonPlay", f"the focus is on {c.state['focus']}")
    half_w, half_h, inner_w, outer_w = 1.5, 0.5, 0.07, 0.05
    sides = [(0, 0.2 + half_h, 0, 1), (0, 0.2 - half_h, 0, -1),
             (-half_w, 0.2, -1, 0), (half_w, 0.2, 1, 0)]
    for x, y, dx, dy in sides:
        def at(d):
            return c.picture.world(x + dx * d, y + dy * d)
        inner, outer, page = at(inner_w / 2), at(inner_w + outer_w / 2), at(inner_w + outer_w + 0.1)
        button = at(-0.1) if dx == 0 else at(-0.05)
        where = f"ring at ({x}, {y:.1f})"
        c.expect(close(inner, (1, 1, 1)), f"{where}: inner band {inner}")
        c.expect(close(outer, (0.05, 0.06, 0.09)), f"{where}: outer band {outer}")
        c.expect(close(page, c.look["background"]), f"{where}: the page is {page}")
        c.expect(contrast(inner, button) >= 3, f"{where}: inner band {inner} on button {button}: "
                                               f"{contrast(inner, button):.2f}")
        best = max(contrast(outer, page), contrast(inner, page))
        c.expect(best >= 3, f"{where}: neither band stands out from the page {page}: {best:.2f}")


def board_text(value):
    """A stored block-puzzle board: every colour, about half the cells filled, no full line."""
    return ";".join(":".join(str(value(r, c)) for c in range(10)) for r in range(10))


STORED = {
    "bp_midgame": {"SHOWDEMO": 1,
                   "BOARD": board_text(lambda r, c: (r + 2 * c) % 7 + 1 if (r + c) % 2 else 0)},
    "bp_lost": {"SHOWDEMO": 1, "BOARD": board_text(lambda r, c: (r * 3 + c) % 7 + 1)},
    "2048_midgame": {"SHOWDEMO": 1, "level": "1|2|3|4\n5|6|7|8\n9|10|11|12\nX|X|X|1"},
}

# name, scene, stored prefs, script once the look is set, check
CASES = [
    ("menu", "TetrisGame", None, [], check_menu),
    ("menu", "TesraGame", None, [], check_menu),
    ("board", "TetrisGame", "bp_midgame", ["click ButtonPlay", "frames 30"], check_block_puzzle),
    ("board", "TesraGame", "2048_midgame", ["click ButtonPlay", "frames 30"], check_2048),
    # A full board: no piece fits, and the offer opens once the rewarded video has loaded.
    ("continue offer", "TetrisGame", "bp_lost", ["click ButtonPlay", "wait 3"], check_continue),
    ("focus ring", "TetrisGame", None, ["key tab", "frames 2"], check_focus_ring),
]


def check_sound(app, work):
    """The click of a button is heard through SDL's disk audio driver, and not once sound is
    switched off; errors as a list."""
    errors = []
    for sound_on in (True, False):
        folder = pathlib.Path(tempfile.mkdtemp(dir=work))
        lines = ["frames 30"] + ([] if sound_on else ["click buttonSoundOn", "wait 0.5"])
        (folder / "script").write_text("\n".join(lines + ["click ButtonPlay", "wait 1", "quit"]))
        proc = subprocess.run(
            [app, "--data-dir", str(folder / "data"), "--screen", f"{W}x{H}", "--script",
             str(folder / "script")], capture_output=True, text=True, timeout=60,
            env=dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=str(folder / "out")))
        if proc.returncode != 0:
            errors.append(f"exit status {proc.returncode}: {proc.stderr.strip()[-300:]}")
            continue
        out = (folder / "out").read_bytes() if (folder / "out").exists() else b""
        samples = struct.unpack(f"<{len(out) // 2}h", out[:len(out) // 2 * 2])
        loud = sum(abs(v) > 200 for v in samples)
        if sound_on and loud == 0:
            errors.append(f"sound on: {len(samples)} samples written, none heard")
        if not sound_on and loud:
            errors.append(f"sound off: {loud} samples heard")
    return errors


def run_case(app, work, name, scene, stored, look, after):
    folder = pathlib.Path(tempfile.mkdtemp(dir=work))
    (folder / "data").mkdir()
    if stored:
        (folder / "data" / "prefs.json").write_text(json.dumps(STORED[stored]))
    # The light setting is not applied at start: the switch on the menu turns the dark look on.
    lines = ["frames 3"] + (["click buttonLightOn", "frames 2"] if look == "dark" else [])
    (folder / "script").write_text("\n".join(lines + after + ["dump", "quit"]) + "\n")
    shot = folder / "shot.png"
    proc = subprocess.run(
        [app, "--scene", scene, "--data-dir", str(folder / "data"), "--screen", f"{W}x{H}",
         "--script", str(folder / "script"), "--screenshot", str(shot)],
        capture_output=True, text=True, timeout=60,
        env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    if proc.returncode != 0:
        raise RuntimeError(f"exit status {proc.returncode}: {proc.stderr.strip()[-400:]}")
    dumps = [json.loads(l) for l in proc.stdout.splitlines() if l.startswith("{")]
    return Picture(shot), dumps[-1]


def main():
    app = sys.argv[1]
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for name, scene, stored, after, check in CASES:
            for look in ("light", "dark"):
                label = f"{scene} {name}, {look}"
                try:
                    picture, state = run_case(app, work, name, scene, stored, look, after)
                except (RuntimeError, ValueError, subprocess.TimeoutExpired) as e:
                    print(f"FAIL {label}: {e}")
                    failed += 1
                    continue
                case = Case(name, look, picture, state)
                case.expect((picture.w, picture.h) == (W, H),
                            f"{picture.w}x{picture.h}, expected {W}x{H}")
                check(case)
                print(("FAIL " if case.errors else "ok   ") + label)
                for e in case.errors[:8]:
                    print("     " + e)
                failed += bool(case.errors)
        errors = check_sound(app, work)
        print(("FAIL " if errors else "ok   ") + "click sound, on and off")
        for e in errors:
            print("     " + e)
    print(f"window_check: {failed} of {len(CASES) * 2} pictures failed"
          + (", the sound check failed" if errors else ""))
    return 1 if failed or errors else 0


if __name__ == "__main__":
    sys.exit(main())
