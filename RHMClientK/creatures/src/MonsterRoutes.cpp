// How a creature with a brain gets to its goal: the route of at most eight
// waypoints, the straight-walk test, detours, routes through the node graph, cover
// and hint searches, and turning towards its ideal yaw.
#include <algorithm>
#include <cmath>

#include "BrainMaths.h"
#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "creatures/Creatures.h"
#include "creatures/NodeGraph.h"

namespace {

using namespace brainmaths;

constexpr float kRadiansToDegrees = 57.29578f;

// Only hitObject decides; how far the trace got is not looked at.
bool LineClear(const Vector& from, const Vector& to, CYBaseObject* ignore)
{
    TraceQuery trace;
    TraceSegment(ToVec3(from), ToVec3(to), 1, ignore, trace);
    return trace.hitObject == nullptr;
}

} // namespace

Vector CBaseMonster::Forward() const
{
    Vec3 f, s, u;
    AnglesToAxes(entity->angles, f, s, u);
    return ToVector(f);
}

Vector CBaseMonster::Side() const
{
    Vec3 f, s, u;
    AnglesToAxes(entity->angles, f, s, u);
    return ToVector(s);
}

// ---- goals ----

bool CBaseMonster::GoToEnemy(LONG moveAct, float waitTime)
{
    // The settings go in first because RebuildRoute reads moveGoalKind to find the goal. For an
    // enemy that is the place it was last seen, not where it stands now.
    moveActivity = moveAct;
    moveWaitTime = waitTime;
    moveGoalKind = ROUTE_ENEMY;
    return RebuildRoute();
}

bool CBaseMonster::GoToTarget(LONG moveAct, float waitTime)
{
    moveActivity = moveAct;
    moveWaitTime = waitTime;
    // No position is stored for a target: each rebuild reads its origin afresh, so the route
    // follows it as it moves.
    moveGoalKind = ROUTE_TARGET;
    return RebuildRoute();
}

bool CBaseMonster::GoToPosition(LONG moveAct, float waitTime, const Vector& position)
{
    moveActivity = moveAct;
    moveWaitTime = waitTime;
    moveGoalKind = ROUTE_LOCATION;
    // The position is kept so that later rebuilds, after a blocked step for instance, head for the
    // same place.
    moveGoalPosition = position;
    return RebuildRoute();
}

bool CBaseMonster::GoToNode(LONG moveAct, float waitTime, const Vector& position)
{
    moveActivity = moveAct;
    moveWaitTime = waitTime;
    // This kind goes straight to the node graph on each rebuild, without the straight-walk test
    // and the detour that PlanRoute tries first.
    moveGoalKind = ROUTE_NODE;
    moveGoalPosition = position;
    return RebuildRoute();
}

// ---- route bookkeeping ----

void CBaseMonster::ResetRoute()
{
    // A kind of 0 ends the route, so clearing the first slot empties it whatever the others still
    // hold. moveGoalKind stays, which lets RebuildRoute plan again.
    route[0].kind = 0;
    routeIndex = 0;
}

void CBaseMonster::ClearRoute()
{
    // Unlike ResetRoute, this forgets the goal too, so RebuildRoute fails until a new goal is set.
    // It also forgets that the last move failed.
    ResetRoute();
    moveGoalKind = 0;
    memoryBits &= ~MEMORY_MOVE_FAILED;
}

bool CBaseMonster::RouteEmpty() const
{
    // An index outside the eight slots counts as an empty route, which keeps the read below within
    // the array.
    if (routeIndex < 0 || routeIndex >= 8) return true;
    return route[routeIndex].kind == 0 || moveGoalKind == 0;
}

void CBaseMonster::InsertWaypoint(const Vector& position, DWORD kind)
{
    if (routeIndex < 0 || routeIndex >= 8) return;
    // The kind is read before the shift overwrites this slot. The new waypoint inherits its flags
    // except goal and keep, so a detour on the way to an enemy still carries ROUTE_ENEMY and
    // FollowRoute still knows its target.
    const DWORD old = route[routeIndex].kind;
    // The shift runs from the end so that no slot is overwritten before it is copied. The eighth
    // waypoint drops off.
    for (int i = 7; i > 0; --i) route[i] = route[i - 1];
    route[routeIndex].position = position;
    route[routeIndex].kind = kind | (old & ~(ROUTE_GOAL | ROUTE_KEEP));
}

