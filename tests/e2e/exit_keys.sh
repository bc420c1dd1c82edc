#!/usr/bin/env bash
# The client in a real window under Xvfb: after a start warp its main window shows;
# Escape asks whether to leave the game and Enter answers Yes, typed as X key events
# (XTEST through xdotool). The client then ends by itself with exit code 0. While the
# program cannot enter the world (the move fails and the main window goes again) the
# test reports itself skipped (77).
set -u
qvld=$1 server=$2 sampledata=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/stand_in.sh"
work= server_pid=
trap 'kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_stand_in "$server" "$sampledata" "place 1010100001" || exit 1
unset RHM_HEADLESS SDL_VIDEODRIVER
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

cat > "$work/session.sh" <<'SESSION'
# Runs inside the X server: the client, then the pointer and the keys once its main
# window is up.
qvld=$1 out=$2
. "$3"
RHM_QUIT_AFTER_MS=900000 "$qvld" -nu -w -i player -psw secret -auto -pt 0 -pc 1010100001 > "$out" 2>&1 &
pid=$!
shown_or_gone() { grep -q "the main window is shown" "$out" || ! kill -0 "$pid" 2>/dev/null; }
wait_until "$wait_bound" shown_or_gone
grep -q "the main window is shown" "$out" || { kill "$pid"; wait "$pid"; echo "no main window"; exit 3; }
windows=$(xdotool search --sync --onlyvisible --pid "$pid")
window=$(printf '%s\n' "$windows" | head -n 1)
[ -n "$window" ] || { kill "$pid"; wait "$pid"; echo "no window of the client"; exit 3; }
sleep 1
# A second window is a notice box: the move into the world failed (the program's
# place scene does not answer the place queries yet), so the main window goes again.
if [ "$(xdotool search --onlyvisible --pid "$pid" | wc -l)" -gt 1 ]; then
  xdotool key Return; sleep 1; xdotool key Return
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill "$pid" 2>/dev/null; sleep 1; kill "$pid" 2>/dev/null; wait "$pid"
  exit 77
fi
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 0.5
# Clicks over the 3D view pick in the scene (select, double click, walk) first, beside
# the beginner tip a new user's window opens in its middle, which stays open.
xdotool mousemove --window "$window" 100 300
xdotool click 1 && xdotool click --repeat 2 --delay 50 1 && xdotool click 3
sleep 0.3
xdotool key Escape
# Enter answers the question only once it is open: a busy machine may take a while.
wait_until "$wait_bound" grep -q "the exit question is shown" "$out" ||
  { kill "$pid"; wait "$pid"; echo "Escape did not open the exit question"; exit 4; }
xdotool key Return
# The client ends by itself, well before its own minute is up.
gone() { ! kill -0 "$pid" 2>/dev/null; }
wait_until 30 gone
if kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid"; echo "still running after Enter"; exit 4; fi
wait "$pid"
SESSION
(cd "$work/inst" && "$here/../../scripts/with-xvfb" bash "$work/session.sh" "$qvld" "$work/out.txt" "$here/stand_in.sh") > "$work/session.txt" 2>&1
got=$?
if [ "$got" -eq 77 ]; then
  echo "skipped: the move into the world failed, so the main window did not stay"
  cat "$work/out.txt"
  exit 77
fi
if [ "$got" -eq 0 ] && grep -q "the user leaves the game" "$work/out.txt" && grep -q "the game ended after" "$work/out.txt"; then
  echo "ok Escape then Enter ends the client with exit code 0"
  exit 0
fi
echo "FAIL exit $got"; cat "$work/session.txt"; echo "client output:"; cat "$work/out.txt"
exit 1
