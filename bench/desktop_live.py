#!/usr/bin/env python3
"""The live window's figures, played with xdotool on the X display in $DISPLAY:

  desktop_live.py PUZZLEDUO BARE_PEAK_KIB

idle CPU and context switches over 10 s on the main menu and on a resting 2048 board, on the
menu again with a sound device (SDL's dummy driver, as Xvfb has no sound card), the CPU
of an animated 2048 move (the mean over 20 moves made by key, each given a second to finish),
and the resident memory after those moves against the bare SDL2 program's peak. Counts every
thread of the process (the software GL draws on threads of its own), from /proc.
"""
import glob
import os
import pathlib
import signal
import subprocess
import sys
import tempfile
import time

W, H = 540, 960
PLAY, DEMO_OK = (0, 0.2), (0, -3)  # world units, as tests/scenarios/record_in_window.py has them
IDLE_SECONDS, MOVES, MOVE_SECONDS = 10, 20, 1.0


def cpu_ns(pid):
    total = 0
    for stat in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            total += int(pathlib.Path(stat).read_text().split()[0])
        except (OSError, IndexError):
            pass  # a thread that just ended
    return total


def switches(pid):
    total = 0
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            for line in pathlib.Path(status).read_text().splitlines():
                if "ctxt_switches:" in line:  # voluntary and not
                    total += int(line.split()[1])
        except OSError:
            pass
    return total


def memory_kib(pid, key):
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith(key + ":"):
            return int(line.split()[1])
    raise RuntimeError(f"no {key}")


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def click(wid, at):
    x, y = round(W / 2 + at[0] * H / 10), round(H / 2 - at[1] * H / 10)
    xdo("mousemove", "--window", wid, x, y, "click", 1)
    time.sleep(1)


def idle(pid, what):
    a, s = cpu_ns(pid), switches(pid)
    time.sleep(IDLE_SECONDS)
    b, t = cpu_ns(pid), switches(pid)
    share = (b - a) / (IDLE_SECONDS * 1e9) * 100
    print(f"idle {what}: {share:.3f} % of a core, {t - s} context switches in {IDLE_SECONDS} s "
          f"(target 0.05 %; peers 0)")


def idle_with_sound(binary):
    with tempfile.TemporaryDirectory() as data:
        app = subprocess.Popen([binary, "--screen", f"{W}x{H}", "--data-dir", data],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        try:
            subprocess.run(["xdotool", "search", "--sync", "--name", "Puzzle Duo"],
                           capture_output=True, check=True)
            time.sleep(5)  # past start-up and the sound device's quiet time
            idle(app.pid, "on the menu with a sound device")
        finally:
            app.send_signal(signal.SIGTERM)
            app.wait(timeout=30)


def main():
    binary, bare_peak = sys.argv[1], int(sys.argv[2])
    idle_with_sound(binary)
    with tempfile.TemporaryDirectory() as data:
        app = subprocess.Popen([binary, "--scene", "TesraGame", "--screen", f"{W}x{H}",
                                "--data-dir", data], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        try:
            wid = subprocess.run(["xdotool", "search", "--sync", "--name", "Puzzle Duo"],
                                 capture_output=True, text=True, check=True).stdout.split()[0]
            time.sleep(2)  # past start-up
            idle(app.pid, "on the menu")
            click(wid, PLAY)
            click(wid, DEMO_OK)
            time.sleep(1)
            idle(app.pid, "on a resting 2048 board")
            start = cpu_ns(app.pid)
            for i in range(MOVES):
                xdo("key", ["Left", "Down", "Right", "Down"][i % 4])
                time.sleep(MOVE_SECONDS)
            per_move = (cpu_ns(app.pid) - start) / MOVES / 1e6
            print(f"CPU per animated 2048 move: {per_move:.1f} ms (the second after each key "
                  f"included; the target, a peer's figure measured earlier: 124 ms)")
            rss = memory_kib(app.pid, "VmRSS")
            print(f"window memory after the moves: {rss / 1024:.1f} MiB, the bare program's peak "
                  f"{bare_peak / 1024:.1f} MiB: {rss / bare_peak:.2f}x, "
                  f"{(rss - bare_peak) / 1024:+.1f} MiB (target +20 MiB)")
        finally:
            app.send_signal(signal.SIGTERM)
            app.wait(timeout=30)


if __name__ == "__main__":
    main()
