#!/bin/sh
# The window test: tests/app/window_check.py plays scripts in a real window under Xvfb and checks
# the screenshots of both games in both looks; tests/app/screens_check.py measures every screen
# of both games at six window sizes in both looks (contrast, cropping, overlaps, opaque ads).
# usage: tests/app/window_smoke.sh PATH/TO/puzzleduo
set -eu
app=${1:?usage: window_smoke.sh PATH/TO/puzzleduo}
# The screen is large enough for every window size the checks ask for.
xvfb-run -a -s "-screen 0 2000x2000x24" python3 "$(dirname "$0")/window_check.py" "$app"
xvfb-run -a -s "-screen 0 1366x768x24" python3 "$(dirname "$0")/screens_check.py" "$app" \
    --first-window 1366x768
exec xvfb-run -a -s "-screen 0 2000x2000x24" python3 "$(dirname "$0")/screens_check.py" "$app"
