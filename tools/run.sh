#!/usr/bin/env bash
# Builds the default preset and runs the game (arguments pass through to it).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default
if [ -x build/default/app/bridal ]; then
  exec build/default/app/bridal "$@"
fi
echo "The game host is not built yet; the engine and its tests are." >&2
