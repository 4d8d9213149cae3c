#!/usr/bin/env bash
# Runs the headless client twice over one fresh data folder, without a server address, to the
# social-screens target: each run signs in to the embedded local server and plays the social
# screens scenario: the alliance window opened, alliance 78's invitation declined, "birch" searched
# and Birchwood viewed with its members, the taken name tried and "Pinewatch" created with a
# composed emblem, its description edited, the members tab with its extension offer, Cedar accepted
# and kicked; the chat opened from the strip (through its navigation without a signal fire), the
# map room read, the traveller invited from its message, a message sent and answered, the answer
# read, the language room changed through the room list (the first run to the world's second
# en_US room, the second run back), the alliance room opened with its mission line (the world
# schedules no news announcement, which would hide it) and a message (both skipped, saying
# why, while the home sector lacks the house colours), the chat closed,
# the strip read and switched off and on; the missions tab and its contributors; the ratings from
# the HUD button, this week's wood top, show me and the junior top; the factions window, the
# faction event quest the HUD's watcher asks for, the Defenders page and an achievement's tooltip;
# then checks that the model equals the server's whole state. The second run finds the player
# leading Pinewatch with no invitation held, skips exactly the decline, the taken name, the
# creation and the wait for the event quest (the first run's still runs), withdraws the
# traveller's invitation instead of sending one and runs the rest (Cedar asks again at each
# sign-in). The world file then holds Pinewatch led by the player with no other member, its
# composed emblem and the second run's description, no invitation held by the player and none sent
# by the alliance, both runs' messages in the map room (each answered by the traveller) and in the
# alliance room when the first run sent one, and one faction event quest; the local settings hold
# the strip switched on. The first run prints the screen's dump. A run too short for the scenario
# misses the target with exit 4. Each run is bounded in time.
# Usage: social_screens_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"

run() { run_to social-screens 120 "$@"; }

