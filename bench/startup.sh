#!/usr/bin/env bash
# Whole-process cost of starting the headless driver and quitting: wall time and peak memory.
# usage: bench/startup.sh [path/to/puzzleduo] [runs]
set -euo pipefail
bin=${1:-build/release/app/puzzleduo}
runs=${2:-50}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
echo quit | "$bin" --headless --data-dir "$data" >/dev/null 2>&1  # warm the file cache
total=0
best=999999
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    echo quit | "$bin" --headless --data-dir "$data" >/dev/null 2>&1
    ms=$(( ($(date +%s%N) - start) / 1000 ))
    total=$((total + ms))
    (( ms < best )) && best=$ms
done
peak=$(python3 -c '
import resource, subprocess, sys
subprocess.run([sys.argv[1], "--headless", "--data-dir", sys.argv[2]], input=b"quit\n",
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$bin" "$data")
echo "start and quit: mean $((total / runs)) us, best $best us over $runs runs"
echo "peak resident memory: ${peak} KiB"
