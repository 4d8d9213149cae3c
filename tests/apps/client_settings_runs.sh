#!/usr/bin/env bash
# Runs the headless client against a local server of its own process that signs with pre-seeds
# other than the built-in ones, taken from a client settings file. The client signs in with the
# same file given by --client-settings, and with it in its data folder (where the embedded local
# server takes the same pre-seeds); without it the sign-in fails. A settings file the group can
# read, a malformed one and a missing CA bundle end the client with exit 2 and a message naming
# the file; no pre-seed ever reaches the output.
# Usage: client_settings_runs.sh CLIENT SERVER
set -uo pipefail

client=$1
server=$2
work=$(mktemp -d)
serving=
trap '[ -n "$serving" ] && kill "$serving" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

request_seed=0f1e2d3c4b5a69788796a5b4c3d2e1f0
response_seed=a1b2c3d4e5f60718293a4b5c6d7e8f90
settings=$work/settings.json
cat >"$settings" <<JSON
{
  "SignatureSeedSettings": {"RequestPreSeed": "$request_seed", "ResponsePreSeed": "$response_seed"},
  "TrustedCertificatesSettings": {"Certificates": []}
}
JSON
chmod 600 "$settings"

no_seed_in() {
  grep -qF -e "$request_seed" -e "$response_seed" <<<"$1" && fail "a pre-seed was printed: $2"
  return 0
}

mkfifo "$work/server.out"
"$server" "$settings" >"$work/server.out" 2>"$work/server.err" &
serving=$!
exec 3<"$work/server.out"
IFS= read -r -t 30 url <&3 || { cat "$work/server.err"; fail "the server gave no address"; }
exec 3<&-
echo "server at $url"

run() {
  timeout 60 "$client" --auth-url "$url" --until signed-in --run-time 50 --answer 'native=Accept*1' "$@" 2>&1
}

out=$(run --data-dir "$work/given" --client-settings "$settings")
code=$?
echo "$out"
[ $code -eq 0 ] || fail "the run with --client-settings exited with $code"
grep -qF "client settings from $settings" <<<"$out" || fail "the run did not name its settings"
no_seed_in "$out" "the run with --client-settings"

# The data folder's own file, found without the option.
mkdir -m 700 "$work/found"
cp -p "$settings" "$work/found/client-settings.json"
out=$(run --data-dir "$work/found")
code=$?
echo "$out"
[ $code -eq 0 ] || fail "the run with the data folder's file exited with $code"
grep -qF "client settings from $work/found/client-settings.json" <<<"$out" ||
  fail "the run did not take the data folder's file"
no_seed_in "$out" "the run with the data folder's file"

# The embedded local server signs with the client's pre-seeds.
mkdir -m 700 "$work/embedded"
cp -p "$settings" "$work/embedded/client-settings.json"
out=$(timeout 60 "$client" --data-dir "$work/embedded" --until signed-in --run-time 50 \
  --answer 'native=Accept*1' 2>&1)
code=$?
echo "$out"
[ $code -eq 0 ] || fail "the run with the embedded server exited with $code"
no_seed_in "$out" "the run with the embedded server"

# The built-in pre-seeds do not match the server's.
out=$(run --data-dir "$work/builtin")
code=$?
echo "$out"
[ $code -eq 4 ] || fail "the run with the built-in pre-seeds exited with $code, not 4"
# The loading screen shows the failure in its error popup, which no answer takes.
grep -q "Invalid sign-code" <<<"$out" && grep -q "headless-client: --until signed-in: the dialog ErrorPopup" <<<"$out" ||
  fail "the run with the built-in pre-seeds failed otherwise"

# Refused files: the group may read it, from the option and from the data folder.
chmod 640 "$settings" "$work/found/client-settings.json"
out=$(run --data-dir "$work/given" --client-settings "$settings")
code=$?
echo "$out"
[ $code -eq 2 ] || fail "a group-readable file gave exit $code"
refusal="--client-settings: $settings: its mode 0640 gives the group or others access"
grep -qF -- "$refusal" <<<"$out" ||
  fail "the refusal does not name the file and its mode"
no_seed_in "$out" "the refusal"
out=$(run --data-dir "$work/found")
code=$?
echo "$out"
[ $code -eq 2 ] || fail "a group-readable file in the data folder gave exit $code"
grep -qF "client settings: $work/found/client-settings.json: its mode 0640" <<<"$out" ||
  fail "the refusal does not name the data folder's file"

# Malformed: a pre-seed of the wrong kind.
printf '{"SignatureSeedSettings": {"RequestPreSeed": 5, "ResponsePreSeed": "%s"}}' \
  "$response_seed" >"$work/bad.json"
chmod 600 "$work/bad.json"
out=$(run --data-dir "$work/given" --client-settings "$work/bad.json")
code=$?
echo "$out"
[ $code -eq 2 ] || fail "a malformed file gave exit $code"
grep -qF "$work/bad.json: SignatureSeedSettings.RequestPreSeed: expected a string" <<<"$out" ||
  fail "the refusal does not say what is malformed"
no_seed_in "$out" "the malformed file's refusal"

out=$(run --data-dir "$work/given" --ca-file "$work/missing.pem")
code=$?
echo "$out"
[ $code -eq 2 ] || fail "a missing CA bundle gave exit $code"
grep -qF -- "--ca-file: $work/missing.pem: cannot open" <<<"$out" ||
  fail "the refusal does not name the CA bundle"

kill -TERM "$serving"
wait "$serving"
code=$?
serving=
[ $code -eq 0 ] || fail "the server exited with $code"
echo "PASS"
