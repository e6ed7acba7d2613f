#!/usr/bin/env bash
# Takes the timeline's pictures under Xvfb, with the desktop's fonts: a generated song with its
# waveform, whole and zoomed to one page.
#   scripts/timeline_screenshot.sh [BUILD] [OUT]    (defaults: build-bench, docs/timeline.png;
#   the zoomed picture goes beside OUT as timeline-zoom.png)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
out=${2:-docs/timeline.png}
program=$build/bench/timeline_screenshot
[ -x "$program" ] || { echo "build $program first (-DQUILMERE_BENCH=ON)" >&2; exit 1; }
xvfb-run -a -s '-screen 0 1920x1080x24' "$program" "$out" "$(dirname "$out")/timeline-zoom.png"
echo "$out"
