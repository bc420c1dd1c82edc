#!/usr/bin/env bash
# The share of a core the client takes in Town Square at its default frame rate: the
# stand-in server and a sample installation on a free port, the sample angler (shown no
# beginner tips) entered by a start warp; once the world is there and a few seconds have
# passed, the client's user and system time over SECONDS of real time (default 20), and,
# traced, the frames it presented a second over the same time (from its traces). MODE
# "still" stands; "walk" walks in a circle (forward and left held for the whole run; a
# straight walk soon ends against the plaza's things): what a player pays while the view
# moves; "map" stands with the world map (Ctrl+4) open over the view.
#
# SHOW "headless" draws the frames without a display; "xvfb" shows them in the game
# window on a virtual display of their own (scripts/with-xvfb, as the tests start it, or
# the display RHM_BENCH_DISPLAY names, ":741" say, started here), and also gives the X
# server's share: what a desktop without a GPU pays. TRACE "untraced" runs the client as
# a user does; "traced" with the traces the end-to-end scripts read (RHM_TRACE=1). MODE,
# SHOW and TRACE may be "all" / "both" (the default). RUNS (default 1) starts that many
# clients for each pairing; the pairings take turns (untraced before traced, headless
# before xvfb, still, walk, map, then again), so the machine's other work falls on all
# alike, and each closes with its median and spread: the flocks and the machine's other
# work move a single run by a point or so. Then the ratios the client is held to.
# RHM_PRESENT_PATH=renderer (or =surface) picks how the window is given its frames.
#
#   bench/world/idle_cpu.sh BUILD_FOLDER [SECONDS] [RUNS] [MODE] [SHOW] [TRACE]
#   (build/default, say; MODE still, walk, map or all; SHOW headless, xvfb or both;
#   TRACE untraced, traced or both)
set -u
build=$(cd "${1:?the build folder}" && pwd) seconds=${2:-20} runs=${3:-1} modes=${4:-all} shows=${5:-both} traces=${6:-both}
case "$modes" in still | walk | map) ;; all) modes="still walk map" ;; both) modes="still walk" ;; *) echo "MODE is still, walk, map or all" >&2; exit 2 ;; esac
case "$shows" in headless | xvfb) ;; both) shows="headless xvfb" ;; *) echo "SHOW is headless, xvfb or both" >&2; exit 2 ;; esac
case "$traces" in untraced | traced) ;; both) traces="untraced traced" ;; *) echo "TRACE is untraced, traced or both" >&2; exit 2 ;; esac
qvld=$build/RHMClientK/qvld server=$build/tools/gameserver/rhm-gameserver sampledata=$build/tools/sampledata/rhm-sampledata
here="$(cd "$(dirname "$0")" && pwd)"
with_xvfb="$here/../../scripts/with-xvfb"
. "$here/../../tests/e2e/stand_in.sh"
work= server_pid= client_pid= runner_pid= xvfb_pid=

# Stops the run's client (its virtual display goes with it) and server, and removes
# its folder.
finish() {
  kill "$client_pid" "$server_pid" 2>/dev/null
  wait "$runner_pid" "$server_pid" 2>/dev/null
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}

# The frames presented so far and when, "N T" from the client's last trace of them.
frames_so_far() { sed -n 's/^qvld: \([0-9]*\) frames presented at \([0-9]*\) ms$/\1 \2/p' "$work/out" | tail -n 1; }

# The world is there once a scene report (asked for by the input script's "frame",
# written whether or not the client traces) names the player.
world_entered() { grep -qs '^player ' "$work"/report.*; }

