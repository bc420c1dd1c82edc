// The avatars' actions 0 to 78: one shared action state per body and action, filled
// from the animation list file, and the fixed table of which state class each action
// uses.
#pragma once

#include <memory>
#include <vector>

#include "platform/Types.h"

class CYStream;
class CRenderView;

inline constexpr int kActionBodies = 2;
inline constexpr int kActionCount = 79;
inline constexpr int kAnimationSlots = 68; // the character animation pack's slots

enum ActionStateKind : BYTE {
    kActionPlain = 0,   // CYActionState
    kActionOnce = 1,    // CYOneActionState
    kActionJump = 2,    // CYJumpActionState
    kActionItem = 3,    // CYItemActionState
    kActionNotInt = 4,  // CYNotIntActionState
    kActionFish = 5,    // CYFishActionState
};
extern const BYTE g_actionKinds[kActionCount];

// What one action plays: the animation slots in order and the speed (its sign picks
// the direction). Shared by every character of a body.
class CYActionState {
public:
    CYActionState(LONG speedValue, std::vector<SHORT> animationIds, LONG p1 = -1, LONG p2 = -1)
        : speed(speedValue), ids(std::move(animationIds)), count(static_cast<LONG>(ids.size())), param1(p1), param2(p2)
    {
    }
    virtual ~CYActionState() = default;
    virtual BYTE Kind() const { return kActionPlain; }

    LONG speed = 0;
    std::vector<SHORT> ids;
    LONG count = 0;
    LONG param1 = -1, param2 = -1;
};

class CYOneActionState : public CYActionState {
public:
    using CYActionState::CYActionState;
    BYTE Kind() const override { return kActionOnce; }
};
class CYJumpActionState : public CYActionState {
public:
    using CYActionState::CYActionState;
    BYTE Kind() const override { return kActionJump; }
};
class CYItemActionState : public CYActionState {
public:
    using CYActionState::CYActionState;
    BYTE Kind() const override { return kActionItem; }
};
class CYNotIntActionState : public CYActionState {
public:
    using CYActionState::CYActionState;
    BYTE Kind() const override { return kActionNotInt; }
};
class CYFishActionState : public CYActionState {
public:
    CYFishActionState(LONG speedValue, std::vector<SHORT> animationIds, LONG p1, LONG p2, LONG actionNumber)
        : CYActionState(speedValue, std::move(animationIds), p1, p2), action(actionNumber)
    {
    }
    BYTE Kind() const override { return kActionFish; }
    LONG action = 0;
};

// table[body][action]; null: the action is not available.
extern CYActionState* g_actionTable[kActionBodies][kActionCount];
extern LONG g_shadowTextures[4];

// Reads the records of an opened binary stream into the table (the header already
// dropped). A record with an action or body outside the table is skipped; one with a
// negative count (read as a record without ids), an animation id outside the pack's
// slots or bytes past the end of the data is skipped with a warning. Returns the number of states stored.
int ReadAnimationRecords(CYStream& s);
// ".\Data\animation.lst" into the table (missing file: an empty table), then the four
// shadow textures into the render view (none without one).
void LoadAnimationList(CRenderView* rv);
void FreeAnimationList();
