#!/usr/bin/env bash
# Builds the client and runs every test: scripts/test.sh [preset] [ctest arguments...]
# The preset is one of CMakePresets.json's test presets (default, debug, asan, tsan, clang,
# developer), which also set the sanitizers' options; GAMECLIENT_WERROR=ON makes warnings errors, as CI does. Run as
# root on a fresh Debian machine, it first installs the packages the build needs.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true

packages=(cmake ninja-build g++ ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libssl-dev zlib1g-dev libcurl4-openssl-dev libicu-dev python3
          clang-format-14 clang-tidy-14)  # the checks of .ci/run
case "$preset" in clang | fuzz) packages+=(clang-14) ;; esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "missing packages (install them as root): ${missing[*]}" >&2
  fi
fi

export CCACHE_DIR=${CCACHE_DIR:-$PWD/.cache/ccache}
cmake --preset "$preset" -DGAMECLIENT_WERROR="${GAMECLIENT_WERROR:-OFF}"
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)" "$@"
