#!/usr/bin/env bash
# The way out of the sample room, in the running client started on the command line:
# the sample user enters their room by the start warp and finds Anna there. A double
# click on her opens her profile box, which its close button closes. The room's door (a double
# click on its arch) opens the travel box on the flats' own page, with Town Square on
# it and the mark of where the user is; Zoom out goes up to the zone's page, from which Harbour Town's page is reached,
# with its own mark at Town Square's bus stop.
# The bus refuses to go to a building there ("The bus does not stop at buildings."), as
# it does after a start from the front window. Then the door again, Town Square and
# Move: the user walks out of the room into Town Square, where the bar shows the map
# button instead of the room light, Ctrl+4 shows the world map and Alt+Return the
# user's own profile.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
start_sample_script "$server" "$sampledata" || exit 1
start_player_client -auto -pt 1 -pc 1010110001

if ! seen "the chat bar is shown\|game ended" || grep -q "game ended" "$work/a.out"; then
  bad "the client did not enter the room"; cat "$work/a.out"; exit 1
fi
close_tips "$work/a.out" "$work/a.in" || bad "the tips were not put away"

# Anna's profile, shown by a double click on her, closes by its close button.
seen "anna's avatar shows at" || bad "Anna is not in sight"
anna=$(at "anna's avatar shows")
say "click $anna" "click $anna"
lines 1 "the avatar profile box is shown" || bad "a double click on Anna showed no profile"
keep profile
close=$(at "the avatar profile box is shown, its close button")
[ -n "$close" ] && say "click $close"
lines 1 "no avatar profile box is shown" || bad "the profile box's close button did not close it"

# The door, a double click on its arch: the flats' page, with Town Square and the way up.
seen 'the portal ".*" at' || { bad "the room's door is not on the screen"; cat "$work/a.out"; exit 1; }
door=$(grep -a 'the portal ".*" at [0-9]*,[0-9]*' "$work/a.out" | tail -1 | sed -n 's/.* at \([0-9]*\),\([0-9]*\)$/\1 \2/p')
say "click $door" "click $door"
wait_until "$wait_bound" on_page t10001 || bad "the door did not open the flats' page: $(travel)"
travel | grep -q '"Green Zone / Harbour Flats"' || bad "the flats' page has another title: $(travel)"
[ -n "$(travel_at 'Town Square')" ] || bad "the flats' page shows no Town Square"
[ -n "$(travel_at 'You are here')" ] || bad "the flats' page does not mark where the user is"
keep flats-page
say "click $(travel_at 'its zoom out button')"
wait_until "$wait_bound" on_page z0 || bad "Zoom out did not go up to the zone's page: $(travel)"
keep zone-page
# Harbour Town's page by its button and Move, then the bus to a building.
say "click $(travel_at 'Harbour Town')" "click $(travel_at 'its move button')"
wait_until "$wait_bound" on_page t0 || bad "Harbour Town's page did not open: $(travel)"
[ -n "$(travel_at 'You are here')" ] || bad "Harbour Town's page does not mark where the user is"
say "click $(travel_at 'Guild Hall')" "click $(travel_at 'its move button')"
seen 'a message box says "The bus does not stop at buildings."' || bad "the bus went to a building without a word"
keep bus-refuses
ok=$(at 'a message box says "The bus does not stop at buildings.", its first button')
[ -n "$ok" ] && say "click $ok"
say "click $(travel_at 'its close button')"
lines 1 "no travel box is shown" || bad "the travel box did not close"

# Out of the room: the door, Town Square, Move.
maps=$(count "the bar's map button at")
say "click $door" "click $door"
wait_until "$wait_bound" on_page t10001 || bad "the door did not open the flats' page again: $(travel)"
say "click $(travel_at 'Town Square')" "click $(travel_at 'its move button')"
seen "the avatar stands at 4096 -3750 " || bad "the user did not come out into Town Square"
keep town-square

# Outdoors the bar has the map button again and no room light, and the keys answer:
# Ctrl+4 shows the world map, Alt+Return the user's own profile.
lines $((maps + 1)) "the bar's map button at" || bad "the map button did not come back outdoors"
lines 1 "no room-light button is on the bar" || bad "the room-light button stayed on the bar outdoors"
say "key 4 ctrl"
lines 1 "the world map is shown" || bad "Ctrl+4 did not show the world map outdoors"
say "key 4 ctrl"
lines 1 "no world map is shown" || bad "Ctrl+4 did not put the world map away"
say "key Return alt"
lines 2 "the avatar profile box is shown" || bad "Alt+Return did not show the own profile outdoors"
keep own-profile
close=$(at "the avatar profile box is shown, its close button")
[ -n "$close" ] && say "click $close"
lines 2 "no avatar profile box is shown" || bad "the own profile box did not close"

leave_by_close_button || bad "the client did not end by its exit question"
# KEEP_FRAMES=DIR keeps the run's files there for a look.
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] || { echo "--- client"; tail -80 "$work/a.out"; }
exit $fail
