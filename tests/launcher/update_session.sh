#!/usr/bin/env bash
# The whole launch chain as the user starts it: the stand-in game server and the
# update server on free ports, a sample installation with QV, QVl and qvld in it,
# then QV under Xvfb. The launcher fetches the changed files, stages its own newer
# copy, restarts through QV, and the client logs on.
set -u
qv=$1 qvl=$2 qvld=$3 server=$4 sampledata=$5 script=$6
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'kill "$server_pid" "$update_pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export RHM_HEADLESS=1 RHM_QUIT_AFTER_MS=1500 RHM_TRACE=1

printf 'listen 127.0.0.1\nport 0\naccount player secret\n' > "$work/server.conf"
"$server" --config "$work/server.conf" > "$work/server.log" 2>&1 &
server_pid=$!
mkdir "$work/srv"
python3 "$script" --root "$work/srv" --port 0 --prefix /update > "$work/update.log" 2>&1 &
update_pid=$!
for _ in $(seq 100); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.log")
  uport=$(sed -n 's/^listening on \([0-9]*\)$/\1/p' "$work/update.log")
  [ -n "$port" ] && [ -n "$uport" ] && break
  sleep 0.1
done
[ -n "${port:-}" ] && [ -n "${uport:-}" ] || { echo "a server did not start"; cat "$work/server.log" "$work/update.log"; exit 1; }

inst="$work/inst"
"$sampledata" "$inst" --port "$port" --update-server "$work/srv" \
  --update-url "http://127.0.0.1:$uport/update" --launcher "$qvl" > /dev/null || exit 1
cp "$qv" "$inst/QV" && cp "$qvl" "$inst/QVl" && cp "$qvld" "$inst/qvld" || exit 1
touch -d '2020-01-01 00:00:00 UTC' "$inst/QVl" # same bytes, another time: fetched again

# The chain shares the pipe, so the display stays until the client has ended too.
RHM_PASSWORD=secret "$here/../../scripts/with-xvfb" bash -c '"$0" -nu -i player 2>&1 | cat' "$inst/QV" > "$work/out.txt" 2>&1

fail=0
expect() { if eval "$1"; then echo "ok $2"; else echo "FAIL $2"; fail=1; fi; }
expect 'grep -q "QV Launcher will start again" "$work/out.txt"' "the launcher restarted through QV"
expect 'grep -q "logged on as player" "$work/out.txt"' "the client logged on"
expect '! grep -q "secret" "$work/out.txt"' "the password is not shown"
expect 'grep -q "request /update/QVl" "$work/update.log"' "the window ran the update"
expect 'cmp -s "$inst/QVl" "$qvl"' "the launcher was replaced by the server's copy"
# Installation names are case-insensitive: the sample's own "data" folder takes "Data\...".
installed() { find "$inst" -ipath "$inst/$1" -type f | head -n 1; }
for f in QVl Data/Notice.txt Data/New/Extra.bin Data/Ad.txt; do
  name=$(echo "$f" | tr / '\\')
  expect '[ "$(date -u -r "$(installed "$f")" +%Y-%m-%dT%H:%M:%S)" = 2026-01-02T12:00:00 ]' "$f has the listed time"
  expect 'cabextract -q -p "$work/srv/$f" | cmp -s - "$(installed "$f")"' "$f has the server's bytes"
done
expect '! find "$inst" -name "*.silent" | grep -q .' "no staged file is left"
expect '[ ! -e "$inst/silent.tmp" ]' "no staging list is left"
expect '[ "$(grep -c "request /update/QVl" "$work/update.log")" = 1 ]' "the launcher was fetched once"
[ $fail = 0 ] || { echo "--- output"; cat "$work/out.txt"; echo "--- update server"; cat "$work/update.log"; }
exit $fail
