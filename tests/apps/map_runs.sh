#!/usr/bin/env bash
# Runs the headless client twice over one fresh data folder, without a server address, to the map
# target: each run signs in to the embedded local server and plays the map scenario on the map's
# windows, the map's view and the map HUD (the sector left by the ground's exit, and the map that
# its switch screen opens read: its position the sector's cell, the camera's rectangle around it,
# the camps with the player's own marker, the tiles in view with the Tower locked; the quarry's
# location popup read
# with the way shut for the building the sector lacks, the building's tap opening the main activity
# form, closed again; the near forest tile's location
# popup read with its times on foot and at run pace and the walk started from it, the journey read
# on the map HUD and sped up there, the forest reached and entered from the HUD, the horse
# dismounted and mounted on the mount HUD, the forest left; the far forest's popup walked from (a
# forest whose run costs more than the pool holds) and the journey sped up through the recharge
# popup, the refill's crystals paid; a journey towards home started there and turned back, its cancel's
# crystals paid and its trace removed; the map recentred on the active event (the one the first
# leaving gave, active for a day) and on home; the sector's popup walked from, the journey home sped
# up and the sector entered, the stable's transport form opened at the horse with its fuel cell
# read, the hero's fuel double-tapped onto the horse, the horse charged, a pocket stack
# double-tapped into the horse's bag on the bags tab and the form closed), then checks that the
# model equals the server's whole state. A run skips no step but a speed-up of a journey already
# over or that the pool is short of, and the first speeds up at least one journey; the second finds the hero's fuel on the horse since the
# first (that double tap is skipped), and walks to the next fresh forest tiles, since the first
# run's now hold their locations. The second run prints the screen's dump: the map's position, the
# location popup's way open, the transport form's one tab and the mount HUD's rider. A run too short
# for the scenario misses the target with exit 4. Afterwards the world file holds the horse's charge
# moved on by the second run's charge and more remembered moves than after the first, and the
# account holds fewer crystals after each run (the cancels). Each run is bounded in time.
# Usage: map_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"

run() { run_to map 200 "$@"; }

# Steps that run in both runs, as their status lines word them (patterns).
every_run=(
  "leave the sector: the ground's exit tapped"
  "open the map"
  "look at the map HUD: \"Guest[0-9]*\", \"Level [0-9]*\", the way in open, .*"
  "look at the map: at ([0-9]*, [0-9]*), showing ([0-9]*, [0-9]*)-([0-9]*, [0-9]*), [1-9][0-9]* camps (the player's own among them), .*, [1-9][0-9]* past moves, [1-9][0-9]* tiles with [1-9][0-9]* Tower locked and [0-9]* dangerous"
  "tap the quarry: needs .* (item type [1-9][0-9]*)"
  "tap the required building"
  "close the activity form"
  "tap the near forest: on foot \"[0-9]*s\", at run pace \"[0-9]*s\" for [0-9]* energy .*"
  "walk to the near forest"
  "watch the journey: .*"
  "arrive at the near forest"
  "enter the forest"
  "dismount"
  "mount"
  "leave the forest: the ground's exit tapped"
  "open the map again"
  "tap the far forest: on foot \"[0-9]*s\", .*"
  "walk to the far forest"
  "speed up through the recharge: the recharge popup shows the pool \"[0-9]*/[0-9]*\", the refill for [1-9][0-9]* crystals, which the crystals cover"
  "recharge: -[1-9][0-9]* crystals.*"
  "arrive at the far forest"
  "tap the sector to turn back: on foot \"[0-9]*s\", .*"
  "walk towards home"
  "turn back: back where the journey set out, -[0-9]* crystals, its trace removed"
  "recentre on the event: the map centred on ([0-9]*, [0-9]*), its timer \"[0-9hms ]*\""
  "recentre on home: the map centred on ([0-9]*, [0-9]*)"
  "tap the sector: on foot \"[0-9]*s\", .*"
  "walk home"
  "watch the journey home: .*"
  "arrive home"
  "enter the sector"
  "open the stable: 1 tab, fuel [0-9]* of \"[0-9]*\", .*"
  "charge the horse"
  "select the bags tab"
  "load the horse's bag: [0-9]* of item type [A-Za-z0-9]* in its [0-9]* cells"
  "close the form"
)

