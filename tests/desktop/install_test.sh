#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what it holds
# (check_installed_tree.sh): the layout that the Debian package has under /usr.
#   install_test.sh CMAKE BUILD_DIR
set -euo pipefail

cmake=$1 build=$2
for tool in desktop-file-validate appstreamcli man; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
"$(dirname "$0")/check_installed_tree.sh" "$prefix"
