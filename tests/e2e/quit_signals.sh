#!/usr/bin/env bash
# A server that never answers the log-on call: the client gives up after the
# installation's reply wait and says the server did not answer, and SIGTERM/SIGINT end it at once while it waits
# (exit 1, no game started).
set -u
qvld=$1 server=$2 sampledata=$3
. "$(dirname "$0")/stand_in.sh"
work= server_pid= client_pid=
trap 'kill "$server_pid" 2>/dev/null; kill -KILL "$client_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_stand_in "$server" "$sampledata" 'on 10001 noanswer' || exit 1

fail=0
# Waits at most thirty seconds for the client; sets code to its exit code (124: it hung).
client_gone() { ! kill -0 "$client_pid" 2>/dev/null; }
# True once the process (qvld itself, not the shell before its exec) has a handler
# for SIGTERM: bit 15 of its caught-signals mask.
catches_term() {
  local mask
  [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$(readlink -f "$qvld")" ] || return 1
  mask=$(sed -n 's/^SigCgt:\t*//p' "/proc/$1/status" 2>/dev/null)
  [ -n "$mask" ] && (( (16#$mask >> 14) & 1 ))
}
wait_client() {
  if wait_until 30 client_gone; then wait "$client_pid"; code=$?; return; fi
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
  # As soon as the client catches the signal (its first moments, long before the
  # log-on call): the quit is kept until the client can act on it, and the cancel
  # repeats, so the log-on call it then makes ends as well. A slow build (sanitizers)
  # takes seconds to get there; a fixed wait would hit it earlier or later.
  wait_until 30 catches_term "$client_pid" || echo "the client never caught SIGTERM"
  kill -"$sig" "$client_pid"
  wait_client
  expect "SIG$sig ends a client waiting for an answer" 1 "$code" "did not start a game"
done

printf '"ReplyTimeOut"=dword:0000012c\n' >> "$work/inst/settings.reg"
(cd "$work/inst" && exec "$qvld" -nu -i player -psw secret) > "$work/out.txt" 2>&1 &
client_pid=$!
wait_client
expect "an unanswered log-on ends after the reply wait, said in words" 1 "$code" "No response from server which processing logon"
exit $fail
