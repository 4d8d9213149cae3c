#!/usr/bin/env bash
# Runs the headless client twice over one fresh data folder, without a server address, to the
# scene-loaded target through the loading screen: the first run is a new guest (the
# authentication chain, the consent shown once and accepted, the agreement sent once, the static
# data from the reply, the required bundles and the sound package downloaded, the video opened
# and finished by its view, the first scene); the second a returning device (no chain, no
# download, no video). Then
# the same twice to the loaded target over another fresh folder. The folders, the world and the
# stored settings are owner-only, and no key of the world reaches the output. Each run is bounded
# in time. Usage: loading_runs.sh CLIENT
source "$(dirname "$0")/runs_common.sh" "$@"
# Each pair of runs takes a data folder of its own below the fresh one.
work=$data

run() {
  local data=$1 target=$2
  timeout 60 "$client" --data-dir "$data" --until "$target" --fixed-step --run-time 50 \
    --answer 'native=Accept*1' 2>&1
}

# The loading lines' bar values never fall within a run.
check_bar() {
  local name=$1 output=$2
  grep -o "client: loading *[0-9.]*%" <<<"$output" | grep -o "[0-9.]*%" | tr -d % |
    awk -v name="$name" '$1 + 0 < last { print "FAIL: the " name " run'"'"'s bar fell"; exit 1 } { last = $1 + 0 }' ||
    exit 1
}

check_new_guest() {
  local name=$1 output=$2
  grep -q "Cluster block replacing" <<<"$output" || fail "the $name run ran no chain"
  [ "$(grep -c 'client: dialog native "User agreement"' <<<"$output")" = 1 ] ||
    fail "the $name run did not show the consent once"
  grep -q 'client: dialog native "User agreement" .* -> Accept' <<<"$output" ||
    fail "the $name run did not accept the consent"
  [ "$(grep -c 'Event logged: GdprAccepted' <<<"$output")" = 1 ] ||
    fail "the $name run did not send the agreement once"
  grep -q "Signed in, static data from the reply" <<<"$output" || fail "the $name run took no tables"
  grep -q "client: download .* done" <<<"$output" || fail "the $name run downloaded nothing"
  grep -q "client: download package ambient done" <<<"$output" ||
    fail "the $name run did not download the sound package"
  grep -q "Sound package settings not valid" <<<"$output" &&
    fail "the $name run had no sound package settings"
  grep -q "client: window VideoPopup opened" <<<"$output" || fail "the $name run showed no video"
  grep -q "client: window VideoPopup finished" <<<"$output" || fail "the $name run's video never ended"
  check_bar "$name" "$output"
}

# The downloads a run finished, one a line ("ui_icons", "package ambient").
finished_downloads() {
  sed -n 's/^client: download \(package \)\{0,1\}\([^ ]*\) done .*/\1\2/p' <<<"$1" | sort -u
}

check_returning() {
  local name=$1 output=$2 before=$3
  grep -q "Cluster block replacing" <<<"$output" && fail "the $name run ran a chain"
  grep -q "client: dialog" <<<"$output" && fail "the $name run showed a dialog"
  # Nothing the run before finished comes again; what its quit left under way (the first scene's
  # own bundle, after the loaded target) may.
  local again
  again=$(comm -12 <(finished_downloads "$before") <(finished_downloads "$output"))
  [ -z "$again" ] || fail "the $name run downloaded again: $again"
  grep -q "client: window VideoPopup" <<<"$output" && fail "the $name run showed the video"
  grep -q "client: bundle .* from the cache" <<<"$output" || fail "the $name run missed the cache"
  check_bar "$name" "$output"
}

check_private() {
  local data=$1 output=$2
  [ "$(stat -c %a "$data")" = 700 ] || fail "the data folder is not owner-only"
  for file in "$data/local-server-world.json" "$data"/settings/*; do
    [ "$(stat -c %a "$file")" = 600 ] || fail "$file is not owner-only"
  done
  for key in $(grep -o '"\(k\|ga\|gs\|ss\|at\)":"[^"]*"' "$data/local-server-world.json" | cut -d'"' -f4); do
    grep -qF "$key" <<<"$output" && fail "a key of the world was printed"
  done
  return 0
}

scenes=$work/scenes
first=$(run "$scenes" scene-loaded)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first scene-loaded run exited with $code"
check_new_guest "first scene-loaded" "$first"
grep -q "client: first scene [A-Za-z0-9._-]* after" <<<"$first" || fail "the first run opened no scene"
grep -q "client: timing [0-9]* ms total: start" <<<"$first" || fail "the first run gave no timing"
# A new hero gets the hero selection after the first scene (its window, a shell of its own, prints
# no line), and the start answers it once it is open.
grep -q "client: start answer the hero selection ok" <<<"$first" ||
  fail "the first run did not open and answer the hero selection"

second=$(run "$scenes" scene-loaded)
code=$?
echo "$second"
[ $code -eq 0 ] || fail "the second scene-loaded run exited with $code"
check_returning "second scene-loaded" "$second" "$first"
grep -q "client: first scene [A-Za-z0-9._-]* after" <<<"$second" || fail "the second run opened no scene"
# The choice is kept: the returning player meets the first popup instead (a console window prints
# its opening; a shell of its own, as the raid report's, shows by its screen event only).
grep -q "client: start answer the hero selection" <<<"$second" &&
  fail "the second run opened the hero selection again"
{
  sed -n '/^client: first scene /,$p' <<<"$second" | grep -q "^client: window [A-Za-z]*Popup opened" ||
    grep -v "^Screen event: VideoPopup$" <<<"$second" | grep -q "^Screen event: [A-Za-z]*Popup$"
} || fail "the second run opened no first popup"
check_private "$scenes" "$first$second"

loads=$work/loads
first=$(run "$loads" loaded)
code=$?
echo "$first"
[ $code -eq 0 ] || fail "the first loaded run exited with $code"
check_new_guest "first loaded" "$first"
grep -q "client: loaded after" <<<"$first" || fail "the first loaded run did not request the scene"
grep -q "client: first scene" <<<"$first" && fail "the first loaded run waited for the scene"

second=$(run "$loads" loaded)
code=$?
echo "$second"
[ $code -eq 0 ] || fail "the second loaded run exited with $code"
check_returning "second loaded" "$second" "$first"
grep -q "client: loaded after" <<<"$second" || fail "the second loaded run did not request the scene"
check_private "$loads" "$first$second"

# Without the answer the consent is a dialog nobody answers: the run stops and says so.
refused=$(timeout 60 "$client" --data-dir "$work/refused" --until loaded --fixed-step --run-time 50 2>&1)
code=$?
echo "$refused"
[ $code -eq 4 ] || fail "the run with the consent unanswered exited with $code"
grep -q 'headless-client: --until loaded: the dialog native "User agreement" is unanswered' \
  <<<"$refused" || fail "the unanswered run gave no reason"
echo "PASS"
