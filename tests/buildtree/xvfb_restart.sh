#!/usr/bin/env bash
# with-xvfb against a display server that hangs on its first start and gives a display
# on its second: the first is killed at the bound, the command runs on the second's
# display, and its exit status comes back. A server that never gives one ends the
# script with a failure after three starts, the command never run.
set -u
with_xvfb=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
mkdir "$work/bin"
# The stand-in server: on its first start (no mark yet) it only sleeps.
cat > "$work/bin/Xvfb" <<'FAKE'
#!/usr/bin/env bash
echo start >> "$MARKS"
if [ "$(wc -l < "$MARKS")" -ge "$GIVE_AT" ]; then echo 42 >&3; fi
exec sleep 60
FAKE
chmod +x "$work/bin/Xvfb"
export PATH="$work/bin:$PATH" RHM_XVFB_START_SECONDS=1

MARKS="$work/marks1" GIVE_AT=2 "$with_xvfb" sh -c 'echo "display $DISPLAY"; exit 3' > "$work/out1" 2>&1
status=$?
[ "$status" = 3 ] || { echo "FAIL: the command's status came back as $status, not 3"; fail=1; }
grep -q "^display :42$" "$work/out1" || { echo "FAIL: the command did not run on the second server's display"; fail=1; }
[ "$(wc -l < "$work/marks1")" = 2 ] || { echo "FAIL: the server was started $(wc -l < "$work/marks1") times, not twice"; fail=1; }

MARKS="$work/marks2" GIVE_AT=9 "$with_xvfb" sh -c 'echo ran' > "$work/out2" 2>&1
status=$?
[ "$status" != 0 ] || { echo "FAIL: no display at all was taken for a success"; fail=1; }
grep -q "^ran$" "$work/out2" && { echo "FAIL: the command ran without a display"; fail=1; }
[ "$(wc -l < "$work/marks2")" = 3 ] || { echo "FAIL: the server was started $(wc -l < "$work/marks2") times, not three"; fail=1; }
[ "$fail" = 0 ] && echo "ok" || cat "$work/out1" "$work/out2"
exit $fail
