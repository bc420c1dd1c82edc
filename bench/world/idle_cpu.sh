#!/usr/bin/env bash
# The share of a core the client takes standing still in Town Square, headless at its
# default frame rate: the stand-in server and a sample installation on a free port,
# the sample angler (shown no beginner tips) entered by a start warp; once the main
# window is shown and a few seconds have passed, the client's user and system time
# over SECONDS of real time (default 20).
#
#   bench/world/idle_cpu.sh BUILD_FOLDER [SECONDS]     (build/default, say)
set -u
build=$(cd "${1:?the build folder}" && pwd) seconds=${2:-20}
qvld=$build/RHMClientK/qvld server=$build/tools/gameserver/rhm-gameserver sampledata=$build/tools/sampledata/rhm-sampledata
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../../tests/e2e/stand_in.sh"
work= server_pid= client_pid=
trap 'kill "$client_pid" "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_sample_stand_in "$server" "$sampledata" || exit 1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
(cd "$work/inst" && RHM_QUIT_AFTER_MS=$(((seconds + 60) * 1000)) exec "$qvld" -nu -i angler -psw angler -auto -pt 0 -pc 1010100001) \
  > "$work/out" 2>&1 &
client_pid=$!
wait_until 60 grep -q "the main window is shown" "$work/out" || { echo "no main window"; cat "$work/out"; exit 1; }
sleep 5 # the scene settles: the loading picture goes, the camera takes its place
ticks() { awk '{print $14 + $15}' "/proc/$client_pid/stat"; }
t0=$(ticks) s0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks) s1=$(date +%s.%N)
python3 -c "import sys; t0,t1,s0,s1,hz=map(float,sys.argv[1:]); print('idle client: %.2f%% of a core over %.1f s' % (100*(t1-t0)/hz/(s1-s0), s1-s0))" \
  "$t0" "$t1" "$s0" "$s1" "$(getconf CLK_TCK)"
