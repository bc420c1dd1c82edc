// A small scene for creatures with a brain: a model with the activities a brain
// asks for, a creature class of kind 57 that starts its brain, walls that block the
// world's trace test, a local player that can stand near, a fake clock and seeded
// generators. Every pass thinks the scene's tree and steps each model's frame as
// the renderer's draw would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CritterModel.h"
#include "FrameTimes.h"
#include "RecordingCreatureWorld.h"
#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "creatures/Creatures.h"
#include "creatures/NodeGraph.h"
#include "world/GraphicObject.h"
#include "world/StudioModel.h"

namespace brain {

using namespace sampledata;

inline StudioSequenceSpec Act(const char* name, int activity, int frames, bool loops,
                              std::vector<StudioEventSpec> events = {})
{
    StudioSequenceSpec s = critter::Sequence(name, activity, 1, frames, 10, loops);
    s.boxMin = {-16, -16, 0};
    s.boxMax = {16, 16, 72};
    s.events = std::move(events);
    return s;
}

// Sequences: idle (1), walk (3), run (4), turn left (15), turn right (16), melee A
// (30), small flinch (26), head flinch (70), die simply (36), die forward (38).
inline StudioModelSpec Model()
{
    StudioModelSpec m = critter::Description();
    m.name = "brainy";
    m.eye = {0, 0, 40};
    StudioSequenceSpec walk = Act("walk", ACT_WALK_GX, 5, true);
    walk.movement = {40, 0, 0};
    m.sequences = {Act("idle", ACT_IDLE, 11, true),           walk,
                   Act("run", ACT_RUN_GX, 5, true),           Act("left", ACT_TURN_LEFT, 3, false),
                   Act("right", ACT_TURN_RIGHT, 3, false),    Act("bite", ACT_MELEE_ATTACK1, 5, false),
                   Act("flinch", ACT_SMALL_FLINCH, 3, false), Act("headflinch", ACT_FLINCH_HEAD, 3, false),
                   Act("die", ACT_DIESIMPLE, 5, false),       Act("fall", ACT_DIEFORWARD, 5, false)};
    m.transitionNodes = 0;
    m.transitions.clear();
    return m;
}

// A creature of kind 57 that starts its brain once placed.
class CTestCreature : public KindOf<CBaseMonster, CLASS_FROG> {
    RHM_ITEM_CLONE(CTestCreature)
public:
    explicit CTestCreature(const char* objectName, const char* model = "brainy.mdl") : KindOf(objectName, model) {}
    void Spawn()
    {
        entity->health = 100;
        entity->moveType = 4;
        entity->entityFlags |= kOnGround;
        SetEntityBounds(*entity, {-16, -16, 0}, {16, 16, 72});
        viewConeCosine = 0.5f;
        yawSpeed = 90;
        InitCreature();
    }
};

// An object of player kind (attitude 1 with kind 57).
class CTestPlayer : public KindOf<CYObject, CLASS_PLAYER> {
public:
    explicit CTestPlayer(const char* objectName) : KindOf(objectName) {}
    bool IsPlayerObject() const override { return true; }
};

// The recording world with a trace test that stops at the walls and at the solid
// objects of the scene's tree.
class BrainWorld : public RecordingCreatureWorld {
public:
    void TraceTest(TraceQuery& trace) override
    {
        if (trace.queryType != TraceQuery::segment) return;
        auto test = [&](CYBaseObject& o) {
            if (&o == trace.ignoreObject || !o.entity || o.entity->solid == 0) return;
            if (SegmentBoxOverlap(trace.start, trace.end, o.worldBox) && trace.nearest > 0.5f) {
                trace.nearest = 0.5f;
                trace.hitObject = &o;
            }
        };
        for (CYBaseObject* w : walls) test(*w);
        if (root)
            for (CYBaseObject* o = root->FirstDescendant(); o && !root->IsWalkDone(); o = root->NextDescendant())
                test(*o);
    }
    std::vector<CYBaseObject*> walls;
};

class BrainScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        install = std::make_unique<TempInstall>();
        install->Write("CModels/brainy.mdl", WriteStudioModel(Model()));
        SeedRandom(35);
        SeedCreatureRand(35);
        SetFrameTimes(100, 100);
        GetGameContext()->frameInterval = 0.1f;
        world.root = &root;
        world.player = &player;
        world.playerAt = {0, 0, 0};
    }
    void TearDown() override
    {
        // The creatures go before the tree that holds them.
        while (root.firstChild) {
            CYBaseObject* first = root.UnlinkDescendant(root.firstChild);
            delete first;
        }
        for (CYBaseObject* w : world.walls) ForgetTraceHit(w), delete w;
        NodeGraph().Free();
        DeleteGameContext();
    }

    // A creature of kind 57 in the scene at the place, facing the yaw.
    CTestCreature& Spawn(const char* name, const Vec3& at, float yaw = 0, bool start = true)
    {
        auto* c = new CTestCreature(name);
        root.AttachChild(c);
        c->entity->angles.z = yaw;
        Place(*c, at);
        if (start) c->Spawn();
        Place(*c, at);
        return *c;
    }
    static void Place(CYBaseObject& o, const Vec3& at)
    {
        SetEntityOrigin(*o.entity, at);
        o.worldBox = {{at.x - 16, at.y - 16, at.z}, {at.x + 16, at.y + 16, at.z + 72}};
    }
    // A wall: a solid box the trace test stops at.
    void Wall(const Vec3& lo, const Vec3& hi)
    {
        auto* w = new CYObject("wall");
        w->worldBox = {lo, hi};
        world.walls.push_back(w);
    }
    // One pass: the clock moves on, the tree thinks, every model steps its frame.
    void Pass(float seconds = 0.1f)
    {
        CYGameContext* c = GetGameContext();
        c->prevDrawTime = c->drawTime;
        c->drawTime += seconds;
        c->frameInterval = seconds;
        CYBaseObject::ThinkTree(root.firstChild, c->drawTime);
        for (CYBaseObject* o = root.firstChild; o; o = o->nextSibling)
            if (auto* item = dynamic_cast<CYAnimatingItemObject*>(o))
                if (CCModel* model = item->GetModel()) model->Advance(seconds);
    }
    void Run(float seconds)
    {
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) Pass();
    }
    float Now() const { return GetGameContext()->drawTime; }

    std::unique_ptr<TempInstall> install;
    BrainWorld world;
    CYObject root{"scene"};
    CTestPlayer player{"player"};
};

} // namespace brain
