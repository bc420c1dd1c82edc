#!/usr/bin/env bash
# Long notices: a relay (hostile_relay.py) between the client and the stand-in server
# floods the client in the world with system notices (InformNotice, kind 1) of 60 KB
# texts, which go to the chat history. First with the history closed until its files
# have filled to their bound; then the user opens the history (Ctrl+C), which must
# show within OPEN_BOUND_MS; then, with the history open, the client must keep drawing
# frames, MIN_FPS a second or more, for FLOOD_SECONDS; then one SIGTERM must end it
# within QUIT_BOUND_MS. Everything runs under umask 000: the game state, its log files
# and the client's frame files must still be private (0600).
# KEEP_PICTURES=DIR keeps the last frame with the history open there (long-notices.png).
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
# The figures each run prints are well inside these on a quiet machine; the bounds
# leave a slow, shared 2-core machine room. A client that wraps long texts in
# quadratic time or runs the whole of what a server has queued before it draws takes
# tens of seconds for each.
OPEN_BOUND_MS=${OPEN_BOUND_MS:-3000}
QUIT_BOUND_MS=${QUIT_BOUND_MS:-4000}
FLOOD_SECONDS=${FLOOD_SECONDS:-45}
MIN_FPS=${MIN_FPS:-10}
umask 000
work= server_pid= client_pid= relay_pid=
trap 'kill "$server_pid" "$relay_pid" 2>/dev/null; kill -KILL "$client_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_stand_in "$server" "$sampledata" "place 1010100001" "state @work@/state.db" || exit 1

fail=0
bad() { echo "FAIL: $*"; fail=1; }
client_gone() { ! kill -0 "$client_pid" 2>/dev/null; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
mode_of() { stat -c %a "$1" 2>/dev/null; }

# The notice: sender "srv", kind 1, a text of 60 KB (words and blanks), as the call's
# argument bytes in hex.
python3 - "$work/notice.call" << 'EOF'
import struct, sys
words = b"the server notice of today: a festival in Town Square starts at noon, everyone "
text = (words * (61440 // len(words) + 1))[:61440]
args = struct.pack("<H", 3) + b"srv" + struct.pack("<I", 1) + struct.pack("<H", len(text)) + text
open(sys.argv[1], "w").write("20001:" + args.hex())
EOF

rm -f "$work/long.relay"
python3 "$here/hostile_relay.py" "$work/long.relay" "$port" calls "$work/long.cue" "@$work/notice.call" &
relay_pid=$!
wait_for "$work/long.relay" '^relay listening on [0-9]*$' || { echo "FAIL the relay did not start"; exit 1; }
relay_port=$(sed -n 's/^relay listening on \([0-9]*\)$/\1/p' "$work/long.relay")
"$sampledata" "$work/long" --port "$relay_port" > /dev/null

: > "$work/long.in"
(cd "$work/long" && RHM_INPUT_SCRIPT="$work/long.in" RHM_FRAME_FILE="$work/long.ppm" RHM_QUIT_AFTER_MS=600000 \
  exec "$qvld" -nu -i player -psw secret -auto -pt 0 -pc 1010100001) > "$work/long.out" 2>&1 &
client_pid=$!
entered_world "$work/long.out" || { echo "FAIL the client did not enter the world"; cat "$work/long.out"; exit 1; }

# (1) The flood with the history closed, until the history's files are at their bound
# (the store drops its oldest records there): more than 6 MB of data.
history="$work/data/rhm/Users/player/chat.his"
touch "$work/long.cue"
wait_for "$work/long.relay" "^flooding$" || { echo "FAIL the relay never flooded"; exit 1; }
history_full() { [ "$(stat -c %s "$history" 2>/dev/null || echo 0)" -gt 6000000 ]; }
wait_until 120 history_full || bad "the history did not fill ($(stat -c %s "$history" 2>/dev/null) bytes)"

# (2) The user opens the history.
asked=$(now_ms)
printf 'key c ctrl\n' >> "$work/long.in"
if wait_for "$work/long.out" "the chat history is shown"; then
  open_ms=$(($(now_ms) - asked))
  echo "the history opened on a full store of long notices in $open_ms ms"
  [ "$open_ms" -le "$OPEN_BOUND_MS" ] || bad "the history took $open_ms ms to open (at most $OPEN_BOUND_MS)"
else
  bad "the history never showed"; cat "$work/long.out"
fi

# (3) Frames through the flood with the history open: a frame kept, 10 passes, the next
# (13 passes or more between kept frames).
for _ in $(seq 2000); do printf 'frame\nwait 10\n' >> "$work/long.in"; done
sleep "$FLOOD_SECONDS"
client_gone && { bad "the client ended during the flood"; cat "$work/long.out"; }
kept=$(ls "$work"/long.ppm.* 2>/dev/null | wc -l)
rate=$(python3 - "$work" << 'EOF'
import glob, os, sys
times = sorted(os.stat(p).st_mtime for p in glob.glob(os.path.join(sys.argv[1], "long.ppm.*")))
if len(times) < 2:
    print("0 0")
else:
    gaps = [b - a for a, b in zip(times, times[1:])]
    print("%d %.2f" % (13 * (len(times) - 1) / (times[-1] - times[0]), max(gaps)))
EOF
)
set -- $rate
echo "with the history open under the flood: $kept frames kept, at least $1 frames a second, the longest gap $2 s"
[ "$1" -ge "$MIN_FPS" ] || bad "$1 frames a second under the flood (at least $MIN_FPS)"
last=$(ls -t "$work"/long.ppm.* 2>/dev/null | head -n 1)
if [ -n "$last" ]; then
  [ "$(mode_of "$last")" = 600 ] || bad "the frame file is $(mode_of "$last"), not 600"
  [ -n "${KEEP_PICTURES:-}" ] && python3 "$here/ppm_to_png.py" "$last" "$KEEP_PICTURES/long-notices.png"
fi

# (4) One SIGTERM in that state.
start=$(now_ms)
kill -TERM "$client_pid"
# The bound is checked below; this only keeps a hung client from holding the run.
until client_gone || [ $(($(now_ms) - start)) -gt 30000 ]; do sleep 0.01; done
end=$(now_ms)
client_gone || kill -KILL "$client_pid"
wait "$client_pid"; code=$?
client_pid=
quit_ms=$((end - start))
echo "SIGTERM to exit under the flood with the history open: $quit_ms ms, exit code $code"
[ "$quit_ms" -le "$QUIT_BOUND_MS" ] && [ "$code" -eq 0 ] || bad "$quit_ms ms (at most $QUIT_BOUND_MS), exit $code (wanted 0)"

# (5) Private files whatever the umask: the game state with its log files, the history.
for f in "$work/state.db" "$work/state.db-wal" "$work/state.db-shm" "$history" "$work/data/rhm/Users/player/indchat.his"; do
  [ ! -e "$f" ] || [ "$(mode_of "$f")" = 600 ] || bad "$f is $(mode_of "$f"), not 600"
done
[ -e "$work/state.db" ] || bad "no game state file"

[ "$fail" = 0 ] && echo "ok long notices"
exit $fail
