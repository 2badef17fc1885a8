#!/usr/bin/env bash
# Builds the Debian package of the window and the command line in build-package/ and checks it
# with lintian. Usage: scripts/package.sh
# Install it with `sudo apt install ./build-package/plovera_*.deb`, remove it with
# `sudo apt remove --purge plovera`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh package

build=${PLOVERA_PACKAGE_BUILD_DIR:-build-package}
# Debian's own compiler and linker flags: hardening (stack protector, fortified functions,
# read-only relocations bound at start), as every Debian package is built.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DPLOVERA_BUILD_TESTS=OFF -DPLOVERA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB)

deb=$(ls -t "$build"/plovera_*.deb | head -n1)
echo "Package: $deb"
dpkg-deb --field "$deb"
echo "== lintian"
lintian --info --fail-on error "$deb"
