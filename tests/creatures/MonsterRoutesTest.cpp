// How a creature with a brain walks: waypoints, the straight-walk test, detours,
// the route's bookkeeping, routes through the node graph and turning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrainScene.h"

namespace {

using brain::BrainScene;
using brain::CTestCreature;

// Answers the straight-walk test from a rule and records what it was asked.
class CScriptedWalker : public CTestCreature {
public:
    CScriptedWalker() : CTestCreature("walker") {}
    LONG TestLocalMove(const Vector& start, const Vector& end, CYBaseObject* moveTarget, float* moveDistance) override
    {
        asked.push_back({start, end});
        return rule ? rule(start, end) : CTestCreature::TestLocalMove(start, end, moveTarget, moveDistance);
    }
    std::vector<std::pair<Vector, Vector>> asked;
    std::function<LONG(const Vector&, const Vector&)> rule;
};

class Routes : public BrainScene {};

} // namespace

TEST_F(Routes, AWaypointIsReachedWithinEightUnits)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    EXPECT_TRUE(c.WaypointReached(8));
    EXPECT_FALSE(c.WaypointReached(8.01f));
}

TEST_F(Routes, TheStraightWalkTestAnswersBlockedNoDetourOrClear)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    CTestCreature& target = Spawn("target", {100, 0, 0}, 0, false);
    target.entity->entityFlags |= kOnGround;
    TraceQuery trace;
    TraceSegment({0, 0, 40}, {200, 0, 40}, 1, &c, trace); // the last trace hits the target
    ASSERT_EQ(LastTraceHitObject(), &target);
    struct Case {
        const char* what;
        Vector end;
        CYBaseObject* target;
        DWORD flags;
        LONG result;
    };
    const Case cases[] = {
        {"sideways, no target", {50, 0, 0}, nullptr, 0, 0},
        {"sideways to the object the last trace hit", {100, 0, 0}, &target, 0, 2},
        {"sideways to the hit object 65 higher", {100, 0, 65}, &target, 0, 1},
        {"straight up 64", {0, 0, 64}, nullptr, 0, 2},
        {"straight up 65", {0, 0, 65}, nullptr, 0, 1},
        {"straight up 65, flying", {0, 0, 65}, nullptr, 1, 2},
        {"straight down 65, swimming", {0, 0, -65}, nullptr, 2, 2},
    };
    for (const Case& k : cases) {
        c.entity->entityFlags = (c.entity->entityFlags & ~3u) | k.flags;
        float distance = -1;
        EXPECT_EQ(c.TestLocalMove(c.Origin(), k.end, k.target, &distance), k.result) << k.what;
        EXPECT_FLOAT_EQ(c.entity->origin.x, 0) << k.what; // moved back after the test
    }
}

TEST_F(Routes, DetoursTryTheRightBeforeTheLeftAtMostEightTimes)
{
    auto& c = static_cast<CScriptedWalker&>(*[&] {
        auto* w = new CScriptedWalker;
        root.AttachChild(w);
        w->Spawn();
        return w;
    }());
    c.route[0] = {{200, 0, 0}, ROUTE_LOCATION | ROUTE_GOAL};
    Vector point;
    c.rule = [](const Vector&, const Vector&) { return LONG{0}; };
    EXPECT_FALSE(c.FindDetour(c.Origin(), {200, 0, 0}, 10, nullptr, point));
    EXPECT_EQ(c.asked.size(), 16u); // eight tries of right and left, each blocked at once
    // Width 32 (the box's), so the first right candidate lies 96 to the right (-y).
    EXPECT_FLOAT_EQ(c.asked[0].second.y, -96);
    EXPECT_FLOAT_EQ(c.asked[0].second.x, 42);
    EXPECT_FLOAT_EQ(c.asked[1].second.y, 96);
    EXPECT_FLOAT_EQ(c.asked[2].second.y, -160); // moved out by twice the width
    // Both sides open: the right one is taken.
    c.asked.clear();
    c.rule = [](const Vector&, const Vector&) { return LONG{2}; };
    ASSERT_TRUE(c.FindDetour(c.Origin(), {200, 0, 0}, 10, nullptr, point));
    EXPECT_FLOAT_EQ(point.y, -96);
    // Only the third left candidate is open.
    c.rule = [](const Vector& from, const Vector& to) { return LONG{(from.y == 224 || to.y == 224) ? 2 : 0}; };
    ASSERT_TRUE(c.FindDetour(c.Origin(), {200, 0, 0}, 10, nullptr, point));
    EXPECT_FLOAT_EQ(point.y, 224);
}

