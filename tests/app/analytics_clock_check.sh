#!/bin/sh
# Starts the program headless with a promotion catalogue in its store and checks that the first
# analytics line, the menu view's show event sent while the scene is built, carries the virtual
# wall clock of the start (2026-01-01 00:00 UTC) and not 0.
# usage: tests/app/analytics_clock_check.sh PROGRAM
set -eu
program=${1:?usage: analytics_clock_check.sh PROGRAM}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
cat >"$data/prefs.json" <<'JSON'
{"APP_PROMOTION": "[{\"id\": \"alpha\", \"package\": \"com.example.alpha\", \"name\": \"Alpha\", \"link\": \"https://store.example/alpha\", \"image\": \"http://127.0.0.1:1/a.png\", \"fullImage\": \"http://127.0.0.1:1/b.png\", \"score\": 1}]"}
JSON
printf 'frames 1\nquit\n' | "$program" --headless --data-dir "$data" >/dev/null 2>&1
python3 - "$data/analytics.jsonl" <<'PY'
import json, sys
first = json.loads(open(sys.argv[1]).readline())
assert first == {"event": "SHOW_Alpha", "time": 1767225600000}, first
PY
echo "analytics_clock_check: ok"
