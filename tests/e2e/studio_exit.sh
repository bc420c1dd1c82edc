#!/usr/bin/env bash
# The Studio's exit in the running client. The sample user enters the Studio by the
# start warp, under the bus stop's arch in the room's far corner. The exit stands along
# the west wall, more than 400 units away: from there a double click on it is out of
# reach and does nothing, nor says the move failed. The user walks up to it (a right
# click on the floor before it), double-clicks it and comes out of the building, in
# front of Harbour Flats' gate in Town Square. There the bar shows the map button and
# no room light, Ctrl+4 shows the world map and Alt+Return the user's own profile; then
# the taxi to the Pier, where the bar and the keys still answer.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
start_sample_script "$server" "$sampledata" || exit 1
start_player_client -auto -pt 1 -pc 1010110004
exit_at() { at 'the portal "Exit"'; }
failed='a message box says "The move failed."'

if ! seen "the chat bar is shown\|game ended" || grep -q "game ended" "$work/a.out"; then
  bad "the client did not enter the Studio"; cat "$work/a.out"; exit 1
fi
close_tips "$work/a.out" "$work/a.in" || bad "the tips were not put away"
seen 'the portal "Exit" at' || { bad "the Studio's exit is not on the screen"; cat "$work/a.out"; exit 1; }
stopped_at "$work/a.out" 1 > /dev/null || bad "the user did not stand in the Studio"
keep arrival

# Out of reach: nothing happens, and no box says the move failed.
set -- $(exit_at)
say "click $1 $2" "click $1 $2"
say "wait 60"
keep exit-out-of-reach
[ "$(count 'the avatar stands at')" -eq 1 ] || bad "the user moved on a double click on the exit out of reach"
grep -aq -- "$failed" "$work/a.out" && bad "the exit out of reach said the move failed"

# Up to the exit, then the exit: a right click on the floor left of the present box, some
# 250 units from the exit.
say "rclick 208 450"
stopped_at "$work/a.out" 2 > /dev/null || bad "the user did not walk up to the exit"
maps=$(count "the bar's map button at")
set -- $(exit_at)
say "click $1 $2" "click $1 $2"
# On from the gate (4364, -3838, turned 1.0397 to the house): 100 units along its heading.
seen "the avatar stands at 441[0-9] -375[0-9] " || bad "the exit did not lead out in front of the building: $(grep -a 'the avatar stands at' "$work/a.out" | tail -1)"
grep -aq -- "$failed" "$work/a.out" && bad "the exit said the move failed"
keep in-front-of-the-flats

# Outdoors: the bar and the keys.
lines $((maps + 1)) "the bar's map button at" || bad "the map button did not come back outdoors"
lines 1 "no room-light button is on the bar" || bad "the room-light button stayed on the bar outdoors"
say "key 4 ctrl"
lines 1 "the world map is shown" || bad "Ctrl+4 did not show the world map in front of the building"
say "key 4 ctrl"
lines 1 "no world map is shown" || bad "Ctrl+4 did not put the world map away"
say "key Return alt"
lines 1 "the avatar profile box is shown" || bad "Alt+Return did not show the own profile in front of the building"
close=$(at "the avatar profile box is shown, its close button")
[ -n "$close" ] && say "click $close"
lines 1 "no avatar profile box is shown" || bad "the own profile box did not close"

# On by taxi to the Pier, called in the chat line (a click on it gives it the keyboard).
say "click $(at 'its line')" "text /taxi" "key Return"
wait_until "$wait_bound" on_page t0 || bad "/taxi did not open the town's page: $(travel)"
say "click $(travel_at 'Pier')" "click $(travel_at 'its move button')"
seen "the avatar stands at 2988 -5340 " || bad "the taxi did not take the user to the Pier"
say "key 4 ctrl"
lines 2 "the world map is shown" || bad "Ctrl+4 did not show the world map at the Pier"
keep pier-map
say "key 4 ctrl"
lines 2 "no world map is shown" || bad "Ctrl+4 did not put the world map away at the Pier"
say "key Return alt"
lines 2 "the avatar profile box is shown" || bad "Alt+Return did not show the own profile at the Pier"

leave_by_close_button || bad "the client did not end by its exit question"
# KEEP_FRAMES=DIR keeps the run's files there for a look.
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] || { echo "--- client"; tail -80 "$work/a.out"; }
exit $fail