TEST_F(Routes, InsertingAndSimplifyingTheRoute)
{
    auto* w = new CScriptedWalker;
    root.AttachChild(w);
    w->Spawn();
    CScriptedWalker& c = *w;
    c.moveGoalKind = ROUTE_LOCATION;
    c.route[0] = {{100, 0, 0}, ROUTE_LOCATION};
    c.route[1] = {{200, 0, 0}, ROUTE_LOCATION | ROUTE_GOAL | ROUTE_KEEP};
    c.route[2].kind = 0;
    c.InsertWaypoint({50, 50, 0}, ROUTE_DETOUR);
    EXPECT_EQ(c.route[0].kind, ROUTE_DETOUR | ROUTE_LOCATION);
    EXPECT_FLOAT_EQ(c.route[0].position.y, 50);
    EXPECT_EQ(c.route[1].kind, ROUTE_LOCATION);
    EXPECT_EQ(c.route[2].kind, ROUTE_LOCATION | ROUTE_GOAL | ROUTE_KEEP);

    // Every straight walk is clear: only the goal is left.
    c.rule = [](const Vector&, const Vector&) { return LONG{2}; };
    c.SimplifyRoute(nullptr);
    EXPECT_EQ(c.routeIndex, 0);
    EXPECT_FLOAT_EQ(c.route[0].position.x, 200);
    EXPECT_EQ(c.route[1].kind, 0u);

    // Path corners stay; a blocked waypoint gives way to the midpoint after it.
    c.route[0] = {{100, 0, 0}, ROUTE_PATH_CORNER};
    c.route[1] = {{100, 100, 0}, ROUTE_LOCATION};
    c.route[2] = {{0, 100, 0}, ROUTE_LOCATION | ROUTE_GOAL};
    c.route[3].kind = 0;
    c.rule = [](const Vector& from, const Vector& to) {
        return LONG{(from.x == 100 && from.y == 0 && to.x == 0) ? 0 : 2};
    };
    c.SimplifyRoute(nullptr);
    EXPECT_EQ(c.route[0].kind, ROUTE_PATH_CORNER);
    EXPECT_FLOAT_EQ(c.route[1].position.x, 50);
    EXPECT_FLOAT_EQ(c.route[1].position.y, 100);
    EXPECT_EQ(c.route[1].kind, ROUTE_LOCATION | ROUTE_DETOUR);
    EXPECT_EQ(c.route[2].kind, ROUTE_LOCATION | ROUTE_GOAL);
    EXPECT_EQ(c.route[3].kind, 0u);
}

TEST_F(Routes, TurningTakesTheShortestWayAtTheYawSpeed)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    struct Case {
        float from, ideal, speed, change, after;
    };
    for (const Case k : {Case{170, -170, 90, 20, -170}, Case{-170, 170, 90, -20, 170}, Case{0, 90, 10, 10, 10},
                         Case{0, -90, 10, -10, -10}, Case{30, 30, 10, 0, 30}}) {
        c.entity->angles.z = k.from;
        c.idealYaw = k.ideal;
        EXPECT_FLOAT_EQ(c.TurnTowardIdealYaw(k.speed), k.change) << k.from << " -> " << k.ideal;
        EXPECT_NEAR(c.entity->angles.z, k.after, 1e-4f);
    }
    // Facing is a difference of at most 0.006 degrees; turning picks the model's turns.
    c.entity->angles.z = 0;
    c.idealYaw = 0.006f;
    EXPECT_TRUE(c.IsFacingIdealYaw());
    c.idealYaw = 0.007f;
    EXPECT_FALSE(c.IsFacingIdealYaw());
    c.idealActivity = ACT_IDLE;
    c.idealYaw = 46;
    c.PickTurnActivity();
    EXPECT_EQ(c.idealActivity, ACT_TURN_LEFT);
    c.idealYaw = -45;
    c.PickTurnActivity();
    EXPECT_EQ(c.idealActivity, ACT_TURN_RIGHT);
}

TEST_F(Routes, WithoutAGraphEveryNodeSearchFailsAtOnce)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    EXPECT_FALSE(c.RouteToNode({500, 0, 0}));
    EXPECT_FALSE(c.RouteNearTarget({500, 0, 0}, {}, 0, 0));
    EXPECT_FALSE(c.FindCoverNode({500, 0, 0}, {}, 0, 784));
    EXPECT_EQ(c.FindHintSpotNode(), -1);
    // A goal the creature cannot walk to straight has no route then.
    EXPECT_FALSE(c.GoToPosition(ACT_WALK_GX, 2, {500, 0, 0}));
}

TEST_F(Routes, ARouteThroughTheNodeGraph)
{
    CNodeGraph& g = NodeGraph();
    for (int i = 0; i < 4; ++i) g.AddNode({static_cast<float>(i) * 100, 0, 0}, 0, 0, 0, false);
    std::vector<GraphLink> links;
    for (LONG i = 0; i < 3; ++i) {
        GraphLink l;
        l.source = i, l.destination = i + 1, l.hulls = 15;
        links.push_back(l);
        std::swap(l.source, l.destination);
        links.push_back(l);
    }
    g.Build(links, nullptr);
    g.lineClear = [](const Vec3&, const Vec3&) { return true; };
    CTestCreature& c = Spawn("c", {0, 10, 0});
    ASSERT_TRUE(c.GoToPosition(ACT_WALK_GX, 2, {310, 0, 0}));
    EXPECT_EQ(c.moveGoalKind, static_cast<LONG>(ROUTE_LOCATION));
    // No straight walk in the client, so nothing is simplified away.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.route[i].kind, ROUTE_NODE) << i;
        EXPECT_FLOAT_EQ(c.route[i].position.x, static_cast<float>(i) * 100) << i;
    }
    EXPECT_EQ(c.route[4].kind, ROUTE_NODE | ROUTE_GOAL);
    EXPECT_FLOAT_EQ(c.route[4].position.x, 310);
    EXPECT_EQ(c.route[5].kind, 0u);
    // Reaching a waypoint moves on to the next.
    c.AdvanceWaypoint(0);
    EXPECT_EQ(c.routeIndex, 1);
    c.ClearRoute();
    EXPECT_TRUE(c.RouteEmpty());
    EXPECT_EQ(c.moveGoalKind, 0);
}
