#!/usr/bin/env bash
# Runs a command where only the loopback network exists: scripts/loopback_only.sh CMD [ARGS...]
# The command runs in a network namespace of its own (unshare -n, which needs root or
# CAP_SYS_ADMIN) with lo up, so that anything it tries to reach beyond 127.0.0.1 and [::1] fails
# at once instead of reaching the host. Where the machine allows no such namespace, or lo cannot
# be brought up in it, it says so and runs the command with the machine's network.
set -euo pipefail
[ $# -gt 0 ] || {
  echo "usage: scripts/loopback_only.sh CMD [ARGS...]" >&2
  exit 2
}
lo_up='ip link set lo up 2>/dev/null || ifconfig lo up 2>/dev/null'
if unshare -n sh -c "$lo_up" 2>/dev/null; then
  echo "=== loopback only: $*"
  exec unshare -n sh -c "$lo_up && exec \"\$@\"" loopback-only "$@"
fi
echo "=== loopback only: no network namespace with lo here (unshare -n failed);" \
  "runs with the machine's network: $*"
exec "$@"
