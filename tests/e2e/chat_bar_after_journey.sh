#!/usr/bin/env bash
# The chat bar and an open message box answer the pointer after a journey. The sample
# user, started on the command line in Town Square, clicks the bar's mode button
# (chat -> whisper -> yell -> party), says a line in party mode without a party (a
# box says so) and, with that box still open, goes back to chat, says the line and
# takes the taxi to the Pier. There Return answers the box (the chat line that called
# the taxi does not keep the keyboard), the mode button goes on (chat -> whisper
# -> yell -> party), the box that comes again is answered by its button, and the icon,
# body-language and history buttons open
# their dialogs. Each step is read from the client's trace lines; the frames after
# the journey are kept for a look (KEEP_FRAMES=DIR).
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
start_sample_script "$server" "$sampledata" || exit 1
start_player_client -auto -pt 0 -pc 1010100001
mode_is() { wait_until "$wait_bound" sh -c "grep -a 'the chat bar is in .* mode' '$work/a.out' | tail -1 | grep -q 'in $1 mode'"; }
# button WHAT: where the chat bar's WHAT button is now.
button() { at "its $1 button" | tail -1; }
mode_click() { # expected mode after the click
  say "click $(button mode)"
  mode_is "$1" || bad "${when}: the mode button did not change the mode to $1 ($(grep -a 'the chat bar is in' "$work/a.out" | tail -1))"
}
party_box='a message box says "You are not in a party."'

if ! seen "the chat bar is shown\|game ended" || grep -q "game ended" "$work/a.out"; then
  bad "the client did not enter Town Square"; cat "$work/a.out"; exit 1
fi
close_tips "$work/a.out" "$work/a.in" || bad "the tips were not put away"
wait_until "$wait_bound" grep -aq "the chat bar's buttons:" "$work/a.out" || bad "the client did not say where the bar's buttons are"

when="before the journey"
mode_is chat || bad "the bar did not start in chat mode"
mode_click whisper
mode_click yell
mode_click party
# A party line without a party: a box says so and stays open through the journey.
say "text hello" "key Return"
seen "$party_box" || bad "no box said the user is in no party"
# The box names no place of its own: it stands in the middle of the game window, its
# button below the middle, clear of the top bar's notice strip.
set -- $(at "$party_box, its first button")
[ "${1:-0}" -ge 380 ] && [ "${1:-0}" -le 420 ] && [ "${2:-0}" -ge 300 ] && [ "${2:-0}" -le 360 ] ||
  bad "the box's button stands at ${1:-?},${2:-?}, not below the middle of the window"
keep box-before

# Back to chat (the mode button gives the chat line the keyboard again): the refused
# line, kept in the chat line, goes out as a chat line, and the taxi is called.
mode_click chat
say "key Return" "text /taxi" "key Return"
wait_until "$wait_bound" on_page t0 || bad "/taxi did not open the town's page: $(travel)"
say "click $(travel_at 'Pier')" "click $(travel_at 'its move button')"
seen "the avatar stands at 2988 -5340 " || bad "the taxi did not take the user to the Pier"
keep pier-with-box

when="after the journey"
# The chat line called the taxi, but the box kept open through the ride answers Return.
[ -n "$(at "$party_box, its first button")" ] || bad "the box did not stay through the journey"
say "key Return"
lines 1 "no message box is shown" || bad "Return did not answer the box kept open through the taxi ride"
mode_click whisper
mode_click yell
mode_click party
# The box again, answered by its button this time.
say "text again" "key Return"
lines 2 "$party_box" || bad "the second line showed no box"
say "click $(at "$party_box, its first button")"
lines 2 "no message box is shown" || bad "the box's button did not close it after the journey"
say "click $(button icon)"
seen "the icon picker is shown" || bad "the icon button did not open the icon picker after the journey"
keep picker
say "click $(button icon)"
seen "no icon picker is shown" || bad "the icon button did not close the icon picker again"
say "click $(button body-language)"
seen "the body-language box is shown" || bad "the body-language button did not open its box after the journey"
say "click $(button history)"
seen "the chat history is shown" || bad "the history button did not open the chat history after the journey"
keep dialogs

leave_by_close_button || bad "the client did not end by its exit question"
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] || { echo "--- client"; tail -80 "$work/a.out"; }
exit $fail
