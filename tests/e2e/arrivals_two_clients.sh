#!/usr/bin/env bash
# Arrivals stand apart, in two running clients: by the start warp, by taxi and by bus
# each arrival spot is one fixed point of the travel map, and whoever arrives where
# the other already stands steps aside to a spot beside it. b enters Town Square by
# the start warp, then a, which steps aside. b takes the taxi to the Pier; a follows
# and steps aside there. b takes the Pier's bus back to Town Square, where nobody
# stands now and it stays on the spot; a follows by the bus and steps aside.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
work= server_pid= a_pid= b_pid=
trap 'end_run "$a_pid" "$b_pid" "$server_pid"' EXIT
# Enough friend points for the taxi.
start_stand_in "$server" "$sampledata" "account a pw" "account b pw" "place 1010100001" "place 1010100002" \
  "environment 1010100001 world=0" "environment 1010100002 world=0" "appearance a nick=Ann" "appearance b nick=Bob" \
  "profile a friend=50" "profile b friend=50" || exit $?
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy RHM_GAME_TIME=07:00

fail=0
bad() { echo "FAIL $*"; fail=1; }
say() { printf '%s\n' "$2" >> "$work/$1.in"; } # name, one input line
# where NAME WHAT: the latest place the client gave for WHAT, "X Y".
where() { grep -a -- "$2 at [0-9]*,[0-9]*" "$work/$1.out" | tail -1 | sed -n "s/.*$2 at \([0-9]*\),\([0-9]*\).*/\1 \2/p"; }
page_of() { grep -a "the travel box shows\|no travel box is shown" "$work/$1.out" | tail -1; }
on_page_of() { page_of "$1" | grep -q "the travel box shows page $2 "; }
travel_button() { page_of "$1" | sed -n "s/.*$2 at \([0-9]*\),\([0-9]*\).*/\1 \2/p"; }
# placed NAME N: where the client's Nth arrival settled, "X Y Z": where the place put it
# or where it stepped aside to once it knew who stands there (nobody walks here).
placed() {
  wait_until "$wait_bound" lines_at_least "$work/$1.out" "qvld: the arrival is settled at" "$2" || return 1
  awk -v n="$2" '/qvld: the arrival is settled at / && ++k == n { print $(NF - 2) " " $(NF - 1) " " $NF }' "$work/$1.out"
}
apart() { python3 -c "import math, sys; a = sys.argv[1].split(); b = sys.argv[2].split(); print(int(math.hypot(float(a[0]) - float(b[0]), float(a[1]) - float(b[1]))))" "$1" "$2"; }
# journey NAME PLACE: NAME's open travel box takes it to PLACE of Harbour Town's page.
journey() {
  wait_until "$wait_bound" on_page_of "$1" t0 || { bad "$1's travel box did not open Harbour Town's page: $(page_of "$1")"; return; }
  say "$1" "click $(travel_button "$1" "$2")"
  say "$1" "click $(travel_button "$1" 'its move button')"
}
taxi() { say "$1" "text /taxi"; say "$1" "key Return"; journey "$1" "$2"; }
# arrivals_apart N_B N_A WHAT: b's Nth and a's Nth arrivals stand apart.
arrivals_apart() {
  local b_at a_at d
  b_at=$(placed b "$1") a_at=$(placed a "$2")
  [ -n "$b_at" ] && [ -n "$a_at" ] || { bad "$3: no arrival (b ${b_at:-none}, a ${a_at:-none})"; return; }
  d=$(apart "$a_at" "$b_at")
  [ "$d" -ge 60 ] || bad "$3: a arrived at $a_at, $d units from b at $b_at: inside it"
  [ "$d" -le 130 ] || bad "$3: a arrived at $a_at, $d units from b at $b_at: not beside it"
  grep -aq "a's avatar stands at $a_at\$" "$work/b.out" || sees_standing "$work/b.out" a "$a_at" ||
    bad "$3: b does not see a standing at $a_at"
}

for n in b a; do
  start_named_client "$n" 600000
  wait_for "$work/$n.out" "the chat bar is shown" || { bad "$n did not enter"; cat "$work/$n.out"; exit 1; }
  close_tips "$work/$n.out" "$work/$n.in" || bad "$n could not close its tips"
done
arrivals_apart 1 1 "the start warp"

taxi b Pier
placed b 2 > /dev/null || bad "b did not arrive at the Pier"
taxi a Pier
arrivals_apart 2 2 "the taxi to the Pier"

# bus NAME PLACE: NAME double-clicks the bus stop it sees and rides to PLACE.
bus() {
  local stop
  stop=$(grep -a 'the portal ".*" at [0-9]*,[0-9]*' "$work/$1.out" | tail -1 | sed -n 's/.* at \([0-9]*\),\([0-9]*\)$/\1 \2/p')
  [ -n "$stop" ] || { bad "$1 does not see the Pier's bus stop"; return; }
  say "$1" "click $stop"
  say "$1" "click $stop"
  journey "$1" "$2"
}
bus b "Town Square"
b_back=$(placed b 3)
[ "${b_back% *}" = "4096 -3750" ] || bad "b, alone at Town Square's arrival spot, arrived at ${b_back:-none}"
bus a "Town Square"
arrivals_apart 3 3 "the bus to Town Square"

# The clients end with the script (its trap); leaving the game is tried elsewhere.
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] && echo "ok arrivals by start warp, taxi and bus stand apart"
[ $fail -eq 0 ] || { echo "--- a"; tail -40 "$work/a.out"; echo "--- b"; tail -40 "$work/b.out"; }
exit $fail
