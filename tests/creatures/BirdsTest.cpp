// The bird flock point and its birds: cloning, keys, leading and the avoiding turn.
#include <memory>

#include "BrainScene.h"
#include "creatures/Birds.h"
#include "objects/ItemTemplateIndex.h"

namespace brain {
namespace {

// Adds to the brain scene a one-entry template index holding a bird, which the flock point needs
// to make its birds. The index is global and only borrows the fixture's array and template.
class Birds : public BrainScene {
protected:
    void SetUp() override
    {
        // Must run first: it writes brainy.mdl, which the template bird loads when constructed.
        BrainScene::SetUp();
        birdTemplate = std::make_unique<CBird>("bird", "brainy.mdl");
        // The id carries the bird class, so a search of the index by class can match this
        // template.
        birdTemplate->id = MakeItemId(CLASS_BIRD, 0);
        templates[0] = birdTemplate.get();
        g_itemTemplates.templates = templates;
        g_itemTemplates.templateCount = 1;
    }
    void TearDown() override
    {
        // Clears the global index while the array it points to still exists, so nothing later can
        // reach a destroyed fixture through it.
        g_itemTemplates.templates = nullptr;
        g_itemTemplates.templateCount = 0;
        BrainScene::TearDown();
    }
    // A flock point in the scene that starts up at once: the birds it leaves behind.
    CBird* Flock(const char* size)
    {
        // Allocated on the heap because StartUp takes the flock point out of the world; the
        // pointer must not be used after that call.
        auto* flock = new CBirdFlock("flock");
        root.AttachChild(flock);
        SetEntityOrigin(*flock->entity, {0, 0, 50});
        // The size has to be set before StartUp, which makes the birds.
        flock->SetKeyValue("iFlockSize", size);
        flock->StartUp(); // the flock is gone after this
        // This is whichever bird comes first in the tree, not necessarily the leader. The cast
        // gives null if the first child is no bird.
        return dynamic_cast<CBird*>(root.firstChild);
    }

