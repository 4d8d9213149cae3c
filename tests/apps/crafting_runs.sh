#!/usr/bin/env bash
# Runs the headless client twice over one fresh data folder, without a server address, to the
# crafting target: each run signs in to the embedded local server and plays the crafting scenario in
# build mode, on the main activity form's craft tab and the workbench, recycler and trader forms
# (the player enters build mode by the HUD's construct button, whose build HUD shows its catalogue;
# opens its furniture tab, taps the campfire waiting in the furniture storage, points the preview at
# a free cell and places it by the build action, taps the placed campfire, presses move, points at
# another free cell and moves it there by the build action, and collects it back into the storage;
# opens the buildings tab, taps the wooden floor, points the preview at a free cell beside the
# standing floors and builds it; leaves build mode by its close button; opens
# the main activity form at its craft tab with the stone axe's cell selected and its recipe shown,
# crafts the axe by the recipe's craft button, opens the inventory tab, selects and uses the two
# blueprints of the axe's chain from the bag, comes back to the craft tab, taps the chain's second
# level, which is ready for the upgrade, upgrades the recipe and closes the form; walks beside the carpenter's
# bench and opens its form at the craft tab, taps the recipe of the bench's next level, which shows locked by the
# level, and the bench's own recipe again, drops a carried stack of the ingredient onto its cell,
# puts all, crafts, boosts the running iteration for crystals, takes the product by a double tap,
# boosts the order by a rewarded video through the panel's video button (its product waits);
# on the bench's first level it opens the upgrade tab, which shows the next level's recipe, the
# ingredients and their crystal price, puts all for the upgrade and starts it, and a few seconds
# later the bench's second level stands in its place with the running order and the form has
# closed itself, else it closes the form; on the camp chest's first level it opens the chest's
# upgrade tab, puts all for the upgrade and starts it (it outlasts the run) and closes the form;
# walks beside the smelting kiln, opens the recycler form at its recycler tab,
# drops a carried stack of stones into it, starts it, boosts all for crystals, takes the tokens,
# rerolls the offers for crystals and closes the form; walks beside the runesmith's table frame, an
# iterative workstation, opens its form with its two parts and the difficulty bonus the ruins
# give it, drops a carried stack onto the first part's cell and adds all, upon which the panel
# upgrades the frame by itself and the form closes, and a few seconds later the runesmith's table
# stands in the frame's place; walks beside the trader, opens its form,
# which reveals its products on the first look: the wagon's first pack for sale at 15 tokens and
# the two after it mocked and sold out, with the time left of the packs' sale; taps the first,
# chooses 2 of it, priced at 30 tokens as the model prices them, presses buy, which sends nothing,
# double-taps a backpack stack into the pockets and closes the form), then checks that the
# model equals the server's whole state. The first run skips nothing, has none of its moves refused
# by the server and reveals the products once; the second finds the pine logs the axe needs put
# into the bench by the first run (it skips the craft tab's steps, naming what the player
# carries, and the recipe upgrade's, whose next level the first run opened), the bench's order still running on the bench's last level and skips the craft (it drops the product the first run took), the locked
# recipe, the upgrade, the camp chest's upgrade, which still runs, and the assembly, and reveals
# nothing. Each run sends one rewarded video, and after each the camp chest is upgrading. After each run the world's bench is at
# its second level with the order on it, and the runesmith's table stands where its frame stood.
# After each run the world's player holds the axe's next level open and both blueprints learnt, and
# one more wooden floor stands beside the others and the campfire is back in the
# furniture storage, the world's campfires those it began with. No run sends a method the server
# does not know. After each run the world's wagon has its products seen, and the
# kiln is idle with no tokens waiting. The second run prints the screen's dump: the workbench form
# with its tab, its recipe rows, the own recipe cell's name and the bench's name. A run too short
# for the scenario misses the target with exit 4. Each run is bounded in time.
# Usage: crafting_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"

run() { run_to crafting 180 "$@"; }

