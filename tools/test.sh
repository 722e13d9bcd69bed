#!/usr/bin/env bash
# Builds with a preset (default: "default", or $BRIDAL_PRESET) and runs every test through CTest.
# With the ci preset the stages below follow, each on by default there and off elsewhere; set its
# variable to 1 or 0 to choose:
# - BRIDAL_CLANG: the clang preset's build and every test of it;
# - BRIDAL_TIDY: clang-tidy over the clang build's compile database (tools/tidy.sh);
# - BRIDAL_SANITIZER_UNIT: the asan-ubsan preset's build and every test outside the soak label;
# - BRIDAL_SANITIZER_SOAK: the monkey soak through the asan-ubsan build of `bridal`:
#   BRIDAL_SANITIZER_SOAK_EVENTS random events (default 2000) on every scene the game registers.
# Each stage prints its wall time when it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${BRIDAL_PRESET:-default}"
on_in_ci=0
[ "$preset" = ci ] && on_in_ci=1

# stage NAME COMMAND...: runs the command and prints how long it took.
stage() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  echo "test.sh: stage '$name' took $((SECONDS - start)) s"
}

build_and_test() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
  ctest --preset "$1" "${@:2}"
}

stage "$preset" build_and_test "$preset"

if [ "${BRIDAL_CLANG:-$on_in_ci}" = 1 ]; then
  stage clang build_and_test clang
fi
if [ "${BRIDAL_TIDY:-$on_in_ci}" = 1 ]; then
  stage tidy bash tools/tidy.sh build/clang
fi

sanitizer_unit="${BRIDAL_SANITIZER_UNIT:-$on_in_ci}"
sanitizer_soak="${BRIDAL_SANITIZER_SOAK:-$on_in_ci}"
if [ "$sanitizer_unit" = 1 ]; then
  stage asan-ubsan build_and_test asan-ubsan -LE soak
elif [ "$sanitizer_soak" = 1 ]; then
  cmake --preset asan-ubsan >/dev/null
  stage "asan-ubsan bridal" cmake --build --preset asan-ubsan --target bridal
fi
if [ "$sanitizer_soak" = 1 ]; then
  # One rasteriser thread per run: the soak runs one scene per core.
  BRIDAL_SOAK_EXECUTABLE="$PWD/build/asan-ubsan/app/bridal" \
  BRIDAL_SOAK_EVENTS="${BRIDAL_SANITIZER_SOAK_EVENTS:-2000}" \
  LP_NUM_THREADS=1 \
    stage "asan-ubsan soak" ctest --preset "$preset" -L soak
fi
