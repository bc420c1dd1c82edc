// The creature classes: the toggle item with its timed moves, the monster core, the
// butterfly with the locust and the crab, the point entity and the flock that clones
// and leads them. The brain of the monster core (senses, schedules, routes, damage)
// is not part of these classes yet: its slots answer the plain defaults.
#pragma once

#include "creatures/Brain.h"
#include "creatures/CreatureWorld.h"
#include "creatures/EntitySupport.h"
#include "creatures/Vector.h"
#include "objects/ItemObject.h"

// An animated item that can be switched and can move or turn itself in a given time.
class CBaseToggle : public KindOf<CYAnimatingItemObject, CLASS_TOGGLE> {
    RHM_ITEM_CLONE(CBaseToggle)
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
// ambient creatures; a creature class that calls InitCreature gets the brain: senses,
// enemies, schedules of tasks, routes, damage and death.
class CBaseMonster : public KindOf<CBaseToggle, CLASS_MONSTER> {
    RHM_ITEM_CLONE(CBaseMonster)
public:
    using KindOf::KindOf;
    CBaseMonster(const CBaseMonster&) = default;
    // Creatures whose brain runs let go of a creature that goes away.
    ~CBaseMonster() override;
    void Forget(CYBaseObject* gone);
    // "TriggerTarget" (text not kept) and "TriggerCondition" (decimal), exact case.
    bool SetKeyValue(const char* key, const char* value) override;
    bool GetKeyValue(const char* key, char* out) override;
    LONG GetBloodKind() const override { return bloodKind; }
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
    // The model has a sequence for the activity.
    bool HasActivity(LONG wantedActivity) const { return PickSequenceForActivity(wantedActivity) >= 0; }

    // ---- thinking cycle and state (MonsterThink.cpp) ----
    virtual void InitCreature();
    virtual void StartCreature();
    virtual void BrainThink();
    virtual void UpdateBrain();
    virtual LONG DecideIdealState();
    virtual DWORD MaskedConditions();
    void OnAnimationEvent(const ModelEvent& event) override;
    virtual void Talk(const char* text, float duration, float volume, float attenuation);
    virtual void TalkScripted(const char* text, float duration, float volume, float attenuation)
    {
        Talk(text, duration, volume, attenuation);
    }
    virtual void StopTalking();
    virtual bool CanTalk() { return IsAlive(); }
    virtual void OnScheduleSwitch() {}
    virtual void BeforeScheduleHook() {}
    virtual void RefreshWeapons() {}
    virtual void SoundDeath() {}
    virtual void SoundAlert() {}
    virtual void SoundIdle() {}
    virtual void SoundPain() {}
    virtual void ReleaseFollow(LONG) {}
    void RunSchedule();
    void SwitchSchedule(const Schedule* next);
    void ClearSchedule();
    void AdvanceTask();
    bool ScheduleStillValid() const;
    DWORD InterruptingConditions() const;
    const ScheduleTask* CurrentTask() const;
    bool HasSchedule() const { return schedule != nullptr; }
    bool TaskRunning() const { return taskStatus != TASK_COMPLETE && taskStatus != TASK_RUNNING_MOVEMENT; }
    void FinishMovement();
    void SetCreatureState(LONG state);
    bool CheckTriggerCondition();
    void PauseFoodSmell(float seconds);
    bool FoodSmellAllowed() const;
    void TaskComplete();
    void TaskFail() { conditionBits |= COND_TASK_FAILED; }
    // The think and use routines InitCreature installs.
    void StartThink() { StartCreature(); }
    void BrainThinkCallback() { BrainThink(); }
    LONG AlertUse(LONG, LONG, LONG, LONG);

    // ---- schedules and tasks (Schedules.cpp) ----
    virtual const Schedule* ScheduleForType(LONG type);
    virtual const Schedule* ChooseSchedule();
    const Schedule* BaseChooseSchedule();
    virtual const Schedule* LookupScheduleName(const char* name);
    virtual void BeginTask(const ScheduleTask& task);
    virtual void ContinueTask(const ScheduleTask& task);
    virtual bool CanBusyIdle() { return false; }
    virtual bool AcceptsHint(LONG) { return false; }
    virtual void OnCaughtBite();
    virtual void OnCaughtRelease();

