#!/bin/sh
# Runs a command against an isle-cloud of its own on a free loopback port.
# Usage: with_cloud.sh ISLE_CLOUD WORK_DIR COMMAND [ARGS...]; "@ROOT@" in the arguments becomes isle-cloud's
# root. The work folder is emptied first.
set -eu
cloud=$1 work=$2
shift 2
rm -rf "$work"
mkdir -p "$work"
mkfifo "$work/announce"
"$cloud" --port 0 --db "$work/cloud.db" > "$work/announce" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
# The first line names the port; reading blocks until isle-cloud listens (or ends).
exec 3< "$work/announce"
read -r line <&3 || { echo "with_cloud: isle-cloud did not start" >&2; exit 1; }
root=${line##* }
for arg in "$@"; do
  shift
  if [ "$arg" = "@ROOT@" ]; then set -- "$@" "$root"; else set -- "$@" "$arg"; fi
done
"$@"
