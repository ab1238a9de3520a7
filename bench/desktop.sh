#!/usr/bin/env bash
# The desktop game's speed and footprint, under Xvfb with public tools (/proc, python3):
#   1. start to the first drawn frame, side by side with a bare SDL2 program that opens the same
#      window and draws one frame (both timed to process exit; ours plays the script `frames 1`,
#      which draws and presents the first frame, then quits);
#   2. CPU time while idle on the main menu for 10 s;
#   3. resident memory over a long game of each kind, headless (bench/long_game.py);
#   4. CPU time of the frames of a six-line clear in a window (desktop_frame_bench).
# usage: bench/desktop.sh [BUILD_DIR] [RUNS]       (BUILD_DIR built with PUZZLEDUO_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-30}
app=$build/app/puzzleduo
bare=$build/bench/sdl_bare/sdl_bare
frames=$build/bench/desktop/desktop_frame_bench
for f in "$app" "$bare" "$frames"; do
    [ -x "$f" ] || { echo "desktop.sh: $f is missing; build $build first" >&2; exit 1; }
done
work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
# No sound card under Xvfb: every program looks for one the same way.
unset SDL_AUDIODRIVER

echo "== start to the first drawn frame ($runs runs each, alternating)"
printf 'frames 1\nquit\n' >"$work/first-frame"
python3 - "$runs" "$bare" "$app" "$work" <<'PY'
import statistics, subprocess, sys, time
runs, bare, app, work = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
commands = {
    "bare SDL2": [bare, "540", "960"],
    "puzzleduo": [app, "--data-dir", f"{work}/data", "--screen", "540x960",
                  "--script", f"{work}/first-frame"],
}
def timed(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return (time.perf_counter() - start) * 1000
for command in commands.values():  # warm the file cache and the shader cache
    timed(command)
times = {name: [] for name in commands}
for _ in range(runs):
    for name, command in commands.items():
        times[name].append(timed(command))
for name, t in times.items():
    print(f"{name:10} median {statistics.median(t):6.1f} ms, best {min(t):6.1f} ms")
ratio = statistics.median(times["puzzleduo"]) / statistics.median(times["bare SDL2"])
print(f"ratio of medians {ratio:.2f} (budget 1.5)")
PY

echo "== idle on the main menu for 10 s"
"$app" --data-dir "$work/idle" --screen 540x960 >/dev/null 2>&1 &
pid=$!
cpu() {  # nanoseconds on a CPU, all threads of a process
    cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { print s }'
}
sleep 2  # past start-up
a=$(cpu "$pid") xa=$(cpu "$xvfb")
sleep 10
b=$(cpu "$pid") xb=$(cpu "$xvfb")
kill -TERM "$pid"
wait "$pid" || true
awk -v a="$a" -v b="$b" -v xa="$xa" -v xb="$xb" 'BEGIN {
    printf "puzzleduo %.1f ms of CPU in 10 s: %.2f %% of one core (budget 2 %%); the X server %.1f ms\n",
        (b - a) / 1e6, (b - a) / 1e8, (xb - xa) / 1e6 }'

echo "== memory over long games (headless)"
python3 bench/long_game.py "$app" blockpuzzle 1000
python3 bench/long_game.py "$app" 2048 1000

echo "== CPU time of the frames of a six-line clear, in a window"
"$frames" 2>/dev/null | grep BM_
