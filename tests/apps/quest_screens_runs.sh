#!/usr/bin/env bash
# Runs the headless client twice over one fresh data folder, without a server address, to the
# quest-screens target: each run signs in to the embedded local server and plays the quest screens
# scenario: the weekly loyalty popup opened, its week and featured day read, the first day claimed
# and its reward popup closed, the next week looked at, the popup closed; the main quest window
# opened at its challenge tab and read, the kill challenge rerolled, the craft cell's button pressed
# and the stone axe crafted on the hero crafting tab it opens, the window opened again at the craft
# challenge and the challenge claimed, the completed stay-online challenge claimed and the points
# chest that the window opens seen, the loyalty tab read, the window closed, and the premium program
# popup that the ultra offer's rule opens read with the ultra's effects popup and closed; the window
# opened at its premium tab, the 7-day premium bought, the 30-day card's upgrade read with its
# effects popup, the premium upgraded to the 30-day one and to the ultra one through the upgrade
# popup, the window closed; the online daily quest's reward taken and opened once the quest is
# completed, the rewards popup read and closed; the faction envoy waited for, walked to, its quest
# window opened at the information tab, the pine logs dropped on the task's cell in the tasks tab,
# the task's and the quest's rewards claimed and the window closed; then checks that the model
# equals the server's whole state. The second run finds the day claimed, the ultra premium held (so
# no offer on closing) and the online quest's reward taken, rerolls the kill challenge again and
# skips those steps alone, and the envoy's (the claimed event quest is open for hours, and the HUD's
# watcher asks for no other meanwhile); it claims the next craft challenge and the daily challenge
# that the first run's claim completed, whose points open the next chest; the world file then holds
# the weekly day claimed once, the ultra premium alone, each of the three store purchases credited
# once, two rerolls, the online quest's reward taken, the event quest's rewards claimed, and the
# challenges' points spent on the two chests. The first run prints the screen's dump. A run too
# short for the scenario misses the target with exit 4. Each run is bounded in time.
# Usage: quest_screens_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"

run() { run_to quest-screens 120 "$@"; }

every_run=(
  "open the loyalty popup: week \"This week\", 7 days, featured \"[^\"]* on day [0-9]*\" (chest [0-9]*, [0-9]* logins)"
  "look at the next week: \"This week\" to \"Next week\", 7 days"
  "close the loyalty popup"
  "open the quest window at the challenges: [0-9]* tabs, [0-9]* challenge tabs, chest .* at [0-9]* of [0-9]*.*"
  "reroll the kill challenge: \".*\" to \".*\", [0-9]* rerolls today"
  "press the craft cell's button: \"[^\"]*\", the main activity form at its craft tab"
  "craft the challenge's item: \"Stone axe\", 1 crafted, the challenge completed"
  "close the main activity form"
  "open the quest window at the craft challenge"
  "read the loyalty tab: week \"This week\", 7 days"
  "close the quest window"
  "open the quest window at the premium: .*"
  "close the quest window again"
)
first_only=(
  "claim the weekly day: day 1 claimed, its row in state 2"
  "claim the craft challenge: 0 points before"
  "wait for a completed daily challenge: \"Stay in the game for 20 seconds\""
  "claim the daily challenge: 20 points before"
  "see the window open the chest: chest 1 opened, chest 2 at 5 of 40"
  "close the day's reward"
  "read the premium program popup: ultra \"[^\"]*\" (can be bought true), 30 days \"[^\"]*\""
  "read the ultra's effects: 5 effects, can buy true at \"[^\"]*\""
  "close the effects popup"
  "close the premium program popup"
  "buy the 7-day premium: Premium7D held"
  "read the 30-day card: upgrade at \"[^\"]*\", available in \"[^\"]*\""
  "read the 30-day card's effects: 5 effects, can buy false"
  "close the 30-day card's effects"
  "upgrade to the 30-day premium: Premium30D held"
  "upgrade to the ultra premium: Ultra30D held"
  "wait for the online quest"
  "take and open the online quest's reward (the model's command, which no screen runs): the rewards popup \"Daily quest rewards\" with 2 rows"
  "close the rewards popup"
  "wait for the faction envoy: quest [0-9]* given by the HUD's watcher"
  "walk to the envoy"
  "open the envoy's quest window: \"[^\"]*\", 1 required items"
  "go to the tasks: 1 tasks"
  "drop the pine logs on the task cell: 2 delivered"
  "claim the task's reward"
  "claim the quest's reward"
  "close the envoy's quest window"
)
# The second run claims the next craft challenge and the daily one that the first run's daily
# claim completed, and their points open the next chest.
second_only=(
  "claim the craft challenge: 5 points before"
  "wait for a completed daily challenge: \"Complete daily challenges: 1\""
  "claim the daily challenge: 25 points before"
  "see the window open the chest: chest 2 opened, chest 1000 at 0 of 50"
)
envoy_skip="skipped: the last event's quest is claimed and still open (the HUD's watcher asks for no other)"
second_skips=(
  "claim the weekly day skipped: the day is claimed"
  "close the day's reward skipped: no day claimed"
  "read the premium program popup skipped: the ultra premium is held"
  "read the ultra's effects skipped: the ultra premium is held"
  "close the effects popup skipped: the ultra premium is held"
  "close the premium program popup skipped: the ultra premium is held"
  "buy the 7-day premium skipped: a premium is held (Ultra30D)"
  "read the 30-day card skipped: the 7-day premium is not the one held (Ultra30D held)"
  "read the 30-day card's effects skipped: the 7-day premium is not the one held (Ultra30D held)"
  "close the 30-day card's effects skipped: the 7-day premium is not the one held (Ultra30D held)"
  "upgrade to the 30-day premium skipped: the premium to upgrade is not the one held (Ultra30D held)"
  "upgrade to the ultra premium skipped: the 30-day premium is not the one held (Ultra30D held)"
  "wait for the online quest skipped: the online quest's reward is taken"
  "take and open the online quest's reward skipped: the online quest's reward is taken"
  "close the rewards popup skipped: no reward opened"
  "wait for the faction envoy $envoy_skip"
  "walk to the envoy $envoy_skip"
  "open the envoy's quest window $envoy_skip"
  "go to the tasks $envoy_skip"
  "drop the pine logs on the task cell $envoy_skip"
  "claim the task's reward $envoy_skip"
  "claim the quest's reward $envoy_skip"
  "close the envoy's quest window $envoy_skip"
)

