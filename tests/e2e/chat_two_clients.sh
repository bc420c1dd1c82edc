#!/usr/bin/env bash
# Two clients in one place, as two users would have them: each its own XDG folders,
# both entering by the start warp. a is driven by SDL events from its input script:
# it steps aside, types "hello" and Enter, clicks the mode button to yell, types
# "sale" and Enter. After the "hello" a rule of the stand-in relays to b, as from a,
# a plain line, a whisper meant for someone else and another party's line. b has
# typed the hidden debug words before. Both quit through the exit box; then their
# history files are read back: b holds a's lines under a's name and nothing of the
# masked ones, a its own lines. Frames the clients kept on the way (the script's
# "frame" lines) are compared with reviewed pictures: a's chat bar with its typed
# text and an icon; b's view of a with the masked party line's balloon over it, then
# with a's yell sign.
set -u
qvld=$1 server=$2 sampledata=$3 compare=$4 golden=$5
. "$(dirname "$0")/stand_in.sh"
work= server_pid= a_pid= b_pid=
trap 'end_run "$a_pid" "$b_pid" "$server_pid"' EXIT
start_stand_in "$server" "$sampledata" "account a pw" "account b pw" "place 1010100001" "environment 1010100001 world=1" \
  "appearance a nick=a" "appearance b nick=b" \
  "on 10049 times=1 relay=chat:done relay=whisper:psst relay=party:crew_plan" || exit 1

fail=0
bad() { echo "FAIL $*"; fail=1; }
start_client() { start_named_client "$1" 900000 RHM_FRAME_FILE="$work/$1.ppm" RHM_GAME_TIME=07:00 "${@:2}"; } # name [VAR=value...]
say() { printf '%s\n' "${@:2}" >> "$work/$1.in"; } # name, input lines
history_of() { echo "$work/$1/data/rhm/Users/$1/chat.his"; }
kept() { wait_until "$wait_bound" test -s "$1"; } # FILE: waits for a kept frame

# Entering the world needs the program's place scene; until it answers the place
# queries the first move fails and the game ends: nothing to test then.
entered() { # name
  wait_for "$work/$1.out" "the chat bar is shown\|first move into the world failed\|game ended" &&
    ! grep -q "first move into the world failed\|game ended" "$work/$1.out"
}
start_client b
if ! entered b; then
  grep -q "first move into the world failed" "$work/b.out" &&
    { echo "SKIP the running client does not enter the world yet"; exit 77; }
  bad "b's chat bar"; cat "$work/b.out"; exit 1
fi
close_tips "$work/b.out" "$work/b.in" || bad "b could not close its tips"
say b "text !kowatenribu100"
say b "key Return"
# a's game runs on the frame-step clock: its walk aside ends on the same spot every run.
start_client a RHM_FRAME_STEP_MS=50
entered a || { bad "a's chat bar"; cat "$work/a.out"; exit 1; }
close_tips "$work/a.out" "$work/a.in" || bad "a could not close its tips"
mode=$(sed -n 's/.*its mode button at \([0-9]*\),\([0-9]*\)$/\1 \2/p' "$work/a.out")
# Both enter on one spot: a first steps ahead and to the right, so that b sees it apart.
# b's frames show a where it stopped: b's copy must have come to rest there too, which
# takes a's announcement of its stop (up to two seconds after it stopped).
say a "rclick 560 230"
stop=$(stopped_at "$work/a.out" 2) && [ -n "$stop" ] || bad "a did not stop after its walk"
sees_standing "$work/b.out" a "$stop" || bad "b did not see a come to rest at ${stop:-none}"

say a "text hello"
say a "key Return"
say a "frame"
wait_for "$(history_of b)" "done" || bad "b did not store a's lines"
# The masked lines come right after; the party line is the last, its balloon replaces
# the others' (and hides five seconds after it came).
wait_for "$work/b.out" "a's balloon says \"Party:" || bad "b did not show a's masked party line"
say b "wait 30" "frame" # half a second more: a's copy settles into its standing pose
kept "$work/b.ppm.1" || bad "b did not keep its first frame" # before a yells
# chat -> whisper -> yell
say a "click $mode"
say a "click $mode"
say a "text sale /i100 "
say a "frame"
say a "key Return"
wait_for "$(history_of b)" "sale" || bad "b did not store a's yell"
# a's sign comes with its cast's next update.
wait_for "$work/b.out" "a's sign says \"sale" || bad "b did not show a's yell sign"
say b "wait 30" "frame" # half a second more: a's copy settles into its standing pose
kept "$work/b.ppm.2" || bad "b did not keep its second frame"
quit_clients a b || bad "exit codes $exit_codes"

