#!/usr/bin/env bash
# A two-output ninja build whose "compiler" reads its header, then the header of one
# of them changes before that output is written, as a merge in the middle of a build
# does. Ninja takes that output for up to date; the script must remove it (and only
# it), after which ninja makes it from the header's new text.
set -euo pipefail
drop=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

echo old > a.h
echo old > b.h
# $change names the header the command rewrites after reading it; the pauses give the
# rewrite a time between the command's start and its output's.
cat > build.ninja <<'NINJA'
rule cc
  command = cat $in > $out.tmp && printf '$out: $in\n' > $out.d && sleep 0.1 && $change && sleep 0.1 && cp $out.tmp $out
  depfile = $out.d
  deps = gcc
build a.o: cc a.h
  change = echo new > a.h
build b.o: cc b.h
  change = true
NINJA
ninja -v > /dev/null
[ "$(cat a.o)" = old ] || fail "the build did not read the header before it changed"
ninja -n | grep -q "no work to do" || fail "ninja already saw the change by itself"

out=$("$drop" "$work")
echo "$out"
[ ! -e a.o ] || fail "the output made while its header changed was kept"
[ -e b.o ] || fail "an output whose header did not change was removed"
ninja > /dev/null
[ "$(cat a.o)" = new ] || fail "the next build did not make the output from the new header"
echo "ok"
