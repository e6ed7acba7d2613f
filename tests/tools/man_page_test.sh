#!/usr/bin/env bash
# The manual page of quilmere-format names every option that `quilmere-format --help` prints,
# each as a paragraph of its OPTIONS section, and no option that the program has not; and man
# formats it without a warning.
#   man_page_test.sh QUILMERE_FORMAT MAN_PAGE
set -euo pipefail

program=$1 page=$2

# The options, one a line: --help's indented option lines, such as "  -i, --in-place".
help_options=$("$program" --help | sed -n 's/^  \(-[^ ,]*\(, -[^ ,]*\)*\).*/\1/p' | tr -d ',' |
    tr ' ' '\n' | grep -- '^-' | sort -u)
# The page's: the line after each .TP of OPTIONS, with roff's \- read as a dash.
page_options=$(sed -n '/^\.SH OPTIONS/,/^\.SH /{/^\.TP/{n;p}}' "$page" | sed 's/\\-/-/g' |
    grep -o -- '-[-a-z0-9]*' | sort -u)

[ -n "$help_options" ] || { echo "FAIL: found no option in --help"; exit 1; }
failures=0
for option in $(comm -23 <(echo "$help_options") <(echo "$page_options")); do
    echo "FAIL: $option is in --help but not in the OPTIONS of $page"
    failures=$((failures + 1))
done
for option in $(comm -13 <(echo "$help_options") <(echo "$page_options")); do
    echo "FAIL: $option is in the OPTIONS of $page but not in --help"
    failures=$((failures + 1))
done

if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "FAIL: man warns: $warnings"; failures=$((failures + 1)); }
fi

[ "$failures" -eq 0 ] || exit 1
echo "the manual page names the $(echo "$help_options" | wc -l) options of --help"
