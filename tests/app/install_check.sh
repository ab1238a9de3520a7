#!/bin/sh
# Installs a build under a scratch prefix and checks what lands there: the program, its window
# and network modules, its desktop entry and its 256x256 icon, named after the package; that the
# installed program keeps its data in the per-user data folder, never beside itself; and that it
# finds its modules at its first request (a remote configuration from a loopback server).
# usage: tests/app/install_check.sh BUILD_DIR
set -eu
build=${1:?usage: install_check.sh BUILD_DIR}
work=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "install_check: $*" >&2
    exit 1
}
cmake --install "$build" --prefix "$work/prefix" >/dev/null
prefix=$work/prefix
[ -x "$prefix/bin/puzzleduo" ] || fail "no bin/puzzleduo"
for module in puzzleduo-window.so puzzleduo-network.so; do
    [ -n "$(find "$prefix" -path "*/lib*/puzzleduo/$module")" ] || fail "no lib/puzzleduo/$module"
done
entries=$(find "$prefix/share/applications" -name '*.desktop')
[ "$(echo "$entries" | wc -l)" = 1 ] || fail "expected one desktop entry, found: $entries"
id=$(basename "$entries" .desktop)
grep -qx "Exec=puzzleduo" "$entries" || fail "$id.desktop does not start puzzleduo"
grep -qx "Icon=$id" "$entries" || fail "$id.desktop does not name the icon $id"
icon=$prefix/share/icons/hicolor/256x256/apps/$id.png
[ -f "$icon" ] || fail "no icon $icon"
python3 - "$icon" <<'PY' || fail "the icon is not a 256x256 PNG"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR"
assert struct.unpack(">II", data[16:24]) == (256, 256)
PY
before=$(find "$prefix" | sort)
# The first play stores that the how-to-play panel was seen.
printf 'frames 1\nclick ButtonPlay\nframes 1\nquit\n' |
    HOME="$work/home" XDG_DATA_HOME="$work/data" "$prefix/bin/puzzleduo" --headless \
    >/dev/null 2>&1 || fail "the installed program does not run"
[ -f "$work/data/puzzleduo/prefs.json" ] || fail "no prefs.json in the per-user data folder"
[ "$(find "$prefix" | sort)" = "$before" ] || fail "the program wrote beside itself"
# Without its modules the program still plays headless, which needs neither, and a window names
# the one missing.
mkdir "$work/alone"
cp "$prefix/bin/puzzleduo" "$work/alone/"
echo quit | "$work/alone/puzzleduo" --headless --data-dir "$work/alone-data" >/dev/null 2>&1 ||
    fail "the program without its modules does not run headless"
status=0
"$work/alone/puzzleduo" --data-dir "$work/alone-data" 2>"$work/alone.err" || status=$?
[ "$status" = 1 ] && grep -q "puzzleduo-window.so is missing" "$work/alone.err" ||
    fail "a window without its module: status $status, $(cat "$work/alone.err")"

# The first request opens the network module (and the window module's picture codec).
mkdir "$work/site"
echo '{"ShowCross": 1}' >"$work/site/config"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/site" >"$work/server.log" 2>&1 &
server=$!
port=
for _ in $(seq 50); do
    port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$work/server.log")
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || fail "the loopback server did not start"
echo "{\"remote_config_url\": \"http://127.0.0.1:$port/config\"}" >"$work/online.json"
(printf 'frames 5\n'; sleep 1; printf 'frames 5\nquit\n') |
    HOME="$work/home" XDG_DATA_HOME="$work/data" timeout 20 "$prefix/bin/puzzleduo" --headless \
    --config "$work/online.json" >"$work/online.log" 2>&1 || fail "the online run failed"
grep -q ShowCross "$work/data/puzzleduo/remote_config.json" 2>/dev/null ||
    fail "the installed program fetched nothing: $(grep -i 'network\|fetch' "$work/online.log")"
echo "install_check: ok ($id)"