# The history files: the index holds 24-byte entries (flag, then the lengths of sender,
# receiver, time, tag and text); the data their fields back to back.
records() { # name: one "sender|tag|text" line per live record
  python3 - "$work/$1/data/rhm/Users/$1" <<'PY'
import struct, sys, os
d = sys.argv[1]
index = open(os.path.join(d, "indchat.his"), "rb").read()
data = open(os.path.join(d, "chat.his"), "rb").read()
pos = 0
for i in range(0, len(index) - len(index) % 24, 24):
    flag, *lengths = struct.unpack("<6i", index[i:i + 24])
    fields = []
    for n in lengths:
        fields.append(data[pos:pos + n].decode("latin-1"))
        pos += n
    if flag == 0:
        print("%s|%s|%s" % (fields[0], fields[3], fields[4]))
PY
}
b_records=$(records b)
a_records=$(records a)
expected_b=$'a||hello\na||done\na||sale \x01\x01\x01\x02 '
[ "$b_records" = "$expected_b" ] || bad "b's history: $b_records"
expected_a=$'a||hello\na||sale \x01\x01\x01\x02 '
[ "$a_records" = "$expected_a" ] || bad "a's history: $a_records"
for f in "$work/b/data/rhm/Users/b/chat.his" "$work/b/data/rhm/Users/b/indchat.his"; do
  grep -aq "psst\|crew\|kowa" "$f" && bad "$f holds a masked line or the debug words"
  [ "$(stat -c %a "$f")" = 600 ] || bad "$f is not private"
done
[ "$(stat -c %a "$work/b/data/rhm/Users/b")" = 700 ] || bad "b's history folder is not private"

# crop FRAME X Y W H PNG: a part of a kept frame (binary PPM) as a PNG picture.
crop() {
  python3 - "$@" <<'PY'
import struct, sys, zlib
src, x, y, w, h, dst = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
data = open(src, "rb").read()
magic, size, depth, pixels = data.split(b"\n", 3)
fw, fh = map(int, size.split())
assert magic == b"P6" and depth == b"255" and x + w <= fw and y + h <= fh
rows = b"".join(b"\0" + pixels[((y + r) * fw + x) * 3:((y + r) * fw + x + w) * 3] for r in range(h))
chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
open(dst, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                      chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
}
# a's second kept frame: the bar (at x 1, its bottom on line 598; the world behind it
# is left out) holds "sale", the icon typed as "/i100" and a blank. Exact but for the
# line's blinking caret.
if crop "$work/a.ppm.2" 1 563 114 36 "$work/a_bar.png"; then
  "$compare" "$work/a_bar.png" "$golden/chat_bar_typed.png" 0 0.01 || bad "a's chat bar is not the reviewed picture"
else
  bad "a did not keep its frames"
fi
# b's kept frames, cropped to a (stepped aside, to the right of b's own avatar; the
# debug lines b's hidden words show stand left of and above the crop): first the
# masked party line's balloon over a, then a's yell sign. a's body, the part the
# pictures are about, is held to a strict rule of its own: it may stand two pixels
# apart, and 6 % of it may differ (a limb's edge as the standing pose settles), which
# a change of a's dress or pose exceeds many times over. a itself is looked for by
# its trousers' blue and the balloon by its grey fill, which nothing else in that part
# of the view has.
looked_for() { # kept frame: "<balloon fill pixels> <trousers blue pixels>" in the crop
  python3 - "$1" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
magic, size, depth, pixels = data.split(b"\n", 3)
w = int(size.split()[0])
fill = blue = 0
for y in range(70, 290):
    for x in range(510, 730):
        r, g, b = pixels[(y * w + x) * 3:(y * w + x) * 3 + 3]
        fill += (r, g, b) == (0x5A, 0x59, 0x5A)
        blue += b > r + 40 and b > g + 40
print(fill, blue)
PY
}
for k in 1:chat_b_sees_a_masked 2:chat_b_sees_a_sign; do
  n=${k%%:*} name=${k#*:}
  if crop "$work/b.ppm.$n" 510 70 220 220 "$work/$name.png"; then
    "$compare" "$work/$name.png" "$golden/$name.png" 8 0.02 --region "a's body" 23 8 76 166 8 0.06 2 ||
      bad "b's frame $n is not the reviewed $name.png"
    read -r fill blue < <(looked_for "$work/b.ppm.$n")
    [ "${blue:-0}" -ge 300 ] || bad "b's frame $n does not show a (${blue:-0} trousers pixels)"
    [ "${fill:-0}" -ge 200 ] || bad "b's frame $n shows no balloon over a (${fill:-0} fill pixels)"
  else
    bad "b did not keep its frame $n"
  fi
done
# KEEP_FRAMES=DIR keeps the run's files (frames, histories, logs) there for a look.
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] && echo "ok two clients talk and keep their histories"
[ $fail -eq 0 ] || { echo "--- a"; cat "$work/a.out"; echo "--- b"; cat "$work/b.out"; echo "--- server"; cat "$work/server.log"; }
exit $fail
