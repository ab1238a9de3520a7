#!/bin/sh
# Plays a short script in a real window under Xvfb for each game and checks the screenshots:
# a PNG of the window's pixel size that shows more than one colour.
# usage: tests/app/window_smoke.sh PATH/TO/puzzleduo
set -eu
app=${1:?usage: window_smoke.sh PATH/TO/puzzleduo}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'frames 30\nclick ButtonPlay\nframes 30\nquit\n' >"$work/script"
for scene in TetrisGame TesraGame; do
    xvfb-run -a -s "-screen 0 1080x1920x24" "$app" --scene "$scene" --data-dir "$work/$scene" \
        --screen 540x960 --script "$work/script" --screenshot "$work/$scene.png" 2>"$work/err" || {
        cat "$work/err" >&2
        echo "window_smoke: $scene: the app failed" >&2
        exit 1
    }
    python3 - "$work/$scene.png" 540 960 <<'PY'
import struct, sys, zlib

path, want_w, want_h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])

def fail(message):
    sys.exit(f"window_smoke: {path}: {message}")

data = open(path, "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    fail("not a PNG")
chunks, at = {}, 8
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    chunks.setdefault(kind, []).append(data[at + 8:at + 8 + length])
    at += 12 + length
w, h, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][0][:10])
if (w, h) != (want_w, want_h):
    fail(f"{w}x{h}, expected {want_w}x{want_h}")
channels = {2: 3, 6: 4}.get(colour)
if depth != 8 or channels is None:
    fail(f"unexpected pixel format (depth {depth}, colour type {colour})")
raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
stride = w * channels
previous = bytearray(stride)
colours = set()
for y in range(h):
    kind, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        left = row[i - channels] if i >= channels else 0
        up, corner = previous[i], previous[i - channels] if i >= channels else 0
        if kind == 1:
            row[i] = (row[i] + left) & 255
        elif kind == 2:
            row[i] = (row[i] + up) & 255
        elif kind == 3:
            row[i] = (row[i] + (left + up) // 2) & 255
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
    colours.update(bytes(row[i:i + 3]) for i in range(0, stride, channels))
    previous = row
if len(colours) < 2:
    fail("a single colour: nothing was drawn")
PY
done
echo "window_smoke: ok"
