#!/usr/bin/env bash
# The seam part of scripts/check-host-interfaces finds the faults it is for, on a small
# tree of its own: a library whose getter hands a missing seam back as null, and a
# program that never installs it (taking it out at shut-down is no install). Once the
# getter goes through platform::InstalledSeam and the program installs the seam, the
# tree passes. Then the same on the real tree: with the program's install of a seam
# commented out, only its removal at shut-down is left, and the check must fail.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/RHMClientK/lamps/include/lamps" "$tree/RHMClientK/lamps/src" "$tree/RHMClientK/main"
cat > "$tree/RHMClientK/lamps/include/lamps/LampHost.h" << 'CPP'
#pragma once
class ILampHost {
public:
    virtual ~ILampHost() = default;
    virtual void Switch(bool on) = 0;
};
ILampHost* LampHost();
void SetLampHost(ILampHost* host);
using LampClock = unsigned (*)();
void SetLampClock(LampClock clock);
CPP
cat > "$tree/RHMClientK/lamps/src/LampHost.cpp" << 'CPP'
#include "lamps/LampHost.h"
namespace {
ILampHost* g_host = nullptr;
LampClock g_clock = nullptr;
}
ILampHost* LampHost() { return g_host; }
void SetLampHost(ILampHost* host) { g_host = host; }
void SetLampClock(LampClock clock) { g_clock = clock; }
unsigned LampTime() { return g_clock ? g_clock() : 0; }
void SwitchLamps()
{
    if (ILampHost* host = LampHost()) host->Switch(true);
}
CPP
# The toolkit's seams follow the same rule: a sound it skips in silence when none is set,
# and a table of drawing functions handed over by a function of any name, kept as a
# checked copy and read with a test of its own.
mkdir -p "$tree/toolkit/include/tk" "$tree/toolkit/src"
cat > "$tree/toolkit/include/tk/Beep.h" << 'CPP'
#pragma once
using BeepPlayer = void (*)(int id);
void SetBeepPlayer(BeepPlayer player);
void Beep(int id);
struct pens_s {
    void (*line)(int x, int y);
    void (*dot)(int x, int y);
};
void GivePensToInterface(const pens_s* pens);
CPP
cat > "$tree/toolkit/src/Beep.cpp" << 'CPP'
#include "tk/Beep.h"
namespace {
BeepPlayer g_beep = nullptr;
pens_s g_copy{};
const pens_s* g_pens = nullptr;
const pens_s* Whole(const pens_s& pens) { g_copy = pens; return &g_copy; }
}
void SetBeepPlayer(BeepPlayer player) { g_beep = player; }
void Beep(int id)
{
    if (g_beep) g_beep(id);
}
void GivePensToInterface(const pens_s* pens) { g_pens = pens ? Whole(*pens) : nullptr; }
void Dot(int x, int y)
{
    if (g_pens) g_pens->dot(x, y);
}
CPP
cat > "$tree/RHMClientK/main/main.cpp" << 'CPP'
#include "lamps/LampHost.h"
unsigned Now() { return 0; }
int main()
{
    SetLampClock(&Now);
    SetLampHost(nullptr);
}
CPP

status=0
out=$(python3 "$check" "$tree") || status=$?
echo "$out"
fail() { echo "FAILED: $1"; exit 1; }
[ "$status" -eq 1 ] || fail "the faulty tree passed"
grep -q "SetLampHost is never called with a seam from RHMClientK/main/" <<< "$out" ||
  fail "the seam only taken out at shut-down was taken for installed"
grep -q "LampHost.cpp:6: g_host (SetLampHost) is read without platform::InstalledSeam" <<< "$out" ||
  fail "the getter that returns null was not found"
grep -q "LampHost.cpp:9: g_clock (SetLampClock) is read without platform::InstalledSeam" <<< "$out" ||
  fail "the function pointer tested for null was not found"
grep -q "SetLampClock is never called" <<< "$out" && fail "the installed clock was taken for a forgotten one"
grep -q "SetBeepPlayer is never called with a seam from RHMClientK/main/" <<< "$out" ||
  fail "the toolkit's seam nobody installs was not found"
grep -q "Beep.cpp:11: g_beep (SetBeepPlayer) is read without platform::InstalledSeam" <<< "$out" ||
  fail "the toolkit's seam skipped in silence was not found"
grep -q "GivePensToInterface is never called with a seam from RHMClientK/main/" <<< "$out" ||
  fail "the table of functions nobody hands over was not found"
grep -q "Beep.cpp:16: g_pens (GivePensToInterface) is read without platform::InstalledSeam" <<< "$out" ||
  fail "the table of functions skipped in silence was not found"

# Mended: the getters stop on a missing seam, and the program installs both.
sed -i 's|ILampHost\* LampHost() { return g_host; }|ILampHost\& LampHost() { return platform::InstalledSeam(g_host, "the lamps"); }|;
        s|unsigned LampTime() { return g_clock ? g_clock() : 0; }|unsigned LampTime() { return platform::InstalledSeam(g_clock, "the clock")(); }|;
        s|    if (ILampHost\* host = LampHost()) host->Switch(true);|    LampHost().Switch(true);|' \
  "$tree/RHMClientK/lamps/src/LampHost.cpp"
sed -i 's|    if (g_beep) g_beep(id);|    platform::InstalledSeam(g_beep, "the beeps")(id);|;
        s|    if (g_pens) g_pens->dot(x, y);|    platform::InstalledSeam(g_pens, "the pens").dot(x, y);|' "$tree/toolkit/src/Beep.cpp"
sed -i 's|    SetLampHost(nullptr);|    static struct : ILampHost { void Switch(bool) override {} } lamps;\n    SetLampHost(\&lamps);\n    SetLampHost(nullptr);\n    SetBeepPlayer([](int) {});\n    static const pens_s pens{[](int, int) {}, [](int, int) {}};\n    GivePensToInterface(\&pens);|' \
  "$tree/RHMClientK/main/main.cpp"
out=$(python3 "$check" "$tree" | grep -i "lamp\|beep\|pens" || true)
[ -z "$out" ] || fail "the mended tree still has faults: $out"
echo "the check finds both faults and passes the mended tree"

# The real tree, with one install at a time commented out (the toolkit's three tables,
# which the program hands over together, in one run).
root=$(cd "$(dirname "$check")/.." && pwd)
for seams in SetGameWindowHooks SetSoundOptions SetMessengerTargets SetToolkitUiSound \
  "GiveFnptrsToInterface GiveETCfuncToInterface FillToolkitDrawTable"; do
  rm -rf "$tree"/*
  cp -r "$root/RHMClientK" "$root/toolkit" "$tree/"
  wiring="$tree/RHMClientK/main/src/ProgramWiring.cpp"
  for seam in $seams; do
    sed -i -E "s#^(\s*)($seam\((\&|s\.|[A-Z])[^;]*\);)#\1// \2#" "$wiring"
    grep "^\s*$seam(" "$wiring" | grep -qv "$seam(nullptr)" && fail "$seam is installed in a way this test does not comment out"
    grep -q "// $seam(" "$wiring" || fail "$seam's install was not found to comment out"
  done
  status=0
  out=$(python3 "$check" "$tree") || status=$?
  [ "$status" -eq 1 ] || fail "the real tree without $seams installed passed"
  for seam in $seams; do
    grep -q "$seam is never called with a seam" <<< "$out" || fail "the real tree without $seam's install: $out"
  done
done
echo "the real tree fails with any of its installs taken out"
