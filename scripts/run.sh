#!/usr/bin/env bash
# Installs what is missing, builds the window and plovera-cli (build/src/cli/plovera-cli, which
# shares the window's core and so adds little), and opens the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh window
cmake --preset normal >/dev/null
cmake --build build --target plovera plovera-cli -j"$(nproc)"
exec build/src/app/plovera "$@"
