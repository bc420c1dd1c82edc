#!/usr/bin/env bash
# A server that never answers the log-on call: the client gives up after the
# installation's reply wait, and SIGTERM/SIGINT end it at once while it waits
# (exit 1, no game started).
set -u
qvld=$1 server=$2 sampledata=$3
work=$(mktemp -d)
trap 'kill "$server_pid" 2>/dev/null; kill -KILL "$client_pid" 2>/dev/null; rm -rf "$work"' EXIT
client_pid=
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" RHM_HEADLESS=1

printf 'listen 127.0.0.1\nport 0\naccount player secret\non 10001 noanswer\n' > "$work/server.conf"
"$server" --config "$work/server.conf" > "$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 50); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "${port:-}" ] || { echo "the stand-in server did not start"; cat "$work/server.log"; exit 1; }
"$sampledata" "$work/inst" --port "$port" > /dev/null || exit 1

fail=0
# Waits at most ten seconds for the client; sets code to its exit code (124: it hung).
wait_client() {
  for _ in $(seq 100); do
    if ! kill -0 "$client_pid" 2>/dev/null; then wait "$client_pid"; code=$?; return; fi
    sleep 0.1
  done
  kill -KILL "$client_pid" 2>/dev/null; wait "$client_pid" 2>/dev/null
  code=124
}
expect() { # name, wanted code, got code, wanted text
  if [ "$3" -ne "$2" ] || ! grep -q -- "$4" "$work/out.txt"; then
    echo "FAIL $1: exit $3 (wanted $2), output:"; cat "$work/out.txt"; fail=1
  else
    echo "ok $1"
  fi
}

for sig in TERM INT; do
  (cd "$work/inst" && exec "$qvld" -nu -i player -psw secret) > "$work/out.txt" 2>&1 &
  client_pid=$!
  # Long enough to reach the log-on call; the cancel repeats, so an earlier signal
  # ends the call as well.
  sleep 0.5
  kill -"$sig" "$client_pid"
  wait_client
  expect "SIG$sig ends a client waiting for an answer" 1 "$code" "did not start a game"
done

printf '"ReplyTimeOut"=dword:0000012c\n' >> "$work/inst/settings.reg"
(cd "$work/inst" && exec "$qvld" -nu -i player -psw secret) > "$work/out.txt" 2>&1 &
client_pid=$!
wait_client
expect "an unanswered log-on ends after the reply wait" 1 "$code" "Logon Error..."
exit $fail
