#!/usr/bin/env bash
# Frames asked for while nothing moves: a user stands in Town Square with nothing to
# do, and the client draws its kept frame again and again and waits for news between
# passes. Across a long still stretch the script asks for a frame each time the client
# says it has presented another few seconds' frames; every request is written, numbered
# in turn, within its bound, and the client ends cleanly.
set -u
qvld=$1 server=$2 sampledata=$3
. "$(dirname "$0")/stand_in.sh"
start_sample_script "$server" "$sampledata" || exit 1
start_player_client -auto -pt 0 -pc 1010100001
entered_world "$work/a.out" || { bad "the client did not enter the world"; cat "$work/a.out"; exit 1; }
close_tips "$work/a.out" "$work/a.in" || bad "the tips did not close"

# The client says every five seconds how many frames it has presented: each such line
# starts the next still stretch, and a frame is asked for at its end.
presented() { grep -ac -- "frames presented at" "$work/a.out"; }
more_presented() { [ "$(presented)" -gt "$1" ]; }
for k in 1 2 3 4; do
  wait_until "$wait_bound" more_presented "$(presented)" || bad "the client said nothing of its frames before frame $k"
  keep_frame "rest-$k" || bad "frame $k was asked for and not written"
done
[ -e "$work/a.ppm.5" ] && bad "the client wrote a frame nobody asked for"
leave_game "$work/a.out" "$work/a.in" || bad "the client did not ask whether to leave"
wait "$client_pid"; code=$?
client_pid=
[ "$code" -eq 0 ] || bad "exit code $code"
[ $fail -eq 0 ] && echo "ok every frame asked for at rest was written"
[ $fail -eq 0 ] || { echo "--- a"; tail -40 "$work/a.out"; }
exit $fail
