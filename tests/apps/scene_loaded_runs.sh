#!/usr/bin/env bash
# Runs the headless client twice over one fresh data folder, without a server address, to the
# scene-loaded target. The local server keeps a new player's home sector an hour in the past, so
# the first run brings it forward at sign-in: the wall's upgrade has replaced it by the stone
# walls (object 26) and the mined deposit (object 11) is gone. The second run, a returning
# device, holds the same objects. The same pair under --fixed-step, over another fresh folder,
# shows the sector only once the model has been brought forward too. A run that ends before it
# holds its scene exits 4 and says why. The HUD's faction quest watcher asks for the new player's
# first faction event at once: the event's envoy (object type 550027) stands in the sector from
# the server's answer on, which may come before or after a run shows its sector, so the envoy is
# counted apart. Each run is bounded in time. Usage: scene_loaded_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"
stepped=$(mktemp -d)
trap 'rm -rf "$data" "$stepped"' EXIT

run() { run_to scene-loaded 50; }

run_stepped() {
  timeout 60 "$client" --data-dir "$stepped" --until scene-loaded --fixed-step --run-time 50 \
    --answer 'native=Accept*1' 2>&1
}

# The sector's objects but the faction event's envoy.
objects() { grep -o "Scene objects: .*" <<<"$1" | head -1 | sed -E 's/ [0-9]+ 550027,//; s/, [0-9]+ 550027$//'; }

check_sector() {
  local name=$1 output=$2
  local count=24
  grep -Eq "Scene objects: .* [0-9]+ 550027(,|$)" <<<"$output" && count=25
  grep -q "scene Homebase 1, $count objects, 1 with a timed state" <<<"$output" ||
    fail "the $name run did not show the replayed sector"
  grep -q "Scene objects: .*, 26 StoneWalls" <<<"$output" || fail "the $name run has no stone walls"
  grep -q "Scene objects: .*StoneDepositSmall" <<<"$output" && fail "the $name run kept the deposit"
  grep -q "Scene objects: .*WoodenWalls" <<<"$output" && fail "the $name run kept the wooden walls"
  return 0
}

first=$(run)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first run exited with $code"
check_sector first "$first"

second=$(run)
code=$?
echo "$second"
[ $code -eq 0 ] || fail "the second run exited with $code"
check_sector second "$second"
[ "$(objects "$first")" = "$(objects "$second")" ] || fail "the second run holds other objects"

for name in "first fixed-step" "second fixed-step"; do
  output=$(run_stepped)
  code=$?
  echo "$output"
  [ $code -eq 0 ] || fail "the $name run exited with $code"
  check_sector "$name" "$output"
done

check_short_run scene-loaded "the current scene was loaded"
echo "PASS"
