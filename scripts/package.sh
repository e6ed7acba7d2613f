#!/usr/bin/env bash
# Installs what is missing, builds Quilmere in Release with Debian's hardening flags and makes
# the Debian package build-package/quilmere_VERSION_ARCH.deb with CPack; then checks it
# (tests/desktop/package_check.sh) and runs lintian, which must report no error.
#   scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh package

# dpkg-buildflags gives what Debian builds its packages with (hardening, and source paths
# mapped to "." so that none is kept in the programs). CMake reads no CPPFLAGS: the
# preprocessor's flags go in front of the compiler's.
# hardening=+all adds what Debian's packages are built with beyond the defaults (bind now).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxx_flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ld_flags=$(dpkg-buildflags --get LDFLAGS)

echo "== Build in Release (build-package/)"
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DQUILMERE_TESTS=OFF -DQUILMERE_BENCH=OFF -DQUILMERE_FUZZ=OFF \
    -DCMAKE_CXX_FLAGS="$cxx_flags" -DCMAKE_EXE_LINKER_FLAGS="$ld_flags" >/dev/null
cmake --build build-package -j "$(nproc)"

echo "== Make the package"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-package/CMakeCache.txt)
package=build-package/quilmere_${version}_$(dpkg --print-architecture).deb
rm -f "$package"
(cd build-package && cpack -G DEB >/dev/null)

echo "== Check it"
tests/desktop/package_check.sh "$package" "$version" "$PWD"
lintian --fail-on error --display-info "$package"
echo "$package"
