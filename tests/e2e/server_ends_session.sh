#!/usr/bin/env bash
# A server that turns hostile once the client is in the world. (1) It floods the
# client with notice boxes (InformNotice, kind 0): the client shows them one at a
# time and keeps running, and SIGTERM still ends it with exit code 0. (2) It says the
# session is over (Disconnected): the client ends with exit code 2, as after a lost
# connection; without the trace switch no box line reaches standard error.
set -u
qvld=$1 server=$2 sampledata=$3
. "$(dirname "$0")/stand_in.sh"
work= server_pid= client_pid=
trap 'kill "$server_pid" 2>/dev/null; kill -KILL "$client_pid" 2>/dev/null; rm -rf "$work"' EXIT

# InformNotice: sender "srv", kind 0, text "Notice"; Disconnected: reason 0.
notice=20001:0300737276000000000600$(printf '%s' Notice | od -An -tx1 | tr -d ' \n')
flood=()
for _ in $(seq 300); do flood+=("after=$notice"); done
start_stand_in "$server" "$sampledata" "place 1010100001" "on 10079 times=1 ${flood[*]}" || exit 1

fail=0
client_gone() { ! kill -0 "$client_pid" 2>/dev/null; }
run_client() { # [environment words...]
  (cd "$work/inst" && exec env "$@" RHM_QUIT_AFTER_MS=120000 "$qvld" -nu -i player -psw secret -auto -pt 0 -pc 1010100001) \
    > "$work/out.txt" 2>&1 &
  client_pid=$!
}
# Waits at most a minute for the client to end; sets code (124: it did not).
wait_client() {
  if wait_until "$wait_bound" client_gone; then wait "$client_pid"; code=$?; return; fi
  kill -KILL "$client_pid" 2>/dev/null; wait "$client_pid" 2>/dev/null
  code=124
}

run_client RHM_TRACE=1
wait_until "$wait_bound" grep -q 'a message box says "Notice' "$work/out.txt"
if client_gone || ! grep -q 'a message box says "Notice' "$work/out.txt"; then
  echo "FAIL no notice box, or the flood ended the client"; cat "$work/out.txt"; fail=1
else
  kill -TERM "$client_pid"
  wait_client
  if [ "$code" -ne 0 ]; then
    echo "FAIL SIGTERM after the notice flood: exit $code"; cat "$work/out.txt"; fail=1
  else
    echo "ok a notice flood leaves the client running and SIGTERM ends it"
  fi
fi

# A new server: the Disconnected follows the first position call (10067), which the
# client makes once it is in the world with its main window.
kill "$server_pid"; wait "$server_pid" 2>/dev/null; rm -rf "$work"
start_stand_in "$server" "$sampledata" "place 1010100001" "on 10067 times=1 after=20039:00000000" || exit 1
run_client
wait_client
if grep -q "a message box says" "$work/out.txt"; then
  echo "FAIL box lines without the trace switch"; cat "$work/out.txt"; fail=1
elif [ "$code" -eq 2 ] && grep -q "connection to the server was lost" "$work/out.txt"; then
  echo "ok the server's Disconnected ends the client with exit code 2"
else
  echo "FAIL Disconnected: exit $code (wanted 2), output:"; cat "$work/out.txt"; fail=1
fi
exit $fail
