#!/usr/bin/env bash
# CPU of animation frames in a window, under Xvfb (software GL: the driver's threads count):
#   1. process CPU per animated 2048 move of the app itself: a script plays MOVES key moves of
#      16 frames each (slide, pause, new tile, pop: every frame drawn, as scripts draw), and the
#      same script without the moves is taken off; medians of RUNS pairs;
#   2. desktop_frame_bench: per frame of a six-line clear (p50, p99), per whole six-line clear and
#      per whole 2048 move, drawing only the frames whose picture changed, as the live loop does.
# The figure to meet is the 124 ms of CPU per animated move measured for Debian's gnome-2048
# beside ours under one Xvfb; the peer is not run here.
# usage: bench/animation_cpu.sh [BUILD_DIR] [MOVES] [RUNS]   (BUILD_DIR built with PUZZLEDUO_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
moves=${2:-30}
runs=${3:-5}
app=$build/app/puzzleduo
frames=$build/bench/desktop/desktop_frame_bench
for f in "$app" "$frames"; do
    [ -x "$f" ] || { echo "animation_cpu.sh: $f is missing; build $build first" >&2; exit 1; }
done
. bench/xvfb.sh
export SDL_AUDIODRIVER=dummy

echo "== process CPU per animated 2048 move, $moves moves a run, $runs runs"
python3 - "$app" "$moves" "$runs" "$work" <<'PY'
import os, statistics, subprocess, sys
app, moves, runs, work = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
def script(n):
    lines = ["frames 2", "click ButtonPlay", "frames 1", "click ButtonDemoOk", "frames 30"]
    for i in range(n):
        lines += [f"key {('left', 'up', 'right', 'down')[i % 4]}", "frames 16"]
    return "\n".join(lines + ["quit"]) + "\n"
def cpu_ms(n, run):
    path = f"{work}/moves-{n}-{run}"
    with open(path, "w") as f:
        f.write(script(n))
    child = subprocess.Popen([app, "--scene", "TesraGame", "--seed", "3", "--screen", "540x960",
                              "--data-dir", f"{path}.data", "--script", path],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit(f"animation_cpu.sh: the app failed ({status})")
    return (usage.ru_utime + usage.ru_stime) * 1000
per_move = []
for run in range(runs):
    base, played = cpu_ms(0, run), cpu_ms(moves, run)
    per_move.append((played - base) / moves)
print(f"puzzleduo {statistics.median(per_move):.1f} ms per move (runs: "
      + ", ".join(f"{m:.0f}" for m in per_move) + "); target 124 ms")
PY

echo "== desktop_frame_bench"
"$frames" --benchmark_filter='SixLineClear|2048Move' 2>/dev/null | grep BM_
