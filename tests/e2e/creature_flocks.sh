#!/usr/bin/env bash
# The README's run as a new user tries it: the client started against the stand-in
# server with the sample's server lines and the start warp into Town Square, headless.
# The flocks live on the grass east of the plaza, out of the start view: the first
# frame (kept by an input-script "frame" line, written by RHM_FRAME_FILE) shows none of
# them. The user right-clicks beyond the plaza's east edge (the camera turns behind the
# avatar as it nears the screen's edge), then the grass among the flocks; two frames
# kept there a second and a half apart show them moving. By day the butterflies' orange; by night the fireflies' points of
# light, which must show nothing of the key colour's purple. The creatures move on the
# client's real clock, so the frames are checked by colour, not pixel by pixel, and a
# flock may have flown out of the view when the walk ends (a busy machine walks at
# another pace): pairs of frames are kept until one shows the flock, six pairs at most.
set -u
qvld=$1 server=$2 sampledata=$3
here="$(cd "$(dirname "$0")" && pwd)"
command -v python3 > /dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
. "$here/stand_in.sh"
work= server_pid= client_pid=
trap 'kill "$client_pid" "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_sample_stand_in "$server" "$sampledata" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail=0
bad() { echo "FAIL: $*"; fail=1; }
wait_file() { wait_until "$wait_bound" test -s "$1"; }
say() { echo "$1" >> "$work/$run.in"; }
# Kept frames: $run.ppm.1 the start view, then pairs among the flocks (.2 and .3, .4 and
# .5, ...) until the check (third argument, given the pair's numbers) passes; the last
# pair's numbers stay in $pair.
visit() { # run name, game time, check
  run=$1 check=$3
  : > "$work/$run.in"
  (cd "$work/inst" && RHM_INPUT_SCRIPT="$work/$run.in" RHM_QUIT_AFTER_MS=900000 RHM_GAME_TIME=$2 \
    RHM_FRAME_FILE="$work/$run.ppm" exec "$qvld" -nu -i player -psw secret -auto -pt 0 -pc 1010100001) \
    > "$work/$run.out" 2>&1 &
  client_pid=$!
  wait_for "$work/$run.out" "the chat bar is shown" && grep -q "the avatar stands at 4096 -3750" "$work/$run.out" ||
    { bad "$run: not in Town Square"; cat "$work/$run.out"; return 1; }
  close_tips "$work/$run.out" "$work/$run.in" || bad "$run: the tips stayed"
  say "wait 30"
  say frame
  wait_file "$work/$run.ppm.1" || { bad "$run: no start frame"; return 1; }
  # Each walk ends where the client says the avatar stands again (its first such
  # line is where it entered), however long a busy machine takes to get there.
  say "rclick 60 250" # beyond the plaza's east edge, left of the avatar: the camera turns behind it near the edge
  stopped_at "$work/$run.out" 2 > /dev/null || bad "$run: the first walk did not end"
  say "rclick 250 230" # the grass among the flocks
  stopped_at "$work/$run.out" 3 > /dev/null || bad "$run: the walk among the flocks did not end"
  local first=2 seen_ok=1
  for _ in 1 2 3 4 5 6; do
    pair="$first $((first + 1))"
    say frame
    say "wait 90" # a second and a half on
    say frame
    wait_file "$work/$run.ppm.$((first + 1))" || { bad "$run: no frames among the flocks"; cat "$work/$run.out"; return 1; }
    $check $pair && { seen_ok=0; break; }
    first=$((first + 2))
  done
  printf 'key Escape\nkey Return\n' >> "$work/$run.in"
  wait "$client_pid" || bad "$run: the client ended with $?"
  client_pid=
  return $seen_ok
}
colours() { python3 "$here/frame_colours.py" "$@"; }
# The world below the top bar and above the chat bar.
play="0 60 800 480"
# The butterflies' orange (the terrain's reds and browns, the plaza's lamps and the
# avatars' dress, all bluer, lie outside it).
orange="150 255 60 170 0 60"
glow="240 255 240 255 200 255"
[ -n "${RHM_KEEP_FRAMES:-}" ] && trap 'kill "$client_pid" "$server_pid" 2>/dev/null; cp "$work"/*.ppm* "$RHM_KEEP_FRAMES"/; rm -rf "$work"' EXIT

# Each check sets $said to what it saw; it passes when the pair shows the flock.
butterflies() {
  seen=$(colours "$work/day.ppm.$1" --count $play $orange)
  moved=$(colours "$work/day.ppm.$1" --moved "$work/day.ppm.$2" $play $orange)
  said="$seen orange pixels, $moved moved"
  [ "$seen" -ge 200 ] && [ "$moved" -ge 40 ]
}
# No frame by night shows the key colour's purple, whether or not its pair shows the
# fireflies.
purple=0
fireflies() {
  seen=$(colours "$work/night.ppm.$1" --count $play $glow)
  moved=$(colours "$work/night.ppm.$1" --moved "$work/night.ppm.$2" $play $glow)
  purple=$((purple + $(colours "$work/night.ppm.$1" --purple $play) + $(colours "$work/night.ppm.$2" --purple $play)))
  said="$seen glowing pixels, $moved moved"
  [ "$seen" -ge 12 ] && [ "$moved" -ge 12 ]
}
said=
if visit day 07:00 butterflies; then
  echo "ok butterflies by day ($said, frames $pair)"
elif [ -n "$said" ]; then
  bad "by day $said (the last frames, $pair)"
fi
[ ! -s "$work/day.ppm.1" ] || {
  start=$(colours "$work/day.ppm.1" --count $play $orange)
  [ "$start" -lt 20 ] || bad "the start view shows the flocks ($start orange pixels)"
}
said=
if visit night 23:30 fireflies; then
  echo "ok fireflies by night ($said, frames $pair)"
elif [ -n "$said" ]; then
  bad "by night $said (the last frames, $pair)"
fi
[ "$purple" -eq 0 ] || bad "by night $purple pixels of the key colour's purple"
exit $fail
