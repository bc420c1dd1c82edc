// The brain's cycle: start-up, the schedule loop, brain states, trigger conditions
// and animation events.
#include <gtest/gtest.h>

#include <cstring>

#include "BrainScene.h"
#include "creatures/SoundGroups.h"
#include "objects/ModelQueries.h"

namespace {

using brain::BrainScene;
using brain::CTestCreature;

// Counts task starts; every task completes as it starts.
class CHastyCreature : public CTestCreature {
public:
    CHastyCreature() : CTestCreature("hasty") {}
    // Completing the task inside its own start leaves nothing to wait for, so a single RunSchedule
    // call can go from one task straight to the next.
    void BeginTask(const ScheduleTask&) override
    {
        ++starts;
        TaskComplete();
    }
    int starts = 0;
};

class Think : public BrainScene {};

} // namespace

TEST_F(Think, InitCreatureSetsUpTheBrainAndStartsATenthLater)
{
    // The 30 is the starting yaw, which InitCreature must take over as idealYaw.
    CTestCreature& c = Spawn("c", {0, 0, 0}, 30, false);
    c.entity->health = 80;
    // These fields get values that InitCreature has to overwrite: hintNode 7 must become -1,
    // memoryBits 0x80 must become 0, enemy must become null and effects 5 must become 0. Starting
    // from defaults, a missing reset would go unnoticed.
    c.spawnFlags = 4;
    c.hintNode = 7, c.memoryBits = 0x80, c.enemy = &c;
    c.entity->effects = 5;
    c.InitCreature();
    const CYEntityRecord& r = *c.entity;
    EXPECT_EQ(r.effects, 0);
    EXPECT_FLOAT_EQ(r.takeDamage, 2);
    EXPECT_FLOAT_EQ(c.idealYaw, 30);
    EXPECT_FLOAT_EQ(r.maxHealth, 80);
    EXPECT_EQ(r.deadFlag, 0);
    EXPECT_EQ(c.idealCreatureState, STATE_IDLE);
    EXPECT_EQ(c.idealActivity, ACT_IDLE);
    // Masking first means that both bits must be set, while other flags may have any value.
    EXPECT_EQ(r.entityFlags & 0x800020u, 0x800020u);
    EXPECT_EQ(c.schedule, nullptr);
    EXPECT_EQ(c.hintNode, -1);
    EXPECT_EQ(c.memoryBits, 0u);
    EXPECT_EQ(c.enemy, nullptr);
    EXPECT_FLOAT_EQ(c.tooFarDistance, 1024);
    EXPECT_FLOAT_EQ(c.sightDistance, 2048);
    EXPECT_FLOAT_EQ(r.viewOffset.z, 40); // the model's eye
    EXPECT_FLOAT_EQ(c.nextThinkTime, Now() + 0.1f);
    // Using the creature alerts it.
    c.Use(0, 0, 0, 0);
    EXPECT_EQ(c.idealCreatureState, STATE_ALERT);

    // The first think: capabilities from the model, one unit up, then the brain runs.
    c.idealCreatureState = STATE_IDLE;
    // A step of 0.11 is just past the 0.1 delay set by InitCreature, so the first think is due in
    // this pass.
    Pass(0.11f);
    EXPECT_EQ(c.capabilityBits, static_cast<DWORD>(CAP_NEAR_A));
    EXPECT_FLOAT_EQ(c.entity->origin.z, 1);
    // The delay to the next think is checked as a range, 0.1 to 0.4 seconds, and not as one value.
    EXPECT_GE(c.nextThinkTime, Now() + 0.1f);
    EXPECT_LE(c.nextThinkTime, Now() + 0.4f);
    Run(0.5f);
    EXPECT_EQ(c.creatureState, STATE_IDLE);
    ASSERT_NE(c.schedule, nullptr);
    EXPECT_STREQ(c.schedule->name, "IdleStand");
}

TEST_F(Think, AThinkStartsAtMostTenTasks)
{
    auto* c = new CHastyCreature;
    root.AttachChild(c);
    c->Spawn();
    // Both states agree, so the run begins with no change of state pending.
    c->creatureState = c->idealCreatureState = STATE_IDLE;
    c->SwitchSchedule(c->LookupScheduleName("Active Idle")); // twelve tasks
    c->RunSchedule();
    EXPECT_EQ(c->starts, 10);
    // Steps count from 0, so the tenth task is step 9. The loop ends before moving past it, and
    // the last two of the twelve tasks are not started by this call.
    EXPECT_EQ(c->scheduleStep, 9);
}

