#!/usr/bin/env bash
# A notice box open in the running client does not hold the way out: the client's
# own run time (RHM_QUIT_AFTER_MS) and a first SIGTERM end it while the box waits
# for an answer. The box is the first move's failure notice (the stand-in refuses
# the warp), shown in a real window under Xvfb.
set -u
qvld=$1 server=$2 sampledata=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/stand_in.sh"
work= server_pid=
trap 'kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
start_stand_in "$server" "$sampledata" "place 1010100001 warp=5" || exit 1
unset RHM_HEADLESS SDL_VIDEODRIVER
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

cat > "$work/session.sh" <<'SESSION'
# Runs inside the X server. $3: "timer" (the run time ends it) or "TERM".
qvld=$1 out=$2 how=$3
. "$4"
# The run time leaves room for a busy machine to open the box and let it wait a second.
after=60000; [ "$how" = timer ] && after=30000
RHM_QUIT_AFTER_MS=$after "$qvld" -nu -w -i player -psw secret -auto -pt 0 -pc 1010100001 > "$out" 2>&1 &
pid=$!
boxed=
boxed_or_gone() {
  [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -gt 1 ] && { boxed=1; return 0; }
  ! kill -0 "$pid" 2>/dev/null
}
wait_until "$wait_bound" boxed_or_gone
[ -n "$boxed" ] || { kill -KILL "$pid" 2>/dev/null; wait "$pid"; echo "no notice box"; exit 3; }
# The box waits for its answer.
sleep 1
kill -0 "$pid" 2>/dev/null || { wait "$pid"; echo "the client did not wait on its box"; exit 5; }
[ "$how" = TERM ] && kill -TERM "$pid"
# Gone within a minute, where the box alone would wait forever.
gone() { ! kill -0 "$pid" 2>/dev/null; }
wait_until 60 gone
if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; wait "$pid"; echo "still waiting on the box"; exit 4; fi
wait "$pid"
SESSION
fail=0
for how in timer TERM; do
  (cd "$work/inst" && "$here/../../scripts/with-xvfb" bash "$work/session.sh" "$qvld" "$work/out.txt" "$how" "$here/stand_in.sh") > "$work/session.txt" 2>&1
  got=$?
  if [ "$got" -le 1 ] && grep -q "The first move into the world failed" "$work/out.txt"; then
    echo "ok the $how ends the client while its notice box is open (exit $got)"
  else
    echo "FAIL the $how with a notice box open: exit $got"; cat "$work/session.txt" "$work/out.txt"; fail=1
  fi
done
exit $fail
