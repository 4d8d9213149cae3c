#!/usr/bin/env bash
# Runs the headless client twice over one fresh data folder, without a server address, to the
# model-synced target: each run signs in, runs the built-in scenario against the embedded local
# server (items moved and eaten, the horse charged, the hero renamed, a ride out and home), asks
# for the whole state and compares it with its model. The second run starts from the state the
# first left, without the player's PvE locations: it shows the first run's name, moves on from
# there and rides to the nearest forest tile, which the server adds as a location. The world and
# the device state stay owner-only and no key of the world is printed. Each run is bounded in time.
# Usage: model_synced_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"

run() { run_to model-synced 80; }

check_run() {
  local name=$1 output=$2
  grep -q "client: model move Pockets\[0\] -> Backpack\[[0-9]*\] x17 ok" <<<"$output" ||
    fail "the $name run did not split the stack"
  for step in "eat a cheese" "put the backpack's stacks into the chest" "charge the horse" \
    "rename the hero" "leave the sector" "ride to the location" "enter the location" \
    "ride home" "enter the sector"; do
    grep -q "client: model $step ok" <<<"$output" || fail "the $name run did not $step"
  done
  grep -q "client: model move Chest\[[0-9]*\] -> Backpack\[[0-9]*\] ok" <<<"$output" ||
    fail "the $name run did not take a stack back from the chest"
  # The blocks around the sector hold the two neighbours' camps there and the player's own.
  grep -q "client: model load the map blocks: 3 camps, [0-9]* locations, [0-9]* travellers ok" \
    <<<"$output" || fail "the $name run did not load the map blocks"
  grep -q "client: model synced with the server's state" <<<"$output" ||
    fail "the $name run did not sync"
}

first=$(run)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first run exited with $code"
check_run first "$first"
grep -q '"n":"Rider"' "$data/local-server-world.json" || fail "the world does not keep the new name"

# The second run's player holds no PvE location: it rides to the nearest forest tile, whose
# location the server adds when the journey starts.
python3 - "$data/local-server-world.json" <<'EOF' || fail "the world's PvE locations could not be taken away"
import json, os, sys
world = json.load(open(sys.argv[1]))
state = world["a"][0]["pl"]
gone = [s["i"] for s in state["sd"]["sp"] if s["t"] != 901]
assert gone, state["sd"]["sp"]
state["sd"]["sp"] = [s for s in state["sd"]["sp"] if s["t"] == 901]
for scene in gone:
    del state["md"]["s"][str(scene)]
state["r"] += 1
with open(sys.argv[1] + ".tmp", "w") as out:
    json.dump(world, out, separators=(",", ":"))
os.chmod(sys.argv[1] + ".tmp", 0o600)
os.replace(sys.argv[1] + ".tmp", sys.argv[1])
EOF
second=$(run)
code=$?
echo "$second"
[ $code -eq 0 ] || fail "the second run exited with $code"
check_run second "$second"
python3 - "$data/local-server-world.json" <<'EOF' || fail "no location was added at the nearest forest tile"
import json, sys
state = json.load(open(sys.argv[1]))["a"][0]["pl"]
added = [s for s in state["sd"]["sp"] if s["t"] != 901]
assert len(added) == 1, state["sd"]["sp"]
cell = state["md"]["s"][str(added[0]["i"])]["p"]
assert state["md"]["t"][-2]["to"] == cell, (state["md"]["t"][-2:], cell)
EOF

[ "$(stat -c %a "$data")" = 700 ] || fail "the data folder is not owner-only"
for file in "$data/local-server-world.json" "$data"/settings/*; do
  [ "$(stat -c %a "$file")" = 600 ] || fail "$file is not owner-only"
done
for key in $(grep -o '"\(k\|ga\|gs\|ss\|at\)":"[^"]*"' "$data/local-server-world.json" | cut -d'"' -f4); do
  grep -qF "$key" <<<"$first$second" && fail "a key of the world was printed"
done

check_short_run model-synced "the model was synced"
echo "PASS"