# Steps that run in both runs, as their status lines word them (patterns).
every_run=(
  "take the server's whole state"
  "enter build mode: [1-9][0-9]* catalogue cells"
  "open the furniture tab"
  "tap the campfire"
  "point at a free cell for the campfire: ([0-9]*, [0-9]*), covering .*"
  "place the campfire"
  "tap the placed campfire"
  "press move"
  "point at another free cell: ([0-9]*, [0-9]*), covering .*"
  "move the campfire"
  "collect the campfire"
  "open the buildings tab"
  "tap the wooden floor's cell"
  "point at a free cell beside the floor: ([0-9]*, [0-9]*), covering .*"
  "leave build mode"
  "walk beside the bench"
  "open the workbench form: \"Carpenter's bench, level [12]\", 2 recipes, [0-9]* ingredients"
  "tap the bench's own recipe"
  "drop a carried stack onto the ingredient cell"
  "put all"
  "boost the running iteration: -[0-9]* crystals"
  "take the product by a double tap"
  "boost the order by video: 1 iteration finished"
  "close the workbench form"
  "close the chest form"
  "walk beside the kiln"
  "open the recycler form: 2 offers, reroll [0-9]*, 0 tokens"
  "drop a carried stack onto the recycler"
  "start recycling"
  "boost all: -[0-9]* crystals"
  "take the tokens: +[0-9]* soft currency"
  "reroll the offers: -5 crystals"
  "close the recycler form"
  "walk beside the trader"
  "open the trader form: 3 products, 1 for sale, ending in .*[0-9].*"
  "tap the first product"
  "choose 2 of it: 30 tokens, enough true"
  "press buy: nothing sent, 2 for 30 tokens shown"
  "double-tap a backpack stack: [1-9][0-9]* units to the pockets"
  "close the trader form"
  "wait clear of a bench iteration's end"
)

# Whether the world's peddler's wagon has its products seen ("1"), else "0".
trader_seen() {
  world_objects 200021 'o["d"].get("s", 0) if isinstance(o.get("d"), dict) else None'
}

# The world's smelting kiln as "TOKENS,RUNNING": the tokens waiting and 1 while it recycles.
kiln_state() {
  world_objects 50003 '"%d,%d" % (o["b"]["n"].get("r", 0), 1 if o["b"]["n"].get("p") else 0)
    if isinstance((o.get("b") or {}).get("n"), dict) else None' ';'
}

# The server methods a run's OUTPUT sent between its "choose 2 of it" and "double-tap a backpack
# stack" lines, besides the polls and the moves they carry: the buy button sends none.
sent_at_buy() {
  sed -n '/^client: crafting choose 2 of it/,/^client: crafting double-tap a backpack/p' \
    <<<"$1" | grep -E '^[A-Za-z]+\.[A-Za-z.]+: ' | grep -v '^AutoRefresh: '
}

# Steps of the first run only: the stone axe crafted on the hero's craft tab and its recipe
# upgraded with the two blueprints learnt from the bag, the bench's upgrade to its last level and
# the workstation's assembly.
first_only=(
  "open the main activity form at its craft tab"
  "show the craft tab: \"Stone axe\" selected, [1-9][0-9]* ingredient cells, its craft button active"
  "craft the stone axe: 1 crafted"
  "open the inventory tab"
  "select the first blueprint"
  "learn the first blueprint"
  "select the second blueprint"
  "learn the second blueprint"
  "come back to the craft tab"
  "tap the chain's second level tab: \"Stone axe\" ready for the upgrade"
  "upgrade the recipe"
  "close the main activity form"
  "open the workbench form: \"Carpenter's bench, level 1\", 2 recipes, [0-9]* ingredients"
  "tap a recipe of a higher bench level: \"Upgrade the bench to level 2 to craft Arrow\""
  "open the upgrade tab: \"[^\"]*1[^\"]*\", unlocks \"Arrow\", [1-9][0-9]* ingredients, [1-9][0-9]* crystals"
  "put all for the upgrade: 4 units supplied"
  "upgrade the bench"
  "the upgrade completes: the next level stands with the bench's order, the form closed"
  "open the camp chest's upgrade tab: [1-9][0-9]* ingredients, [1-9][0-9]* crystals"
  "put all for the chest's upgrade"
  "upgrade the camp chest"
  "walk beside the workstation"
  "open the workstation form: \"Runesmith's table frame\", 2 parts, 0 of 3 and 0 of 2 placed, difficulty bonus 3 now and 0 after"
  "drop a carried stack onto a part's cell: 3 placed"
  "add all"
  "the assembly completes: the bench [0-9]* stands in the workstation's place"
)
# The second run's skips: the bench took the pine logs the stone axe needs, the axe's recipe is at
# its next level, the bench crafts the
# first run's order, it is at its last level, and the workstation is assembled.
axe_lacks="the stone axe needs 2 pine logs and 1 stone, the player carries 1 and 5"
next_open="the recipe's next level is open"
second_skips="client: crafting open the main activity form at its craft tab skipped: $axe_lacks
client: crafting show the craft tab skipped: $axe_lacks
client: crafting craft the stone axe skipped: $axe_lacks
client: crafting open the inventory tab skipped: $next_open
client: crafting select the first blueprint skipped: $next_open
client: crafting learn the first blueprint skipped: $next_open
client: crafting select the second blueprint skipped: $next_open
client: crafting learn the second blueprint skipped: $next_open
client: crafting come back to the craft tab skipped: $next_open
client: crafting tap the chain's second level tab skipped: $next_open
client: crafting upgrade the recipe skipped: $next_open
client: crafting close the main activity form skipped: $axe_lacks
client: crafting tap a recipe of a higher bench level skipped: the bench is at its last level
client: crafting craft skipped: the bench is crafting
client: crafting open the upgrade tab skipped: the bench is at its last level
client: crafting put all for the upgrade skipped: the bench is at its last level
client: crafting upgrade the bench skipped: the bench is at its last level
client: crafting the upgrade completes skipped: the bench is at its last level
client: crafting open the camp chest's upgrade tab skipped: the camp chest is upgrading
client: crafting put all for the chest's upgrade skipped: the camp chest is upgrading
client: crafting upgrade the camp chest skipped: the camp chest is upgrading
client: crafting walk beside the workstation skipped: no workstation in the sector
client: crafting open the workstation form skipped: no workstation in the sector
client: crafting drop a carried stack onto a part's cell skipped: no workstation in the sector
client: crafting add all skipped: no workstation in the sector
client: crafting the assembly completes skipped: no workstation in the sector"

