#!/usr/bin/env bash
# Runs the headless client twice over one fresh data folder, without a server address, to the
# quests target: each run signs in to the embedded local server and runs the quests scenario (the
# adviser's hint, the rerolls, a daily card, the crafts and the campfire placed, a ride to the
# forest and back, the challenge claims and the points chest, the daily quests' rewards, the
# faction quest with its envoy, a medal and a note with their claims), then asks for the whole
# state and finds the goals equal. The first run's faction quest is the one the HUD's watcher
# asked for; the second run's is asked for by the step, the watcher waiting while the first run's
# claimed quest has not closed. The first run skips only the daily challenge's claim (no card
# challenge of the world pays at once, so none completes a daily); the second finds what the first
# left: no kill quest to reroll, the next card and the next chest not due yet, and it moves the
# rank from Silver to Gold and claims the second reputation step. The world then holds rank Gold,
# one reroll, reputation 80 with 75 claimed, two notes read, two event quests given and the camp
# hint shown twice. A run too short for the scenario misses the target with exit 4. Each run is
# bounded in time.
# Usage: quests_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"

run() { run_to quests 160; }

# Steps that run in both runs, as their status lines word them (patterns).
every_run=(
  "show the adviser's best hint VisitLocationHomebase"
  "read the goals: 5 challenges, 3 daily cards, 4 daily quests, 3 factions, [01] adventure quests"
  "reroll the kill challenge"
  "craft the stone axe"
  "craft the campfire"
  "place the campfire at ([0-9]*, 24)"
  "leave the sector"
  "ride to the forest"
  "enter the forest"
  "count the forest's visit of scene type 1"
  "leave the forest"
  "ride home"
  "enter the sector"
  "claim the craft challenge"
  "claim the build challenge"
  "take the craft quest's reward"
  "take and open the build quest's reward"
  "wait for the online quests"
  "walk to the envoy"
  "supply the envoy"
  "claim the task's reward"
  "claim the quest's reward"
  "use a Defenders medal"
  "read a Defenders note"
  "claim the notes achievement"
)
first_run_only=(
  "reroll the kill quest"
  "open the next daily card 1"
  "open the points chest"
  "take and open the total reward: rank Bronze to Silver"
  "claim the reputation step Defender1 2"
  "ask for the faction quest: given by the HUD's watcher"
)
second_run_only=(
  "take and open the total reward: rank Silver to Gold"
  "claim the reputation step Defender1 3"
  "ask for the faction quest"
)
second_run_skips=(
  "claim the daily challenge"
  "reroll the kill quest"
  "open the next daily card"
  "open the points chest"
)

check_ran() {
  local name=$1 output=$2 step
  shift 2
  for step in "$@"; do
    grep -q "^client: quests $step ok$" <<<"$output" || fail "the $name run did not $step"
  done
}

first=$(run)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first run exited with $code"
check_ran first "$first" "${every_run[@]}" "${first_run_only[@]}"
grep -q "^client: quests claim the daily challenge skipped: " <<<"$first" ||
  fail "the first run claimed the daily challenge"
[ "$(grep -c "skipped" <<<"$first")" -eq 1 ] || fail "the first run skipped other steps"
grep -q "^client: quests reached$" <<<"$first" || fail "the first run did not reach the target"

second=$(run)
code=$?
echo "$second"
[ $code -eq 0 ] || fail "the second run exited with $code"
check_ran second "$second" "${every_run[@]}" "${second_run_only[@]}"
for step in "${second_run_skips[@]}"; do
  grep -q "^client: quests $step skipped: " <<<"$second" || fail "the second run did not skip $step"
done
[ "$(grep -c "skipped" <<<"$second")" -eq "${#second_run_skips[@]}" ] ||
  fail "the second run skipped other steps"
grep -q "^client: quests reached$" <<<"$second" || fail "the second run did not reach the target"

python3 - "$data/local-server-world.json" <<'PY' || fail "the world does not hold both runs' goals"
import json, sys
player = json.load(open(sys.argv[1]))["a"][0]["pl"]
quests = player["dq"]
assert quests["a"] == 3 and quests["e"] == 1, (quests["a"], quests["e"])
defenders = [f for f in player["fc"]["a"] if f["t"] == 1][0]
assert defenders["r"] == 80 and defenders["c"] == 75, defenders
notes = [n for n in player["fc"]["n"]["i"] if n["t"] == 2][0]["a"]
assert len(notes) == 2 and len(set(notes)) == 2, notes
assert len(player["aq"]["a"]) == 2, player["aq"]
assert player["wz"]["x"]["1"] == 2, player["wz"]
PY

check_short_run quests "the quests scenario began"
echo "PASS"
