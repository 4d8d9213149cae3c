#!/usr/bin/env bash
# Runs a developer build of the headless client twice over one fresh data folder, without a
# server address, to the admin target: each run signs in to the embedded local server and plays
# the admin scenario on the developers' windows (the admin form opened by its navigation and its
# 37 buttons' labels read, "Test Firebase" with its logged event, the battle and AI log switches on
# and off, the test notices planned and listed by "Get Locals", "Test Device Info" with its line,
# one advertising event sent from the advertising popup with its tracked line, the AI logs form
# cleared, three stones bought from the admin inventory after a typed search with the count
# raised to 3, a backpack put on in the item preview, the scene-object browser stepped back,
# searched and stepped forward, a campfire added at (6, 36) from the scene fill panel, "Test Bad
# Connection" closing the form, the in-game error with a typed code answered by the run's rule, the
# crash panel's null reference written as a report file, "Rate in store" with the store's page
# recorded, a rewarded video loaded and watched to its reward through the ads service, the form
# closed), then checks that the model equals the server's whole state. The second run prints the
# screen's dump: the admin form's members with its buttons and its crash panel, and finds the
# first run's planned notices listed and its report file kept. The world holds a campfire at (6, 36) for each run, and
# the second run's three stones more than the first left. A run too short for
# the scenario misses the target with exit 4. Each run is bounded in time.
# Usage: admin_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"

run() { run_to admin 120 "$@"; }

# Steps that run in both runs, as their status lines word them (patterns).
every_run=(
  "open the admin form (by its navigation: .*)"
  "read the buttons: 37 labels, \"Add inventory items\" to \"AiState\", \"Hang\" 2 times"
  "test the analytics: \"Event logged: testEvent, .*\""
  "switch the battle log on"
  "switch the battle log off"
  "switch the AI log on"
  "switch the AI log off"
  "plan the test notices: [0-9]* planned"
  "get the locals: [0-9]* listed"
  "test the device info: \"DEVICE INFO: .*\""
  "open the advertising events"
  "send an advertising event: \"Event \[Name=BecomeDepositor\] was tracked\""
  "close the advertising events"
  "open the AI logs"
  "clear the AI logs"
  "close the AI logs"
  "open the admin inventory"
  "type a search: \"stone\" finds \"Stone\""
  "raise the count to 2"
  "raise the count to 3"
  "buy three: [0-9]* to [0-9]* carried, the count back at 1"
  "close the admin inventory"
  "open the item preview"
  "filter by a slot: \"Backpack\", [0-9]* items"
  "put an item on: [0-9]* in the Backpack slot"
  "close the item preview"
  "open the scene objects: \"Player\""
  "step back: \"Fake\""
  "type a type's name"
  "search for it"
  "step forward: \"Hog\""
  "close the scene objects"
  "type the fill's object"
  "type the fill's column"
  "type the fill's row"
  "fill the scene: Campfire at (6, 36), [0-9]* there"
  "test a bad connection: the form closed, [0-9]* failures in a row"
  "open the admin form again"
  "type an error code"
  "raise the in-game error"
  "answer the in-game error"
  "open the admin form for the crash tests"
  "produce a null reference: the report report-[0-9-]*\.json written"
  "rate in the store: market://details?id=.* recorded"
  "load a rewarded video (through the ads service, as the HUD's ad view model would)"
  "watch the video: rewarded and closed (through the ads service, .*)"
  "close the admin form"
)

# The world file's count of the player's stones (item 6) and of the campfires (object 50027) at
# (6, 36) in its scenes.
world_counts() {
  python3 -c 'import json, sys
account = json.load(open(sys.argv[1]))["a"][0]
def walk(node):
    if isinstance(node, dict):
        yield node
        for v in node.values(): yield from walk(v)
    elif isinstance(node, list):
        for v in node: yield from walk(v)
stones = sum(n["s"]["c"] for n in walk(account["pl"]["in"])
             if n.get("t") == 6 and isinstance(n.get("s"), dict) and "c" in n["s"])
fires = sum(1 for n in walk(account) if n.get("t") == 50027 and
            isinstance(n.get("p"), dict) and n["p"].get("p") == {"x": 6, "y": 36})
print(stones, fires)' "$data/local-server-world.json"
}

first=$(run)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first run exited with $code"
check_ran admin first "$first" "${every_run[@]}"
grep -q "^client: admin .* skipped" <<<"$first" && fail "the first run skipped a step"
grep -q "^client: admin reached$" <<<"$first" || fail "the first run did not reach the target"
report=$(grep -o "produce a null reference: the report report-[0-9-]*\.json" <<<"$first" |
  grep -o "report-[0-9-]*\.json")
read -r first_stones first_fires < <(world_counts)
[ "$first_fires" -eq 1 ] || fail "the world holds $first_fires campfires at (6, 36) after one run"
first_planned=$(grep -o "plan the test notices: [0-9]* planned" <<<"$first" | grep -o "[0-9]*")
[ "$first_planned" -gt 0 ] || fail "the first run planned no notice"

second=$(run --show-screen)
code=$?
[ $code -eq 0 ] || { echo "$second"; fail "the second run exited with $code"; }
grep "^client: " <<<"$second"
check_ran admin second "$second" "${every_run[@]}"
grep -q "^client: admin reached$" <<<"$second" || fail "the second run did not reach the target"
# The notices the first run planned are still planned: the list holds at least as many.
second_listed=$(grep -o "get the locals: [0-9]* listed" <<<"$second" | grep -o "[0-9]*")
[ "$second_listed" -ge "$first_planned" ] ||
  fail "the second run listed $second_listed notices, fewer than the first planned"
grep -q "^  AdminForm (AdminForm)$" <<<"$second" || fail "the dump showed no admin form"
grep -q "^  member Buttons 37 rows$" <<<"$second" || fail "the dump showed no admin buttons"
grep -q "^  member CrashDebugViewModel.Buttons 5 rows$" <<<"$second" ||
  fail "the dump showed no crash panel"
grep -q "^  AdminAdvertisementPopup (AdTrackerPopup)$" <<<"$second" ||
  fail "the dump showed no advertising popup"
# The second run wrote a report of its own and kept the first run's.
second_report=$(grep -o "produce a null reference: the report report-[0-9-]*\.json" <<<"$second" |
  grep -o "report-[0-9-]*\.json")
[ -n "$second_report" ] && [ "$second_report" != "$report" ] ||
  fail "the second run's crash test wrote no report of its own"
[ -f "$data/crash-reports/$report" ] || fail "the first run's report $report is gone"
# The second run's stones and campfire are in the world too.
read -r stones fires < <(world_counts)
[ "$stones" -eq $((first_stones + 3)) ] ||
  fail "the world holds $stones stones after the second run, not 3 more than $first_stones"
[ "$fires" -eq 2 ] || fail "the world holds $fires campfires at (6, 36), not one for each run"

check_short_run admin "the admin scenario began"
echo "PASS"