    // ---- senses, enemies and attitudes (MonsterSenses.cpp) ----
    virtual LONG AttitudeTowards(CYBaseObject* other);
    virtual void SurveyCreatures(float distance);
    void HearingScan();
    virtual bool UpdateEnemyState(CYBaseObject* currentEnemy);
    bool UpdateEnemyMemory();
    virtual CYBaseObject* PickVisibleEnemy();
    void RememberEnemy(CYBaseObject* object, const Vector& position);
    bool RecallEnemy();
    void CheckAttacks(CYBaseObject* target, float distance);
    virtual bool IsObjectInSight(CYBaseObject* object);
    virtual bool IsPointInSight(const Vector& point);
    virtual bool CanAttackFarA(float dot, float distance);
    virtual bool CanAttackFarB(float dot, float distance);
    virtual bool CanAttackNearA(float dot, float distance);
    virtual bool CanAttackNearB(float dot, float distance);
    virtual bool AttackChecksAllowed()
    {
        return (conditionBits & COND_SEE_ENEMY) && !(conditionBits & COND_ENEMY_TOOFAR);
    }
    virtual DWORD HeardSoundKinds() { return 7; }
    virtual float HearingScale() { return 1.0f; }
    virtual LONG ClosestHeardSound();
    virtual LONG ClosestScent();
    float SoundMargin(LONG sound) const;
    // The seen list of the last sight scan, the latest found first.
    static constexpr int kMaxSeen = 100;
    int SeenCount() const { return seenCount; }
    CYBaseObject* Seen(int i) const { return i >= 0 && i < seenCount ? seen[i] : nullptr; }

    // ---- movement and routes (MonsterRoutes.cpp) ----
    bool GoToEnemy(LONG activity, float wait);
    bool GoToTarget(LONG activity, float wait);
    bool GoToPosition(LONG activity, float wait, const Vector& position);
    bool GoToNode(LONG activity, float wait, const Vector& position);
    void ClearRoute();
    void ResetRoute();
    bool RouteEmpty() const;
    bool RebuildRoute();
    bool PlanRoute(const Vector& goal, DWORD kind, CYBaseObject* target);
    bool RouteToNode(const Vector& goal);
    void InsertWaypoint(const Vector& position, DWORD kind);
    void SimplifyRoute(CYBaseObject* target);
    void AdvanceWaypoint(float distance);
    virtual LONG TestLocalMove(const Vector& start, const Vector& end, CYBaseObject* target, float* distance);
    virtual bool FindDetour(const Vector& start, const Vector& end, float distance, CYBaseObject* target,
                            Vector& point);
    virtual void FollowRoute(float interval);
    virtual void ExecuteStep(CYBaseObject* target, const Vector& direction, float interval);
    virtual bool WaypointReached(float remaining) { return remaining <= 8.0f; }
    virtual void Halt() { idealActivity = RestActivity(); }
    void FaceTowards(const Vector& point);
    float YawToward(const Vector& direction) const;
    float YawDifference() const;
    bool IsFacingIdealYaw() const;
    void PickTurnActivity();
    virtual float TurnTowardIdealYaw(float speed);
    virtual bool RouteNearTarget(const Vector& threat, const Vector& viewOffset, float minimum, float maximum);
    virtual bool FindCoverNode(const Vector& threat, const Vector& viewOffset, float minimum, float maximum);
    bool FindSidewaysCover(const Vector& threat, const Vector& viewOffset);
    LONG FindHintSpotNode();
    virtual bool IsCoverUsable(const Vector&) { return true; }
    virtual float CoverSearchRadius() { return 784.0f; }
    virtual Vector GetWeaponOrigin();
    // The creature's forward and side vectors from its angles.
    Vector Forward() const;
    Vector Side() const;
    Vector Origin() const { return {entity->origin.x, entity->origin.y, entity->origin.z}; }

