// Which schedule a creature runs (by type, by brain state, by name) and what each
// task does when it starts and while it runs. The task behaviours are a table
// indexed by task number; a task without a row keeps running and never completes.
#include <algorithm>
#include <array>
#include <cmath>

#include "BrainMaths.h"
#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "creatures/Creatures.h"
#include "creatures/NodeGraph.h"
#include "creatures/SoundList.h"
#include "platform/ByteText.h"

namespace {

using namespace brainmaths;

// Table indexes of the schedules the code names.
enum : int {
    // Each name counts on from this zero up to kFail at 37, so the order must match kSchedules
    // exactly.
    kIdleStand = 0,
    kIdleTrigger,
    kIdleWalk,
    kAmbush,
    kActiveIdle,
    kWakeAngry,
    kAlertFace,
    kAlertSmallFlinch,
    kAlertStand,
    kInvestigateSound,
    kCombatStand,
    kCombatFace,
    kStandoff,
    kArmWeapon,
    kReload,
    kRangeAttack1,
    kRangeAttack2,
    kPrimaryMelee,
    kSecondaryMelee,
    kSpecialAttack1,
    kSpecialAttack2,
    kChaseEnemy,
    kChaseEnemyFailed,
    kSmallFlinch,
    kDie,
    kVictoryDance,
    kBarnacleVictim,
    kBarnacleChomp,
    kError,
    kWalkToScript,
    kRunToScript,
    kWaitForScript,
    kFaceScript,
    kCower,
    kTakeCoverFromOrigin,
    kTakeCoverFromBestSound,
    kTakeCoverFromEnemy,
    kFail,
};

// Schedule types and the table entry each selects (types 1 and 40 are decided in code).
struct TypeRow {
    LONG type;
    int schedule;
};
// Searched from the top by ScheduleForType. No type appears twice, so row order is free, though
// two types may share a schedule, as 13 and 41 do. A type with no row, such as 4, ends up as
// IdleStand.
constexpr TypeRow kTypes[] = {
    {2, kIdleWalk},
    {3, kWakeAngry},
    {5, kAlertFace},
    {6, kAlertSmallFlinch},
    {8, kAlertStand},
    {9, kInvestigateSound},
    {10, kCombatFace},
    {11, kCombatStand},
    {12, kChaseEnemy},
    {13, kFail},
    {41, kFail},
    {14, kVictoryDance},
    {17, kSmallFlinch},
    {18, kTakeCoverFromEnemy},
    {19, kTakeCoverFromBestSound},
    {20, kTakeCoverFromOrigin},
    {21, kCower},
    {22, kPrimaryMelee},
    {23, kSecondaryMelee},
    {24, kRangeAttack1},
    {25, kRangeAttack2},
    {26, kSpecialAttack1},
    {27, kSpecialAttack2},
    {28, kStandoff},
    {29, kArmWeapon},
    {30, kReload},
    {32, kAmbush},
    {33, kDie},
    {34, kIdleTrigger},
    {38, kBarnacleVictim},
    {39, kBarnacleChomp},
};

// ---- the shared pieces of the task behaviours ----

void Face(CBaseMonster& c, const Vector& point)
{
    // Height is left out, so a point above or below gives the same yaw. This sets the wanted yaw;
    // the turning itself is done by Turn.
    c.idealYaw = c.YawToward({point.x - c.entity->origin.x, point.y - c.entity->origin.y, 0});
    c.PickTurnActivity();
}
void Turn(CBaseMonster& c) { c.TurnTowardIdealYaw(c.yawSpeed); }
// Checks after turning, so the step that reaches the yaw also completes the task. The unused float
// makes the signature fit TaskFn.
void TurnUntilFacing(CBaseMonster& c, float)
{
    Turn(c);
    if (c.IsFacingIdealYaw()) c.TaskComplete();
}
bool SequenceEnded(const CBaseMonster& c) { return c.sequenceFinished != 0; }
void CompleteAtSequenceEnd(CBaseMonster& c, float)
{
    if (SequenceEnded(c)) c.TaskComplete();
}
// Reports one outcome or the other, so a caller mustn't also complete or fail the task afterwards.
void CompleteOrFail(CBaseMonster& c, bool ok) { ok ? c.TaskComplete() : c.TaskFail(); }
void Complete(CBaseMonster& c, float) { c.TaskComplete(); }
// Fills the half of a row that has no work. It doesn't complete the task, so the other half has
// to, or the task stays open as 83 does.
void Nothing(CBaseMonster&, float) {}

// Stores a deadline and not a duration: at time 12 an argument of 5 gives 17, and RunWait
// completes from then on.
void StartWait(CBaseMonster& c, float argument) { c.waitUntil = GetGameTime() + argument; }
void RunWait(CBaseMonster& c, float)
{
    if (GetGameTime() >= c.waitUntil) c.TaskComplete();
}

const GraphNode* HintNode(const CBaseMonster& c)
{
    const CNodeGraph& g = NodeGraph();
    // The negative test comes first because -1, meaning no hint, would become a huge index when
    // cast. The pointer returned refers into the graph's own vector and holds only as long as that
    // vector isn't changed.
    if (c.hintNode < 0 || static_cast<size_t>(c.hintNode) >= g.nodes.size()) return nullptr;
    return &g.nodes[static_cast<size_t>(c.hintNode)];
}

const SoundRecord* Heard(LONG index) { return SoundListRecord(index); }

// Covers: the threat's place and eye offset.
Vector ViewOffsetOf(CYBaseObject& o) { return o.entity ? ToVector(o.entity->viewOffset) : Vector{}; }

void CoverFound(CBaseMonster& c, bool found, float argument)
{
    // On success the argument becomes a time before which the creature should stay put; on failure
    // the old time is left alone.
    if (found) c.moveWaitUntil = GetGameTime() + argument;
    CompleteOrFail(c, found);
}

// Attack activities of tasks 34 to 45.
LONG AttackActivity(LONG task)
{
    // Tasks 39 to 43 repeat the activities of 34 to 38; the difference lies in RunAttack, which
    // doesn't turn for them. The default stands for 45, so callers must filter with IsAttackTask
    // first.
    switch (task) {
    case 34:
    case 39: return ACT_RANGE_ATTACK1;
    case 35:
    case 40: return ACT_RANGE_ATTACK2;
    case 36:
    case 41: return ACT_MELEE_ATTACK1;
    case 37:
    case 42: return ACT_MELEE_ATTACK2;
    case 38:
    case 43: return ACT_RELOAD;
    case 44: return ACT_SPECIAL_ATTACK1;
    default: return ACT_SPECIAL_ATTACK2;
    }
}

using TaskFn = void (*)(CBaseMonster&, float);
// BeginTask calls start and ContinueTask calls run, neither testing for null, so a row must fill
// both.
struct TaskBehaviour {
    LONG task;
    TaskFn start;
    TaskFn run;
};

void StartMoveToTarget(CBaseMonster& c, LONG movement)
{
    CYBaseObject* t = c.targetObject;
    // Closer than one unit counts as arrived, and no route is planned.
    if (t && t->entity && (ToVector(t->entity->origin) - c.Origin()).Length() < 1.0f) {
        c.TaskComplete();
        return;
    }
    if (!t || !t->entity) {
        c.TaskFail();
        c.ClearRoute();
        return;
    }
    c.moveActivity = movement;
    // A creature without this movement activity completes with no route planned. In the script
    // schedules task 80 still puts it on the target later.
    if (!c.HasActivity(movement)) {
        c.TaskComplete();
        return;
    }
    if (!c.GoToTarget(movement, 2.0f)) {
        c.TaskFail();
        c.ClearRoute();
    }
    c.TaskComplete();
}

void StartChaseTarget(CBaseMonster& c, float)
{
    CYBaseObject* t = c.targetObject;
    if (!t || !t->entity) {
        c.TaskFail();
        return;
    }
    if ((ToVector(t->entity->origin) - c.Origin()).Length() < 1.0f) {
        c.TaskComplete();
        return;
    }
    // Remembered so that RunChaseTarget can tell how far the target has moved since the route was
    // planned.
    c.moveGoalPosition = ToVector(t->entity->origin);
    if (!c.GoToTarget(ACT_WALK_GX, 2.0f)) c.TaskFail();
}

void RunChaseTarget(CBaseMonster& c, float argument)
{
    CYBaseObject* t = c.targetObject;
    if (!t || !t->entity) {
        c.TaskFail();
        return;
    }
    const Vector there = ToVector(t->entity->origin);
    // Distances here ignore height, unlike the arrival test in StartChaseTarget.
    auto flat = [](const Vector& a, const Vector& b) { return Vector(a.x - b.x, a.y - b.y, 0).Length(); };
    float d = flat(c.moveGoalPosition, c.Origin());
    // Replans when the old goal is nearly reached or the target has strayed from it by more than
    // half the argument. With an argument of 100, a target 51 units from the remembered goal
    // causes a new route.
    if (d < argument || flat(c.moveGoalPosition, there) > argument * 0.5f) {
        c.moveGoalPosition = there;
        d = flat(c.moveGoalPosition, c.Origin());
        c.RebuildRoute();
    }
    if (d >= argument) {
        // Between 190 and 270 the current gait is kept, so a creature near one limit doesn't flip
        // between walking and running. At 200 units a walker goes on walking and a runner goes on
        // running.
        if (d < 190.0f) c.moveActivity = ACT_WALK_GX;
        else if (d >= 270.0f) c.moveActivity = ACT_RUN_GX;
    } else {
        c.TaskComplete();
        c.ClearRoute();
    }
}

// One row per task number, with its start step and its run step. Attack tasks 34 to 45 have no
// row, since BeginTask and ContinueTask catch them earlier. FindTask uses the number as an index
// into 100 slots, so a new row must stay below 100, and a second row for the same number would
// replace the first.
constexpr TaskBehaviour kTasks[] = {
    {1, StartWait, RunWait},
    {2, StartWait,
     [](CBaseMonster& c, float) {
         // Aims anew on every step, because the place where the enemy was last seen can change
         // during the wait.
         Face(c, c.enemyLastSeenAt);
         Turn(c);
         if (GetGameTime() >= c.waitUntil) c.TaskComplete();
     }},
    {3, Nothing,
     [](CBaseMonster& c, float) {
         if (y_near_local_player_by_origin(*c.entity)) c.TaskComplete();
     }},
    {4, [](CBaseMonster& c, float a) { c.idealCreatureState = static_cast<LONG>(a), c.TaskComplete(); }, Nothing},
    {5, [](CBaseMonster& c, float) { StartMoveToTarget(c, ACT_WALK_GX); }, Nothing},
    {6, [](CBaseMonster& c, float) { StartMoveToTarget(c, ACT_RUN_GX); }, Nothing},
    {7, StartChaseTarget, RunChaseTarget},
    {8,
     [](CBaseMonster& c, float) {
         CYBaseObject* e = c.enemy;
         if (!e || !e->entity) return c.TaskFail();
         const Vector there = ToVector(e->entity->origin);
         bool ok = c.PlanRoute(there, ROUTE_ENEMY, e);
         // Tried only when the direct route fails; the present distance to the enemy is passed as
         // its last argument.
         if (!ok) ok = c.RouteNearTarget(there, ViewOffsetOf(*e), 0, (there - c.Origin()).Length());
         CompleteOrFail(c, ok);
     },
     Nothing},
    {9,
     [](CBaseMonster& c, float) {
         bool ok = c.PlanRoute(c.enemyLastSeenAt, ROUTE_LOCATION, nullptr);
         if (!ok)
             ok = c.RouteNearTarget(c.enemyLastSeenAt, ViewOffsetOf(c), 0, (c.enemyLastSeenAt - c.Origin()).Length());
         CompleteOrFail(c, ok);
     },
     Nothing},
    {10,
     [](CBaseMonster& c, float) {
         CompleteOrFail(c, c.PlanRoute(c.enemyLastSeenAt - c.Forward() * 64.0f, ROUTE_LOCATION, nullptr));
     },
     Nothing},
    {12,
     [](CBaseMonster& c, float) {
         CompleteOrFail(c,
                        c.PlanRoute(c.moveGoalPosition, ROUTE_LOCATION, y_find_entity_by_classname(nullptr, "player")));
     },
     Nothing},
    {13,
     [](CBaseMonster& c, float) {
         // The old route goes first, so a failure leaves the creature without a path to follow. A
         // missing target fails before any planning.
         c.ClearRoute();
         CompleteOrFail(c, c.targetObject && c.GoToTarget(c.moveActivity, 1.0f));
     },
     Nothing},
    {14,
     [](CBaseMonster& c, float) {
         const GraphNode* n = HintNode(c);
         CompleteOrFail(c, n && c.GoToPosition(c.moveActivity, 2.0f, ToVector(n->origin)));
     },
     Nothing},
    {15,
     [](CBaseMonster& c, float) {
         c.moveGoalPosition = c.savedPosition;
         CompleteOrFail(c, c.GoToPosition(c.moveActivity, 2.0f, c.savedPosition));
     },
     Nothing},
    {16,
     [](CBaseMonster& c, float) {
         const SoundRecord* s = Heard(c.ClosestHeardSound());
         CompleteOrFail(c, s && c.GoToPosition(c.moveActivity, 2.0f, s->origin));
     },
     Nothing},
    {17,
     [](CBaseMonster& c, float) {
         const SoundRecord* s = Heard(c.ClosestScent());
         CompleteOrFail(c, s && c.GoToPosition(c.moveActivity, 2.0f, s->origin));
     },
     Nothing},
    {18,
     [](CBaseMonster& c, float) {
         // Falls back to walking without checking that the creature can walk. Task 19 does the
         // reverse and prefers walking to running.
         c.moveActivity = c.HasActivity(ACT_RUN_GX) ? ACT_RUN_GX : ACT_WALK_GX, c.TaskComplete();
     },
     Nothing},
    {19,
     [](CBaseMonster& c, float) {
         // Move type 5 gets the flying activity whatever ground gaits the creature has.
         if (c.entity->moveType == 5) c.moveActivity = ACT_FLY;
         else c.moveActivity = c.HasActivity(ACT_WALK_GX) ? ACT_WALK_GX : ACT_RUN_GX;
         c.TaskComplete();
     },
     Nothing},
    {20,
     [](CBaseMonster& c, float) {
         // The mask wraps the route index into 0 to 7.
         const Vector to = c.route[c.routeIndex & 7].position - c.Origin();
         const Vector side = c.Side();
         // A positive dot product with the side vector means the waypoint lies to the right. With
         // side (0,-1), an offset of (0,-5) gives 5, so the creature strafes right.
         c.moveActivity = to.x * side.x + to.y * side.y > 0 ? ACT_STRAFE_RIGHT : ACT_STRAFE_LEFT;
         c.TaskComplete();
     },
     Nothing},
    {21, [](CBaseMonster& c, float) { c.moveWaitUntil = GetGameTime(), c.TaskComplete(); }, Nothing},
    {22, [](CBaseMonster& c, float) { c.savedPosition = c.Origin(), c.TaskComplete(); }, Nothing},
    {23, [](CBaseMonster& c, float) { c.savedPosition = {}, c.TaskComplete(); }, Nothing},
    {24,
     [](CBaseMonster& c, float) {
         const GraphNode* n = HintNode(c);
         c.idealActivity = n ? n->hintActivity : 0;
     },
     CompleteAtSequenceEnd},
    {25,
     [](CBaseMonster& c, float) {
         // Stored even when the search fails, leaving -1, which HintNode reads as no node.
         c.hintNode = c.FindHintSpotNode();
         CompleteOrFail(c, c.hintNode != -1);
     },
     Nothing},
    {26, [](CBaseMonster& c, float) { c.hintNode = -1, c.TaskComplete(); }, Nothing},
    {27, [](CBaseMonster& c, float) { c.idealActivity = c.FlinchActivity(); }, CompleteAtSequenceEnd},
    {28, [](CBaseMonster& c, float) { c.PickTurnActivity(); }, TurnUntilFacing},
    {29,
     [](CBaseMonster& c, float) {
         // Without a route there is no waypoint to face, so this must come before the lookup
         // below.
         if (c.RouteEmpty()) return c.TaskFail();
         Face(c, c.route[c.routeIndex].position);
     },
     TurnUntilFacing},
    {30, [](CBaseMonster& c, float) { Face(c, c.enemyLastSeenAt); },
     [](CBaseMonster& c, float a) {
         // Refreshed on each step, so the turn follows an enemy whose last seen place changes. The
         // start step can't do this, as it aims once.
         Face(c, c.enemyLastSeenAt);
         TurnUntilFacing(c, a);
     }},
    {31,
     [](CBaseMonster& c, float) {
         const GraphNode* n = HintNode(c);
         // With no hint node the earlier wanted yaw stays, and the task still completes once the
         // creature faces it.
         if (n) c.idealYaw = n->hintYaw;
         c.PickTurnActivity();
     },
     TurnUntilFacing},
    {32,
     [](CBaseMonster& c, float) {
         if (!c.targetObject || !c.targetObject->entity) return c.TaskFail();
         Face(c, ToVector(c.targetObject->entity->origin));
     },
     TurnUntilFacing},
    {33, [](CBaseMonster& c, float) { Face(c, c.savedPosition); }, TurnUntilFacing},
    {55, Complete, Nothing},
    {56, [](CBaseMonster& c, float) { c.SoundDeath(), c.TaskComplete(); }, Nothing},
    {57, [](CBaseMonster& c, float a) { c.idealActivity = static_cast<LONG>(a), c.TaskComplete(); }, Nothing},
    {58,
     [](CBaseMonster& c, float a) {
         // Success doesn't call TaskComplete, because this schedule is being replaced. A null
         // schedule can come from type 40 when the script's move mode is 3, and it fails the task.
         if (const Schedule* next = c.ScheduleForType(static_cast<LONG>(a))) c.SwitchSchedule(next);
         else c.TaskFail();
     },
     Nothing},
    {59, [](CBaseMonster& c, float a) { c.failScheduleType = static_cast<LONG>(a), c.TaskComplete(); }, Nothing},
    {60, [](CBaseMonster& c, float) { c.failScheduleType = 0, c.TaskComplete(); }, Nothing},
    {61, [](CBaseMonster& c, float a) { c.idealActivity = static_cast<LONG>(a); }, CompleteAtSequenceEnd},
    {62, [](CBaseMonster& c, float a) { c.idealActivity = static_cast<LONG>(a); },
     [](CBaseMonster& c, float) {
         // Keeps turning to the enemy's present position while the animation plays, where task 61
         // plays it without turning. If the enemy is gone, the last wanted yaw is used.
         if (c.enemy && c.enemy->entity) Face(c, ToVector(c.enemy->entity->origin));
         Turn(c);
         if (SequenceEnded(c)) c.TaskComplete();
     }},
    {63, [](CBaseMonster& c, float a) { c.idealActivity = static_cast<LONG>(a); },
     [](CBaseMonster& c, float) {
         if (c.targetObject && c.targetObject->entity) Face(c, ToVector(c.targetObject->entity->origin));
         Turn(c);
         if (SequenceEnded(c)) c.TaskComplete();
     }},
    {64, [](CBaseMonster& c, float) { c.SoundIdle(), c.TaskComplete(); }, Nothing},
    {65, [](CBaseMonster& c, float) { c.SoundAlert(), c.TaskComplete(); }, Nothing},
    {66, [](CBaseMonster& c, float) { c.SoundPain(), c.TaskComplete(); }, Nothing},
    {67, [](CBaseMonster& c, float) { c.SoundDeath(), c.TaskComplete(); }, Nothing},
    {68,
     [](CBaseMonster& c, float a) {
         const SoundRecord* s = Heard(c.ClosestHeardSound());
         // Unlike the other cover searches, this one passes the sound's volume as its distance
         // value. With no heard sound the search is skipped and the task fails.
         CoverFound(c, s && c.FindCoverNode(s->origin, {}, static_cast<float>(s->volume), c.CoverSearchRadius()), a);
     },
     Nothing},
    {69,
     [](CBaseMonster& c, float a) {
         // With no enemy the creature stands in as its own threat, so cover is then sought from
         // its present place.
         CYBaseObject& threat = c.enemy && c.enemy->entity ? *c.enemy : static_cast<CYBaseObject&>(c);
         const Vector at = ToVector(threat.entity->origin), eye = ViewOffsetOf(threat);
         // Sideways cover is tried first; nodes are searched only when that finds nothing.
         CoverFound(c, c.FindSidewaysCover(at, eye) || c.FindCoverNode(at, eye, 0, c.CoverSearchRadius()), a);
     },
     Nothing},
    {71,
     [](CBaseMonster& c, float) {
         CYBaseObject* e = c.enemy;
         CompleteOrFail(c,
                        e && e->entity &&
                            c.FindCoverNode(ToVector(e->entity->origin), ViewOffsetOf(*e), 0, c.CoverSearchRadius()));
     },
     Nothing},
    {72,
     [](CBaseMonster& c, float a) {
         CYBaseObject* e = c.enemy;
         // The argument takes the place of the usual search radius. In task 73 it goes into the
         // distance slot before it, and the usual radius is kept.
         CompleteOrFail(c, e && e->entity && c.FindCoverNode(ToVector(e->entity->origin), ViewOffsetOf(*e), 0, a));
     },
     Nothing},
    {73,
     [](CBaseMonster& c, float a) {
         CYBaseObject* e = c.enemy;
         CompleteOrFail(c,
                        e && e->entity &&
                            c.FindCoverNode(ToVector(e->entity->origin), ViewOffsetOf(*e), a, c.CoverSearchRadius()));
     },
     Nothing},
    {74,
     [](CBaseMonster& c, float a) {
         // The creature's own place is the danger here, so it looks for a node hidden from where
         // it stands.
         CoverFound(c, c.FindCoverNode(c.Origin(), ViewOffsetOf(c), 0, c.CoverSearchRadius()), a);
     },
     Nothing},
    {75, [](CBaseMonster& c, float a) { c.PauseFoodSmell(a), c.TaskComplete(); }, Nothing},
    {76,
     [](CBaseMonster& c, float) {
         // A dying creature must not go on following a path. No step in this row completes the
         // task; RunDying carries on from here.
         c.ClearRoute();
         c.idealActivity = c.ChooseDeathActivity();
         c.entity->deadFlag = 1;
     },
     [](CBaseMonster& c, float) { c.RunDying(); }},
    {77,
     [](CBaseMonster& c, float) {
         // With no script the creature idles, and the run step below can't complete, so the task
         // lasts until something else ends the schedule.
         if (c.script) c.script->StartWaiting(c);
         else c.idealActivity = ACT_IDLE;
     },
     [](CBaseMonster& c, float) {
         if (c.script && c.script->KeepWaiting(c)) c.TaskComplete();
     }},
    {78,
     [](CBaseMonster& c, float) {
         // Type 5 is the one task 19 treats as flying, and the ground flag is cleared to agree
         // with it.
         c.entity->moveType = 5;
         c.entity->entityFlags &= ~kOnGround;
         c.scriptPhase = 0;
     },
     [](CBaseMonster& c, float) {
         // Doesn't complete the task itself: moving on after the animation is left to the script's
         // EndSequence.
         if (SequenceEnded(c) && c.script) c.script->EndSequence(c);
     }},
    {79,
     [](CBaseMonster& c, float) {
         if (c.script) c.script->ReleaseNamedScripts();
         c.TaskComplete();
     },
     Nothing},
    {80,
     [](CBaseMonster& c, float) {
         // Copies the position outright, closing any gap that the route left between the creature
         // and the script's target.
         if (c.targetObject && c.targetObject->entity) c.entity->origin = c.targetObject->entity->origin;
         c.TaskComplete();
     },
     Nothing},
    {81,
     [](CBaseMonster& c, float) {
         // Only sets the wanted yaw, which the target holds in angles.z. Task 28 follows in the
         // schedules to do the turning.
         if (c.targetObject && c.targetObject->entity) c.idealYaw = c.targetObject->entity->angles.z;
         c.TaskComplete();
         c.idealActivity = ACT_IDLE;
         c.ClearRoute();
     },
     Nothing},
    {82, [](CBaseMonster& c, float a) { c.waitUntil = GetGameTime() + RandomFloat(0.1f, a); }, RunWait},
    {83, Nothing, Nothing},
    {84,
     [](CBaseMonster& c, float) {
         // Swaps the activity only if the creature is showing its movement one, so a standing
         // creature's animation isn't disturbed.
         if (c.idealActivity == c.moveActivity) c.idealActivity = c.RestActivity();
         c.ClearRoute();
         c.TaskComplete();
     },
     Nothing},
    {85,
     [](CBaseMonster& c, float a) {
         // Relative to the present yaw: facing 300 with an argument of 179 gives 479, which is
         // then normalised. Task 86 subtracts instead and turns the other way.
         c.idealYaw = NormalizeDegrees(c.entity->angles.z + a);
         c.PickTurnActivity();
     },
     TurnUntilFacing},
    {86,
     [](CBaseMonster& c, float a) {
         c.idealYaw = NormalizeDegrees(c.entity->angles.z - a);
         c.PickTurnActivity();
     },
     TurnUntilFacing},
    {87, [](CBaseMonster& c, float a) { c.memoryBits |= static_cast<DWORD>(a), c.TaskComplete(); }, Nothing},
    {88, [](CBaseMonster& c, float a) { c.memoryBits &= ~static_cast<DWORD>(a), c.TaskComplete(); }, Nothing},
    {89,
     [](CBaseMonster& c, float) {
         // With no route there is nothing to wait for, so the schedule goes on at once. This is
         // how a move that was skipped or already finished passes through.
         if (c.RouteEmpty()) c.TaskComplete();
     },
     [](CBaseMonster& c, float) {
         // The creature isn't moved here. The task waits until the goal kind has become zero, then
         // drops what is left of the route.
         if (c.moveGoalKind == 0) {
             c.TaskComplete();
             c.ClearRoute();
         }
     }},
};

// Tasks 34 to 45: an attack, facing the enemy for 34 to 38, 44 and 45.
void StartAttack(CBaseMonster& c, LONG task) { c.idealActivity = AttackActivity(task); }
void RunAttack(CBaseMonster& c, LONG task)
{
    // Tasks 39 to 43 keep their heading through the attack; the others turn with the place where
    // the enemy was last seen.
    if (task < 39 || task > 43) {
        Face(c, c.enemyLastSeenAt);
        Turn(c);
    }
    if (SequenceEnded(c)) {
        // Cleared before completing, so the finished attack isn't left standing as the current
        // activity.
        c.activity = 0;
        c.TaskComplete();
    }
}
bool IsAttackTask(LONG task) { return (task >= 34 && task <= 43) || task == 44 || task == 45; }

const TaskBehaviour* FindTask(LONG task)
{
    // Built on the first call and kept, so later lookups are a single index. Slots without a row
    // stay null, and the pointers remain valid because kTasks is static.
    static const std::array<const TaskBehaviour*, 100> byNumber = [] {
        std::array<const TaskBehaviour*, 100> out{};
        for (const TaskBehaviour& t : kTasks) out[static_cast<size_t>(t.task)] = &t;
        return out;
    }();
    return task >= 0 && task < 100 ? byNumber[static_cast<size_t>(task)] : nullptr;
}

} // namespace

