#!/usr/bin/env bash
# Takes screenshots of the karaoke screen under Xvfb at 1920×1080 with openbox: a large window
# mid-wipe beside a small one counting down, and one full screen.
#   scripts/karaoke_screenshot.sh [BUILD] [OUT]    (defaults: build-bench, docs/karaoke.png;
#   the full-screen shot goes beside OUT as karaoke-full.png)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
out=${2:-docs/karaoke.png}
program=$build/bench/karaoke_screenshot
[ -x "$program" ] || { echo "build $program first (-DQUILMERE_BENCH=ON)" >&2; exit 1; }

shoot() {
    local target=$1
    shift
    xvfb-run -a -s '-screen 0 1920x1080x24' bash -c '
        openbox >/dev/null 2>&1 &
        manager=$!
        sleep 1
        "$0" "$@" 4 &
        shown=$!
        sleep 3
        import -window root "'"$target"'"
        wait "$shown"
        kill "$manager"' "$program" "$@"
}
shoot "$out"
shoot "$(dirname "$out")/karaoke-full.png" --full
echo "$out"