bool CBaseMonster::PlanRoute(const Vector& goal, DWORD kind, CYBaseObject* goalTarget)
{
    ResetRoute();
    // If several kinds are set, the first in this order wins: target, enemy, path corner, node,
    // location.
    moveGoalKind = static_cast<LONG>((kind & ROUTE_TARGET)        ? DWORD{ROUTE_TARGET}
                                     : (kind & ROUTE_ENEMY)       ? ROUTE_ENEMY
                                     : (kind & ROUTE_PATH_CORNER) ? ROUTE_PATH_CORNER
                                     : (kind & ROUTE_NODE)        ? ROUTE_NODE
                                     : (kind & ROUTE_LOCATION)    ? ROUTE_LOCATION
                                                                  : 0u);
    // The goal goes in before the tests because FindDetour checks its second leg against the
    // current waypoint, which is this one.
    route[0] = {goal, kind | ROUTE_GOAL};
    float moveDistance = 0;
    const LONG result = TestLocalMove(Origin(), goal, goalTarget, &moveDistance);
    // 2 means the straight walk is clear, and this one waypoint is the whole route.
    if (result == 2) return true;
    Vector detour;
    // A detour is tried only for a blocked walk, result 0. Result 1 means the height is wrong,
    // which going round would not cure, so the node graph is asked at once.
    if (result != 1 && FindDetour(Origin(), goal, moveDistance, goalTarget, detour)) {
        route[0] = {detour, kind | ROUTE_DETOUR};
        route[1] = {goal, kind | ROUTE_GOAL};
        route[2].kind = 0;
    } else {
        // On failure the straight waypoint set above stays in route[0], so RouteEmpty can still
        // answer no after a false return.
        if (!RouteToNode(goal)) return false;
        moveGoalPosition = goal;
    }
    SimplifyRoute(goalTarget);
    return true;
}

bool CBaseMonster::RouteToNode(const Vector& goal)
{
    CNodeGraph& graph = NodeGraph();
    const LONG from = graph.NearestNodeFor(entity->origin, *entity);
    const LONG to = graph.NearestNodeFor(ToVec3(goal), *entity);
    if (from < 0 || to < 0) return false;
    LONG path[8] = {};
    const int n = graph.FindShortestPath(path, 8, from, to, HullOf(entity->moveType, entity->mins),
                                         static_cast<LONG>(capabilityBits));
    // Up to here the route has not been touched, so a failed search leaves it as it was.
    if (n <= 0) return false;
    int i = 0;
    for (; i < n && i < 8; ++i) {
        const Vec3& o = graph.nodes[static_cast<size_t>(path[i])].origin;
        route[i] = {ToVector(o), ROUTE_NODE};
    }
    // A path of three nodes fills slots 0 to 2, the goal takes slot 3 and slot 4 ends the route. A
    // path of eight leaves no room for the goal; AdvanceWaypoint then plans again from the last
    // slot.
    if (i < 8) {
        route[i] = {goal, ROUTE_NODE | ROUTE_GOAL};
        if (i + 1 < 8) route[i + 1].kind = 0;
    }
    return true;
}

bool CBaseMonster::RebuildRoute()
{
    ResetRoute();
    switch (moveGoalKind) {
    case ROUTE_TARGET:
        if (!targetObject || !targetObject->entity) return false;
        return PlanRoute(ToVector(targetObject->entity->origin), ROUTE_TARGET, targetObject);
    case ROUTE_ENEMY: return PlanRoute(enemyLastSeenAt, ROUTE_ENEMY, enemy);
    case ROUTE_PATH_CORNER: {
        int i = 0;
        for (CYBaseObject* corner = goalObject; corner && i < 8; ++i) {
            route[i] = {corner->entity ? ToVector(corner->entity->origin) : Vector{}, ROUTE_PATH_CORNER};
            // The next corner is the object its target names: none in the client.
            corner = nullptr;
        }
        // i is the number of slots filled. With one corner, slot 0 becomes the goal and slot 1
        // ends the route.
        if (i > 0) route[i - 1].kind |= ROUTE_GOAL;
        if (i < 8) route[i].kind = 0;
        return true;
    }
    case ROUTE_NODE: return RouteToNode(moveGoalPosition);
    case ROUTE_LOCATION: return PlanRoute(moveGoalPosition, ROUTE_LOCATION, nullptr);
    default: return false;
    }
}

