#!/usr/bin/env bash
# A player who leaves while another client holds on to its avatar: a enters Town
# Square by the start warp and stays there; b enters, walks into a's view and stops; a
# clicks b (selected, so b is also the target of a's whispers) and clicks again (the
# double click shows b's profile box), whispers to b (b keeps the line) and asks b to
# trade from its inventory's trade button. b, asked, goes: by the quit signal with the
# question open, or (every second round) by saying no and leaving through its exit box.
# a's wait for the answer ends with a box it puts away. b comes and goes RHM_LEAVES times
# (10 unless set; the sanitizer run of the test command asks 30, where a freed avatar
# still pointed at shows); a runs on through every leaving and quits with exit code 0.
# Both users are above the level that trades need, so no beginner tips show.
# RHM_E2E_BUILD=DIR (absolute) runs the client, the server and the sample writer of that
# build folder instead (an AddressSanitizer build, say).
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/stand_in.sh"
use_build_folder
work= server_pid= a_pid= b_pid=
trap 'end_run "$a_pid" "$b_pid" "$server_pid"' EXIT
start_stand_in "$server" "$sampledata" "account a pw level=10" "account b pw level=10" "place 1010100001" \
  "appearance a nick=Ann" "appearance b nick=Bob" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy RHM_GAME_TIME=07:00
leaves=${RHM_LEAVES:-10}

fail=0
bad() { echo "FAIL $*"; fail=1; }
# start_client NAME MS: MS is a safety net, each leaves by its exit box.
start_client() { start_named_client "$1" "$2"; }
entered() { wait_for "$work/$1.out" "the chat bar is shown"; }

start_client a 3600000
entered a || { bad "a did not enter"; cat "$work/a.out"; exit 1; }
warp=$(stopped_at "$work/a.out" 1)
mode=$(sed -n 's/.*its mode button at \([0-9]*\),\([0-9]*\)$/\1 \2/p' "$work/a.out")
answers_at_least() { # n: a has shown at least n message boxes other than the wait for an answer
  local n
  n=$(grep -a "a message box says" "$work/a.out" | grep -vc "Waiting for the answer")
  [ "${n:-0}" -ge "$1" ]
}
b_away() { # n: a has seen b come to rest away from the warp at least n times
  local n
  n=$(grep -a -- "b's avatar stands at" "$work/a.out" | grep -vc -- "at $warp\$")
  [ "${n:-0}" -ge "$1" ]
}
for i in $(seq "$leaves"); do
  [ $fail -eq 0 ] || break
  start_client b 600000
  entered b || { bad "b did not enter ($i)"; cat "$work/b.out"; break; }
  echo "rclick 560 230" >> "$work/b.in" # the plaza ahead of the warp, in a's view
  stop=$(stopped_at "$work/b.out" 2) && [ -n "$stop" ] || { bad "b did not stop after its walk ($i)"; break; }
  # a's copy comes to rest where b stopped, give or take a unit of rounding: away from
  # the warp, for the i-th time.
  wait_until "$wait_bound" b_away "$i" || { bad "a did not see b come to rest near $stop ($i)"; break; }
  printf 'click 565 170\nclick 565 170\n' >> "$work/a.in" # b's body: selected, then its profile
  wait_until "$wait_bound" lines_at_least "$work/a.out" "b's avatar is selected" "$i" || { bad "a did not select b ($i)"; break; }
  # A whisper to the selected b, which b keeps in its history.
  [ "$i" -eq 1 ] && printf 'click %s\n' "$mode" >> "$work/a.in"
  printf 'text psst%s\nkey Return\n' "$i" >> "$work/a.in"
  wait_for "$work/b/data/rhm/Users/b/chat.his" "psst$i" || { bad "b did not get a's whisper ($i)"; break; }
  # A trade request from the inventory's trade button: b is asked, and leaves unanswered.
  [ "$i" -eq 1 ] && printf 'click 363 20\n' >> "$work/a.in"
  wait_until "$wait_bound" grep -aq "its trade button at" "$work/a.out" || { bad "a's inventory did not show ($i)"; break; }
  trade=$(grep -a "its trade button at" "$work/a.out" | tail -1 | sed -n 's/.*its trade button at \([0-9]*\),\([0-9]*\).*/\1 \2/p')
  printf 'click %s\n' "$trade" >> "$work/a.in"
  wait_until "$wait_bound" lines_at_least "$work/b.out" "Ann wants to trade with you" 1 || { bad "b was not asked to trade ($i)"; break; }
  # b goes: in odd rounds with the question open, its window closed (the quit signal);
  # in even rounds it says no (Escape) and leaves through its exit box.
  if ((i % 2)); then
    kill -TERM "$b_pid"
  else
    printf 'key Escape\n' >> "$work/b.in"
    leave_game "$work/b.out" "$work/b.in" || { bad "b did not ask whether to leave ($i)"; break; }
  fi
  wait "$b_pid"; code=$?; b_pid=
  [ "$code" -eq 0 ] || { bad "b ended with $code ($i)"; break; }
  wait_until "$wait_bound" lines_at_least "$work/a.out" "b's avatar has left" "$i" || { bad "a did not see b leave ($i)"; break; }
  # a's wait for the answer ends with the answer of a partner that has gone; a puts it away.
  wait_until "$wait_bound" answers_at_least "$i" || { bad "a's trade request was not answered when b left ($i)"; break; }
  answer=$(grep -a "a message box says" "$work/a.out" | grep -v "Waiting for the answer" | tail -1)
  printf 'click %s\n' "$(sed -n 's/.*its first button at \([0-9]*\),\([0-9]*\).*/\1 \2/p' <<< "$answer")" >> "$work/a.in"
  kill -0 "$a_pid" 2>/dev/null || { bad "a ended while b left ($i)"; break; }
done
if kill -0 "$a_pid" 2>/dev/null; then
  printf 'click 363 20\n' >> "$work/a.in" # the bag button puts the inventory away
  quit_clients a || bad "a's exit code: $exit_codes"
else
  wait "$a_pid"; bad "a ended early with $?"; a_pid=
fi
grep -a "ERROR: AddressSanitizer\|runtime error" "$work/a.out" "$work"/b.out 2>/dev/null && bad "the sanitizer reported a fault"
[ $fail -eq 0 ] && echo "ok b came and went $leaves times"
[ $fail -eq 0 ] || { echo "--- a"; tail -50 "$work/a.out"; echo "--- b"; tail -30 "$work/b.out"; }
exit $fail
