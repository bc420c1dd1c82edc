#!/usr/bin/env bash
# The Studio's chest in the running client: the owner double-clicks it and its storage
# box opens with what the sample keeps in it (the hat, the coat and the running shoes).
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/stand_in.sh"
work= server_pid= client_pid= scratch=$(mktemp -d)
trap 'kill "$client_pid" "$server_pid" 2>/dev/null; rm -rf "$work" "$scratch"' EXIT
"$sampledata" "$scratch/inst" --server-config "$scratch/lines" > /dev/null || exit 1
mapfile -t extra < <(grep -v '^#' "$scratch/lines")
start_stand_in "$server" "$sampledata" "state @work@/state.db" "${extra[@]}" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

: > "$work/a.in"
(cd "$work/inst" && RHM_INPUT_SCRIPT="$work/a.in" RHM_QUIT_AFTER_MS=900000 \
  RHM_GAME_TIME=07:00 exec "$qvld" -nu -i player -psw secret -auto -pt 1 -pc 1010110004) > "$work/a.out" 2>&1 &
client_pid=$!
seen() { wait_until "$wait_bound" grep -aq -- "$1" "$work/a.out"; }

if ! seen "the chat bar is shown\|game ended" || grep -q "game ended" "$work/a.out"; then
  echo "FAIL: the client did not enter the studio"; cat "$work/a.out"; exit 1
fi
close_tips "$work/a.out" "$work/a.in" || { echo "FAIL: the tips were not put away"; exit 1; }
seen "the chest at" || { echo "FAIL: the chest is not on the screen"; cat "$work/a.out"; exit 1; }
open_storage "$work/a.out" "$work/a.in" chest > /dev/null
if ! seen "the storage box shows 3 items (Green hat Brown coat Running shoes)"; then
  echo "FAIL: the chest's box did not open with its things"; cat "$work/a.out"; exit 1
fi
exit 0
