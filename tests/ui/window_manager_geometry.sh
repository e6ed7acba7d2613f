#!/usr/bin/env bash
# Starts the real program under Xvfb with a window manager and closes it with the window
# manager's close key, three times in a row: the geometry written to settings.json must come
# back exactly (no drift by the title bar's height), a position on no screen must be brought
# back onto the screen, and offsets from the right and bottom count the frame.
#   window_manager_geometry.sh PATH_TO_QUILMERE
set -euo pipefail

program=$1
screen=1600x1000
tools=()
# shellcheck source=window_manager_session.sh
source "$(dirname "$0")/window_manager_session.sh"

failures=0
printf '{"threshold": "00:03:00", "line_count": "3", "window_geometry": "800x600+200+150"}' \
    >settings.json
for run in 1 2 3; do
    start_and_close
    got=$(geometry_in_file)
    if [ "$got" != "800x600+200+150" ]; then
        echo "FAIL: run $run wrote $got, expected 800x600+200+150"
        failures=$((failures + 1))
    fi
done
grep -q '"threshold": "00:03:00"' settings.json || {
    echo "FAIL: the threshold did not survive"
    failures=$((failures + 1))
}

# A monitor since unplugged: the window comes back on the screen.
printf '{"window_geometry": "800x600+5000+4000"}' >settings.json
start_and_close
got=$(geometry_in_file)
if [[ ! "$got" =~ ^800x600\+([0-9]+)\+([0-9]+)$ ]] || ((BASH_REMATCH[1] + 800 > 1600)) ||
    ((BASH_REMATCH[2] + 600 > 1000)); then
    echo "FAIL: a position on no screen came back as $got"
    failures=$((failures + 1))
fi

# Offsets from the right and bottom edges place the frame, not only the client area, at the
# screen's edges: the frame-included position written back lies left of and above the one the
# client area alone would give.
printf '{"window_geometry": "800x600-0-0"}' >settings.json
start_and_close
anchored=$(geometry_in_file)
if [[ ! "$anchored" =~ ^800x600\+([0-9]+)\+([0-9]+)$ ]] || ((BASH_REMATCH[1] >= 800)) ||
    ((BASH_REMATCH[1] < 760)) || ((BASH_REMATCH[2] >= 400)) || ((BASH_REMATCH[2] < 300)); then
    echo "FAIL: 800x600-0-0 came back as $anchored"
    failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "geometry kept across three restarts; off-screen position brought back ($got);"
echo "800x600-0-0 placed with its frame at the edges ($anchored)"
