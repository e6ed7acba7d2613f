#!/usr/bin/env bash
# Starts the real program under Xvfb with a window manager on a screen smaller than the saved
# window: the window shrinks so that its whole frame, title bar included, is on the screen,
# wherever the saved position put it.
#   window_manager_small_screen.sh PATH_TO_QUILMERE
set -euo pipefail

program=$1
screen=1280x720
tools=(xwininfo xprop)
# shellcheck source=window_manager_session.sh
source "$(dirname "$0")/window_manager_session.sh"

# The frame's left, top, right and bottom edges, from the client area and the frame extents
# the window manager announces.
frame_edges() {
    local info x y width height extents
    info=$(xwininfo -id "$window")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    width=$(sed -n 's/.*Width: *//p' <<<"$info")
    height=$(sed -n 's/.*Height: *//p' <<<"$info")
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ',')
    read -r left right top bottom <<<"$extents"
    echo "$((x - left)) $((y - top)) $((x + width + right)) $((y + height + bottom))"
}

failures=0
for saved in 2400x1600 2400x1600+100+100 2400x1600+0+0 2400x1600-0-0; do
    printf '{"window_geometry": "%s"}' "$saved" >settings.json
    start_program
    # The window manager frames the window and the program fits it again once it knows the
    # frame: on a busy machine that takes a while, so look until it is on the screen, for at
    # most ten seconds.
    for _ in $(seq 50); do
        read -r left top right bottom <<<"$(frame_edges)"
        ((left < 0 || top < 0 || right > 1280 || bottom > 720)) || break
        sleep 0.2
    done
    close_program
    if ((left < 0 || top < 0 || right > 1280 || bottom > 720)); then
        echo "FAIL: $saved put the frame at left $left, top $top, right $right, bottom $bottom"
        failures=$((failures + 1))
    fi
done

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "windows saved larger than the 1280x720 screen open with their whole frame on it"
