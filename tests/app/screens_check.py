#!/usr/bin/env python3
"""Every screen of both games, at several window sizes, in both looks, measured from pixels.

  screens_check.py PATH/TO/puzzleduo [--keep DIR]
  screens_check.py PATH/TO/puzzleduo --first-window WxH   (on a display of that size)

Each case plays a short script in a real window (run under Xvfb) and saves the window as BMP,
with the renderer's record of what it drew and where (PICTURE.json). From the pixels it measures
the contrast ratios of the WCAG 2.1 AA rule: every text against what is behind it (4.5:1, large
or large bold text 3:1), every button against what surrounds it and every icon against its
button (3:1), and empty board cells against the page or the board behind them (3:1). It checks
that the pause button, the board's corner cells and the tray lie inside the window, that no two
texts overlap, that nothing of the game overlaps the banner, and that a full-screen ad is opaque:
nothing drawn before it shows. With --keep the pictures stay in DIR. With --first-window it checks
that the first window opens whole on the display and that the terminal stays quiet. Standard
library only.
"""
import concurrent.futures
import functools
import json
import os
import pathlib
import struct
import subprocess
import sys
import tempfile

SIZES = [(360, 1000), (480, 800), (540, 960), (1080, 1920), (1920, 1080), (1366, 768)]
LOOKS = ("light", "dark")


def board_text(value):
    return ";".join(":".join(str(value(r, c)) for c in range(10)) for r in range(10))


MIDGAME = {"SHOWDEMO": 1, "2048_SHOWDEMO": 1,
           "BOARD": board_text(lambda r, c: (r + 2 * c) % 7 + 1 if (r + c) % 2 else 0),
           "level": "1|2|3|4\n5|6|7|8\n9|10|11|12\nX|X|X|1"}
LOST = {"SHOWDEMO": 1, "2048_SHOWDEMO": 1,
        "BOARD": board_text(lambda r, c: (r * 3 + c) % 7 + 1),
        "level": "1|2|1|2\n2|1|2|1\n1|2|1|2\n2|1|2|1"}
PLAY = ["click ButtonPlay", "frames 30"]
# The offer opens 1.5 s after the board is lost (1 s in 2048); the ads have loaded by then.
LOSE = ["click ButtonPlay", "frames 2", "key up", "wait 2"]
# screen, stored, script once the look is set
SCREENS = [
    ("menu", None, []),
    ("store opened", None, ["click ButtonRate", "frames 2"]),
    ("how-to", None, ["click ButtonPlay", "frames 5"]),
    ("board", MIDGAME, PLAY),
    ("pause", MIDGAME, PLAY + ["click ButtonPause", "frames 5"]),
    ("continue", LOST, LOSE),
    ("video ad", LOST, LOSE + ["click ButtonContinue", "frames 5"]),
    ("full-screen ad", LOST, LOSE + ["click ButtonNoThanks", "frames 5"]),
    ("end", LOST, LOSE + ["click ButtonNoThanks", "frames 5", "click AdClose", "frames 5"]),
]


def read_bmp(path):
    data = pathlib.Path(path).read_bytes()
    offset, = struct.unpack_from("<I", data, 10)
    w, h, _, bits = struct.unpack_from("<iiHH", data, 18)
    step = bits // 8
    stride = (w * step + 3) & ~3
    rows = []
    for y in range(abs(h)):
        at = offset + (abs(h) - 1 - y if h > 0 else y) * stride
        rows.append(data[at:at + w * step])
    masks = struct.unpack_from("<III", data, 54) if bits == 32 else None
    return w, abs(h), step, rows, masks


class Picture:
    def __init__(self, path):
        self.w, self.h, self.step, self.rows, masks = read_bmp(path)
        # Byte index of red, green and blue within a pixel.
        if masks:
            self.order = [[0xff, 0xff00, 0xff0000, 0xff000000].index(m) for m in masks]
        else:
            self.order = [2, 1, 0]

    def at(self, x, y):
        x, y = min(max(int(x), 0), self.w - 1), min(max(int(y), 0), self.h - 1)
        i = x * self.step
        row = self.rows[y]
        return tuple(row[i + k] for k in self.order)

    def pixels(self, x0, y0, x1, y1, step=1):
        return [self.at(x, y) for y in range(int(max(y0, 0)), int(min(y1, self.h)), step)
                for x in range(int(max(x0, 0)), int(min(x1, self.w)), step)]


