// What a character's fishing steps need outside the scene objects: the fish box and
// the skill box of the hobby dialogs, the two switches fishing turns off, the
// server's three fishing calls, the error box and trace line, the terrain cells,
// the effect sounds and the clock. One narrow seam: the main window binds the real
// one; before it does (and after it goes) a neutral host answers: no dialog, no
// server, no water.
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
    kSoundCastSmall = 88,
    kSoundSplash = 89,
    kSoundBite = 90,
    kSoundCatch = 92,
    kSoundCharge = 93,
    kSoundMiss = 94,
    kSoundCastBig = 97,
    kSoundBigBite = 98,
};
inline constexpr float kFishingSoundRange = 1300.0f;

class IFishingHost {
public:
    virtual ~IFishingHost() = default;
    // ---- the fish box ----
    virtual void ShowFishBox(bool shown) = 0;
    virtual void SelectFishPage(int page) = 0;
    // The box's fishing flag (1 while the avatar fishes).
    virtual void SetFishing(int flag) = 0;
    virtual void Pull() = 0;
    virtual void StopPull() = 0;
    // The caught fish is shown in the box until it is kept or let go.
    virtual void ContainCatch() = 0;
    virtual void PutCaughtFishIntoInventory() = 0;
    virtual void ResetFishBox() = 0;
    virtual void EnableBaitList(bool enabled) = 0;
    virtual bool ThrowButtonHeld() const = 0;
    virtual LONG SelectedBait() const = 0;
    // ---- the skill box and the switches fishing turns off ----
    virtual LONG SkillFishingState() const = 0;
    virtual void SetSkillFishingState(LONG state) = 0;
    virtual void SetFishingSwitches(bool on) = 0;
    // ---- the server (false: the call failed on the way) ----
    virtual void PrepareToFish() = 0;
    virtual bool CastFishingRod(const Vec3& cell, SHORT bait, SHORT lastFish, FishingCastReply& reply) = 0;
    virtual void UseSkill() = 0;
    virtual void ShowErrorBox(const char* text) = 0;
    virtual void Trace(const char* line) = 0;
    // ---- the world, sounds and clocks ----
    // The terrain cell under a point; false off the map.
    virtual bool WorldToCell(const Vec3& p, LONG& column, LONG& row) const = 0;
    virtual float GroundHeight(float x, float y) const = 0;
    virtual void PlaySound(LONG id) = 0;
    virtual void PlayLoopingSound(LONG id) = 0;
    virtual void StopSound(LONG id) = 0;
    virtual LONG LocalLevel() const = 0;
    virtual bool DebugMode() const = 0;
    // The client's millisecond clock, which the long timers count by.
    virtual DWORD Milliseconds() const = 0;
    // A splash effect, placed at its point, joins the world; the host owns it from
    // here (without a world to take it, it is deleted).
    virtual void AddEffect(CYBaseObject* effect) = 0;
};

// Asked for before a host was installed, it stops the program naming the seam.
IFishingHost& FishingHost();
// null: removes it.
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
