#!/usr/bin/env bash
# The sample's seven music tracks, heard from the running client, are about equally
# loud: OpenAL Soft's wave writer is the client's audio device, the user stands in
# their room, and each time the options dialog closes the server starts the next track
# (PlayMusic). A track plays over the room's own steady sound, so its loudness is what
# it adds to that in power: sqrt(rms(with)^2 - rms(room)^2), over ten seconds (whole
# repeats of every track). The loudest track may be at most 1.5 times the softest.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
work= server_pid= client_pid=
trap 'kill "$client_pid" "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
# The music id of track i is (i + 1) << 16; the object id before it is not used.
tracks=7 rules=()
for ((i = 0; i < tracks; i++)); do rules+=("on 10011 times=1 after=20007:000000000000$(printf %02x $((i + 1)))00"); done
start_sample_stand_in "$server" "$sampledata" "${rules[@]}" || exit 1
hear_through_wave_writer

fail=0
bad() { echo "FAIL $*"; fail=1; }
say() { printf '%s\n' "$@" >> "$work/a.in"; }
# rms_of SECONDS: the RMS of the next SECONDS of sound once they are written.
rms_of() {
  local t
  t=$(now)
  until_heard "$(plus "$t" "$1")" || return 1
  loud rms "$t" "$(plus "$t" "$1")"
}

start_player_client -auto -pt 1 -pc 1010110001
entered_world "$work/a.out" || { bad "the client did not enter the room"; cat "$work/a.out"; exit 1; }
read -r sound_at bytes_a_second < <(loud layout) || { bad "the client wrote no sound to $audio"; exit 1; }
close_tips "$work/a.out" "$work/a.in" || bad "the tips did not close"
until_heard "$(plus "$(now)" 2)"
room=$(rms_of 8) || { bad "no sound was written in the room"; exit 1; }
echo "the room alone: $room"
levels=()
for ((i = 0; i < tracks; i++)); do
  # The options button opens the dialog and closes it again; its sounds pass before
  # the track is measured.
  say "click 425 20"
  until_heard "$(plus "$(now)" 1.5)"
  say "click 425 20"
  until_heard "$(plus "$(now)" 2.5)"
  with=$(rms_of 10) || { bad "track $i: no sound was written"; continue; }
  level=$(awk -v w="$with" -v r="$room" 'BEGIN { d = w * w - r * r; if (d > 0) printf "%.5f\n", sqrt(d); else print 0 }')
  echo "track $i: $with with the room, $level alone"
  levels+=("$level")
done
spread=$(printf '%s\n' "${levels[@]}" | awk 'NR == 1 || $1 < lo { lo = $1 } NR == 1 || $1 > hi { hi = $1 }
  END { if (lo > 0) printf "%.2f\n", hi / lo; else print 99 }')
echo "the loudest track is $spread times the softest"
[ "${#levels[@]}" -eq "$tracks" ] || bad "only ${#levels[@]} of $tracks tracks were measured"
awk -v s="$spread" 'BEGIN { exit !(s <= 1.5) }' || bad "the tracks' loudness differs by $spread times"

leave_game "$work/a.out" "$work/a.in" || bad "no exit question"
wait "$client_pid"; code=$?; client_pid=
[ $code -eq 0 ] || bad "the client ended with $code"
[ $fail -eq 0 ] || tail -40 "$work/a.out"
exit $fail
