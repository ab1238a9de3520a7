#!/usr/bin/env python3
"""Frame times and peak memory of the headless app against the hostile promotion server.

Starts tools/hostile_server.py, then runs the 2048 scene twice on one data folder (a fresh
install, then a launch from the cached catalogue). Each launch sends `frames 1` and `dump`
with a real 16 ms sleep between rounds and times each round trip, then times 2048 moves
(`key`, `frames 1`, `dump`). A lone `dump` is timed too, since it is part of every round.

usage: bench/hostile_frames.py BIN [--records 100] [--icon-side 2048] [--seconds 20]
                               [--sources config,database]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def peak_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(len(values) * p))]


def launch(binary, data, config, seconds):
    app = subprocess.Popen([binary, "--headless", "--scene", "TesraGame", "--data-dir", data,
                            "--config", config], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def round_trip(lines):
        start = time.perf_counter()
        app.stdin.write("".join(l + "\n" for l in lines) + "dump\n")
        app.stdin.flush()
        app.stdout.readline()
        return (time.perf_counter() - start) * 1000

    frames, moves, dumps = [], [], []
    round_trip(["click ButtonPlay", "frames 2"])
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        frames.append(round_trip(["frames 1"]))
        time.sleep(0.016)
    for i in range(200):
        moves.append(round_trip(["key " + ("left", "up", "right", "down")[i % 4], "frames 1"]))
        time.sleep(0.016)
    for _ in range(50):
        dumps.append(round_trip([]))
    peak = peak_kib(app.pid)
    app.stdin.write("quit\n")
    app.stdin.flush()
    app.wait(timeout=30)
    return frames, moves, dumps, peak


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--records", type=int, default=100)
    ap.add_argument("--icon-side", type=int, default=2048)
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--sources", default="config,database",
                    help="which feeds carry the catalogue: config, database or both")
    args = ap.parse_args()
    sources = args.sources.split(",")
    server = subprocess.Popen([sys.executable, os.path.join(HERE, "..", "tools",
                                                            "hostile_server.py"),
                               "--records", str(args.records), "--icon-side",
                               str(args.icon_side), "--seconds", str(4 * args.seconds + 120)],
                              stdout=subprocess.PIPE, text=True)
    try:
        port = int(server.stdout.readline())
        with tempfile.TemporaryDirectory() as data:
            config = os.path.join(data, "config.json")
            with open(config, "w") as f:
                settings = {}
                if "config" in sources:
                    settings["remote_config_url"] = "http://127.0.0.1:%d/config" % port
                if "database" in sources:
                    settings["database_url"] = "http://127.0.0.1:%d/db" % port
                json.dump(settings, f)
            for name in ("fresh", "cached"):
                frames, moves, dumps, peak = launch(args.binary, data, config, args.seconds)
                print("%s launch: frame+dump max %.1f ms, p99 %.1f ms over %d rounds; "
                      "move+dump max %.1f ms, median %.1f ms; lone dump median %.1f ms; "
                      "peak memory %d MiB" %
                      (name, max(frames), percentile(frames, 0.99), len(frames), max(moves),
                       percentile(moves, 0.5), percentile(dumps, 0.5), peak // 1024))
    finally:
        server.terminate()
        server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