TEST_F(Think, SwitchingScheduleClearsEveryCondition)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    // With every bit set, a switch that cleared only some conditions would leave a remainder.
    c.conditionBits = 0xffffffffu;
    c.failScheduleType = 13;
    c.SwitchSchedule(c.ScheduleForType(8));
    EXPECT_EQ(c.conditionBits, 0u);
    EXPECT_EQ(c.failScheduleType, 0);
    EXPECT_EQ(c.taskStatus, TASK_NEW);
    EXPECT_EQ(c.scheduleStep, 0);
    // The damage bits go at the end of every brain update.
    c.creatureState = c.idealCreatureState = STATE_ALERT;
    c.conditionBits = COND_LIGHT_DAMAGE | COND_HEAVY_DAMAGE;
    c.UpdateBrain();
    // Only the two damage bits are compared, because the update may set other conditions of its
    // own.
    EXPECT_EQ(c.conditionBits & (COND_LIGHT_DAMAGE | COND_HEAVY_DAMAGE), 0u);
}

TEST_F(Think, TriggerConditionsFire)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    brain::CTestPlayer someone("someone");
    struct Case {
        LONG condition;
        DWORD bits;
        float health;
        LONG deadFlag;
        DWORD heard;
        LONG state;
        bool playerEnemy;
        bool fires;
    };
    // Condition 3 compares health with half of maxHealth: 50 of 100 fires and 51 does not.
    // Conditions 7, 8 and 9 share COND_HEAR_SOUND and differ by the kinds heard, 10 and 11 share
    // COND_SEE_PLAYER and differ by state. Condition 5 stays quiet even with every condition bit
    // set.
    const Case cases[] = {
        {1, COND_SEE_ENEMY, 100, 0, 0, 1, true, true},
        {1, COND_SEE_ENEMY, 100, 0, 0, 1, false, false},
        {1, 0, 100, 0, 0, 1, true, false},
        {2, COND_HEAVY_DAMAGE, 100, 0, 0, 1, false, true},
        {2, COND_SEE_ENEMY, 100, 0, 0, 1, false, false},
        {3, 0, 50, 0, 0, 1, false, true},
        {3, 0, 51, 0, 0, 1, false, false},
        {4, 0, 100, 1, 0, 1, false, true},
        {4, 0, 100, 0, 0, 1, false, false},
        {7, COND_HEAR_SOUND, 100, 0, 2, 1, false, true},
        {8, COND_HEAR_SOUND, 100, 0, 2, 1, false, false},
        {9, COND_HEAR_SOUND, 100, 0, 1, 1, false, true},
        {10, COND_SEE_PLAYER, 100, 0, 0, 2, false, true},
        {11, COND_SEE_PLAYER, 100, 0, 0, 2, false, false},
        {11, COND_SEE_PLAYER, 100, 0, 0, 3, false, true},
        {5, 0xffffffffu, 0, 1, 0xff, 1, true, false},
    };
    for (const Case& k : cases) {
        // Set again for each row, since a condition that fires is reset to 0.
        c.triggerCondition = k.condition;
        c.conditionBits = k.bits;
        c.entity->maxHealth = 100;
        c.entity->health = k.health;
        c.entity->deadFlag = k.deadFlag;
        c.heardSoundKinds = k.heard;
        c.creatureState = k.state;
        // The enemy is never null here. Rows without a player use the creature itself, so they
        // test what kind of enemy it is and not whether there is one.
        c.enemy = k.playerEnemy ? static_cast<CYBaseObject*>(&someone) : &c;
        EXPECT_EQ(c.CheckTriggerCondition(), k.fires) << k.condition << " " << k.bits;
        // Firing uses the condition up; one that did not fire stays in place for the next check.
        EXPECT_EQ(c.triggerCondition, k.fires ? 0 : k.condition);
    }
    // The last row leaves enemy pointing at someone, a local that is destroyed when the test
    // returns, so the creature must let go of it first.
    c.enemy = nullptr;
}

