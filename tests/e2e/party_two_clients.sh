#!/usr/bin/env bash
# A party formed in play, in two running clients: b opens a's profile by a double
# click on a and presses its invite button; a answers the invitation box with its
# first button (yes). Once the stand-in holds both in the party, each client turns
# its chat bar to party mode and says a line: each line reaches the other one as a
# party line, which its history keeps (a line in the other colour, for those outside
# the party, is not kept).
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
work= server_pid= a_pid= b_pid=
trap 'end_run "$a_pid" "$b_pid" "$server_pid"' EXIT
start_stand_in_with_state "$server" "$sampledata" "account a pw" "account b pw" "place 1010100001" \
  "environment 1010100001 world=1" "appearance a nick=Ann" "appearance b nick=Bob" || exit $?
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy RHM_GAME_TIME=07:00

fail=0
bad() { echo "FAIL $*"; fail=1; }
say() { printf '%s\n' "$2" >> "$work/$1.in"; } # name, one input line
entered() { wait_for "$work/$1.out" "the chat bar is shown"; }
# where NAME WHAT: the latest place the client gave for WHAT, "X Y".
where() { grep -a -- "$2 at [0-9]*,[0-9]*" "$work/$1.out" | tail -1 | sed -n "s/.*$2 at \([0-9]*\),\([0-9]*\).*/\1 \2/p"; }
history_of() { echo "$work/$1/data/rhm/Users/$1/chat.his"; }
members() { state_query "SELECT group_concat(member, ' ') FROM (SELECT member FROM party_members ORDER BY joined)"; }

for n in a b; do
  start_named_client "$n" 240000
  entered "$n" || { bad "$n did not enter"; cat "$work/$n.out"; exit 1; }
  close_tips "$work/$n.out" "$work/$n.in" || bad "$n could not close its tips"
done
# a steps into the plaza, where b sees it come to rest.
rests=$(grep -ac -- "a's avatar stands at" "$work/b.out")
say a "rclick 560 230"
stopped_at "$work/a.out" 2 > /dev/null || bad "a did not stop after its walk"
wait_until "$wait_bound" lines_at_least "$work/b.out" "a's avatar stands at" $((rests + 1)) || bad "b does not see a come to rest"
wait_until "$wait_bound" shown_somewhere "$work/b.out" a || bad "b does not see a's avatar"
set -- $(shown_at_rest "$work/b.out" a)
# The avatar's reported place is its head; its body is below it.
[ $# -eq 2 ] && printf 'click %s %s\nclick %s %s\n' "$1" "$(($2 + 50))" "$1" "$(($2 + 50))" >> "$work/b.in"
wait_until "$wait_bound" grep -aq "the profile box shows a at" "$work/b.out" || bad "b did not open a's profile"
# The invite button stands at (73, 263), 58 x 18, in the box's body, 27 below its top.
set -- $(where b "the profile box shows a")
[ $# -eq 2 ] && say b "click $(($1 + 73 + 29)) $(($2 + 27 + 263 + 9))"

invitation='a message box says "Bob invites you to a party. Join?", its first button'
asked() { [ -n "$(where a "$invitation")" ]; }
wait_until "$wait_bound" asked || bad "a was not asked to join b's party"
say a "click $(where a "$invitation")"
in_party() { [ "$(members)" = "b a" ]; } # the leader first
wait_until "$wait_bound" in_party || bad "the stand-in does not hold the party: $(members)"

for n in a b; do
  for mode in whisper yell party; do
    say "$n" "click $(where "$n" "its mode button")"
    wait_until "$wait_bound" sh -c "grep -a 'the chat bar is in .* mode' '$work/$n.out' | tail -1 | grep -q 'in $mode mode'" ||
      bad "$n's mode button did not turn the bar to $mode mode"
  done
done
say a "text for Bob"
say a "key Return"
say b "text for Ann"
say b "key Return"
wait_for "$(history_of b)" "for Bob" || bad "b did not keep a's party line"
wait_for "$(history_of a)" "for Ann" || bad "a did not keep b's party line"
quit_clients a b || bad "exit codes $exit_codes"
# KEEP_FRAMES=DIR keeps the run's files there for a look.
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] && echo "ok a party formed in play hears its lines"
[ $fail -eq 0 ] || { echo "--- a"; tail -40 "$work/a.out"; echo "--- b"; tail -40 "$work/b.out"; echo "--- server"; tail -20 "$work/server.log"; }
exit $fail
