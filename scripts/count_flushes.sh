#!/usr/bin/env bash
# Counts the disk flushes (fsync, fdatasync) of one run of the headless client to its first
# scene, on its main thread and on the others, by file: scripts/count_flushes.sh DATA_DIR
# Run it twice over one new DATA_DIR: the first run is a cold start (a new guest, the embedded
# stand-in's world and bundle set made), the second a warm one. Needs strace; the client is the
# default build's (build/default/headless-client).
set -euo pipefail
[ $# -eq 1 ] || {
  echo "usage: scripts/count_flushes.sh DATA_DIR" >&2
  exit 2
}
cd "$(dirname "$0")/.."
data=$1
trace=$(mktemp)
output=$(mktemp)
trap 'rm -f "$trace" "$output"' EXIT
if ! strace -f -y -e trace=fsync,fdatasync -o "$trace" build/default/headless-client \
  --data-dir "$data" --fixed-step --until scene-loaded --log-level warn \
  --answer 'native=Accept*1' --video-frames 1 >"$output" 2>&1; then
  tail -5 "$output" >&2
  echo "count_flushes.sh: the client failed" >&2
  exit 1
fi
# The main thread's id is the process's, the lowest in the trace.
main=$(grep -oE '^[0-9]+' "$trace" | sort -n | head -1)
# One line per call on the main thread ("main") or the others ("others"), a call cut by another
# thread's counted once: the file of its descriptor, without the data folder, a temporary file's
# unique letters or a number.
folder=$(realpath "$data")
calls() {
  awk -v main="$main" -v which="$1" '$2 ~ /^f(data)?sync\(/ && (($1 == main) == (which == "main"))' \
    "$trace" | sed -E 's/^[0-9]+ +f(data)?sync\([0-9]+<([^>]*)>.*/\2/' |
    sed -E "s|^$folder/||; s/\.tmp-[A-Za-z0-9]{6}$//; s/[0-9]{6,}/N/g"
}
echo "flushes on the main thread: $(calls main | grep -c . || true)," \
  "on the others: $(calls others | grep -c . || true)"
for which in main others; do
  echo "$which:"
  calls "$which" | sort | uniq -c | sort -rn
done
