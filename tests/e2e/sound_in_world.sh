#!/usr/bin/env bash
# Sound heard from the running client: OpenAL Soft's wave writer is its audio device
# (the music's synthesizer plays into the same device), and what it wrote is read
# back and measured, window by window, while a user in Town Square
#   - stands there: the place's looping background music is heard all the time;
#   - opens the options dialog by its bar button: the button's sounds come on top;
#   - switches the sound off in the dialog: everything goes silent, and stays so
#     through a bar button's click and a music track the server starts meanwhile;
#   - switches it on again: the background music comes back, and the track the server
#     starts next is heard over it, and again after it has played once through;
#   - switches it off while that track plays: the track goes silent with the rest.
# The server starts its track (PlayMusic, the first of the sample's MIDI songs) each
# time it has stored the options the dialog sends when it closes.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/stand_in.sh"
command -v sqlite3 > /dev/null || { echo "SKIP: the sqlite3 shell is not installed"; exit 77; }
work= server_pid= client_pid=
trap 'kill "$client_pid" "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_sample_stand_in "$server" "$sampledata" "state @work@/state.db" "on 10011 after=20007:0000000000000100" || exit 1
hear_through_wave_writer

fail=0
bad() { echo "FAIL $*"; fail=1; }
say() { printf '%s\n' "$@" >> "$work/a.in"; }
sound_stored() { [ "$(state_query "SELECT sound_on FROM sound_options WHERE account = 'player'")" = "$1" ]; }
# Of a line of window loudnesses: all above (below) LIMIT; the loudest; the whole's RMS.
all_above() { echo "$1" | awk -v l="$2" '{ for (i = 1; i <= NF; i++) if ($i <= l) exit 1 }'; }
all_below() { echo "$1" | awk -v l="$2" '{ for (i = 1; i <= NF; i++) if ($i >= l) exit 1 }'; }
loudest() { echo "$1" | awk '{ m = 0; for (i = 1; i <= NF; i++) if ($i > m) m = $i; print m }'; }
overall() { echo "$1" | awk '{ s = 0; for (i = 1; i <= NF; i++) s += $i * $i; printf "%.5f\n", sqrt(s / NF) }'; }
at_least() { awk -v a="$1" -v f="$2" -v b="$3" 'BEGIN { exit !(a >= f * b) }'; }
# first_window START above|below LIMIT: where, within 6 s after START, the sound first
# goes above (below) LIMIT for a quarter of a second; empty when it did not.
first_window() {
  until_heard "$(plus "$1" 6)"
  loud first "$1" "$(plus "$1" 6)" 0.25 "$2" "$3"
}

: > "$work/a.in"
(cd "$work/inst" && RHM_INPUT_SCRIPT="$work/a.in" RHM_QUIT_AFTER_MS=900000 RHM_GAME_TIME=07:00 \
  exec "$qvld" -nu -i player -psw secret -auto -pt 0 -pc 1010100001) > "$work/a.out" 2>&1 &
client_pid=$!
if ! entered_world "$work/a.out"; then
  bad "the client did not enter the world"; cat "$work/a.out"; exit 1
fi
read -r sound_at bytes_a_second < <(loud layout) || { bad "the client wrote no sound to $audio"; cat "$work/a.out"; exit 1; }
close_tips "$work/a.out" "$work/a.in" || bad "the tips did not close"

# Silence writes 0.00002 here; the quietest quarter of a second of the background loop
# is above 0.007. Each step waits for its own change to be written (a busy machine
# takes its input late): the first quiet or loud window after the click.
silent=0.0005 heard=0.002
until_heard "$(plus "$(now)" 1)"
t=$(now)
until_heard "$(plus "$t" 4)" || bad "no sound was written for 4 s"
w=$(loud windows "$t" "$(plus "$t" 4)" 0.25)
echo "standing:  $w"
all_above "$w" "$heard" || bad "the place's music was not heard all the time the avatar stood there"

# The options button, 155 into the menu panel at x 255: its enter and press sounds.
t=$(now)
say "click 425 20"
until_heard "$(plus "$t" 3)"
w=$(loud windows "$(plus "$t" -2)" "$(plus "$t" 3)" 0.1)
before=$(loudest "$(echo "$w" | cut -d' ' -f1-20)")
after=$(loudest "$(echo "$w" | cut -d' ' -f21-)")
echo "button:    loudest tenth of a second $before before the click, $after after it"
at_least "$after" 1.5 "$before" || bad "the bar button's sound was not heard over the music"

# The dialog stands in the middle of the window (258, 189); its sound switch is at
# 236, 20 of its page, which starts 42 below the dialog's top.
t=$(now)
say "click 502 259"
quiet=$(first_window "$t" below "$silent")
[ -n "$quiet" ] || { bad "switching the sound off left the music playing"; quiet=$t; }
# Closing the dialog: a bar button's click, and the server's track once it has stored
# the options; then the dialog's button again. All of it silent.
say "click 425 20"
wait_until "$wait_bound" sound_stored 0 || bad "the server did not store the sound switched off"
until_heard "$(plus "$(now)" 3)"
say "click 425 20"
until_heard "$(plus "$(now)" 2)"
off_end=$(now)
w=$(loud windows "$quiet" "$off_end" 0.25)
echo "off:       silent from $quiet to $off_end s: $(loudest "$w") at the loudest"
all_below "$w" "$silent" || bad "a button or the server's music was heard while the sound was off"

# The switch on brings the background music back.
t=$(now)
say "click 502 259"
back=$(first_window "$t" above "$heard")
[ -n "$back" ] || { bad "switching the sound on did not bring the place's music back"; back=$t; }
until_heard "$(plus "$back" 2)"
w=$(loud windows "$back" "$(plus "$back" 2)" 0.25)
music_alone=$(overall "$w")
echo "on:        $w"
all_above "$w" "$heard" || bad "the place's music stopped again after the switch was on"

# Closing the dialog now: the server's track is heard over the background music (the
# loop lasts 2 s, so whole loops compare), also after the 4.5 s piece has played once.
say "click 425 20"
wait_until "$wait_bound" sound_stored 1 || bad "the server did not store the sound switched on"
t=$(plus "$(now)" 1)
until_heard "$(plus "$t" 12)"
loops=$(loud windows "$t" "$(plus "$t" 12)" 2)
echo "music:     background alone $music_alone, with the track in 2 s loops: $loops"
for v in $loops; do
  at_least "$v" 1.15 "$music_alone" || { bad "the server's music track was not heard all along"; break; }
done

# The switch off while the track plays: the dialog opens again (its button's sounds),
# and the switch silences the track with the background music.
say "click 425 20"
until_heard "$(plus "$(now)" 1)"
t=$(now)
say "click 502 259"
quiet=$(first_window "$t" below "$silent")
[ -n "$quiet" ] || { bad "switching the sound off while the server's track played left it playing"; quiet=$t; }
until_heard "$(plus "$quiet" 3)"
w=$(loud windows "$quiet" "$(plus "$quiet" 3)" 0.25)
echo "off again: silent from $quiet s: $(loudest "$w") at the loudest"
all_below "$w" "$silent" || bad "the server's music track was heard after the sound was switched off"
say "click 425 20"

leave_game "$work/a.out" "$work/a.in" || bad "no exit question"
wait "$client_pid"; code=$?; client_pid=
[ $code -eq 0 ] || bad "the client ended with $code"
[ $fail -eq 0 ] || cat "$work/a.out"
exit $fail
