#!/usr/bin/env bash
# Runs the headless client twice over one fresh data folder, without a server address, to the
# raid target: each run signs in to the embedded local server and plays the raid scenario: the
# raid report read (attacker, losses) and its restore road taken into the bank's hospital, the
# bank closed; the sector left by the ground's exit, the raid targets panel opened from the map
# HUD and each of its tabs read (the revenge tab's one row the last attacker); the first target
# whose card's raid block can raid chosen, the raid asked there and PvP switched on through its
# prompt; in the camp the HUD's raid timer read and the PvP chest taken by the hero's use on the
# ground; the camp left by the ground's exit, its warning answered Yes (the timer stops, no switch
# screen but the exit's; the exit leaves the hero at its sector, with no journey to ride), the
# sector entered from the map HUD; at the thief's table its workbench opened, the chest
# put on it by put-all, its opening started and boosted on the chest bench, its goods taken into
# the pockets, PvP switched off once it may be and the workbench closed; the wait until the
# server's state has replaced the camp's record, which the raid's end leaves; then checks that the
# model equals the server's whole state.
# The second run skips the report, finds the first target cooling down (its card's time) and
# raids the next; the world file then holds two cooldowns, one attack left, PvP off, the table's
# storage empty and both chests' stacks in the pockets. The first run prints the screen's dump. A
# run too short for the scenario misses the target with exit 4. Each run is bounded in time.
# Usage: raid_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"

run() { run_to raid 120 "$@"; }

every_run=(
  "leave the sector: the ground's exit tapped"
  "open the raid targets panel: \"Raid ([01] of 3 attacks used)\", 1 targets, countdown \"[^\"]*\""
  "read the first skull tab: \"Birch\""
  "read the second skull tab: \"Ash\""
  "read the third skull tab: \"Cedar\""
  "read the revenge tab: \"Ash\""
  "ask to raid it"
  "switch PvP on through the prompt"
  "ride to its camp"
  "read the raid timer: \"[0-9]*m [0-9]*s\" left"
  "see the server hold the chest"
  "leave the camp: the ground's exit tapped, its warning answered Yes, the raid timer stopped, no switch screen but the exit's"
  "enter the sector"
  "walk to the thief's table"
  "open the thief's table"
  "put the chest on the thief's table"
  "start opening it"
  "boost it: 2 stacks on the table"
  "take the content into the pockets: 2 stacks"
  "wait until PvP may be switched off"
  "switch PvP off"
  "close the thief's table"
  "wait until the camp's record is gone"
)
first_only=(
  "read the raid report: by \"Ash\", 1 stolen, 1 destroyed"
  "take the restore road"
  "close the bank"
  "choose a target on the panel: \"Ash\" (9001)"
  "wait for the raid: 9001, PvP on, the card closed"
  "take its PvP chest: 2 goods of 9001"
)
second_only=(
  "choose a target on the panel: \"Cedar\" (9003), \"Ash\" cools down \"[0-9]*m [0-9]*s\""
  "wait for the raid: 9003, PvP on, the card closed"
  "take its PvP chest: 2 goods of 9003"
)
second_skips=(
  "read the raid report skipped: no unread raid report"
  "take the restore road skipped: no raid report is shown"
  "close the bank skipped: the bank is closed"
)

# The world file: the targets cooling down, the attacks left, PvP, whether a report waits, the
# chest openings, the stacks on the thief's table, and the pine logs and stones in the pockets.
world() {
  python3 - "$data/local-server-world.json" <<'PY'
import json, sys
from world_nodes import walk
player = json.load(open(sys.argv[1]))["a"][0]["pl"]
raids = player["ra"]
table = [len(s["s"]) for s in walk(player["sd"])
         if s.get("y") == 250030 and isinstance(s.get("s"), dict)]
pockets = player["in"]["p"]["g"]["1"]["s"].values()
logs, stones = (sum(i["s"]["c"] for i in pockets if i["t"] == t) for t in (3, 6))
print(sorted(raids.get("c", {})), raids.get("r"), bool(raids.get("f")), "b" in raids,
      len(raids.get("p", [])), table, logs, stones)
PY
}

first=$(run --show-screen)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first run exited with $code"
check_ran raid first "$first" "${every_run[@]}" "${first_only[@]}"
grep -q "^client: raid .* skipped" <<<"$first" && fail "the first run skipped a step"
grep -q "^client: raid reached$" <<<"$first" || fail "the first run did not reach the target"
# The dump prints the report popup's members.
grep -q "member Name \"Ash\"" <<<"$first" || fail "the dump showed no raid report"
state=$(world)
[[ "$state" == "['9001'] 2 False False 0 [0] "* ]] ||
  fail "after the first run the world file holds $state"
read -r -a after_first <<<"${state##*\] }"

second=$(run)
code=$?
[ $code -eq 0 ] || { echo "$second"; fail "the second run exited with $code"; }
grep "^client: " <<<"$second"
check_ran raid second "$second" "${every_run[@]}"
for step in "${second_skips[@]}"; do
  grep -q "^client: raid $step$" <<<"$second" || fail "the second run did not say: $step"
done
[ "$(grep -c "^client: raid .* skipped" <<<"$second")" -eq "${#second_skips[@]}" ] ||
  fail "the second run skipped another step"
grep -q "^client: raid reached$" <<<"$second" || fail "the second run did not reach the target"

check_ran raid second "$second" "${second_only[@]}"

# Both targets cooling down, one attack left, PvP off, the report read, no opening left, the
# table's storage empty, and the second chest's six logs and four stones in the pockets.
state=$(world)
[[ "$state" == "['9001', '9003'] 1 False False 0 [0] "* ]] || fail "the world file holds $state"
read -r -a after_second <<<"${state##*\] }"
[ $((after_second[0] - after_first[0])) -eq 6 ] && [ $((after_second[1] - after_first[1])) -eq 4 ] ||
  fail "the pockets went from ${after_first[*]} to ${after_second[*]} logs and stones"

check_short_run raid "the raid scenario began"
echo "PASS"
