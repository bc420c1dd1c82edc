#!/usr/bin/env bash
# The hand phone between two users, as they would use it: a and b are friends and
# enter a place by the start warp (which loads the friend list). a opens the phone
# from its bar button, opens the friends page and double-clicks b; b answers Yes; a
# types a line and Return; b's conversation shows it (b's frame compared with a
# reviewed picture). b quits; a calls again, hears that b is away, answers Yes and
# leaves a message. b logs on again, opens the message (the stand-in marks it read)
# and quits: b's "handphonemsg" holds a's record byte for byte, the installation
# folder none. Every click goes where the client says its controls are.
set -u
qvld=$1 server=$2 sampledata=$3 compare=$4 golden=$5
here=$(dirname "$0")
. "$here/stand_in.sh"
work= server_pid= a_pid= b_pid=
trap 'end_run "$a_pid" "$b_pid" "$server_pid"' EXIT
start_stand_in "$server" "$sampledata" "state @work@/state.db" "account a pw" "account b pw" "place 1010100001" \
  "environment 1010100001 world=1" "appearance a nick=a" "appearance b nick=b" \
  "friend a Friends b" "friend b Friends a" || exit 1

fail=0
bad() { echo "FAIL $*"; fail=1; }
start_client() { start_named_client "$1" 900000 RHM_FRAME_FILE="$work/$1.ppm" RHM_GAME_TIME=07:00; } # name
say() { printf '%s\n' "$2" >> "$work/$1.in"; } # name, one input line
# at NAME PATTERN: waits for the client to say where something is ("... at X,Y" after
# the pattern) and prints "X Y" of its latest report.
at() {
  wait_for "$work/$1.out" "$2" || return 1
  grep -a -- "$2" "$work/$1.out" | tail -1 | sed -n "s/.*$2 at \([0-9]*\),\([0-9]*\).*/\1 \2/p"
}
click() { # name pattern [clicks]
  local xy
  xy=$(at "$1" "$2") && [ -n "$xy" ] || { bad "$1: no $2"; return 1; }
  for _ in $(seq "${3:-1}"); do say "$1" "click $xy"; done
}
entered() { # name
  wait_for "$work/$1.out" "the hand phone button at\|first move into the world failed\|game ended" &&
    ! grep -q "first move into the world failed\|game ended" "$work/$1.out"
}
quit() { # name, its run: the shown phone put away by its bar button, then through the exit box
  click "$1" "the hand phone button"
  quit_clients "$1" || bad "$2 ended: $exit_codes"
  grep -q "the game ended" "$work/$1.out" || bad "$1 did not end through its exit box"
}

start_client b
if ! entered b; then
  grep -q "first move into the world failed" "$work/b.out" &&
    { echo "SKIP the running client does not enter the world yet"; exit 77; }
  bad "b's main window"; cat "$work/b.out"; exit 1
fi
close_tips "$work/b.out" "$work/b.in" || bad "b could not close its tips"
start_client a
entered a || { bad "a's main window"; cat "$work/a.out"; exit 1; }
close_tips "$work/a.out" "$work/a.in" || bad "a could not close its tips"

# a calls b from the friends page; b takes the call.
click a "the hand phone button"
click a "shows page 1, its friends button"
click a "the hand phone's friend b" 2
click b 'a message box says "a is calling you. Answer?", its first button'
wait_for "$work/a.out" "shows page 6" || bad "a's phone did not go to its talk page"
click a "its talk input"
say a "text Are you at the plaza"
say a "key Return"
wait_for "$work/b.out" "its conversation holds 2 rows" || bad "b did not hear a's line"
say b "frame"
wait_for "$work/b.ppm.1" "" || bad "b kept no frame"
quit b "b's first run"

# b is away: a leaves a message.
wait_for "$work/a.out" 'a message box says "The call has ended."' || bad "a was not told the call ended"
click a "shows page 0, its friends button"
click a "the hand phone's friend b" 2
click a 'a message box says "Your friend cannot take the call. Leave a message?", its first button'
click a "shows page 6, its friends button at [0-9]*,[0-9]*, its messages button at [0-9]*,[0-9]*, its talk input"
say a "text Call me back"
say a "key Return"
wait_for "$work/a.out" 'a message box says "Your message has been left."' || bad "a's message was not left"

# b logs on again and reads it.
start_client b
entered b || { bad "b's second main window"; cat "$work/b.out"; }
close_tips "$work/b.out" "$work/b.in" || bad "b could not close its tips again"
click b "the hand phone button"
click b "shows page 1, its friends button at [0-9]*,[0-9]*, its messages button"
click b "the hand phone's message 0" 2
wait_for "$work/b.out" "shows page 4" || bad "b did not open the message"
# The stand-in marks it read as b's call arrives; b leaves only then, so that its
# going cannot overtake the call.
marked_read() {
  python3 - "$work/state.db" <<'PY'
import sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute("SELECT read FROM phone_messages WHERE receiver = 'b'").fetchone()
sys.exit(0 if row and row[0] == 1 else 1)
PY
}
wait_until "$wait_bound" marked_read || bad "the stand-in did not mark b's message read"
quit b "b's second run"
quit a "a's run"

# The stand-in holds the message, read; b's own copy is its record, byte for byte.
python3 - "$work/state.db" "$work/b/data/rhm/Users/b/handphonemsg" <<'PY' || bad "b's message file"
import sqlite3, struct, sys
rows = sqlite3.connect(sys.argv[1]).execute(
    "SELECT id, sender, sent_at, text, read FROM phone_messages WHERE receiver = 'b'").fetchall()
assert len(rows) == 1, rows
mid, sender, sent_at, text, read = rows[0]
assert (sender, text, read) == ("a", "Call me back", 1), rows
want = struct.pack("<id", mid, sent_at) + struct.pack("<i", 1) + b"a" + struct.pack("<i", 12) + b"Call me back"
got = open(sys.argv[2], "rb").read()
assert got == want, (got, want)
PY
[ "$(stat -c %a "$work/b/data/rhm/Users/b/handphonemsg" 2>/dev/null)" = 600 ] || bad "b's message file is not private"
[ -e "$work/inst/handphonemsg" ] && bad "the installation folder holds a message file"

# b's kept frame: its phone (at 0,0) on the talk page with a's line, below the title
# row (its picture blinks). Exact but for the talk input's blinking caret.
if python3 "$here/ppm_to_png.py" "$work/b.ppm.1" "$work/b_phone.png" 0 19 183 290; then
  "$compare" "$work/b_phone.png" "$golden/phone_b_hears_a.png" 0 0.001 || bad "b's phone is not the reviewed picture"
else
  bad "b's frame"
fi
# KEEP_FRAMES=DIR keeps the run's files (frames, logs) there for a look.
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] && echo "ok a calls b, talks and leaves a message"
[ $fail -eq 0 ] || { echo "--- a"; cat "$work/a.out"; echo "--- b"; cat "$work/b.out"; echo "--- server"; cat "$work/server.log"; }
exit $fail
