// The vocabulary of a creature's brain: the activity numbers its models carry,
// the condition bits its senses and tasks set, the brain states, the route's
// waypoint kinds, the schedule and task records, and what the brain asks of a
// scripted sequence that holds a creature.
#pragma once

#include "platform/Types.h"

class CBaseMonster;

// Activities a model's sequences carry.
enum Activity : LONG {
    ACT_IDLE = 1,
    ACT_GUARD,
    ACT_WALK_GX,
    ACT_RUN_GX,
    ACT_FLY,
    ACT_SWIM_GX,
    ACT_HOP,
    ACT_LEAP,
    ACT_FALL,
    ACT_LAND,
    ACT_STRAFE_LEFT,
    ACT_STRAFE_RIGHT,
    ACT_ROLL_LEFT,
    ACT_ROLL_RIGHT,
    ACT_TURN_LEFT,
    ACT_TURN_RIGHT,
    ACT_CROUCH,
    ACT_CROUCHIDLE,
    ACT_STAND_GX,
    ACT_USE,
    ACT_SIGNAL1,
    ACT_SIGNAL2,
    ACT_SIGNAL3,
    ACT_TWITCH,
    ACT_COWER,
    ACT_SMALL_FLINCH,
    ACT_BIG_FLINCH,
    ACT_RANGE_ATTACK1,
    ACT_RANGE_ATTACK2,
    ACT_MELEE_ATTACK1,
    ACT_MELEE_ATTACK2,
    ACT_RELOAD,
    ACT_ARM,
    ACT_DISARM,
    ACT_EAT,
    ACT_DIESIMPLE,
    ACT_DIEBACKWARD,
    ACT_DIEFORWARD,
    ACT_DIEVIOLENT,
    ACT_BARNACLE_HIT,
    ACT_BARNACLE_PULL,
    ACT_BARNACLE_CHOMP,
    ACT_BARNACLE_CHEW,
    ACT_SLEEP_GX,
    ACT_INSPECT_FLOOR,
    ACT_INSPECT_WALL,
    ACT_IDLE_ANGRY,
    ACT_WALK_HURT,
    ACT_RUN_HURT,
    ACT_HOVER,
    ACT_GLIDE,
    ACT_FLY_LEFT,
    ACT_FLY_RIGHT,
    ACT_DETECT_SCENT,
    ACT_SNIFF,
    ACT_BITE,
    ACT_THREAT_DISPLAY,
    ACT_FEAR_DISPLAY,
    ACT_EXCITED,
    ACT_SPECIAL_ATTACK1,
    ACT_SPECIAL_ATTACK2,
    ACT_COMBAT_IDLE,
    ACT_WALK_SCARED,
    ACT_RUN_SCARED,
    ACT_VICTORY_DANCE,
    ACT_DIE_HEADSHOT,
    ACT_DIE_CHESTSHOT,
    ACT_DIE_GUTSHOT,
    ACT_DIE_BACKSHOT,
    ACT_FLINCH_HEAD,
    ACT_FLINCH_CHEST,
    ACT_FLINCH_STOMACH,
    ACT_FLINCH_LEFTARM,
    ACT_FLINCH_RIGHTARM,
    ACT_FLINCH_LEFTLEG,
    ACT_FLINCH_RIGHTLEG,
};
static_assert(ACT_DIESIMPLE == 36 && ACT_VICTORY_DANCE == 65 && ACT_FLINCH_RIGHTLEG == 76);

// What a creature has noticed (conditionBits).
enum Condition : DWORD {
    COND_SEE_HATE = 0x2,
    COND_SEE_MINUS = 0x4,
    COND_SEE_DISLIKE = 0x8,
    COND_SEE_ENEMY = 0x10,
    COND_ENEMY_OCCLUDED = 0x20,
    COND_SMELL_FOOD = 0x40,
    COND_ENEMY_TOOFAR = 0x80,
    COND_LIGHT_DAMAGE = 0x100,
    COND_HEAVY_DAMAGE = 0x200,
    COND_CAN_FAR_A = 0x400,
    COND_CAN_NEAR_A = 0x800,
    COND_CAN_FAR_B = 0x1000,
    COND_CAN_NEAR_B = 0x2000,
    COND_NEW_ENEMY = 0x10000,
    COND_HEAR_SOUND = 0x20000,
    COND_SMELL = 0x40000,
    COND_ENEMY_FACING_ME = 0x80000,
    COND_ENEMY_DEAD = 0x100000,
    COND_SEE_PLAYER = 0x200000,
    COND_SEE_FEAR = 0x400000,
    COND_TASK_FAILED = 0x40000000,
    COND_SCHEDULE_DONE = 0x80000000,
};