every_run=(
  "open the alliance window: tab [12], [01] invitations"
  "search for \"birch\": 1 rows, \"Birchwood\" (\"BRW\"), status .*"
  "view Birchwood and its members: \"Birch\", \"Ash\""
  "back to the list"
  "edit the description: \"We keep watch over the pines[ a-z]*.\", the banner \"Alliance info changed\""
  "open the members tab: \"1/10\" of \"[^\"]*\", the extension offered true (\"+5 places\" for [0-9]*)"
  "accept Cedar's request"
  "kick Cedar"
  "open the chat \(from the HUD strip\|(the strip's navigation: the home sector holds no signal fire)\)"
  "read the map room: [0-9]* messages, the first by \"Ash\", \"Birch\", \"Dune\""
  "send a message: it came back, \"Dune\" answered, [1-9][0-9]* unread"
  "read the traveller's answer: 0 unread"
  "change the language room through the room list: room 1[13], the chat shows .*"
  "close the chat"
  "read the HUD strip: \"[^\"]*\", the last message of room [0-9]*"
  "switch the strip off and on"
  "open the missions tab: the active mission \"[^\"]*\", the player's \"[0-9]* / [0-9]*\", the alliance \"[0-9]* / [0-9]* points\""
  "list the mission's contributors and go back: [0-9]* contributors.*"
  "open the ratings from the HUD button: last week's \"[^\"]*\", \"[^\"]*\", \"[^\"]*\""
  "this week's wood top: [0-9]* rows, \"[^\"]*\" first, the player's row at \"[0-9]*\""
  "show me: the player's row out of sight, show me offered, the list scrolled to it"
  "the junior top: .*\"Cedar\".*"
  "close the ratings"
  "open the factions window: \"Defenders\", \"Wizards\", \"Rogues\", the event closes in \"[^\"]*\""
  "open the Defenders page: \"Defenders\", rank \"[^\"]*\", \"[0-9]* / [0-9]*\" points, [1-9][0-9]* steps, [1-9][0-9]* achievements"
  "open the first achievement's tooltip: \"[^\"]*\", progress \"[0-9]* / [0-9]*\""
  "close the tooltip"
  "close the factions window"
  "close the alliance window"
)
# Steps that need the home sector's house colours: each either ran or said why it skipped, in both
# runs.
world_steps=(
  "open the alliance room: [0-9]* messages, the mission line \"[^\"]*mission[^\"]*\" \"[0-9][^\"]*\" ok"
  "open the alliance room skipped: the home sector holds no house colours"
  "send a message in the alliance room: it came back, [0-9]* messages ok"
  "send a message in the alliance room skipped: the home sector holds no house colours"
)
# check_world_steps NAME OUTPUT: each world step's line, ok or skipped, in the run's OUTPUT.
check_world_steps() {
  local name=$1 output=$2 i
  for ((i = 0; i < ${#world_steps[@]}; i += 2)); do
    grep -q "^client: social-screens \(${world_steps[i]}\|${world_steps[i + 1]}\)$" <<<"$output" ||
      fail "the $name run neither ran nor skipped: ${world_steps[i]%%:*}"
  done
}
first_only=(
  "invite the traveller from its message: \"Dune\" invited"
  "wait for the faction event quest: the HUD's watcher got it, the info tab shows, 5 tabs unlocked"
  "decline the invitation of \"Elm Hollow\""
  "try the taken name \"Birchwood\": .*"
  "create the alliance \"Pinewatch\": alliance [0-9]*, the information shows \"Pinewatch\" with the emblem 4/2, 9/5"
)
second_only=(
  "withdraw the traveller's invitation: \"Dune\" no longer invited"
)
second_skips=(
  "decline the invitation skipped: no invitation is held"
  "try the taken name skipped: the player is in alliance [0-9]*"
  "create the alliance \"Pinewatch\" skipped: the player is in alliance [0-9]*"
  "wait for the faction event quest skipped: the faction event quest of an earlier run still runs"
)

first=$(run --show-screen)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first run exited with $code"
check_ran social-screens first "$first" "${every_run[@]}" "${first_only[@]}"
check_world_steps first "$first"
world_skips=$(grep -c "^client: social-screens .* skipped: the home sector" <<<"$first")
[ "$(grep -c "^client: social-screens .* skipped" <<<"$first")" -eq "$world_skips" ] ||
  fail "the first run skipped a step"
grep -q "^client: social-screens reached$" <<<"$first" || fail "the first run did not reach the target"
# The dump prints the open form's members: the alliance form opened at its list.
grep -q "member TabIndex 2" <<<"$first" || fail "the dump showed no alliance form at its list"

second=$(run)
code=$?
[ $code -eq 0 ] || { echo "$second"; fail "the second run exited with $code"; }
grep "^client: " <<<"$second"
check_ran social-screens second "$second" "${every_run[@]}" "${second_only[@]}"
check_world_steps second "$second"
for step in "${second_skips[@]}"; do
  grep -q "^client: social-screens $step$" <<<"$second" || fail "the second run did not say: $step"
done
[ "$(grep -c "^client: social-screens .* skipped" <<<"$second")" -eq "$((${#second_skips[@]} + world_skips))" ] ||
  fail "the second run skipped another step"
grep -q "^client: social-screens reached$" <<<"$second" ||
  fail "the second run did not reach the target"

alliance_said=0
grep -q "^client: social-screens send a message in the alliance room: .* ok$" <<<"$first" &&
  alliance_said=1
python3 - "$data/local-server-world.json" "$alliance_said" <<'PY' || fail "the world does not hold what the two runs left"
import json, sys
world = json.load(open(sys.argv[1]))
alliance_said = sys.argv[2] == "1"
account = world["a"][0]
player = account["pl"]
own = [a for a in world["al"] if a["n"] == "Pinewatch"]
assert len(own) == 1, [a["n"] for a in world["al"]]
alliance = own[0]
assert player["ld"]["i"] == alliance["i"], player["ld"]
appearance = alliance["d"]["a"]
assert appearance["f"] == {"b": 4, "n": 2, "v": 9, "q": 5}, appearance  # the composed emblem
# each run changed the description: the second run's text stands
assert appearance["d"] == "We keep watch over the pines and the hills.", appearance
membership = alliance["d"]["m"]
assert [(m["u"], m["r"]) for m in membership["m"]] == [(account["i"], 10)], membership["m"]
assert not membership.get("i"), membership  # no invitation sent
assert not player["ld"].get("n"), player["ld"]  # no invitation held
map_room = [r for r in world["ch"]["r"] if r["k"]["i"] == 1][0]
said = [m for m in map_room["m"] if m["u"] == account["i"]]
assert [m["m"] for m in said] == ["Hello from the pines."] * 2, said
for message in said:
    answer = [m for m in map_room["m"] if m["i"] == message["i"] + 1]
    assert answer and answer[0]["u"] == 9004, answer
# the faction event quest the first run's watcher asked for, the only quest with a close time
assert len([q for q in player["aq"]["a"] if q.get("c")]) == 1, player["aq"]
if alliance_said:
    rooms = [r for r in world["ch"]["r"] if r["k"]["t"] == 100]
    said = [m["m"] for r in rooms for m in r["m"] if m["u"] == account["i"]]
    assert said == ["The pines are quiet tonight."] * 2, said
PY
python3 - "$data/settings/Game.ViewModels.Modules.Chat.ChatLocalStorage" <<'PY' ||
import json, sys
assert json.load(open(sys.argv[1])) == {"i": 1}
PY
  fail "the local settings do not hold the strip switched on"

check_short_run social-screens "the social screens scenario began"
echo "PASS"
