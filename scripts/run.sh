#!/usr/bin/env bash
# Installs what is missing, builds and opens the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh window
cmake --preset normal >/dev/null
cmake --build build --target plovera -j"$(nproc)"
exec build/src/app/plovera "$@"
