#!/usr/bin/env bash
# The desktop game's speed and footprint in one run, each figure beside the bare SDL2 program
# (bench/sdl_bare, which opens the same window and draws one frame) or the target it has:
#   1. start to the first drawn frame, warm and cold (cold: a new, empty Mesa shader cache for
#      every run of either program), timed to process exit; ours plays `frames 1` and quits;
#   2. headless start and quit: wall time and peak memory (bench/startup.sh);
#   3. idle CPU and context switches on the menu and on a resting board, CPU per animated 2048
#      move and window memory after them (bench/desktop_live.py, played with xdotool);
#   4. CPU time of the frames of a six-line clear, and of a whole clear and a whole 2048 move,
#      in a window (desktop_frame_bench);
#   5. resident memory after an hour of play against the first minute, read from the files
#      bench/hour_memory.py wrote (an hour does not fit in every run).
# Under Xvfb with public tools (/proc, python3, xdotool).
# usage: bench/desktop.sh [BUILD_DIR] [RUNS] [HOUR_FILE...]   (BUILD_DIR built with PUZZLEDUO_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-15}
shift $(($# > 2 ? 2 : $#))
app=$build/app/puzzleduo
bare=$build/bench/sdl_bare/sdl_bare
frames=$build/bench/desktop/desktop_frame_bench
for f in "$app" "$bare" "$frames"; do
    [ -x "$f" ] || { echo "desktop.sh: $f is missing; build $build first" >&2; exit 1; }
done
. bench/xvfb.sh
# No sound card under Xvfb: every program looks for one the same way.
unset SDL_AUDIODRIVER

for peer in gnome-2048 2048-qt; do
    command -v "$peer" >/dev/null && echo "$peer is installed; this script does not measure it" ||
        echo "$peer is not installed: the figures are against the bare SDL2 program"
done

echo "== start to the first drawn frame ($runs runs each, alternating)"
printf 'frames 1\nquit\n' >"$work/first-frame"
python3 - "$runs" "$bare" "$app" "$work" <<'PY'
import os, statistics, subprocess, sys, tempfile, time
runs, bare, app, work = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
commands = {
    "bare SDL2": [bare, "540", "960"],
    "puzzleduo": [app, "--data-dir", f"{work}/data", "--screen", "540x960",
                  "--script", f"{work}/first-frame"],
}
def timed(command, cold):
    env = dict(os.environ)
    if cold:
        env["MESA_SHADER_CACHE_DIR"] = tempfile.mkdtemp(dir=work)
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                   env=env)
    return (time.perf_counter() - start) * 1000
for cold, target in ((False, 1.2), (True, 1.5)):
    for command in commands.values():  # the file cache, and the shader cache when warm
        timed(command, cold)
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            times[name].append(timed(command, cold))
    medians = {name: statistics.median(t) for name, t in times.items()}
    print(f"{'cold' if cold else 'warm'}: " + ", ".join(
        f"{name} median {m:.1f} ms (best {min(times[name]):.1f})" for name, m in medians.items())
        + f"; ratio {medians['puzzleduo'] / medians['bare SDL2']:.2f} (target {target})")
PY
# The bare program's peak memory, alone in its parent, for the window's memory below.
python3 -c '
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$bare" 540 960 >"$work/bare-peak"

echo "== headless start and quit (target 10 ms and 15 MiB)"
bench/startup.sh "$app" 50

echo "== the live window: idle, animated moves, memory"
python3 bench/desktop_live.py "$app" "$(cat "$work/bare-peak")"

echo "== process CPU of a six-line clear in a window: per frame, and whole beside a whole 2048 move"
echo "   (the target for a whole clear and a whole move: 124 ms, a peer's move measured earlier)"
"$frames" 2>/dev/null | grep BM_ | python3 -c '
import re, sys
for line in sys.stdin:
    name, time, unit = line.split()[:3]
    counters = dict(re.findall(r"(\w+)=([0-9.]+)", line))
    print(f"{name}: {time} {unit} a run; " + ", ".join(f"{k} {float(v):.2f}" for k, v in counters.items()))'

echo "== memory after an hour of play (bench/hour_memory.py; target within 2 % of the first minute)"
if [ $# -eq 0 ]; then
    echo "no hour files given: run bench/hour_memory.py PUZZLEDUO GAME --out FILE and pass FILE"
fi
python3 - "$@" <<'PY'
import json, sys
for name in sys.argv[1:]:
    with open(name) as f:
        lines = [json.loads(line) for line in f if line.strip()]
    minutes = [r for r in lines if "minute" in r]
    done = next((r for r in lines if "ratio" in r), None)
    if not minutes:
        print(f"{name}: no minute written yet")
        continue
    what = f"{done['game']} ({'window' if done['window'] else 'headless'})" if done else name
    first, last = minutes[0], minutes[-1]
    print(f"{what}: {first['rss_mib']:.1f} MiB after 1 min, {last['rss_mib']:.1f} MiB after "
          f"{last['minute']} min: ratio {last['rss_mib'] / first['rss_mib']:.3f}"
          + ("" if done else " (still running)"))
PY
