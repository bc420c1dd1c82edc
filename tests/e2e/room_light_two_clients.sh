#!/usr/bin/env bash
# The room's light set by its owner, seen by a visitor: two running clients with the
# sample's lines, each its own XDG folders, both entering the player's room by the
# start warp (kind 1). The visitor (demo2) keeps a frame first. The owner (player)
# puts its tips away, opens the environment box with the bar's room-light button,
# closes it and opens it again (the first close after the start sends nothing), raises
# the light one step and closes the box: the environment goes to the server, which
# announces it to the room. The visitor keeps frames until its scene report shows the
# new light factor (245 of 255 for level 4; the room starts at 208 for level 3); that
# frame must be brighter than the first one where the room's light shows. The server's state holds the new
# level; both clients quit through the exit box.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
work= server_pid= a_pid= b_pid=
trap 'end_run "$a_pid" "$b_pid" "$server_pid"' EXIT
start_sample_stand_in "$server" "$sampledata" "state @work@/state.db" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail=0
bad() { echo "FAIL: $*"; fail=1; }
# until_seen COMMAND...: polls the command until it succeeds, within the scripts' bound.
until_seen() { wait_until "$wait_bound" "$@"; }
lines_of() { grep -ac -- "$2" "$1" 2>/dev/null || true; } # FILE PATTERN: how many lines hold it
has_lines() { [ "$(lines_of "$1" "$2")" -ge "$3" ]; }      # FILE PATTERN N
start_client() { # name account password
  start_named_client "$1" 900000 RHM_FRAME_FILE="$work/$1.ppm" RHM_SCENE_REPORT="$work/$1.report" RHM_GAME_TIME=07:00 \
    -- -nu -i "$2" -psw "$3" -auto -pt 1 -pc 1010110001
}
say() { printf '%s\n' "$2" >> "$work/$1.in"; } # name, one input line
entered() { # name
  until_seen has_lines "$work/$1.out" "the chat bar is shown\|game ended" 1 &&
    ! grep -q "game ended" "$work/$1.out"
}
light_in() { sed -n 's/^light \([0-9]*\)$/\1/p' "$1" 2>/dev/null; } # report file
# where OUT WHAT N: the place of the Nth "WHAT at X,Y" line of a client's output.
where() {
  until_seen has_lines "$1" "$2 at" "$3" || return 1
  grep -a -- "$2 at" "$1" | sed -n "$3s/.*$2 at \([0-9]*\),\([0-9]*\).*/\1 \2/p"
}

start_client b demo2 demo2
entered b || { bad "the visitor did not enter the room"; cat "$work/b.out"; exit 1; }
# demo2, above the first level, is no newcomer: no tips greet it.
start_client a player secret
entered a || { bad "the owner did not enter the room"; cat "$work/a.out"; exit 1; }
close_tips "$work/a.out" "$work/a.in" || bad "the owner could not close its tips"

# The visitor's picture before the change.
say b frame
until_seen test -s "$work/b.report.1" || bad "the visitor kept no first frame"
before=$(light_in "$work/b.report.1")
[ "$before" = 208 ] || bad "the visitor's room starts at light ${before:-none}, not 208"

bar=$(where "$work/a.out" "the bar's room-light button" 1) || { bad "the owner has no room-light button"; exit 1; }
say a "click $bar"
where "$work/a.out" "the environment box's light button" 1 > /dev/null || bad "the environment box did not open"
say a "click $bar"
say a "click $bar"
light=$(where "$work/a.out" "the environment box's light button" 2) || { bad "the environment box did not open again"; exit 1; }
say a "click $light"
say a "click $bar"
say a frame
until_seen test -s "$work/a.report.1" || bad "the owner kept no frame"
[ "$(light_in "$work/a.report.1")" = 245 ] || bad "the owner's own light is $(light_in "$work/a.report.1"), not 245"

# The visitor keeps frames until the announced light shows, for up to 60 s.
n=1 seen=
for _ in $(seq 120); do
  n=$((n + 1))
  say b frame
  until_seen test -s "$work/b.report.$n" || break
  [ "$(light_in "$work/b.report.$n")" = 245 ] && { seen=$n; break; }
  sleep 0.4
done
[ -n "$seen" ] || bad "the visitor never saw the owner's light (last report: $(cat "$work/b.report.$n" 2>/dev/null))"

# Brighter: the room's walls follow the room's light (the avatars are drawn at no less
# than 0.9, and the merchants' greeting balloons may stand over the middle of the
# view). A patch of the east wall, above everything that moves, must be at least a
# tenth brighter.
mean() {
  python3 - "$1" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
magic, size, depth, pixels = data.split(b"\n", 3)
w = int(size.split()[0])
total = sum(sum(pixels[(y * w + 600) * 3:(y * w + 614) * 3]) for y in range(60, 80))
print(total * 10 // (14 * 20 * 3))
PY
}
if [ -n "$seen" ]; then
  dark=$(mean "$work/b.ppm.1") bright=$(mean "$work/b.ppm.$seen")
  [ "$bright" -ge $((dark * 11 / 10)) ] || bad "the visitor's view is not brighter: $dark then $bright (tenths of a level)"
fi
# The server keeps the room's new level.
stored=$(python3 - "$work/state.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
print(db.execute("SELECT env_kind FROM places WHERE code = '1010110001'").fetchone())
PY
)
[ "$stored" = "(4,)" ] || bad "the server keeps the room's light as $stored"

quit_clients a b || bad "exit codes (a the owner, b the visitor): $exit_codes"
[ -n "${KEEP_FRAMES:-}" ] && cp "$work"/[ab].* "$KEEP_FRAMES"/
[ $fail -eq 0 ] && echo "ok the owner's light reaches the visitor" ||
  { echo "--- owner"; cat "$work/a.out"; echo "--- visitor"; cat "$work/b.out"; echo "--- server"; cat "$work/server.log"; }
exit $fail
