#!/usr/bin/env bash
# Runs the headless client twice over one fresh data folder, without a server address, to the
# inventory target: each run signs in to the embedded local server and plays the inventory
# scenario on the forms (the main activity form opened at its inventory tab with its four tabs
# and its cells as the model holds them, the first pocket stack dragged into the backpack, the cap
# worn (its slot's sound posted) and taken off by double taps, a stack of two divided, a larger
# one divided through the split popup, a food eaten, the blueprint learnt and the treasure map
# used, the divided part deleted through the confirmation popup, a worn item repaired in the
# workshop of the repair tab and taken back, the camp chest walked to, opened, renamed, a pocket
# stack dragged into it and taken back, everything put into it and taken out again, the locked
# strongbox given its keys, opened and emptied), then checks that the model equals the server's
# whole state. The first run repairs the worn cap waiting in the workshop, skipping only the
# workshop's filling, and names the chest "Scripted chest"; the second takes the worn axe off,
# puts it into the emptied workshop and repairs it, names the chest back and skips exactly the
# blueprint, the treasure map and the strongbox, used up or opened by the first. The second run
# prints the screen's dump: the main activity form with its tab and a pocket cell's count, the
# chest form with its name field. A run too short for the scenario misses the target with exit 4.
# Each run is bounded in time.
# Usage: inventory_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"

run() { run_to inventory 120 "$@"; }

# Steps that run in both runs, as their status lines word them (patterns).
every_run=(
  "take the server's whole state"
  "open the main activity form: 4 tabs, 12 pocket cells, [0-9]* backpack cells"
  "drag the first pocket stack into the backpack"
  "wear the cap by a double tap: the sound SlotEquipped_Head posted, Success"
  "take the cap off by a double tap on the head cell"
  "select a stack of 2"
  "divide it"
  "select a stack of more than 3"
  "divide it in the split popup"
  "set the split count"
  "press the popup's divide"
  "select a food"
  "eat it"
  "select the divided part"
  "delete it, confirmed"
  "open the repair tab"
  "repair it: durability [0-9]* to [0-9.]*, price [0-9.]*, by the toolbox"
  "end the repair's animation"
  "take the repaired item back by a double tap"
  "close the form"
  "walk to the camp chest"
  "open the camp chest"
  "rename the camp chest"
  "back to the storage tab"
  "drag a pocket stack into the chest"
  "take it back by a double tap"
  "put all into the chest"
  "take all from the chest"
  "close the chest form"
)
# Steps of the first run only, and the second run's skips of them, exactly these.
first_run=(
  "select the blueprint"
  "use the blueprint"
  "select the treasure map"
  "use the treasure map"
  "walk to the strongbox"
  "open the strongbox"
  "put the keys into the keyholes"
  "open it with the keys"
  "take its loot"
  "close the strongbox"
)
# The first run repairs the worn cap waiting in the workshop, and skips exactly these; the second
# takes the worn axe off, puts it into the emptied workshop and repairs it.
first_skips="client: inventory take a worn piece off for the workshop skipped: the workshop holds an item
client: inventory put a worn item into the workshop by a double tap skipped: the workshop holds an item"
second_run=(
  "take a worn piece off for the workshop"
  "put a worn item into the workshop by a double tap"
)
second_skips="client: inventory select the blueprint skipped: no blueprint left
client: inventory use the blueprint skipped: no blueprint left
client: inventory select the treasure map skipped: no treasure map left
client: inventory use the treasure map skipped: no treasure map left
client: inventory walk to the strongbox skipped: the treasure is open
client: inventory open the strongbox skipped: the treasure is open
client: inventory put the keys into the keyholes skipped: the treasure is open
client: inventory open it with the keys skipped: the treasure is open
client: inventory take its loot skipped: the treasure is open
client: inventory close the strongbox skipped: the treasure is open"

# Whether the world's strongbox (object type 100008) is open.
strongbox_open() {
  world_objects 100008 'bool(o["tr"].get("o")) if "tr" in o else None'
}

chest_name() {
  python3 - "$data/local-server-world.json" <<'PY'
import json, sys
def names(value):
    if isinstance(value, dict):
        for key, item in value.items():
            if key == "n" and isinstance(item, str) and "chest" in item:
                yield item
            else:
                yield from names(item)
    elif isinstance(value, list):
        for item in value:
            yield from names(item)
print(",".join(sorted(set(names(json.load(open(sys.argv[1])))))))
PY
}

first=$(run)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first run exited with $code"
check_ran inventory first "$first" "${every_run[@]}" "${first_run[@]}"
[ "$(grep "^client: inventory .* skipped" <<<"$first")" = "$first_skips" ] ||
  fail "the first run skipped other steps than the workshop's filling"
[ "$(strongbox_open)" = "True" ] || fail "the first run left the strongbox as $(strongbox_open)"
grep -q "^client: inventory reached$" <<<"$first" || fail "the first run did not reach the target"
[ "$(chest_name)" = "Scripted chest" ] || fail "the first run left the chest named $(chest_name)"

second=$(run --show-screen)
code=$?
[ $code -eq 0 ] || { echo "$second"; fail "the second run exited with $code"; }
grep "^client: " <<<"$second"
check_ran inventory second "$second" "${every_run[@]}" "${second_run[@]}"
[ "$(grep "^client: inventory .* skipped" <<<"$second")" = "$second_skips" ] ||
  fail "the second run skipped other steps than the blueprint, the treasure map and the strongbox"
grep -q "^client: inventory reached$" <<<"$second" || fail "the second run did not reach the target"
[ "$(chest_name)" = "Camp chest" ] || fail "the second run left the chest named $(chest_name)"
grep -q "member SelectedTabIndex 0" <<<"$second" || fail "the dump showed no form's tab"
grep -q "member Inventory.PocketItems 12 rows" <<<"$second" || fail "the dump showed no pockets"
grep -q "member ChestTab.Chest.ChestName.DefaultText \"Scripted chest\"" <<<"$second" ||
  fail "the dump showed no chest name field"

check_short_run inventory "the inventory scenario began"
echo "PASS"
