// The creature classes: the toggle item with its timed moves, the monster core, the
// butterfly with the locust and the crab, the point entity and the flock that clones
// and leads them. The brain of the monster core (senses, schedules, routes, damage)
// is not part of these classes yet: its slots answer the plain defaults.
#pragma once

#include "creatures/CreatureWorld.h"
#include "creatures/EntitySupport.h"
#include "creatures/Vector.h"
#include "objects/ItemObject.h"

// Activities a model's sequences carry (the ones the ambient creatures use).
enum Activity : LONG {
    ACT_IDLE = 1, ACT_GUARD = 2, ACT_WALK_GX = 3, ACT_RUN_GX = 4, ACT_FLY = 5,
};

// An animated item that can be switched and can move or turn itself in a given time.
class CBaseToggle : public KindOf<CYAnimatingItemObject, CLASS_TOGGLE> { RHM_ITEM_CLONE(CBaseToggle)
public:
    using MoveDoneFn = void (CBaseToggle::*)();
    using KindOf::KindOf;
    // "lip", "wait", "distance", "master" (exact); the master's text is not kept.
    bool SetKeyValue(const char* key, const char* value) override;
    bool GetKeyValue(const char* key, char* out) override;
    LONG GetToggleState() const override { return toggleState; }
    float GetDelay() const override { return wait; }
    bool MasterBlocks() const;
    void MoveToPoint(const Vec3& destination, float speed);
    void TurnToAngles(const Vec3& destination, float speed);
    void FinishPointMove();
    void FinishTurn();

    LONG toggleState = 0;
    float distance = 0;
    float wait = 0;
    float lip = 0;
    LONG masterActivator = 0;
    MoveDoneFn moveDone = nullptr;
    Vec3 linearDestination;
    Vec3 angularDestination;
    LONG master = 0; // string-pool offset; 0 none
};

// One-axis movers choose their axis by flag bits: 0x40 z, 0x80 x, otherwise y.
float AxisComponent(DWORD flags, const Vec3& v);
float AxisComponentDelta(DWORD flags, const Vec3& a, const Vec3& b);
void SetAxisMoveDirection(DWORD flags, CYEntityRecord& record);

// The base of every creature. Only construction, keys and ChangeActivity run for the
// ambient creatures; the brain's fields start cleared and wait for it.
class CBaseMonster : public KindOf<CBaseToggle, CLASS_MONSTER> { RHM_ITEM_CLONE(CBaseMonster)
public:
    using KindOf::KindOf;
    // "TriggerTarget" (text not kept) and "TriggerCondition" (decimal), exact case.
    bool SetKeyValue(const char* key, const char* value) override;
    bool GetKeyValue(const char* key, char* out) override;
    LONG GetBloodKind() const override { return bloodKind; }
    CBaseMonster* AsCreature() override { return this; }
    bool IsMoving() const override { return moveGoalKind != 0; }
    bool IsAlive() const override { return entity && entity->deadFlag != 2; }
    LONG GoProne() override;
    Vec3 GetAimPoint() const override;
    virtual Vec3 GetEyePoint() const;
    // A sequence for the activity (weighted at random); the frame is kept between
    // idling and walking on a looping sequence.
    virtual void ChangeActivity(LONG newActivity);
    void ChangeSequenceByName(const char* sequenceName);
    virtual void AdjustYawSpeed() {}
    virtual LONG RestActivity() { return ACT_IDLE; }

    DWORD conditionBits = 0;
    CYBaseObject* enemy = nullptr;
    CYBaseObject* targetObject = nullptr;
    CYBaseObject* oldEnemies[4] = {};
    Vector oldEnemyPositions[4];
    float viewConeCosine = 0;
    float waitUntil = 0;
    float moveWaitUntil = 0;
    LONG activity = 0;
    LONG idealActivity = 0;
    LONG lastHitGroup = 0;
    LONG creatureState = 0;
    LONG idealCreatureState = 0;
    LONG taskStatus = 0;
    const void* schedule = nullptr;
    LONG scheduleStep = 0;
    struct Waypoint {
        Vector position;
        DWORD kind = 0;
    } route[8];
    LONG moveGoalKind = 0;
    LONG routeIndex = 0;
    float moveWaitTime = 0;
    Vector moveGoalPosition;
    LONG moveActivity = 0;
    LONG heardSoundHead = -1;
    DWORD heardSoundKinds = 0;
    Vector savedPosition;
    LONG hintNode = -1;
    DWORD memoryBits = 0;
    Vector enemyLastSeenAt;
    DWORD capabilityBits = 0;
    DWORD damageKindBits = 0;
    LONG bloodKind = 0;
    LONG failScheduleType = 0;
    float foodPauseUntil = 0;
    float tooFarDistance = 0;
    float sightDistance = 0;
    LONG triggerCondition = 0;
    LONG triggerTarget = 0;
    Vector weaponOffset;
    LONG scriptPhase = 0;
    CYBaseObject* script = nullptr;
};

