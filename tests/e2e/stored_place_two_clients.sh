#!/usr/bin/env bash
# Two returning users whose stored place is the same spot of Town Square, each in its
# own running client: b comes back first and stands on the spot; a, coming back after
# it, arrives beside b, not inside it, and b sees a standing there.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
work= server_pid= a_pid= b_pid=
trap 'end_run "$a_pid" "$b_pid" "$server_pid"' EXIT
# Account mode 2: the front window takes each of them back to the stored place at once.
start_stand_in "$server" "$sampledata" "account a pw mode=2" "account b pw mode=2" "place 1010100001" \
  "appearance a nick=Ann at=4096,-3750,80" "appearance b nick=Bob at=4096,-3750,80" \
  "stored-place a 1010100001" "stored-place b 1010100001" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy RHM_GAME_TIME=07:00

fail=0
bad() { echo "FAIL $*"; fail=1; }
start_client() { start_named_client "$1" 600000 -- -nu -i "$1" -psw pw; } # name
entered() { wait_for "$work/$1.out" "the avatar stands at"; }
# Where client NAME put its avatar when it arrived: "X Y Z".
arrived_at() { grep -a -m1 "the avatar stands at" "$work/$1.out" | sed -n 's/.*the avatar stands at \([-0-9]* [-0-9]* [-0-9]*\)$/\1/p'; }

start_client b
entered b || { bad "b did not come back"; cat "$work/b.out"; exit 1; }
start_client a
entered a || { bad "a did not come back"; cat "$work/a.out"; exit 1; }
read -r bx by bz <<< "$(arrived_at b)"
read -r ax ay az <<< "$(arrived_at a)"
[ "$bx $by" = "4096 -3750" ] || bad "b, the first back, arrived at $bx $by, not on its stored spot"
apart=$(python3 -c "import math, sys; print(int(math.hypot(float(sys.argv[1]) - float(sys.argv[3]), float(sys.argv[2]) - float(sys.argv[4]))))" "$ax" "$ay" "$bx" "$by")
[ "$apart" -ge 60 ] || bad "a arrived at $ax $ay, $apart units from b at $bx $by: inside it"
[ "$apart" -le 130 ] || bad "a arrived at $ax $ay, $apart units from its stored spot: not beside it"
# b's client sees a standing where a arrived.
sees_standing "$work/b.out" a "$ax $ay $az" || bad "b does not see a standing at $ax $ay $az"
quit_clients a b || bad "exit codes: $exit_codes"
[ $fail -eq 0 ] || { echo "--- a"; tail -30 "$work/a.out"; echo "--- b"; tail -30 "$work/b.out"; }
exit $fail
