#!/usr/bin/env bash
# Wearing and taking off a coat in the running client: a user in Town Square with the
# sample's coat in the bag opens the inventory with the bar's bag button, wears the
# coat by a double click on its row and takes it off again by a double click on its
# wear place. The avatar's torso, in the middle of the view, shows the body's own pink
# checks before, the coat's green ones while it is worn, and the body's again after:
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
# torso WHAT: keeps the next frame and sets pink and green to the torso's pixels of
# the body's and of the coat's checks. The box lies inside the torso as the camera
# shows it from the entry (x 388..411, y 200..234), clear of the ground, whose
# grey-greens would count as the coat's.
torso() {
  frames=$((frames + 1))
  say "wait 10" "frame"
  pink= green=
  wait_until 60 test -s "$work/a.ppm.$frames" || { bad "no frame $1"; return 1; }
  pink=$(python3 "$here/frame_colours.py" "$work/a.ppm.$frames" --count 388 200 24 35 200 255 80 190 120 230)
  green=$(python3 "$here/frame_colours.py" "$work/a.ppm.$frames" --count 388 200 24 35 60 150 100 180 80 170)
}
if ! entered_world "$work/a.out"; then
  bad "the client did not enter the world"; cat "$work/a.out"; exit 1
fi
close_tips "$work/a.out" "$work/a.in" || bad "the tips did not close"
# The bag button of the bar (the menu panel from x 255, the bag 93 into it).
say "click 363 20"
torso "before"
[ "${pink:-0}" -gt 30 ] && [ "${green:-1}" -eq 0 ] || bad "the body before: pink $pink, green $green"
# The coat's row, the list's first; then the wear place it fills.
say "click 688 126" "click 688 126"
torso "with the coat"
[ "${pink:-1}" -eq 0 ] && [ "${green:-0}" -gt 300 ] || bad "the coat was not worn: pink $pink, green $green"
say "click 611 196" "click 611 196"
torso "after"
[ "${pink:-0}" -gt 30 ] && [ "${green:-1}" -eq 0 ] || bad "the body after taking the coat off: pink $pink, green $green"
say "click 363 20"
leave_game "$work/a.out" "$work/a.in" || bad "no exit question"
wait "$client_pid"; code=$?; client_pid=
[ $code -eq 0 ] || bad "the client ended with $code"
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] && echo "ok the body stays whole" || cat "$work/a.out"
exit $fail
