#!/usr/bin/env bash
# The messenger's notices in the running client. The sample user enters the studio by
# the start warp, puts the tips away and sits down on a seat (a right double click
# where the client says the seat shows). A program writes copy-data records to the
# client's door "qvld-copydata" in its runtime folder, as the README says a messenger
# does: code 102 switches the user's avatar to its first action, standing. A record
# that claims another user (only root can claim one) is refused and the avatar stays
# seated; the user's own gets the avatar up. A frame is kept seated, after the refused
# record and after the taken one, for a person to look at (RHM_E2E_KEEP=folder keeps
# them as PNG files).
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
work= server_pid= client_pid=
trap 'kill "$client_pid" "$server_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
start_sample_stand_in "$server" "$sampledata" || exit 1

fail=0
bad() { echo "FAIL $*"; fail=1; }
: > "$work/a.in"
(cd "$work/inst" && RHM_INPUT_SCRIPT="$work/a.in" RHM_QUIT_AFTER_MS=900000 RHM_FRAME_FILE="$work/a.ppm" \
  RHM_GAME_TIME=07:00 exec "$qvld" -nu -i player -psw secret -auto -pt 1 -pc 1010110004) > "$work/a.out" 2>&1 &
client_pid=$!
door="$XDG_RUNTIME_DIR/rhm/qvld-copydata"
# send CODE [UID]: one record, its 32-bit code alone, to the client's door; with a UID
# it claims that user (the kernel lets only root claim another).
send() {
  python3 - "$door" "$@" << 'PY'
import os, socket, struct, sys
door, code = sys.argv[1], int(sys.argv[2])
claim = []
if len(sys.argv) > 3:
    claim = [(socket.SOL_SOCKET, socket.SCM_CREDENTIALS, struct.pack("iII", os.getpid(), int(sys.argv[3]), os.getgid()))]
s = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
s.sendmsg([struct.pack("<I", code)], claim, 0, door)
PY
}
# The avatar's actions the client told, in order, one a line.
actions() { sed -n "s/.*the avatar's action is \([0-9]*\)$/\1/p" "$work/a.out"; }
picture() { python3 "$here/ppm_to_png.py" "$work/$1.ppm" "$work/$1.png"; }

entered_world "$work/a.out" || { bad "the client did not enter the studio"; cat "$work/a.out"; exit 1; }
close_tips "$work/a.out" "$work/a.in" || bad "the tips did not close"
keep_frame entered || bad "no frame after the entry"
# Any of the studio's seats the client can pick from where the avatar stands.
chair=$(grep -a "the seat .* at [0-9]" "$work/a.out" | tail -1 | sed -n 's/.*the seat .* at \([0-9]*\),\([0-9]*\).*/\1 \2/p')
[ -n "$chair" ] || { bad "no seat is on the screen"; cat "$work/a.out"; exit 1; }
printf '%s\n' "rclick $chair" "rclick $chair" >> "$work/a.in"
wait_until "$wait_bound" grep -aq "the avatar's action is 4" "$work/a.out" || { bad "the avatar did not sit down"; cat "$work/a.out"; exit 1; }
keep_frame seated && picture seated || bad "no frame of the seated avatar"

if [ "$(id -u)" -eq 0 ]; then
  send 102 65534 || bad "the other user's record could not be sent"
  wait_until "$wait_bound" grep -aq "a copy-data record from user 65534 was refused" "$work/a.out" ||
    bad "the other user's record was not refused"
  keep_frame refused && picture refused || bad "no frame after the refused record"
  grep -aq "the messenger's code" "$work/a.out" && bad "the other user's record reached the game window"
  [ "$(actions | tail -1)" = 4 ] || bad "the refused record moved the avatar: its actions were $(actions | tr '\n' ' ')"
else
  echo "note: not root, so no record can claim another user; that half is left out"
fi

send 102 || bad "the user's record could not be sent"
wait_until "$wait_bound" grep -aq "the messenger's code 102" "$work/a.out" || bad "the user's own record was not taken"
wait_until "$wait_bound" sh -c "sed -n \"s/.*the avatar's action is \([0-9]*\)\$/\1/p\" '$work/a.out' | tail -1 | grep -qx 0" ||
  bad "the avatar did not get up: its actions were $(actions | tr '\n' ' ')"
keep_frame stood && picture stood || bad "no frame after the taken record"

if [ -n "${RHM_E2E_KEEP:-}" ]; then
  mkdir -p "$RHM_E2E_KEEP" && cp "$work"/*.png "$RHM_E2E_KEEP"/
fi
[ "$fail" -eq 0 ] && echo "ok: the user's own messenger record gets the seated avatar up; another user's is refused"
exit "$fail"
