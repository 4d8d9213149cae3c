# shellcheck shell=bash
# Sourced by the run scripts beside it, with the script's arguments: the client under test ($1),
# a fresh data folder removed on exit ($data), fail, and one bounded run to a target.
set -uo pipefail

client=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The checks' Python finds world_nodes.py beside this file.
PYTHONPATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"
export PYTHONPATH

fail() {
  echo "FAIL: $*"
  exit 1
}

# check_ran TARGET NAME OUTPUT STEP...: fails unless the run's OUTPUT holds each STEP's ok line
# ("client: TARGET STEP ok", STEP a pattern); NAME names the run in the failure.
check_ran() {
  local target=$1 name=$2 output=$3 step
  shift 3
  for step in "$@"; do
    grep -q "^client: $target $step ok$" <<<"$output" || fail "the $name run did not $step"
  done
}

# run_to TARGET SECONDS [OPTION...]: one run over $data to TARGET, its run time SECONDS, killed
# ten seconds after it; the consent dialog accepted once; stdout and stderr together.
run_to() {
  local target=$1 seconds=$2
  shift 2
  timeout $((seconds + 10)) "$client" --data-dir "$data" --until "$target" --run-time "$seconds" \
    "$@" --answer 'native=Accept*1' 2>&1
}

# check_short_run TARGET WHAT: a run of three fixed frames to TARGET exits 4 and says it ended
# before WHAT.
check_short_run() {
  local target=$1 what=$2 short code
  short=$(timeout 60 "$client" --data-dir "$data" --until "$target" --fixed-step --frames 3 2>&1)
  code=$?
  echo "$short"
  [ $code -eq 4 ] || fail "a run too short for --until $target exited with $code"
  grep -qF "headless-client: --until $target: the run ended before $what" <<<"$short" ||
    fail "the short run gave no reason"
}

# world_objects TYPE EXPR [SEP]: EXPR, a Python expression over `o`, for each object of the data
# folder's world file whose type ("t") is TYPE, in the file's order and joined by SEP (","); an
# object for which EXPR gives None is left out.
world_objects() {
  python3 - "$data/local-server-world.json" "$1" "$2" "${3:-,}" <<'PY'
import json, sys
from world_nodes import walk
path, kind, expr, sep = sys.argv[1:]
code = compile("(" + expr + "\n)", "<expression>", "eval")
found = (eval(code, {}, {"o": o}) for o in walk(json.load(open(path))) if o.get("t") == int(kind))
print(sep.join(str(value) for value in found if value is not None))
PY
}
