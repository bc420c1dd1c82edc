#!/usr/bin/env bash
# scripts/what-failed on a planted CTest log: a passed end-to-end script whose first
# attempt printed a FAIL line before it retried, a failed shard and a failed script.
# Only the failed tests and their own lines are named.
set -euo pipefail
what_failed=$1
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
mkdir -p "$build/Testing/Temporary"
cat > "$build/Testing/Temporary/LastTest.log" << 'LOG'
Start testing: Dec 17 02:00 UTC
----------------------------------------------------------
1/3 Testing: RelayStarts
1/3 Test: RelayStarts
Output:
----------------------------------------------------------
FAIL the relay did not start
the second attempt
<end of output>
Test Passed.
----------------------------------------------------------

2/3 Testing: chat_tests/1of4
2/3 Test: chat_tests/1of4
Output:
----------------------------------------------------------
[  FAILED  ] ChatBar.SendsTheLine, where GetParam() = 1
<end of output>
Test Failed.
----------------------------------------------------------

3/3 Testing: WindowOpens
3/3 Test: WindowOpens
Output:
----------------------------------------------------------
FAIL the window did not open
<end of output>
Test Failed.
LOG
printf '2:chat_tests/1of4\n3:WindowOpens\n' > "$build/Testing/Temporary/LastTestsFailed.log"

out=$(bash "$what_failed" "$build" | sed "s|^$build: ||")
expected='2:chat_tests/1of4
3:WindowOpens
case ChatBar.SendsTheLine
FAIL the window did not open'
if [ "$out" != "$expected" ]; then
  echo "FAILED: what-failed printed"
  echo "$out"
  echo "instead of"
  echo "$expected"
  exit 1
fi
echo "only the failed tests and their own lines are named"
