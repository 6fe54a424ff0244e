#!/bin/sh
# A throw-away PostgreSQL for the tests: `start DIR` makes a cluster in a fresh temporary folder, runs it
# on 127.0.0.1 (a free port) and writes its libpq address to DIR/server; `stop DIR` stops it and removes
# it. PostgreSQL refuses to run as root, so under root (CI) it runs as the unprivileged `postgres` user.
set -eu
action=$1 dir=$2
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bin" ] || { echo "throwaway_postgres: no PostgreSQL (scripts/setup.sh installs it)" >&2; exit 1; }
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
case "$action" in
start)
  if [ -f "$dir/cluster" ]; then sh "$0" stop "$dir" || true; fi
  mkdir -p "$dir"
  cluster=$(mktemp -d /tmp/isle-postgres.XXXXXX)
  echo "$cluster" > "$dir/cluster"
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$cluster"; fi
  as_owner "$bin/initdb" -D "$cluster/data" -A trust -U postgres --no-sync > "$cluster/initdb.log" 2>&1 ||
    { cat "$cluster/initdb.log" >&2; exit 1; }
  tries=0
  while :; do
    port=$(( 20000 + ($$ + tries * 7919) % 30000 ))
    if as_owner "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 \
         -o "-c listen_addresses=127.0.0.1 -p $port -k $cluster" start > /dev/null; then
      break
    fi
    tries=$((tries + 1))
    [ $tries -lt 5 ] || { cat "$cluster/server.log" >&2; exit 1; }
  done
  echo "host=127.0.0.1 port=$port user=postgres" > "$dir/server"
  echo "throwaway_postgres: listening on 127.0.0.1:$port"
  ;;
stop)
  [ -f "$dir/cluster" ] || exit 0
  cluster=$(cat "$dir/cluster")
  as_owner "$bin/pg_ctl" -D "$cluster/data" -m immediate -w stop > /dev/null 2>&1 || true
  rm -rf "$cluster" "$dir/cluster" "$dir/server"
  ;;
*)
  echo "usage: throwaway_postgres.sh start|stop DIR" >&2
  exit 2
  ;;
esac
