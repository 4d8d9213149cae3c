#!/usr/bin/env bash
# Builds the client and runs every test: scripts/test.sh [preset] [ctest arguments...]
# The preset is one of CMakePresets.json's (default, debug, asan, tsan, clang). Run as root on a
# fresh Debian machine, it first installs the packages the build needs.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true

packages=(cmake ninja-build g++ ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libssl-dev zlib1g-dev libcurl4-openssl-dev python3)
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
cmake --preset "$preset"
cmake --build --preset "$preset"

case "$preset" in
  asan) export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
        export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} ;;
  tsan) export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1} ;;
esac
ctest --test-dir "build/$preset" -j "$(nproc)" --output-on-failure "$@"
