#!/usr/bin/env bash
# Checks the layering of the sources, reading them only, and names each breach as FILE:LINE:
#   1. the panes (src/ui/editor, files, pauses, pages, karaoke, timeline) include nothing from
#      ui/window/, which builds on them, not they on it;
#   2. the text core (src/text) includes no Qt header, so that it builds without Qt;
#   3. no file under src/ is over 400 lines.
#   check_layers.sh [--root DIR]    DIR: the tree to check (default: this checkout)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
if [ "${1:-}" = --root ] && [ $# -eq 2 ]; then
    root=$2
elif [ $# -ne 0 ]; then
    echo "usage: check_layers.sh [--root DIR]" >&2
    exit 2
fi
cd "$root"
[ -d src ] || { echo "no src folder in $root" >&2; exit 2; }

MOST_LINES=400
# Only #include directives count, not a mention in a comment. The file named may be reached
# from the panes as ui/window/... or relatively, as ../window/...
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
window_include="$include"'[<"]((\.\./)+(ui/)?|ui/)window/'
# Qt's headers: <QString>, <QtCore/QString>, "QObject", and its lower-case <qglobal.h> ones.
qt_include="$include"'([<"]Q|<q[a-z0-9_]*\.h>)'

breaches=0
# Prints grep's FILE:LINE:TEXT matches, read from standard input, as breaches with a reason.
report() {
    local reason=$1 file line text
    while IFS=: read -r file line text; do
        echo "$file:$line: $reason: $text"
        breaches=$((breaches + 1))
    done
}

panes=()
for pane in src/ui/editor src/ui/files src/ui/pauses src/ui/pages src/ui/karaoke \
    src/ui/timeline; do
    [ -d "$pane" ] && panes+=("$pane")
done
if [ ${#panes[@]} -gt 0 ]; then
    report "includes from ui/window/, which builds on the panes" \
        < <(grep -rnE "$window_include" "${panes[@]}" | sort -t: -k1,1 -k2,2n || true)
fi
if [ -d src/text ]; then
    report "includes a Qt header into the text core" \
        < <(grep -rnE "$qt_include" src/text | sort -t: -k1,1 -k2,2n || true)
fi

# The first line past the limit, with the file's count; awk counts a last line without a newline.
while IFS= read -r -d '' file; do
    lines=$(awk 'END { print NR }' "$file")
    if [ "$lines" -gt "$MOST_LINES" ]; then
        echo "$file:$((MOST_LINES + 1)): is $lines lines, over $MOST_LINES"
        breaches=$((breaches + 1))
    fi
done < <(find src -type f -print0 | sort -z)

if [ "$breaches" -gt 0 ]; then
    echo "$breaches breach(es) of the layering"
    exit 1
fi
