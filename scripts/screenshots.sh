#!/usr/bin/env bash
# Opens the real window under a virtual X display and saves a PNG of every step.
# Usage: scripts/screenshots.sh [output folder]   (default: build/screenshots)
#        QT_SCALE_FACTOR=2 scripts/screenshots.sh build/screenshots-2x   for a high-density screen
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh screenshots
out=$(realpath -m "${1:-build/screenshots}")
cmake --preset normal >/dev/null
cmake --build build --target plovera-screenshots -j"$(nproc)"
# The virtual screen grows with QT_SCALE_FACTOR, so a scaled window still fits on it whole.
size=$(awk -v s="${QT_SCALE_FACTOR:-1}" 'BEGIN { printf "%dx%d", 1024 * s + 0.5, 768 * s + 0.5 }')
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${size}x24" build/tools/plovera-screenshots "$out"
