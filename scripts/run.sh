#!/usr/bin/env bash
# Builds the headless client and runs it: scripts/run.sh [client options...]
# With no options it runs the default scenario on the embedded default configuration (no server):
# start, the loading screen's road to the first scene (a new guest's consent accepted), a pause
# of 2 s at frame 200, a restart at frame 300 that reaches the scene again from the caches, quit
# at frame 450, in real time.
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
  set -- --data-dir build/run-data --frames 450 --at 200:pause=2 --at 300:restart \
    --answer 'native=Accept*1'
fi
exec build/default/headless-client "$@"
