#!/usr/bin/env bash
# Giving a flower by drag in the running client: a enters Town Square holding three
# flowers of the first kind, with a vase standing beside the start warp; b, in before
# it, has walked into a's view. a opens the flower box with the bar's flower button and drags
# its first flower button onto b's avatar: the server, which gives flowers only to a
# player who is on, takes one flower from a's count, a's client says b was given it,
# and the flower box's count follows the server's. Then a drags the same flower
# button onto the vase: the server moves one more flower into the vase, a's client
# says the flower is in the vase and the vase shows it. b is told over its own avatar
# who gave it the flower and its like point grows.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/stand_in.sh"
work= server_pid= a_pid= b_pid=
trap 'end_run "$a_pid" "$b_pid" "$server_pid"' EXIT
# The sample's vase is furniture template 0xC000B; it stands to the right of the warp.
start_stand_in_with_state "$server" "$sampledata" "account a pw" "account b pw" "place 1010100001" \
  "environment 1010100001 world=1" "appearance a nick=Ann flowers=3,0,0,0" "appearance b nick=Bob" \
  "furniture 1010100001 0xC000B at=4156,-3750,83" || exit $?
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy RHM_GAME_TIME=07:00

fail=0
bad() { echo "FAIL $*"; fail=1; }
start_client() { start_named_client "$1" 240000 RHM_FRAME_FILE="$work/$1.ppm"; } # name
entered() { wait_for "$work/$1.out" "the chat bar is shown"; }
say() { printf '%s\n' "$1" >> "$work/a.in"; }
seen() { wait_until "$wait_bound" grep -aq -- "$1" "$work/a.out"; }
# at WHAT: the place of a's latest "WHAT at X,Y" report.
at() { grep -a -- "$1 at [0-9]*,[0-9]*" "$work/a.out" | tail -1 | sed -n "s/.*$1 at \([0-9]*\),\([0-9]*\).*/\1 \2/p"; }
# button: the middle of the flower box's first flower button.
button() { grep -a "the flower box holds" "$work/a.out" | tail -1 | sed -n 's/.*flower buttons at \([0-9]*\),\([0-9]*\).*/\1 \2/p'; }
# vase: the middle of the vase on a's screen.
vase() { grep -a "the vase at " "$work/a.out" | tail -1 | sed -n 's/.*the vase at \([0-9]*\),\([0-9]*\).*/\1 \2/p'; }
# held: a's flower counts as the server keeps them.
held() { state_query "SELECT flowers FROM accounts WHERE id='a'"; }
# answer TEXT: a's message box with the text is shown; its first button answers it.
answer() {
  seen "a message box says \"$1\"" || return 1
  say "click $(grep -a "a message box says \"$1\"" "$work/a.out" | tail -1 | sed -n 's/.*its first button at \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
}

# b enters first and walks off the warp's spot, so that a, entering after it, stands
# on that spot (an arrival where somebody stands steps aside).
start_client b
entered b || { bad "b did not enter"; cat "$work/b.out"; exit 1; }
close_tips "$work/b.out" "$work/b.in" || bad "b could not close its tips"
echo "rclick 560 230" >> "$work/b.in" # the plaza ahead of the warp, in a's view
stop=$(stopped_at "$work/b.out" 2) && [ -n "$stop" ] || bad "b did not stop after its walk"
start_client a
entered a || { bad "a did not enter"; cat "$work/a.out"; exit 1; }
close_tips "$work/a.out" "$work/a.in" || bad "a could not close its tips"
wait_until "$wait_bound" grep -aq -- "b's avatar shows at" "$work/a.out" || bad "a does not see b's avatar"

# The bar's flower button: the menu panel from x 255, the flower button 217 into it.
say "click 487 20"
seen "the flower box holds 3 0 0 0" || bad "the flower box does not show the three flowers"
seen "the vase at [0-9]*,[0-9]* shows 0 flowers" || { bad "the vase is not on a's screen"; cat "$work/a.out"; exit 1; }
# The flower button onto b's avatar.
from=$(button) to=$(at "b's avatar shows")
[ -n "$from" ] && [ -n "$to" ] && drag "$work/a.in" "$from" "$to"
answer "You gave [^\"]* a flower." || bad "a was not told b has the flower"
wait_until "$wait_bound" is "2,0,0,0" held || bad "the server keeps a's flowers as $(held) after the gift"
seen "the flower box holds 2 0 0 0" || bad "a's flower box does not follow the server's count after the gift"
# The flower arrives: b sees it over its own avatar with who gave it, and b's like
# point, the point of the first kind, grows by it.
wait_until "$wait_bound" grep -aq "an item balloon over the own avatar says \"Ann gave you a flower.\"" "$work/b.out" ||
  bad "b was not told a gave it a flower"
wait_until "$wait_bound" is 1 state_query "SELECT like_points FROM profiles WHERE account='b'" ||
  bad "the server keeps b's like points as $(state_query "SELECT like_points FROM profiles WHERE account='b'")"
printf '%s\n' "frame" >> "$work/b.in"
wait_until "$wait_bound" test -s "$work/b.ppm.1" && cp "$work/b.ppm.1" "$work/received.ppm" || bad "b kept no frame of the flower"

# The same flower button onto the vase.
from=$(button) to=$(vase)
[ -n "$from" ] && [ -n "$to" ] && drag "$work/a.in" "$from" "$to"
answer "The flower is in the vase." || bad "a was not told the flower is in the vase"
wait_until "$wait_bound" is "1,0,0,0" held || bad "the server keeps a's flowers as $(held) after the vase"
seen "the flower box holds 1 0 0 0" || bad "a's flower box does not follow the server's count after the vase"
seen "the vase at [0-9]*,[0-9]* shows 1 flowers" || bad "the vase does not show the flower"
keep_frame vase || bad "a kept no frame of the vase"

# The bar's flower button hides the box again, so that Escape asks whether to leave.
say "click 487 20"
quit_clients a b || bad "the clients ended with $exit_codes"
# KEEP_FRAMES=DIR keeps the run's files there for a look.
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] && echo "ok a flower goes to another player by drag"
[ $fail -eq 0 ] || { echo "--- a"; tail -60 "$work/a.out"; echo "--- server"; tail -30 "$work/server.log"; }
exit $fail
