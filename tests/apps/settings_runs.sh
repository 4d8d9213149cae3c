#!/usr/bin/env bash
# Runs the headless client twice over one fresh data folder, without a server address and with the
# local social-login layers, to the settings target: each run signs in to the embedded local server
# and plays the settings scenario on the settings form (opened with the HUD's avatar button, the
# player information read, the game settings read, changed and applied, the form left with an
# unsaved edit and the question answered Cancel, closed unchanged, reopened at the profile tab, a
# too short name refused, the hero renamed and the next portrait applied, Facebook linked and logged
# out and the games service linked on the local layers, a maker's account signed up with through
# its sign-in and sign-up popups (the second run finds it linked), the about tab read and
# its FAQ page opened, a help-desk ticket of another type than the default written from the about
# tab's support button, the support button pressed again until the agent's reply shows the ticket
# unread, the dialogue read and answered, the language switched to the other one, the client
# restarted and the form and the news read again in it, the form closed), then checks that the model equals the server's whole
# state. The two runs rename the hero to the two names in turn and flip the music switch each
# time, so the world file holds the second run's name and the music as before the first. The
# runs print the screen's dump: the sign-up's password fields masked, the form's tab and the hero's
# name in the profile's field.
# A run too short for the scenario misses the target with exit 4. Each run is bounded in time.
# Usage: settings_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"

run() { run_to settings 120 --social-logins local "$@"; }

every_run=(
  "open the settings form: \"[^\"]*\", \"[^\"]* [0-9]*\", benches \"[^\"]*\" status [0-9]*.*, sector level [0-9]* with [0-9]* rows\?.* required for the next"
  "read the settings tab: music \(true\|false\), sounds \(true\|false\), blood \(true\|false\), quality [0-9] of [0-9], notification groups [0-9]* rows.*, language \"[^\"]*\""
  "change the game settings: music \(on\|off\), quality [0-9] to [0-9].*"
  "leave with an unsaved edit"
  "close the form unchanged"
  "reopen at the profile tab"
  "type a too short name"
  "rename and pick a portrait: \"Wayfarer \(Ansel\|Brena\)\", portrait [0-9]*"
  "read the news: [12] of 2 unread, row [0-9] unfolded and read, the count now [01], the discussion at https://[a-z.]*example.org/.*"
  "link and unlink Facebook: \"[^\"]*\", .*, logged out"
  "link the games service: connected"
  "read the about tab: \"v[^\"]*\", \"\[UserId = [0-9]*\] \[SocialId = [^]]*\] \[c[0-9]* : s[0-9]*\]\", the FAQ at .*"
  "open the support form: [0-9]* tickets listed"
  "start a new ticket: 3 types .*(selected).*"
  "send a ticket"
  "close the support form"
  "see the reply arrive as unread: after [0-9]* tries, the about tab counting [1-9][0-9]*"
  "read the dialogue: the agent's answer in row [0-9]* of [0-9]* messages, the about tab counting [0-9]*"
  "answer the agent"
  "close the support form again"
  "switch the language: [a-zA-Z-]* to [a-zA-Z-]*, [0-9]* languages listed"
  "read the form in the new language: \"[^\"]*\" now \"[^\"]*\", .*, the news \"[^\"]*\" now \"[^\"]*\""
  "close the form"
)

# The world file's stored music switch, locale and hero name.
world() {
  python3 -c 'import json, sys; p = json.load(open(sys.argv[1]))["a"][0]["pl"]
print(p["gs"].get("m", False), p["gs"].get("c", ""), p["ac"]["n"])' "$data/local-server-world.json"
}

first=$(run --show-screen)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first run exited with $code"
check_ran settings first "$first" "${every_run[@]}"
grep -q "^client: settings link and unlink Facebook: .*, the success alert answered, " <<<"$first" ||
  fail "the first run's Facebook link showed no success"
check_ran settings first "$first" "open the maker's sign-in" "switch to sign-up" \
  "sign up with the maker"
# The sign-up popup's password fields show as stars, never as their text.
grep -q 'member Password "\*\*\*\*"' <<<"$first" || fail "the dump showed no masked password"
grep -q 'member ConfirmPassword "\*\*\*\*"' <<<"$first" ||
  fail "the dump showed no masked password confirmation"
grep -qF "Kiln4Batch7" <<<"$first" && fail "the first run printed the password"
grep -q "^client: settings .* skipped" <<<"$first" && fail "the first run skipped a step"
grep -q "^client: settings reached$" <<<"$first" || fail "the first run did not reach the target"
read -r first_music first_locale first_name <<<"$(world)"

second=$(run --show-screen)
code=$?
[ $code -eq 0 ] || { echo "$second"; fail "the second run exited with $code"; }
grep "^client: " <<<"$second"
check_ran settings second "$second" "${every_run[@]}"
grep -q "^client: settings link and unlink Facebook: .*, already linked, " <<<"$second" ||
  fail "the second run's Facebook link was not already there"
