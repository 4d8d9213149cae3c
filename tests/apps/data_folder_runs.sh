#!/usr/bin/env bash
# Clients over one data folder, a shared one (mode 1777) made fresh. Six first runs started at
# once leave one account in the local server's world: a client that finds the folder held exits
# 6 and names it. A client holding the folder keeps a later one out until it quits. The folder
# keeps its mode; what the clients keep in it is owner-only. Usage: data_folder_runs.sh CLIENT
set -uo pipefail

client=$1
work=$(mktemp -d)
drain=
trap '[ -n "$drain" ] && kill "$drain" 2>/dev/null; rm -rf "$work"' EXIT
data="$work/data"
mkdir "$data" && chmod 1777 "$data"

fail() {
  echo "FAIL: $*"
  exit 1
}

pids=()
for i in 1 2 3 4 5 6; do
  timeout 60 "$client" --data-dir "$data" --until signed-in --run-time 50 --answer 'native=Accept*1' \
    >"$work/run$i.out" 2>"$work/run$i.err" &
  pids+=($!)
done
signedIn=0
for i in 1 2 3 4 5 6; do
  wait "${pids[$((i - 1))]}"
  code=$?
  case $code in
    0) signedIn=$((signedIn + 1)) ;;
    6) grep -qF "the data folder $data is in use by another client" "$work/run$i.err" ||
         fail "run $i exited 6 without naming the folder" ;;
    *) cat "$work/run$i.out" "$work/run$i.err"; fail "run $i exited with $code" ;;
  esac
done
[ $signedIn -ge 1 ] || fail "no run signed in"
# Each account has one game key ("ga"); the player's data holds "gs" keys of its own.
accounts=$(grep -o '"ga":' "$data/local-server-world.json" | wc -l)
[ "$accounts" -eq 1 ] || fail "the world holds $accounts accounts"
echo "six runs at once: $signedIn signed in, one account"

# A client that holds the folder, until it is told to quit.
mkfifo "$work/first.out"
"$client" --data-dir "$data" --run-time 30 --answer 'native=Accept*1' >"$work/first.out" 2>"$work/first.err" &
first=$!
exec 3<"$work/first.out"
IFS= read -r -t 30 line <&3 || fail "the holding client wrote no status"
echo "$line"
cat <&3 >/dev/null &
drain=$!
exec 3<&-
timeout 30 "$client" --data-dir "$data" --fixed-step --frames 1 2>"$work/second.err"
code=$?
cat "$work/second.err"
[ $code -eq 6 ] || fail "the second client exited with $code while the folder was held"
kill -TERM "$first"
wait "$first"
code=$?
[ $code -eq 0 ] || fail "the holding client exited with $code"

[ "$(stat -c %a "$data")" = 1777 ] || fail "the data folder's mode changed"
while IFS= read -r path; do
  if [ -d "$path" ]; then want=700; else want=600; fi
  [ "$(stat -c %a "$path")" = $want ] || fail "$path is not owner-only"
done < <(find "$data" -mindepth 1)
echo "PASS"
