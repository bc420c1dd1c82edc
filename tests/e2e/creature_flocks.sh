#!/usr/bin/env bash
# The README's run as a new user tries it: the client started against the stand-in
# server with the sample's server lines and the start warp into Town Square, headless,
# its last frame written by RHM_FRAME_FILE. By day the butterflies' orange shows in
# front of the start place; by night they are gone and the fireflies glow there. The
# creatures move on the client's real clock, so the frames are checked by colour in
# the flocks' part of the picture, not pixel by pixel.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
work= server_pid= scratch=$(mktemp -d)
trap 'kill "$server_pid" 2>/dev/null; rm -rf "$work" "$scratch"' EXIT
"$sampledata" "$scratch/inst" --server-config "$scratch/lines" > /dev/null || exit 1
mapfile -t extra < <(grep -v '^#' "$scratch/lines")
start_stand_in "$server" "$sampledata" "${extra[@]}" || exit 1

fail=0
frame() { # game time, frame file
  (cd "$work/inst" && RHM_QUIT_AFTER_MS=4000 RHM_GAME_TIME=$1 RHM_FRAME_FILE=$2 \
    "$qvld" -nu -i player -psw secret -auto -pt 0 -pc 1010100001) > "$work/out.txt" 2>&1
  grep -q "the avatar stands at 0 0" "$work/out.txt" && [ -s "$2" ] ||
    { echo "FAIL: no frame in Town Square at $1"; cat "$work/out.txt"; fail=1; return 1; }
}
count() { python3 "$here/frame_colours.py" "$@"; }
# The flocks stand in front of the start place: this box of the picture.
box="250 120 300 250"
# The butterflies' orange (the terrain's reds and browns lie outside it).
orange_range="150 255 60 170 0 90"
[ -n "${RHM_KEEP_FRAMES:-}" ] && trap 'kill "$server_pid" 2>/dev/null; cp "$work"/*.ppm "$RHM_KEEP_FRAMES"/; rm -rf "$work" "$scratch"' EXIT
if frame 07:00 "$work/day.ppm"; then
  orange=$(count "$work/day.ppm" --count $box $orange_range)
  [ "$orange" -ge 50 ] && echo "ok butterflies by day ($orange orange pixels)" ||
    { echo "FAIL: no butterflies by day ($orange orange pixels)"; fail=1; }
fi
if frame 23:30 "$work/night.ppm"; then
  orange=$(count "$work/night.ppm" --count $box $orange_range)
  glow=$(count "$work/night.ppm" --count $box 240 255 240 255 200 255)
  [ "$orange" -lt 20 ] && [ "$glow" -ge 100 ] && echo "ok fireflies by night ($glow glowing pixels)" ||
    { echo "FAIL: by night $orange orange and $glow glowing pixels"; fail=1; }
fi
exit $fail
