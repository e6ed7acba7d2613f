#!/usr/bin/env bash
# Installs what is missing, builds the program into build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh run
# Only the program: the tests and benchmarks need packages that this command does not install.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILMERE_TESTS=OFF \
    -DQUILMERE_BENCH=OFF -DQUILMERE_FUZZ=OFF >/dev/null
cmake --build build --target quilmere quilmere-format -j "$(nproc)"
exec build/quilmere "$@"
