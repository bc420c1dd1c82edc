#!/usr/bin/env bash
# The wardrobe of the sample studio in the running client, against the stand-in server
# with the sample's lines: the sample user enters the studio, a room of their own, by
# the start warp (kind 1) and puts the tips away. A double click on the wardrobe, where
# the client says it can be picked, opens its box: the server opens the container and
# the box lists the three clothes the sample keeps in it (a reviewed picture). A double
# click on the first row takes the shirt out; the bag button shows the inventory with
# the shirt beside the cap the user held from the start, and the cap dragged by the
# pointer onto the box's list goes in last. The box's interior button opens the
# wardrobe's re-dress box, whose close corner closes it. The box's close button closes
# the container; the wardrobe, still selected, shows the white grid box of a room
# owner's selection. The server's state holds the wardrobe's contents after each step, and the
# client's box and inventory show them, as the client reports.
set -u
qvld=$1 server=$2 sampledata=$3 compare=$4 golden=$5
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
work= server_pid= client_pid= scratch=$(mktemp -d)
trap 'kill "$client_pid" "$server_pid" 2>/dev/null; rm -rf "$work" "$scratch"' EXIT
"$sampledata" "$scratch/inst" --server-config "$scratch/lines" > /dev/null || exit 1
mapfile -t extra < <(grep -v '^#' "$scratch/lines")
# The sample's men's cap (dress id 393964) in the user's bag.
cap=393964
start_stand_in "$server" "$sampledata" "state @work@/state.db" "${extra[@]}" "item player Clothing $cap" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail=0
bad() { echo "FAIL: $*"; fail=1; }
say() { printf '%s\n' "$1" >> "$work/a.in"; }
: > "$work/a.in"
(cd "$work/inst" && RHM_INPUT_SCRIPT="$work/a.in" RHM_QUIT_AFTER_MS=900000 RHM_FRAME_FILE="$work/a.ppm" \
  RHM_GAME_TIME=07:00 exec "$qvld" -nu -i player -psw secret -auto -pt 1 -pc 1010110004) > "$work/a.out" 2>&1 &
client_pid=$!
# seen PATTERN: waits for the client to report it.
seen() { wait_until "$wait_bound" grep -aq -- "$1" "$work/a.out"; }
# at WHAT: the place of the latest "WHAT at X,Y" report.
at() { grep -a -- "$1 at [0-9]*,[0-9]*" "$work/a.out" | tail -1 | sed -n "s/.*$1 at \([0-9]*\),\([0-9]*\).*/\1 \2/p"; }
# contents: the sample's dress ids in the wardrobe (the first furniture that stores
# anything), in the order they went in, from the server's state.
contents() {
  python3 - "$work/state.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
first = db.execute("SELECT min(furniture) FROM stored_items").fetchone()[0]
rows = db.execute("SELECT i.template FROM stored_items s JOIN items i ON i.id = s.item"
                  " WHERE s.furniture = ? ORDER BY s.arrival", (first,)).fetchall()
print(" ".join(str(r[0]) for r in rows))
PY
}
frames=0
# take_frame: the next frame, as $work/a.ppm.$frames.
take_frame() {
  frames=$((frames + 1))
  say frame
  wait_until "$wait_bound" test -s "$work/a.ppm.$frames"
}
# white_near N X Y: how many white pixels frame N has within 12 pixels of X,Y.
white_near() {
  python3 - "$here" "$work/a.ppm.$1" "$2" "$3" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from ppm_to_png import read_ppm
width, height, pixels = read_ppm(sys.argv[2])
cx, cy = int(sys.argv[3]), int(sys.argv[4])
count = 0
for y in range(max(cy - 12, 0), min(cy + 13, height)):
    for x in range(max(cx - 12, 0), min(cx + 13, width)):
        at = (y * width + x) * 3
        count += min(pixels[at:at + 3]) >= 240
print(count)
PY
}
# keep_box PNG: the next frame cut to the storage box (205 x 212, centred).
keep_box() {
  take_frame || return 1
  python3 "$here/ppm_to_png.py" "$work/a.ppm.$frames" "$1" 297 194 205 212
}

if ! seen "the chat bar is shown\|game ended" || grep -q "game ended" "$work/a.out"; then
  bad "the client did not enter the studio"; cat "$work/a.out"; exit 1
fi
close_tips "$work/a.out" "$work/a.in" || bad "the tips were not put away"
[ "$(contents)" = "393961 393962 393929" ] || bad "the wardrobe starts with $(contents)"