# One client's share of a core (and the X server's, and the frames a second), "CLIENT
# XSERVER FPS" in per cent and frames, on stdout; run in a subshell of its own.
one_run() { # mode show trace
  local mode=$1 show=$2 trace=$3
  trap finish EXIT
  start_sample_stand_in "$server" "$sampledata" || return 1
  export SDL_AUDIODRIVER=dummy RHM_SCENE_REPORT=$work/report
  [ "$trace" = untraced ] && unset RHM_TRACE
  # The input script is read at every look for input: a client standing still has none
  # but the asks for a scene report until the world is there.
  local script=$work/in
  : > "$script"
  local client=(env RHM_INPUT_SCRIPT="$script" RHM_QUIT_AFTER_MS=$(((seconds + 90) * 1000))
    "$qvld" -nu -i angler -psw angler -auto -pt 0 -pc 1010100001)
  local xserver_pid=
  if [ "$show" = headless ]; then
    export SDL_VIDEODRIVER=dummy
    (cd "$work/inst" && echo "$BASHPID" > "$work/client" && exec "${client[@]}") > "$work/out" 2>&1 &
  elif [ -n "${RHM_BENCH_DISPLAY:-}" ]; then
    unset RHM_HEADLESS SDL_VIDEODRIVER
    Xvfb "$RHM_BENCH_DISPLAY" -noreset -nolisten tcp -screen 0 1024x768x24 > "$work/xvfb.out" 2>&1 &
    xvfb_pid=$! xserver_pid=$!
    wait_until 30 test -S "/tmp/.X11-unix/X${RHM_BENCH_DISPLAY#:}" || { echo "Xvfb did not start" >&2; return 1; }
    (cd "$work/inst" && echo "$BASHPID" > "$work/client" && DISPLAY=$RHM_BENCH_DISPLAY exec "${client[@]}") > "$work/out" 2>&1 &
  else
    unset RHM_HEADLESS SDL_VIDEODRIVER
    # The client says its own number and the display's keeper's, whose child the X server is.
    "$with_xvfb" bash -c 'echo "$PPID" > "$1/keeper"; echo "$$" > "$1/client"; cd "$1/inst" && shift && exec "$@"' \
      _ "$work" "${client[@]}" > "$work/out" 2>&1 &
  fi
  runner_pid=$!
  wait_until 60 test -s "$work/client" || { echo "the client did not start" >&2; return 1; }
  client_pid=$(cat "$work/client")
  local asked=0
  until world_entered; do
    [ "$asked" -lt 120 ] || { echo "the world did not come" >&2; cat "$work/out" >&2; return 1; }
    echo frame >> "$script"
    asked=$((asked + 1))
    sleep 0.5
  done
  [ "$show" = xvfb ] && [ -z "$xserver_pid" ] && xserver_pid=$(pgrep -P "$(cat "$work/keeper")" -x Xvfb)
  sleep 6 # the scene settles: the loading picture goes, the camera takes its place
  [ "$mode" = walk ] && printf 'keydown Left\nkeydown Up\n' >> "$script"
  [ "$mode" = map ] && { printf 'key 4 ctrl\n' >> "$script"; sleep 2; }
  ticks() { [ -n "$1" ] && awk '{print $14 + $15}' "/proc/$1/stat" || echo 0; }
  local t0 t1 x0 x1 s0 s1 f0 f1
  t0=$(ticks "$client_pid") x0=$(ticks "$xserver_pid") s0=$(date +%s.%N) f0=$(frames_so_far)
  sleep "$seconds"
  t1=$(ticks "$client_pid") x1=$(ticks "$xserver_pid") s1=$(date +%s.%N) f1=$(frames_so_far)
  if [ "$mode" = map ] && [ "$trace" = traced ] && ! grep -q "the world map is shown" "$work/out"; then
    echo "the world map did not open" >&2
    return 1
  fi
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
order=()
for ((run = 1; run <= runs; ++run)); do
  for mode in $modes; do
    for trace in $traces; do
      for show in $shows; do
        what="$show, $mode, $trace"
        result=$(one_run "$mode" "$show" "$trace") || exit 1
        read -r share xshare fps <<< "$result"
        line="$what: client $share% of a core over $seconds s"
        [ "$show" = xvfb ] && line+=", the X server $xshare%"
        [ "$trace" = traced ] && line+=", $fps frames a second"
        echo "$line"
        [ -n "${results[$what]:-}" ] || order+=("$what")
        results[$what]+="$share/$xshare/$fps "
      done
    done
  done
done
# Each pairing's median and spread (client plus X server where there is one), then the
# ratios against what the client is held to.
summary=$(for what in "${order[@]}"; do printf '%s=%s\n' "$what" "${results[$what]}"; done)
python3 -c "
import sys, statistics as s
rows = {}
for line in sys.argv[1].splitlines():
    what, runs = line.split('=', 1)
    rows[what] = [tuple(map(float, r.split('/'))) for r in runs.split()]
def spread(v):
    v = sorted(v)
    return 'median %.2f%%, from %.2f%% to %.2f%%' % (s.median(v), v[0], v[-1])
total = {}
for what, runs in rows.items():
    both = [r[0] + r[1] for r in runs]
    total[what] = s.median(both)
    if len(runs) > 1:
        print('%s, %d runs: client %s' % (what, len(runs), spread([r[0] for r in runs])))
        if what.startswith('xvfb'):
            print('    the X server %s; both %s' % (spread([r[1] for r in runs]), spread(both)))
        if what.endswith(', traced'):
            print('    frames a second median %.1f' % s.median([r[2] for r in runs]))
def get(show, mode, trace): return total.get('%s, %s, %s' % (show, mode, trace))
def ratio(name, a, b, goal):
    if a is None or b is None or b <= 0: return
    if goal is None: print('%-55s %.2fx' % (name, a / b))
    else: print('%-55s %.2fx (goal under %.2fx)%s' % (name, a / b, goal, '' if a / b < goal else '  NOT MET'))
print('against the goals (medians, client plus X server):')
for show in ('headless', 'xvfb'):
    v = get(show, 'still', 'untraced')
    if v is not None:
        print('%-55s %.2f%% (goal under 1%%)%s' % ('standing still untraced, ' + show, v, '' if v < 1 else '  NOT MET'))
for show in ('headless', 'xvfb'):
    for mode in ('still', 'walk', 'map'):
        ratio('traced over untraced, %s, %s' % (mode, show), get(show, mode, 'traced'), get(show, mode, 'untraced'), 1.10 if mode == 'still' else None)
for trace in ('untraced', 'traced'):
    ratio('walking on xvfb over headless, %s' % trace, get('xvfb', 'walk', trace), get('headless', 'walk', trace), 1.15)
" "$summary"
exit 0