# The world's runesmith's table as "FRAMES,TABLES": the iterative workstations (50012) and the
# benches they became (50013) standing in the sector.
assembly_state() {
  local frames tables
  frames=$(world_objects 50012 '1 if "p" in o else None' | tr -cd 1 | wc -c)
  tables=$(world_objects 50013 '1 if "p" in o else None' | tr -cd 1 | wc -c)
  echo "$frames,$tables"
}

# The world's carpenter's bench as "TYPE,ORDER": its type and whether an order of the world's
# crafting runs on it (1) or not (0).
bench_state() {
  python3 - "$data/local-server-world.json" <<'PY'
import json, sys
from world_nodes import walk
nodes = list(walk(json.load(open(sys.argv[1]))))
benches = [o for o in nodes if o.get("t") in (50001, 50040) and "p" in o]
orders = {o.get("b") for o in nodes if "r" in o and "b" in o and "y" in o}
print(";".join("%d,%d" % (b["t"], 1 if b["i"] in orders else 0) for b in benches))
PY
}

# The first account's open recipes and learnt blueprints as "RECIPES;BLUEPRINTS" ("902;1,2").
crafting_state() {
  python3 - "$data/local-server-world.json" <<'PY'
import json, sys
crafting = json.load(open(sys.argv[1]))["a"][0]["pl"].get("cr", {})
print("%s;%s" % (",".join(map(str, crafting.get("c", []))), ",".join(map(str, crafting.get("b", [])))))
PY
}

# The world's camp chest as "TYPE,UPGRADING": its type and 1 while its upgrade runs.
chest_state() {
  python3 - "$data/local-server-world.json" <<'PY'
import json, sys
from world_nodes import walk
nodes = list(walk(json.load(open(sys.argv[1]))))
chests = [o for o in nodes if o.get("t") in (400003, 400006) and "p" in o]
print(";".join("%d,%d" % (c["t"], 1 if (c.get("sa") or {}).get("u") else 0) for c in chests))
PY
}

# The world's objects of a type, counted.
count_of() { world_objects "$1" '1 if "p" in o else None' | tr -cd 1 | wc -c; }

first=$(run)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first run exited with $code"
check_ran crafting first "$first" "${every_run[@]}"
check_ran crafting first "$first" "${first_only[@]}"
grep -q "skipped" <<<"$first" && fail "the first run skipped a step"
[ "$(bench_state)" = "50040,1" ] || fail "the first run left the bench at $(bench_state)"
[ "$(assembly_state)" = "0,1" ] || fail "the first run left the workstation at $(assembly_state)"
# The floors the model counted once the new one stood, as the world holds them.
floors=$(sed -n 's/^client: crafting build the floor: \([0-9]*\) floors ok$/\1/p' <<<"$first")
[ -n "$floors" ] || fail "the first run did not build the floor"
[ "$(count_of 200002)" = "$floors" ] || fail "the first run left $(count_of 200002) floors"
campfires=$(count_of 50027)
[ "$(crafting_state)" = "902;1,2" ] || fail "the first run left the crafting at $(crafting_state)"
for method in Inventory.PlaceItem Scene.MoveFurniture Scene.BuildFacadePart; do
  [ "$(grep -c "^$method: OK" <<<"$first")" = 1 ] || fail "the first run did not send $method once"
