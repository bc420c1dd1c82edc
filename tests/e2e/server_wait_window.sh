#!/usr/bin/env bash
# A server that does not answer, met in a real window under Xvfb: the client says in
# a window what it waits for, and Escape typed there (XTEST through xdotool) ends the
# wait and the client at once, with no failure box after it; so does a close of the
# game window (close_window.py sends what its close box would). (1) The start-up call is
# never answered (a relay, hostile_relay.py, passes the connect handshake only). (2) The
# travel box of the first window asks the server for the player's room and gets no
# answer. (3) That call again, with a short reply wait: the box after it says in words
# that the server does not answer. (4) A stream that stops inside a frame as the first
# window opens ends the session with a box that says so. With RHM_WAIT_PICTURES naming a folder, the screen is saved there while each
# wait shows and after the Escape.
set -u
qvld=$1 server=$2 sampledata=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/stand_in.sh"
work= server_pid=
trap 'kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_stand_in "$server" "$sampledata" "on 10021 noanswer" || exit 1
unset RHM_HEADLESS SDL_VIDEODRIVER
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

cat > "$work/session.sh" <<'SESSION'
# Runs inside the X server. $1 the client, $2 the work folder, $3 stand_in.sh, $4 the
# server's port, $5 the relay, $6 the sample writer, $7 the pictures folder or "",
# $8 the window closer.
qvld=$1 work=$2 port=$4 relay_py=$5 sampledata=$6 pictures=$7 close_py=$8
. "$3"
fail=0
snap() { # name
  [ -n "$pictures" ] || return 0
  mkdir -p "$pictures"
  import -window root "$pictures/$1.png" 2>/dev/null || xwd -root -silent > "$pictures/$1.xwd"
}
# run NAME INSTALLATION WAIT-TEXT EXIT-CODE END [client arguments...]: END is "Escape"
# (typed) or "close" (the game window's close, as its close box sends it).
run() {
  local name=$1 inst=$2 text=$3 wanted=$4 end=$5; shift 5
  local out="$work/$name.out"
  (cd "$inst" && exec env RHM_QUIT_AFTER_MS=600000 "$qvld" -nu -i player -psw secret "$@") > "$out" 2>&1 &
  local pid=$!
  if ! wait_for "$out" "waiting for the server: $text"; then
    echo "FAIL $name: the client never said it waits: $text"; cat "$out"; kill "$pid"; wait "$pid"; fail=1; return
  fi
  local windows
  windows=$(xdotool search --sync --onlyvisible --pid "$pid" | wc -l)
  [ "$windows" -ge 1 ] || { echo "FAIL $name: no window of the client shows"; fail=1; }
  sleep 1.5
  snap "$name-waiting"
  if [ "$end" = close ]; then
    local game
    game=$(xdotool search --onlyvisible --pid "$pid" --name "ZI Didir" | head -n 1)
    python3 "$close_py" "$game"
  else
    xdotool key Escape
  fi
  gone() { ! kill -0 "$pid" 2>/dev/null; }
  if ! wait_until 30 gone; then
    echo "FAIL $name: still running after $end"; kill "$pid"; wait "$pid"; fail=1; return
  fi
  wait "$pid"; local code=$?
  snap "$name-after-escape"
  if [ "$code" -ne "$wanted" ] || ! grep -q "the user ended the wait for the server" "$out"; then
    echo "FAIL $name: exit $code (wanted $wanted)"; cat "$out"; fail=1; return
  fi
  # Nothing was told after the user's own end: no failure box was opened.
  if grep -q "a box shows" "$out"; then
    echo "FAIL $name: a failure was told after $end"; cat "$out"; fail=1; return
  fi
  echo "ok $name: the window said \"$text\"; $end ended the client (exit $code)"
}

python3 "$relay_py" "$work/mute.relay" "$port" mute &
relay_pid=$!
if wait_for "$work/mute.relay" '^relay listening on [0-9]*$'; then
  relay_port=$(sed -n 's/^relay listening on \([0-9]*\)$/\1/p' "$work/mute.relay")
  "$sampledata" "$work/mute" --port "$relay_port" > /dev/null
  run start-up "$work/mute" "Connecting.." 1 Escape
