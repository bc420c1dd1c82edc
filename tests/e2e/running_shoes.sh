#!/usr/bin/env bash
# Running in the running client: a user in Town Square goes to a far point of the
# ground by a double right click, and walks only; then wears the sample's running shoes
# from the bag (a double click on their row), and a double right click back runs.
# The avatar's actions, which the client tells as they change, say which: 1 walking,
# 3 running.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
work= server_pid= client_pid=
trap 'kill "$client_pid" "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
# The sample dress file's men's running shoes (dress id 393965), in the bag.
shoes=393965
start_stand_in "$server" "$sampledata" "account a pw" "place 1010100001" "environment 1010100001 world=1" \
  "appearance a nick=Ann" "item a Clothing $shoes" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail=0
bad() { echo "FAIL $*"; fail=1; }
start_framed_client
say() { printf '%s\n' "$@" >> "$work/a.in"; }
frames=0
# journey: a double right click on the ground ahead of the avatar, then waits for it
# to stand again; prints the actions it went through.
journey() {
  local before from
  before=$(grep -ac "the avatar stands at" "$work/a.out")
  from=$(($(wc -l < "$work/a.out") + 1))
  say "rclick $1" "rclick $1"
  wait_until "$wait_bound" lines_at_least "$work/a.out" "the avatar stands at" $((before + 1)) ||
    { bad "the avatar did not arrive"; return; }
  tail -n +$from "$work/a.out" | sed -n "s/^qvld: the avatar's action is \([0-9]*\)$/\1/p" | sort -un | tr '\n' ' '
}
if ! entered_world "$work/a.out"; then
  bad "the client did not enter the world"; cat "$work/a.out"; exit 1
fi
close_tips "$work/a.out" "$work/a.in" || bad "the tips did not close"
# Far ahead on the plaza, in the upper middle of the view; the camera stays where it
# is, so the way back is the ground below the plaza's near edge.
ahead="400 150" back="400 450"
walked=$(journey "$ahead")
[ "$walked" = "0 1 " ] || bad "without the shoes the avatar went through the actions $walked, not standing and walking"
# The bag button of the bar (the menu panel from x 255, the bag 93 into it); the shoes'
# row is the list's first.
say "click 363 20"
seen "the inventory's page shows 1 items (Running shoes)" || bad "the bag does not show the running shoes"
keep_png bag || bad "no frame of the bag"
say "click 688 126" "click 688 126"
seen "the inventory's page shows 0 items ().*worn (1=Running shoes)" || bad "the running shoes were not put on"
say "click 363 20"
keep_png running-shoes-worn || bad "no frame with the shoes worn"
ran=$(journey "$back")
[ "$ran" = "0 1 3 " ] || bad "in the running shoes the avatar went through the actions $ran, not standing, walking and running"
keep_png after-the-run || bad "no frame after the run"
leave_game "$work/a.out" "$work/a.in" || bad "no exit question"
wait "$client_pid"; code=$?; client_pid=
[ $code -eq 0 ] || bad "the client ended with $code"
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] && echo "ok the running shoes run" || tail -60 "$work/a.out"
exit $fail
