#!/usr/bin/env bash
# The share of a core the client takes standing still in Town Square at its default
# frame rate: the stand-in server and a sample installation on a free port, the sample
# angler (shown no beginner tips) entered by a start warp; once the main window is shown
# and a few seconds have passed, the client's user and system time over SECONDS of real
# time (default 20), and the frames it presented a second over the same time (from its
# traces). With MODE "walk" the angler walks in a circle instead (forward and left held
# for the whole run; a straight walk soon ends against the plaza's things): what a
# player pays while the view moves.
#
# SHOW "headless" draws the frames without a display; "xvfb" shows them in the game
# window on a virtual display of their own (scripts/with-xvfb, as the tests start it),
# and also gives the X server's share: what a desktop without a GPU pays. MODE and SHOW
# may be "both". RUNS (default 1) starts that many clients for each pairing; the
# pairings take turns (headless still, xvfb still, headless walk, xvfb walk, then again),
# so the machine's other work falls on all alike, and each closes with its median and
# spread: the flocks and the machine's other work move a single run by a point or so.
# RHM_PRESENT_PATH=renderer (or =surface) picks how the window is given its frames.
#
#   bench/world/idle_cpu.sh BUILD_FOLDER [SECONDS] [RUNS] [MODE] [SHOW]
#   (build/default, say; MODE still, walk or both; SHOW headless, xvfb or both)
set -u
build=$(cd "${1:?the build folder}" && pwd) seconds=${2:-20} runs=${3:-1} modes=${4:-still} shows=${5:-headless}
case "$modes" in still | walk) ;; both) modes="still walk" ;; *) echo "MODE is still, walk or both" >&2; exit 2 ;; esac
case "$shows" in headless | xvfb) ;; both) shows="headless xvfb" ;; *) echo "SHOW is headless, xvfb or both" >&2; exit 2 ;; esac
qvld=$build/RHMClientK/qvld server=$build/tools/gameserver/rhm-gameserver sampledata=$build/tools/sampledata/rhm-sampledata
here="$(cd "$(dirname "$0")" && pwd)"
with_xvfb="$here/../../scripts/with-xvfb"
. "$here/../../tests/e2e/stand_in.sh"
work= server_pid= client_pid= runner_pid=

# Stops the run's client (its virtual display goes with it) and server, and removes
# its folder.
finish() {
  kill "$client_pid" "$server_pid" 2>/dev/null
  wait "$runner_pid" "$server_pid" 2>/dev/null
  rm -rf "$work"
}

# The frames presented so far and when, "N T" from the client's last trace of them.
frames_so_far() { sed -n 's/^qvld: \([0-9]*\) frames presented at \([0-9]*\) ms$/\1 \2/p' "$work/out" | tail -n 1; }

# One client's share of a core (and the X server's, and the frames a second), "CLIENT
# XSERVER FPS" in per cent and frames, on stdout; run in a subshell of its own.
one_run() { # mode show
  local mode=$1 show=$2
  trap finish EXIT
  start_sample_stand_in "$server" "$sampledata" || return 1
  export SDL_AUDIODRIVER=dummy
  # The input script is read at every look for input: a client standing still has none.
  local script=
  if [ "$mode" = walk ]; then
    script=$work/in
    : > "$script"
    printf 'keydown Left\nkeydown Up\n' > "$work/walk"
  fi
  local client=(env RHM_INPUT_SCRIPT="$script" RHM_QUIT_AFTER_MS=$(((seconds + 60) * 1000))
    "$qvld" -nu -i angler -psw angler -auto -pt 0 -pc 1010100001)
  if [ "$show" = headless ]; then
    export SDL_VIDEODRIVER=dummy
    (cd "$work/inst" && echo "$BASHPID" > "$work/client" && exec "${client[@]}") > "$work/out" 2>&1 &
  else
    unset RHM_HEADLESS SDL_VIDEODRIVER
    # The client says its own number and the display's keeper's, whose child the X server is.
    "$with_xvfb" bash -c 'echo "$PPID" > "$1/keeper"; echo "$$" > "$1/client"; cd "$1/inst" && shift && exec "$@"' \
      _ "$work" "${client[@]}" > "$work/out" 2>&1 &
  fi
  runner_pid=$!
  wait_until 60 test -s "$work/client" || { echo "the client did not start" >&2; return 1; }
  client_pid=$(cat "$work/client")
  wait_until 60 grep -q "the main window is shown" "$work/out" || { echo "no main window" >&2; cat "$work/out" >&2; return 1; }
  local xserver_pid=
  [ "$show" = xvfb ] && xserver_pid=$(pgrep -P "$(cat "$work/keeper")" -x Xvfb)
  sleep 5 # the scene settles: the loading picture goes, the camera takes its place
  [ "$mode" = walk ] && cp "$work/walk" "$work/in"
  ticks() { [ -n "$1" ] && awk '{print $14 + $15}' "/proc/$1/stat" || echo 0; }
  local t0 t1 x0 x1 s0 s1 f0 f1
  t0=$(ticks "$client_pid") x0=$(ticks "$xserver_pid") s0=$(date +%s.%N) f0=$(frames_so_far)
  sleep "$seconds"
  t1=$(ticks "$client_pid") x1=$(ticks "$xserver_pid") s1=$(date +%s.%N) f1=$(frames_so_far)
  python3 -c "
import sys
t0, t1, x0, x1, s0, s1, hz = map(float, sys.argv[1:8])
f0, f1 = (sys.argv[8].split() or ['0', '0']), (sys.argv[9].split() or ['0', '0'])
frames, ms = float(f1[0]) - float(f0[0]), float(f1[1]) - float(f0[1])
print('%.2f %.2f %.1f' % (100 * (t1 - t0) / hz / (s1 - s0), 100 * (x1 - x0) / hz / (s1 - s0), 1000 * frames / ms if ms > 0 else 0))" \
    "$t0" "$t1" "$x0" "$x1" "$s0" "$s1" "$(getconf CLK_TCK)" "$f0" "$f1"
  finish # the subshell's last command may replace it, leaving no trap to run
}

declare -A results
for ((run = 1; run <= runs; ++run)); do
  for mode in $modes; do
    for show in $shows; do
      what="$show, $([ "$mode" = walk ] && echo walking || echo standing still)"
      result=$(one_run "$mode" "$show") || exit 1
      read -r share xshare fps <<< "$result"
      if [ "$show" = xvfb ]; then
        echo "$what: client $share% of a core over $seconds s, the X server $xshare%, $fps frames a second"
      else
        echo "$what: client $share% of a core over $seconds s, $fps frames a second"
      fi
      results[$what]+="$share/$xshare/$fps "
    done
  done
done
[ "$runs" -gt 1 ] && for what in "${!results[@]}"; do
  python3 -c "
import sys, statistics as s
runs = [tuple(map(float, r.split('/'))) for r in sys.argv[2].split()]
def line(values, unit):
    v = sorted(values)
    return 'median %.2f%s, from %.2f%s to %.2f%s' % (s.median(v), unit, v[0], unit, v[-1], unit)
print('%s, %d runs: client %s' % (sys.argv[1], len(runs), line([r[0] for r in runs], '%')))
if sys.argv[1].startswith('xvfb'):
    print('    the X server %s' % line([r[1] for r in runs], '%'))
print('    frames a second %s' % line([r[2] for r in runs], ''))" "$what" "${results[$what]}"
done
exit 0
