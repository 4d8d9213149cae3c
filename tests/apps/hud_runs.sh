#!/usr/bin/env bash
# Runs the headless client twice over one fresh data folder, without a server address, to the hud
# target: each run signs in to the embedded local server and plays the hud scenario on the HUD, the
# hero selection and the location's objects (the hero chosen in the selection the loading road
# opened: a name typed, the female look and the next hairstyle, confirmed; the header read; the
# best gear equipped by the hero's own object; the camp chest walked beside and used, its form
# closed; the treasure walked beside, targeted and opened; a ready mining resource walked beside,
# targeted and mined a chop; the bed walked beside, targeted and used; the hog walked beside,
# targeted (the HUD's target panel shows it) and attacked; the hero killed by the hog, revived from
# the death popup and taken to the map by the switch screen; the sector entered again; the corpse
# searched and emptied by the chest form's take all; sneaking switched on and off), then checks
# that the model equals the server's whole state.
# The first run skips nothing. The second is not asked to choose the hero (the player confirmed it
# once), equips what the first run's corpse gave back, opens the treasure's chest form (the first
# opened the treasure) and meets the bed cooling down, which sends nothing; it prints the screen's
# dump, whose header shows the typed name. Both runs die and revive. A run too short for the
# scenario misses the target with exit 4. Afterwards the world file holds the typed name, the
# female gender, one gender change, two deaths, the axe back with the hero and the treasure opened.
# Each run is bounded in time.
# Usage: hud_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"

run() { run_to hud 120 "$@"; }

name=Aylin
# The hero choice's steps, as their status lines word them (patterns).
hero_choice=(
  "find the hero selection: name \"Guest[0-9]*\", gender 0"
  "type the name \"$name\""
  "choose the female look"
  "step to the next hairstyle"
  "confirm the hero"
)
# Steps that run in both runs.
every_run=(
  "read the header: \"$name\", level [0-9]*, health \"[0-9]*/[0-9]*\", .*"
  "walk beside the camp chest"
  "use the camp chest"
  "close the chest form"
  "walk beside the treasure"
  "walk beside a ready resource"
  "mine the resource: object [0-9]* targeted with its instrument at hand, chops [0-9]* to [0-9]*"
  "walk beside the bed"
  "walk beside the hog"
  "target the hog: \"Wild hog\", health [0-9]* of 20"
  "attack the hog: health [0-9]* to [0-9]*"
  "lower the hero's health: to 1 by the model's admin command, as no screen sets it"
  "the hog attacks the hero: dead after [0-9]* attacks, the death popup open"
  "read the death popup: .*, revive true, crystal revive .*"
  "revive: on the map through the switch screen, health \"[0-9]*/[0-9]*\""
  "enter the sector"
  "walk beside the corpse"
  "search the corpse"
  "take all from the corpse: [1-9][0-9]* axes carried, .*"
  "sneak"
  "stop sneaking"
)

# The world file's hero name and gender, its gender changes and deaths, whether the hero carries
# an axe (pockets, equipment or backpack), and whether the sector's treasure (100006) is opened.
world() {
  python3 -c 'import json, sys; p = json.load(open(sys.argv[1]))["a"][0]["pl"]
st = p.get("st", {})
axes = sum(1 for s in p["in"]["p"]["g"].values() if s["y"] in (1, 2, 250300)
           for i in s["s"].values() if i["t"] == 11)
opened = [o["tr"].get("o", 0) for o in p["sd"]["so"]["so"].values() if o["t"] == 100006]
print(p["ac"]["n"], p["ac"]["g"], st.get("g", 0), sum(st.get("t", {}).values()),
      "axe" if axes else "no-axe", *opened)' \
    "$data/local-server-world.json"
}

first=$(run)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first run exited with $code"
check_ran hud first "$first" "${hero_choice[@]}" "${every_run[@]}" "equip: 1 more worn" \
  "open the treasure: opened, .*" "use the bed: the bed panel showed the rest, countdown \".*\""
! grep -q "^client: hud .* skipped" <<<"$first" || fail "the first run skipped a step"
grep -q "^client: hud reached$" <<<"$first" || fail "the first run did not reach the target"

second=$(run --show-screen)
code=$?
[ $code -eq 0 ] || { echo "$second"; fail "the second run exited with $code"; }
grep "^client: " <<<"$second"
check_ran hud second "$second" "${every_run[@]}" \
  "open the treasure: opened before, its chest form opened" "close the treasure's chest form" \
  "use the bed: cooling down, .*"
[ "$(grep -c "^client: hud .* skipped: not asked$" <<<"$second")" -eq ${#hero_choice[@]} ] ||
  fail "the second run was asked to choose the hero again"
check_ran hud second "$second" "equip: [1-9][0-9]* more worn"
[ "$(grep -c "^client: hud .* skipped" <<<"$second")" -eq ${#hero_choice[@]} ] ||
  fail "the second run skipped another step"
grep -q "^client: hud reached$" <<<"$second" || fail "the second run did not reach the target"
grep -q "member ActorInfo.Name \"$name\"" <<<"$second" || fail "the dump showed no typed name"

# The name, the female gender (1), one gender change, two deaths, the axe carried, and the treasure
# opened.
[ "$(world)" = "$name 1 1 2 axe 1" ] || fail "the world file holds $(world)"

check_short_run hud "the hud scenario began"
echo "PASS"
