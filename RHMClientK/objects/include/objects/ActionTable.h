// The avatars' actions 0 to 78: one shared action state per body and action, filled
// from the animation list file, and the fixed table of which state class each action
// uses.
#pragma once

#include <memory>
#include <vector>

#include "app/AvatarActions.h"
#include "platform/Types.h"

class CYStream;
class CRenderView;
class CYCharacter;
class CYAnimator;

inline constexpr int kActionBodies = 2;
inline constexpr int kActionCount = 79;
inline constexpr int kAnimationSlots = 68; // the character animation pack's slots

enum ActionStateKind : BYTE {
    kActionPlain = 0,  // CYActionState
    kActionOnce = 1,   // CYOneActionState
    kActionJump = 2,   // CYJumpActionState
    kActionItem = 3,   // CYItemActionState
    kActionNotInt = 4, // CYNotIntActionState
    kActionFish = 5,   // CYFishActionState
};
extern const BYTE g_actionKinds[kActionCount];

// What one action plays: the animation slots in order and the speed (its sign picks
// the direction), and how the action turns keys into movement. Shared by every
// character of a body, playback fields included.
class CYActionState {
public:
    CYActionState(LONG speedValue, std::vector<SHORT> animationIds, LONG p1 = -1, LONG p2 = -1)
        : speed(speedValue), ids(std::move(animationIds)), count(static_cast<LONG>(ids.size())), param1(p1), param2(p2),
          playSpeed(static_cast<float>(speedValue))
    {
    }
    virtual ~CYActionState() = default;
    virtual BYTE Kind() const { return kActionPlain; }

    // The character's keys of this pass (kKey* bits) into speed, turning and its next
    // action. True.
    virtual bool HandleInput(CYCharacter& character, DWORD input);
    // Starts the first animation (with the second queued). True.
    virtual bool Enter(CYAnimator& animator);
    // The last animation of the list ended; true stops the switch to the next one.
    virtual bool OnSequenceEnd(CYAnimator&) { return false; }
    // One frame of playback. True.
    virtual bool Animate(CYAnimator& animator);
    void NextAnimation(CYAnimator& animator);
    bool IsOneShot() const { return modeFlags == kModeOnce; }

    static constexpr LONG kModeLoop = 1;
    static constexpr LONG kModeOnce = 2;

    LONG speed = 0; // the list's speed byte
    std::vector<SHORT> ids;
    LONG count = 0;
    LONG param1 = -1, param2 = -1;
    float lastAnimateTime = 0;
    LONG currentIndex = 0;
    BYTE finished = 1;
    float playSpeed = 0;
    LONG modeFlags = kModeLoop;

protected:
    // The walking, running and jumping rules every standing action shares.
    bool MoveCharacter(CYCharacter& character, DWORD input);
};

class CYOneActionState : public CYActionState {
public:
    CYOneActionState(LONG speedValue, std::vector<SHORT> animationIds, LONG p1 = -1, LONG p2 = -1)
        : CYActionState(speedValue, std::move(animationIds), p1, p2)
    {
        modeFlags = kModeOnce;
    }
    BYTE Kind() const override { return kActionOnce; }
    // Only Ctrl and the keys above it pass: no turning, moving or jumping.
    bool HandleInput(CYCharacter& character, DWORD input) override;
};
class CYJumpActionState : public CYActionState {
public:
    CYJumpActionState(LONG speedValue, std::vector<SHORT> animationIds, LONG p1 = -1, LONG p2 = -1)
        : CYActionState(speedValue, std::move(animationIds), p1, p2)
    {
        modeFlags = kModeOnce;
    }
    BYTE Kind() const override { return kActionJump; }
    bool Enter(CYAnimator& animator) override;
    bool HandleInput(CYCharacter& character, DWORD input) override;
    float enterTime = 0;
};
class CYItemActionState : public CYActionState {
public:
    using CYActionState::CYActionState;
    BYTE Kind() const override { return kActionItem; }
    // Sitting or lying: a fresh Up, Left or Right press gets up.
    bool HandleInput(CYCharacter& character, DWORD input) override;
    // mode 0 to the left, 1 to the right, 2 forward.
    static void GetUp(CYCharacter& character, LONG mode);
};
class CYNotIntActionState : public CYActionState {
public:
    using CYActionState::CYActionState;
    BYTE Kind() const override { return kActionNotInt; }
    bool HandleInput(CYCharacter&, DWORD) override { return true; }
};
class CYFishActionState : public CYActionState {
public:
    CYFishActionState(LONG speedValue, std::vector<SHORT> animationIds, LONG p1, LONG p2, LONG actionNumber)
        : CYActionState(speedValue, std::move(animationIds), p1, p2), action(actionNumber)
    {
        if (action == kFishCastAction || action == kFishPullAction) modeFlags = kModeOnce;
    }
    BYTE Kind() const override { return kActionFish; }
    // The local character's fishing keys and timers (FishingSequence.cpp); false when
    // it holds no rod.
    bool HandleInput(CYCharacter& character, DWORD input) override;
    // The cast or the pull-out animation ended: the next step.
    bool OnSequenceEnd(CYAnimator& animator) override;
    LONG action = 0;
};

// The key bits the action states read (the game context's keys).
enum ActionKeyBits : DWORD {
    kKeyLeft = 0x1,
    kKeyRight = 0x2,
    kKeyUp = 0x4,
    kKeyDown = 0x8,
    kKeyShift = 0x10,
    kKeyCtrl = 0x20,
    kKeyJump = 0x40,
    kKeyCaps = 0x80,
};

// Per body: acceleration (normal, tired), deceleration, walking and running top speed,
// turning rate, an unused value, jump take-off speed (normal, tired), take-off delay.
extern const float g_movementTable[kActionBodies][13];
// Per body and animation slot: the playback speed.
extern const float g_animationSpeeds[kActionBodies][kAnimationSlots];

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
