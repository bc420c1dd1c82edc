#!/usr/bin/env bash
# Wearing and taking off a coat in the running client: a user in Town Square with the
# sample's coat in the bag opens the inventory with the bar's bag button, wears the
# coat by a double click on its row and takes it off again by a double click on its
# wear place. The avatar's torso, in the middle of the view, shows the body's own white
# undershirt before, the coat's brown while it is worn, and the undershirt again after:
# taking the coat off leaves the body whole.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
work= server_pid= client_pid=
trap 'kill "$client_pid" "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
# The sample dress file's m_coat01 (30), an upper-body dress over the torso.
coat=$(( (6 << 16) | 30 ))
start_stand_in "$server" "$sampledata" "account a pw money=500" "place 1010100001" "environment 1010100001 world=1" \
  "appearance a nick=Ann" "item a Clothing $coat" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail=0
bad() { echo "FAIL $*"; fail=1; }
start_framed_client
say() { printf '%s\n' "$@" >> "$work/a.in"; }
frames=0
# torso WHAT: keeps the next frame and sets vest and coat to the torso's pixels of the
# body's undershirt (light grey) and of the coat's brown (red over green over blue).
# The box lies inside the torso as the camera shows it from the entry (x 388..411,
# y 200..234), clear of the ground.
torso() {
  frames=$((frames + 1))
  say "wait 10" "frame"
  vest= coat=
  wait_until "$wait_bound" test -s "$work/a.ppm.$frames" || { bad "no frame $1"; return 1; }
  vest=$(python3 "$here/frame_colours.py" "$work/a.ppm.$frames" --count 388 200 24 35 190 250 190 250 190 250)
  coat=$(python3 "$here/frame_colours.py" "$work/a.ppm.$frames" --count 388 200 24 35 100 190 70 160 30 110)
}
if ! entered_world "$work/a.out"; then
  bad "the client did not enter the world"; cat "$work/a.out"; exit 1
fi
close_tips "$work/a.out" "$work/a.in" || bad "the tips did not close"
# The bag button of the bar (the menu panel from x 255, the bag 93 into it).
say "click 363 20"
torso "before"
[ "${vest:-0}" -gt 300 ] && [ "${coat:-1}" -eq 0 ] || bad "the body before: vest $vest, coat $coat"
# The coat's row, the list's first; then the wear place it fills.
say "click 688 126" "click 688 126"
torso "with the coat"
[ "${vest:-1}" -eq 0 ] && [ "${coat:-0}" -gt 300 ] || bad "the coat was not worn: vest $vest, coat $coat"
say "click 611 196" "click 611 196"
torso "after"
[ "${vest:-0}" -gt 300 ] && [ "${coat:-1}" -eq 0 ] || bad "the body after taking the coat off: vest $vest, coat $coat"
say "click 363 20"
leave_game "$work/a.out" "$work/a.in" || bad "no exit question"
wait "$client_pid"; code=$?; client_pid=
[ $code -eq 0 ] || bad "the client ended with $code"
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] && echo "ok the body stays whole" || cat "$work/a.out"
exit $fail
