# Sourced by the window manager tests: reruns the calling script under Xvfb on a screen of
# $screen (WxH) with openbox, in an empty working folder, and gives it the helpers below.
# The caller sets `screen` and `tools` (the commands it needs) before sourcing.
for tool in xvfb-run openbox xdotool "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
if [ -z "${QUILMERE_UNDER_XVFB:-}" ]; then
    QUILMERE_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 ${screen}x24" "$0" "$@"
fi

export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
openbox >/dev/null 2>&1 &
sleep 1

geometry_in_file() {
    sed -n 's/.*"window_geometry": "\(.*\)".*/\1/p' settings.json
}

# Starts the program and waits for its window: sets `window` and `pid`.
start_program() {
    "$program" >/dev/null 2>&1 &
    pid=$!
    window=$(timeout 20 xdotool search --sync --name '^Quilmere v1\.3$' | head -n 1)
    sleep 0.5
}

# Closes the window as a user would and waits for the program to end.
close_program() {
    xdotool windowactivate --sync "$window" key alt+F4
    if ! timeout 20 tail --pid="$pid" -f /dev/null; then
        echo "FAIL: the program did not end after the close key"
        exit 1
    fi
}

start_and_close() {
    start_program
    close_program
}
