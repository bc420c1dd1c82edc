#!/usr/bin/env bash
# The share of a core the client takes standing still in Town Square, headless at its
# default frame rate: the stand-in server and a sample installation on a free port,
# the sample angler (shown no beginner tips) entered by a start warp; once the main
# window is shown and a few seconds have passed, the client's user and system time
# over SECONDS of real time (default 20). With RUNS (default 1) it starts that many
# clients one after another and closes with their median and spread: the flocks and
# the machine's other work move a single run by a point or so. With MODE "walk" the
# angler walks in a circle instead (forward and left held for the whole run; a straight
# walk soon ends against the plaza's things): what a player pays while the view moves.
#
#   bench/world/idle_cpu.sh BUILD_FOLDER [SECONDS] [RUNS] [MODE]     (build/default, say; MODE still or walk)
set -u
build=$(cd "${1:?the build folder}" && pwd) seconds=${2:-20} runs=${3:-1} mode=${4:-still}
case "$mode" in still) what="idle client" ;; walk) what="walking client" ;; *) echo "MODE is still or walk" >&2; exit 2 ;; esac
qvld=$build/RHMClientK/qvld server=$build/tools/gameserver/rhm-gameserver sampledata=$build/tools/sampledata/rhm-sampledata
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../tests/e2e/stand_in.sh"
work= server_pid= client_pid=

# Stops the run's server and client and removes its folder.
finish() {
  kill "$client_pid" "$server_pid" 2>/dev/null
  wait "$client_pid" "$server_pid" 2>/dev/null
  rm -rf "$work"
}

# One client's share of a core, in per cent, on stdout; run in a subshell of its own.
one_run() {
  trap finish EXIT
  start_sample_stand_in "$server" "$sampledata" || return 1
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  # The input script is read at every look for input: a client standing still has none.
  local script=
  if [ "$mode" = walk ]; then
    script=$work/in
    : > "$script"
    printf 'keydown Left\nkeydown Up\n' > "$work/walk"
  fi
  (cd "$work/inst" && RHM_INPUT_SCRIPT="$script" RHM_QUIT_AFTER_MS=$(((seconds + 60) * 1000)) exec "$qvld" -nu -i angler -psw angler -auto -pt 0 -pc 1010100001) \
    > "$work/out" 2>&1 &
  client_pid=$!
  wait_until 60 grep -q "the main window is shown" "$work/out" || { echo "no main window" >&2; cat "$work/out" >&2; return 1; }
  sleep 5 # the scene settles: the loading picture goes, the camera takes its place
  [ "$mode" = walk ] && cp "$work/walk" "$work/in"
  ticks() { awk '{print $14 + $15}' "/proc/$client_pid/stat"; }
  local t0 t1 s0 s1
  t0=$(ticks) s0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(ticks) s1=$(date +%s.%N)
  python3 -c "import sys; t0,t1,s0,s1,hz=map(float,sys.argv[1:]); print('%.2f' % (100*(t1-t0)/hz/(s1-s0)))" \
    "$t0" "$t1" "$s0" "$s1" "$(getconf CLK_TCK)"
  finish # the subshell's last command may replace it, leaving no trap to run
}

shares=()
for ((run = 1; run <= runs; ++run)); do
  share=$(one_run) || exit 1
  echo "$what: $share% of a core over $seconds s"
  shares+=("$share")
done
[ "$runs" -gt 1 ] && python3 -c "import sys, statistics as s; v=sorted(map(float, sys.argv[2:])); print('%s, %d runs: median %.2f%%, from %.2f%% to %.2f%%' % (sys.argv[1], len(v), s.median(v), v[0], v[-1]))" "$what" "${shares[@]}"
exit 0
