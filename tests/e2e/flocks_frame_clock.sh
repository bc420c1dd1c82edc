#!/usr/bin/env bash
# The sample world's flocks in the running client on a fake clock: the stand-in server
# on a free port, the client started with the frame-step clock (50 ms a frame), seeded
# generators and a scene report. The input script is written whole before the start:
# the avatar turns, walks east from Town Square by held keys (far enough beyond the
# plaza that the camera, left where the entry put it, turns behind the avatar) and looks at the flocks
# from their west. Each kept frame also writes the report: the member counts, each
# member's distance from its home and its height are checked against the flocks the
# sample world places, and the world in the first frame among them is compared with a
# reviewed picture, pixel for pixel (the clock and the generators make it the same every run).
# By night only the fireflies are out. The sample angler walks (of level 25, it is
# shown no beginner tips over the view).
set -u
qvld=$1 server=$2 sampledata=$3 compare=$4 golden=$5
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
work= server_pid= client_pid=
trap 'kill "$client_pid" "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_sample_stand_in "$server" "$sampledata" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail=0
bad() { echo "FAIL: $*"; fail=1; }
# Frames (and reports): .1 the start view, .2 and .3 among the flocks 1.5 s apart.
run() { # name, game time
  cat > "$work/$1.in" <<'EOF'
wait 5
frame
keydown Left
wait 13
keyup Left
keydown Up
wait 55
keyup Up
keydown Left
wait 4
keyup Left
wait 20
frame
wait 30
frame
key Escape
key Return
EOF
  (cd "$work/inst" && RHM_INPUT_SCRIPT="$work/$1.in" RHM_QUIT_AFTER_MS=900000 RHM_GAME_TIME=$2 RHM_FRAME_STEP_MS=50 \
    RHM_RANDOM_SEED=34 RHM_SCENE_REPORT="$work/$1.flocks" RHM_FRAME_FILE="$work/$1.ppm" \
    exec "$qvld" -nu -i angler -psw angler -auto -pt 0 -pc 1010100001) > "$work/$1.out" 2>&1
  local code=$?
  [ $code -eq 0 ] && [ -s "$work/$1.flocks.3" ] || { bad "$1: the client ended with $code"; cat "$work/$1.out"; return 1; }
}
# check REPORT ACTIVE-FLOCKS: the flocks' counts, distances and heights.
check() {
  python3 - "$@" <<'PY'
import sys
report, active = sys.argv[1], sys.argv[2].split(",")
# name: members, radius, speed. Outside its radius a member turns home at 150 degrees
# a second or more: it goes at most 1.2 s further out before it heads back.
flocks = {"butterflies": (6, 60, 60), "locusts": (5, 50, 40), "crabs": (4, 40, 20), "fireflies": (6, 70, 50)}
seen, problems, flock = {}, [], None
for line in open(report):
    w = line.split()
    if w[0] == "flock":
        flock = w[1]
        seen[flock] = (int(w[6]), w[8] == "1", float(w[4]))
    elif w[0] == "member":
        d, h, ground = map(float, w[1:4])
        home_z = seen[flock][2]
        if d > flocks[flock][1] + 1.2 * flocks[flock][2]:
            problems.append(f"{flock}: a member {d:.0f} from home")
        if flock in ("butterflies", "fireflies") and not home_z <= h <= home_z + 16:
            problems.append(f"{flock}: a member at height {h:.1f}, home {home_z}")
        if flock == "locusts" and not ground - 1 <= h <= ground + 60:
            problems.append(f"locusts: a member at {h:.1f} over ground {ground:.1f}")
        if flock == "crabs" and not (abs(h - ground) < 3 or abs(h - (ground - 10)) < 1):
            problems.append(f"crabs: a member at {h:.1f} over ground {ground:.1f}")
for name, (size, _, _) in flocks.items():
    if name not in seen:
        problems.append(f"no flock {name}")
        continue
    if seen[name][0] != size:
        problems.append(f"{name}: {seen[name][0]} members, not {size}")
    if seen[name][1] != (name in active):
        problems.append(f"{name}: active {seen[name][1]}")
print("\n".join(problems))
sys.exit(1 if problems else 0)
PY
}
# The members of the active flocks moved between the two frames.
members() { awk -v f="$2" '$1 == "flock" { on = $2 == f } on && $1 == "member"' "$1"; }
moved() { ! cmp -s <(members "$work/$1.flocks.2" "$2") <(members "$work/$1.flocks.3" "$2"); }

if run day 07:00; then
  check "$work/day.flocks.2" butterflies,locusts,crabs || bad "by day, among the flocks"
  check "$work/day.flocks.3" butterflies,locusts,crabs || bad "by day, 1.5 s later"
  for f in butterflies locusts crabs; do moved day $f || bad "the $f did not move"; done
  moved day fireflies && bad "the fireflies moved by day"
  # The world below the top bar, whose gauge follows the connection's real timing.
  python3 "$here/ppm_to_png.py" "$work/day.ppm.2" "$work/day.png" 0 44 800 556 &&
    "$compare" "$work/day.png" "$golden/flocks_frame_clock_day.png" 0 0 || bad "the frame among the flocks is not the reviewed picture"
  [ -n "${KEEP_FRAMES:-}" ] && cp "$work"/day.* "$KEEP_FRAMES"/
fi
if run night 23:30; then
  check "$work/night.flocks.2" fireflies || bad "by night, among the flocks"
  moved night fireflies || bad "the fireflies did not move by night"
fi
[ $fail -eq 0 ] && echo "ok the flocks on the frame clock"
exit $fail