// Covers both places where a task may be handled; FindTask alone would report the attack tasks as
// unknown.
bool IsKnownTask(LONG task) { return IsAttackTask(task) || FindTask(task) != nullptr; }

void CBaseMonster::BeginTask(const ScheduleTask& task)
{
    // Attacks come first because FindTask would give null for them. A number known to neither does
    // nothing here, and so isn't completed.
    if (IsAttackTask(task.task)) return StartAttack(*this, task.task);
    if (const TaskBehaviour* t = FindTask(task.task)) t->start(*this, task.argument);
}

void CBaseMonster::ContinueTask(const ScheduleTask& task)
{
    if (IsAttackTask(task.task)) return RunAttack(*this, task.task);
    if (const TaskBehaviour* t = FindTask(task.task)) t->run(*this, task.argument);
}

// ---- choosing ----

const Schedule* CBaseMonster::ScheduleForType(LONG type)
{
    // CanBusyIdle is asked only when the draw is 0, so the busier schedule stays rare even for
    // creatures that allow it.
    if (type == 1) return ScheduleAt(RandomInt(0, 14) == 0 && CanBusyIdle() ? kActiveIdle : kIdleStand);
    if (type == 40) {
        // Type 40 makes sense only with a script. Without one the script state is cancelled and an
        // ordinary idle is chosen through type 1.
        if (!script) {
            CancelScript();
            return ScheduleForType(1);
        }
        switch (script->MoveMode()) {
        case 0:
        case 4: return ScheduleAt(kWaitForScript);
        case 1: return ScheduleAt(kWalkToScript);
        case 2: return ScheduleAt(kRunToScript);
        case 5: return ScheduleAt(kFaceScript);
        // The one mode that gives no schedule, so callers must be ready for null.
        case 3: return nullptr;
        default: return ScheduleAt(kIdleStand);
        }
    }
    for (const TypeRow& row : kTypes)
        if (row.type == type) return ScheduleAt(row.schedule);
    return ScheduleAt(kIdleStand);
}