# The wardrobe opens by a double click where it shows.
seen "the wardrobe at" || { bad "the wardrobe is not on the screen"; cat "$work/a.out"; exit 1; }
wardrobe=$(at "the wardrobe")
take_frame || bad "no frame before the wardrobe is selected"
unselected=$frames
wardrobe=$(open_storage "$work/a.out" "$work/a.in" wardrobe)
seen "the storage box shows 3 items (Blue shirt Grey trousers Pink blouse)" || { bad "the wardrobe's box did not open with its clothes"; cat "$work/a.out"; exit 1; }
keep_box "$work/open.png" || bad "no frame of the open box"
"$compare" "$work/open.png" "$golden/storage_wardrobe_open.png" 0 0 || bad "the open box is not the reviewed picture"

# The shirt out by a double click on its row: gone from the box and from the store.
row=$(at "the storage box shows 3 items.*its first row")
say "click $row"
say "click $row"
seen "the storage box shows 2 items (Grey trousers Pink blouse)" || bad "the shirt did not leave the box"
wait_until "$wait_bound" is "393962 393929" contents || bad "the server keeps $(contents) after the take-out"

# The inventory has the shirt beside the cap; the cap goes into the box by a drag.
say "click 363 20"
# The sample player also holds the shops' hat and gloves and a tarot card, listed
# before them, three rows of 36 pixels a line: the cap is the first of the second line.
seen "the inventory's page shows 5 items (Green hat Dark gloves Tarot card Blue cap Blue shirt)" ||
  bad "the inventory does not show the cap and the shirt"
from=$(at "the inventory's page shows 5 items.*its first row") to=$(at "the storage box shows 2 items.*its first row")
if [ -n "$from" ] && [ -n "$to" ]; then
  set -- $from
  from="$1 $(($2 + 36))"
  set -- $from
  say "mousedown $from"
  say "move $(($1 + 6)) $2"
  say "move $to"
  say "mouseup $to"
fi
# The rest of the run needs the cap in the box: a drag that did not land ends the run
# here, with both logs, well inside the test's time limit.
if ! seen "the storage box shows 3 items (Grey trousers Pink blouse Blue cap)"; then
  bad "the cap did not go into the box (dragged from ${from:-nowhere} to ${to:-nowhere})"
  echo "--- client"; cat "$work/a.out"; echo "--- server"; cat "$work/server.log"; exit 1
fi
seen "the inventory's page shows 4 items (Green hat Dark gloves Tarot card Blue shirt)" || bad "the cap did not leave the inventory"
wait_until "$wait_bound" is "393962 393929 $cap" contents || bad "the server keeps $(contents) after the drag"

# The box's interior button opens the wardrobe's re-dress box; its close corner, above
# the box's frame, closes it again.
say "click $(at "the storage box shows 3 items.*its interior button")"
seen "the interior box is shown, its close corner at" || bad "the interior button did not open the re-dress box"
say "click $(at "the interior box is shown, its close corner")"
seen "no interior box is shown" || bad "the close corner did not close the re-dress box"

# The close button closes the box; the bag hides the inventory; the exit box ends.
say "click $(at "the storage box shows 3 items.*its close button")"
seen "no storage box is shown" || bad "the box did not close"
# The room's owner sees the wardrobe still selected: a white grid box around it, which
# was not there before the click.
# The grid box blinks (shown one second in two) and the fan can pass over it: up to
# twenty frames (a few seconds) are taken until one shows it.
[ "$(white_near "$unselected" $wardrobe)" -eq 0 ] || bad "white around the wardrobe before it was selected"
grid=0
for try in $(seq 20); do
  take_frame || { bad "no frame after the box closed"; break; }
  [ "$(white_near "$frames" $wardrobe)" -gt 0 ] && { grid=1; break; }
done
[ $grid -eq 1 ] || bad "no grid box around the selected wardrobe"
say "click 363 20"
say "key Escape"
say "key Return"
wait "$client_pid"; code=$?
client_pid=
[ "$code" -eq 0 ] || bad "exit code $code"
grep -q "the user leaves the game" "$work/a.out" || bad "the client did not leave through the exit box"
grep -q "CloseContainerItem" "$work/a.out" && bad "closing the container failed"
# KEEP_FRAMES=DIR keeps the run's files there for a look.
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] && echo "ok the wardrobe opens, gives and takes in the running client"
[ $fail -eq 0 ] || { echo "--- client"; cat "$work/a.out"; echo "--- server"; cat "$work/server.log"; }
exit $fail
