#!/usr/bin/env bash
# Builds with a preset (default: "default", or $BRIDAL_PRESET) and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${BRIDAL_PRESET:-default}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
