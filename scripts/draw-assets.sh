#!/usr/bin/env bash
# Redraws the window's pictures (1x and @2x) into assets/pictures/ and the desktop icon into
# data/icons/ from assets/draw/drawAssets.cpp.
# Usage: scripts/draw-assets.sh [--mock OUT.png]
#   --mock also composes the window's top and start page from the new pictures into OUT.png.
# Builds only the drawing tool, in build-assets/, from a small project of its own so that it
# works even when assets/pictures/ is empty.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup-deps.sh window

build=${PLOVERA_ASSETS_BUILD_DIR:-$root/build-assets}
mkdir -p "$build/project"
cat >"$build/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(plovera_draw_assets LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
include("$root/cmake/Warnings.cmake")
set(PLOVERA_ASSETS_DRAW_ONLY ON)
add_subdirectory("$root/assets" assets)
CMAKE
cmake -S "$build/project" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target plovera-draw-assets -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
"$build/assets/plovera-draw-assets" "$root/assets/pictures" "$root/data/icons"
echo "Pictures written to assets/pictures/, icons to data/icons/"
if [ "${1:-}" = "--mock" ] && [ -n "${2:-}" ]; then
    "$build/assets/plovera-draw-assets" --mock "$root/assets/pictures" "$2"
    echo "Mock written to $2"
fi
