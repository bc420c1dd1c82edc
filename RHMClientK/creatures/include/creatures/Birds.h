// A flock point that clones its birds and goes, and a bird that flies with its
// flock: the leader steers round what blocks its way, the others follow it.
#pragma once

#include "creatures/Creatures.h"

class CBird : public KindOf<CBaseMonster, CLASS_BIRD> {
    RHM_ITEM_CLONE(CBird)
public:
    CBird(const char* objectName, const char* model, const ItemAttachRecord* attach = nullptr);
    CBird(const CBird& source);
    void StartUp() override;
    void LoadResources() override {}
    void OnKilled(CYBaseObject* attacker, LONG gibMode) override;
    void InitFlyerRecord();

    void StartThink();
    void ChooseStepThink();
    void LeaderStep();
    void FollowerStep();
    void FallThink();
    void UpdateAttitude();
    // Three traces of 400 units ahead; also blocked once 2 to 4 s have passed since
    // the last report, so that the leader turns now and then.
    bool IsPathBlocked();
    void PickCallSound();

    void AddFlockMember(CBird* member);
    void LeaveFlock(CBird* who);
    int CountFlockMembers() const;
    void DisbandFlock();
    void ClearFlockLinks();
    void JoinNearbyFlyers();
    void AlignWithMates();
    void AvoidFlockMates();

    static constexpr float kCruisingSpeed = 125.0f;
    CBird* leader = nullptr;
    CBird* nextMember = nullptr;
    LONG turning = 0;
    LONG avoiding = 0;
    float targetSpeed = 0;
    float lastBlockedTime = 0;
    float alarmTime = 0;
    float smoothedSpeed = 0;
    // The last call picked (0 or 1; -1 none yet).
    LONG lastCall = -1;
};

class CBirdFlock : public KindOf<CPointEntity, CLASS_BIRD_FLOCKER> {
    RHM_ITEM_CLONE(CBirdFlock)
public:
    explicit CBirdFlock(const char* objectName);
    CBirdFlock(const CBirdFlock& source);
    // "iFlockSize" ("%d") and "flFlockRadius" ("%.4f"), any case; out holds 64 bytes.
    bool SetKeyValue(const char* key, const char* value) override;
    bool GetKeyValue(const char* key, char* out) override;
    // Clones the birds beside the flock, then the flock leaves the world: the
    // object is gone after this call when it was in a tree.
    void StartUp() override;
    void LoadResources() override {}
    // The first bird (the leader) or null; the birds join the flock's parent.
    CBird* CreateBirds();

    LONG flockSize = 1;
    float radius = 100.0f;
};
