// The brain's cycle: a creature that calls InitCreature starts a tenth of a second
// later, then every think senses, runs its schedule of tasks, moves between brain
// states, handles its animation events and fires its trigger condition.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "creatures/CarriedItems.h"
#include "creatures/Creatures.h"
#include "creatures/SoundGroups.h"
#include "creatures/SoundList.h"
#include "objects/ModelQueries.h"

namespace {

constexpr float kThinkInterval = 0.1f;
// Bounds how many tasks and schedules one think may run through when they finish at once; the rest
// waits for the next think.
constexpr int kMaxSchedulePasses = 10;

// Creatures whose brain runs: they hold pointers to others, which a creature that
// goes away must clear.
std::vector<CBaseMonster*>& Thinkers()
{
    // Never destroyed: a creature may go away after the program's statics.
    static auto* list = new std::vector<CBaseMonster*>;
    return *list;
}

void EmptySoundHook(CYBaseObject* creature, const char* text, float volume, float attenuation, int pitch)
{
    EntityNullHook(creature, text, volume, attenuation, 0, pitch);
}

} // namespace

// The creature leaves the list before the others are told to forget it, so the loop touches only
// those that remain. Forget compares pointers and does not read the creature being destroyed.
CBaseMonster::~CBaseMonster()
{
    if (script) script->Release(*this); // the script stops holding a creature that goes
    auto& list = Thinkers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    for (CBaseMonster* c : list) c->Forget(this);
    ForgetTraceHit(this);
    ForgetDamageTarget(this);
}

// Clears each pointer this creature holds to the departing object. The seen list is closed up in
// order, so A, gone, B becomes A, B with a count of 2. The memory slots keep their gaps, which
// RememberEnemy and RecallEnemy allow for.
void CBaseMonster::Forget(CYBaseObject* gone)
{
    if (enemy == gone) enemy = nullptr;
    if (targetObject == gone) targetObject = nullptr;
    if (goalObject == gone) goalObject = nullptr;
    if (ownerObject == gone) ownerObject = nullptr;
    for (CYBaseObject*& o : oldEnemies)
        if (o == gone) o = nullptr;
    int kept = 0;
    for (int i = 0; i < seenCount; ++i)
        if (seen[i] != gone) seen[kept++] = seen[i];
    seenCount = kept;
}

