#!/usr/bin/env bash
# Runs the headless client over one fresh data folder, without a server address, to the
# signed-in target: the first run signs in as a new guest (the authentication chain runs, the
# static data comes with the sign-in reply), the second is a returning device (no chain, the
# static data from the cache). Then the device's records are damaged: a third run over garbage
# and cut records and a cut cache file, a fourth over a folder in a record's place and without
# its device state, still sign in as the same account, with the damaged records kept aside.
# Each run is bounded in time. Usage: sign_in_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"

run() { run_to signed-in 50; }

first=$(run)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first run exited with $code"
grep -q "Cluster block replacing" <<<"$first" || fail "the first run ran no chain"
grep -q "Signed in, static data from the reply" <<<"$first" || fail "the first run took no tables"

second=$(run)
code=$?
echo "$second"
[ $code -eq 0 ] || fail "the second run exited with $code"
grep -q "Cluster block replacing" <<<"$second" && fail "the second run ran a chain"
grep -q "Signed in, static data from the cache" <<<"$second" || fail "the second run missed the cache"

# The world and the device state hold keys: owner-only files in an owner-only folder.
[ "$(stat -c %a "$data")" = 700 ] || fail "the data folder is not owner-only"
for file in "$data/local-server-world.json" "$data"/settings/*; do
  [ "$(stat -c %a "$file")" = 600 ] || fail "$file is not owner-only"
done
# No key of the world reaches the output.
for key in $(grep -o '"\(k\|ga\|gs\|ss\|at\)":"[^"]*"' "$data/local-server-world.json" | cut -d'"' -f4); do
  grep -qF "$key" <<<"$first$second" && fail "a key of the world was printed"
done
# The accounts the local server holds: a new guest would add one.
accounts() { grep -o '"ga":' "$data/local-server-world.json" | wc -l; }
known=$(accounts)
settings=$data/settings
auth_state=$settings/Game.Models.Login.Modules.Auth.Data.DeviceAuthState

printf '\x9f{garbage' >"$settings/PreliminaryActionsSettings"
truncate -s 10 "$auth_state"
for file in "$data"/static-*.dat; do truncate -s 20 "$file"; done
third=$(run)
code=$?
echo "$third"
[ $code -eq 0 ] || fail "the run over damaged records exited with $code"
[ "$(accounts)" = "$known" ] || fail "the run over damaged records made a new account"
grep -q "Signed in, static data from the reply" <<<"$third" || fail "the cut cache was not fetched again"
grep -qF "$settings/PreliminaryActionsSettings.unreadable" <<<"$third" ||
  fail "the log does not name the garbage record where it was kept"
[ "$(head -c 9 "$settings/PreliminaryActionsSettings.unreadable")" = $'\x9f{garbage' ] ||
  fail "the garbage record was not kept"
[ -f "$auth_state.unreadable" ] || fail "the cut device state was not kept"

rm -f "$settings/PreliminaryActionsSettings"
mkdir "$settings/PreliminaryActionsSettings"
rm -f "$auth_state"
fourth=$(run)
code=$?
echo "$fourth"
[ $code -eq 0 ] || fail "the run over a folder in a record's place exited with $code"
[ "$(accounts)" = "$known" ] || fail "the run without a device state made a new account"
[ -d "$settings/PreliminaryActionsSettings.unreadable-2" ] || fail "the folder was not moved aside"
echo "PASS"
