#!/usr/bin/env bash
# Without any audio device the running client plays on in silence and says so once:
# OpenAL Soft is given no driver it knows, the user enters Town Square (its looping
# music and the bar's button sounds ask for the device again and again), and leaves.
# Standard error carries one line saying that the sound is off and why.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/stand_in.sh"
work= server_pid= client_pid=
trap 'kill "$client_pid" "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_sample_stand_in "$server" "$sampledata" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=no-such-driver

fail=0
bad() { echo "FAIL $*"; fail=1; }
: > "$work/a.in"
(cd "$work/inst" && RHM_INPUT_SCRIPT="$work/a.in" RHM_QUIT_AFTER_MS=120000 \
  exec "$qvld" -nu -i player -psw secret -auto -pt 0 -pc 1010100001) > /dev/null 2> "$work/a.err" &
client_pid=$!
entered_world "$work/a.err" || bad "the client did not enter the world"
close_tips "$work/a.err" "$work/a.in" || bad "the tips did not close"
# The options button twice: its sounds ask for the device.
printf 'click 425 20\nclick 425 20\n' >> "$work/a.in"
leave_game "$work/a.err" "$work/a.in" || bad "no exit question"
wait "$client_pid"; code=$?; client_pid=
[ "$code" -eq 0 ] || bad "the client ended with $code"
said=$(grep -ac "sound is off" "$work/a.err")
echo "said: $(grep -a "sound is off" "$work/a.err")"
[ "$said" = 1 ] || bad "the client said $said times on standard error that the sound is off"
[ $fail -eq 0 ] && echo "ok without an audio device the client says once that the sound is off"
[ $fail -eq 0 ] || { tail -20 "$work/a.err"; }
exit $fail
