#!/usr/bin/env bash
# Furniture dropped where the room has no floor stays where its owner can reach it, in
# the running client: the sample user, in their own furnished room, puts the sofa into
# the bag, drags it out onto the window wall (through the window the pointer finds the
# ground outside), and drags it from the floor past the other wall. Each time the sofa
# stands inside the room, as the server keeps it, with no refusal shown, and can be
# picked up again. Last the lamp goes past the wall, as near to it as its box allows.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
command -v sqlite3 > /dev/null || { echo "SKIP: sqlite3 is not installed"; exit 77; }
. "$here/stand_in.sh"
work= server_pid= client_pid=
trap 'kill "$client_pid" "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_sample_stand_in "$server" "$sampledata" "state @work@/state.db" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail=0
bad() { echo "FAIL: $*"; fail=1; }
say() { printf '%s\n' "$@" >> "$work/a.in"; }
# Where the server keeps the sofa standing in the room (nothing while it is in the bag).
row_of() {
  state_query "SELECT f.x, f.y FROM furnishings f JOIN objects o ON o.id = f.object
    WHERE f.type = $1 AND o.place = '1010110001'"
}
sofa_row() { row_of $((0xC0000)); }
lamp_row() { row_of $((0xC0003)); }
# The room's walls stand from 0 to 512 eastwards and from 0 to -512 southwards.
inside() { # [row]: the sofa's unless given
  local x y
  IFS='|' read -r x y <<< "${1:-$(sofa_row)}"
  [ -n "$x" ] && python3 -c "import sys; x, y = float(sys.argv[1]), float(sys.argv[2]); sys.exit(0 if 0 < x < 512 and -512 < y < 0 else 1)" "$x" "$y"
}
# Whether the server's sofa or the sofa on the screen has left the place given.
sofa_left() { [ "$(sofa_row)" != "$1" ]; }
shown_elsewhere() { [ "$(at "the furniture Sofa")" != "$1" ]; }
refused() { grep -aq "Some Problem in Place Object" "$work/a.out"; }
# drag_to FROM_X FROM_Y TO_X TO_Y: a left-button drag in small steps.
drag_to() { say "mousedown $1 $2" "move $(($1 + 6)) $(($2 + 4))" "move $(((($1 + $3)) / 2)) $(((($2 + $4)) / 2))" "move $3 $4" "mouseup $3 $4"; }

start_player_client -auto -pt 1 -pc 1010110001
if ! seen "the chat bar is shown\|game ended" || grep -q "game ended" "$work/a.out"; then
  bad "the client did not enter the room"; cat "$work/a.out"; exit 1
fi
close_tips "$work/a.out" "$work/a.in" || bad "the tips were not put away"
seen "the furniture Sofa at" || { bad "the sofa is not on the screen"; cat "$work/a.out"; exit 1; }
keep room

# Into the bag by the bar's bag button, then out of the bag onto the window wall.
first=$(at "the furniture Sofa")
set -- $first
drag_to "$1" "$2" 363 20
say "click 363 20"
seen "the inventory's page shows 4 items (Green hat Dark gloves Tarot card Sofa)" || bad "the sofa did not come into the bag"
row=$(at "the inventory's page shows 4 items (Green hat Dark gloves Tarot card Sofa).*its first row")
set -- $row
drag_to "$1" $(($2 + 36)) 60 300
seen "the inventory's page shows 3 items (Green hat Dark gloves Tarot card)" || bad "the sofa did not leave the bag"
wait_until "$wait_bound" inside || bad "the sofa dropped on the wall stands at $(sofa_row), outside the room"
refused && bad "the drop on the wall was refused"
keep on-the-wall

# From the floor past the wall, low on the left where the pointer finds the ground
# outside: the sofa moves, and stays inside.
wait_until "$wait_bound" shown_elsewhere "$first" || bad "the sofa on the wall is not where it can be picked"
before=$(sofa_row)
set -- $(at "the furniture Sofa")
drag_to "$1" "$2" 40 470
wait_until "$wait_bound" sofa_left "$before" || bad "the sofa dragged past the wall did not move from $before"
inside || bad "the sofa dragged past the wall stands at $(sofa_row), outside the room"
refused && bad "the drag past the wall was refused"
keep past-the-wall

# Still pickable: back into the bag it goes.
wait_until "$wait_bound" shown_elsewhere "$1 $2" || bad "the sofa past the wall is not where it can be picked"
set -- $(at "the furniture Sofa")
drag_to "$1" "$2" 363 20
seen "the inventory's page shows 4 items (Green hat Dark gloves Tarot card Sofa)" || bad "the sofa could not be picked up again"

# A small piece goes as close to the wall as its own box allows, and the server takes
# it there too.
before=$(lamp_row)
set -- $(at "the furniture Standing lamp")
drag_to "$1" "$2" 40 470
lamp_left() { [ "$(lamp_row)" != "$before" ]; }
wait_until "$wait_bound" lamp_left || bad "the lamp dragged past the wall did not move from $before"
inside "$(lamp_row)" || bad "the lamp dragged past the wall stands at $(lamp_row), outside the room"
refused && bad "the lamp's drag past the wall was refused"
keep lamp-at-the-wall

leave_game "$work/a.out" "$work/a.in" || { bad "no exit question"; kill "$client_pid"; }
wait "$client_pid"; code=$?; client_pid=
[ $code -eq 0 ] || bad "the client ended with $code"
# KEEP_FRAMES=DIR keeps the run's files there for a look.
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] || { echo "--- client"; tail -60 "$work/a.out"; }
exit $fail