// The flying ambient creature and the base of the ground ones: a think chain picks a
// step that runs every 0.1 s while it is in view.
class CButterfly : public KindOf<CBaseMonster, CLASS_INSECT> { RHM_ITEM_CLONE(CButterfly)
public:
    CButterfly(const char* objectName, const char* model, const ItemAttachRecord* attach = nullptr);
    CButterfly(const CButterfly& source);
    bool DrawSelf(IObjectView& view) override;
    void StartUp() override;
    void LoadResources() override {}
    void InitFlyerRecord();
    virtual void FlightStep();

    void StartThink();
    void ChooseStepThink();
    void StepThink() { FlightStep(); }
    void DivingStep();
    void FallThink();
    void OnKilled();
    void UpdateAttitude();
    void AvoidFlockMates();
    void AddFlockMember(CButterfly* member);
    int CountFlockMembers() const;
    void ClearFlockLinks();
    void DisbandFlock();
    void LeaveFlock(CButterfly* who);

    CButterfly* leader = nullptr;
    CButterfly* nextMember = nullptr;
    LONG turning = 0;
    LONG avoiding = 0;
    Vec3 home;
    float wanderRadius = 0;
    float targetSpeed = 0;
    float lastBlockedTime = 0;
    float alarmTime = 0;
    float cruisingSpeed = 0;
    float actionTimer = 0;
    float actionInterval = 2.0f;
    BYTE mayAct = 1;
    float heightOffset = 0;
    BYTE resting = 0;
    float smoothedSpeed = 0;

protected:
    // The opening every step shares: due again in 0.1 s; false (nothing moves) while
    // the creature is out of view; else the action timer and the axes move on.
    bool StepOpening();
    // Turns the yaw rate towards home while outside the wander radius.
    void TurnHome(bool wrapAngles, float rate);
    // The item id of the template the creature was cloned from.
    LONG TemplateId() const { return itemTemplate ? itemTemplate->id : id; }
    // The timer the opening advances: each ground creature keeps its own.
    virtual float& StepTimer() { return actionTimer; }
};

class CLocust : public KindOf<CButterfly, CLASS_LOCUST> { RHM_ITEM_CLONE(CLocust)
public:
    CLocust(const char* objectName, const char* model, const ItemAttachRecord* attach = nullptr);
    CLocust(const CLocust& source);
    void FlightStep() override { HopStep(); }
    void HopStep();
    float& StepTimer() override { return hopTimer; }
    float jumpSpeed = 10.0f;
    float hopInterval = 2.0f;
    float hopTimer = 2.0f;
    LONG unused = 0;
};

class CCrab : public KindOf<CButterfly, CLASS_CRAB> { RHM_ITEM_CLONE(CCrab)
public:
    CCrab(const char* objectName, const char* model, const ItemAttachRecord* attach = nullptr);
    CCrab(const CCrab& source);
    void FlightStep() override { WalkStep(); }
    void WalkStep();
    float& StepTimer() override { return walkTimer; }
    float walkInterval = 2.0f;
    float walkTimer = 0;
    BYTE buried = 0;
};

// An invisible marker: it carries the label model but its record's solid kind 0 keeps
// the base drawing from ever drawing it.
class CPointEntity : public KindOf<CYItemObject, CLASS_POINT_ENTITY> { RHM_ITEM_CLONE(CPointEntity)
public:
    explicit CPointEntity(const char* objectName);
    CPointEntity(const CPointEntity& source);
    LONG GetCapabilityFlags() const override { return 0; }
    // The base drawing, which skips a record of solid kind 0 and walks on below.
    bool DrawSelf(IObjectView& view) override { return CYBaseObject::DrawSelf(view); }
};

// A flock: 0.2 s after it appears it clones its members from the template of its
// kind, then thinks, updates and draws them while the player is near and the hour
// suits them, with an ambient sound that grows as the player comes closer.
class CButterflyFlock : public KindOf<CPointEntity, CLASS_BIRD_FLOCKER> {
public:
    CButterflyFlock(const char* objectName, LONG kind, LONG sound);
    CButterflyFlock(const CButterflyFlock& source);
    ~CButterflyFlock() override;
    CYItemObject* Clone() const override { return new CButterflyFlock(*this); }
    DWORD GetUseFlags() const override { return 76; }
    // "iFlockSize", "flFlockRadius", "flFlockSpeed", "flJumpSpeed", "flScale", any case.
    bool SetKeyValue(const char* key, const char* value) override;
    bool GetKeyValue(const char* key, char* out) override;
    void TraceTest(TraceQuery& trace, IObjectView& view) override;
    bool DrawSelf(IObjectView& view) override;
    void Update() override;
    void CreateMembers();
    void RunMembers();
    bool IsActive() const;
    int MemberCount() const;

    static constexpr float kActiveDistance = 1200.0f;
    LONG memberKind = 0;
    LONG flockSize = 4;
    float radius = 50.0f;
    float speed = 125.0f;
    float jumpSpeed = 50.0f;
    float scale = 1.0f;
    LONG soundHandle = -1;
    LONG soundIndex = -1;
    CButterfly* members = nullptr; // owned, linked by nextMember

private:
    void SoundStep();
    void DeleteMembers();
};
