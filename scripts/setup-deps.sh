#!/usr/bin/env bash
# Installs the Debian packages a task needs, and only those that are missing. Quick when
# everything is there already.
#
#   scripts/setup-deps.sh window       build and run the window and plovera-cli (scripts/run.sh)
#   scripts/setup-deps.sh tests        the window's set, plus the tests, sanitizers, fuzzers,
#                                      formatting and benchmarks (scripts/test.sh)
#   scripts/setup-deps.sh screenshots  the window's set, plus a virtual X display
#   scripts/setup-deps.sh bench        the window's set, plus Google Benchmark, mawk and time
#   scripts/setup-deps.sh package      the window's set, plus the Debian packaging tools
#   scripts/setup-deps.sh [all]        every set
#
# Root installs directly, anyone else through sudo. Without root and without sudo, it names the
# packages to install as root and stops, rather than failing half way.
set -euo pipefail

# What building and running the window and the command line needs, and nothing more: the
# window is laid out in Liberation Sans, and qt6-base-dev brings Qt's window-system plugins.
window=(
    cmake make g++ pkg-config ccache
    libicu-dev libstemmer-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libcli11-dev nlohmann-json3-dev libsimdjson-dev
    fonts-liberation2
)
benchmarks=(libbenchmark-dev)
display=(xvfb xauth)
# The tests: GoogleTest, the offscreen window's CJK text, formatting, the sanitizer and fuzzer
# builds (clang 14), and the checks of the installed tree (desktop entry, metainfo, manual
# pages, the window's X11 class).
tests=(
    libgtest-dev libgmock-dev googletest
    "${benchmarks[@]}" "${display[@]}"
    fonts-wqy-microhei
    clang-format
    clang-14 libclang-rt-14-dev llvm-14
    desktop-file-utils appstream man-db groff-base x11-utils
)
package=(dpkg-dev file lintian)

set_name=${1:-all}
case $set_name in
window) packages=("${window[@]}") ;;
tests) packages=("${window[@]}" "${tests[@]}") ;;
screenshots) packages=("${window[@]}" "${display[@]}") ;;
bench) packages=("${window[@]}" "${benchmarks[@]}" mawk time) ;;
package) packages=("${window[@]}" "${package[@]}") ;;
all) packages=("${window[@]}" "${tests[@]}" "${package[@]}") ;;
*)
    echo "usage: scripts/setup-deps.sh [window|tests|screenshots|bench|package|all]" >&2
    exit 2
    ;;
esac
if [ "${PLOVERA_EXTRA_PACKAGES:-}" ]; then
    read -r -a extra <<<"$PLOVERA_EXTRA_PACKAGES"
    packages+=("${extra[@]}")
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
# The sets overlap (a package named twice is installed once).
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk 'NF && !seen[$0]++')
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "These Debian packages are missing, and installing them needs root (there is no sudo):" >&2
        echo >&2
        echo "    apt-get install --no-install-recommends ${missing[*]}" >&2
        echo >&2
        echo "Run that as root, then run this command again." >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
