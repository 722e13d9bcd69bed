#!/usr/bin/env bash
# Fails when a tracked C++ source is not formatted with the project's .clang-format.
# Names every file that differs; `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
count=$(git ls-files '*.cpp' '*.hpp' '*.h' | wc -l)
# clang-format exits non-zero on a file that differs; its messages name the files.
bad=$({ git ls-files -z '*.cpp' '*.hpp' '*.h' |
  xargs -0 -P "$(nproc)" -n 16 clang-format --dry-run --Werror 2>&1 || true; } |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  printf 'not formatted (clang-format -i FILE): %s\n' $bad >&2
  exit 1
fi
echo "format: $count files clean"
