#!/usr/bin/env bash
# One profile, two views, in the running client: a, whose profile the server keeps
# with a role, flower points, a mate (the account b, shown by its nickname Bob) and a
# house, opens its own profile by its hot key (Alt+Return); b, standing in a's view,
# opens a's profile by a double click on a. Both boxes show the same values, as the
# clients report and as the two frames show side by side (a picture kept for a look:
# a's own box left, b's view of a right).
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
work= server_pid= a_pid= b_pid=
trap 'end_run "$a_pid" "$b_pid" "$server_pid"' EXIT
start_stand_in "$server" "$sampledata" "account a pw" "account b pw" "place 1010100001" \
  "environment 1010100001 world=1" "appearance a nick=Ann" "appearance b nick=Bob" \
  "profile a role=Flower_lover points=120,80,40,0 lover=55 friend=230 ratio=42.5 mate=b houses=Sea_view" || exit $?
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy RHM_GAME_TIME=07:00

fail=0
bad() { echo "FAIL $*"; fail=1; }
start_client() { start_named_client "$1" 240000 RHM_FRAME_FILE="$work/$1.ppm"; } # name
entered() { wait_for "$work/$1.out" "the chat bar is shown"; }
# shown NAME: the client's latest report of its profile box, from "role" on.
shown() { grep -a "the profile box shows a at" "$work/$1.out" | tail -1 | sed -n 's/.*: \(role .*\)$/\1/p'; }
# box NAME: where the client's profile box stands.
box() { grep -a "the profile box shows a at" "$work/$1.out" | tail -1 | sed -n 's/.* at \([0-9]*\),\([0-9]*\):.*/\1 \2/p'; }
# The frame's number is counted before it is asked for: a client quicker than the
# script has written it by the time the script looks.
frame() { # name: the client's next frame, kept as name-profile.ppm
  local n=$1 k
  k=$(($(ls "$work/$n.ppm."* 2> /dev/null | wc -l) + 1))
  printf '%s\n' "frame" >> "$work/$n.in"
  wait_until "$wait_bound" test -s "$work/$n.ppm.$k" && cp "$work/$n.ppm.$k" "$work/$n-profile.ppm"
}

start_client a
entered a || { bad "a did not enter"; cat "$work/a.out"; exit 1; }
close_tips "$work/a.out" "$work/a.in" || bad "a could not close its tips"
start_client b
entered b || { bad "b did not enter"; cat "$work/b.out"; exit 1; }
close_tips "$work/b.out" "$work/b.in" || bad "b could not close its tips"
# a steps into the plaza ahead of the warp, where b sees it come to rest once more.
rests=$(grep -ac -- "a's avatar stands at" "$work/b.out")
echo "rclick 560 230" >> "$work/a.in"
stopped_at "$work/a.out" 1 > /dev/null || bad "a did not stop after its walk"
wait_until "$wait_bound" lines_at_least "$work/b.out" "a's avatar stands at" $((rests + 1)) || bad "b does not see a come to rest"
wait_until "$wait_bound" shown_somewhere "$work/b.out" a || bad "b does not see a's avatar"

want='role "Flower lover", flower points 120 80 40 0, mate "Bob", house "Sea view"'
echo "key Return alt" >> "$work/a.in"
wait_until "$wait_bound" grep -aq "the profile box shows a at" "$work/a.out" || bad "a's own profile did not show"
xy=$(shown_at_rest "$work/b.out" a)
set -- $xy
# The avatar's reported place is its head; its body is below it.
[ -n "$xy" ] && printf 'click %s %s\nclick %s %s\n' "$1" "$(($2 + 50))" "$1" "$(($2 + 50))" >> "$work/b.in"
wait_until "$wait_bound" grep -aq "the profile box shows a at" "$work/b.out" || bad "b did not open a's profile"
echo "own:    $(shown a)"
echo "others: $(shown b)"
[ "$(shown a)" = "$want" ] || bad "a's own profile shows $(shown a)"
[ "$(shown b)" = "$want" ] || bad "b's view of a's profile shows $(shown b)"
frame a || bad "a kept no frame"
frame b || bad "b kept no frame"
# The two boxes side by side, for a look.
if [ -s "$work/a-profile.ppm" ] && [ -s "$work/b-profile.ppm" ]; then
  python3 - "$work/a-profile.ppm" "$(box a)" "$work/b-profile.ppm" "$(box b)" "$work/profiles.ppm" << 'EOF'
import sys
def read(path):
    data = open(path, 'rb').read()
    parts = data.split(maxsplit=4)
    return int(parts[1]), int(parts[2]), parts[4]
def crop(path, at):
    w, h, px = read(path)
    x, y = (int(v) for v in at.split())
    return [px[((y + r) * w + x) * 3:((y + r) * w + x + 219) * 3] for r in range(318)]
left, right = crop(sys.argv[1], sys.argv[2]), crop(sys.argv[3], sys.argv[4])
with open(sys.argv[5], 'wb') as out:
    out.write(b'P6\n%d %d\n255\n' % (219 * 2 + 8, 318))
    for l, r in zip(left, right):
        out.write(l + b'\x00' * 24 + r)
EOF
fi

echo "key Escape" >> "$work/a.in"

quit_clients a b || bad "the clients ended with $exit_codes"
# KEEP_FRAMES=DIR keeps the run's files there for a look.
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] && echo "ok a's own profile shows what b sees of it"
[ $fail -eq 0 ] || { echo "--- a"; tail -40 "$work/a.out"; echo "--- b"; tail -40 "$work/b.out"; }
exit $fail
