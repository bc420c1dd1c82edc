#!/usr/bin/env bash
# Starts the stand-in server on a free port, writes a sample installation for it, runs
# the client headless for a moment and checks that it logged on, ran its game loop and
# shut down in order. Then checks that a wrong password and a missing "-nu" are refused.
set -u
qvld=$1 server=$2 sampledata=$3
. "$(dirname "$0")/stand_in.sh"
work= server_pid=
trap 'kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_stand_in "$server" "$sampledata" "place 1010100001" || exit 1

fail=0
check() { # name, expected exit code, expected text, command...
  local name=$1 code=$2 text=$3; shift 3
  (cd "$work/inst" && "$@") > "$work/out.txt" 2>&1
  local got=$?
  if [ "$got" -ne "$code" ] || ! grep -q -- "$text" "$work/out.txt"; then
    echo "FAIL $name: exit $got (wanted $code), output:"; cat "$work/out.txt"; fail=1
  else
    echo "ok $name"
  fi
}
# For runs whose length is the machine's: runs the client until its output shows
# WAIT (at most 30 s), then ends it with SIGTERM as a desktop would; it must then
# leave with CODE and have printed TEXT.
check_until() { # name, expected exit code, text to wait for, expected text, command...
  local name=$1 code=$2 wait_for=$3 text=$4; shift 4
  : > "$work/out.txt"
  (cd "$work/inst" && exec "$@") > "$work/out.txt" 2>&1 &
  local pid=$! got
  said_or_gone() { grep -q -- "$wait_for" "$work/out.txt" || ! kill -0 "$pid" 2>/dev/null; }
  wait_until "$wait_bound" said_or_gone
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"; got=$?
  if [ "$got" -ne "$code" ] || ! grep -q -- "$text" "$work/out.txt"; then
    echo "FAIL $name: exit $got (wanted $code), output:"; cat "$work/out.txt"; fail=1
  else
    echo "ok $name"
  fi
}
check "logs on and runs the game loop" 0 "logged on as player" env RHM_QUIT_AFTER_MS=1500 "$qvld" -nu -i player -psw secret
grep -Eq "the game ended after [1-9][0-9]* frames" "$work/out.txt" || { echo "FAIL: no frames drawn"; cat "$work/out.txt"; fail=1; }
# After the log-on the front window holds the client until a place is picked; the
# main window follows the first move.
grep -q "the front window is shown" "$work/out.txt" || { echo "FAIL: no front window after log-on"; cat "$work/out.txt"; fail=1; }
# After log-on the front window asks for a place; a start warp goes straight in, and
# the main window comes up once the scene is loaded.
check_until "a start warp enters the world" 0 "the main window is shown" "logged on as player" "$qvld" -nu -i player -psw secret -auto -pt 0 -pc 1010100001
grep -q "the main window is shown" "$work/out.txt" || { echo "FAIL: no main window after the start warp"; cat "$work/out.txt"; fail=1; }
check "the password may come from the environment" 0 "logged on as player" env RHM_QUIT_AFTER_MS=200 RHM_PASSWORD=secret "$qvld" -nu -i player
check "or from an inherited descriptor" 0 "logged on as player" bash -c 'RHM_QUIT_AFTER_MS=200 exec "$0" -nu -i player -pswfd 3 3<<<secret' "$qvld"

# Other users read the arguments through the process list: while the client runs,
# neither password is there.
# The output of the run before is gone before this one starts: a "logged on" left in it
# would let the look below come before the client has hidden anything.
: > "$work/out.txt"
(cd "$work/inst" && RHM_QUIT_AFTER_MS=1000 exec "$qvld" -nu -i player -psw secret -rpsw roompw) > "$work/out.txt" 2>&1 &
client_pid=$!
wait_until "$wait_bound" grep -q "logged on" "$work/out.txt"
listing=$(tr '\0' ' ' < "/proc/$client_pid/cmdline")
wait "$client_pid"
case "$listing" in
  *secret*|*roompw*|"") echo "FAIL the process list shows: $listing"; fail=1 ;;
  *"-psw * -rpsw *"*) echo "ok the passwords are hidden" ;;
  *) echo "FAIL unexpected process list: $listing"; fail=1 ;;
esac
# The same user reads the environment the client started with: the password given
# there is gone from it once read.
: > "$work/out.txt"
(cd "$work/inst" && RHM_QUIT_AFTER_MS=1000 RHM_PASSWORD=secret exec "$qvld" -nu -i player) > "$work/out.txt" 2>&1 &
client_pid=$!
wait_until "$wait_bound" grep -q "logged on" "$work/out.txt"
started_with=$(tr '\0' '\n' < "/proc/$client_pid/environ")
wait "$client_pid"
if printf '%s\n' "$started_with" | grep -q "^RHM_PASSWORD=secret"; then
  echo "FAIL /proc/PID/environ shows the password"; fail=1
elif ! grep -q "logged on as player" "$work/out.txt"; then
  echo "FAIL the password from the environment did not log on"; cat "$work/out.txt"; fail=1
else
  echo "ok the environment block no longer shows the password"
fi
check "a wrong password is refused" 1 "Logon Error..." "$qvld" -nu -i player -psw wrong
check "a place type outside 0..4 stops before the game" 0 "the place type -pt 7 is not one of 0 to 4" "$qvld" -nu -i player -psw secret -auto -pt 7
# An installation whose files cannot be read ends with a message, never an abort.
"$sampledata" "$work/broken" --port "$port" > /dev/null || exit 1
rm -f "$work/broken/settings.reg" && mkdir "$work/broken/settings.reg"
check "settings that are a folder" 1 "not properly installed" bash -c 'cd ../broken && exec "$0" -nu -i player -psw secret' "$qvld"
mv "$work/inst/Interface/portal_list.yb" "$work/inst/Interface/portal_list.yb.keep" && mkdir "$work/inst/Interface/portal_list.yb"
check "a portal list that is a folder" 0 "logged on as player" env RHM_QUIT_AFTER_MS=200 "$qvld" -nu -i player -psw secret
rmdir "$work/inst/Interface/portal_list.yb" && mv "$work/inst/Interface/portal_list.yb.keep" "$work/inst/Interface/portal_list.yb"
# Without a display the client says so and ends, log-on values given or not; only
# RHM_HEADLESS runs it without one.
for words in "-nu -i player -psw secret" "-nu"; do
  check "no display ($words)" 1 "cannot open the display" env -u RHM_HEADLESS -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$qvld" $words
  grep -q "logged on" "$work/out.txt" && { echo "FAIL: logged on without a display"; fail=1; }
done
check "without -nu nothing connects" 1 "You can't launch qvld.exe directly." "$qvld" -i player -psw secret

# Exit code 2: the server goes away while the game runs.
: > "$work/out.txt"
(cd "$work/inst" && RHM_QUIT_AFTER_MS=20000 exec "$qvld" -nu -i player -psw secret) > "$work/out.txt" 2>&1 &
client_pid=$!
wait_until "$wait_bound" grep -q "logged on" "$work/out.txt"
kill "$server_pid"
wait "$client_pid"
got=$?
if [ "$got" -eq 2 ] && grep -q "connection to the server was lost" "$work/out.txt"; then
  echo "ok a lost connection ends with exit code 2"
else
  echo "FAIL lost connection: exit $got, output:"; cat "$work/out.txt"; fail=1
fi
exit $fail