const Schedule* CBaseMonster::ChooseSchedule() { return BaseChooseSchedule(); }

const Schedule* CBaseMonster::BaseChooseSchedule()
{
    // A snapshot: the enemy-dead branch below changes the member and not this copy, so it has to
    // start over to see the new bits.
    const DWORD c = conditionBits;
    switch (creatureState) {
    case STATE_IDLE:
        // Sound outranks movement in the idle state. Without one, type 2 lets a creature with a
        // route walk it, and type 1 idles.
        if (c & COND_HEAR_SOUND) return ScheduleForType(5);
        return ScheduleForType(RouteEmpty() ? 1 : 2);
    case STATE_COMBAT:
        if (c & COND_ENEMY_DEAD) {
            enemy = nullptr;
            // Either path ends the repeat below: the bit is cleared because another enemy was
            // found, or the state becomes alert and this case isn't entered again.
            if (UpdateEnemyMemory()) conditionBits &= ~COND_ENEMY_DEAD;
            else SetCreatureState(STATE_ALERT);
            return ChooseSchedule();
        }
        // From here the order is the priority. A new enemy comes before pain, pain before losing
        // sight, and attacks are weighed last.
        if (c & COND_NEW_ENEMY) return ScheduleForType(3);
        // The memory bit limits flinching: once it is set, light damage no longer interrupts the
        // fight.
        if ((c & COND_LIGHT_DAMAGE) && !(memoryBits & MEMORY_FLINCHED)) return ScheduleForType(17);
        // An enemy hidden behind something is chased (12); one that is merely out of view is
        // turned to (10).
        if (!(c & COND_SEE_ENEMY)) return ScheduleForType((c & COND_ENEMY_OCCLUDED) ? 12 : 10);
        // The first attack bit found wins, so ranged attacks are preferred to melee when both are
        // possible. With none set the creature closes in through type 12.
        if (c & COND_CAN_FAR_A) return ScheduleForType(24);
        if (c & COND_CAN_FAR_B) return ScheduleForType(25);
        if (c & COND_CAN_NEAR_A) return ScheduleForType(22);
        if (c & COND_CAN_NEAR_B) return ScheduleForType(23);
        return ScheduleForType(12);
    case STATE_ALERT:
        // Needs the matching animation; a creature without it goes on to the damage and sound
        // checks.
        if ((c & COND_ENEMY_DEAD) && HasActivity(ACT_VICTORY_DANCE)) return ScheduleForType(14);
        // The limit widens with the view cone: a cosine of 0.5 gives (1 - 0.5) * 60 = 30 degrees.
        // Below it the creature takes cover from its own place (20), otherwise it flinches and
        // then turns (6).
        if (c & (COND_LIGHT_DAMAGE | COND_HEAVY_DAMAGE))
            return ScheduleForType(std::fabs(YawDifference()) < (1.0f - viewConeCosine) * 60.0f ? 20 : 6);
        return ScheduleForType((c & COND_HEAR_SOUND) ? 5 : 8);
    case STATE_PRONE: return ScheduleForType(38);
    case STATE_SCRIPT:
        // Type 40 would also handle a missing script, but testing here leads to the same cancel
        // and idle directly.
        if (script) return ScheduleForType(40);
        CancelScript();
        return ScheduleForType(1);
    case STATE_DEAD: return ScheduleForType(33);
    // The Error schedule stops the creature and then waits with no interrupting conditions, so a
    // state not listed above holds it still.
    default: return ScheduleAt(kError);
    }
}

// Ignores letter case and returns the table's own entry, so ScheduleIndexOf accepts the result. A
// null or unknown name gives null.
const Schedule* CBaseMonster::LookupScheduleName(const char* scheduleName)
{
    if (!scheduleName) return nullptr;
    for (int i = 0; i < kScheduleCount; ++i)
        if (platform::EqualsNoCase(ScheduleAt(i)->name, scheduleName)) return ScheduleAt(i);
    return nullptr;
}

void CBaseMonster::OnCaughtBite() { SwitchSchedule(ScheduleAt(kBarnacleChomp)); }

void CBaseMonster::OnCaughtRelease()
{
    // Sets the wanted state and leaves the current one alone. The velocity is zeroed so that
    // motion from being held doesn't carry on.
    idealCreatureState = STATE_IDLE;
    entity->velocity = {};
    entity->moveType = 4;
}