void CBaseMonster::SimplifyRoute(CYBaseObject* goalTarget)
{
    // The waypoints from routeIndex to the first goal.
    Vector points[16];
    DWORD kinds[16] = {};
    int count = 0;
    // Waypoints already passed are left out, and collecting stops at the goal or at an empty slot,
    // which is dropped again below.
    for (int i = routeIndex; i >= 0 && i < 8; ++i) {
        points[count] = route[i].position;
        kinds[count] = route[i].kind;
        ++count;
        if (route[i].kind & ROUTE_GOAL || route[i].kind == 0) break;
    }
    if (count > 0 && kinds[count - 1] == 0) --count;
    // A single waypoint has no corner to cut, so the route and its index stay as they are.
    if (count < 2) return;
    Vector outPoints[16];
    // Seven inner points can give two points each and the goal adds one, 15 at most, so 16 slots
    // are enough.
    DWORD outKinds[16] = {};
    int out = 0;
    // last is the point the next leg starts from: the creature itself at first, then the latest
    // point kept.
    Vector last = Origin();
    for (int i = 0; i < count - 1; ++i) {
        const Vector& here = points[i];
        const Vector& next = points[i + 1];
        // Path corners and waypoints marked to be kept must be visited, so they are copied
        // unchanged and never cut.
        if ((kinds[i] & ROUTE_PATH_CORNER) || (kinds[i] & ROUTE_KEEP)) {
            outPoints[out] = here, outKinds[out++] = kinds[i];
            last = here;
            continue;
        }
        if (TestLocalMove(last, next, goalTarget, nullptr) == 2) continue; // dropped
        // If the point cannot be skipped, the corner is cut through the middle of the next leg.
        // With last (0,0), here (100,0) and next (100,100), the middle is (100,50).
        const Vector middle = (here + next) * 0.5f;
        // The new point takes its kind from the following waypoint but must not carry the goal
        // flag, or the route would end early.
        const DWORD middleKind = (kinds[i + 1] | ROUTE_DETOUR) & ~(ROUTE_GOAL | ROUTE_KEEP);
        if (TestLocalMove(last, middle, goalTarget, nullptr) == 2) {
            outPoints[out] = middle, outKinds[out++] = middleKind;
            last = middle;
            continue;
        }
        // The last attempt cuts both legs at their middles. In the same example it walks from
        // (50,0) to (100,50), and both points replace the corner.
        const Vector first = (last + here) * 0.5f;
        if (TestLocalMove(first, middle, goalTarget, nullptr) == 2) {
            outPoints[out] = first, outKinds[out++] = middleKind;
            outPoints[out] = middle, outKinds[out++] = middleKind;
            last = middle;
            continue;
        }
        outPoints[out] = here, outKinds[out++] = kinds[i];
        last = here;
    }
    outPoints[out] = points[count - 1], outKinds[out++] = kinds[count - 1];
    // Written back from 0; what follows the goal stays after it while there is room.
    const int keep = std::min(out, 8);
    for (int i = 0; i < keep; ++i) route[i] = {outPoints[i], outKinds[i]};
    // Leftover slots get kind 0, so no old waypoint is taken for part of the shortened route.
    for (int i = keep; i < 8; ++i) route[i].kind = 0;
    // The shortened route starts at slot 0, so the index must go back with it.
    routeIndex = 0;
}

void CBaseMonster::AdvanceWaypoint(float remaining)
{
    // The last slot has no successor, so the route is planned afresh from where the creature now
    // stands.
    if (routeIndex >= 7) {
        RebuildRoute();
        return;
    }
    if (route[routeIndex].kind & ROUTE_GOAL) {
        // The goal counts as reached within a fifth of a second's walk: at a ground speed of 100,
        // closer than 20 units. Until then the index stays on it.
        if (remaining < 0.2f * groundSpeed) FinishMovement();
        return;
    }
    // After a path corner the next corner is the one its target names: none in the
    // client, and the graph's links name no door to open.
    if (route[routeIndex].kind & ROUTE_PATH_CORNER) goalObject = nullptr;
    ++routeIndex;
}

