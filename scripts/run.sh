#!/usr/bin/env bash
# Builds the headless client and runs it: scripts/run.sh [client options...]
# With no options it runs the short scenario on the embedded default configuration (no server):
# start, a restart at frame 50, a pause of 2 s at frame 100, quit at frame 150, in real time.
# Options given replace the scenario (scripts/run.sh --help lists them). Run as root on a fresh
# Debian machine, it first installs the packages the build needs.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ ccache pkg-config libssl-dev zlib1g-dev libcurl4-openssl-dev
          libgtest-dev libgmock-dev python3)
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
cmake --preset default >/dev/null
cmake --build --preset default --target headless-client

if [ $# -eq 0 ]; then
  set -- --data-dir build/run-data --frames 150 --at 50:restart --at 100:pause=2
fi
exec build/default/headless-client "$@"
