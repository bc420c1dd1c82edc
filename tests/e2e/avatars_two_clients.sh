#!/usr/bin/env bash
# Two running clients in one outdoor place, as two users would have them, each its
# own process and XDG folders, both entering Town Square by the start warp at seven in the morning.
# b comes first; both put away the tips a new user gets; then a right-clicks the plaza ahead of it, to the right, and walks
# there. The server relays a's cast and b's copy of a converges on where a stopped;
# b clicks a, which selects a and shows its name label, and keeps a frame: it shows a
# standing there with "Ann" over it, compared with the reviewed reference, and a's
# ground shadow and label looked for, so a frame without a, or with a unselected,
# never passes. Both leave through the exit box.
set -u
qvld=$1 server=$2 sampledata=$3 compare=$4 reference=$5
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/stand_in.sh"
work= server_pid= a_pid= b_pid=
trap 'end_run "$a_pid" "$b_pid" "$server_pid"' EXIT
start_stand_in "$server" "$sampledata" "account a pw" "account b pw" "place 1010100001" \
  "appearance a nick=Ann" "appearance b nick=Bob" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy RHM_GAME_TIME=07:00

fail=0
bad() { echo "FAIL $*"; fail=1; }
start_client() { start_named_client "$1" "$2" RHM_FRAME_FILE="$work/$1.ppm" "${@:3}"; } # name, milliseconds to run, [VAR=value...]
entered() { wait_for "$work/$1.out" "the chat bar is shown"; }

# The run time is a safety net only: both leave through the exit box.
start_client b 900000
entered b || { bad "b did not enter"; cat "$work/b.out"; exit 1; }
close_tips "$work/b.out" "$work/b.in" || bad "b could not close its tips"
# a's game runs on the frame-step clock: its walk ends on the same spot every run.
start_client a 900000 RHM_FRAME_STEP_MS=50
entered a || { bad "a did not enter"; cat "$work/a.out"; exit 1; }
close_tips "$work/a.out" "$work/a.in" || bad "a could not close its tips"
echo "rclick 560 230" >> "$work/a.in" # the plaza, some 300 units ahead and to the right
# b clicks a once its copy of a has come to rest where a stopped (a's announcement of
# its stop may come some time after it).
stop=$(stopped_at "$work/a.out" 2) && [ -n "$stop" ] || bad "a did not stop after its walk"
sees_standing "$work/b.out" a "$stop" || bad "b did not see a come to rest at ${stop:-none}"
echo "click 565 170" >> "$work/b.in" # a's body in b's view
printf 'wait 30\nframe\n' >> "$work/b.in" # half a second more: a's copy settles into its standing pose
wait_for "$work/b.ppm.1" "" || bad "b kept no frame"
quit_clients b a || bad "exit codes: $exit_codes"
grep -q "the game ended" "$work/b.out" || bad "b did not end its game"

# The picture below the top bar: the bar's time-of-day strip moves with the game clock,
# which runs on while a slow machine gets both clients in.
python3 "$here/ppm_to_png.py" "$work/b.ppm.1" "$work/b.png" 0 42 800 558 || bad "b kept no frame"
# Where a stopped, b sees a's ground shadow (near-black pixels the plaza has none of)
# and over a its label in the selected avatar's green, a colour nothing else shows.
read -r shadow label < <(python3 - "$work/b.ppm.1" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
pixels = data[len(data) - 800 * 600 * 3:]
def at(x, y):
    i = (y * 800 + x) * 3
    return pixels[i:i + 3]
dark = sum(1 for y in range(195, 245) for x in range(520, 620) if max(at(x, y)) < 48)
label = 0
for y in range(60, 140):
    for x in range(500, 660):
        r, g, b = at(x, y)
        if g > 230 and 100 <= r <= 150 and b < 30:
            label += 1
print(dark, label)
PY
)
[ "${shadow:-0}" -ge 40 ] || bad "b's frame shows no avatar where a stopped (${shadow:-0} shadow pixels)"
[ "${label:-0}" -ge 20 ] || bad "b's frame shows no label over a (${label:-0} label pixels)"
# Frame times differ from run to run: the follow camera settles a fraction of a unit
# apart, which moves the far tiles' edges by a pixel. At most 2 % of the pixels may
# differ; the shadow check above is what a missing avatar fails. a's body, what the
# picture is about, is held to a rule of its own: it may stand two pixels apart and 6 %
# of it may differ (a limb's edge as the standing pose settles), which a change of its
# dress or pose exceeds many times over.
"$compare" "$work/b.png" "$reference" 8 0.02 --region "a's body" 533 36 76 166 8 0.06 2 ||
  bad "b's frame is not the reviewed one"
# KEEP_FRAMES=DIR keeps the run's files (frames, logs) there for a look.
[ -n "${KEEP_FRAMES:-}" ] && cp "$work"/[ab].* "$KEEP_FRAMES"/
[ $fail -eq 0 ] && echo "ok b sees a walk"
[ $fail -eq 0 ] || { echo "--- a"; cat "$work/a.out"; echo "--- b"; cat "$work/b.out"; }
exit $fail