// ---- walking ----

LONG CBaseMonster::TestLocalMove(const Vector& start, const Vector& end, CYBaseObject* moveTarget, float* moveDistance)
{
    // The answer is 2 for a clear move, 0 for a blocked one and 1 for a wrong height. The creature
    // stands at start for the test, so its own origin is kept here and put back at the single
    // exit.
    const Vec3 saved = entity->origin;
    entity->origin = ToVec3(start);
    LONG result = 2;
    // With no horizontal distance the move stays clear and moveDistance is left as the caller set
    // it. Any other move without a moveTarget is blocked.
    if (Distance2D(start, end) > 0) {
        if (moveDistance) *moveDistance = 0;
        // There is no walk in the client: only a move onto the object the last trace
        // hit counts as clear.
        if (!moveTarget || moveTarget != LastTraceHitObject()) result = 0;
    }
    // Height matters only without either of the two low entity flags, and only if the target, when
    // there is one, is on the ground. The end is compared with the creature's real height, not
    // with start: a difference of 70 gives 1.
    if (result == 2 && !(entity->entityFlags & 3) &&
        (!moveTarget || (moveTarget->entity && (moveTarget->entity->entityFlags & kOnGround))) &&
        std::fabs(end.z - saved.z) > 64.0f)
        result = 1;
    entity->origin = saved;
    return result;
}

bool CBaseMonster::FindDetour(const Vector& start, const Vector& end, float moveDistance, CYBaseObject* moveTarget,
                              Vector& point)
{
    // The width sets how far aside the candidates lie, so it is held between 24 and 48 for very
    // thin and very broad bodies.
    const float width = std::clamp(entity->size.x, 24.0f, 48.0f);
    const float height = entity->size.z;
    const Vector d = Normalised(end - start, {0, 0, 1});
    // This is the direction turned a quarter to the right in the plane: (1,0) becomes (0,-1).
    const Vector r{d.y, -d.x, 0};
    const Vector o = Origin();
    // The first candidates lie past the obstacle and three widths aside. With a width of 32 and 50
    // units walked, that is 82 ahead and 96 to the side; each further attempt adds 64.
    Vector right = o + d * (width + moveDistance) + r * (3 * width);
    Vector left = o + d * (width + moveDistance) - r * (3 * width);
    const bool flies = entity->moveType == 5;
    Vector up = o + d * moveDistance + Vector(0, 0, 3 * height);
    Vector down = o + d * moveDistance - Vector(0, 0, 3 * height);
    const Vector waypoint = (routeIndex >= 0 && routeIndex < 8) ? route[routeIndex].position : end;
    // A candidate is taken only if both legs are clear: from the creature to it, and from it to
    // the current waypoint.
    auto takes = [&](const Vector& candidate) {
        return TestLocalMove(o, candidate, moveTarget, nullptr) == 2 &&
               TestLocalMove(candidate, waypoint, moveTarget, nullptr) == 2;
    };
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Right is tried before left at each distance, so the nearest detour wins and a tie goes
        // right. If no attempt succeeds, point is not written.
        if (takes(right)) return point = right, true;
        if (takes(left)) return point = left, true;
        if (flies && takes(up)) return point = up, true;
        if (flies && takes(down)) return point = down, true;
        right = right + r * (2 * width);
        left = left - r * (2 * width);
        up = up + Vector(0, 0, 2 * height);
        down = down - Vector(0, 0, 2 * height);
    }
    return false;
}