# The world file's horse: when its charge runs out, and the count of the map's remembered moves.
horse_until() {
  python3 -c 'import json, sys; p = json.load(open(sys.argv[1]))["a"][0]["pl"]
print(p["tr"]["t"][0]["a"]["u"])' "$data/local-server-world.json"
}
crystals() {
  python3 -c 'import json, sys; p = json.load(open(sys.argv[1]))["a"][0]["pl"]
print(int(p["cc"]["r"]["g"]))' "$data/local-server-world.json"
}
traces() {
  python3 -c 'import json, sys; p = json.load(open(sys.argv[1]))["a"][0]["pl"]
print(len(p["md"].get("t", [])))' "$data/local-server-world.json"
}

# The skipped steps of a run's OUTPUT, but for a speed-up of a journey that was over before it
# (the journeys near the sector take a second or two) or that the pool is short of.
other_skips() {
  grep "^client: map .* skipped" <<<"$1" |
    grep -vc "^client: map speed up\( home\)\? skipped: the \(journey is over\|energy pool\)"
}

first=$(run)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first run exited with $code"
check_ran map first "$first" "${every_run[@]}" "put the hero's fuel on the horse"
grep -q "^client: map speed up\( home\)\? ok$" <<<"$first" ||
  fail "the first run sped up no journey"
[ "$(other_skips "$first")" -eq 0 ] || fail "the first run skipped a step"
grep -q "^client: map reached$" <<<"$first" || fail "the first run did not reach the target"
first_until=$(horse_until)
first_traces=$(traces)
first_crystals=$(crystals)
[ "$first_crystals" -lt 100 ] || fail "the first run's cancel left the crystals at $first_crystals"

second=$(run --show-screen)
code=$?
[ $code -eq 0 ] || { echo "$second"; fail "the second run exited with $code"; }
grep "^client: " <<<"$second"
check_ran map second "$second" "${every_run[@]}"
grep -q "^client: map put the hero's fuel on the horse skipped: the hero's pockets hold no fuel$" \
  <<<"$second" || fail "the second run did not skip the fuel it had put on the horse"
[ "$(other_skips "$second")" -eq 1 ] || fail "the second run skipped another step"
grep -q "^client: map reached$" <<<"$second" || fail "the second run did not reach the target"
# Each run's charge moved the horse's end on; each run's journeys were remembered.
[ "$(horse_until)" -gt "$first_until" ] ||
  fail "the second charge left the horse's end at $first_until"
[ "$(traces)" -gt "$first_traces" ] || fail "the second run's journeys left no trace"
[ "$(crystals)" -lt "$first_crystals" ] || fail "the second run's cancel cost no crystals"
grep -q "member CanMove true" <<<"$second" || fail "the dump showed no open way in the popup"
grep -q "member CurrentPosition ([0-9]*, [0-9]*)" <<<"$second" ||
  fail "the dump showed no map position"
grep -q "member Tabs.TabsCount 1" <<<"$second" || fail "the dump showed no transport form's tab"
grep -q "member MountHud.Mounted true" <<<"$second" ||
  fail "the dump showed no rider on the mount HUD"
# The two runs' journeys went to two tiles.
[ "$(grep -o "tap the near forest: on foot \"[0-9]*s\"" <<<"$first")" != \
  "$(grep -o "tap the near forest: on foot \"[0-9]*s\"" <<<"$second")" ] ||
  fail "the second run walked as far as the first"

check_short_run map "the map scenario began"
echo "PASS"
