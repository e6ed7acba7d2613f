#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and window tests (headless),
# the text core's tests again with its SSE2 paths turned off, a build of the program alone with
# the test packages hidden (its install and its Debian package checked), the same suite again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzzer for a bounded time.
# `--quick` runs only the first of these.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
[ "${1:-}" = --quick ] && quick=true

# The window tests need no display.
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

scripts/deps.sh test

echo "== Build and test (build/)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILMERE_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

$quick && exit 0

# Processors without SSE2 run the portable code of the text core: test it here too, core and
# batch tool only.
echo "== Build and test the text core without its SSE2 paths (build-portable/)"
cmake -S . -B build-portable -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILMERE_GUI=OFF \
    -DQUILMERE_SSE2=OFF -DQUILMERE_TESTS=ON >/dev/null
cmake --build build-portable -j "$jobs"
ctest --test-dir build-portable --output-on-failure -j "$jobs"

# The program must build on a machine that has only what scripts/run.sh installs: hide every
# test-only and benchmark-only package from CMake, so that a find of one in the program's
# build fails here even though this machine has them.
echo "== Build the program alone, without the test and benchmark packages (build-program/)"
cmake -S . -B build-program -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_GMock=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
cmake --build build-program -j "$jobs"
install_root="$(mktemp -d)"
cmake --install build-program --prefix "$install_root" >/dev/null
tests/desktop/check_installed_tree.sh "$install_root"
rm -rf "$install_root"

# The same install as a Debian package, from the build above (scripts/package.sh makes the
# release one in Release): the files, their modes and the dependencies.
echo "== Package the program as scripts/package.sh does, and check the package (build-program/)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-program/CMakeCache.txt)
rm -f build-program/quilmere_*.deb
(cd build-program && cpack -G DEB >/dev/null)
tests/desktop/package_check.sh "build-program/quilmere_${version}_$(dpkg --print-architecture).deb" \
    "$version" "$PWD"

echo "== Build and test with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILMERE_SANITIZE=ON \
    -DQUILMERE_TESTS=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== Fuzz the text core for 60 s (build-fuzz/)"
fuzz/run.sh 60
