#!/usr/bin/env bash
# Checks an installed Quilmere under PREFIX (a `cmake --install` prefix, or usr/ of the
# unpacked package): exactly the files of installed_files.txt, the programs executable, the
# desktop entry and the AppStream description valid, the manual pages compressed as Debian
# does. Prints one line per fault and fails if there is any.
#   check_installed_tree.sh PREFIX
set -euo pipefail

prefix=$1
here=$(dirname "$0")
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

expected=$(grep -v -e '^#' -e '^$' "$here/installed_files.txt" | LC_ALL=C sort)
actual=$(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
while IFS= read -r file; do
    [ -z "$file" ] || fail "$file is installed but not listed in installed_files.txt"
done < <(LC_ALL=C comm -13 <(echo "$expected") <(echo "$actual"))
while IFS= read -r file; do
    [ -z "$file" ] || fail "$file is missing"
done < <(LC_ALL=C comm -23 <(echo "$expected") <(echo "$actual"))

for program in quilmere quilmere-format quilmere-launcher; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done

entry=$prefix/share/applications/quilmere.desktop
if [ -f "$entry" ]; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the installed entry"
    exec_line=$(sed -n 's/^Exec=//p' "$entry")
    # The launcher, beside the program, starts it in its own settings folder.
    [ "$exec_line" = "quilmere-launcher %f" ] || fail "Exec=$exec_line"
    # File managers offer the program for text files.
    grep -qx 'MimeType=text/plain;' "$entry" || fail "the entry does not take text/plain"
fi

for metainfo in "$prefix"/share/metainfo/*.metainfo.xml; do
    [ -f "$metainfo" ] || continue
    appstreamcli validate --no-net --no-color "$metainfo" >"$prefix.appstream.log" 2>&1 ||
        fail "appstreamcli rejects $(basename "$metainfo"): $(cat "$prefix.appstream.log")"
    rm -f "$prefix.appstream.log"
    # The description's desktop entry and media type are the installed entry's.
    grep -q '<launchable type="desktop-id">quilmere.desktop</launchable>' "$metainfo" ||
        fail "the AppStream description does not launch quilmere.desktop"
    grep -q '<mediatype>text/plain</mediatype>' "$metainfo" ||
        fail "the AppStream description does not name text/plain"
done

for page in "$prefix"/share/man/man1/*.gz "$prefix"/share/doc/quilmere/changelog.gz; do
    [ -f "$page" ] || continue
    # gzip -9n: best compression, and no name or time stored in the header (flags byte 0,
    # time 0), so a rebuild gives the same bytes.
    header=$(od -An -tx1 -N10 "$page" | tr -d ' \n')
    [ "${header:0:8}" = 1f8b0800 ] && [ "${header:8:8}" = 00000000 ] &&
        [ "${header:16:2}" = 02 ] || fail "$(basename "$page") is not compressed with gzip -9n"
done
for program in quilmere quilmere-format quilmere-launcher; do
    page=$prefix/share/man/man1/$program.1.gz
    [ -f "$page" ] || continue
    # Formats, and names the program in its first section.
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>&1) || fail "man cannot show $program(1)"
    grep -q "^NAME" <<<"$text" && grep -Eq "^ *$program +- " <<<"$text" ||
        fail "$program(1) has no NAME line for $program"
done

[ "$failures" -eq 0 ] || exit 1
echo "the installed files are in place"
