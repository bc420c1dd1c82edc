/*
 * Fills the table of action states, one cell per body and action, from the animation list file,
 * and loads the four shadow textures. LoadAnimationList empties the table, then
 * ReadAnimationRecords builds a state per valid record, with its class chosen by g_actionKinds.
 * Cells without a record stay null, so users of the table must expect that.
 */
#include "objects/ActionTable.h"

#include <cstdio>

#include "app/YStream.h"
#include "radedoziraze/KWException.h"
#include "world/RenderView.h"

namespace {

constexpr BYTE K(int k) { return static_cast<BYTE>(k); }

} // namespace

// 0 plain: 0-3, 5-8, 13, 50, 51, 63, 66-78; 1 once: 12, 14-49, 52, 59-62, 64, 65;
// 2 jump: 10; 3 item: 4, 9, 11; 4 not interruptible: 58; 5 fishing: 53-57.
const BYTE g_actionKinds[kActionCount] = {
    K(0), K(0), K(0), K(0), K(3), K(0), K(0), K(0), K(0), K(3), // 0-9
    K(2), K(3), K(1), K(0), K(1), K(1), K(1), K(1), K(1), K(1), // 10-19
    K(1), K(1), K(1), K(1), K(1), K(1), K(1), K(1), K(1), K(1), // 20-29
    K(1), K(1), K(1), K(1), K(1), K(1), K(1), K(1), K(1), K(1), // 30-39
    K(1), K(1), K(1), K(1), K(1), K(1), K(1), K(1), K(1), K(1), // 40-49
    K(0), K(0), K(1), K(5), K(5), K(5), K(5), K(5), K(4), K(1), // 50-59
    K(1), K(1), K(1), K(0), K(1), K(1), K(0), K(0), K(0), K(0), // 60-69
    K(0), K(0), K(0), K(0), K(0), K(0), K(0), K(0), K(0),       // 70-78
};

// The table owns its states: they are deleted when a record replaces them or the list is freed, so
// a pointer taken from a cell must not be kept across a reload.
CYActionState* g_actionTable[kActionBodies][kActionCount] = {};
LONG g_shadowTextures[4] = {-1, -1, -1, -1};

namespace {

// Indexes g_actionKinds without a check, so the caller must have tested the action's range.
CYActionState* MakeState(LONG action, LONG speed, std::vector<SHORT> ids)
{
    switch (g_actionKinds[action]) {
    case kActionOnce: return new CYOneActionState(speed, std::move(ids));
    case kActionJump: return new CYJumpActionState(speed, std::move(ids));
    case kActionItem: return new CYItemActionState(speed, std::move(ids));
    case kActionNotInt: return new CYNotIntActionState(speed, std::move(ids));
    case kActionFish: return new CYFishActionState(speed, std::move(ids), -1, -1, action);
    default: return new CYActionState(speed, std::move(ids));
    }
}

} // namespace

// Returns how many records were stored; a second record for the same body and action counts again
// and replaces the first.
int ReadAnimationRecords(CYStream& s)
{
    int stored = 0;
    for (;;) {
        const LONG token = s.NextToken();
        if (token != kTokenSemicolon) break; // the end of the data, 0xFF, or a foreign tag
        const LONG action = s.IntValue();
        // The bytes are read as signed: a speed byte of 0xFF is -1, which plays backwards, and
        // count bytes from 0x80 up are negative.
        const LONG body = static_cast<signed char>(s.ReadByte());
        const LONG speed = static_cast<signed char>(s.ReadByte());
        const LONG count = static_cast<signed char>(s.ReadByte());
        // Tested before the count is used, since values read past the end mean nothing.
        if (s.IsOverrun()) {
            KWWarning("animation list: record of action %d ends early", static_cast<int>(action));
            break;
        }
        if (count < 0) {
            // Taken as a record without ids: the next record follows the count byte.
            KWWarning("animation list: action %d has the count %d", static_cast<int>(action), static_cast<int>(count));
            continue;
        }
        std::vector<SHORT> ids(static_cast<size_t>(count));
        bool idsOk = true;
        for (SHORT& id : ids) {
            id = static_cast<SHORT>(s.ReadShort());
            if (id < 0 || id >= kAnimationSlots) idsOk = false;
        }
        if (s.IsOverrun()) {
            KWWarning("animation list: ids of action %d run past the end", static_cast<int>(action));
            break;
        }
        // Rejected only after the ids are read, so that the stream already stands at the next
        // record.
        if (action < 0 || action >= kActionCount || body < 0 || body >= kActionBodies) continue;
        if (!idsOk) {
            KWWarning("animation list: action %d names an animation outside the pack", static_cast<int>(action));
            continue;
        }
        CYActionState*& cell = g_actionTable[body][action];
        delete cell;
        cell = MakeState(action, speed, std::move(ids));
        ++stored;
    }
    return stored;
}

// Nulling the cells lets the list be freed twice or loaded again without deleting a state twice.
void FreeAnimationList()
{
    for (auto& body : g_actionTable)
        for (CYActionState*& cell : body) {
            delete cell;
            cell = nullptr;
        }
}

// The old table goes first, so a file that cannot be opened leaves every cell null. Without a
// render view the texture ids keep their former values.
void LoadAnimationList(CRenderView* rv)
{
    FreeAnimationList();
    CYStream s;
    if (s.Open(".\\Data\\animation.lst", false)) {
        s.ReadShort(); // header, unused
        ReadAnimationRecords(s);
        s.Close();
    }
    if (!rv) return;
    for (int i = 0; i < 4; ++i) {
        char name[32], file[48];
        std::snprintf(name, sizeof name, "shadow%d.gif", i);
        std::snprintf(file, sizeof file, "Material\\shadow%d.gif", i);
        g_shadowTextures[i] = rv->AddTextureAuto(name, file, 0, 0);
    }
    rv->shadowTexture = g_shadowTextures[0];
}
