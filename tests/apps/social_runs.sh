#!/usr/bin/env bash
# Runs the headless client twice over one fresh data folder, without a server address, to the
# social target: each run signs in to the embedded local server and runs the social scenario
# (the raid targets' notes, the alliance search, an application to alliance 77 withdrawn, the
# player's own alliance created, loaded, configured, Ash invited and the invitation withdrawn,
# Cedar accepted and kicked, a size extension bought, the hero recipe crafted for the missions,
# a message sent to the alliance's room and polled back, the chat's regional room changed, a message sent and polled back, the room read, the ban
# records twice, the ratings, PvP switched on, the raid report, a stolen log bought back, and a
# raid of the first target that can be raided, its PvP chest taken, carried home, put on the
# thief's table, opened and boosted), then checks that the social parts and the loaded
# alliance equal the server's. The first run skips nothing; the second finds the player in its
# alliance with PvP on and the report read, buys the second extension and finds the raided
# neighbour cooling down. The world then holds the alliance with both extensions and the leader
# alone, one cooldown, two attacks left, one stolen log of three left and both runs' messages in
# their rooms, the alliance's room included. A run too short for the scenario misses the target with exit 4. Each run is
# bounded in time.
# Usage: social_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"

run() { run_to social 120; }

# Steps that run in both runs, as their status lines word them (patterns).
every_run=(
  "load the raid targets' notes: 3 camps"
  "find alliances"
  "wait for the loaded alliance 1001 \"Scripted Pioneers\": 1 members"
  "configure it"
  "invite Ash"
  "withdraw Ash's invitation"
  "accept Cedar's request"
  "kick Cedar"
  # Its missions' points follow the hour: the crafting mission runs 20 of a day's 24 hours.
  "craft the hero recipe: .*"
  "wait for the alliance room: {Id:1001001,Type:Alliance}"
  "talk in the alliance room"
  "wait for the chat rooms: 3 rooms"
  "send a message"
  "see it come back"
  "mark the room read"
  "read the ban records: asked the server"
  "read the ban records: from the cache"
  "load the wood top: [0-9]* rows"
  "load the player's ratings: from the cache"
  "find the player in this week's ratings"
  "load the junior tops"
  "leave the sector"
  "ride home"
  "enter the sector"
)
# Steps whose effect the first run keeps.
first_run_only=(
  "apply to alliance 77"
  "withdraw the application"
  "create the alliance"
  "switch PvP on"
  "read the raid report"
  "ride to its camp"
  "leave the camp"
)
# The raid's chest, carried home and opened on the thief's table in the first run.
chest_steps=(
  "walk to the thief's table"
  "put the chest on the thief's table"
  "start opening it"
  "boost it"
)

first=$(run)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first run exited with $code"
check_ran social first "$first" "${every_run[@]}" "${first_run_only[@]}" "${chest_steps[@]}" \
  "take its PvP chest: 2 goods of 9001" \
  "wait until it is opened: 2 stacks on the table" \
  "extend the alliance: extension 1 of 5 members" \
  "change the regional room from en_US to de_DE" \
  "buy back a stolen log: 2 of 3 left" \
  "raid the first target without a cooldown: 9001"
grep -q "skipped" <<<"$first" && fail "the first run skipped a step"
grep -q "^client: social synced with the server's state$" <<<"$first" ||
  fail "the first run did not reach the target"

second=$(run)
code=$?
echo "$second"
[ $code -eq 0 ] || fail "the second run exited with $code"
check_ran social second "$second" "${every_run[@]}" \
  "extend the alliance: extension 2 of 5 members" \
  "change the regional room from de_DE to en_US" \
  "buy back a stolen log: 1 of 2 left"
for step in "${first_run_only[@]}" "${chest_steps[@]}" "raid the first target without a cooldown" \
  "take its PvP chest" "wait until it is opened"; do
  grep -q "^client: social $step skipped: " <<<"$second" || fail "the second run did not skip $step"
done
[ "$(grep -c "skipped" <<<"$second")" -eq $((${#first_run_only[@]} + ${#chest_steps[@]} + 3)) ] ||
  fail "the second run skipped other steps"
grep -q "^client: social synced with the server's state$" <<<"$second" ||
  fail "the second run did not reach the target"

python3 - "$data/local-server-world.json" <<'PY' || fail "the world does not hold what the two runs left"
import json, sys
world = json.load(open(sys.argv[1]))
player = world["a"][0]["pl"]
alliance = [a for a in world["al"] if a["i"] == player["ld"]["i"]][0]
membership = alliance["d"]["m"]
assert membership["e"] == 2, membership
assert [m["u"] for m in membership["m"]] == [world["a"][0]["i"]], membership["m"]
raids = player["ra"]
assert len(raids["c"]) == 1 and raids["a"] == 2, raids
assert [entry["c"] for entry in raids["l"]["i"]] == [1], raids["l"]
assert not raids.get("p"), raids  # the boosted chest opened
texts = {}  # every room's messages by the room's type (the language has two rooms)
for room in world["ch"]["r"]:
    texts.setdefault(room["k"]["t"], []).extend(m["m"] for m in room["m"])
assert any("session 1." in text for text in texts[4]), texts
assert any("session 2." in text for text in texts[3]), texts
alliance_room = [r for r in world["ch"]["r"] if r["k"] == {"i": 1000000 + alliance["i"], "t": 100}]
assert len(alliance_room) == 1, world["ch"]["r"]
said = [m["m"] for m in alliance_room[0]["m"]]
assert [t for t in said if t.startswith("Hello, alliance")] == [
    "Hello, alliance, from chat session 1.", "Hello, alliance, from chat session 2."], said
assert {"i": 1000000 + alliance["i"], "t": 100} in player["z"]["n"], player["z"]
PY

check_short_run social "the social scenario began"
echo "PASS"
