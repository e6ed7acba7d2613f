#!/usr/bin/env bash
# Runs the desktop entry's launcher script beside a stand-in for the program, which records the
# folder it runs in and the arguments it gets.
#   launcher_test.sh PATH_TO_LAUNCHER
set -euo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
work=$(cd "$work" && pwd -P)
mkdir -p "$work/bin" "$work/home" "$work/docs"
cp "$1" "$work/bin/quilmere-launcher"
chmod +x "$work/bin/quilmere-launcher"
cat >"$work/bin/quilmere" <<'EOF'
#!/bin/sh
{
    pwd -P
    for argument in "$@"; do printf '%s\n' "$argument"; done
} >"$STUB_LOG"
exit 3
EOF
chmod +x "$work/bin/quilmere"
export STUB_LOG=$work/stub.log

failures=0
fail() {
    echo "FAIL: $case_name: $*"
    failures=$((failures + 1))
}

# launch NAME FOLDER [VAR=VALUE...] -- COMMAND...: runs COMMAND in FOLDER with a clean
# environment plus the variables; leaves the status in $status and the error text in $errors.
launch() {
    case_name=$1 folder=$2
    shift 2
    local variables=()
    while [ "$1" != -- ]; do
        variables+=("$1")
        shift
    done
    shift
    rm -f "$STUB_LOG"
    status=0
    errors=$(cd "$folder" && env -i PATH="$work/bin:/usr/bin:/bin" STUB_LOG="$STUB_LOG" \
        HOME="$work/home" "${variables[@]}" "$@" 2>&1 >/dev/null) || status=$?
}

# expect_run FOLDER [ARGUMENT...]: the program ran in FOLDER with these arguments and its
# status came back.
expect_run() {
    local expected
    expected=$(printf '%s\n' "$@")
    [ "$status" -eq 3 ] || fail "status $status, expected the program's 3 ($errors)"
    if [ ! -f "$STUB_LOG" ]; then
        fail "the program did not run"
        return
    fi
    [ "$(cat "$STUB_LOG")" = "$expected" ] || fail "got: $(cat "$STUB_LOG"), expected: $expected"
}

# Where it runs.
launch "configuration folder from XDG_CONFIG_HOME, created with its parents" "$work/docs" \
    XDG_CONFIG_HOME="$work/xdg/config" -- quilmere-launcher
expect_run "$work/xdg/config/quilmere"

launch "XDG_CONFIG_HOME unset" "$work/docs" -- quilmere-launcher
expect_run "$work/home/.config/quilmere"

launch "XDG_CONFIG_HOME empty" "$work/docs" XDG_CONFIG_HOME= -- quilmere-launcher
expect_run "$work/home/.config/quilmere"

launch "relative XDG_CONFIG_HOME is ignored" "$work/docs" XDG_CONFIG_HOME=relative -- \
    quilmere-launcher
expect_run "$work/home/.config/quilmere"
[ ! -e "$work/docs/relative" ] || fail "created a folder under the working directory"

echo '{"threshold": "00:03:00"}' >"$work/home/.config/quilmere/settings.json"
launch "existing folder and its settings are kept" "$work/docs" -- quilmere-launcher
expect_run "$work/home/.config/quilmere"
[ "$(cat "$work/home/.config/quilmere/settings.json")" = '{"threshold": "00:03:00"}' ] ||
    fail "the settings file changed"

# The file given keeps its place.
launch "relative files are made absolute" "$work/docs" -- quilmere-launcher "song 1.txt" \
    -dash.txt ../up.txt sub/
expect_run "$work/home/.config/quilmere" "$work/docs/song 1.txt" "$work/docs/-dash.txt" \
    "$work/docs/../up.txt" "$work/docs/sub/"

launch "absolute file stays as it is" "$work/docs" -- quilmere-launcher "/some where/歌詞.txt"
expect_run "$work/home/.config/quilmere" "/some where/歌詞.txt"

launch "relative file from the root folder" / -- quilmere-launcher lyrics.txt
expect_run "$work/home/.config/quilmere" /lyrics.txt

# The program is found beside the launcher however the launcher was named.
launch "launcher named by a relative path" "$work" -- bin/quilmere-launcher a.txt
expect_run "$work/home/.config/quilmere" "$work/a.txt"

launch "launcher named by an absolute path" / -- "$work/bin/quilmere-launcher"
expect_run "$work/home/.config/quilmere"

# A folder that cannot be made: a message, and the program does not start elsewhere.
touch "$work/not-a-folder"
launch "folder cannot be created" "$work/docs" XDG_CONFIG_HOME="$work/not-a-folder" -- \
    quilmere-launcher
[ "$status" -eq 1 ] || fail "status $status, expected 1"
[ ! -f "$STUB_LOG" ] || fail "the program ran in $(head -n 1 "$STUB_LOG")"
case $errors in
*"quilmere: cannot use the folder $work/not-a-folder/quilmere"*) ;;
*) fail "message: $errors" ;;
esac

[ "$failures" -eq 0 ] || exit 1
echo "all launcher cases passed"
