#!/bin/sh
# The window test: tests/app/window_check.py plays scripts in a real window under Xvfb and checks
# the screenshots of both games in both looks.
# usage: tests/app/window_smoke.sh PATH/TO/puzzleduo
set -eu
app=${1:?usage: window_smoke.sh PATH/TO/puzzleduo}
exec xvfb-run -a -s "-screen 0 1080x1920x24" python3 "$(dirname "$0")/window_check.py" "$app"
