#!/bin/sh
# Takes the README's pictures: both games in a real window under Xvfb, in the light and the dark
# look, as small PNGs in docs/.
# usage: docs/pictures.sh PATH/TO/puzzleduo
set -eu
app=${1:?usage: docs/pictures.sh PATH/TO/puzzleduo}
docs=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
board='0:0:0:0:0:0:0:0:0:0;0:0:0:0:0:0:0:0:0:0;0:0:0:0:0:0:0:0:0:0;0:0:3:3:0:0:0:0:0:0;0:0:3:3:0:0:5:0:0:0;0:0:0:0:0:0:5:0:0:0;1:1:1:0:0:0:5:0:2:2;0:0:1:0:0:4:4:4:2:2;6:6:1:0:7:7:4:0:0:0;6:6:0:0:7:7:4:0:0:0'
shot() {  # scene look name
    mkdir -p "$work/$3"
    printf '{"SHOWDEMO": 1, "2048_SHOWDEMO": 1, "SCORE": 47, "HSCORE": 212, "2048_SCORE": 86, "2048_HSCORE": 140, "BOARD": "%s", "level": "1|2|3|4\\n5|X|2|1\\nX|X|X|1\\nX|X|X|X"}\n' \
        "$board" > "$work/$3/prefs.json"
    { echo "frames 3"; [ "$2" = dark ] && echo "click buttonLightOn" && echo "frames 2"
      echo "click ButtonPlay"; echo "wait 1.5"; echo "quit"; } > "$work/$3.script"
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1000x1000x24" "$app" --scene "$1" \
        --data-dir "$work/$3" --screen 360x640 --script "$work/$3.script" \
        --screenshot "$docs/$3.png" >/dev/null
    rm -f "$docs/$3.png.json"
}
shot TetrisGame light block-puzzle-light
shot TesraGame dark 2048-dark
