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
# before the start and every step meets the same frame in every run. A second client,
# the sample player, stands a little behind the angler's start looking the same way;
# while the angler fishes it keeps frames whose scene reports must show the angler's
# rod replayed through the float's waiting and the fight, its float on the water.
set -u
qvld=$1 server=$2 sampledata=$3 compare=$4 golden=$5
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
work= server_pid= watcher_pid=
trap 'kill "$watcher_pid" "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_sample_stand_in "$server" "$sampledata" "state @work@/state.db" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail=0
bad() { echo "FAIL: $*"; fail=1; }
# The watcher turns towards the lake and steps back out of the angler's way; its
# frames are asked for while the angler fishes.
printf 'wait 5\nkeydown Right\nwait 17\nkeyup Right\nkeydown Down\nwait 10\nkeyup Down\n' > "$work/b.in"
mkdir -p -m 700 "$work/b" "$work/b/run"
(cd "$work/inst" && XDG_RUNTIME_DIR="$work/b/run" XDG_CONFIG_HOME="$work/b/config" XDG_DATA_HOME="$work/b/data" \
  RHM_INPUT_SCRIPT="$work/b.in" RHM_QUIT_AFTER_MS=900000 RHM_GAME_TIME=07:00 RHM_FRAME_STEP_MS=50 \
  RHM_SCENE_REPORT="$work/b.report" RHM_FRAME_FILE="$work/b.ppm" \
  exec "$qvld" -nu -i player -psw secret -auto -pt 0 -pc 1010100001) > "$work/b.out" 2>&1 &
watcher_pid=$!
wait_for "$work/b.out" "the chat bar is shown"
grep -q "the chat bar is shown" "$work/b.out" || { bad "the watcher did not enter the world"; cat "$work/b.out"; exit 1; }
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
click 689 126
click 689 126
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
(cd "$work/inst" && RHM_INPUT_SCRIPT="$work/a.in" RHM_QUIT_AFTER_MS=900000 RHM_GAME_TIME=07:00 RHM_FRAME_STEP_MS=50 \
  RHM_RANDOM_SEED=28 RHM_SCENE_REPORT="$work/a.report" RHM_FRAME_FILE="$work/a.ppm" \
  exec "$qvld" -nu -i angler -psw angler -auto -pt 0 -pc 1010100001) > "$work/a.out" 2>&1 &
angler_pid=$!
# From the float's first frame until the angler's game ends the watcher keeps frames.
wait_until "$wait_bound" test -s "$work/a.report.1"
while kill -0 "$angler_pid" 2>/dev/null; do
  echo frame >> "$work/b.in"
  sleep 0.1
done
wait "$angler_pid"
code=$?
[ $code -eq 0 ] || bad "the client ended with $code"
printf 'key Escape\nkey Return\n' >> "$work/b.in"
wait "$watcher_pid"
watcher_pid=
# The watcher saw the angler's rod wait with its float on the water where the angler
# cast, and then fight.
cat "$work"/b.report.* 2>/dev/null | grep -A1 "^other Angler " | grep "^rod " > "$work/b.rods"
python3 - "$work/b.rods" <<'PY' || bad "the watcher never saw the angler's float wait and fight on the water"
import sys
seen = set()
for line in open(sys.argv[1]):
    w = line.split()
    stage, ripple, shown, x, y, water = int(w[2]), int(w[4]), int(w[6]), float(w[8]), float(w[9]), int(w[12])
    if shown and water and abs(x - 3726.4) < 3 and abs(y + 3516.7) < 3:
        seen.add((stage, ripple))
print("the watcher saw the float in", sorted(seen))
sys.exit(0 if {(2, 1), (3, 2)} <= seen else 1)
PY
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
want='1. Prepare2Fish;2. ThrowFishRod;3. WaitForfish;4. PullNPush;23 <= 93 <= 115;5. PullFishRod;fish stamina -25;1. Prepare2Fish;1. Prepare2Fish;6. EndFishing;'
[ "$steps" = "$want" ] || bad "the fishing steps were: $steps"
# The server received each fishing call of the angler, in its order: ready, the cast at
# the water cell 4 cells ahead (answered 0), the skill as the float waits, the keep.
calls=$(grep "^fishing: angler " "$work/server.log" | cut -d' ' -f3- | tr '\n' ';')
want_calls='prepares to fish;casts at cell 116 109 with bait 0, last fish -1: result 0;uses a skill;keeps fish 0 of 20.0 cm;prepares to fish;'
[ "$calls" = "$want_calls" ] || bad "the server's fishing calls were: $calls"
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
# The inventory box (216 x 380, centred after its page tab) with the carp chosen.
python3 "$here/ppm_to_png.py" "$work/a.ppm.4" "$work/box.png" 292 110 216 380 &&
  "$compare" "$work/box.png" "$golden/fishing_inventory_carp.png" 0 0 || bad "the inventory is not the reviewed picture"
grep -q "the user leaves the game" "$work/a.out" || bad "the client did not leave through the exit box"
[ -n "${KEEP_FRAMES:-}" ] && cp "$work"/a.* "$KEEP_FRAMES"/
[ $fail -eq 0 ] && echo "ok the angler lands a carp and keeps it" || { echo "--- client"; cat "$work/a.out"; }
exit $fail
