#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests and benchmarks: its own data directory in /tmp, its
# own port on loopback, a superuser "textbook" with a random password. Run as root, the server
# runs as the "postgres" user (PostgreSQL refuses to run as root).
#
#   server.sh start STATE [--durable]  initialises and starts a server; writes STATE/uri, the
#                                      superuser's address of the "postgres" database. Without
#                                      --durable the server skips fsync (quick, and enough for tests).
#   server.sh pause STATE              stops the server, keeping its data and port
#   server.sh resume STATE             starts it again on the same port
#   server.sh stop STATE               stops the server and removes its data
set -euo pipefail

command=${1:?usage: server.sh start|pause|resume|stop STATE}
state=${2:?usage: server.sh start|pause|resume|stop STATE}
shift 2
mkdir -p "$state"
state=$(cd "$state" && pwd)

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1 || true)
if [ -z "$bindir" ] || [ ! -x "$bindir/pg_ctl" ]; then
    echo "PostgreSQL's server programs are missing (Debian package postgresql)" >&2
    exit 1
fi

as_server_user() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

pg_ctl_() {
    as_server_user "$bindir/pg_ctl" -D "$(cat "$state/datadir")" "$@"
}

launch() {
    local port=$1 options
    options="-p $port -c listen_addresses=127.0.0.1 -k $(cat "$state/datadir") -c max_connections=120"
    [ -f "$state/durable" ] || options+=" -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    pg_ctl_ -w -t 60 -l "$(cat "$state/datadir")/server.log" -o "$options" start >/dev/null
}

stop_server() {
    [ -f "$state/datadir" ] || return 0
    local datadir
    datadir=$(cat "$state/datadir")
    if [ -f "$datadir/postmaster.pid" ]; then pg_ctl_ -w -t 60 -m fast stop >/dev/null || true; fi
}

case "$command" in
start)
    # A server left by an earlier run that was cut short goes first.
    if [ -f "$state/datadir" ]; then stop_server; rm -rf "$(cat "$state/datadir")"; fi
    rm -f "$state/uri" "$state/port" "$state/durable" "$state/datadir"
    [ "${1:-}" = --durable ] && touch "$state/durable"
    datadir=$(mktemp -d /tmp/textbook-postgres.XXXXXX)
    echo "$datadir" >"$state/datadir"
    password=$(head -c 18 /dev/urandom | base64 | tr -d '+/=')
    echo "$password" >"$datadir.pw"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$datadir" "$datadir.pw"; fi
    as_server_user "$bindir/initdb" -D "$datadir" -U textbook --pwfile="$datadir.pw" --auth=scram-sha-256 \
        -E UTF8 --locale=C.UTF-8 --no-sync >"$state/initdb.log" 2>&1 || { cat "$state/initdb.log" >&2; exit 1; }
    rm -f "$datadir.pw"
    # A free port: another server (or another build's tests) may hold the first ones tried.
    for attempt in $(seq 1 20); do
        port=$((20000 + RANDOM % 20000))
        if launch "$port"; then
            echo "$port" >"$state/port"
            echo "postgresql://textbook:$password@127.0.0.1:$port/postgres" >"$state/uri"
            exit 0
        fi
    done
    echo "The test server did not start; its log:" >&2
    cat "$datadir/server.log" >&2
    exit 1
    ;;
pause)
    stop_server
    ;;
resume)
    launch "$(cat "$state/port")"
    ;;
stop)
    stop_server
    if [ -f "$state/datadir" ]; then rm -rf "$(cat "$state/datadir")"; fi
    rm -f "$state/uri" "$state/port" "$state/durable" "$state/datadir"
    ;;
*)
    echo "usage: server.sh start|pause|resume|stop STATE" >&2
    exit 2
    ;;
esac
