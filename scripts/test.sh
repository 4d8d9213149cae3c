#!/usr/bin/env bash
# Builds the client and runs every test: scripts/test.sh [preset] [ctest arguments...]
# The preset is one of CMakePresets.json's test presets (default, debug, asan, tsan,
# developer), which also set the sanitizers' options; GAMECLIENT_WERROR=ON makes warnings errors, as CI does. Run as
# root on a fresh Debian machine, it first installs the packages the build needs.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true

source scripts/ensure_packages.sh
packages=("${build_packages[@]}" "${bench_packages[@]}" clang-format-14 clang-tidy-14)  # the checks of .ci/run
case "$preset" in asan | tsan | fuzz) packages+=(clang-14) ;; esac
ensure_packages "${packages[@]}"

source scripts/build_env.sh
configure_preset "$preset"
cmake --build --preset "$preset"
# GAMECLIENT_LOOPBACK_ONLY=ON (CI) runs the tests where only loopback exists.
if [ "${GAMECLIENT_LOOPBACK_ONLY:-OFF}" = ON ]; then
  scripts/loopback_only.sh ctest --preset "$preset" -j "$(nproc)" "$@"
else
  ctest --preset "$preset" -j "$(nproc)" "$@"
fi