TEST_F(Think, AnimationEventsByNumber)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    // Speech goes through the sound groups: each line played marks one entry used.
    SoundGroupTables& t = SoundTables();
    t = SoundGroupTables{};
    t.loaded = 1;
    std::memcpy(t.groups[0].name, "FROG", 4);
    // At most 31 lines are played, thirty from 1009 and one from 1005, so 32 entries cannot run
    // out and each line adds exactly one to used().
    t.groups[0].count = 32;
    for (BYTE i = 0; i < 32; ++i) t.groups[0].order[i] = i;
    auto used = [&] {
        return static_cast<int>(std::count(std::begin(t.groups[0].order), std::end(t.groups[0].order), 255));
    };
    ModelEvent e;
    std::strcpy(e.options, "FROG");

    // 1009 speaks when RandomInt(0, 2) is not 0: twice in three on this seed.
    SeedRandom(77);
    int expected = 0;
    for (int i = 0; i < 30; ++i) expected += RandomInt(0, 2) != 0;
    // Seeding with the same number replays the same draws for the events, which makes the expected
    // count exact. The bounds 14 and 26 only make sure that this seed gives a fair mix around the
    // average of 20.
    SeedRandom(77);
    e.event = 1009;
    for (int i = 0; i < 30; ++i) c.OnAnimationEvent(e);
    EXPECT_EQ(used(), expected);
    EXPECT_GT(expected, 14);
    EXPECT_LT(expected, 26);
    e.event = 1005;
    c.OnAnimationEvent(e);
    EXPECT_EQ(used(), expected + 1);
    // None of these four events may take a line from the group.
    for (LONG n : {1006, 1007, 1004, 2010}) {
        e.event = n;
        c.OnAnimationEvent(e);
    }
    EXPECT_EQ(used(), expected + 1);
    t = SoundGroupTables{};

    // 1000 and 1010 act only in the scripted state.
    e.event = 1000;
    // The creature is not in the scripted state yet, so the event must leave deadFlag at 0.
    c.OnAnimationEvent(e);
    EXPECT_EQ(c.entity->deadFlag, 0);
    c.creatureState = STATE_SCRIPT;
    c.OnAnimationEvent(e);
    EXPECT_EQ(c.entity->deadFlag, 1);
    EXPECT_FLOAT_EQ(c.entity->health, 0);
    // 1010 undoes what 1000 did: deadFlag returns to 0 and health to its maximum.
    e.event = 1010;
    c.OnAnimationEvent(e);
    EXPECT_EQ(c.entity->deadFlag, 0);
    EXPECT_FLOAT_EQ(c.entity->health, c.entity->maxHealth);
}

TEST_F(Think, TheIdealStateFollowsWhatWasNoticed)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    CTestCreature& other = Spawn("other", {100, 0, 0}, 0, false);
    struct Case {
        LONG state;
        DWORD conditions;
        bool withEnemy;
        LONG ideal;
    };
    // Losing the enemy drops combat to alert and not to idle. A sound condition alone changes
    // nothing while no kind of sound is recorded as heard.
    const Case cases[] = {
        {STATE_IDLE, COND_NEW_ENEMY, true, STATE_COMBAT},
        {STATE_IDLE, COND_LIGHT_DAMAGE, false, STATE_ALERT},
        {STATE_IDLE, COND_SMELL, false, STATE_ALERT},
        {STATE_IDLE, COND_HEAR_SOUND, false, STATE_IDLE}, // nothing heard
        {STATE_IDLE, 0, false, STATE_IDLE},
        {STATE_COMBAT, 0, false, STATE_ALERT},
        {STATE_COMBAT, 0, true, STATE_COMBAT},
        {STATE_ALERT, COND_NEW_ENEMY, true, STATE_COMBAT},
        {STATE_ALERT, COND_SEE_ENEMY, true, STATE_COMBAT},
        {STATE_ALERT, COND_LIGHT_DAMAGE, false, STATE_ALERT},
        {STATE_SCRIPT, COND_LIGHT_DAMAGE, false, STATE_SCRIPT},
        {STATE_DEAD, 0, false, STATE_DEAD},
    };
    for (const Case& k : cases) {
        // A schedule that lets every one of these conditions through.
        static const ScheduleTask wait[] = {{83, 0}};
        // The creature keeps the schedule's address after the loop body ends, so the schedule and
        // its task list are static.
        static const Schedule all{wait, 1, 0xffffffffu, 0, "all"};
        // The switch must come before conditionBits is set, because switching schedule clears
        // every condition.
        c.SwitchSchedule(&all);
        c.creatureState = c.idealCreatureState = k.state;
        c.conditionBits = k.conditions;
        c.enemy = k.withEnemy ? &other : nullptr;
        EXPECT_EQ(c.DecideIdealState(), k.ideal) << k.state << " " << k.conditions;
    }
    // A dying scripted creature leaves the script dead.
    c.creatureState = STATE_SCRIPT;
    // Damage alone left the script state standing in the table above; with deadFlag set the answer
    // becomes dead.
    c.entity->deadFlag = 1;
    c.conditionBits = COND_TASK_FAILED;
    EXPECT_EQ(c.DecideIdealState(), STATE_DEAD);
    c.enemy = nullptr;
}