    // ---- damage, death and gibs (MonsterDamage.cpp) ----
    virtual LONG ApplyDamage(CYBaseObject* inflictor, CYBaseObject* attacker, float amount, DWORD kinds);
    virtual LONG AddHealth(float amount, DWORD kinds);
    virtual void OnKilled(CYBaseObject* attacker, LONG gibMode);
    virtual bool CorpseFades() const { return (spawnFlags & 0x200) || ownerObject != nullptr; }
    virtual void InitCorpse();
    virtual void BecomeCorpse();
    virtual LONG ChooseDeathActivity();
    virtual void BurstIntoGibs();
    virtual bool UsesFleshGibs() const;
    virtual bool UsesAlienGibs() const;
    virtual void FadeAway();
    LONG DamageCorpse(CYBaseObject* attacker, float amount, DWORD kinds);
    bool ShouldGib(LONG gibMode) const;
    void GibOrCorpse();
    LONG FlinchActivity();
    void StartFade();
    void FadeThink();
    void CorpseThink();
    // The dying task's run: once the death sequence has ended the body lies still.
    void RunDying();
    bool CorpseIsFlat();
    virtual void OnOwnedCreatureKilled(CYEntityRecord&) {}
    // The direction the last attack came from: nothing in the client sets it.
    static Vector AttackDirection() { return attackDirection; }
    static Vector attackDirection;
    // The object removes itself from the world after the delay (its think).
    void ScheduleRemoval(float delay);
    void RemoveSelfThink();
    // Attacks on others (MonsterAttacks.cpp).
    float DamagePush(float damage) const;
    Vector AimDirection(const Vector& source);
    CYBaseObject* DropCarriedItem(const char* className, const Vector& position, const Vector& angles);
    void DamageInRadius(const Vector& source, CYBaseObject* inflictor, CYBaseObject* attacker, float damage,
                        float radius, LONG ignoredKind, DWORD kinds);
    void ShootBullets(int count, const Vector& source, const Vector& direction, const Vector& spread, float distance,
                      int tracerInterval, float damage, CYBaseObject* attacker);
    int BleedAlongTrace(int count, float spread, const TraceQuery& trace, const Vector& direction);
    CYBaseObject* HullAttack(float distance, float damage, DWORD kinds);
    // The scripted sequence's hold on the creature (MonsterScript.cpp).
    virtual bool AcceptsScript(bool disregardState, LONG interruptLevel);
    bool CancelScript();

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
    const Schedule* schedule = nullptr;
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
    ICreatureScript* script = nullptr; // not owned

    // Record values only a creature with a brain reads or writes; they are kept here
    // so that the record every scene object carries stays as it is.
    float idealYaw = 0;   // degrees
    float yawSpeed = 0;   // degrees per tenth of a second
    DWORD spawnFlags = 0; // 1 wait for the player to see it, 4, 0x10 blind, 0x200 fade the corpse
    LONG renderMode = 0;
    float renderAmount = 0;
    LONG renderFx = 0;
    LONG target = 0;                     // string-pool offset of the goal's name; 0 none
    CYBaseObject* ownerObject = nullptr; // the object that made the creature; not owned
    CYBaseObject* goalObject = nullptr;  // path corner or script spot; not owned
    float damageTaken = 0;

private:
    CYBaseObject* seen[kMaxSeen] = {};
    int seenCount = 0;
};

// The object as a creature, or null for an object that is none.
inline CBaseMonster* AsCreature(CYBaseObject* object) { return dynamic_cast<CBaseMonster*>(object); }

// Hands a think, use or animation callback of a creature class to the object's
// callback slots.
template <class T>
CYBaseObject::ThinkFn CreatureThink(void (T::*fn)())
{
    return static_cast<CYBaseObject::ThinkFn>(fn);
}

// A gib piece: a copy of the item template 0x390000 set to bounce; null (and a
// warning) when the item data hold no such template.
inline constexpr LONG kGibTemplate = 0x390000;
CYItemObject* MakeGib(const char* modelName);
// A gib's speed is capped at 1500.
Vector ClampGibVelocity(const Vector& velocity);

// What every object answers the brain: its eye point, whether a creature's eye can
// see it, its spawn flags (0 for anything but a creature).
Vector EyePointOf(CYBaseObject& object);
bool CanSeeObject(CYBaseObject& viewer, CYBaseObject& object);
DWORD SpawnFlagsOf(CYBaseObject& object);

// The attitude table: (kind A, kind B, attitude) rows; a pair not in it has 0.
struct AttitudeRow {
    LONG kindA, kindB, attitude;
};
inline constexpr AttitudeRow kAttitudes[] = {{CLASS_FROG, CLASS_FROG, 1}, {CLASS_FROG, CLASS_PLAYER, 1}};

// The flying ambient creature and the base of the ground ones: a think chain picks a
// step that runs every 0.1 s while it is in view.
class CButterfly : public KindOf<CBaseMonster, CLASS_INSECT> {
    RHM_ITEM_CLONE(CButterfly)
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
    void OnKilled(CYBaseObject* attacker, LONG gibMode) override;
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

class CLocust : public KindOf<CButterfly, CLASS_LOCUST> {
    RHM_ITEM_CLONE(CLocust)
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

class CCrab : public KindOf<CButterfly, CLASS_CRAB> {
    RHM_ITEM_CLONE(CCrab)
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
class CPointEntity : public KindOf<CYItemObject, CLASS_POINT_ENTITY> {
    RHM_ITEM_CLONE(CPointEntity)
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