// Health and angles must be set before this call, because the maximum health and the ideal yaw are
// copied from them. The model must be in place too, since the eye position is read from it.
void CBaseMonster::InitCreature()
{
    CYEntityRecord& r = *entity;
    r.effects = 0;
    r.takeDamage = 2;
    idealYaw = r.angles.z;
    r.maxHealth = r.health;
    r.deadFlag = 0;
    idealCreatureState = STATE_IDLE;
    idealActivity = ACT_IDLE;
    r.entityFlags |= 0x20;
    if (spawnFlags & 4) r.entityFlags |= 0x800000;
    ClearSchedule();
    ClearRoute();
    RestartSequence();
    hintNode = -1;
    memoryBits = 0;
    enemy = nullptr;
    tooFarDistance = 1024.0f;
    sightDistance = 2048.0f;
    Vec3 eye;
    ModelEyePosition(GetModel(), eye);
    r.viewOffset = eye;
    thinkCallback = CreatureThink(&CBaseMonster::StartThink);
    useCallback = static_cast<UseFn>(&CBaseMonster::AlertUse);
    nextThinkTime = GetGameTime() + kThinkInterval;
    auto& list = Thinkers();
    // The search keeps a creature that is initialised twice from being listed twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

// Sets only the wanted state. The next RunSchedule notices that it differs from the current one
// and makes the change.
LONG CBaseMonster::AlertUse(LONG, LONG, LONG, LONG)
{
    idealCreatureState = STATE_ALERT;
    return 0;
}

// Adds an attack capability for each attack activity the model has; CheckAttacks skips attacks
// without one.
void CBaseMonster::StartCreature()
{
    if (HasActivity(ACT_RANGE_ATTACK1)) capabilityBits |= CAP_FAR_A;
    if (HasActivity(ACT_RANGE_ATTACK2)) capabilityBits |= CAP_FAR_B;
    if (HasActivity(ACT_MELEE_ATTACK1)) capabilityBits |= CAP_NEAR_A;
    if (HasActivity(ACT_MELEE_ATTACK2)) capabilityBits |= CAP_NEAR_B;
    CYEntityRecord& r = *entity;
    // Movement type 5 or the top spawn flag takes the creature off the ground. Others are raised
    // by one unit.
    if (r.moveType == 5 || (spawnFlags & 0x80000000u)) r.entityFlags &= ~kOnGround;
    else r.origin.z += 1.0f;
    if (target != 0) {
        // The goal a target names is looked up by name, which finds nothing here.
        if (CYBaseObject* goal = FindEntityByTargetName(nullptr, EntityString(target)); goal && goal->entity) {
            goalObject = goal;
            FaceTowards({goal->entity->origin.x, goal->entity->origin.y, goal->entity->origin.z});
            moveGoalKind = ROUTE_PATH_CORNER;
            moveActivity = r.moveType == 5 ? ACT_FLY : ACT_WALK_GX;
            RebuildRoute();
            SetCreatureState(STATE_IDLE);
            SwitchSchedule(ScheduleForType(2));
        }
    }
    thinkCallback = CreatureThink(&CBaseMonster::BrainThinkCallback);
    // The random delay spreads creatures that start together over different moments; from then on
    // each thinks every tenth of a second.
    nextThinkTime = GetGameTime() + RandomFloat(0.1f, 0.4f);
    // For a creature with a target name this replaces a schedule chosen above for its goal.
    if (r.targetName != 0) {
        SetCreatureState(STATE_IDLE);
        ChangeActivity(ACT_IDLE);
        SwitchSchedule(ScheduleForType(34));
    }
}

// Decides first, then handles animation, then moves, so a route or activity chosen in this think
// takes effect at once. The next think time is set at the start, so a change made further down
// wins.
void CBaseMonster::BrainThink()
{
    nextThinkTime = GetGameTime() + kThinkInterval;
    UpdateBrain();
    const float interval = ReadSequenceEnded(0.0f);
    // Starts an idle animation again once it has ended. Scripted and dead creatures are left
    // alone, and a negative result keeps the current sequence.
    if (creatureState != STATE_SCRIPT && creatureState != STATE_DEAD && activity == ACT_IDLE && sequenceFinished) {
        const int sequence =
            (SequenceFlagBits() & 1) ? PickSequenceForActivity(ACT_IDLE) : HeaviestSequenceForActivity(ACT_IDLE);
        if (sequence >= 0) {
            entity->sequence = sequence;
            RestartSequence();
        }
    }
    RunAnimationEvents(interval);
    if (moveGoalKind != 0) FollowRoute(interval);
}

// One think of the brain: sense, fire the trigger, run the schedule, then drop the damage
// conditions. Each step reads the conditions left by the one before.
void CBaseMonster::UpdateBrain()
{
    // One chance in a hundred per think, so at ten thinks a second about once every ten seconds on
    // average.
    if ((creatureState == STATE_IDLE || creatureState == STATE_ALERT) && RandomInt(0, 99) == 0 &&
        !(entity->entityFlags & 2))
        SoundIdle();
    if (creatureState != STATE_NONE && creatureState != STATE_PRONE && creatureState != STATE_DEAD) {
        // Creatures away from the local player sense only while in combat. Otherwise the survey
        // and the hearing scan are skipped and earlier conditions stay until something clears
        // them.
        if (y_near_local_player_by_origin(*entity) || creatureState == STATE_COMBAT) {
            SurveyCreatures(sightDistance);
            HearingScan();
            // Masked conditions go after both senses have written theirs and before the enemy
            // memory and the schedule can react to them.
            conditionBits &= ~MaskedConditions();
            UpdateEnemyMemory();
        }
        if (enemy) UpdateEnemyState(enemy);
        RefreshWeapons();
    }
    // Has to run before RunSchedule, because a schedule switch wipes the conditions that the
    // trigger tests.
    CheckTriggerCondition();
    BeforeScheduleHook();
    RunSchedule();
    // Damage counts for a single think: it is cleared only now, after the schedule has had a
    // chance to react.
    conditionBits &= ~(COND_LIGHT_DAMAGE | COND_HEAVY_DAMAGE);
}

// Carries the schedule forward until a task needs time. With three tasks that finish at once,
// passes one to three run them, and the fourth finds the schedule done, picks another and begins
// it, all in the same think.
void CBaseMonster::RunSchedule()
{
    int passes = 0;
    do {
        if (schedule && taskStatus == TASK_COMPLETE) AdvanceTask();
        if (!ScheduleStillValid() || creatureState != idealCreatureState) {
            OnScheduleSwitch();
            // A wanted state of dead, or a script about to take over, must stand, so
            // DecideIdealState is not given the chance to replace it.
            const bool scriptEntering = idealCreatureState == STATE_SCRIPT && creatureState != STATE_SCRIPT;
            if (idealCreatureState != STATE_DEAD && !scriptEntering) {
                // A schedule that simply ran to its end does not lead to a new decision unless its
                // mask includes COND_SCHEDULE_DONE or the creature is in combat without an enemy.
                const bool noticed = conditionBits != 0 && !(conditionBits & COND_SCHEDULE_DONE);
                const bool interruptedAtEnd = schedule && (schedule->interruptMask & COND_SCHEDULE_DONE);
                if (noticed || interruptedAtEnd || (creatureState == STATE_COMBAT && !enemy)) DecideIdealState();
            }
            const Schedule* next = nullptr;
            // The failure schedule is used only if the state stays the same; a change of state
            // takes precedence. Type 41 serves when the failed schedule named no other.
            if ((conditionBits & COND_TASK_FAILED) && creatureState == idealCreatureState) {
                next = ScheduleForType(failScheduleType != 0 ? failScheduleType : 41);
            } else {
                SetCreatureState(idealCreatureState);
                next = (idealCreatureState == STATE_SCRIPT || idealCreatureState == STATE_DEAD) ? BaseChooseSchedule()
                                                                                                : ChooseSchedule();
            }
            // The choice must be finished by now, since the switch clears the conditions and the
            // failure type it was based on.
            SwitchSchedule(next);
        }
        if (taskStatus == TASK_NEW) {
            // Marked as running before BeginTask, so that a task which completes immediately can
            // overwrite the status.
            taskStatus = TASK_RUNNING;
            if (const ScheduleTask* task = CurrentTask()) BeginTask(*task);
        }
        if (idealActivity != activity) ChangeActivity(idealActivity);
        ++passes;
    } while ((taskStatus == TASK_COMPLETE || taskStatus == TASK_NEW) && passes < kMaxSchedulePasses);
    // Runs once per think, outside the loop, also for a task begun just above.
    if (TaskRunning())
        if (const ScheduleTask* task = CurrentTask()) ContinueTask(*task);
    if (idealActivity != activity) ChangeActivity(idealActivity);
}

// Starts the schedule at its first task and discards all conditions, so what triggered the switch
// cannot interrupt the new schedule. ClearSchedule, by contrast, keeps the conditions and the
// failure type.
void CBaseMonster::SwitchSchedule(const Schedule* next)
{
    schedule = next;
    scheduleStep = 0;
    taskStatus = TASK_NEW;
    conditionBits = 0;
    failScheduleType = 0;
}

void CBaseMonster::ClearSchedule()
{
    taskStatus = TASK_NEW;
    schedule = nullptr;
    scheduleStep = 0;
}

// In a schedule of three tasks, moving from step 2 to 3 raises COND_SCHEDULE_DONE. CurrentTask
// then returns null until another schedule is set.
void CBaseMonster::AdvanceTask()
{
    taskStatus = TASK_NEW;
    ++scheduleStep;
    if (schedule && scheduleStep == schedule->taskCount) conditionBits |= COND_SCHEDULE_DONE;
}

// Failure and completion end a schedule whatever its mask says.
bool CBaseMonster::ScheduleStillValid() const
{
    return schedule && !(conditionBits & (schedule->interruptMask | COND_TASK_FAILED | COND_SCHEDULE_DONE));
}

// DecideIdealState works from this subset, so a condition missing from the schedule's mask cannot
// change the state there.
DWORD CBaseMonster::InterruptingConditions() const { return schedule ? conditionBits & schedule->interruptMask : 0; }

const ScheduleTask* CBaseMonster::CurrentTask() const
{
    if (!schedule || scheduleStep < 0 || scheduleStep >= schedule->taskCount) return nullptr;
    return &schedule->tasks[scheduleStep];
}

// A task that has failed cannot be marked complete afterwards.
void CBaseMonster::TaskComplete()
{
    if (!(conditionBits & COND_TASK_FAILED)) taskStatus = TASK_COMPLETE;
}

// Movement is one half of some tasks. If other work is still running, the task goes on standing
// still; if only the movement was left, it is complete. Clearing the goal kind stops FollowRoute
// in BrainThink.
void CBaseMonster::FinishMovement()
{
    if (taskStatus == TASK_NEW || taskStatus == TASK_RUNNING) taskStatus = TASK_RUNNING_STILL;
    else if (taskStatus == TASK_RUNNING_MOVEMENT && !(conditionBits & COND_TASK_FAILED)) taskStatus = TASK_COMPLETE;
    moveGoalKind = 0;
}

// Sets both states together so that RunSchedule sees no difference to act on. Going idle also
// drops the enemy.
void CBaseMonster::SetCreatureState(LONG state)
{
    if (state == STATE_IDLE) enemy = nullptr;
    creatureState = state;
    idealCreatureState = state;
}

// Chooses the wanted state and may turn the creature, but leaves the actual state change to
// RunSchedule.
LONG CBaseMonster::DecideIdealState()
{
    const DWORD c = InterruptingConditions();
    auto faceSound = [&]() -> bool {
        const LONG sound = ClosestHeardSound();
        const SoundRecord* r = SoundListRecord(sound);
        if (!r) return false;
        FaceTowards(r->origin);
        return true;
    };
    switch (creatureState) {
    case STATE_IDLE:
        if (c & COND_NEW_ENEMY) {
            idealCreatureState = STATE_COMBAT;
        } else if (c & (COND_LIGHT_DAMAGE | COND_HEAVY_DAMAGE)) {
            FaceTowards(enemyLastSeenAt);
            idealCreatureState = STATE_ALERT;
        } else if (c & COND_HEAR_SOUND) {
            const SoundRecord* r = SoundListRecord(ClosestHeardSound());
            if (r) {
                FaceTowards(r->origin);
                // Any heard sound turns an idle creature, but only kinds with a bit of 0x21 alert
                // it.
                if (r->kind & 0x21) idealCreatureState = STATE_ALERT;
            }
        } else if (c & (COND_SMELL_FOOD | COND_SMELL)) {
            idealCreatureState = STATE_ALERT;
        }
        break;
    case STATE_COMBAT:
        // Combat lasts as long as there is an enemy, and losing it leads to alert, not straight to
        // idle.
        if (!enemy) idealCreatureState = STATE_ALERT;
        break;
    case STATE_ALERT:
        if (c & (COND_NEW_ENEMY | COND_SEE_ENEMY)) {
            idealCreatureState = STATE_COMBAT;
        } else if (c & COND_HEAR_SOUND) {
            idealCreatureState = STATE_ALERT;
            faceSound();
        }
        break;
    case STATE_SCRIPT:
        if (c & (COND_TASK_FAILED | COND_LIGHT_DAMAGE | COND_HEAVY_DAMAGE)) {
            // A dead flag of 1 means the creature is dying, so death takes precedence over leaving
            // the script.
            if (entity->deadFlag == 1) idealCreatureState = STATE_DEAD;
            else if (script) script->LeaveScript(*this);
        }
        break;
    case STATE_DEAD: idealCreatureState = STATE_DEAD; break;
    default: break;
    }
    return idealCreatureState;
}

DWORD CBaseMonster::MaskedConditions()
{
    DWORD masked = FoodSmellAllowed() ? 0u : DWORD{COND_SMELL_FOOD};
    if (creatureState == STATE_SCRIPT && script) masked |= script->ScriptMaskedConditions();
    return masked;
}

void CBaseMonster::PauseFoodSmell(float seconds) { foodPauseUntil = GetGameTime() + seconds; }
// Smelling food is allowed again from the exact moment the pause ends.
bool CBaseMonster::FoodSmellAllowed() const { return foodPauseUntil <= GetGameTime(); }

// Fires at most one condition and then clears it, so it works once. CancelScript also calls this,
// with the dead flag briefly set to 1, which satisfies condition 4.
bool CBaseMonster::CheckTriggerCondition()
{
    const DWORD c = conditionBits;
    bool fires = false;
    switch (triggerCondition) {
    case 1: fires = enemy && enemy->IsPlayerObject() && (c & COND_SEE_ENEMY); break;
    case 2: fires = (c & (COND_LIGHT_DAMAGE | COND_HEAVY_DAMAGE)) != 0; break;
    // Half health counts: with a maximum of 100, 50 fires and 51 does not. The creature must still
    // be alive.
    case 3: fires = IsAlive() && entity->health <= entity->maxHealth * 0.5f; break;
    case 4: fires = entity->deadFlag != 0; break;
    case 7: fires = (c & COND_HEAR_SOUND) && (heardSoundKinds & 2); break;
    case 8: fires = (c & COND_HEAR_SOUND) && (heardSoundKinds & 4); break;
    case 9: fires = (c & COND_HEAR_SOUND) && (heardSoundKinds & 1); break;
    case 10: fires = (c & COND_SEE_PLAYER) != 0; break;
    case 11:
        fires = (c & COND_SEE_PLAYER) && creatureState != STATE_COMBAT && creatureState != STATE_PRONE &&
                creatureState != STATE_SCRIPT;
        break;
    default: break;
    }
    if (!fires) return false;
    UseTargetsByName(EntityString(triggerTarget), this, this, 3, 0);
    triggerCondition = 0;
    return true;
}

void CBaseMonster::OnAnimationEvent(const ModelEvent& event)
{
    CYEntityRecord& r = *entity;
    switch (event.event) {
    case 1000:
        // Only marks the creature as dying. In a script, CancelScript later turns dead flag 1 into
        // the dead state.
        if (creatureState == STATE_SCRIPT) r.deadFlag = 1, r.health = 0;
        break;
    case 1001:
    case 1002:
        // Event 1002 makes the script interruptible and 1001 makes it uninterruptible, unless
        // script flag 0x20 is set.
        if (script && !(script->ScriptSpawnFlags() & 0x20)) script->SetInterruptible(event.event == 1002 ? 1 : 0);
        break;
    case 1003: UseTargetsByName(event.options, this, this, 3, 0); break;
    case 1004: EmptySoundHook(this, event.options, 1.0f, 2.0f, 100); break;
    case 1008: EmptySoundHook(this, event.options, 1.0f, 2.0f, 100); break;
    case 1005: y_emit_sentence(this, event.options, 1.0f, 2.0f, 0, 100); break;
    case 1009:
        // Speaks two times out of three.
        if (RandomInt(0, 2) != 0) y_emit_sentence(this, event.options, 1.0f, 2.0f, 0, 100);
        break;
    case 1010:
        if (creatureState == STATE_SCRIPT) r.deadFlag = 0, r.health = r.maxHealth;
        break;
    case 2001:
    case 2002:
        if (r.entityFlags & kOnGround)
            EmptySoundHook(this, RandomInt(0, 1) == 0 ? "common/bodydrop3.wav" : "common/bodydrop4.wav", 1.0f, 0.8f,
                           event.event == 2001 ? 100 : 90);
        break;
    case 2010: EmptySoundHook(this, "zombie/claw_miss2.wav", 1.0f, 0.8f, 100); break;
    default: break;
    }
}

// Text starting with an exclamation mark goes to the sound hook, other text is emitted as a
// sentence. The second argument is ignored.
void CBaseMonster::Talk(const char* text, float, float volume, float attenuation)
{
    if (!text || !CanTalk()) return;
    if (text[0] == '!') EmptySoundHook(this, text, volume, attenuation, 100);
    else y_emit_sentence(this, text, volume, attenuation, 0, 100);
}

void CBaseMonster::StopTalking() { EmptySoundHook(this, "", 0, 0, 0); }
