#!/usr/bin/env bash
# Runs clang-tidy with the root .clang-tidy (every finding an error) over every source of a
# compile database, in parallel, and fails on any finding.
#   tools/tidy.sh [BUILD_DIR]   (default build/clang, configured with the clang preset first)
# BRIDAL_TIDY_JOBS sets the number of clang-tidy processes (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/clang}
[ "$build_dir" = build/clang ] && cmake --preset clang >/dev/null
[ -f "$build_dir/compile_commands.json" ] || { echo "tidy: no compile database in $build_dir" >&2; exit 2; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if run-clang-tidy-16 -p "$build_dir" -quiet -j "${BRIDAL_TIDY_JOBS:-$(nproc)}" "$PWD/" >"$log" 2>&1; then
  echo "tidy: no finding"
else
  grep -E 'warning:|error:' "$log" | sort -u
  echo "tidy: findings above (full output: run-clang-tidy-16 -p $build_dir)" >&2
  exit 1
fi
