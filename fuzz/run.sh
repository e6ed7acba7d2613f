#!/usr/bin/env bash
# Builds the text-core fuzz target with clang into build-fuzz/ and runs it for SECONDS
# (default 60), from the seed corpus (fuzz/corpus/, read only) and what earlier runs learnt
# (build-fuzz/corpus/, where the new inputs go). Exits non-zero when the fuzzer finds a crash or
# a broken promise; the input that caused it is kept in build-fuzz/.
#   fuzz/run.sh [SECONDS]    JOBS: parallel build jobs (default: every processor)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
case "$seconds" in
'' | *[!0-9]*)
    echo "usage: fuzz/run.sh [SECONDS]" >&2
    exit 2
    ;;
esac

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILMERE_FUZZ=ON -DQUILMERE_GUI=OFF -DQUILMERE_TESTS=OFF >/dev/null
cmake --build build-fuzz --target quilmere_text_fuzz make_fuzz_seeds -j "${JOBS:-$(nproc)}"

# libFuzzer writes what it learns into the first corpus directory only: the checked-in seeds and
# the generated ones (from the same generator as the tests' random texts) stay as they are.
mkdir -p build-fuzz/corpus build-fuzz/seeds
build-fuzz/fuzz/make_fuzz_seeds build-fuzz/seeds 20

UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build-fuzz/fuzz/quilmere_text_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$PWD/build-fuzz/" build-fuzz/corpus fuzz/corpus \
    build-fuzz/seeds
