#!/usr/bin/env bash
# Runs the headless client twice over one fresh data folder, without a server address, to the
# economy target: each run signs in to the embedded local server and runs the economy scenario
# (the bank, its stored stack, the reward chest, retention day 0, an offer for crystals, hero and
# bench crafting, the kiln, a session chest by video, an effects video, the paid loyalty step
# and a crystal pack on the development host's road). The first run skips nothing; the second
# finds what the first left: the chest, the day, the session chest, the videos and the loyalty
# step are spent or still pausing, the rest runs again, and the second pack is the second
# transaction. The world then holds two transactions, each order credited once. A run too short
# for the scenario misses the target with exit 4. Each run is bounded in time.
# Usage: economy_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"

run() { run_to economy 140; }

# Steps that run in both runs, as their status lines word them (patterns).
every_run=(
  "visit the bank"
  "log the bank's opening"
  "move the stored stack into the pockets: [0-9]* of good 3"
  "buy the crystal offer SurvivalPack: -20 crystals, +50 soft currency"
  "craft the hero recipe"
  "load the bench with 4 pine logs from the chest"
  "walk to the bench"
  "start the bench"
  "boost the bench with all: -[0-9]* crystals"
  "walk to the kiln"
  "load the kiln with 5 pine logs"
  "start the kiln"
  "boost the kiln with all"
  "collect the kiln's currency: +[0-9]* soft currency"
)
# Steps whose goods the first run uses up or whose pause it starts.
first_run_only=(
  "open the chest"
  "take retention day 0"
  "watch a video for a session chest"
  "claim the session chest's card 0"
  "watch an effects video"
  "take the paid loyalty step 0"
)

first=$(run)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first run exited with $code"
check_ran economy first "$first" "${every_run[@]}" "${first_run_only[@]}"
grep -q "skipped" <<<"$first" && fail "the first run skipped a step"
grep -q "^client: economy buy the first crystal pack crystals_100: +110 crystals, transactions 1 ok$" \
  <<<"$first" || fail "the first run's pack was not credited as the first transaction"
grep -q "^client: economy reached$" <<<"$first" || fail "the first run did not reach the target"

second=$(run)
code=$?
echo "$second"
[ $code -eq 0 ] || fail "the second run exited with $code"
check_ran economy second "$second" "${every_run[@]}"
for step in "${first_run_only[@]}"; do
  grep -q "^client: economy $step skipped: " <<<"$second" || fail "the second run did not skip $step"
done
[ "$(grep -c "skipped" <<<"$second")" -eq "${#first_run_only[@]}" ] ||
  fail "the second run skipped other steps"
grep -q "^client: economy buy the first crystal pack crystals_100: +110 crystals, transactions 2 ok$" \
  <<<"$second" || fail "the second run's pack was not credited as the second transaction"

# Two orders taken by the billing server, each one transaction of the game server.
python3 - "$data/local-server-world.json" <<'EOF' || fail "the world does not hold two orders credited once each"
import json, sys
account = json.load(open(sys.argv[1]))["a"][0]
orders = account["po"]
transactions = [t["c"] for t in account["pl"]["td"]["t"]]
assert len(orders) == 2 and len(set(orders)) == 2, orders
assert sorted(transactions) == sorted(orders), (transactions, orders)
assert all(t["u"] for t in account["bt"]) and len(account["bt"]) == 2, account["bt"]
EOF

check_short_run economy "the economy scenario began"
echo "PASS"