@functools.lru_cache(maxsize=None)
def luminance(rgb):
    def lin(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = sorted((luminance(a), luminance(b)))
    return (lb + 0.05) / (la + 0.05)


def mode(pixels):
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    return max(counts, key=counts.get) if counts else (0, 0, 0)


def inside(rect, w, h, slack=1):
    x, y, rw, rh = rect
    return x >= -slack and y >= -slack and x + rw <= w + slack and y + rh <= h + slack


def overlap(a, b, margin=2):
    return (a[0] + margin < b[0] + b[2] and b[0] + margin < a[0] + a[2] and
            a[1] + margin < b[1] + b[3] and b[1] + margin < a[1] + a[3])


def contains(outer, inner):
    return (outer[0] <= inner[0] and outer[1] <= inner[1] and
            outer[0] + outer[2] >= inner[0] + inner[2] and outer[1] + outer[3] >= inner[1] + inner[3])


def check(picture, record, screen, ratios):
    """Errors as a list; the lowest ratio of each kind goes into `ratios`."""
    errors = []
    w, h = record["window"]
    items = record["items"]
    # What a later opaque plain or panel image covers whole is not on screen.
    # A panel's dimmed backdrop covers the whole window: what lies beneath is out of play.
    last_modal = max([i for i, item in enumerate(items) if item["kind"] == "image" and
                      contains(item["rect"], [0, 0, w, h]) and item["what"] == ""], default=-1)
    visible = []
    for i, item in enumerate(items):
        if i < last_modal:
            continue
        covered = any(later["kind"] == "image" and later["color"][3] >= 1 and
                      later["what"] in ("", "panel") and contains(later["rect"], item["rect"])
                      and later["rect"][2] * later["rect"][3] > item["rect"][2] * item["rect"][3]
                      for later in items[i + 1:])
        if not covered and item["color"][3] > 0:
            visible.append(item)

    def note(kind, value, what):
        if kind not in ratios or value < ratios[kind][0]:
            ratios[kind] = (round(value, 2), what)

    for item in visible:
        x, y, rw, rh = item["rect"]
        name = item["name"]
        if item["kind"].endswith("text") and item["what"].strip():
            if not inside(item["rect"], w, h):
                errors.append(f"text {name} {item['what']!r} is cut off: {item['rect']}")
                continue
            box = picture.pixels(x, y, x + rw, y + rh)
            back = mode(box)
            ink = max(set(box), key=lambda p: ratio(p, back))
            px = rh / 1.17  # line height to font size
            large = px >= 24 or (item["kind"] == "bold text" and px >= 18.66)
            r = ratio(ink, back)
            need = 3 if large else 4.5
            note("large text" if large else "text", r, f"{name} {item['what']!r}")
            if r < need:
                errors.append(f"text {name} {item['what']!r}: {r:.2f}:1, needs {need}:1")
        elif item["kind"] == "image" and item["button"]:
            # The banner strip is wider than any window on purpose.
            if item["rect"][2] < w and not inside(item["rect"], w, h):
                errors.append(f"button {name} is cut off: {item['rect']}")
                continue
            # Just inside each side against just outside it, where outside is in the window.
            sides = [((x + 2, y + rh / 2), (x - 4, y + rh / 2)),
                     ((x + rw - 2, y + rh / 2), (x + rw + 4, y + rh / 2)),
                     ((x + rw / 2, y + 2), (x + rw / 2, y - 4)),
                     ((x + rw / 2, y + rh - 2), (x + rw / 2, y + rh + 4))]
            pairs = [(picture.at(*a), picture.at(*b)) for a, b in sides
                     if 0 <= b[0] < w and 0 <= b[1] < h]
            if not pairs:
                continue
            r = min(ratio(a, b) for a, b in pairs)
            note("button", r, name)
            if r < 3:
                errors.append(f"button {name}: {r:.2f}:1 against its surroundings, needs 3:1")
        elif item["kind"] == "image" and item["what"].startswith("icon-"):
            box = picture.pixels(x, y, x + rw, y + rh)
            back = mode(picture.pixels(x - rw * 0.3, y - 2, x, y + rh))
            ink = max(set(box), key=lambda p: ratio(p, back))
            r = ratio(ink, back)
            note("icon", r, item["what"])
            if r < 3:
                errors.append(f"icon {item['what']} on {name}: {r:.2f}:1, needs 3:1")
    # Empty cells: the block-puzzle corners against the page, the 2048 cells against the board.
    cells = {i["name"]: i for i in visible if i["kind"] == "sprite" and
             (i["name"].startswith("C_") or i["name"].startswith("C:"))}
    if screen == "board" and not cells:
        errors.append("no board cells drawn")
    for corner in ("C_0_0", "C_0_9", "C_9_0", "C_9_9", "C:0:0", "C:0:3", "C:3:0", "C:3:3"):
        if corner in cells and not inside(cells[corner]["rect"], w, h):
            errors.append(f"corner cell {corner} is cut off")
    for name, cell in cells.items():
        x, y, rw, rh = cell["rect"]
        if cell["color"][3] >= 1 and name.startswith("C_"):
            continue  # a filled block-puzzle cell
        cx, cy = x + rw / 2, y + rh / 2
        if any(t["name"] == "Tile" and t["rect"][0] <= cx <= t["rect"][0] + t["rect"][2] and
               t["rect"][1] <= cy <= t["rect"][1] + t["rect"][3] for t in visible):
            continue  # a 2048 cell under a tile
        centre = picture.at(cx, cy)
        outside = picture.at(x - rw * 0.04, cy) if name.startswith("C:") else None
        if name.startswith("C_"):
            outside = record_background(picture)
        r = ratio(centre, outside)
        note("empty cell", r, name)
        if r < 3:
            errors.append(f"empty cell {name}: {r:.2f}:1, needs 3:1")
            break
    pieces = [i for i in visible if i["name"] == "BlockCell"]
    for p in pieces:
        if not inside(p["rect"], w, h):
            errors.append(f"a tray piece is cut off: {p['rect']}")
            break
    if screen in ("board", "pause") and not pieces and any(n.startswith("C_") for n in cells):
        errors.append("no tray pieces drawn")
    pause = [i for i in visible if i["name"] == "ButtonPause" and i["kind"] == "image"]
    if screen == "board" and not pause:
        errors.append("no pause button")
    texts = [i for i in visible if i["kind"].endswith("text") and i["what"].strip()]
    for a_i, a in enumerate(texts):
        for b in texts[a_i + 1:]:
            if overlap(a["rect"], b["rect"]):
                errors.append(f"texts overlap: {a['what']!r} and {b['what']!r}")
    icons = [i for i in visible if i["kind"] == "image" and i["what"].startswith("icon-")]
    for icon in icons:
        for t in texts:
            if overlap(icon["rect"], t["rect"], 0):
                errors.append(f"icon {icon['what']} runs into the text {t['what']!r}")
    # Texts on a card keep a margin of a tenth of a unit from its edges.
    margin = 0.1 * record["pixelsPerUnit"]
    cards = [i for i in visible if i["name"] == "Card"]
    for t in texts:
        for card in cards:
            x, y, cw, ch = card["rect"]
            if overlap(t["rect"], card["rect"]) and not contains(
                    [x + margin, y + margin, cw - 2 * margin, ch - 2 * margin], t["rect"]):
                errors.append(f"text {t['what']!r} reaches the edge of its card")
    if screen == "store opened" and not any("opened in your browser" in t["what"] for t in texts):
        errors.append("no sign that the store page opened")
    banner = [i for i in visible if i["name"] == "AdBanner" and i["kind"] == "image"]
    if banner:
        band = banner[0]["rect"]
        for i in visible:
            if i is banner[0] or i["name"].startswith("AdBanner") or i["rect"][2] >= w:
                continue
            if (i["kind"].endswith("text") or i["button"] or i["name"].startswith("C")) and \
                    i["name"] != "AdBanner" and overlap(i["rect"], band) and \
                    items.index(i) < items.index(banner[0]):
                errors.append(f"{i['name']} runs under the banner")
                break
    if screen.endswith("ad"):
        backdrop = [i for i in items if i["name"] == "AdScreen"]
        if not backdrop:
            errors.append("no ad screen")
        else:
            colour = tuple(round(c * 255) for c in backdrop[0]["color"][:3])
            own = [i["rect"] for i in items[items.index(backdrop[0]) + 1:]]
            seen = 0
            for y in range(0, h, max(h // 40, 1)):
                for x in range(0, w, max(w // 30, 1)):
                    if any(r[0] - 2 <= x <= r[0] + r[2] + 2 and r[1] - 2 <= y <= r[1] + r[3] + 2
                           for r in own):
                        continue
                    if max(abs(a - b) for a, b in zip(picture.at(x, y), colour)) > 1:
                        seen += 1
            if seen:
                errors.append(f"the ad is not opaque: {seen} sampled pixels show what is beneath")
    return errors


def record_background(picture):
    return picture.at(1, 1)


def run(app, work, scene, size, look, screen, stored, after, keep):
    folder = pathlib.Path(tempfile.mkdtemp(dir=work))
    (folder / "data").mkdir()
    if stored:
        (folder / "data" / "prefs.json").write_text(json.dumps(stored))
    lines = ["frames 3"] + (["click buttonLightOn", "frames 2"] if look == "dark" else [])
    (folder / "script").write_text("\n".join(lines + after + ["quit"]) + "\n")
    name = f"{scene}-{screen.replace(' ', '-')}-{size[0]}x{size[1]}-{look}.bmp"
    shot = pathlib.Path(keep) / name if keep else folder / name
    proc = subprocess.run(
        [app, "--scene", scene, "--data-dir", str(folder / "data"), "--screen",
         f"{size[0]}x{size[1]}", "--script", str(folder / "script"), "--screenshot", str(shot)],
        capture_output=True, text=True, timeout=120, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    if proc.returncode != 0:
        return [f"exit status {proc.returncode}: {proc.stderr.strip()[-300:]}"], {}, shot
    record = json.loads(pathlib.Path(str(shot) + ".json").read_text())
    picture = Picture(shot)
    ratios = {}
    errors = []
    if (picture.w, picture.h) != tuple(size):
        errors.append(f"window {picture.w}x{picture.h}, expected {size[0]}x{size[1]}")
    errors += check(picture, record, screen, ratios)
    return errors, ratios, shot


def check_first_window(app, screen):
    """The first window, with no --screen, opens whole on a display of `screen` (WxH), title
    bar room included, in the 9:16 shape; the terminal hears of it only with --verbose. Errors
    as a list."""
    sw, sh = (int(v) for v in screen.split("x"))
    with tempfile.TemporaryDirectory() as work:
        data = pathlib.Path(work) / "data"
        script = pathlib.Path(work) / "script"
        script.write_text("frames 2\nquit\n")
        proc = subprocess.run([app, "--data-dir", str(data), "--script", str(script)],
                              capture_output=True, text=True, timeout=60,
                              env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        if proc.returncode != 0:
            return [f"exit status {proc.returncode}: {proc.stderr.strip()[-300:]}"]
        if proc.stderr.strip():
            return [f"the terminal is not quiet: {proc.stderr.strip()[:300]}"]
        log = (data / "puzzleduo.log").read_text()
        loud = subprocess.run([app, "--data-dir", str(data), "--script", str(script), "--verbose"],
                              capture_output=True, text=True, timeout=60,
                              env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    if "Window " not in loud.stderr:
        return [f"--verbose shows no log lines: {loud.stderr.strip()[:300]!r}"]
    line = next((l for l in log.splitlines() if l.startswith("Window ")), None)
    if not line:
        return ["no window line in the log"]
    w, h = (int(v) for v in line.split()[1].split("x"))
    x, y = (int(v) for v in line.split(" at (")[1].split(")")[0].split(", "))
    errors = []
    if x < 0 or y < 40 or x + w > sw or y + h > sh:
        errors.append(f"{line}: not whole on a {screen} screen with room for its title bar")
    if abs(w / h - 9 / 16) > 0.01:
        errors.append(f"{line}: not 9:16")
    return errors


def main():
    app = sys.argv[1]
    if len(sys.argv) > 3 and sys.argv[2] == "--first-window":
        errors = check_first_window(app, sys.argv[3])
        print(("FAIL " if errors else "ok   ") + f"first window on a {sys.argv[3]} screen")
        for e in errors:
            print("     " + e)
        return 1 if errors else 0
    keep = sys.argv[3] if len(sys.argv) > 3 and sys.argv[2] == "--keep" else None
    if keep:
        pathlib.Path(keep).mkdir(parents=True, exist_ok=True)
    cases = [(scene, size, look, screen, stored, after)
             for scene in ("TetrisGame", "TesraGame") for size in SIZES for look in LOOKS
             for screen, stored, after in SCREENS]
    failed = 0
    lowest = {}
    with tempfile.TemporaryDirectory() as work, \
            concurrent.futures.ThreadPoolExecutor(max(2, min(12, os.cpu_count() or 2))) as pool:
        futures = [pool.submit(run, app, work, *case, keep) for case in cases]
        for case, future in zip(cases, futures):
            scene, size, look, screen = case[:4]
            errors, ratios, shot = future.result()
            label = f"{scene} {screen} {size[0]}x{size[1]} {look}"
            for kind, (value, what) in ratios.items():
                key = (screen, look, kind)
                if key not in lowest or value < lowest[key][0]:
                    lowest[key] = (value, f"{what}, {scene} {size[0]}x{size[1]}")
            if errors:
                failed += 1
                print(f"FAIL {label}")
                for e in errors[:6]:
                    print("     " + e)
    print("lowest contrast ratios (screen, look: kind ratio, where)")
    for screen, _, _ in SCREENS:
        for look in LOOKS:
            parts = [f"{kind} {lowest[(s, l, kind)][0]}" for (s, l, kind) in sorted(lowest)
                     if s == screen and l == look]
            print(f"  {screen}, {look}: " + ", ".join(parts))
    print(f"screens_check: {failed} of {len(cases)} pictures failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
