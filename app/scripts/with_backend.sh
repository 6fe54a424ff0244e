#!/bin/sh
# Runs a command against an isle-backend of its own on a free loopback port.
# Usage: with_backend.sh ISLE_BACKEND WORK_DIR COMMAND [ARGS...]; "@ROOT@" in the arguments becomes
# the back-end's root. The work folder is emptied first; WITH_BACKEND_SEED names a file of content to load first.
set -eu
backend=$1 work=$2
shift 2
rm -rf "$work"
mkdir -p "$work"
mkfifo "$work/announce"
"$backend" --port 0 --db "$work/backend.db" ${WITH_BACKEND_SEED:+--seed "$WITH_BACKEND_SEED"} > "$work/announce" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
# The first line names the port; reading blocks until the back-end listens (or ends).
exec 3< "$work/announce"
read -r line <&3 || { echo "with_backend: the back-end did not start" >&2; exit 1; }
root=${line##* }
for arg in "$@"; do
  shift
  if [ "$arg" = "@ROOT@" ]; then set -- "$@" "$root"; else set -- "$@" "$arg"; fi
done
"$@"
