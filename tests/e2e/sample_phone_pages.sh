#!/usr/bin/env bash
# The sample user's hand phone, as a newcomer finds it: the bar's phone button opens
# it, its friends page lists Anna, and its messages page lists the message she left,
# which a double click opens on the reading page with her name and the text. Every
# click goes where the client says its controls are; KEEP_FRAMES=DIR keeps the pages'
# pictures there for a look.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
start_sample_script "$server" "$sampledata" || exit 1
start_player_client -auto -pt 0 -pc 1010100001
if ! seen "the chat bar is shown\|game ended" || grep -q "game ended" "$work/a.out"; then
  bad "the client did not enter Town Square"; cat "$work/a.out"; exit 1
fi
close_tips "$work/a.out" "$work/a.in" || bad "the tips were not put away"

seen "the hand phone button at" || bad "no hand phone button"
say "click $(at 'the hand phone button')"
seen "the hand phone shows page" || bad "the phone button did not show the phone"
say "click $(at 'its friends button')"
seen "the hand phone's friend Anna at" || bad "the friends page does not list Anna"
keep phone-friends
say "click $(at 'its messages button')"
seen "the hand phone shows page 3" || bad "the messages button did not show the messages page"
seen "the hand phone's message 0 at" || bad "the messages page lists no message"
grep -aq "the hand phone's message 1 at" "$work/a.out" && bad "the messages page lists more than Anna's message"
keep phone-messages
message=$(at "the hand phone's message 0")
say "click $message" "click $message"
seen "the hand phone shows page 4" || bad "a double click did not open the message"
keep phone-reading

[ -n "${KEEP_FRAMES:-}" ] && cp "$work"/phone-*.png "$KEEP_FRAMES"/
leave_by_close_button || bad "the client did not leave through its exit box"
[ $fail -eq 0 ] && echo "ok the sample user's phone lists Anna and opens her message"
[ $fail -eq 0 ] || { echo "--- client"; cat "$work/a.out"; echo "--- server"; tail -50 "$work/server.log"; }
exit $fail
