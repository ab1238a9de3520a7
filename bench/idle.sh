#!/usr/bin/env bash
# What the desktop game costs while nothing happens, in a window under Xvfb: for each resting
# state (the menu, a board of each game at rest, the pause panel, the menu with the promotion
# button and panel, a board with a sound device open, the menu with a realtime database stream
# open on the loopback address), the process's CPU time and its context switches over SECONDS
# seconds, read from /proc, beside the bare SDL2 program (bench/sdl_bare) waiting for events in
# the same window.
# Needs xvfb and xdotool (Debian packages).
# usage: bench/idle.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
seconds=${2:-10}
app=$build/app/puzzleduo
bare=$build/bench/sdl_bare/sdl_bare
for f in "$app" "$bare"; do
    [ -x "$f" ] || { echo "idle.sh: $f is missing; build $build first" >&2; exit 1; }
done
command -v xdotool >/dev/null || { echo "idle.sh: needs xdotool" >&2; exit 1; }
exec python3 - "$app" "$bare" "$seconds" <<'PY'
import json, os, pathlib, signal, struct, subprocess, sys, tempfile, time, zlib

app, bare, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
W, H = 540, 960
TICKS = os.sysconf("SC_CLK_TCK")


def window_point(x, y):
    """World units to window pixels (the camera shows 10 units of height)."""
    return round(W / 2 + x * H / 10), round(H / 2 - y * H / 10)


PLAY, DEMO_OK = (0, 0.2), (0, -3)


def png(path, rgb):
    raw = b"".join(b"\0" + bytes(rgb) * 8 for _ in range(8))
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                struct.pack(">I", zlib.crc32(kind + data)))
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 2, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def promotion_data(data):
    """A cached catalogue of two apps with local pictures, and the promotion switch on."""
    data.mkdir(parents=True)
    apps = []
    for name, rgb in (("Alpha", (200, 40, 40)), ("Beta", (40, 40, 200))):
        png(data / f"{name}.png", rgb)
        url = (data / f"{name}.png").as_uri()
        apps.append({"name": name, "link": f"https://store.example/{name}", "image": url,
                     "full_image": url, "id": name, "package": f"com.example.{name}", "score": 1})
    (data / "app_promotion.json").write_text(json.dumps(apps))
    (data / "prefs.json").write_text(json.dumps({"SHOW_CROSS": 1}))
    return apps


def serve_stream(apps):
    """A realtime database on the loopback address: the root in a put, then keep-alives every
    30 s, as the service sends them. Returns its address."""
    import http.server, threading

    class Stream(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.send_response(200)
            self.send_header("Content-Type", "text/event-stream")
            self.end_headers()
            put = json.dumps({"path": "/", "data": apps})
            try:
                self.wfile.write(f"event: put\ndata: {put}\n\n".encode())
                self.wfile.flush()
                while True:
                    time.sleep(30)
                    self.wfile.write(b"event: keep-alive\ndata: null\n\n")
                    self.wfile.flush()
            except OSError:
                pass

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Stream)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return f"http://127.0.0.1:{server.server_address[1]}/root.json"


def usage(pid):
    """CPU seconds of the whole process, and voluntary and involuntary switches of all threads."""
    fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / TICKS
    ns = 0
    switches = [0, 0]
    for task in pathlib.Path(f"/proc/{pid}/task").iterdir():
        try:
            ns += int((task / "schedstat").read_text().split()[0])
            for line in (task / "status").read_text().splitlines():
                if line.startswith("voluntary_ctxt_switches"):
                    switches[0] += int(line.split()[1])
                elif line.startswith("nonvoluntary_ctxt_switches"):
                    switches[1] += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return cpu, ns / 1e9, switches


def measure(name, command, env, steps):
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        wid = subprocess.run(["xdotool", "search", "--sync", "--name", "Puzzle Duo"], env=env,
                             capture_output=True, text=True, check=True,
                             timeout=20).stdout.split()[0]
        time.sleep(1.5)  # past start-up
        for step in steps:
            kind, *args = step
            if kind == "click":
                x, y = window_point(*args)
                subprocess.run(["xdotool", "mousemove", "--window", wid, str(x), str(y),
                                "click", "1"], env=env, check=True)
            else:
                subprocess.run(["xdotool", "key", args[0]], env=env, check=True)
            time.sleep(1)
        # Away from every control, so no hover or press is under way.
        subprocess.run(["xdotool", "mousemove", "--window", wid, "2", "2"], env=env, check=True)
        time.sleep(2)  # the last animations end
        cpu0, ns0, sw0 = usage(proc.pid)
        time.sleep(seconds)
        cpu1, ns1, sw1 = usage(proc.pid)
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    used = ns1 - ns0
    print(f"{name:22} CPU {used * 1000:7.2f} ms = {100 * used / seconds:6.3f} % of a core "
          f"({(cpu1 - cpu0) * TICKS:.0f} ticks); context switches {sw1[0] - sw0[0]} voluntary, "
          f"{sw1[1] - sw0[1]} involuntary", flush=True)


with tempfile.TemporaryDirectory() as home:
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1080x1920x24",
                             "-nolisten", "tcp"], pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    display = ":" + os.read(read_fd, 16).decode().strip()
    env = dict(os.environ, DISPLAY=display, HOME=home, XDG_RUNTIME_DIR=home)
    env.pop("SDL_AUDIODRIVER", None)  # no sound card under Xvfb: every program looks the same way
    try:
        print(f"== idle for {seconds:g} s in a {W}x{H} window under Xvfb (budget 0.05 % of a core, "
              "context switches near zero)")
        measure("bare SDL2", [bare, str(W), str(H), "idle"], env, [])
        promotion = pathlib.Path(home) / "promotion"
        apps = promotion_data(promotion)
        config = pathlib.Path(home) / "stream.json"
        config.write_text(json.dumps({"database_url": serve_stream(apps)}))
        board = [("click", *PLAY), ("click", *DEMO_OK)]
        runs = [
            ("menu", "TetrisGame", []),
            ("block puzzle board", "TetrisGame", board),
            ("block puzzle paused", "TetrisGame", board + [("key", "Escape")]),
            ("2048 board", "TesraGame", board),
            ("2048 paused", "TesraGame", board + [("key", "Escape")]),
        ]
        for i, (name, scene, steps) in enumerate(runs):
            measure(name, [app, "--scene", scene, "--screen", f"{W}x{H}",
                           "--data-dir", f"{home}/data{i}"], env, steps)
        # The promotion panel opens 5 s after start and the button changes app every 30 s.
        measure("menu with promotion", [app, "--screen", f"{W}x{H}", "--data-dir",
                                        str(promotion)], env, [("key", "shift")] * 4)
        # SDL's dummy sound driver stands in for a sound card: SDL's audio thread runs for as
        # long as a device is open, paused or not.
        measure("board, sound device", [app, "--screen", f"{W}x{H}", "--data-dir",
                                        f"{home}/sound"], dict(env, SDL_AUDIODRIVER="dummy"), board)
        measure("menu, database stream", [app, "--screen", f"{W}x{H}", "--data-dir",
                                          f"{home}/stream", "--config", str(config)], env, [])
    finally:
        xvfb.terminate()
        xvfb.wait()
PY
