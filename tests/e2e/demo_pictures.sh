#!/usr/bin/env bash
# The demo's virtual-display play, as run-demo does it without a display: the client
# against the stand-in server (with the sample's travel and room lines) on Xvfb,
# scripts/demo/drive-xvfb picking Town Square and Move with xdotool's pointer. Checks
# that every picture was saved, that the travel map is the front window's reviewed
# frame, that the Move entered Town Square (its reviewed frame), that each picture shows
# the box it names (the client's traces, which the driver reads), that the gate's travel
# box took the player home to the room, and that the client then ended with exit code
# 0 through the exit box.
set -u
qvld=$1 server=$2 sampledata=$3 compare=$4 reference=$5 world_reference=${6:-}
here="$(cd "$(dirname "$0")" && pwd)"
drive="$here/../../scripts/demo/drive-xvfb"
for tool in Xvfb xdotool xwd; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (scripts/setup installs it)"; exit 77; }
done
. "$here/stand_in.sh"
work= server_pid=
trap 'kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
# The sample's own server lines (its places, rooms and furniture) join the server's.
start_sample_stand_in "$server" "$sampledata" || exit 1
unset RHM_HEADLESS SDL_VIDEODRIVER

cd "$work/inst"
# The driver leaves through the exit box; the client's own end is a safety net that
# must outlast the pointer's steps on a busy machine.
RHM_DEMO_NO_PANEL=1 RHM_DEMO_CLIENT_OUT="$work/client.txt" RHM_QUIT_AFTER_MS=210000 RHM_GAME_TIME=07:00 "$here/../../scripts/with-xvfb" bash -c '
  "$0" -nu -i player -psw secret > "$1/client.txt" 2>&1 &
  client=$!
  "$2" "$1/pictures"
  wait "$client"
  echo "exit $?" >> "$1/client.txt"' "$qvld" "$work" "$drive" > "$work/drive.txt" 2>&1
fail=0
# The web board panel's pictures (11, 12) need the panel beside the client and a board
# server: the demo has them, this test not.
for p in 1-travel-map 2-zone 3-town 4-moving 5-world 6-taxi 7-gate-travel 8-room 9-inventory 10-phone 13-profile 14-leave; do
  [ -s "$work/pictures/$p.png" ] || { echo "FAIL: no picture $p"; fail=1; }
done
# The driver checks that each picture shows what it names (the client says so) and
# notes each one that does not.
if [ -s "$work/pictures/problems" ]; then
  echo "FAIL: pictures that do not show what they name:"; cat "$work/pictures/problems"; fail=1
fi
[ -e "$work/pictures/problems" ] || { echo "FAIL: the driver did not check its pictures"; fail=1; }
# The window shows the renderer's 16-bit frame widened as the frame tests widen it: the
# travel map is the front window's reviewed frame exactly.
if ! "$compare" "$work/pictures/1-travel-map.png" "$reference"; then
  echo "FAIL: the travel map is not the front window's frame"; fail=1
fi
grep -q "the avatar stands at" "$work/client.txt" || { echo "FAIL: the Move did not enter the world"; fail=1; }
grep -q "problem with server connection" "$work/client.txt" "$work/drive.txt" && { echo "FAIL: the Move lost the server"; fail=1; }
# The plaza from the start point at seven in the morning, the avatar standing in it
# (the driver has closed the tips a new user gets); 8 per channel and 2 % of the pixels
# for the follow camera settling a fraction of a unit apart (the far tiles' edges move
# by a pixel and shade a little differently) and the board's notice line.
if [ -n "$world_reference" ] && ! "$compare" "$work/pictures/5-world.png" "$world_reference" 8 0.02; then
  echo "FAIL: the world after the Move is not Town Square's reviewed frame"; fail=1
fi
# Then home through the square's gate and the travel box: the player's room (world
# 10001) is entered and its own bar shows. Its picture has the other resident and the
# room's merchants moving about, so it is kept for a look, not compared.
grep -q "room type = 10001" "$work/client.txt" || { echo "FAIL: the travel box's My home did not reach the room"; fail=1; }
grep -q "the bar's room-light button" "$work/client.txt" || { echo "FAIL: the room's bar was not shown"; fail=1; }
grep -q "exit 0" "$work/client.txt" || { echo "FAIL: the client did not end with 0"; fail=1; }
grep -q "the user leaves the game" "$work/client.txt" || { echo "FAIL: the client did not leave through the exit box"; fail=1; }
# KEEP_PICTURES=DIR keeps the run's pictures and outputs there for a look.
[ -n "${KEEP_PICTURES:-}" ] && cp -r "$work/pictures" "$work/client.txt" "$work/drive.txt" "$KEEP_PICTURES"/
[ "$fail" = 0 ] && echo "ok the demo's pictures" || { cat "$work/drive.txt" "$work/client.txt"; }
exit $fail