void CBaseMonster::FollowRoute(float interval)
{
    const float now = GetGameTime();
    if (RouteEmpty()) {
        // An empty route gets one chance to be rebuilt from the goal. With no goal, or no way to
        // it, the task fails.
        if (moveGoalKind == 0 || !RebuildRoute()) {
            TaskFail();
            return;
        }
    }
    // While a wait runs nothing else happens, not even turning. Past this line moveWaitUntil is
    // not in the future, so the differences below tell how long ago the last wait ended.
    if (moveWaitUntil > now) return;
    const Waypoint& waypoint = route[routeIndex];
    FaceTowards(waypoint.position);
    TurnTowardIdealYaw(yawSpeed);
    const Vector direction =
        Normalised(Vector(waypoint.position.x - entity->origin.x, waypoint.position.y - entity->origin.y, 0), {});
    // The path is tested no further than 200 units ahead, or up to the waypoint if that is nearer.
    const float check = std::min(Distance2D(Origin(), waypoint.position), 200.0f);
    // Touching the enemy or target is no obstacle when the waypoint leads to it, so that object is
    // passed to the move test.
    CYBaseObject* moveTarget = (waypoint.kind & ROUTE_ENEMY)    ? enemy
                               : (waypoint.kind & ROUTE_TARGET) ? targetObject
                                                                : nullptr;
    float tested = 0;
    if (TestLocalMove(Origin(), Origin() + direction * check, moveTarget, &tested) != 2) {
        Halt();
        CYBaseObject* blocker = LastTraceHitObject();
        CBaseMonster* blockingCreature = blocker ? AsCreature(blocker) : nullptr;
        bool walkOn = false;
        // A moving creature in the way is likely to clear it, so it is waited for instead of
        // walked round. This is not done for a player, nor within three seconds of the last wait.
        if (blockingCreature && moveWaitTime > 0 && blockingCreature->IsMoving() && !blocker->IsPlayerObject() &&
            now - moveWaitUntil > 3.0f) {
            // With less than a second's walk free, the creature waits; with more, it walks on and
            // leaves the blocker time to go.
            if (tested < groundSpeed) {
                moveWaitUntil = now + moveWaitTime;
                return;
            }
            walkOn = true;
        }
        if (!walkOn) {
            Vector detour;
            if (!FindDetour(Origin(), waypoint.position, tested, moveTarget, detour)) {
                Halt();
                if (moveWaitTime > 0 && !(memoryBits & MEMORY_MOVE_FAILED)) {
                    RebuildRoute();
                    if (!RouteEmpty()) {
                        // A second block within 0.2 seconds of the last wait marks the move as
                        // failed. Blocked at 10.0 the creature waits until 10.1; blocked again at
                        // 10.15 it gets the mark and waits until 10.25; a third block without a
                        // detour fails the task.
                        if (now - moveWaitUntil < 0.2f) memoryBits |= MEMORY_MOVE_FAILED;
                        moveWaitUntil = now + 0.1f;
                        return;
                    }
                }
                TaskFail();
                return;
            }
            InsertWaypoint(detour, ROUTE_DETOUR);
            SimplifyRoute(moveTarget);
        }
    }
    // The slot is read again by index because a detour may have changed the current waypoint since
    // the start.
    const float left = Distance2D(Origin(), route[routeIndex].position);
    if (WaypointReached(left)) AdvanceWaypoint(left);
    if (moveWaitUntil > now) {
        Halt();
        return;
    }
    float step = interval;
    // The step is shortened so that it does not pass the tested stretch: at speed 200 with 10
    // units left, 0.1 seconds becomes 0.05.
    if (groundSpeed > 0 && step * groundSpeed > check) step = check / groundSpeed;
    ExecuteStep(moveTarget, direction, step);
    // The goal was set on entry, so a kind of 0 here means the movement ended during this call,
    // and what is left of the route is cleared.
    if (moveGoalKind == 0) {
        Halt();
        ClearRoute();
    }
}

void CBaseMonster::ExecuteStep(CYBaseObject*, const Vector&, float interval)
{
    if (idealActivity != moveActivity) idealActivity = moveActivity;
    float total = entity->frameRate * groundSpeed * interval;
    // Each step goes to the world's walk, which has nothing to move in the client.
    for (int guard = 0; total > 0.001f && guard < 4096; ++guard) total -= std::min(total, 16.0f);
}

// ---- turning ----

float CBaseMonster::YawToward(const Vector& direction) const
{
    // Yaw is kept in angles.z. A direction with no horizontal part has no yaw, so the current one
    // is returned and nothing turns.
    if (direction.x == 0 && direction.y == 0) return entity->angles.z;
    return std::atan2(direction.y, direction.x) * kRadiansToDegrees;
}

