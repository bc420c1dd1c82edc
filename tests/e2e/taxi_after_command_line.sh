#!/usr/bin/env bash
# Travel and dialogs in the running client started on the command line (-auto -pt 0
# -pc 1010100001), as from the front window: the sample user in Town Square opens the
# world map with Ctrl+4 and with the bar's map button, and Escape closes it each time
# without asking whether to leave; the own profile (Alt+Return) likewise, and its
# close button, whose tool tip says what it does. Then "/taxi": to Harbour Flats, a
# building of private rooms, the entrance box shows its room list; to the Pier, the
# taxi takes the user there.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
start_sample_script "$server" "$sampledata" || exit 1
start_player_client -auto -pt 0 -pc 1010100001
asked_to_leave() { grep -aq "the exit question is shown" "$work/a.out"; }

if ! seen "the chat bar is shown\|game ended" || grep -q "game ended" "$work/a.out"; then
  bad "the client did not enter Town Square"; cat "$work/a.out"; exit 1
fi
close_tips "$work/a.out" "$work/a.in" || bad "the tips were not put away"

# The world map by its hot key, then by the bar's map button (186 into the menu panel
# at x 255): Escape closes it each time.
say "key 4 ctrl"
lines 1 "the world map is shown" || bad "Ctrl+4 did not show the map"
say "key Escape"
lines 1 "no world map is shown" || bad "Escape left the map opened by Ctrl+4"
say "click 456 20"
lines 2 "the world map is shown" || bad "the map button did not show the map"
say "key Escape"
lines 2 "no world map is shown" || bad "Escape left the map opened by its button"
asked_to_leave && bad "Escape with the map open asked whether to leave"

# The own profile by its hot key: Escape closes it, and so does its close button.
say "key Return alt"
lines 1 "the avatar profile box is shown" || bad "Alt+Return showed no profile"
say "key Escape"
lines 1 "no avatar profile box is shown" || bad "Escape left the profile box open"
asked_to_leave && bad "Escape with the profile open asked whether to leave"
say "key Return alt"
lines 2 "the avatar profile box is shown" || bad "the profile did not show again"
close=$(at "the avatar profile box is shown, its close button")
if [ -n "$close" ]; then
  # The pointer rests on the close button until its tool tip shows.
  set -- $close
  say "move $(($1 - 1)) $2" "move $close" "wait 100"
  keep profile-close-tip
  say "click $close"
fi
lines 2 "no avatar profile box is shown" || bad "the profile box's close button did not close it"

# The taxi to a building of private rooms: its entrance box lists the rooms.
say "text /taxi" "key Return"
wait_until "$wait_bound" on_page t0 || bad "/taxi did not open the town's page: $(travel)"
say "click $(travel_at 'Harbour Flats')" "click $(travel_at 'its move button')"
seen "the building entrance box shows building 1010100010 in mode 0 with 4 rooms (101 102 103 104)" ||
  bad "the taxi to Harbour Flats showed no room list"
keep flats-rooms
close=$(at "the building entrance box shows.*its close button")
[ -n "$close" ] && say "click $close"
lines 1 "no building entrance box is shown" || bad "the entrance box did not close"

# The taxi to the Pier takes the user there.
say "text /taxi" "key Return"
lines 2 "the travel box shows page t0 " || bad "/taxi did not open the town's page again: $(travel)"
say "click $(travel_at 'Pier')" "click $(travel_at 'its move button')"
seen "the avatar stands at 2988 -5340 " || bad "the taxi did not take the user to the Pier"
keep pier

leave_by_close_button || bad "the client did not end by its exit question"
# KEEP_FRAMES=DIR keeps the run's files there for a look.
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] || { echo "--- client"; tail -80 "$work/a.out"; }
exit $fail
