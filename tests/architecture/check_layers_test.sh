#!/usr/bin/env bash
# The layering check on small trees of its own: a clean tree passes, and each breach planted
# in it, one at a time and then all together, is named by file and line.
#   check_layers_test.sh [CHECK_LAYERS]
set -euo pipefail

check=${1:-$(dirname "$0")/check_layers.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes a file of the tree in $1: the path, then its lines.
put() {
    local tree=$1 path=$2
    shift 2
    mkdir -p "$(dirname "$tree/$path")"
    printf '%s\n' "$@" >"$tree/$path"
}

# A file of `count` lines; "open" leaves the last line without a newline.
put_lines() {
    local tree=$1 path=$2 count=$3 end=${4:-}
    mkdir -p "$(dirname "$tree/$path")"
    seq "$count" | sed 's|^|// line |' >"$tree/$path"
    [ "$end" = open ] && truncate -s -1 "$tree/$path"
    return 0
}

# What the rules allow, near each of them.
clean_tree() {
    local tree=$1
    put "$tree" src/ui/window/main_window.cpp '#include "ui/window/main_window.h"' \
        '#include "ui/editor/editor.h"' '#include <QMainWindow>'
    put "$tree" src/ui/editor/editor.cpp '#include "ui/editor/editor.h"' \
        '#include "ui/window_size.h"' '// Not "ui/window/main_window.h": the window builds on this.' \
        '// #include "ui/window/main_window.h"'
    put "$tree" src/text/core.cpp '#include <string>' '#include <unicode/uchar.h>' \
        '#include "text/quoted.h"' '// No <QString> here: the core builds without Qt.'
    put_lines "$tree" src/text/longest.cpp 400
}

# Each breach: the file planted, its lines, and the FILE:LINE the check must name.
cases=(
    'src/ui/pages/page_list.cpp|#include <vector>;#include "ui/window/main_window.h"|src/ui/pages/page_list.cpp:2'
    'src/ui/editor/pane.h|#pragma once;;#include "../window/view_settings.h"|src/ui/editor/pane.h:3'
    'src/ui/files/files.cpp|#  include <ui/window/x.h>|src/ui/files/files.cpp:1'
    'src/ui/pauses/chart.cpp|#include "../../ui/window/format_parameters.h"|src/ui/pauses/chart.cpp:1'
    'src/text/a.cpp|#include <string>;#include <QString>|src/text/a.cpp:2'
    'src/text/lyrics/b.h|#include <QtCore/QString>|src/text/lyrics/b.h:1'
    'src/text/c.cpp|#include "QObject"|src/text/c.cpp:1'
    'src/text/d.cpp|#include <qglobal.h>|src/text/d.cpp:1'
)
long_cases=('src/settings/long.cpp|401||src/settings/long.cpp:401'
    'src/ui/unended.cpp|401|open|src/ui/unended.cpp:401')

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Runs the check on a tree; it must fail and name exactly the FILE:LINEs given, in any order.
expect_breaches() {
    local tree=$1 output status=0
    shift
    output=$("$check" --root "$tree" 2>&1) || status=$?
    [ "$status" -eq 1 ] || fail "exit status $status, not 1, for: $*"
    local named wanted
    named=$(grep -oE '^[^ ]+:[0-9]+:' <<<"$output" | sed 's/:$//' | sort)
    wanted=$(printf '%s\n' "$@" | sort)
    [ "$named" = "$wanted" ] || fail "wanted $(tr '\n' ' ' <<<"$wanted"); the check named: $output"
}

tree=$work/clean
clean_tree "$tree"
output=$("$check" --root "$tree" 2>&1) || fail "a clean tree fails: $output"
[ -z "$output" ] || fail "a clean tree prints: $output"

all=$work/all
clean_tree "$all"
everything=()
n=0
for row in "${cases[@]}"; do
    IFS='|' read -r path body where <<<"$row"
    IFS=';' read -r -a lines <<<"$body"
    n=$((n + 1))
    tree=$work/case$n
    clean_tree "$tree"
    put "$tree" "$path" "${lines[@]}"
    put "$all" "$path" "${lines[@]}"
    expect_breaches "$tree" "$where"
    everything+=("$where")
done
for row in "${long_cases[@]}"; do
    IFS='|' read -r path count end where <<<"$row"
    n=$((n + 1))
    tree=$work/case$n
    clean_tree "$tree"
    put_lines "$tree" "$path" "$count" "$end"
    put_lines "$all" "$path" "$count" "$end"
    expect_breaches "$tree" "$where"
    everything+=("$where")
done
expect_breaches "$all" "${everything[@]}"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all $n breaches found, and the clean tree passes"