void CBaseMonster::FaceTowards(const Vector& point)
{
    Vector facing = point;
    if (moveActivity == ACT_STRAFE_LEFT) facing = {-point.y, point.x, point.z};
    if (moveActivity == ACT_STRAFE_RIGHT) facing = {point.y, point.x, point.z};
    idealYaw = YawToward({facing.x - entity->origin.x, facing.y - entity->origin.y, 0});
}

float CBaseMonster::YawDifference() const
{
    const float current = entity->angles.z;
    return current == idealYaw ? 0.0f : AngleDeltaDegrees(idealYaw, current);
}

// A small tolerance is allowed because the angles are floats and may never match exactly.
bool CBaseMonster::IsFacingIdealYaw() const { return std::fabs(YawDifference()) <= 0.006f; }

void CBaseMonster::PickTurnActivity()
{
    const float d = YawDifference();
    // A positive difference is a turn to the left. Exactly -45 already turns right, while 45 does
    // not yet turn left; smaller differences keep the present activity.
    if (d <= -45 && HasActivity(ACT_TURN_RIGHT)) idealActivity = ACT_TURN_RIGHT;
    else if (d > 45 && HasActivity(ACT_TURN_LEFT)) idealActivity = ACT_TURN_LEFT;
}

float CBaseMonster::TurnTowardIdealYaw(float speed)
{
    const float current = entity->angles.z;
    if (current == idealYaw) return 0;
    float move = AngleDeltaDegrees(idealYaw, current);
    // At speed 20 and a frame of 0.05 seconds the limit is 10 degrees, so a turn of 30 takes three
    // calls.
    const float limit = speed * GetGameContext()->frameInterval * 10.0f;
    move = std::clamp(move, -limit, limit);
    entity->angles.z = NormalizeDegrees(current + move);
    // The head takes up what the body has still to turn, so this must follow the change of angle:
    // after 10 of 30 degrees it gets 20.
    if (capabilityBits & CAP_TURN_HEAD) SetControllerValue(0, AngleDeltaDegrees(idealYaw, entity->angles.z));
    return move;
}

Vector CBaseMonster::GetWeaponOrigin()
{
    Vec3 f, s, u;
    AnglesToAxes(entity->angles, f, s, u);
    return Origin() + ToVector(f) * weaponOffset.x + ToVector(s) * weaponOffset.x + ToVector(u) * weaponOffset.z;
}

// ---- searches over the node graph ----

bool CBaseMonster::RouteNearTarget(const Vector& threat, const Vector& viewOffset, float minimum, float maximum)
{
    CNodeGraph& graph = NodeGraph();
    if (!graph.present || !graph.linked) return false;
    if (maximum == 0) maximum = 784.0f;
    // The minimum is held to half the maximum so that a band of distances is left: with the
    // default of 784 it is 392 at most.
    minimum = std::min(minimum, maximum * 0.5f);
    const LONG own = graph.NearestNodeFor(entity->origin, *entity);
    if (own < 0) return false;
    const auto count = static_cast<LONG>(graph.nodes.size());
    const int hull = HullOf(entity->moveType, entity->mins);
    const Vector eye = threat + viewOffset;
    for (LONG k = 0; k < count; ++k) {
        // The search goes on after the node chosen last time and wraps round, so repeated calls
        // spread over the graph. FindHintSpotNode moves the same index.
        const LONG i = (graph.hintSearchIndex + k) % count;
        const Vector node = ToVector(graph.nodes[static_cast<size_t>(i)].origin);
        if (i != own && graph.PathLength(own, i, hull, static_cast<LONG>(capabilityBits)) <= 0) continue;
        // The distance is measured from the threat here, whereas FindCoverNode measures it from
        // the creature.
        const float d = Distance(node, threat);
        if (!(d > minimum && d < maximum)) continue;
        // The spot must have a clear line from the creature's eye height to the threat, the
        // opposite of what cover needs.
        if (!LineClear(node + ToVector(entity->viewOffset), eye, this)) continue;
        if (!PlanRoute(node, ROUTE_LOCATION, nullptr)) continue;
        graph.hintSearchIndex = (i + 1) % count;
        // PlanRoute stores the goal only when it goes through the graph, so it is set here for the
        // other routes too; a later rebuild depends on it.
        moveGoalPosition = node;
        return true;
    }
    return false;
}

