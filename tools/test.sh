#!/usr/bin/env bash
# Builds with a preset (default: "default", or $BRIDAL_PRESET) and runs every test through CTest.
# With the ci preset (or BRIDAL_SANITIZER_SOAK=1) it then builds `bridal` alone under the
# asan-ubsan preset and runs the monkey soak through it: BRIDAL_SANITIZER_SOAK_EVENTS random
# events (default 2000) on every scene the game registers.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${BRIDAL_PRESET:-default}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"

default_soak=0
[ "$preset" = ci ] && default_soak=1
if [ "${BRIDAL_SANITIZER_SOAK:-$default_soak}" = 1 ]; then
  cmake --preset asan-ubsan >/dev/null
  cmake --build --preset asan-ubsan --target bridal
  # One rasteriser thread per run: the soak runs one scene per core.
  BRIDAL_SOAK_EXECUTABLE="$PWD/build/asan-ubsan/app/bridal" \
  BRIDAL_SOAK_EVENTS="${BRIDAL_SANITIZER_SOAK_EVENTS:-2000}" \
  LP_NUM_THREADS=1 \
    ctest --preset "$preset" -L soak
fi
