#!/usr/bin/env bash
# Builds the default preset and runs the game (arguments pass through to it: see --help).
# Without a display the game runs headless.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/app/bridal "$@"
