#!/usr/bin/env bash
# Checks the Debian package: its control fields, its files (every one of installed_files.txt
# under /usr and nothing else, with Debian's owners and modes, through
# check_installed_tree.sh), stripped programs that keep no path of the source tree.
#   package_check.sh PACKAGE.deb VERSION SOURCE_DIR
set -euo pipefail

package=$1 version=$2 source_dir=$3
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

architecture=$(dpkg --print-architecture)
[ "$(basename "$package")" = "quilmere_${version}_${architecture}.deb" ] ||
    fail "the package file is named $(basename "$package")"
field() { dpkg-deb -f "$package" "$1"; }
[ "$(field Package)" = quilmere ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
# The libraries' packages, found by dpkg-shlibdeps, a choice of Japanese fonts, xdg-open for
# the guide, and the GStreamer plugins that play the song's formats.
for needed in 'libqt6widgets6 \(>=' 'libicu[0-9]+ \(>=' 'libc6 \(>=' 'libstdc\+\+6 \(>=' \
    '(^|, )fonts-noto-cjk \| fonts-ipafont-gothic \| fonts-vlgothic \| fonts-takao-gothic(,|$)' \
    '(^|, )xdg-utils(,|$)' '(^|, )gstreamer1.0-plugins-base(,|$)' \
    '(^|, )gstreamer1.0-plugins-good(,|$)' '(^|, )gstreamer1.0-libav(,|$)'; do
    [[ $depends =~ $needed ]] || fail "Depends lacks $needed: $depends"
done
[ "$(field Recommends)" = qt6-translations-l10n ] || fail "Recommends: $(field Recommends)"

# Owners and modes as Debian has them: root, directories and programs 0755, the rest 0644.
while read -r mode owner _ _ _ path; do
    path=${path% -> *}
    case $mode in
    d*) expected=drwxr-xr-x ;;
    *) [[ $path == ./usr/bin/* ]] && expected=-rwxr-xr-x || expected=-rw-r--r-- ;;
    esac
    [ "$owner" = root/root ] || fail "$path belongs to $owner"
    [ "$mode" = "$expected" ] || fail "$path has mode $mode"
done < <(dpkg-deb -c "$package")

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"
[ "$(ls -A "$root")" = usr ] || fail "the package installs outside /usr: $(ls -A "$root")"
"$here/check_installed_tree.sh" "$root/usr" || failures=$((failures + 1))

for program in quilmere quilmere-format; do
    binary=$root/usr/bin/$program
    [ -f "$binary" ] || continue
    [[ $(file -b "$binary") == *", stripped"* ]] || fail "$program is not stripped"
    # The program finds its guide relative to itself, never by a path of this machine.
    ! grep -qaF "$source_dir" "$binary" || fail "$program holds the path $source_dir"
done

[ "$failures" -eq 0 ] || exit 1
echo "$(basename "$package") holds what it should"
