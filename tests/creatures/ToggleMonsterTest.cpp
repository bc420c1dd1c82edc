/*
 * Checks how toggles and monsters store their keys, how timed moves and turns end, and how a
 * change of activity picks the sequence and frame. The fixture first installs the critter model,
 * then fixes the random seed and sets the frame clock to 5 s; due times are counted from that
 * clock. The tests hand Think a time of their own choosing, so moves end without any real waiting.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CritterModel.h"
#include "FrameTimes.h"
#include "RecordingCreatureWorld.h"
#include "RecordingNotices.h"
#include "app/GameRandom.h"
#include "creatures/Creatures.h"

namespace {

class ToggleMonster : public ::testing::Test {
protected:
    void SetUp() override
    {
        install = critter::Install();
        SeedRandom(3);
        SetFrameTimes(0, 5);
    }
    void TearDown() override { DeleteGameContext(); }
    std::unique_ptr<TempInstall> install;
    RecordingNotices notices;
    RecordingCreatureWorld world;
};

// A toggle that counts the ends of its moves.
class CountingToggle : public CBaseToggle {
public:
    using CBaseToggle::CBaseToggle;
    void Done() { ++done; }
    int done = 0;
};

} // namespace

// Keys match with their exact case, so "Wait" is refused. A toggle does not know TriggerCondition,
// while a monster takes it and the toggle's "wait" too.
TEST_F(ToggleMonster, KeysReadBackByClass)
{
    struct Case {
        const char* key;
        const char* value;
        bool accepted;
        const char* readBack; // null: not read back
    };
    // Reals read back with four decimals. A name such as "master" is accepted but reads back as
    // empty text, and the field stays 0.
    const Case toggleCases[] = {
        {"wait", "3", true, "3.0000"},
        {"lip", "1.25", true, "1.2500"},
        {"distance", "-2", true, "-2.0000"},
        {"master", "door", true, ""},
        {"delay", "0.5", true, "0.5000"},
        {"Wait", "3", false, nullptr},
        {"TriggerCondition", "12", false, nullptr},
    };
    CBaseToggle toggle("t", "critter.mdl");
    char out[64];
    for (const Case& c : toggleCases) {
        EXPECT_EQ(toggle.SetKeyValue(c.key, c.value), c.accepted) << c.key;
        // The filler makes an answer that was never written fail the comparison, even where empty
        // text is expected.
        std::strcpy(out, "untouched");
        EXPECT_EQ(toggle.GetKeyValue(c.key, out), c.readBack != nullptr) << c.key;
        if (c.readBack) {
            EXPECT_STREQ(out, c.readBack) << c.key;
        }
    }
    EXPECT_FLOAT_EQ(toggle.GetDelay(), 3.0f); // the wait, not the delay
    EXPECT_EQ(toggle.master, 0);
    EXPECT_FALSE(toggle.MasterBlocks());

    const Case monsterCases[] = {
        {"TriggerCondition", "12", true, "12"},
        {"TriggerTarget", "gate", true, ""},
        {"triggercondition", "4", false, nullptr},
        {"wait", "2", true, "2.0000"},
    };
    CBaseMonster monster("m", "critter.mdl");
    for (const Case& c : monsterCases) {
        EXPECT_EQ(monster.SetKeyValue(c.key, c.value), c.accepted) << c.key;
        EXPECT_EQ(monster.GetKeyValue(c.key, out), c.readBack != nullptr) << c.key;
        if (c.readBack) {
            EXPECT_STREQ(out, c.readBack) << c.key;
        }
    }
    EXPECT_EQ(monster.triggerCondition, 12);
    EXPECT_EQ(monster.triggerTarget, 0);
}

TEST_F(ToggleMonster, TimedMoves)
{
    CountingToggle toggle("t", "critter.mdl");
    // The callback is stored as a pointer to a CBaseToggle member, so the derived method needs the
    // cast. This is valid only because the object it is called on really is a CountingToggle.
    toggle.moveDone = static_cast<CBaseToggle::MoveDoneFn>(&CountingToggle::Done);
    toggle.entity->origin = {1, 2, 3};

    // To the current origin: ends at once.
    toggle.MoveToPoint({1, 2, 3}, 10);
    EXPECT_EQ(toggle.done, 1);
    // -1 means that no think is pending; the end callback has already run inside MoveToPoint.
    EXPECT_FLOAT_EQ(toggle.nextThinkTime, -1.0f);

    // 5 units at 10 a second: due in half a second, ending on the point.
    toggle.MoveToPoint({1, 2, 8}, 10);
    EXPECT_FLOAT_EQ(toggle.nextThinkTime, 5.5f);
    EXPECT_FLOAT_EQ(toggle.entity->velocity.z, 10);
    // Still before the due time of 5.5, so neither the callback nor the stop may happen yet.
    toggle.Think(5.4f);
    EXPECT_EQ(toggle.done, 1);
    toggle.Think(5.6f);
    EXPECT_EQ(toggle.done, 2);
    // Nothing moved the origin between the calls, so the end of the move puts it on the goal
    // itself. Small errors from frame steps therefore do not add up.
    EXPECT_FLOAT_EQ(toggle.entity->origin.z, 8);
    EXPECT_FLOAT_EQ(toggle.entity->velocity.z, 0);

    // Speed 0 never arrives.
    toggle.MoveToPoint({1, 2, 20}, 0);
    EXPECT_FLOAT_EQ(toggle.entity->velocity.z, 0);
    toggle.Think(1e30f);
    EXPECT_EQ(toggle.done, 2);

    // 90 degrees at 45 a second take 2 s, so from the clock's 5 s the turn is due at 7.
    toggle.TurnToAngles({0, 0, 90}, 45);
    EXPECT_FLOAT_EQ(toggle.entity->avelocity.z, 45);
    toggle.Think(7.1f);
    EXPECT_EQ(toggle.done, 3);
    EXPECT_FLOAT_EQ(toggle.entity->angles.z, 90);

    const Vec3 v{1, 2, 3};
    // Flag 0x40 picks z, 0x80 picks x, and 0 picks y, so the last line gives 2 - 5 = -3.
    EXPECT_FLOAT_EQ(AxisComponent(0x40, v), 3);
    EXPECT_FLOAT_EQ(AxisComponent(0x80, v), 1);
    EXPECT_FLOAT_EQ(AxisComponentDelta(0, v, {0, 5, 0}), -3);
}

TEST_F(ToggleMonster, ChangeActivityKeepsTheFrameOnlyBetweenIdleAndWalk)
{
    struct Case {
        LONG from, to;
        LONG sequenceBefore;
        LONG sequenceAfter;
        float frameAfter;
    };
    // The monster starts on sequence 2 (walk, looping) at frame 3.
    const Case cases[] = {
        {ACT_IDLE, ACT_WALK_GX, 2, 2, 3},                           // same looping sequence: frame kept anyway
        {ACT_IDLE, ACT_WALK_GX, 0, 2, 3},                           // idle to walk keeps the frame across sequences
        {ACT_GUARD, ACT_WALK_GX, 0, 2, 0},                          // guard to walk restarts
        {ACT_WALK_GX, ACT_GUARD, 2, 3, 0}, {ACT_IDLE, 40, 2, 0, 3}, // no sequence for it: sequence 0, frame left alone
    };
    for (const Case& c : cases) {
        CBaseMonster m("m", "critter.mdl");
        m.activity = c.from;
        // Sequence and activity are set apart from each other, so a row can start on a sequence
        // that does not belong to its activity, as the first one does.
        m.entity->sequence = c.sequenceBefore;
        m.entity->frame = 3;
        m.ChangeActivity(c.to);
        EXPECT_EQ(m.entity->sequence, c.sequenceAfter) << c.from << "->" << c.to;
        EXPECT_FLOAT_EQ(m.entity->frame, c.frameAfter) << c.from << "->" << c.to;
        EXPECT_EQ(m.activity, c.to);
        // The ideal activity follows the new one, so no older request is left to change it back.
        EXPECT_EQ(m.idealActivity, c.to);
    }
}

TEST_F(ToggleMonster, CreatureAnswers)
{
    CBaseMonster m("m", "critter.mdl");
    for (CYBaseObject* e : m.oldEnemies) {
        EXPECT_EQ(e, nullptr);
    }
    // Life is judged by the dead flag and not by health: at health 0 the creature still counts as
    // alive.
    m.entity->health = 0;
    EXPECT_TRUE(m.IsAlive());
    m.entity->deadFlag = 2;
    EXPECT_FALSE(m.IsAlive());
    m.entity->viewOffset = {0, 0, 40};
    m.entity->absMin = {0, 0, 0};
    m.entity->absMax = {0, 0, 40};
    // The box centre is at z 20 and the eyes are at 40, so 25 lies a quarter of the way from the
    // centre up to the eyes.
    EXPECT_FLOAT_EQ(m.GetAimPoint().z, 25);
    EXPECT_EQ(AsCreature(&m), &m);
    m.entity->entityFlags = kOnGround;
    // Going prone also takes the creature off the ground by clearing that flag, and asks for the
    // new state through the ideal one.
    EXPECT_EQ(m.GoProne(), 1);
    EXPECT_EQ(m.entity->entityFlags, 0u);
    EXPECT_EQ(m.idealCreatureState, 5);
}
