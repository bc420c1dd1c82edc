#!/usr/bin/env bash
# A drag ends its preview however it ends, in the running client: the sample user, in
# their own furnished room, drags the sofa from the floor onto the bar's bag button
# (the server takes it into the bag), opens the bag and drags the sofa back onto the
# floor (the server places it again). While the sofa is dragged over the view a copy
# of it follows the pointer; once it is dropped none does, wherever the pointer goes,
# as the client reports and a frame shows. A drag over the view that the right button
# cancels ends its preview too.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
start_sample_script "$server" "$sampledata" || exit 1
start_player_client -auto -pt 1 -pc 1010110001
# The client's latest word on a dragged item's copy under the pointer.
preview() { grep -a "dragged .* is drawn under the pointer\|no dragged item is drawn" "$work/a.out" | tail -1; }
no_preview() { preview | grep -q "no dragged item is drawn"; }
# drawn N: the client has said N times that the sofa's copy follows the pointer.
drawn() { wait_until "$wait_bound" lines_at_least "$work/a.out" "the dragged Sofa is drawn under the pointer" "$1"; }

if ! seen "the chat bar is shown\|game ended" || grep -q "game ended" "$work/a.out"; then
  bad "the client did not enter the room"; cat "$work/a.out"; exit 1
fi
close_tips "$work/a.out" "$work/a.in" || bad "the tips were not put away"
seen "the furniture Sofa at" || { bad "the sofa is not on the screen"; cat "$work/a.out"; exit 1; }
sofa=$(at "the furniture Sofa")

# The sofa over the floor, then onto the bag button (the menu panel from x 255, the
# bag 93 into it): while over the floor its copy follows the pointer.
set -- $sofa
say "mousedown $sofa" "move $(($1 + 6)) $(($2 + 4))" "move 420 420"
drawn 1 || bad "no copy of the sofa followed the pointer over the floor"
say "move 363 20" "mouseup 363 20"
wait_until "$wait_bound" no_preview || bad "the sofa's copy stayed after the sofa went into the bag"

# The bag shows the sofa; back onto the floor it goes.
say "click 363 20"
# The player also holds the shops' hat and gloves and a tarot card, listed before it,
# three rows of 36 pixels a line: the sofa is the first of the second line.
seen "the inventory's page shows 4 items (Green hat Dark gloves Tarot card Sofa)" || bad "the sofa did not come into the bag"
row=$(at "the inventory's page shows 4 items (Green hat Dark gloves Tarot card Sofa).*its first row")
[ -n "$row" ] && { set -- $row; row="$1 $(($2 + 36))"; set -- $row; say "mousedown $row" "move $(($1 + 6)) $(($2 + 4))" "move 420 420"; }
drawn 2 || bad "no copy of the sofa followed the pointer out of the bag"
# Onto the free floor in front, clear of Anna and the merchants.
say "move 520 470" "mouseup 520 470"
seen "the inventory's page shows 3 items (Green hat Dark gloves Tarot card)" || bad "the sofa did not leave the bag"
wait_until "$wait_bound" no_preview || bad "a second sofa still follows the pointer after the drop"
# Wherever the pointer goes now, nothing follows it.
say "move 200 450" "move 240 470"
keep after-drop
no_preview || bad "after the drop the client draws: $(preview)"

# A drag over the floor that the right button cancels: the sofa stays and its copy goes.
wait_until "$wait_bound" lines_at_least "$work/a.out" "the furniture Sofa at" 2 || bad "the sofa is not back on the floor"
sofa=$(at "the furniture Sofa")
set -- $sofa
say "mousedown $sofa" "move $(($1 + 6)) $(($2 + 4))" "move 300 420"
drawn 3 || bad "the last drag drew no copy"
say "rclick 300 420" "mouseup 300 420"
wait_until "$wait_bound" no_preview || bad "the cancelled drag left its copy under the pointer"
keep after-cancel

leave_game "$work/a.out" "$work/a.in" || { bad "no exit question"; kill "$client_pid"; }
wait "$client_pid"; code=$?; client_pid=
[ $code -eq 0 ] || bad "the client ended with $code"
# KEEP_FRAMES=DIR keeps the run's files there for a look.
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] || { echo "--- client"; tail -60 "$work/a.out"; }
exit $fail