done
grep -q "invalid preliminary actions" <<<"$first" && fail "the server refused the first run's moves"
grep -q "^client: crafting reached$" <<<"$first" || fail "the first run did not reach the target"
check_ran crafting first "$first" "craft"
grep -q "Unknown method" <<<"$first" && fail "the first run sent a method the server does not know"
[ -z "$(sent_at_buy "$first")" ] || fail "the first run's buy sent $(sent_at_buy "$first")"
[ "$(trader_seen)" = "1" ] || fail "the first run left the wagon's products seen as $(trader_seen)"
[ "$(kiln_state)" = "0,0" ] || fail "the first run left the kiln at $(kiln_state)"
[ "$(grep -c "^Scene.SeeProducts: OK" <<<"$first")" = 1 ] ||
  fail "the first run did not reveal the products exactly once"
[ "$(grep -c "^Ads.ProcessRewardedVideoUntrusted: OK" <<<"$first")" = 1 ] ||
  fail "the first run did not boost the bench by video once"
[ "$(chest_state)" = "400003,1" ] || fail "the first run left the camp chest at $(chest_state)"

second=$(run --show-screen)
code=$?
[ $code -eq 0 ] || { echo "$second"; fail "the second run exited with $code"; }
grep "^client: " <<<"$second"
check_ran crafting second "$second" "${every_run[@]}"
skips=$(grep "^client: crafting .* skipped" <<<"$second")
[ "$skips" = "$second_skips" ] || fail "the second run skipped other than listed: $skips"
[ "$(bench_state)" = "50040,1" ] || fail "the second run left the bench at $(bench_state)"
[ "$(assembly_state)" = "0,1" ] || fail "the second run left the workstation at $(assembly_state)"
check_ran crafting second "$second" "build the floor: $((floors + 1)) floors"
[ "$(count_of 200002)" = $((floors + 1)) ] || fail "the second run left $(count_of 200002) floors"
[ "$(count_of 50027)" = "$campfires" ] || fail "the second run left $(count_of 50027) campfires"
[ "$(crafting_state)" = "902;1,2" ] || fail "the second run left the crafting at $(crafting_state)"
for method in Inventory.PlaceItem Scene.MoveFurniture Scene.BuildFacadePart; do
  [ "$(grep -c "^$method: OK" <<<"$second")" = 1 ] || fail "the second run did not send $method once"
done
[ "$(trader_seen)" = "1" ] || fail "the second run left the wagon's products seen as $(trader_seen)"
[ "$(kiln_state)" = "0,0" ] || fail "the second run left the kiln at $(kiln_state)"
grep -q "^Scene.SeeProducts" <<<"$second" && fail "the second run revealed the products again"
[ "$(grep -c "^Ads.ProcessRewardedVideoUntrusted: OK" <<<"$second")" = 1 ] ||
  fail "the second run did not boost the bench by video once"
[ "$(chest_state)" = "400003,1" ] || fail "the second run left the camp chest at $(chest_state)"
grep -q "Unknown method" <<<"$second" &&
  fail "the second run sent a method the server does not know"
[ -z "$(sent_at_buy "$second")" ] || fail "the second run's buy sent $(sent_at_buy "$second")"
# The kiln holds the offers the first run rolled: the panel prices the next roll.
check_ran crafting second "$second" "open the recycler form: 2 offers, reroll 5, 0 tokens"
grep -q "^client: crafting reached$" <<<"$second" || fail "the second run did not reach the target"
grep -q "member SelectedTabIndex 1" <<<"$second" || fail "the dump showed no workbench tab"
grep -q "member BenchCrafting.Bench.RecipeItems 2 rows" <<<"$second" ||
  fail "the dump showed no recipe rows"
grep -q "member BenchCrafting.Bench.WorkbenchName \"Carpenter's bench, level 2\"" <<<"$second" ||
  fail "the dump showed no bench name"
# The bench's own recipe cell shows its product's name in English.
grep -q '^ *member BenchCrafting.Bench.RecipeItems\[0\].Name "Pine log"$' <<<"$second" ||
  fail "the dump showed no recipe cell's name: $(grep 'RecipeItems\[[0-9]*\].Name' <<<"$second" | sort -u)"

check_short_run crafting "the crafting scenario began"
echo "PASS"