# The world file's weekly claims, held status offers and credited store purchases (price ids).
world() {
  python3 -c 'import json, sys
account = json.load(open(sys.argv[1]))["a"][0]
player = account["pl"]
weekly = player["lp"]["l"]["4"]["a"].get("t", [])
status = [offer["t"] for offer in player["bs"].get("o", []) if offer.get("rt") == 4]
credited = sorted(t["p"] for t in account.get("bt", []) if t.get("u") and t["i"] in account.get("po", []))
online = [quest["r"] for quest in player["dq"]["q"] if "o" in quest]
event = [(len(quest.get("w", [])), bool(quest.get("r"))) for quest in player["aq"]["a"] if "c" in quest]
challenges = player["ch"]
dailies = [c for c in challenges.get("c", []) if "d" in c]
print(weekly, status, credited, len(player.get("td", {}).get("t", [])), challenges.get("l", 0),
      online, event, challenges.get("p", 0), len(dailies), challenges.get("g", {}).get("2", 0))' \
    "$data/local-server-world.json"
}

first=$(run --show-screen)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first run exited with $code"
check_ran quest-screens first "$first" "${every_run[@]}" "${first_only[@]}"
grep -q "^client: quest-screens .* skipped" <<<"$first" && fail "the first run skipped a step"
grep -q "^client: quest-screens reached$" <<<"$first" || fail "the first run did not reach the target"
# The dump prints the open form's members.
grep -q "member SelectedTabIndex 3" <<<"$first" || fail "the dump showed no premium tab selected"

second=$(run)
code=$?
[ $code -eq 0 ] || { echo "$second"; fail "the second run exited with $code"; }
grep "^client: " <<<"$second"
check_ran quest-screens second "$second" "${every_run[@]}" "${second_only[@]}"
for step in "${second_skips[@]}"; do
  grep -q "^client: quest-screens $step$" <<<"$second" || fail "the second run did not say: $step"
done
[ "$(grep -c "^client: quest-screens .* skipped" <<<"$second")" -eq "${#second_skips[@]}" ] ||
  fail "the second run skipped another step"
grep -q "^client: quest-screens reached$" <<<"$second" ||
  fail "the second run did not reach the target"

# The first day claimed once, the ultra premium alone, the three purchases credited once each, a
# reroll of each run, the online quest's reward taken, the event quest's task and whole reward
# claimed, and the challenges' points spent on the two chests, no daily challenge left and two
# craft challenges handed out after the first.
[ "$(world)" = "[0] [60] [4, 7, 8] 3 2 [1] [(1, True)] 0 0 2" ] || fail "the world file holds $(world)"

check_short_run quest-screens "the quest screens scenario began"
echo "PASS"
