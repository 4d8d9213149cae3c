#!/usr/bin/env bash
# Builds the headless client and runs it: scripts/run.sh [client options...]
# With no options it runs the short scenario on the embedded default configuration (no server):
# start, a restart at frame 50, a pause of 2 s at frame 100, quit at frame 150, in real time.
# Options given replace the scenario (scripts/run.sh --help lists them). Run as root on a fresh
# Debian machine, it first installs the packages the build needs.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/ensure_packages.sh
# The default preset configures the benchmarks too.
ensure_packages "${build_packages[@]}" "${bench_packages[@]}"

source scripts/build_env.sh
configure_preset default >/dev/null
cmake --build --preset default --target headless-client

if [ $# -eq 0 ]; then
  set -- --data-dir build/run-data --frames 150 --at 50:restart --at 100:pause=2
fi
exec build/default/headless-client "$@"
