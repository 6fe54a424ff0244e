#!/bin/sh
# Runs a command, passing its output on, and kills it (SIGKILL, as a phone kills an app) once a line of its
# output holds TEXT. Exits 0 when the line came, 1 when the command ended first.
# Usage: kill_at.sh TEXT COMMAND [ARGS...]
set -eu
text=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/out"
"$@" > "$work/out" 2>&1 &
pid=$!
found=1
while IFS= read -r line; do
  printf '%s\n' "$line"
  case $line in
    *"$text"*) kill -KILL "$pid" 2>/dev/null || true; found=0; break ;;
  esac
done < "$work/out"
wait "$pid" 2>/dev/null || true
exit $found
