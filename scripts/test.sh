#!/usr/bin/env bash
# Builds the client and runs every test: scripts/test.sh [preset] [ctest arguments...]
# The preset is one of CMakePresets.json's test presets (default, debug, asan, tsan, clang,
# developer), which also set the sanitizers' options; GAMECLIENT_WERROR=ON makes warnings errors, as CI does. Run as
# root on a fresh Debian machine, it first installs the packages the build needs.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true

source scripts/ensure_packages.sh
packages=("${build_packages[@]}" libbenchmark-dev clang-format-14 clang-tidy-14)  # the checks of .ci/run
case "$preset" in clang | fuzz) packages+=(clang-14) ;; esac
ensure_packages "${packages[@]}"

export CCACHE_DIR=${CCACHE_DIR:-$PWD/.cache/ccache}
# The presets build in folders of their own: with debug information ccache would hash the folder,
# and the developer build could not take the default build's objects.
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# Line tables only: the test runs need no more, and the build fits more compiles in memory.
cmake --preset "$preset" -DGAMECLIENT_WERROR="${GAMECLIENT_WERROR:-OFF}" \
  -DGAMECLIENT_LINE_TABLES_ONLY="${GAMECLIENT_LINE_TABLES_ONLY:-ON}"
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)" "$@"
