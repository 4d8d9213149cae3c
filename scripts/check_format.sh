#!/usr/bin/env bash
# Fails when clang-format 14 (config: .clang-format) would change a C++ file:
# scripts/check_format.sh [files...]; without arguments, every tracked .h and .cc file.
# To fix a file: clang-format-14 -i <file>.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.h' '*.cc')
fi
clang-format-14 --dry-run --Werror "${files[@]}"
echo "format: ${#files[@]} files clean"