# The second run finds the maker's account linked, and skips its three steps alone.
for step in "open the maker's sign-in" "switch to sign-up" "sign up with the maker"; do
  grep -q "^client: settings $step skipped: the maker's account is linked$" <<<"$second" ||
    fail "the second run did not skip $step"
done
[ "$(grep -c "^client: settings .* skipped" <<<"$second")" -eq 3 ] ||
  fail "the second run skipped another step"
grep -q "^client: settings reached$" <<<"$second" || fail "the second run did not reach the target"
read -r second_music second_locale second_name <<<"$(world)"

# The names alternate between the runs, and the server keeps each run's one.
name_of() { grep -o "rename and pick a portrait: \"[^\"]*\"" <<<"$1" | sed 's/.*: "\(.*\)"/\1/'; }
[ "$(name_of "$first")" != "$(name_of "$second")" ] || fail "both runs gave the same name"
[ "$first_name" = "$(name_of "$first")" ] || fail "the server keeps \"$first_name\" after the first run"
[ "$second_name" = "$(name_of "$second")" ] ||
  fail "the server keeps \"$second_name\" after the second run"
# The second run lists the first run's ticket beside its own.
tickets_of() { grep -o "open the support form: [0-9]*" <<<"$1" | grep -o "[0-9]*$"; }
[ "$(tickets_of "$second")" -gt "$(tickets_of "$first")" ] ||
  fail "the second run listed $(tickets_of "$second") tickets, the first $(tickets_of "$first")"
# The first run switched to German, the second back to English, and the server keeps each.
grep -q "^client: settings switch the language: en[a-zA-Z-]* to de-DE, " <<<"$first" ||
  fail "the first run did not switch to German"
grep -q "^client: settings switch the language: de[a-zA-Z-]* to en-US, " <<<"$second" ||
  fail "the second run did not switch back to English"
grep -q '^client: settings read the form in the new language: "English" now "Deutsch", ' <<<"$first" ||
  fail "the first run's form did not speak German after the restart"
# The news the server sends after each restart come in the language switched to.
grep -q '^client: settings read the form in the new language: .*, the news "The kiln is here" now "Der Brennofen ist da" ok$' <<<"$first" ||
  fail "the first run's news did not come in German after the restart"
grep -q '^client: settings read the form in the new language: .*, the news "Der Brennofen ist da" now "The kiln is here" ok$' <<<"$second" ||
  fail "the second run's news did not come in English after the restart"
[ "$first_locale" = "de-DE" ] || fail "the server keeps the locale \"$first_locale\" after the first run"
[ "$second_locale" = "en-US" ] ||
  fail "the server keeps the locale \"$second_locale\" after the second run"
# The first run reads one of the two news items, the second the other, and the server keeps both
# read marks.
grep -q "^client: settings read the news: 2 of 2 unread, " <<<"$first" ||
  fail "the first run did not find both news items unread"
grep -q "^client: settings read the news: 1 of 2 unread, " <<<"$second" ||
  fail "the second run did not find one news item unread"
unread_news=$(python3 -c 'import json, sys
print(json.load(open(sys.argv[1]))["a"][0]["pl"]["nd"]["u"])' "$data/local-server-world.json")
[ "$unread_news" = "[]" ] || fail "the server keeps the news $unread_news unread"
# Each run flipped the stored music switch.
[ "$first_music" != "$second_music" ] || fail "the second run left the music at $second_music"
grep -q "member TabIndex 1" <<<"$second" || fail "the dump showed no profile tab"
grep -q "member HeroTabViewModel.Name \"$first_name\"" <<<"$second" ||
  fail "the dump showed no hero name in the profile"

# Neither output holds the help desk's tokens, the SDK's install id, the local social layers'
# secrets or the maker's account's password digest.
secrets() {
  python3 -c 'import json, sys
social = json.load(open(sys.argv[1] + "/local-social.json"))
print(social["facebookToken"]); print(social["gamesAuthSecret"])
print(json.load(open(sys.argv[1] + "/helpdesk-sdk.json"))["installId"])
world = json.load(open(sys.argv[1] + "/local-server-world.json"))
for identity in world["hd"]["i"]:
    for token in identity.get("t", []): print(token)
for account in world["a"]:
    for key, value in account.items():
        if isinstance(value, str) and len(value) >= 32 and key != "n": print(value)' "$data"
}
while read -r secret; do
  [ -n "$secret" ] || continue
  grep -qF "$secret" <<<"$first$second" && fail "a run printed a secret of the data folder"
done < <(secrets)
[ "$(secrets | wc -l)" -gt 3 ] || fail "the data folder held no help-desk token"

check_short_run settings "the settings scenario began"
echo "PASS"