// Brain states (creatureState, idealCreatureState).
enum CreatureState : LONG {
    STATE_NONE = 0,
    STATE_IDLE = 1,
    STATE_COMBAT = 2,
    STATE_ALERT = 3,
    STATE_PRONE = 5,
    STATE_SCRIPT = 6,
    STATE_DEAD = 8,
};

// taskStatus.
enum TaskStatus : LONG {
    TASK_NEW = 0,
    TASK_RUNNING = 1,
    TASK_RUNNING_MOVEMENT = 2,
    TASK_RUNNING_STILL = 3,
    TASK_COMPLETE = 4
};

// Waypoint kinds and goal kinds (moveGoalKind uses the first six).
enum RouteKind : DWORD {
    ROUTE_TARGET = 1,
    ROUTE_ENEMY = 2,
    ROUTE_DETOUR = 8,
    ROUTE_PATH_CORNER = 16,
    ROUTE_NODE = 32,
    ROUTE_LOCATION = 64,
    ROUTE_GOAL = 0x80,
    ROUTE_KEEP = 0x100,
};

// Remembered facts (memoryBits).
enum Memory : DWORD { MEMORY_MOVE_FAILED = 0x20, MEMORY_FLINCHED = 0x40, MEMORY_KILLED = 0x80 };

// capabilityBits.
enum Capability : DWORD {
    CAP_TURN_HEAD = 0x400,
    CAP_FAR_A = 0x800,
    CAP_FAR_B = 0x1000,
    CAP_NEAR_A = 0x2000,
    CAP_NEAR_B = 0x4000
};

struct ScheduleTask {
    LONG task = 0;
    float argument = 0;
};

struct Schedule {
    const ScheduleTask* tasks = nullptr;
    LONG taskCount = 0;
    DWORD interruptMask = 0;
    DWORD soundMask = 0;
    const char* name = "";
};

// The 38 built-in schedules in table order, and one by its table index (null
// outside 0..37).
inline constexpr int kScheduleCount = 38;
const Schedule* ScheduleAt(int index);
// The index of a schedule record in the table; -1 for any other.
int ScheduleIndexOf(const Schedule* schedule);

// Whether the task number has a behaviour; a task without one keeps running.
bool IsKnownTask(LONG task);

// What the brain asks of the scripted sequence that holds a creature. The scripted
// sequence class answers these; the creature keeps only this view of it.
class ICreatureScript {
public:
    virtual ~ICreatureScript() = default;
    // The conditions the script keeps from interrupting it.
    virtual DWORD ScriptMaskedConditions() const = 0;
    // 0 wait, 1 walk, 2 run, 3 none, 4 teleport, 5 face.
    virtual LONG MoveMode() const = 0;
    virtual DWORD ScriptSpawnFlags() const = 0;
    virtual void SetInterruptible(LONG flag) = 0;
    // Waiting for the play animation (task 77): its start and its run; true completes.
    virtual void StartWaiting(CBaseMonster& creature) = 0;
    virtual bool KeepWaiting(CBaseMonster& creature) = 0;
    virtual void EndSequence(CBaseMonster& creature) = 0;
    // Lets the other scripts of the same name go on (task 79).
    virtual void ReleaseNamedScripts() = 0;
    // The script lets the creature go (the state-6 interruption): false when the
    // creature is dying.
    virtual bool LeaveScript(CBaseMonster& creature) = 0;
    // Cancelling: the script forgets the creature, which gets back its saved move kind,
    // solid kind and effects.
    virtual void Release(CBaseMonster& creature) = 0;
    virtual bool HasPlayAnimation() const = 0;
};