else
  echo "FAIL the relay did not start"; fail=1
fi
kill "$relay_pid" 2>/dev/null; wait "$relay_pid" 2>/dev/null
run first-window "$work/inst" "Waiting for the server's answer" 0 Escape
run first-window-close "$work/inst" "Waiting for the server's answer" 0 close

# (3) The same call, with a reply wait of 3 s: once it has passed, the box says in words
# that the server does not answer, Enter answers it, and the client goes on until told
# to end.
printf '"ReplyTimeOut"=dword:00000bb8\n' >> "$work/inst/settings.reg"
out="$work/unanswered.out"
(cd "$work/inst" && exec env RHM_QUIT_AFTER_MS=600000 "$qvld" -nu -i player -psw secret) > "$out" 2>&1 &
pid=$!
if wait_for "$out" "a box shows \[Message...\] The server does not answer."; then
  sleep 1
  snap unanswered-box
  if grep -q "error =" "$out"; then echo "FAIL unanswered: the call was named"; cat "$out"; fail=1; fi
  xdotool key Return
  sleep 1
  kill -0 "$pid" 2>/dev/null || { echo "FAIL unanswered: the client ended with the box"; cat "$out"; fail=1; }
  snap unanswered-after-enter
  echo "ok unanswered: the box said the server does not answer"
else
  echo "FAIL unanswered: no box in words"; cat "$out"; fail=1
fi
kill "$pid" 2>/dev/null; wait "$pid"

# (4) As the first window opens, the stream stops in the middle of a frame: once the
# reply wait has passed the session ends, and the one box says why (the first
# window's call, ended with the connection, names nothing).
python3 "$relay_py" "$work/stall.relay" "$port" stall "$work/stall.cue" &
relay_pid=$!
if wait_for "$work/stall.relay" '^relay listening on [0-9]*$'; then
  relay_port=$(sed -n 's/^relay listening on \([0-9]*\)$/\1/p' "$work/stall.relay")
  "$sampledata" "$work/stall" --port "$relay_port" > /dev/null
  printf '"ReplyTimeOut"=dword:00000bb8\n' >> "$work/stall/settings.reg"
  out="$work/stalled.out"
  (cd "$work/stall" && exec env RHM_QUIT_AFTER_MS=600000 "$qvld" -nu -i player -psw secret) > "$out" 2>&1 &
  pid=$!
  # Cued before the first window's call; on a busy machine the half frame may still be
  # that call's answer, whose wait then ends first and says the server does not answer:
  # once that box is answered, the stall's end follows with its own box.
  stall_told() { grep -q "^The server stopped sending in the middle of a message.$" "$out"; }
  told_either() { stall_told || grep -q "a box shows \[Message...\] The server does not answer." "$out"; }
  if wait_for "$out" "logged on as player" && touch "$work/stall.cue" && wait_until "$wait_bound" told_either &&
     { stall_told || { sleep 1; xdotool key Return; wait_until "$wait_bound" stall_told; }; }; then
    sleep 1
    snap stalled-box
    if grep -q "error =" "$out"; then echo "FAIL stalled: the call was named"; cat "$out"; fail=1; fi
    xdotool key Return
    gone() { ! kill -0 "$pid" 2>/dev/null; }
    wait_until 30 gone || kill "$pid"
    wait "$pid"; code=$?
    [ "$code" -eq 2 ] && echo "ok stalled: the box said why the session ended (exit $code)" ||
      { echo "FAIL stalled: exit $code (wanted 2)"; cat "$out"; fail=1; }
  else
    echo "FAIL stalled: no box saying why"; cat "$out"; kill "$pid"; wait "$pid"; fail=1
  fi
else
  echo "FAIL the stalling relay did not start"; fail=1
fi
kill "$relay_pid" 2>/dev/null; wait "$relay_pid" 2>/dev/null
exit $fail
SESSION
"$here/../../scripts/with-xvfb" bash "$work/session.sh" "$qvld" "$work" "$here/stand_in.sh" "$port" \
  "$here/hostile_relay.py" "$sampledata" "${RHM_WAIT_PICTURES:-}" "$here/close_window.py" > "$work/session.txt" 2>&1
got=$?
cat "$work/session.txt"
exit $got
