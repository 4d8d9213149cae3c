#!/usr/bin/env bash
# Runs the headless client twice over one fresh data folder, without a server address, to the
# bank target: each run signs in to the embedded local server and plays the bank scenario: the
# bank opened at Best and its two lines read, the Equipment, Supplies and Blueprints tabs read,
# the crystal offer's popup opened from its card and the offer bought there (the confirmation
# answered Yes), the popup closed; the store offer bought from its card and the blueprint offer
# popup that its credit brings read and closed; the Crystals sub-tab's first pack bought; the
# bank closed; then checks that the model equals the server's whole state. The second run finds
# the store offer without a purchase left and no trigger, skips those two steps alone and buys the
# crystal offer's second purchase and a second pack; the world file then holds the crystal offer
# with one purchase left, the store offer gone, the blueprint offer held, and two crystal-pack
# transactions and one offer transaction, each credited once. The first run prints the screen's
# dump. A run too short for the scenario misses the target with exit 4. Each run is bounded in
# time.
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
  "close the bank"
)
first_only=(
  "open the bank at Best: 6 tabs, line 0 template 0 \"Starter pack\", line 1 template 1 \"Survival pack\""
  "buy the crystal offer: 20 crystals, purchases left 3 to 2"
  "buy the store offer: no purchase left"
  "read the blueprint offer: \"Blueprint sale\", 1 goods, at \"1.99 USD\""
)
second_skips=(
  "buy the store offer skipped: no purchase left"
  "read the blueprint offer skipped: the trigger came once"
)

# The world file's crystal offer's purchases left, whether the store and blueprint offers are
# held, and the credited store purchases (price ids).
world() {
  python3 -c 'import json, sys
account = json.load(open(sys.argv[1]))["a"][0]
offers = {offer["i"]: offer for offer in account["pl"]["od"].get("o", [])}
credited = sorted(t["p"] for t in account.get("bt", []) if t.get("u") and t["i"] in account.get("po", []))
print(offers.get(5, {}).get("l"), 0 in offers, 38 in offers, credited)' \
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
  "buy the crystal offer: 20 crystals, purchases left 2 to 1"
for step in "${second_skips[@]}"; do
  grep -q "^client: bank $step$" <<<"$second" || fail "the second run did not say: $step"
done
[ "$(grep -c "^client: bank .* skipped" <<<"$second")" -eq "${#second_skips[@]}" ] ||
  fail "the second run skipped another step"
grep -q "^client: bank reached$" <<<"$second" || fail "the second run did not reach the target"

# The crystal offer with one purchase left, the store offer gone, the blueprint offer held, two
# packs and the store offer credited once each.
[ "$(world)" = "1 False True [1, 1, 3]" ] || fail "the world file holds $(world)"

check_short_run bank "the bank scenario began"
echo "PASS"
