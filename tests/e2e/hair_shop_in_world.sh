#!/usr/bin/env bash
# The hair shop in the running client: the sample player is taken to the arcade's hair
# shop, right double-clicks its styling chair, walks there, sits down and the hair
# shop's window opens with the styles for the player's body (the two men's styles).
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/stand_in.sh"
work= server_pid= client_pid=
start_sample_stand_in "$server" "$sampledata" || exit 1
trap 'kill "$client_pid" "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
seen() { wait_until "$wait_bound" grep -aq -- "$1" "$work/a.out"; }

: > "$work/a.in"
(cd "$work/inst" && RHM_INPUT_SCRIPT="$work/a.in" RHM_QUIT_AFTER_MS=900000 \
  RHM_GAME_TIME=07:00 exec "$qvld" -nu -i player -psw secret -auto -pt 2 -pc 1010120003) > "$work/a.out" 2>&1 &
client_pid=$!
entered_world "$work/a.out" || { echo "FAIL: the client did not enter the hair shop"; cat "$work/a.out"; exit 1; }
close_tips "$work/a.out" "$work/a.in" || { echo "FAIL: the tips were not put away"; exit 1; }
seen "the seat Styling chair at" || { echo "FAIL: the styling chair is not on the screen"; cat "$work/a.out"; exit 1; }
for try in 1 2 3; do
  xy=$(grep -a "the seat Styling chair at" "$work/a.out" | tail -1 | sed -n 's/.*the seat Styling chair at \([0-9]*\),\([0-9]*\).*/\1 \2/p')
  printf 'rclick %s\nrclick %s\n' "$xy" "$xy" >> "$work/a.in"
  wait_until 20 grep -aq "the hair shop shows" "$work/a.out" && break
done
fail=0
seen "the avatar's action is 4" || { echo "FAIL: the avatar did not sit down"; fail=1; }
seen "the hair shop shows 2 styles (Spiky hair at [0-9,]*, Short hair at" ||
  { echo "FAIL: no hair shop with the men's styles"; fail=1; }
[ $fail -eq 0 ] && echo "ok the styling chair opens the hair shop"
[ $fail -eq 0 ] || { echo "--- a"; cat "$work/a.out"; }
kill "$client_pid" 2>/dev/null
wait "$client_pid" 2>/dev/null
client_pid=
exit $fail
