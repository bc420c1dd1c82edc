#!/usr/bin/env bash
# Dressing by drag and turning the camera in the running client: a user enters Town
# Square by the start warp holding a coat and wearing a hat that the stand-in server
# keeps for them. Driven by SDL events from its input script, the client opens the
# inventory with the bag button, drags the coat from the list onto its wear place (the
# server then keeps it worn) and the hat from its wear place back into the list (the
# server then keeps it off); the client's inventory report follows each step. Then the
# camera turns with Delete and with Page Down: the view differs from the one before and
# stays turned over the game passes of some fifteen frames, since the avatar is in sight.
set -u
qvld=$1 server=$2 sampledata=$3
. "$(dirname "$0")/stand_in.sh"
work= server_pid= client_pid=
trap 'kill "$client_pid" "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
# Sample templates: the dress file's m_hat01 (26, worn on the head, wear place 0) and
# m_coat01 (30, the upper body, wear place 6).
coat=$(( (6 << 16) | 30 )) hat=$(( (6 << 16) | 26 ))
start_stand_in_with_state "$server" "$sampledata" "account a pw money=500" "place 1010100001" \
  "environment 1010100001 world=1" "appearance a nick=Ann" "item a Clothing $coat" "item a Clothing $hat slot=5" || exit $?

fail=0
bad() { echo "FAIL $*"; fail=1; }
start_framed_client
say() { printf '%s\n' "$1" >> "$work/a.in"; }
seen() { wait_until "$wait_bound" grep -aq -- "$1" "$work/a.out"; }
# The latest inventory report.
report() { grep -a "the inventory's page shows" "$work/a.out" | tail -1; }
# place N: the middle of wear place N on the screen, from the latest report.
place() { report | sed -n 's/.*; wear places \(.*\)$/\1/p' | tr ' ' '\n' | sed -n "$(($1 + 1))p" | tr ',' ' '; }
row() { report | sed -n 's/.*its first row at \([0-9]*\),\([0-9]*\).*/\1 \2/p'; }
# worn TEMPLATE: the server's worn mark of the user's item of that template.
worn() { state_query "SELECT worn FROM items WHERE owner='a' AND template=$1"; }
# differ A B: the share of pixels that differ between two kept frames, in thousandths.
differ() {
  python3 - "$work/$1.ppm" "$work/$2.ppm" <<'PY'
import sys
a, b = (open(f, "rb").read().split(b"\n", 3)[3] for f in sys.argv[1:3])
n = min(len(a), len(b)) // 3
print(sum(a[3 * i:3 * i + 3] != b[3 * i:3 * i + 3] for i in range(n)) * 1000 // max(n, 1))
PY
}

if ! entered_world "$work/a.out"; then
  bad "the client did not enter the world"; cat "$work/a.out"; exit 1
fi
[ "$(worn $hat)" != 0 ] && [ "$(worn $coat)" = 0 ] || bad "the server does not start with the hat on and the coat off"
# The new user's tips go first, so that the camera's pictures show the avatar.
close_tips "$work/a.out" "$work/a.in" || bad "the tips could not be closed"

# The bag button of the bar: the menu panel from x 255, the bag 93 into it.
say "click 363 20"
seen "the inventory's page shows 1 items (Brown coat).*worn (0=Green hat)" || bad "the inventory does not show the coat and the worn hat"
from=$(row) to=$(place 6)
[ -n "$from" ] && [ -n "$to" ] && drag "$work/a.in" "$from" "$to"
seen "the inventory's page shows 0 items ().*worn (0=Green hat 6=Brown coat)" || bad "the coat did not go to its wear place"
grep -aq "slot_type 6, how_button 6" "$work/a.out" || bad "the drag over the wear place did not find the coat's place"
wait_until "$wait_bound" isnt 0 worn $coat || bad "the server does not keep the coat worn"

# The hat from its wear place back into the list.
from=$(place 0) to=$(place 6)
set -- $to
[ -n "$from" ] && drag "$work/a.in" "$from" "$(($1 + 100)) $(($2 - 60))"
seen "the inventory's page shows 1 items (Green hat).*worn (6=Brown coat)" || bad "the hat did not come back into the list"
wait_until "$wait_bound" is 0 worn $hat || bad "the server still keeps the hat worn"

# The bag again hides the box. The camera: the view now, after Delete, after a second
# of passes, and after Page Down.
say "click 363 20"
keep_frame before || bad "no frame before the turn"
say "key Delete"
keep_frame turned || bad "no frame after Delete"
# Each kept frame waits for the game loop's next frame: fifteen are over a second.
for i in $(seq 15); do keep_frame later || { bad "no frame a second after the turn"; break; }; done
say "key PageDown"
keep_frame back || bad "no frame after Page Down"
[ "$(differ before turned)" -gt 100 ] || bad "Delete did not turn the camera"
[ "$(differ turned later)" -lt 100 ] || bad "the camera snapped back while the avatar was in sight"
[ "$(differ turned back)" -gt 100 ] || bad "Page Down did not turn the camera"

# The user leaves through the exit box. The turn keys leave the keyboard with the
# view, so the first Escape asks.
leave_game "$work/a.out" "$work/a.in" || { bad "the client did not ask whether to leave"; kill "$client_pid"; }
wait "$client_pid"; code=$?
client_pid=
[ "$code" -eq 0 ] || bad "exit code $code"
# KEEP_FRAMES=DIR keeps the run's files there for a look.
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] || { echo "--- client"; tail -40 "$work/a.out"; }
exit $fail
