#!/usr/bin/env bash
# Opens the real window under a virtual X display and saves a PNG of every step.
# Usage: scripts/screenshots.sh [output folder]   (default: build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
out=$(realpath -m "${1:-build/screenshots}")
cmake --preset normal >/dev/null
cmake --build build --target plovera-screenshots -j"$(nproc)"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" build/tools/plovera-screenshots "$out"
