#!/usr/bin/env bash
# Runs the headless client twice over one fresh data folder, without a server address, to the
# bank target: each run signs in to the embedded local server and plays the bank scenario: the
# bank opened at Best and its two lines read, the Equipment, Supplies and Blueprints tabs read,
# the crystal offer's popup opened from its card and the offer bought there (the confirmation
# answered Yes), the popup closed; the store offer bought from its card and the blueprint offer
# popup that its credit brings read and closed; the Crystals sub-tab's first pack bought; the
# minibank opened 50 crystals short and its first pack bought, the popup closing itself; on the
# Storage tab the stored pine logs taken, the reward chest opened, the open retention day taken
# and the next one described; the gacha offer bought on the Supplies tab and a purchased one
# opened from the storage; a stolen log bought back in the hospital; the bank closed; then checks
# that the model equals the server's whole state. The second run finds the store offer without a
# purchase left, no trigger, no chest and no open retention day, skips those four steps alone and
# buys the crystal offer's second purchase, two more packs, a second gacha offer and a second
# stolen log; the world file then holds the crystal offer with one purchase left, the store offer
# gone, the blueprint offer held, four crystal-pack transactions and one offer transaction, each
# credited once, and one stolen log of three. The first run prints the screen's dump. A run too
# short for the scenario misses the target with exit 4. Each run is bounded in time.
# Usage: bank_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"

run() { run_to bank 120 "$@"; }

every_run=(
  "open the bank at Best: 6 tabs, line 0 .*, line 1 template 1 \"Survival pack\""
  "open the Equipment tab: 1 sub-tabs, FirstLine template 0 \"Weapon pack\", stub \"[^\"]*\""
  "open the Supplies tab: 3 sub-tabs, FirstLine template 1 \"Ranger's lucky bag\", stub \"\""
  "open the Blueprints tab: 1 sub-tabs, FirstLine template 0 \"Blueprint pack\", stub \"[^\"]*\""
  "open the Best tab: 1 sub-tabs, SecondLine template 1 \"Survival pack\", stub \"[^\"]*\""
  "open the crystal offer's popup: \"Survival pack\" at \"20\""
  "close the offer popup"
  "open the Crystals sub-tab: packs of \"100 crystals\", \"550 crystals\", \"1200 crystals\", \"2500 crystals\""
  "buy the first crystal pack: +110 crystals"
  "open the minibank: 50 crystals needed, first pack \"100 crystals\", \"[^\"]*\""
  "buy the minibank's first pack: +110 crystals, the minibank closed itself"
  "open the Storage tab: [0-9]* goods, [01] chests, [0-9]* gacha offers, 1 retention offers"
  "take the stored stack: [0-9]* \"Pine log x[0-9]*\""
  "describe the next retention day: \"Three days of gifts\" \"Day 1\", 1 goods, first \"Pine log x5\""
  "open the Supplies tab: 3 sub-tabs, FirstLine template 1 \"Ranger's lucky bag\", stub \"\""
  "open the gacha offer's popup: \"Ranger's lucky bag\" at \"30\""
  "buy the gacha offer: 30 crystals, purchased offers [0-9]* to [0-9]*"
  "open the purchased gacha offer's popup: \"Ranger's lucky bag\", 3 goods, first \"[^\"]*\""
  "open the gacha offer: its popup closed, its reward popup open"
  "select the stolen stack: [0-9] \"Pine log\", at most [0-9]"
  "set the slider to 1"
  "close the bank"
)
first_only=(
  "open the bank at Best: 6 tabs, line 0 template 0 \"Starter pack\", line 1 template 1 \"Survival pack\""
  "buy the crystal offer: 20 crystals, purchases left 3 to 2"
  "buy the store offer: no purchase left"
  "read the blueprint offer: \"Blueprint sale\", 1 goods, at \"1.99 USD\""
  "open the reward chest: \"Supply chest\", its reward popup open"
  "take the retention day: \"Day 0\", 1 goods, first \"Coins x100\""
  "buy the stolen item back: 1 for [0-9]* soft currency, 2 stolen left"
)
second_skips=(
  "buy the store offer skipped: no purchase left"
  "read the blueprint offer skipped: the trigger came once"
  "open the reward chest skipped: none left"
  "take the retention day skipped: no retention day is open"
)

# The world file's crystal offer's purchases left, whether the store and blueprint offers are
# held, the credited store purchases (price ids) and the stolen pine logs left.
world() {
  python3 -c 'import json, sys
account = json.load(open(sys.argv[1]))["a"][0]
offers = {offer["i"]: offer for offer in account["pl"]["od"].get("o", [])}
credited = sorted(t["p"] for t in account.get("bt", []) if t.get("u") and t["i"] in account.get("po", []))
stolen = sum(e["c"] for e in account["pl"]["ra"].get("l", {}).get("i", []) if e["t"] == 3)
print(offers.get(5, {}).get("l"), 0 in offers, 38 in offers, credited, stolen)' \
    "$data/local-server-world.json"
}

first=$(run --show-screen)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first run exited with $code"
check_ran bank first "$first" "${every_run[@]}" "${first_only[@]}"
grep -q "^client: bank .* skipped" <<<"$first" && fail "the first run skipped a step"
grep -q "^client: bank reached$" <<<"$first" || fail "the first run did not reach the target"
# The dump prints the open form's members.
grep -q "member SubTabIndex 7" <<<"$first" || fail "the dump showed no Crystals sub-tab"

second=$(run)
code=$?
[ $code -eq 0 ] || { echo "$second"; fail "the second run exited with $code"; }
grep "^client: " <<<"$second"
check_ran bank second "$second" "${every_run[@]}" \
  "buy the crystal offer: 20 crystals, purchases left 2 to 1" \
  "buy the stolen item back: 1 for [0-9]* soft currency, 1 stolen left"
for step in "${second_skips[@]}"; do
  grep -q "^client: bank $step$" <<<"$second" || fail "the second run did not say: $step"
done
[ "$(grep -c "^client: bank .* skipped" <<<"$second")" -eq "${#second_skips[@]}" ] ||
  fail "the second run skipped another step"
grep -q "^client: bank reached$" <<<"$second" || fail "the second run did not reach the target"

# The crystal offer with one purchase left, the store offer gone, the blueprint offer held, four
# packs and the store offer credited once each, one stolen log of three left.
[ "$(world)" = "1 False True [1, 1, 1, 1, 3] 1" ] || fail "the world file holds $(world)"

check_short_run bank "the bank scenario began"
echo "PASS"
