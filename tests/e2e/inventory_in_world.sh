#!/usr/bin/env bash
# The inventory in the running client: a user enters Town Square by the start warp
# holding a coat, an apple and a worn hat that the stand-in server keeps for them.
# Driven by SDL events from its input script, the client opens the inventory with the
# bag button of the main window's bar and sells the coat (its row, the sell button,
# Yes). The server knows the coat as the sample's item file does (30 gold, 100 days of
# life, the whole of it left), so the question asks a third of its price, 10 gold, and
# the server pays that. The box's frame when it opens is compared with a reviewed picture
# (the coat's row, the hat in its wear place, 3 items, 500 gold); then frames are kept
# until the server's answer has come back by replication: the row and its details gone,
# 2 items, 510 gold, again a reviewed picture.
set -u
qvld=$1 server=$2 sampledata=$3 compare=$4 golden=$5
. "$(dirname "$0")/stand_in.sh"
work= server_pid= client_pid=
trap 'kill "$client_pid" "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
# Sample templates: the dress file's m_hat01 (26) and m_coat01 (30), the item file's
# apple (the first food).
coat=$(( (6 << 16) | 30 )) hat=$(( (6 << 16) | 26 )) apple=$(( 29 << 16 ))
start_stand_in "$server" "$sampledata" "account a pw money=500" "place 1010100001" "environment 1010100001 world=1" \
  "appearance a nick=Ann" "item a Clothing $coat" "item a Clothing $hat slot=5" "item a FoodItem $apple" \
  "price $coat 30 100" || exit 1

fail=0
bad() { echo "FAIL $*"; fail=1; }
start_framed_client
say() { printf '%s\n' "$1" >> "$work/a.in"; }
frames=0
# keep_box PNG: the next frame the client keeps, cut to the inventory box (216 x 381 at
# its first place, 584, 43) as a PNG picture.
keep_box() {
  frames=$((frames + 1))
  say "frame"
  wait_until "$wait_bound" test -s "$work/a.ppm.$frames"
  python3 - "$work/a.ppm.$frames" 584 43 216 381 "$1" <<'PY'
import struct, sys, zlib
src, x, y, w, h, dst = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
data = open(src, "rb").read()
magic, size, depth, pixels = data.split(b"\n", 3)
fw, fh = map(int, size.split())
assert magic == b"P6" and depth == b"255" and x + w <= fw and y + h <= fh and len(pixels) >= fw * fh * 3
rows = b"".join(b"\0" + pixels[((y + r) * fw + x) * 3:((y + r) * fw + x + w) * 3] for r in range(h))
chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
open(dst, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                      chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
}
if ! entered_world "$work/a.out"; then
  bad "the client did not enter the world"; cat "$work/a.out"; exit 1
fi
# The bag button of the bar: the menu panel from x 255, the bag 93 into it.
say "click 363 20"
keep_box "$work/open.png" || bad "no frame of the open box"
"$compare" "$work/open.png" "$golden/inventory_world_open.png" 0 0 || bad "the open box is not the reviewed picture"
# The coat's row (the list's first), the sell button, then Yes in the question box.
say "click 688 126"
say "click 773 347"
# Yes: the question box's first button, where the client says it stands.
wait_until "$wait_bound" grep -aq 'a message box says "Sell it' "$work/a.out" || bad "no question before the sale"
grep -aq 'a message box says "Sell it for 10 gold?"' "$work/a.out" || bad "the question does not ask the price the server pays"
say "click $(grep -a 'a message box says "Sell it' "$work/a.out" | tail -1 | sed -n 's/.*its first button at \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
# The sale is done once the server's replication has reached the box.
sold=0
for _ in $(seq 150); do
  keep_box "$work/sold.png" || break
  if "$compare" --quiet "$work/sold.png" "$golden/inventory_world_sold.png" 0 0; then sold=1; break; fi
done
# The last frame, compared once more as the check: a failure keeps it for a look.
[ $sold -eq 1 ] || "$compare" "$work/sold.png" "$golden/inventory_world_sold.png" 0 0 ||
  bad "the box never showed the sale"
# The bag again hides the box; then the exit box's question, answered.
say "click 363 20"
say "key Escape"
say "key Return"
wait "$client_pid"; code=$?
client_pid=
[ "$code" -eq 0 ] || bad "exit code $code"
grep -q "the user leaves the game" "$work/a.out" || bad "the client did not leave through the exit box"
# KEEP_FRAMES=DIR keeps the run's files there for a look.
[ -n "${KEEP_FRAMES:-}" ] && cp -r "$work"/. "$KEEP_FRAMES"/
[ $fail -eq 0 ] && echo "ok the inventory opens and sells in the world"
[ $fail -eq 0 ] || { echo "--- a"; cat "$work/a.out"; echo "--- server"; cat "$work/server.log"; }
exit $fail
