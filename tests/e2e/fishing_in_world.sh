#!/usr/bin/env bash
# Fishing in the running client against the stand-in server, with the sample's lines:
# the sample angler enters Town Square by the start warp, turns and walks by held keys
# to the lake shore north-west of the plaza, opens the inventory with the bar's bag
# button, takes up the sample rod from the fishing page (a double click on its row)
# and lets Escape hide the inventory. Holding Alt for two seconds charges the cast onto
# the water. The server answers the cast from its fishing line: the float waits 3 s,
# the fish bites after 2 s more, and one pull of Alt inside the fishing panel's hit
# window tires the carp. A press of Alt keeps it (the server adds a Fish to the
# angler's items) and Up ends fishing. The scene report of each kept frame tells the
# rod's stage, its float and where it fell; the inventory, shown again, has the carp
# beside the rod put away, and with the carp's row clicked it is compared with a
# reviewed picture. The bag hides the box and the exit box ends the game. The client
# runs on the frame-step clock with seeded generators, so the whole script is written
# before the start and every step meets the same frame in every run.
set -u
qvld=$1 server=$2 sampledata=$3 compare=$4 golden=$5
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
work= server_pid= scratch=$(mktemp -d)
trap 'kill "$server_pid" 2>/dev/null; rm -rf "$work" "$scratch"' EXIT
"$sampledata" "$scratch/inst" --server-config "$scratch/lines" > /dev/null || exit 1
mapfile -t extra < <(grep -v '^#' "$scratch/lines")
start_stand_in "$server" "$sampledata" "state @work@/state.db" "${extra[@]}" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail=0
bad() { echo "FAIL: $*"; fail=1; }
# Frames: .1 the float waiting, .2 the fight, .3 the catch kept, .4 the inventory's
# fishing page with the carp chosen.
cat > "$work/a.in" <<'EOF'
wait 5
keydown Right
wait 17
keyup Right
keydown Up
wait 44
keyup Up
wait 10
click 363 20
wait 5
click 721 94
wait 3
click 396 192
click 396 192
wait 5
key Escape
wait 2
keydown Left_Alt
wait 40
keyup Left_Alt
wait 160
frame
wait 83
frame
wait 9
keydown Left_Alt
wait 2
keyup Left_Alt
wait 100
keydown Left_Alt
wait 2
keyup Left_Alt
wait 20
frame
keydown Up
wait 2
keyup Up
wait 20
click 363 20
wait 3
click 431 160
wait 3
click 431 192
wait 5
frame
click 363 20
wait 3
key Escape
key Return
EOF
(cd "$work/inst" && RHM_INPUT_SCRIPT="$work/a.in" RHM_QUIT_AFTER_MS=120000 RHM_GAME_TIME=07:00 RHM_FRAME_STEP_MS=50 \
  RHM_RANDOM_SEED=28 RHM_SCENE_REPORT="$work/a.report" RHM_FRAME_FILE="$work/a.ppm" \
  exec "$qvld" -nu -i angler -psw angler -auto -pt 0 -pc 1010100001) > "$work/a.out" 2>&1
code=$?
[ $code -eq 0 ] || bad "the client ended with $code"
# The avatar stands on the shore, facing the water; the float waits on a water cell
# among small ripples, then the fish pulls it under big ones; once the carp is kept the
# rod is ready for the next cast with nothing on its hook.
report() { grep -m1 "^$1 " "$work/a.report.$2" | cut -d' ' -f2-; }
for c in "1|player|3834.6 -3585.2 62.1 azimuth 147.7 action 55" "1|rod|stage 2 ripple 1 float 1 cast 3726.4 -3516.7 23.9 water 1 fish -1" \
  "2|rod|stage 3 ripple 2 float 1 cast 3726.4 -3516.7 23.9 water 1 fish -1" "3|rod|stage 1 ripple 0 float 0 cast 0.0 0.0 0.0 water 0 fish -1"; do
  IFS='|' read -r frame what want <<< "$c"
  got=$(report "$what" "$frame")
  [ "$got" = "$want" ] || bad "frame $frame: $what $got, not $want"
done
# The fishing steps in their order: a cast the server answered, the bite, one pull in
# the hit window that tired the fish, the catch, the next ready step, the end.
steps=$(grep -o "^[1-6]\. [A-Za-z0-9]*\|^fish stamina -\?[0-9]*\|^[0-9]* <= [0-9]* <= [0-9]*" "$work/a.out" | tr '\n' ';')
want='1. Prepare2Fish;2. ThrowFishRod;3. WaitForfish;4. PullNPush;27 <= 93 <= 111;5. PullFishRod;fish stamina -25;1. Prepare2Fish;1. Prepare2Fish;6. EndFishing;'
[ "$steps" = "$want" ] || bad "the fishing steps were: $steps"
# The server keeps the carp: a Fish of type 0x2B0000 in the angler's items, 20 cm long,
# and the catch recorded.
kept=$(python3 - "$work/state.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
fish = db.execute("SELECT items.template, caught_fish.length FROM items JOIN caught_fish ON caught_fish.item = items.id"
                  " WHERE items.owner = 'angler' AND items.kind = 'Fish'").fetchall()
catches = db.execute("SELECT fish, length FROM fish_catches WHERE holder = 'angler'").fetchall()
print(fish, catches)
PY
)
[ "$kept" = "[(2818048, 20.0)] [(0, 20.0)]" ] || bad "the server's state holds $kept"
# The inventory box (216 x 381, centred after its page tab) with the carp chosen.
python3 "$here/ppm_to_png.py" "$work/a.ppm.4" "$work/box.png" 292 110 216 381 &&
  "$compare" "$work/box.png" "$golden/fishing_inventory_carp.png" 0 0 || bad "the inventory is not the reviewed picture"
grep -q "the user leaves the game" "$work/a.out" || bad "the client did not leave through the exit box"
[ -n "${KEEP_FRAMES:-}" ] && cp "$work"/a.* "$KEEP_FRAMES"/
[ $fail -eq 0 ] && echo "ok the angler lands a carp and keeps it" || { echo "--- client"; cat "$work/a.out"; }
exit $fail
