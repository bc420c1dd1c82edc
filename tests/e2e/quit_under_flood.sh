#!/usr/bin/env bash
# SIGTERM ends the client quickly whatever a hostile server is doing to it. A relay
# (hostile_relay.py) between the client and the stand-in server puts the client in
# each state: (1) a flood of zero-length frames while the front window is up, (2) a
# flood of the notices that go to the chat history (kinds 1 and 4) in the world, and
# while the client enters it, (3) a start-up call (MutualInitialize) that is never answered. In each, once the
# client's own lines say it is there and the flood has reached it, SIGTERM must end
# it within QUIT_BOUND_MS, and in (3) the start-up call is not sent again after it.
set -u
qvld=$1 server=$2 sampledata=$3
. "$(dirname "$0")/stand_in.sh"
relay_py="$(dirname "$0")/hostile_relay.py"
# The quit watcher acts within a quarter of a second; the rest is the way out, well
# under two seconds on a quiet machine (each run prints its figure). The bound leaves a
# slow, shared 2-core machine twice that; a client that ends only with the flood, or
# after its start-up call gives up, takes far longer.
QUIT_BOUND_MS=${QUIT_BOUND_MS:-4000}
work= server_pid= client_pid= relay_pid=
trap 'kill "$server_pid" "$relay_pid" 2>/dev/null; kill -KILL "$client_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_stand_in "$server" "$sampledata" "place 1010100001" || exit 1

fail=0
client_gone() { ! kill -0 "$client_pid" 2>/dev/null; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# start_relay NAME MODE [CUE] [CALLS...]: the relay in front of the server and an
# installation ($work/NAME) that points the client at it.
start_relay() {
  local name=$1; shift
  rm -f "$work/$name.relay"
  python3 "$relay_py" "$work/$name.relay" "$port" "$@" &
  relay_pid=$!
  wait_for "$work/$name.relay" '^relay listening on [0-9]*$' || { echo "FAIL the relay did not start"; return 1; }
  local relay_port
  relay_port=$(sed -n 's/^relay listening on \([0-9]*\)$/\1/p' "$work/$name.relay")
  "$sampledata" "$work/$name" --port "$relay_port" > /dev/null
}

# run_state NAME CLIENT-LINE RELAY-LINE [client arguments...]: starts the client in
# the relay's installation, waits for the client's line (if any), turns the relay
# hostile (NAME.cue) and waits for the relay's line, then sends
# SIGTERM and measures how long the client takes to end. Sets code and quit_ms.
run_state() {
  local name=$1 line=$2 relay_line=$3; shift 3
  state_ran "$name" "$line" "$relay_line" "$@" && return
  kill -KILL "$client_pid" 2>/dev/null; wait "$client_pid" 2>/dev/null; client_pid=
  kill "$relay_pid" 2>/dev/null; wait "$relay_pid" 2>/dev/null; relay_pid=
  return 1
}
state_ran() {
  local name=$1 line=$2 relay_line=$3; shift 3
  (cd "$work/$name" && exec env RHM_QUIT_AFTER_MS=120000 "$qvld" -nu -i player -psw secret "$@") \
    > "$work/$name.out" 2>&1 &
  client_pid=$!
  if [ -n "$line" ] && ! wait_for "$work/$name.out" "$line"; then
    echo "FAIL $name: the client never said \"$line\""; cat "$work/$name.out"; fail=1; return 1
  fi
  touch "$work/$name.cue"
  if ! wait_for "$work/$name.relay" "$relay_line"; then
    echo "FAIL $name: the relay never said \"$relay_line\""; fail=1; return 1
  fi
  if client_gone; then
    echo "FAIL $name: the client ended before the signal"; cat "$work/$name.out"; fail=1; return 1
  fi
  calls_before=$(grep -c '^client call 500001$' "$work/$name.relay")
  local start end
  start=$(now_ms)
  kill -TERM "$client_pid"
  # The bound is checked below; this only keeps a hung client from holding the run.
  for _ in $(seq 3000); do
    client_gone && break
    sleep 0.01
  done
  end=$(now_ms)
  if ! client_gone; then
    kill -KILL "$client_pid"
  fi
  wait "$client_pid"; code=$?
  client_pid=
  quit_ms=$((end - start))
  echo "$name: SIGTERM to exit $quit_ms ms, exit code $code"
  kill "$relay_pid" 2>/dev/null; wait "$relay_pid" 2>/dev/null; relay_pid=
}

expect_quick() { # name, wanted exit code
  if [ "$quit_ms" -gt "$QUIT_BOUND_MS" ] || [ "$code" -ne "$2" ]; then
    echo "FAIL $1: $quit_ms ms (at most $QUIT_BOUND_MS), exit $code (wanted $2)"; cat "$work/$1.out"; fail=1
  else
    echo "ok $1"
  fi
}

# (1) Zero-length frames while the front window waits for a place.
if start_relay front zero "$work/front.cue" && run_state front "the front window is shown" "^flooding$"; then
  expect_quick front 0
fi

# (2) History notices (InformNotice from "srv", kinds 1 and 4) once the avatar stands
# in the world, and (2b) the same flood from the log-on on, so that the first move
# into the world waits on calls that the flood holds back.
history_call() { # kind, text
  printf '20001:0300737276%02x000000%02x00' "$1" "${#2}"
  printf '%s' "$2" | od -An -tx1 | tr -d ' \n'
}
history_calls=("$(history_call 1 'Flood line')" "$(history_call 4 'Flood note')")
if start_relay history calls "$work/history.cue" "${history_calls[@]}" &&
   run_state history "the avatar stands at" "^flooding$" -auto -pt 0 -pc 1010100001; then
  expect_quick history 0
fi
if start_relay entry calls "$work/entry.cue" "${history_calls[@]}" &&
   run_state entry "logged on as player" "^flooding$" -auto -pt 0 -pc 1010100001; then
  expect_quick entry 0
fi

# (3) The start-up call is never answered.
if start_relay silent mute && run_state silent "" "^client call 500001$"; then
  expect_quick silent 1
  calls_after=$(grep -c '^client call 500001$' "$work/silent.relay")
  if [ "$calls_after" -ne "$calls_before" ]; then
    echo "FAIL silent: the start-up call was sent $((calls_after - calls_before)) more times after the signal"; fail=1
  else
    echo "ok silent: the start-up call was not sent again"
  fi
fi
exit $fail