    std::unique_ptr<CBird> birdTemplate;
    CYItemObject* templates[1] = {};
};

TEST_F(Birds, AFlockOfOneMakesOneBirdThatLeadsItself)
{
    CBird* bird = Flock("1");
    ASSERT_NE(bird, nullptr);
    EXPECT_EQ(bird->nextSibling, nullptr); // the flock point has left the world
    // A leader points to itself; a null leader means the bird is in no flock, as the leaving test
    // shows.
    EXPECT_EQ(bird->leader, bird);
    EXPECT_EQ(bird->CountFlockMembers(), 1);
    const Vec3& at = bird->entity->origin;
    // The bird appears within the default radius of 100 around the flock point, and from 0 to 16
    // units above its height of 50.
    EXPECT_LE(std::fabs(at.x), 100.0f);
    EXPECT_LE(std::fabs(at.y), 100.0f);
    EXPECT_GE(at.z, 50.0f);
    EXPECT_LE(at.z, 66.0f);
    EXPECT_EQ(bird->entity->moveType, 5);
    EXPECT_STREQ(EntityString(bird->entity->className), "monster_flyer");

    // Six passes of 0.1 s, enough for the bird to get through its first think functions.
    Run(0.6f); // start, choose, then the leader's steps
    EXPECT_EQ(bird->thinkCallback, static_cast<CYBaseObject::ThinkFn>(&CBird::LeaderStep));
    EXPECT_GT(bird->entity->speed, 0.0f);
    EXPECT_LE(bird->entity->speed, CBird::kCruisingSpeed);
    EXPECT_GE(bird->entity->frameRate, 0.25f);
    EXPECT_LE(bird->entity->frameRate, 1.9f);
}

TEST_F(Birds, LaterBirdsFollowTheFirst)
{
    CBird* any = Flock("3");
    ASSERT_NE(any, nullptr);
    int birds = 0;
    CBird* first = nullptr;
    for (CYBaseObject* o = root.firstChild; o; o = o->nextSibling, ++birds) {
        auto* bird = dynamic_cast<CBird*>(o);
        ASSERT_NE(bird, nullptr);
        // The tree's order does not tell who leads, so the leader is taken from the first bird met
        // and the others are compared with it.
        if (!first) first = bird->leader;
        EXPECT_EQ(bird->leader, first);
    }
    EXPECT_EQ(birds, 3);
    EXPECT_EQ(first->CountFlockMembers(), 3);
    Run(0.6f);
    // The chain starts at the leader and links the followers through nextMember, so the leader
    // itself is skipped here.
    for (CBird* m = first->nextMember; m; m = m->nextMember)
        EXPECT_EQ(m->thinkCallback, static_cast<CYBaseObject::ThinkFn>(&CBird::FollowerStep));
    EXPECT_EQ(first->entity->angles.z, first->nextMember->entity->angles.z); // followers copy the leader's heading

    // One of three leaves alone; one of the last two disbands the flock.
    CBird* gone = first->nextMember;
    // Called on the leader with the bird that goes. From three, one leaves and two remain; from
    // two, no flock is left, so both lose their leader.
    first->LeaveFlock(gone);
    EXPECT_EQ(gone->leader, nullptr);
    EXPECT_EQ(first->CountFlockMembers(), 2);
    CBird* other = first->nextMember;
    first->LeaveFlock(other);
    EXPECT_EQ(first->leader, nullptr);
    EXPECT_EQ(other->leader, nullptr);
}

TEST_F(Birds, FlockKeysInAnyCase)
{
    CBirdFlock flock("flock");
    EXPECT_EQ(flock.flockSize, 1);
    EXPECT_FLOAT_EQ(flock.radius, 100.0f);
    // Flock keys match whatever their case, unlike the keys of CBaseDelay.
    EXPECT_TRUE(flock.SetKeyValue("IFLOCKSIZE", "3"));
    EXPECT_TRUE(flock.SetKeyValue("flflockradius", "12.5"));
    EXPECT_FALSE(flock.SetKeyValue("flFlockSpeed", "1"));
    char out[64] = {};
    ASSERT_TRUE(flock.GetKeyValue("iFlockSize", out));
    EXPECT_STREQ(out, "3");
    ASSERT_TRUE(flock.GetKeyValue("flFlockRadius", out));
    // Floats are written back with four decimals, so the text differs from what was set.
    EXPECT_STREQ(out, "12.5000");
    EXPECT_TRUE(flock.IsKindOf(CLASS_POINT_ENTITY));
    EXPECT_EQ(flock.GetTypeCode(), CLASS_BIRD_FLOCKER);
    EXPECT_EQ(birdTemplate->GetTypeCode(), CLASS_BIRD);
    EXPECT_TRUE(birdTemplate->IsKindOf(CLASS_MONSTER));
    EXPECT_FALSE(birdTemplate->IsKindOf(CLASS_INSECT));
}

TEST_F(Birds, TheLeaderTurnsAwayFromTheNearerSide)
{
    struct Case {
        bool wallOnRight, wallOnLeft;
        float yawRate; // 0: either way
    };
    // A wall always stands ahead, so the bird has to turn. With a wall on the right the yaw rate
    // is +75, with one on the left -75, and with both sides open either sign is accepted.
    for (const Case c : {Case{true, false, 75.0f}, Case{false, true, -75.0f}, Case{false, false, 0.0f}}) {
        for (CYBaseObject* w : world.walls) ForgetTraceHit(w), delete w;
        world.walls.clear();
        CBird* bird = Flock("1");
        ASSERT_NE(bird, nullptr);
        CYEntityRecord& r = *bird->entity;
        // The flock point scatters its birds, so the bird is moved to a known place and heading
        // before the walls are laid out around it.
        SetEntityOrigin(r, {0, 0, 50});
        r.angles = {};
        // The axes must be rebuilt after the angles change, because the walls are placed along
        // them.
        AnglesToAxes(r.angles, r.forward, r.right, r.up);
        // Builds a column 40 units wide, centred at the given distance and reaching from 0 to 100
        // in height, so it covers the bird's height of 50.
        auto wallAt = [&](const Vec3& d, float distance) {
            const Vec3 c0{d.x * distance, d.y * distance, 50 + d.z * distance};
            Wall({c0.x - 20, c0.y - 20, 0}, {c0.x + 20, c0.y + 20, 100});
        };
        wallAt(r.forward, 200);
        if (c.wallOnRight) wallAt(r.right, 200);
        if (c.wallOnLeft) wallAt({-r.right.x, -r.right.y, -r.right.z}, 200);
        // The clock stands still in this test, so setting this before both steps makes each see no
        // time passed since the last block.
        bird->lastBlockedTime = Now();
        r.speed = 100;
        // Called directly rather than through a pass, so the bird has not moved when the second
        // step is checked.
        bird->LeaderStep();
        EXPECT_EQ(bird->avoiding, 1);
        EXPECT_EQ(bird->turning, 1);
        if (c.yawRate != 0) {
            EXPECT_FLOAT_EQ(r.avelocity.z, c.yawRate);
        } else {
            EXPECT_FLOAT_EQ(std::fabs(r.avelocity.z), 75.0f);
        }
        EXPECT_FLOAT_EQ(r.speed, 100.0f); // flies on at its speed
        EXPECT_GE(bird->lastCall, 0);     // the alarm time had passed: a call

        // Once the way is clear the turn ends and the speed grows back by 5.
        for (CYBaseObject* w : world.walls) ForgetTraceHit(w), delete w;
        world.walls.clear();
        bird->lastBlockedTime = Now();
        bird->LeaderStep();
        EXPECT_EQ(bird->turning, 0);
        EXPECT_EQ(bird->avoiding, 0);
        EXPECT_FLOAT_EQ(r.avelocity.z, 0.0f);
        // One step with a clear way adds 5 to the 100 it held during the turn.
        EXPECT_FLOAT_EQ(r.speed, 105.0f);
        EXPECT_NEAR(r.velocity.x, r.forward.x * 105.0f, 1e-3f);
        // Takes the bird out so that Flock finds the next case's own bird as the first child.
        RemoveEntity(bird);
    }
}

} // namespace
} // namespace brain
