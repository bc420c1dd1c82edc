/*
 * Drives butterflies, locusts, crabs and the flock object that makes them through their think,
 * step and draw passes on a fake clock. Templates files prototypes in the global item index, tests
 * clone creatures from it by id, and Tick moves the clock and runs one think. A creature goes from
 * StartThink through ChooseStepThink to its step function, so tests of the step itself call Prime
 * first to get past the first two. The flock tests instead work on CButterflyFlock, which creates
 * members after a delay and then passes think, update and draw on to them. The recording world
 * supplies ground, player, night and hour, and logs sound and glow calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CritterModel.h"
#include "FrameTimes.h"
#include "RecordingCreatureWorld.h"
#include "RecordingNotices.h"
#include "RecordingObjectView.h"
#include "app/GameRandom.h"
#include "creatures/Creatures.h"
#include "objects/ItemTemplateIndex.h"

namespace {

// The kind fills the bits from 16 up and the index the low 16, so Id(56, 2) is 56 * 65536 + 2 =
// 3670018 and id >> 16 gives back 56.
constexpr LONG Id(LONG kind, LONG index) { return kind << 16 | index; }

// The creature templates of the item files, filed in the context for one test.
class Templates {
public:
    // The class follows from the kind, and a kind that is neither locust nor crab becomes a
    // butterfly. The global index points straight into items, so that vector must not grow once
    // the constructor is done.
    explicit Templates(std::vector<LONG> ids)
    {
        for (LONG id : ids) {
            CYItemObject* t = nullptr;
            if (id >> 16 == CLASS_LOCUST) t = new CLocust("locust", "critter.mdl");
            else if (id >> 16 == CLASS_CRAB) t = new CCrab("crab", "critter.mdl");
            else t = new CButterfly("butterfly", "critter.mdl");
            t->id = id;
            items.push_back(t);
            owned.emplace_back(t);
        }
        g_itemTemplates.templates = items.data();
        g_itemTemplates.templateCount = static_cast<LONG>(items.size());
    }
    // This body runs before owned frees the templates, so the global index never points at deleted
    // objects.
    ~Templates()
    {
        g_itemTemplates.templates = nullptr;
        g_itemTemplates.templateCount = 0;
    }
    template <class T = CButterfly>
    std::unique_ptr<T> Clone(LONG id)
    {
        // The cast is unchecked: T must be the class that the constructor picked for this id's
        // kind, for instance CLocust for kind 81. The caller owns the clone.
        return std::unique_ptr<T>(static_cast<T*>(CloneItemById(id)));
    }
    std::vector<CYItemObject*> items;
    std::vector<std::unique_ptr<CYItemObject>> owned;
};

class Creatures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The model file has to exist before a test builds templates or clones naming critter.mdl.
        // Two separate random generators are in play, so both are seeded.
        install = critter::Install();
        SeedRandom(21);
        SeedCreatureRand(5);
        SetFrameTimes(9.95f, 10);
    }
    void TearDown() override { DeleteGameContext(); }
    // One frame of the fake clock, a little over the 0.1 s step, then the think pass.
    static void Tick(CYBaseObject& o)
    {
        CYGameContext* c = GetGameContext();
        // The old draw time becomes the previous one, so a frame lasts 0.11 s: from 10 the clock
        // goes to 10.11, and a think set for 10.1 is due.
        SetFrameTimes(c->drawTime, c->drawTime + 0.11f);
        o.Think(c->drawTime);
    }
    // A live creature whose step runs on every tick from now on.
    template <class T>
    static void Prime(T& creature, const Vec3& at, float radius, float cruising)
    {
        SetEntityOrigin(*creature.entity, at);
        creature.home = {};
        creature.wanderRadius = radius;
        creature.cruisingSpeed = cruising;
        Tick(creature); // StartThink
        Tick(creature); // ChooseStepThink: the step from the next tick on
        // ChooseStepThink has just copied the cruising speed into the speed; going back to 0 lets
        // tests watch the speed build up from rest.
        creature.entity->speed = 0;
    }
    std::unique_ptr<TempInstall> install;
    RecordingNotices notices;
    RecordingCreatureWorld world;
};

using ThinkFn = CYBaseObject::ThinkFn;

} // namespace

TEST_F(Creatures, ThinkChainTiming)
{
    Templates t({Id(56, 0), Id(56, 2)});
    struct Case {
        LONG id;
        ThinkFn step;
    };
    // The template index picks the step: index 0 flies with StepThink, index 2 with DivingStep.
    const Case cases[] = {{Id(56, 0), static_cast<ThinkFn>(&CButterfly::StepThink)},
                          {Id(56, 2), static_cast<ThinkFn>(&CButterfly::DivingStep)}};
    for (const Case& c : cases) {
        auto b = t.Clone(c.id);
        EXPECT_EQ(b->thinkCallback, static_cast<ThinkFn>(&CButterfly::StartThink));
        EXPECT_FLOAT_EQ(b->nextThinkTime, GetGameTime() + 0.1f);
        EXPECT_STREQ(EntityString(b->entity->className), "monster_flyer");
        EXPECT_FLOAT_EQ(b->entity->maxs.x, 5);
        b->Think(GetGameTime() + 0.05f); // not due yet
        EXPECT_EQ(b->thinkCallback, static_cast<ThinkFn>(&CButterfly::StartThink));
        Tick(*b);
        EXPECT_EQ(b->thinkCallback, static_cast<ThinkFn>(&CButterfly::ChooseStepThink));
        EXPECT_FLOAT_EQ(b->nextThinkTime, GetGameTime() + 0.1f);
        // This must be set before the second tick, because ChooseStepThink takes the starting
        // speed from it.
        b->cruisingSpeed = 40;
        Tick(*b);
        EXPECT_EQ(b->thinkCallback, c.step) << c.id;
        EXPECT_FLOAT_EQ(b->entity->speed, 40);
        EXPECT_FLOAT_EQ(b->nextThinkTime, GetGameTime() + 0.1f);
    }
}

TEST_F(Creatures, ButterflyTurnsHomeAndKeepsItsSpeedAndHeight)
{
    Templates t({Id(56, 0)});
    struct Case {
        float x, y; // facing +x, home at the origin
        float radius;
        float yawRate; // degrees a second, + turns left
    };
    // Outside the radius the turn is (excess / radius + 1) * 75: at 60 with radius 50 that is 1.2
    // * 75 = 90, at 150 it is 225. The half unit in y puts home just to one side of straight
    // behind or ahead, which fixes the shorter way to turn.
    const Case cases[] = {
        {60, -0.5f, 50, (10 / 50.0f + 1) * 75}, // outside: turns the short way towards home
        {150, -0.5f, 50, (100 / 50.0f + 1) * 75},
        {-60, 0.5f, 50, -(10 / 50.0f + 1) * 75},
        {10, 0, 0, 75}, // a zero radius turns at the base rate
        {0, 0, 0, 75},
        {20, 0, 50, 0}, // inside: no turn
    };
    for (const Case& c : cases) {
        auto b = t.Clone(Id(56, 0));
        Prime(*b, {c.x, c.y, 40}, c.radius, 12);
        b->entity->angles = {0, 20, 0}; // nose up: the flight stays level anyway
        Tick(*b);
        EXPECT_NEAR(std::fabs(b->entity->avelocity.z), std::fabs(c.yawRate), 0.01f) << c.x << " r " << c.radius;
        // The sign is left unchecked where there is no turn, and at home itself, where no
        // direction leads home.
        if (c.yawRate != 0 && c.x != 0) {
            EXPECT_EQ(b->entity->avelocity.z > 0, c.yawRate > 0) << c.x;
        }
        EXPECT_FALSE(std::isnan(b->entity->angles.z));
        EXPECT_FLOAT_EQ(b->entity->velocity.z, 0);
        EXPECT_FLOAT_EQ(b->entity->origin.z, 40);
    }

    // Back inside, the turn stops on the next step; the speed grows by 5 to past the
    // cruising speed and no further.
    auto b = t.Clone(Id(56, 0));
    // After Prime the speed is 0 and the four ticks take it through 5, 10, 15 and 15: at 10 it is
    // still below the cruising 12, at 15 it no longer is.
    Prime(*b, {60, 0, 0}, 50, 12);
    Tick(*b);
    EXPECT_EQ(b->turning, 1);
    SetEntityOrigin(*b->entity, {10, 0, 0});
    Tick(*b);
    EXPECT_EQ(b->turning, 0);
    EXPECT_FLOAT_EQ(b->entity->avelocity.z, 0);
    Tick(*b);
    Tick(*b);
    EXPECT_FLOAT_EQ(b->entity->speed, 15);
}

TEST_F(Creatures, FrameRateStaysInItsBand)
{
    Templates t({Id(56, 0)});
    auto b = t.Clone(Id(56, 0));
    struct Case {
        float smoothed, speed, rate;
    };
    // The rows fit a tenth of the gap between the speed and the old smoothed speed, held to
    // 0.5..3.8. From 0 to 20 gives 2; from 10 to 12 would give 0.2 and is raised to 0.5; 1000 to 0
    // is cut to 3.8, so slowing down counts like speeding up.
    const Case cases[] = {{0, 0, 0.5f}, {0, 20, 2}, {0, 1000, 3.8f}, {1000, 0, 3.8f}, {10, 12, 0.5f}};
    for (const Case& c : cases) {
        b->smoothedSpeed = c.smoothed;
        b->entity->speed = c.speed;
        b->UpdateAttitude();
        EXPECT_FLOAT_EQ(b->entity->frameRate, c.rate) << c.smoothed << " " << c.speed;
        EXPECT_FLOAT_EQ(b->smoothedSpeed, c.smoothed * 0.8f + c.speed * 0.2f);
    }
}

TEST_F(Creatures, OutOfViewNothingMovesAndTheTimerStands)
{
    Templates t({Id(56, 0)});
    RecordingObjectView view;
    world.view = &view;
    auto b = t.Clone(Id(56, 0));
    // Everything is in view while Prime runs; the switch to 1e30 afterwards hides the creature for
    // the tick under test.
    view.visibleFromX = -1e30f;
    Prime(*b, {60, 0, 0}, 50, 12);
    b->actionTimer = 0.5f;
    view.visibleFromX = 1e30f;
    // At 60 with radius 50, a visible butterfly would turn and gain 5 in speed, so the zeros below
    // show that the step was skipped.
    Tick(*b);
    EXPECT_FLOAT_EQ(b->entity->speed, 0);
    EXPECT_FLOAT_EQ(b->actionTimer, 0.5f);
    EXPECT_FLOAT_EQ(b->entity->avelocity.z, 0);
    // Drawing moves a visible creature by its velocity, so a large one would show up in origin.x
    // if the hidden creature were moved.
    b->entity->velocity = {100, 0, 0};
    b->DrawSelf(view);
    EXPECT_FLOAT_EQ(b->entity->origin.x, 60);
    EXPECT_FLOAT_EQ(b->nextThinkTime, GetGameTime() + 0.1f); // still stepping
}

TEST_F(Creatures, TemplatesSetTheirLooks)
{
    Templates t({Id(56, 2), Id(56, 3), Id(56, 4)});
    struct Case {
        LONG id;
        float source, dest;
        bool blend;
    };
    const Case cases[] = {
        {Id(56, 2), 0.3f, 0.4f, false}, {Id(56, 3), 0.4f, 0.5f, true}, {Id(56, 4), 0.5f, 0.5f, false}};
    for (const Case& c : cases) {
        auto b = t.Clone(c.id);
        EXPECT_FLOAT_EQ(b->alphaSource, c.source) << c.id;
        EXPECT_FLOAT_EQ(b->alphaDest, c.dest) << c.id;
        EXPECT_EQ((b->flags & 0x80000000u) != 0, c.blend) << c.id;
    }

    // The translucent one hovers 15 below the ground.
    world.ground = 30;
    auto ghost = t.Clone(Id(56, 3));
    Prime(*ghost, {0, 0, 0}, 50, 12);
    Tick(*ghost);
    EXPECT_FLOAT_EQ(ghost->entity->origin.z, 15);

    // The glow goes only into the per-frame pass.
    RecordingObjectView view;
    view.visibleFromX = -1e30f;
    auto glow = t.Clone(Id(56, 4));
    glow->drawScale = 1.5f;
    view.primary = false;
    glow->DrawSelf(view);
    EXPECT_TRUE(world.log.empty());
    view.primary = true;
    glow->DrawSelf(view);
    EXPECT_EQ(world.log, (std::vector<std::string>{"glow 1.500000"}));
    // The log is emptied so that the index 2 butterfly, drawn in the same pass, can be seen to add
    // no glow.
    world.log.clear();
    t.Clone(Id(56, 2))->DrawSelf(view);
    EXPECT_TRUE(world.log.empty());
}

TEST_F(Creatures, LocustFacesHomeAndCrabBurrows)
{
    Templates t({Id(81, 0), Id(82, 0)});
    auto locust = t.Clone<CLocust>(Id(81, 0));
    Prime(*locust, {0, 100, 0}, 50, 30);
    // The yaw starts well off the target to show that the locust snaps to face home in one step,
    // where the butterfly turns at a rate.
    locust->entity->angles.z = 10;
    Tick(*locust);
    EXPECT_NEAR(locust->entity->angles.z, -90, 1e-3f); // home lies straight along -y
    EXPECT_FLOAT_EQ(locust->entity->speed, 20);

    world.ground = 7;
    auto crab = t.Clone<CCrab>(Id(82, 0));
    Prime(*crab, {0, 0, 0}, 50, 30);
    // A buried crab sits 10 below the ground (7 - 10 = -3) and loses its speed at once. A walking
    // one stands 2 above it (7 + 2 = 9) and gains 5 per step from rest.
    crab->buried = 1;
    crab->walkTimer = -100; // no flip in this step
    crab->entity->speed = 25;
    Tick(*crab);
    EXPECT_FLOAT_EQ(crab->entity->origin.z, -3);
    EXPECT_FLOAT_EQ(crab->entity->speed, 0);
    EXPECT_FLOAT_EQ(crab->entity->velocity.x, 0);
    EXPECT_FLOAT_EQ(crab->entity->avelocity.y, 0);
    crab->buried = 0;
    Tick(*crab);
    EXPECT_FLOAT_EQ(crab->entity->origin.z, 9);
    EXPECT_FLOAT_EQ(crab->entity->speed, 5);
    // An interval of 0 flips on the next visible step.
    crab->walkInterval = 0;
    crab->walkTimer = 0;
    Tick(*crab);
    EXPECT_EQ(crab->buried, 1);
}

TEST_F(Creatures, FlockLinks)
{
    Templates t({Id(56, 0)});
    auto head = t.Clone(Id(56, 0));
    auto second = t.Clone(Id(56, 0));
    auto third = t.Clone(Id(56, 0));
    // The head must be its own leader before others join; AddFlockMember then links newcomers
    // directly behind it, and the count of 3 includes the head.
    head->leader = head.get();
    head->AddFlockMember(second.get());
    head->AddFlockMember(third.get());
    EXPECT_EQ(head->nextMember, third.get()); // head, last added, ..., first added
    EXPECT_EQ(third->nextMember, second.get());
    EXPECT_EQ(second->leader, head.get());
    EXPECT_EQ(head->CountFlockMembers(), 3);
    // With three in the flock, leaving merely unlinks the one. The next call finds two and
    // dissolves the flock, which clears the head's leader as well.
    head->LeaveFlock(third.get());
    EXPECT_EQ(head->nextMember, second.get());
    EXPECT_EQ(third->leader, nullptr);
    head->LeaveFlock(second.get()); // fewer than 3: disbanded
    EXPECT_EQ(head->leader, nullptr);
    EXPECT_EQ(second->leader, nullptr);
}

TEST_F(Creatures, FlockKeysIgnoreCase)
{
    CButterflyFlock flock("flock", 0, 3);
    struct Case {
        const char* key;
        const char* value;
        const char* readKey;
        const char* readBack;
    };
    // One flock takes all the rows, so the values pile up and are checked again in the clone
    // below. Text that is no number reads as 0, and floats come back with four decimals.
    const Case cases[] = {
        {"iFlockSize", "7", "IFLOCKSIZE", "7"},
        {"flscale", "1.5", "flScale", "1.5000"},
        {"FLFLOCKRADIUS", "80", "flFlockRadius", "80.0000"},
        {"flFlockSpeed", "x", "flflockspeed", "0.0000"},
        {"flJumpSpeed", "12.5", "fljumpspeed", "12.5000"},
    };
    char out[64];
    for (const Case& c : cases) {
        EXPECT_TRUE(flock.SetKeyValue(c.key, c.value)) << c.key;
        EXPECT_TRUE(flock.GetKeyValue(c.readKey, out)) << c.key;
        EXPECT_STREQ(out, c.readBack) << c.key;
    }
    EXPECT_FALSE(flock.SetKeyValue("delay", "1"));
    EXPECT_EQ(flock.GetUseFlags(), 76u);
    std::unique_ptr<CYItemObject> copy(flock.Clone());
    auto& clone = static_cast<CButterflyFlock&>(*copy);
    EXPECT_EQ(clone.flockSize, 7);
    EXPECT_FLOAT_EQ(clone.radius, 80);
    EXPECT_EQ(clone.soundIndex, 3);
    // The copy starts its own think chain, with its members due 0.2 s from now, whatever the state
    // of the flock it was copied from.
    EXPECT_EQ(clone.thinkCallback, static_cast<ThinkFn>(&CButterflyFlock::CreateMembers));
    EXPECT_FLOAT_EQ(clone.nextThinkTime, GetGameTime() + 0.2f);
}

TEST_F(Creatures, FlockCreatesItsMembersAroundHome)
{
    Templates t({Id(56, 0), Id(81, 0), Id(82, 0)});
    struct Case {
        LONG kind, size;
        int made;
    };
    const Case cases[] = {{0, 5, 5}, {3, 3, 3}, {4, 2, 2},
                          {0, 0, 0}, {8, 4, 0}, {1, 4, 0}}; // kind 1's template is missing
    for (const Case& c : cases) {
        CButterflyFlock flock("flock", c.kind, -1);
        flock.flockSize = c.size;
        flock.radius = 40;
        flock.jumpSpeed = 33;
        flock.scale = 1.25f;
        SetEntityOrigin(*flock.entity, {500, -300, 20});
        // Members are due 0.2 s after construction, so this think comes too early and makes none;
        // the one at 0.21 makes them all.
        flock.Think(GetGameTime() + 0.1f);
        EXPECT_EQ(flock.MemberCount(), 0);
        EXPECT_NO_THROW(flock.Think(GetGameTime() + 0.21f)) << c.kind;
        EXPECT_EQ(flock.MemberCount(), c.made) << c.kind;
        // The flock moves on to RunMembers even when no member could be made, so a missing
        // template is not tried again.
        EXPECT_EQ(flock.thinkCallback, static_cast<ThinkFn>(&CButterflyFlock::RunMembers));
        for (CButterfly* m = flock.members; m; m = m->nextMember) {
            EXPECT_EQ(m->leader, flock.members);
            // Positions scatter by up to the radius of 40 on each horizontal axis, a square and
            // not a circle, and by 0 to 16 upwards from the flock's height.
            EXPECT_LE(std::fabs(m->entity->origin.x - 500), 40);
            EXPECT_LE(std::fabs(m->entity->origin.y + 300), 40);
            EXPECT_GE(m->entity->origin.z, 20);
            EXPECT_LE(m->entity->origin.z, 36);
            EXPECT_FLOAT_EQ(m->drawScale, 1.25f);
            EXPECT_FLOAT_EQ(m->home.x, 500);
            EXPECT_FLOAT_EQ(m->cruisingSpeed, 125);
            if (c.kind == 3) {
                // The cast holds because kind 3 makes its members from the locust template; the
                // jump speed is handed on from the flock.
                EXPECT_FLOAT_EQ(static_cast<CLocust*>(m)->jumpSpeed, 33);
            }
            EXPECT_EQ(m->thinkCallback, static_cast<ThinkFn>(&CButterfly::StartThink));
        }
    }
}

TEST_F(Creatures, FlockActivityByDistanceAndHour)
{
    struct Case {
        LONG kind;
        float distance;
        bool night;
        LONG hour;
        bool active;
    };
    // The limit of 1200 is inclusive. Kind 4 rests at night, while kind 7 is active both by night
    // and by day. The kind 6 rows all have night off, so the hour alone decides: active at 23, not
    // at 14 or 21.
    const Case cases[] = {
        {0, 1200, false, 12, true}, {0, 1200.01f, false, 12, false}, {4, 10, true, 12, false},  {3, 10, false, 3, true},
        {5, 10, true, 3, true},     {6, 10, false, 23, true},        {6, 10, false, 14, false}, {7, 10, true, 12, true},
        {7, 10, false, 13, true},   {6, 10, false, 21, false},       {9, 10, true, 5, true},
    };
    for (const Case& c : cases) {
        CButterflyFlock flock("flock", c.kind, -1);
        SetEntityOrigin(*flock.entity, {100, 100, 0});
        world.playerAt = {100 + c.distance, 100, 0};
        world.night = c.night;
        world.hour = c.hour;
        EXPECT_EQ(flock.IsActive(), c.active) << c.kind << " at " << c.distance << " hour " << c.hour;
    }
    world.hasPlayer = false;
    // The position left behind is right at the flock, so it is the missing player and not the
    // distance that makes it inactive.
    world.playerAt = {100, 100, 0};
    EXPECT_FALSE(CButterflyFlock("flock", 0, -1).IsActive());
}

TEST_F(Creatures, FlockSoundGrowsAsThePlayerComes)
{
    struct Step {
        float distance;
        std::vector<std::string> log;
    };
    {
        CButterflyFlock flock("flock", 0, 4);
        flock.radius = 50; // range 100
        // The range is twice the radius and the volume is 1 - distance / range: 75 of 100 starts
        // the sound at 0.25, 50 raises it to 0.5, and 100 stops it. The first stop gets -1 because
        // no sound has a handle yet; 77 is the handle the world gives out.
        const std::vector<Step> steps = {
            {150, {"stop -1"}}, {75, {"play 4 0.250000"}}, {50, {"volume 77 0.500000"}}, {100, {"stop 77"}},
            {1300, {}}, // inactive: the sound keeps its state
        };
        for (const Step& s : steps) {
            world.log.clear();
            world.playerAt = {s.distance, 0, 0};
            flock.Update();
            EXPECT_EQ(world.log, s.log) << s.distance;
        }
        world.playerAt = {10, 0, 0};
        flock.Update();
        // Clearing the log as the last act in this scope leaves nothing but the destructor's own
        // call for the check after it.
        world.log.clear();
    }
    EXPECT_EQ(world.log, (std::vector<std::string>{"stop 77"})); // a destroyed flock stops its sound

    for (LONG sound : {-1L, 4L}) {
        CButterflyFlock flock("flock", 0, sound);
        // The player stands right on the flock, where the volume would be full, yet nothing may
        // play without a sound id or a range. A radius of 0 also makes the distance and the range
        // both 0, which must not lead to a division.
        flock.radius = sound == -1 ? 50 : 0; // no sound id, or no range
        world.log.clear();
        world.playerAt = {0, 0, 0};
        flock.Update();
        EXPECT_EQ(world.log, (std::vector<std::string>{"stop -1"})) << sound;
    }
}

TEST_F(Creatures, FlockPassesOnThinkUpdateAndDraw)
{
    Templates t({Id(56, 0)});
    CButterflyFlock flock("flock", 0, -1);
    flock.flockSize = 3;
    world.playerAt = {0, 0, 0};
    flock.Think(GetGameTime() + 0.3f);
    ASSERT_EQ(flock.MemberCount(), 3);
    // The ticks go to the flock alone, which hands them on. A member needs two thinks, StartThink
    // and ChooseStepThink, before StepThink is in place.
    for (int i = 0; i < 4; ++i) Tick(flock);
    for (CButterfly* m = flock.members; m; m = m->nextMember)
        EXPECT_EQ(m->thinkCallback, static_cast<ThinkFn>(&CButterfly::StepThink));
    RecordingObjectView view;
    view.visibleFromX = -1e30f;
    const Vec3 before = flock.members->entity->origin;
    flock.DrawSelf(view);
    EXPECT_NE(flock.members->entity->origin.x, before.x); // drawn members move
    int rendered = 0;
    // The comparison adds 1 for each matching call, so 3 means one model rendered per member.
    for (const std::string& call : view.calls) rendered += call == "render TarvoModel";
    EXPECT_EQ(rendered, 3);

    // The distance of 5000 is beyond the active limit of 1200. The call list is cleared next, so
    // an empty one proves that drawing an inactive flock reaches no member.
    world.playerAt = {5000, 0, 0}; // inactive: members neither drawn nor moved
    view.calls.clear();
    const Vec3 still = flock.members->entity->origin;
    flock.DrawSelf(view);
    EXPECT_FLOAT_EQ(flock.members->entity->origin.x, still.x);
    EXPECT_TRUE(view.calls.empty());

    TraceQuery trace;
    InitTraceResult(trace);
    trace.queryType = TraceQuery::segment;
    trace.start = {-1000, 0, 0};
    trace.end = {1000, 0, 0};
    // The long segment along the x axis leaves hitObject null: the flock reports neither itself
    // nor a member to this trace.
    flock.TraceTest(trace, view);
    EXPECT_EQ(trace.hitObject, nullptr);
}
