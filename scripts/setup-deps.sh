#!/usr/bin/env bash
# Installs the Debian packages the build, the window and the tests need, and only those that
# are missing. Quick when everything is there already. Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake make g++ pkg-config ccache
    libicu-dev libstemmer-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev libcli11-dev
    nlohmann-json3-dev libsimdjson-dev
    fonts-liberation2 xvfb xauth
    fonts-wqy-microhei
    clang-format
    clang-14 libclang-rt-14-dev llvm-14
    desktop-file-utils appstream man-db groff-base
    dpkg-dev file lintian x11-utils
)
if [ "${PLOVERA_EXTRA_PACKAGES:-}" ]; then
    read -r -a extra <<<"$PLOVERA_EXTRA_PACKAGES"
    packages+=("${extra[@]}")
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
