// What a character's fishing steps need outside the scene objects: the fish box and
// the skill box of the hobby dialogs, the two switches fishing turns off, the
// server's three fishing calls, the error box and trace line, the terrain cells,
// the effect sounds and the clock. One narrow seam: the main window binds the real
// one; without one a neutral host answers (no dialog, no server, no water).
#pragma once

#include "app/Maths.h"
#include "platform/Types.h"

class CYBaseObject;

// The answer of the cast call, in its order.
struct FishingCastReply {
    DWORD result = 0;
    SHORT sizeClass = 0;
    SHORT fish = 0;
    float length = 0;
    SHORT strength = 0;
    SHORT castTime = 0;
    SHORT biteTime = 0;
    SHORT kind = 0;
    SHORT extra = 0;
};

// Sound ids of fishing.
enum FishingSound : LONG {
    kSoundCastSmall = 88, kSoundSplash = 89, kSoundBite = 90, kSoundCatch = 92, kSoundCharge = 93,
    kSoundMiss = 94, kSoundCastBig = 97, kSoundBigBite = 98,
};
inline constexpr float kFishingSoundRange = 1300.0f;

class IFishingHost {
public:
    virtual ~IFishingHost() = default;
    // ---- the fish box ----
    virtual void ShowFishBox(bool) {}
    virtual void SelectFishPage(int) {}
    virtual void SetFishing(int) {}
    virtual void Pull() {}
    virtual void StopPull() {}
    virtual void ContainCatch() {}
    virtual void PutCaughtFishIntoInventory() {}
    virtual void ResetFishBox() {}
    virtual void EnableBaitList(bool) {}
    virtual bool ThrowButtonHeld() const { return false; }
    virtual LONG SelectedBait() const { return 0; }
    // ---- the skill box and the switches fishing turns off ----
    virtual LONG SkillFishingState() const { return 0; }
    virtual void SetSkillFishingState(LONG) {}
    virtual void SetFishingSwitches(bool /*on*/) {}
    // ---- the server (false: the call failed on the way) ----
    virtual void PrepareToFish() {}
    virtual bool CastFishingRod(const Vec3&, SHORT, SHORT, FishingCastReply&) { return false; }
    virtual void UseSkill() {}
    virtual void ShowErrorBox(const char*) {}
    virtual void Trace(const char*) {}
    // ---- the world, sounds and clocks ----
    virtual bool WorldToCell(const Vec3&, LONG&, LONG&) const { return false; }
    virtual float GroundHeight(float, float) const { return 0; }
    virtual void PlaySound(LONG) {}
    virtual void PlayLoopingSound(LONG) {}
    virtual void StopSound(LONG) {}
    virtual LONG LocalLevel() const { return 0; }
    virtual bool DebugMode() const { return false; }
    // The client's millisecond clock; the game pass's clock when one is set.
    virtual DWORD Milliseconds() const;
    // A splash effect joins the world at the point.
    // Without a world to take it, the effect is deleted.
    virtual void AddEffect(CYBaseObject* effect);
};

IFishingHost& FishingHost();
// null: back to the neutral host.
void SetFishingHost(IFishingHost* host);

// The local character's counters between the steps.
struct LocalFishingState {
    LONG castRepeats = 0;
    LONG biteRetries = 0;
    bool chargeSound = false;
    bool throwHeld = false; // the fish box's throw button in the last pass
    DWORD wallBase = 0;
};
LocalFishingState& LocalFishing();
