#!/usr/bin/env bash
# The top bar's dialogs and the chat bar in the running client: a user in Town Square
# opens the world map with the bar's map button and again with Ctrl+4, the skill box
# with the skills button, and hides the chat bar with Escape on the chat line; the
# next letter typed brings the bar back. Each step keeps a frame; the map, the skill
# box and the chat bar's corner are compared with reviewed pictures, and a frame
# without the dialog with the one before it opened. Then the board and help buttons
# start the web board panel found beside the installed client (a stand-in that writes
# down its command lines).
set -u
qvld=$1 server=$2 sampledata=$3 compare=$4 golden=$5
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/stand_in.sh"
work= server_pid= client_pid=
trap 'kill "$client_pid" "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_sample_stand_in "$server" "$sampledata" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail=0
bad() { echo "FAIL $*"; fail=1; }
: > "$work/a.in"
# The client installed as a user has it, with the panel beside it.
cp "$qvld" "$work/inst/qvld"
printf '#!/bin/sh\necho "$*" >> "%s/panel.txt"\n' "$work" > "$work/inst/sorvikweb"
chmod +x "$work/inst/sorvikweb"
(cd "$work/inst" && RHM_INPUT_SCRIPT="$work/a.in" RHM_QUIT_AFTER_MS=900000 RHM_FRAME_FILE="$work/a.ppm" \
  RHM_GAME_TIME=07:00 exec ./qvld -nu -i player -psw secret -auto -pt 0 -pc 1010100001) > "$work/a.out" 2>&1 &
client_pid=$!
say() { printf '%s\n' "$@" >> "$work/a.in"; }
frames=0
# keep NAME: the next frame the client keeps, as NAME.png (the whole window).
keep() {
  frames=$((frames + 1))
  say "wait 3" "frame"
  wait_until "$wait_bound" test -s "$work/a.ppm.$frames" || { bad "no frame for $1"; return 1; }
  python3 "$here/ppm_to_png.py" "$work/a.ppm.$frames" "$work/$1.png"
}
# crop NAME X Y W H: a part of the last kept frame.
crop() { python3 "$here/ppm_to_png.py" "$work/a.ppm.$frames" "$work/$1.png" "$2" "$3" "$4" "$5"; }
# same NAME REFERENCE: the crop NAME is the reviewed picture (a failure keeps both for
# a look); again NAME EARLIER: it is the script's own earlier crop EARLIER, which no
# reference update rewrites; differs NAME REFERENCE: it is not the picture (a check
# that expects the difference keeps nothing).
same() { "$compare" "$work/$1.png" "$2" 0 0; }
again() { env -u RHM_UPDATE_GOLDEN "$compare" "$work/$1.png" "$work/$2.png" 0 0; }
differs() { ! "$compare" --quiet "$work/$1.png" "$2" 0 0; }

if ! wait_for "$work/a.out" "the chat bar is shown\|game ended" || grep -q "game ended" "$work/a.out"; then
  bad "the client did not enter the world"; cat "$work/a.out"; exit 1
fi
close_tips "$work/a.out" "$work/a.in" || bad "the tips did not close"
keep before
crop chat-before 0 562 46 38
# The menu panel starts at x 255: the map button 186 into it, the skills button 248.
# The map is centred in the window (266 x 289 at 267, 155), the skill box stands at
# the right edge below the bar.
say "click 456 20"
keep map-button
crop map 267 155 266 289
same map "$golden/bar_world_map.png" || bad "the map button did not show the world map ($work/map.png)"
say "click 456 20"
keep map-hidden
crop map-gone 267 155 266 289
differs map-gone "$golden/bar_world_map.png" || bad "the map button did not hide the map again"
say "key 4 ctrl"
keep map-key
crop map-key 267 155 266 289
same map-key "$golden/bar_world_map.png" || bad "Ctrl+4 did not show the world map ($work/map-key.png)"
say "key 4 ctrl"
say "click 518 20"
keep skills
crop skills 699 43 101 294
same skills "$golden/bar_skill_box.png" || bad "the skills button did not show the skill box ($work/skills.png)"
# The skill box, opened by its button, has the keyboard: Escape puts it away. Then a
# letter typed over the view goes into the chat line; Escape there hides the bar, and
# the next letter shows it again where it stood.
say "key Escape"
say "text a" "key Escape"
keep chat-hidden
crop chat-hidden 0 562 46 38
differs chat-hidden "$work/chat-before.png" || bad "Escape on the chat line left the chat bar shown"
say "text b"
keep chat-back
crop chat-back 0 562 46 38
again chat-back chat-before || bad "the typed letter did not bring the chat bar back ($work/chat-back.png)"
# The board button (31 into the menu panel), then the help button (0): each closes
# the panel's page, then opens it for the user half a second later.
say "click 301 20"
wait_until "$wait_bound" lines_at_least "$work/panel.txt" "" 2 || bad "the board button started no panel"
say "click 270 20"
wait_until "$wait_bound" lines_at_least "$work/panel.txt" "" 4 || bad "the help button started no panel"
printf '%s\n' "+w 1 +e" "+w 1 +a0 102 +a1 player" "+w 2 +e" "+w 2 +a0 10101 +a1 player" > "$work/panel.expected"
cmp -s "$work/panel.txt" "$work/panel.expected" || { bad "the panel was started otherwise:"; cat "$work/panel.txt"; }
# The bar's close button asks whether to leave; Return answers yes.
say "click 788 13"
wait_until "$wait_bound" grep -aq -- "the exit question is shown" "$work/a.out" || bad "no exit question"
say "key Return"
wait "$client_pid"; code=$?; client_pid=
[ $code -eq 0 ] || bad "the client ended with $code"
[ $fail -eq 0 ] || cat "$work/a.out"
exit $fail
