#!/usr/bin/env bash
# Runs a developer build of the headless client twice over one fresh data folder, without a
# server address, to the admin target: each run signs in to the embedded local server and plays
# the admin scenario on the developers' windows (the admin form opened by its navigation and its
# 37 buttons' labels read, "Test Firebase" with its logged event, the battle and AI log switches on
# and off, the test notices planned (the notice manager's requests counted) and listed by "Get
# Locals", "Test Device Info" with its line,
# one advertising event sent from the advertising popup with its tracked line, the AI logs form
# cleared, three stones bought from the admin inventory after a typed search with the count
# raised to 3, a backpack put on in the item preview, the scene-object browser stepped back,
# searched and stepped forward, a campfire added at (6, 36) from the scene fill panel, "Test Bad
# Connection" closing the form, the in-game error with a typed code answered by the run's rule, the
# crash panel's null reference written as a report file, "Rate in store" with the store's page
# recorded, a rewarded video loaded and watched to its reward through the ads service, the scenes
# form's PvE forest switched to with its banner and the switch screen), then the
# first run logs in as the server's second account through the force-login form and the restarted
# client signs in as it, and the model equals the server's whole state. The second run signs in as
# that forced account, finds the first run's advertising marks kept with the sessions grown, its
# planned notices listed and its report file kept, adds
# its stones and campfire to that account, and ends with "New game" in place of the forced login,
# restarting as a new guest. The first run prints the screen's dump: the admin form's members with
# its buttons and its crash panel, and the force-login form with its key masked. Neither run's
# output nor any file the client keeps (its crash reports' log lines among them) holds the second
# account's key. A run too short for the scenario misses the target with
# exit 4. Each run is bounded in time.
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
  "get the locals: [0-9]* listed, [1-9][0-9]* requests to the notice manager"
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
  "open the scenes"
  "switch to a PvE scene: PineForestF1 through the switch screen, in the model"
  "see the new world's banner"
  "open the admin form in the new scene"
  "answer native~User agreement with Accept"
)

# The world file's count of the stones (item 6) of an account ("first", the first run's, or
# "forced", the second account) and of its campfires (object 50027) at (6, 36) in its scenes.
world_counts() {
  python3 -c 'import json, sys
from world_nodes import walk
world = json.load(open(sys.argv[1]))
wanted = world["sa"] if sys.argv[2] == "forced" else world["a"][0]["i"]
account = next(a for a in world["a"] if a["i"] == wanted)
stones = sum(n["s"]["c"] for n in walk(account["pl"]["in"])
             if n.get("t") == 6 and isinstance(n.get("s"), dict) and "c" in n["s"])
fires = sum(1 for n in walk(account) if n.get("t") == 50027 and
            isinstance(n.get("p"), dict) and n["p"].get("p") == {"x": 6, "y": 36})
print(stones, fires)' "$data/local-server-world.json" "$1"
}
# The key of the server's second account, which no output may hold.
forced_key() {
  python3 -c 'import json, sys
world = json.load(open(sys.argv[1]))
print(next(a["k"] for a in world["a"] if a["i"] == world["sa"]))' "$data/local-server-world.json"
}

# A mark of the advertising store the runs keep on the device ("" when it holds none).
ad_mark() {
  python3 -c 'import json, sys
print(json.load(open(sys.argv[1])).get(sys.argv[2], ""))' \
    "$data/settings/Velmora.Plugins.Advertisement.Settings.AdvertisementSettingStorage" "$1"
}

first=$(run --show-screen)
code=$?
[ $code -eq 0 ] || { echo "$first"; fail "the first run exited with $code"; }
grep "^client: " <<<"$first"
check_ran admin first "$first" "${every_run[@]}" "open the force login" \
  "type the second account (its key taken from the server's world in this process)" \
  "log in as it: signed in as account [0-9]* after the restart"
grep -q "^client: admin start a new game skipped: the forced login came first$" <<<"$first" ||
  fail "the first run did not leave the new game to the forced account"
[ "$(grep -c "^client: admin .* skipped" <<<"$first")" -eq 1 ] ||
  fail "the first run skipped another step"
grep -q "^client: admin reached$" <<<"$first" || fail "the first run did not reach the target"
grep -q '^client: banner "Welcome to a new world!!!"$' <<<"$first" ||
  fail "the first run's scene switch showed no banner"
forced=$(grep -o "log in as it: signed in as account [0-9]*" <<<"$first" | grep -o "[0-9]*$")
report=$(grep -o "produce a null reference: the report report-[0-9-]*\.json" <<<"$first" |
  grep -o "report-[0-9-]*\.json")
