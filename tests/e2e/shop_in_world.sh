#!/usr/bin/env bash
# A shop in the running client: the sample player, with 500 gold, is taken to the
# arcade's first shop, where the seller stands behind her counter and her menu sign
# stands by the wall. A double click on the sign opens the shop window with the shop's
# goods and their prices. The player chooses the brown coat (scrolling the list down to
# it), presses Buy and answers Yes to "Buy Brown coat for 30 gold?": the server takes
# 30 gold and the coat joins the bag, where the bought coat is the chosen row. The shop
# window's Cancel closes it and leaves the inventory the purchase opened, and the coat goes
# back (Sell, Yes to a third of its price): the server pays 10 gold and the coat is gone
# (the player's other coat, kept in a chest at home, stays). KEEP_FRAMES=DIR keeps the run's frames there (.ppm) for a look.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/stand_in.sh"
player_account="account player secret money=500"
work= server_pid= client_pid=
start_sample_stand_in "$server" "$sampledata" "state @work@/state.db" || exit 1
trap 'kill "$client_pid" "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
command -v sqlite3 > /dev/null || { echo "SKIP: the sqlite3 shell is not installed"; exit 77; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail=0
bad() { echo "FAIL: $*"; fail=1; }
say() { printf '%s\n' "$@" >> "$work/a.in"; }
seen() { wait_until "$wait_bound" grep -aq -- "$1" "$work/a.out"; }
point() { # the point after "$1 at" in the client's last line that has it
  grep -a -- "$1 at [0-9]*,[0-9]*" "$work/a.out" | tail -1 | sed -n "s/.*$1 at \([0-9]*\),\([0-9]*\).*/\1 \2/p"
}
gold() { state_query "SELECT amount FROM money WHERE account = 'player'"; }
coats() { state_query "SELECT count(*) FROM items WHERE owner = 'player' AND template = $coat"; }
coat=$(( (6 << 16) | 30 )) # the dress file's m_coat01, the Brown coat

: > "$work/a.in"
(cd "$work/inst" && RHM_INPUT_SCRIPT="$work/a.in" RHM_QUIT_AFTER_MS=900000 RHM_FRAME_FILE="$work/a.ppm" \
  RHM_GAME_TIME=07:00 exec "$qvld" -nu -i player -psw secret -auto -pt 2 -pc 1010120001) > "$work/a.out" 2>&1 &
client_pid=$!
entered_world "$work/a.out" || { bad "the client did not enter the shop"; cat "$work/a.out"; exit 1; }
close_tips "$work/a.out" "$work/a.in" || { bad "the tips were not put away"; exit 1; }
[ "$(gold)" = 500 ] || bad "the player does not start with 500 gold: $(gold)"
[ "$(coats)" = 1 ] || bad "the player does not start with one brown coat: $(coats)"

# The seller's sign, double-clicked where the client shows it.
seen "the furniture Menu sign at" || { bad "the menu sign is not on the screen"; cat "$work/a.out"; exit 1; }
for try in 1 2 3; do
  xy=$(point "the furniture Menu sign")
  say "click $xy" "click $xy"
  wait_until 15 grep -aq "the shop window shows" "$work/a.out" && break
done
seen "the shop window shows 9 goods" || { bad "no shop window with the shop's goods"; cat "$work/a.out"; exit 1; }
grep -aq "the shop window shows 9 goods (.*Brown coat 30" "$work/a.out" || bad "the coat is not offered at 30 gold"
say "frame"
# The list shows six goods at once: a press under its scroll bar's handle pages down
# until the coat's row shows.
for try in 1 2 3; do
  grep -a "the shop window shows" "$work/a.out" | tail -1 | grep -q "Brown coat at" && break
  read -r x y <<< "$(point "its buy button")"
  say "click $((x + 142)) $((y - 130))"
  wait_until 10 sh -c "grep -a 'the shop window shows' '$work/a.out' | tail -1 | grep -q 'Brown coat at'"
done
row=$(grep -a "the shop window shows" "$work/a.out" | tail -1 | sed -n 's/.*Brown coat at \([0-9]*\),\([0-9]*\).*/\1 \2/p')
[ -n "$row" ] || { bad "the coat's row never showed"; grep -a "the shop window" "$work/a.out"; exit 1; }
say "click $row" "click $(point "its buy button")"
seen 'a message box says "Buy Brown coat for 30 gold?"' || { bad "no buy question for the coat"; cat "$work/a.out"; exit 1; }
say "frame"
say "click $(grep -a 'a message box says "Buy Brown coat' "$work/a.out" | tail -1 | sed -n 's/.*its first button at \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
wait_until "$wait_bound" is 470 gold || bad "the purchase did not take 30 gold: $(gold)"
wait_until "$wait_bound" is 2 coats || bad "the bought coat is not the player's: $(coats)"
# The shop says the coat is bought; its box's button puts the word away.
seen 'a message box says "You bought Brown coat."' || bad "the shop did not say the coat is bought"
say "click $(grep -a 'a message box says "You bought' "$work/a.out" | tail -1 | sed -n 's/.*its first button at \([0-9]*\),\([0-9]*\).*/\1 \2/p')"

# The purchase has opened the inventory with the bought coat chosen; Cancel closes the
# shop and leaves the inventory open.
say "click $(point "its close button")"
seen "no shop window is shown" || bad "the shop window did not close"
seen "the inventory's page shows .*Brown coat" || bad "the bag does not show the coat"
seen "the inventory's rows: .*; the chosen row Brown coat" || bad "the bought coat is not the chosen row"
say "frame"
sell=$(point "its sell button")
[ -n "$sell" ] || bad "no sell button in the inventory"
say "click $sell"
seen 'a message box says "Sell it for 10 gold?"' || { bad "no sale question for a third of the coat's price"; cat "$work/a.out"; }
say "click $(grep -a 'a message box says "Sell it' "$work/a.out" | tail -1 | sed -n 's/.*its first button at \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
wait_until "$wait_bound" is 480 gold || bad "the sale did not pay 10 gold: $(gold)"
wait_until "$wait_bound" is 1 coats || bad "the sold coat is still in the bag: $(coats)"
seen "the inventory's page shows .*Brown coat" && say "frame"
sleep 2
kill "$client_pid" 2>/dev/null
wait "$client_pid" 2>/dev/null
client_pid=
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] && echo "ok the shop opens from its sign, sells a coat and takes it back"
[ $fail -eq 0 ] || { echo "--- a"; cat "$work/a.out"; echo "--- server"; tail -30 "$work/server.log"; }
exit $fail
