#!/usr/bin/env bash
# Fails when a tracked C++ file is not in the repository's .clang-format style.
# Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
# Generated files keep their generator's layout; tests compare them with it.
generated=(convert/program/QuillonSelfTestSamples.cpp demo/DemoAssets.cpp)
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc' | grep -v -x -F -f <(printf '%s\n' "${generated[@]}"))
if clang-format --dry-run -Werror "${files[@]}"; then
  echo "format: ${#files[@]} files clean"
else
  echo "format: files above are not formatted (run clang-format -i on them)" >&2
  exit 1
fi