bool CBaseMonster::FindCoverNode(const Vector& threat, const Vector& viewOffset, float minimum, float maximum)
{
    CNodeGraph& graph = NodeGraph();
    if (!graph.present || !graph.linked) return false;
    if (maximum == 0) maximum = 784.0f;
    minimum = std::min(minimum, maximum * 0.5f);
    const LONG own = graph.NearestNodeFor(entity->origin, *entity);
    const LONG theirs = graph.NearestNodeFor(ToVec3(threat), *entity);
    if (own < 0) return false;
    const auto count = static_cast<LONG>(graph.nodes.size());
    const int hull = HullOf(entity->moveType, entity->mins);
    const auto caps = static_cast<LONG>(capabilityBits);
    const Vector eye = threat + viewOffset;
    for (LONG k = 0; k < count; ++k) {
        const LONG i = (graph.coverSearchIndex + k) % count;
        const Vector node = ToVector(graph.nodes[static_cast<size_t>(i)].origin);
        const float d = Distance(node, Origin());
        if (!(d >= minimum && d < maximum)) continue;
        // A clear line to the threat's eye means the node hides nothing, so it is passed over.
        if (LineClear(node + viewOffset, eye, this)) continue;
        // A node closer along the graph to the threat than to the creature is skipped: 300 to the
        // threat's node against 400 to its own would mean running towards the danger.
        if (theirs >= 0 && theirs != own &&
            graph.PathLength(i, theirs, hull, caps) < graph.PathLength(i, own, hull, caps))
            continue;
        if (!IsCoverUsable(node)) continue;
        // The cheaper tests come first because this call already starts the move. Even when it
        // fails, it has replaced the activity, wait time and goal.
        if (!GoToPosition(ACT_RUN_GX, 0, node)) continue;
        graph.coverSearchIndex = (i + 1) % count;
        return true;
    }
    return false;
}

bool CBaseMonster::FindSidewaysCover(const Vector& threat, const Vector& viewOffset)
{
    const Vector side = Side() * 48.0f;
    const Vector eye = threat + viewOffset;
    Vector right = Origin(), left = Origin();
    // Spots are tried in steps of 48 units on both sides, right before left, out to 240 units, so
    // the nearest usable cover wins.
    for (int step = 0; step < 5; ++step) {
        right = right + side;
        left = left - side;
        for (const Vector& spot : {right, left}) {
            if (LineClear(spot + ToVector(entity->viewOffset), eye, this)) continue;
            if (!IsCoverUsable(spot)) continue;
            // Sideways cover must be reached by a straight walk, although GoToPosition could also
            // find a way round.
            if (TestLocalMove(Origin(), spot, nullptr, nullptr) != 2) continue;
            if (GoToPosition(ACT_RUN_GX, 0, spot)) return true;
        }
    }
    return false;
}

LONG CBaseMonster::FindHintSpotNode()
{
    CNodeGraph& graph = NodeGraph();
    if (!graph.present || !graph.linked) return -1;
    const Vector eye = EyePointOf(*this);
    const auto count = static_cast<LONG>(graph.nodes.size());
    for (LONG k = 0; k < count; ++k) {
        const LONG i = (graph.hintSearchIndex + k) % count;
        const GraphNode& n = graph.nodes[static_cast<size_t>(i)];
        // A hint type of 0 marks a node without a hint. Other types count only if this creature
        // accepts them.
        if (n.hintType == 0 || !AcceptsHint(n.hintType)) continue;
        // An activity of 0 asks nothing of the creature; otherwise it must have the animation the
        // hint calls for.
        if (n.hintActivity != 0 && !HasActivity(n.hintActivity)) continue;
        if (!LineClear(eye, ToVector(n.origin), this)) continue;
        // Moving the index on makes the next search start past this node. No route is planned
        // here: the caller gets the node's index, or -1 when none fits.
        graph.hintSearchIndex = (i + 1) % count;
        return i;
    }
    return -1;
}