# The first run's stones and campfire went to the account it began as, the first one.
read -r first_stones first_fires < <(world_counts first)
[ "$first_fires" -eq 1 ] || fail "the world holds $first_fires campfires at (6, 36) after one run"
read -r forced_stones forced_fires < <(world_counts forced)
# The device's advertising marks: the first launch, a session for each start (the forced login's
# restart is one), each account's first login and the event sent by hand.
launched=$(ad_mark FirstLaunchDate)
sessions=$(ad_mark DaySessionCount)
[ -n "$launched" ] || fail "the first run left no first launch mark"
[ "$sessions" = 2 ] || fail "the first run's two starts counted $sessions sessions"
[ "$(ad_mark "FirstLoginFromAccount_um$forced")" = true ] ||
  fail "the forced account's first login left no mark"
[ "$(ad_mark BecomeDepositor)" = true ] || fail "the advertising event sent left no mark"
first_planned=$(grep -o "plan the test notices: [0-9]* planned" <<<"$first" | grep -o "[0-9]*")
[ "$first_planned" -gt 0 ] || fail "the first run planned no notice"
grep -q "^  AdminForm (AdminForm)$" <<<"$first" || fail "the dump showed no admin form"
grep -q "^  member Buttons 37 rows$" <<<"$first" || fail "the dump showed no admin buttons"
grep -q "^  member CrashDebugViewModel.Buttons 5 rows$" <<<"$first" ||
  fail "the dump showed no crash panel"
grep -q "^  AdminAdvertisementPopup (AdTrackerPopup)$" <<<"$first" ||
  fail "the dump showed no advertising popup"
grep -q "^  member SocialId \"$forced\"$" <<<"$first" || fail "the dump showed no typed account"
grep -q "^  member AuthKey \"\*\*\*\*\"$" <<<"$first" || fail "the dump showed no masked key"

second=$(run)
code=$?
[ $code -eq 0 ] || { echo "$second"; fail "the second run exited with $code"; }
grep "^client: " <<<"$second"
check_ran admin second "$second" "${every_run[@]}" \
  "start a new game: signed in as the new guest [0-9]* after the restart"
for step in "open the force login" "type the second account" "log in as it"; do
  grep -q "^client: admin $step skipped: signed in as the forced account already$" <<<"$second" ||
    fail "the second run did not skip \"$step\" as the forced account"
done
grep -q "^client: admin reached$" <<<"$second" || fail "the second run did not reach the target"
guest=$(grep -o "signed in as the new guest [0-9]*" <<<"$second" | grep -o "[0-9]*$")
[ "$guest" != "$forced" ] || fail "the new game signed in as $guest again"
# The marks the first run stored are kept; the sessions grew, and the new guest has its own.
[ "$(ad_mark FirstLaunchDate)" = "$launched" ] || fail "the second run moved the first launch"
[ "$(ad_mark DaySessionCount)" -gt "$sessions" ] || fail "the second run counted no session"
[ "$(ad_mark "FirstLoginFromAccount_um$guest")" = true ] ||
  fail "the new guest's first login left no mark"
# The notices the first run planned are still planned on the device: the list holds as many.
second_listed=$(grep -o "get the locals: [0-9]* listed" <<<"$second" | grep -o "[0-9]*")
[ "$second_listed" -ge "$first_planned" ] ||
  fail "the second run listed $second_listed notices, fewer than the first planned"
# The second run wrote a report of its own and kept the first run's.
second_report=$(grep -o "produce a null reference: the report report-[0-9-]*\.json" <<<"$second" |
  grep -o "report-[0-9-]*\.json")
[ -n "$second_report" ] && [ "$second_report" != "$report" ] ||
  fail "the second run's crash test wrote no report of its own"
[ -f "$data/crash-reports/$report" ] || fail "the first run's report $report is gone"
# The second run's stones and campfire went to the forced account; the first's stay.
read -r stones fires < <(world_counts forced)
[ "$stones" -eq $((forced_stones + 3)) ] ||
  fail "the forced account holds $stones stones, not 3 more than its $forced_stones"
[ "$fires" -eq $((forced_fires + 1)) ] || fail "the forced account's campfire is not at (6, 36)"
[ "$(world_counts first)" = "$first_stones $first_fires" ] || fail "the first account changed"
# The key the form was given is a secret: on no line of either run.
key=$(forced_key)
[ -n "$key" ] || fail "the world holds no key of the forced account"
grep -qF "$key" <<<"$first$second" && fail "a run printed the forced account's key"
# Nor in what the client keeps: the crash reports' log lines, the stored records.
leaked=$(grep -rlF "$key" "$data" | grep -v "/local-server-world.json$")
[ -z "$leaked" ] || fail "the forced account's key is kept in $leaked"

check_short_run admin "the admin scenario began"
echo "PASS"
