#!/usr/bin/env bash
# Runs the headless client twice over one fresh data folder, without a server address, to the
# raid target: each run signs in to the embedded local server and plays the raid scenario: the
# raid report read (attacker, losses) and its restore road taken into the bank's hospital, the
# bank closed; the sector left and the raid targets panel opened from the map HUD and read; PvP
# switched on and the first target without a cooldown raided; in its camp the HUD's raid timer
# read and the PvP chest taken; the camp left, the ride home, the sector entered; the chest put
# on the thief's table, opened and boosted until its goods lie there; the wait until the server's
# state has replaced the camp's record, which the raid's end leaves; then checks that the model
# equals the server's whole state. The second run finds the report read, PvP on and every target
# cooling down or protected, and skips the raid road to the ride home; the world file then holds
# one cooldown (the first target's), two attacks left, PvP on, no report and no chest opening. The
# first run prints the screen's dump. A run too short for the scenario misses the target with
# exit 4. Each run is bounded in time.
# Usage: raid_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"

run() { run_to raid 120 "$@"; }

every_run=(
  "leave the sector"
  "open the raid targets panel: \"Raid ([01] of 3 attacks used)\", [0-9]* targets, countdown \"[^\"]*\""
  "ride home"
  "enter the sector"
  "wait until the camp's record is gone"
)
first_only=(
  "read the raid report: by \"Ash\", 1 stolen, 1 destroyed"
  "take the restore road"
  "close the bank"
  "switch PvP on"
  "raid the first target without a cooldown: 9001"
  "ride to its camp"
  "read the raid timer: \"[0-9]*m [0-9]*s\" left"
  "take its PvP chest: [0-9]* goods of 9001"
  "leave the camp"
  "put the chest on the thief's table"
  "start opening it"
  "boost it"
  "wait until it is opened: [0-9]* stacks on the table"
)
second_skips=(
  "read the raid report skipped: no unread raid report"
  "take the restore road skipped: no raid report is shown"
  "close the bank skipped: the bank is closed"
  "switch PvP on skipped: PvP is on"
  "raid the first target without a cooldown skipped: every target cools down or is protected"
  "ride to its camp skipped: no raid runs"
  "read the raid timer skipped: no raid runs"
  "take its PvP chest skipped: the hero is in no camp"
  "leave the camp skipped: the hero is in no camp"
  "walk to the thief's table skipped: the hero carries no PvP chest"
  "put the chest on the thief's table skipped: the hero carries no PvP chest"
  "start opening it skipped: no chest waits on the thief's table"
  "boost it skipped: no chest opens"
  "wait until it is opened skipped: no chest was boosted"
)

# The world file's raid part: the targets cooling down, the attacks left, PvP, whether a report
# waits and the chest openings.
world() {
  python3 -c 'import json, sys
raids = json.load(open(sys.argv[1]))["a"][0]["pl"]["ra"]
print(sorted(raids.get("c", {})), raids.get("a"), raids.get("f"), "b" in raids, len(raids.get("p", [])))' \
    "$data/local-server-world.json"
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

# The first target cooling down, two attacks left, PvP on, the report read, no opening left.
[ "$(world)" = "['9001'] 2 1 False 0" ] || fail "the world file holds $(world)"

check_short_run raid "the raid scenario began"
echo "PASS"
