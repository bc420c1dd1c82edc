#!/usr/bin/env bash
# The seam part of scripts/check-host-interfaces finds the faults it is for, on a small
# tree of its own: a library whose getter hands a missing seam back as null, and a
# program that never installs it (taking it out at shut-down is no install); a seam in
# a global other files see, tested for null in each way a reader may write it; a
# widget that skips the calls its owner forgot to hand it; globals the program installs
# without a setter (one it writes itself, one an object it makes sets to itself) tested
# for null in each way, next to a list head set the same way that the program never
# makes. Once the getter goes through platform::InstalledSeam and the program installs
# the seam, the tree passes. Then the same on the real tree: with the program's install of a seam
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
# The dimmer is installed and read right in its own file, but its global is declared
# extern, and a room of another library tests it for null in four ways.
mkdir -p "$tree/RHMClientK/rooms/src" "$tree/RHMClientK/ui/chat/include/chat" "$tree/RHMClientK/ui/chat/src"
cat > "$tree/RHMClientK/lamps/include/lamps/Dimmer.h" << 'CPP'
#pragma once
class IDimmer {
public:
    virtual ~IDimmer() = default;
    virtual int Level() = 0;
};
extern IDimmer* g_dimmer;
void SetDimmer(IDimmer* dimmer);
IDimmer& Dimmer();
CPP
cat > "$tree/RHMClientK/lamps/src/Dimmer.cpp" << 'CPP'
#include "lamps/Dimmer.h"
IDimmer* g_dimmer = nullptr;
void SetDimmer(IDimmer* dimmer) { g_dimmer = dimmer; }
IDimmer& Dimmer() { return platform::InstalledSeam(g_dimmer, "the dimmer"); }
CPP
cat > "$tree/RHMClientK/rooms/src/Room.cpp" << 'CPP'
#include "lamps/Dimmer.h"
int Dark()
{
    if (!g_dimmer) return 0;
    return 1;
}
int Dim() { return g_dimmer && Dimmer().Level() > 0; }
int Bright() { return g_dimmer ? Dimmer().Level() : 0; }
bool Wired() { return g_dimmer != nullptr; }
CPP
cat > "$tree/RHMClientK/ui/chat/include/chat/FXFriendTreeList.h" << 'CPP'
#pragma once
class IMoves {
public:
    virtual ~IMoves() = default;
    virtual bool Move(int to) = 0;
};
class FXFriendTreeList {
public:
    void setMoveCalls(IMoves* calls) { m_calls = calls; }
    bool Drop(int to);

private:
    IMoves* m_calls = nullptr;
};
CPP
cat > "$tree/RHMClientK/ui/chat/src/FXFriendTreeList.cpp" << 'CPP'
#include "chat/FXFriendTreeList.h"
bool FXFriendTreeList::Drop(int to)
{
    if (!m_calls || !m_calls->Move(to)) return true;
    return false;
}
CPP
# The lamp client writes itself into its global when the program makes it; the program
# writes the board's global itself; the lamp list's head is set the same way as the
# client's, but by lamps nothing of the program makes, so its test is no fault.
cat > "$tree/RHMClientK/lamps/include/lamps/LampClient.h" << 'CPP'
#pragma once
class CLampClient {
public:
    CLampClient();
    ~CLampClient();
    void Ring();
};
extern CLampClient* g_lampClient;
struct LampBoard {
    int lit = 0;
};
extern LampBoard* g_lampBoard;
class CLampNode {
public:
    CLampNode();
    CLampNode* m_next = nullptr;
};
CLampNode* FirstLamp();
CPP
cat > "$tree/RHMClientK/lamps/src/LampClient.cpp" << 'CPP'
#include "lamps/LampClient.h"
CLampClient* g_lampClient = nullptr;
LampBoard* g_lampBoard = nullptr;
CLampNode* g_firstLamp = nullptr;
CLampClient::CLampClient() { g_lampClient = this; }
CLampClient::~CLampClient()
{
    if (g_lampClient == this) g_lampClient = nullptr;
}
CLampNode::CLampNode()
{
    m_next = g_firstLamp;
    g_firstLamp = this;
}
CLampNode* FirstLamp() { return g_firstLamp ? g_firstLamp : nullptr; }
CPP
cat > "$tree/RHMClientK/rooms/src/Porch.cpp" << 'CPP'
#include "lamps/LampClient.h"
bool Ring()
{
    if (!g_lampClient) return false;
    g_lampClient->Ring();
    return true;
}
bool Rung() { return g_lampClient != nullptr; }
int Lit() { return g_lampBoard ? g_lampBoard->lit : 0; }
bool Shown() { return g_lampBoard && g_lampBoard->lit > 0; }
void Tell()
{
    if (g_lampClient) g_lampClient->Ring();
}
bool Either() { return Lit() > 1 || g_lampClient; }
CPP
cat > "$tree/RHMClientK/main/main.cpp" << 'CPP'
#include "lamps/LampHost.h"
#include "lamps/Dimmer.h"
#include "lamps/LampClient.h"
unsigned Now() { return 0; }
int main()
{
    static struct : IDimmer { int Level() override { return 1; } } dimmer;
    SetDimmer(&dimmer);
    SetLampClock(&Now);
    SetLampHost(nullptr);
    CLampClient lampClient;
    static LampBoard board;
    g_lampBoard = &board;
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
for at in 4 7 8 9; do
  grep -q "Room.cpp:$at: g_dimmer (SetDimmer) is read without platform::InstalledSeam" <<< "$out" ||
    fail "the shared global tested for null in another file (Room.cpp:$at) was not found"
done
grep -q "Dimmer.cpp:.*g_dimmer" <<< "$out" && fail "the dimmer's own setter and getter were taken for faults"
grep -q "FXFriendTreeList.cpp:4: m_calls (setMoveCalls) is read without platform::InstalledSeam" <<< "$out" ||
  fail "the widget that skips its owner's missing calls was not found"
grep -q "setMoveCalls is never called" <<< "$out" && fail "the calls an owner hands its widget were asked of the program"
for at in 4 8 13 15; do
  grep -q "Porch.cpp:$at: g_lampClient is tested for null (.*set by CLampClient, which the program makes)" <<< "$out" ||
    fail "the global the program's object sets to itself, tested for null (Porch.cpp:$at), was not found"
done
for at in 9 10; do
  grep -q "Porch.cpp:$at: g_lampBoard is tested for null (.*written by the program)" <<< "$out" ||
    fail "the global the program writes itself, tested for null (Porch.cpp:$at), was not found"
done
grep -q "LampClient.cpp:.*tested for null" <<< "$out" && fail "the client's identity test or the lamp list's head was taken for a fault"

# Mended: the getters stop on a missing seam, and the program installs both.
sed -i 's|ILampHost\* LampHost() { return g_host; }|ILampHost\& LampHost() { return platform::InstalledSeam(g_host, "the lamps"); }|;
        s|unsigned LampTime() { return g_clock ? g_clock() : 0; }|unsigned LampTime() { return platform::InstalledSeam(g_clock, "the clock")(); }|;
        s|    if (ILampHost\* host = LampHost()) host->Switch(true);|    LampHost().Switch(true);|' \
  "$tree/RHMClientK/lamps/src/LampHost.cpp"
sed -i 's|    if (g_beep) g_beep(id);|    platform::InstalledSeam(g_beep, "the beeps")(id);|;
        s|    if (g_pens) g_pens->dot(x, y);|    platform::InstalledSeam(g_pens, "the pens").dot(x, y);|' "$tree/toolkit/src/Beep.cpp"
cat > "$tree/RHMClientK/rooms/src/Room.cpp" << 'CPP'
#include "lamps/Dimmer.h"
int Bright() { return Dimmer().Level(); }
CPP
cat > "$tree/RHMClientK/rooms/src/Porch.cpp" << 'CPP'
#include "lamps/LampClient.h"
void Ring() { platform::InstalledSeam(g_lampClient, "the lamp client").Ring(); }
int Lit() { return platform::InstalledSeam(g_lampBoard, "the lamp board").lit; }
CPP
sed -i 's|    if (!m_calls \|\| !m_calls->Move(to)) return true;|    if (!platform::InstalledSeam(m_calls, "the moves").Move(to)) return true;|' \
  "$tree/RHMClientK/ui/chat/src/FXFriendTreeList.cpp"
sed -i 's|    SetLampHost(nullptr);|    static struct : ILampHost { void Switch(bool) override {} } lamps;\n    SetLampHost(\&lamps);\n    SetLampHost(nullptr);\n    SetBeepPlayer([](int) {});\n    static const pens_s pens{[](int, int) {}, [](int, int) {}};\n    GivePensToInterface(\&pens);|' \
  "$tree/RHMClientK/main/main.cpp"
out=$(python3 "$check" "$tree" | grep -i "lamp\|beep\|pens\|dimmer\|room\|porch\|m_calls" || true)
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

# The real tree with the options dialog's calls, the friend tree's calls, the server
# connection and the loaded world (which files itself while it lives) tested for null
# before use: each is found.
rm -rf "$tree"/*
cp -r "$root/RHMClientK" "$root/toolkit" "$tree/"
echo 'bool PlantedOptionsTest() { return g_optionCalls != nullptr; }' >> "$tree/RHMClientK/ui/src/GameServices.cpp"
echo 'bool FXFriendTreeList::PlantedCallsTest() const { return !m_calls; }' >> "$tree/RHMClientK/ui/chat/src/FXFriendTreeList.cpp"
printf 'bool PlantedConnectionTest()\n{\n    if (!g_serverConnection) return false;\n    return true;\n}\n' >> "$tree/RHMClientK/ui/src/ServerConnection.cpp"
echo 'bool PlantedWorldTest() { return g_loadedWorld != nullptr; }' >> "$tree/RHMClientK/main/src/FlowerTrace.cpp"
status=0
out=$(python3 "$check" "$tree") || status=$?
[ "$status" -eq 1 ] || fail "the real tree with planted null tests passed"
grep -q "GameServices.cpp:.*g_optionCalls (SetOptionCalls) is read without" <<< "$out" || fail "the option calls' null test: $out"
grep -q "FXFriendTreeList.cpp:.*m_calls (setMoveCalls) is read without" <<< "$out" || fail "the friend tree's null test: $out"
grep -q "ServerConnection.cpp:.*g_serverConnection (SetServerConnection) is read without" <<< "$out" ||
  fail "the server connection's null test: $out"
grep -q "FlowerTrace.cpp:.*g_loadedWorld is tested for null (.*CYWorld files itself in g_loadedWorld while it lives)" <<< "$out" ||
  fail "the loaded world's null test: $out"
echo "the real tree fails with a null test of an installed seam planted"
