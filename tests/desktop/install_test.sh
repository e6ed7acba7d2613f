#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what the desktop gets: a valid entry
# whose command is the launcher, installed beside the program so that it finds it.
#   install_test.sh CMAKE BUILD_DIR
set -euo pipefail

cmake=$1 build=$2
if ! command -v desktop-file-validate >/dev/null; then
    echo "skipped: desktop-file-validate is not installed"
    exit 77
fi
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

entry=$prefix/share/applications/quilmere.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the installed entry"

exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "quilmere-launcher %f" ] || fail "Exec=$exec_line"
# File managers offer the program for text files.
grep -qx 'MimeType=text/plain;' "$entry" || fail "the entry does not take text/plain"
for program in quilmere quilmere-launcher; do
    if [ ! -f "$prefix/bin/$program" ] || [ ! -x "$prefix/bin/$program" ]; then
        fail "bin/$program is not an installed program"
    fi
done
[ -f "$prefix/bin/read me.txt" ] || fail "bin/read me.txt is missing"

[ "$failures" -eq 0 ] || exit 1
echo "installed entry and launcher are in place"
