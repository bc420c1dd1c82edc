// The schedules: the table, choosing by type, by state and by name, and what every
// task does when it starts and while it runs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BrainScene.h"

namespace {

using brain::BrainScene;
using brain::CTestCreature;

class Schedules : public BrainScene {};

// A null schedule becomes the text "(none)", so a lookup that finds nothing shows up as a readable
// mismatch instead of building a std::string from a null pointer.
std::string NameOf(const Schedule* s) { return s ? s->name : "(none)"; }

} // namespace

// Six sample rows are compared field by field; the remaining schedules are only checked for being
// there and having a name of their own.
TEST_F(Schedules, TheTableHoldsThirtyEightSchedulesWithTheirMasks)
{
    struct Row {
        int index;
        const char* name;
        LONG taskCount;
        DWORD interrupt, sound;
        LONG firstTask;
        float firstArgument;
    };
    // Each row reads index, name, task count, interrupt mask, sound mask, then the first task and
    // its argument. Row 21, for example, is "Chase Enemy" with four tasks, the first being task 59
    // with argument 13; the last test in this file runs that task and finds 13 as the fail
    // schedule type.
    for (const Row r :
         {Row{0, "IdleStand", 3, 0x78344, 0x7f, 84, 0}, Row{4, "Active Idle", 12, 0x38300, 0x27, 25, 0},
          Row{21, "Chase Enemy", 4, 0x40033c00, 0x20, 59, 13}, Row{22, "tlChaseEnemyFailed", 8, 0x33c00, 0x20, 84, 0},
          Row{29, "WalkToScript", 8, 0x300, 0, 5, 1}, Row{37, "Fail", 4, 0x3c00, 0, 84, 0}}) {
        const Schedule* s = ScheduleAt(r.index);
        // This has to be an ASSERT, because the lines after it read through the pointer.
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->name, r.name);
        EXPECT_EQ(s->taskCount, r.taskCount) << r.name;
        EXPECT_EQ(s->interruptMask, r.interrupt) << r.name;
        EXPECT_EQ(s->soundMask, r.sound) << r.name;
        EXPECT_EQ(s->tasks[0].task, r.firstTask) << r.name;
        EXPECT_FLOAT_EQ(s->tasks[0].argument, r.firstArgument) << r.name;
        // The way back from pointer to index must agree with the way in, so a schedule can be
        // stored as a number and found again.
        EXPECT_EQ(ScheduleIndexOf(s), r.index);
    }
    // Valid indices run from 0 to kScheduleCount - 1; the first value outside on either side gives
    // null rather than a neighbouring record.
    EXPECT_EQ(ScheduleAt(-1), nullptr);
    EXPECT_EQ(ScheduleAt(kScheduleCount), nullptr);
    // The set drops duplicates, so its size reaches the count only when no two names are equal. A
    // repeated name would leave a lookup by name with two possible answers.
    std::set<std::string> names;
    for (int i = 0; i < kScheduleCount; ++i) names.insert(ScheduleAt(i)->name);
    EXPECT_EQ(names.size(), static_cast<size_t>(kScheduleCount));
}

// A schedule type is not a table index: type 12 gives "Chase Enemy", which sits at index 21.
// Several types may share one schedule, as 13 and 41 share "Fail", and the unknown type 99 falls
// back to "IdleStand" instead of null. Types 7, 15, 16, 31 and 35 to 37 have no row here.
TEST_F(Schedules, ByTypeAndByName)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    struct Case {
        LONG type;
        const char* name;
    };
    for (const Case k : {Case{0, "IdleStand"},
                         Case{1, "IdleStand"},
                         Case{2, "Idle Walk"},
                         Case{3, "Wake Angry"},
                         Case{4, "IdleStand"},
                         Case{5, "Alert Face"},
                         Case{6, "Alert Small Flinch"},
                         Case{8, "Alert Stand"},
                         Case{9, "InvestigateSound"},
                         Case{10, "Combat Face"},
                         Case{11, "Combat Stand"},
                         Case{12, "Chase Enemy"},
                         Case{13, "Fail"},
                         Case{14, "Victory Dance"},
                         Case{17, "Small Flinch"},
                         Case{18, "tlTakeCoverFromEnemy"},
                         Case{19, "TakeCoverFromBestSound"},
                         Case{20, "TakeCoverFromOrigin"},
                         Case{21, "Cower"},
                         Case{22, "Primary Melee Attack"},
                         Case{23, "Secondary Melee Attack"},
                         Case{24, "Range Attack1"},
                         Case{25, "Range Attack2"},
                         Case{26, "Special Attack1"},
                         Case{27, "Special Attack2"},
                         Case{28, "Standoff"},
                         Case{29, "Arm Weapon"},
                         Case{30, "Reload"},
                         Case{32, "Ambush"},
                         Case{33, "Die"},
                         Case{34, "Idle Trigger"},
                         Case{38, "Barnacle Victim"},
                         Case{39, "Barnacle Chomp"},
                         Case{40, "IdleStand"},
                         Case{41, "Fail"},
                         Case{99, "IdleStand"}})
        EXPECT_EQ(NameOf(c.ScheduleForType(k.type)), k.name) << k.type;
    // The lookup ignores case but needs the whole name. An unknown name and a null pointer both
    // give null, unlike a lookup by type, which has a fallback.
    EXPECT_EQ(NameOf(c.LookupScheduleName("idle walk")), "Idle Walk");
    EXPECT_EQ(NameOf(c.LookupScheduleName("TLCHASEENEMYFAILED")), "tlChaseEnemyFailed");
    EXPECT_EQ(c.LookupScheduleName("Idle Run"), nullptr);
    EXPECT_EQ(c.LookupScheduleName(nullptr), nullptr);
}

// ChooseSchedule decides from the state, the condition bits and the enemy, and it may also change
// the state, so each row checks both the schedule and the state afterwards.
TEST_F(Schedules, ChosenByStateAndConditions)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    CTestCreature& other = Spawn("other", {100, 0, 0}, 0, false);
    struct Case {
        LONG state;
        DWORD conditions;
        bool withEnemy;
        const char* schedule;
        LONG stateAfter;
    };
    // Rows with several bits set fix the order of preference. A new enemy comes before everything
    // else in its row; a far attack beats a near one (CAN_FAR_B with CAN_NEAR_A gives "Range
    // Attack2"), and near A beats near B. With no attack possible, a seen or occluded enemy is
    // chased, while an enemy that is neither only makes the creature turn to face it.
    const Case cases[] = {
        {STATE_IDLE, 0, false, "IdleStand", STATE_IDLE},
        {STATE_IDLE, COND_HEAR_SOUND, false, "Alert Face", STATE_IDLE},
        {STATE_COMBAT, COND_NEW_ENEMY | COND_SEE_ENEMY, true, "Wake Angry", STATE_COMBAT},
        {STATE_COMBAT, COND_LIGHT_DAMAGE | COND_SEE_ENEMY, true, "Small Flinch", STATE_COMBAT},
        {STATE_COMBAT, 0, true, "Combat Face", STATE_COMBAT},
        {STATE_COMBAT, COND_ENEMY_OCCLUDED, true, "Chase Enemy", STATE_COMBAT},
        {STATE_COMBAT, COND_SEE_ENEMY | COND_CAN_FAR_A | COND_CAN_NEAR_A, true, "Range Attack1", STATE_COMBAT},
        {STATE_COMBAT, COND_SEE_ENEMY | COND_CAN_FAR_B | COND_CAN_NEAR_A, true, "Range Attack2", STATE_COMBAT},
        {STATE_COMBAT, COND_SEE_ENEMY | COND_CAN_NEAR_A | COND_CAN_NEAR_B, true, "Primary Melee Attack", STATE_COMBAT},
        {STATE_COMBAT, COND_SEE_ENEMY | COND_CAN_NEAR_B, true, "Secondary Melee Attack", STATE_COMBAT},
        {STATE_COMBAT, COND_SEE_ENEMY, true, "Chase Enemy", STATE_COMBAT},
        // The enemy died and no other is known: the creature turns alert.
        {STATE_COMBAT, COND_ENEMY_DEAD, true, "Alert Stand", STATE_ALERT},
        {STATE_ALERT, COND_LIGHT_DAMAGE, false, "TakeCoverFromOrigin", STATE_ALERT},
        {STATE_ALERT, COND_HEAR_SOUND, false, "Alert Face", STATE_ALERT},
        {STATE_ALERT, 0, false, "Alert Stand", STATE_ALERT},
        {STATE_PRONE, 0, false, "Barnacle Victim", STATE_PRONE},
        {STATE_SCRIPT, 0, false, "IdleStand", STATE_SCRIPT},
        {STATE_DEAD, 0, false, "Die", STATE_DEAD},
        {STATE_NONE, 0, false, "Error", STATE_NONE},
    };
    for (const Case& k : cases) {
        // Both states start equal, so a state that differs afterwards was changed by the choice
        // itself, as in the dead enemy row, which goes from combat to alert.
        c.creatureState = c.idealCreatureState = k.state;
        // The bits are assigned, not added, so nothing from the previous row can sway this one.
        c.conditionBits = k.conditions;
        c.enemy = k.withEnemy ? &other : nullptr;
        // Facing and ideal yaw agree here. That matters for the alert row with light damage: with
        // no turn to make it takes cover, while the 40 degree case below the loop flinches first.
        c.idealYaw = c.entity->angles.z = 0;
        EXPECT_EQ(NameOf(c.ChooseSchedule()), k.schedule) << k.state << " " << std::hex << k.conditions;
        EXPECT_EQ(c.creatureState, k.stateAfter) << k.schedule;
    }
    // Damage from behind (facing far from the ideal yaw) turns the creature first.
    c.creatureState = STATE_ALERT;
    c.conditionBits = COND_LIGHT_DAMAGE;
    c.viewConeCosine = 0.5f; // turning within 30 degrees hides at once
    // The facing is still 0 from the last row, so the creature is 40 degrees off, more than the 30
    // allowed by the cone above. The same state and damage that gave "TakeCoverFromOrigin" in the
    // table now give the flinch.
    c.idealYaw = 40;
    EXPECT_EQ(NameOf(c.ChooseSchedule()), "Alert Small Flinch");
    c.enemy = nullptr;
}

// Every task with a behaviour, started and continued in a plain scene (no graph, no
// sounds, no target): whether it completes, fails or keeps running.
TEST_F(Schedules, EveryTaskStartsAndRuns)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    CTestCreature& other = Spawn("other", {100, 0, 0}, 0, false);
    // Runs means neither finished nor failed. A task that ends in its start has the same outcome
    // in both columns, since it is not continued.
    enum Outcome { Runs, Done, Failed };
    struct Case {
        LONG task;
        float argument;
        Outcome afterStart, afterRun;
    };
    // What differs from "starts and completes": runs on, completes later, or fails.
    const Case cases[] = {
        {1, 0.05f, Runs, Runs},    {2, 0.05f, Runs, Runs},    {3, 0, Runs, Done},      {4, 3, Done, Done},
        {5, 1, Failed, Failed},    {6, 1, Failed, Failed},    {7, 10, Failed, Failed}, {8, 0, Failed, Failed},
        {9, 0, Failed, Failed},    {10, 0, Failed, Failed},   {12, 0, Failed, Failed}, {13, 0, Failed, Failed},
        {14, 0, Failed, Failed},   {15, 0, Failed, Failed},   {16, 0, Failed, Failed}, {17, 0, Failed, Failed},
        {18, 0, Done, Done},       {19, 0, Done, Done},       {20, 0, Done, Done},     {21, 0, Done, Done},
        {22, 0, Done, Done},       {23, 0, Done, Done},       {24, 0, Runs, Runs},     {25, 0, Failed, Failed},
        {26, 0, Done, Done},       {27, 0, Runs, Runs},       {28, 0, Runs, Done},     {29, 0, Failed, Failed},
        {30, 0, Runs, Done},       {31, 0, Runs, Done},       {32, 0, Failed, Failed}, {33, 0, Runs, Done},
        {34, 0, Runs, Runs},       {39, 0, Runs, Runs},       {44, 0, Runs, Runs},     {45, 0, Runs, Runs},
        {55, 0, Done, Done},       {56, 0, Done, Done},       {57, 30, Done, Done},    {58, 5, Runs, Runs},
        {59, 13, Done, Done},      {60, 0, Done, Done},       {61, 26, Runs, Runs},    {62, 26, Runs, Runs},
        {63, 26, Runs, Runs},      {64, 0, Done, Done},       {65, 0, Done, Done},     {66, 0, Done, Done},
        {67, 0, Done, Done},       {68, 0, Failed, Failed},   {69, 0, Failed, Failed}, {71, 0, Failed, Failed},
        {72, 100, Failed, Failed}, {73, 100, Failed, Failed}, {74, 0, Failed, Failed}, {75, 2, Done, Done},
        {76, 0, Runs, Runs},       {77, 0, Runs, Runs},       {78, 0, Runs, Runs},     {79, 0, Done, Done},
        {80, 0, Done, Done},       {81, 0, Done, Done},       {82, 5, Runs, Runs},     {83, 0, Runs, Runs},
        {84, 0, Done, Done},       {85, 0, Runs, Done},       {86, 0, Runs, Done},     {87, 64, Done, Done},
        {88, 64, Done, Done},      {89, 0, Done, Done},       {11, 0, Runs, Runs},     {70, 0, Runs, Runs},
        {90, 0, Runs, Runs},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.task);
        // Tasks 11, 70 and 90 are the unknown ones in the table. They neither complete nor fail,
        // so a schedule holding one would stay on it until something interrupts it.
        EXPECT_EQ(IsKnownTask(k.task), k.task != 11 && k.task != 70 && k.task != 90);
        // A fresh start: facing its ideal yaw, enemy last seen straight ahead, idle.
        c.SwitchSchedule(c.ScheduleForType(8));
        // One creature serves all rows, so the route, target, enemy, hint node, dead flag and move
        // type are put back by hand; otherwise a row could pass or fail because of the task before
        // it.
        c.ClearRoute();
        c.creatureState = c.idealCreatureState = STATE_ALERT;
        c.targetObject = nullptr;
        c.enemy = nullptr;
        c.hintNode = -1;
        c.entity->angles.z = c.idealYaw = 0;
        c.entity->deadFlag = 0;
        c.entity->moveType = 4;
        // The point lies straight along the facing of yaw 0, so a turning task has nothing left to
        // turn. Task 30 therefore starts as Runs and is Done after a single ContinueTask.
        c.enemyLastSeenAt = {100, 0, 0};
        c.moveGoalPosition = c.savedPosition = {300, 0, 0};
        c.sequenceFinished = 0;
        c.taskStatus = TASK_RUNNING;
        const ScheduleTask task{k.task, k.argument};
        // The task is started directly instead of through RunSchedule, which could go on to later
        // tasks and hide the outcome of this one.
        c.BeginTask(task);
        // The failure bit is tested before the status, so a task that failed counts as Failed
        // whatever its status says.
        auto outcome = [&] {
            if (c.conditionBits & COND_TASK_FAILED) return Failed;
            return c.taskStatus == TASK_COMPLETE ? Done : Runs;
        };
        EXPECT_EQ(outcome(), k.afterStart) << "at start";
        if (outcome() == Runs) {
            // Tasks 1 and 2 are given 0.05 s, so after 0.01 s they must still be waiting.
            Pass(0.01f); // the clock moves on, less than any wait
            c.ContinueTask(task);
        }
        EXPECT_EQ(outcome(), k.afterRun) << "while running";
    }
    // With a target the movement tasks plan routes; without a graph or a straight walk
    // they fail.
    c.conditionBits = 0;
    c.targetObject = &other;
    c.enemy = &other;
    for (LONG task : {5, 8, 13}) {
        // Cleared for every task, since a failure bit left by task 5 would make the checks of 8
        // and 13 pass by themselves.
        c.conditionBits = 0;
        c.BeginTask({task, 0});
        EXPECT_TRUE(c.conditionBits & COND_TASK_FAILED) << task;
    }
    // Tasks that finish later: waits, turns and sequences.
    c.conditionBits = 0;
    c.taskStatus = TASK_RUNNING;
    c.BeginTask({1, 0.25f});
    // 0.3 s is past the 0.25 s wait, but the task completes only when ContinueTask looks at the
    // clock again.
    Run(0.3f);
    c.ContinueTask({1, 0.25f});
    EXPECT_EQ(c.taskStatus, TASK_COMPLETE);
    c.taskStatus = TASK_RUNNING;
    // The argument is the activity to play. The start only requests it as the ideal activity; the
    // task ends when the sequence is reported finished, which the test sets by hand.
    c.BeginTask({61, ACT_SMALL_FLINCH});
    EXPECT_EQ(c.idealActivity, ACT_SMALL_FLINCH);
    c.sequenceFinished = 1;
    c.ContinueTask({61, ACT_SMALL_FLINCH});
    EXPECT_EQ(c.taskStatus, TASK_COMPLETE);
    c.taskStatus = TASK_RUNNING;
    c.BeginTask({30, 0}); // the enemy was last seen behind: turn round at the yaw speed
    // Moving the point after the start shows that ContinueTask works out the yaw afresh on each
    // call. From the origin, x = -100 lies at a yaw of 180 degrees.
    c.enemyLastSeenAt = {-100, 0, 0};
    // The limit of 30 steps keeps a creature that never gets round from hanging the test.
    for (int i = 0; i < 30 && c.taskStatus != TASK_COMPLETE; ++i) c.ContinueTask({30, 0});
    EXPECT_EQ(c.taskStatus, TASK_COMPLETE);
    // The turn may end at 180 or -180, which are the same facing, so the sign is dropped.
    EXPECT_NEAR(std::fabs(c.entity->angles.z), 180, 0.01f);
    c.targetObject = c.enemy = nullptr;
}

TEST_F(Schedules, AlertSmallFlinchEndsInAlertFaceAndAFailedChaseInFail)
{
    CTestCreature& c = Spawn("c", {0, 0, 0});
    c.creatureState = c.idealCreatureState = STATE_ALERT;
    c.SwitchSchedule(c.LookupScheduleName("Alert Small Flinch"));
    // Task 58 switches to the schedule whose type is its argument: type 5 is "Alert Face" in the
    // type table above. The switch takes place inside BeginTask, so the old schedule's task list
    // must not be relied on after the call.
    c.BeginTask(c.schedule->tasks[3]); // 58 (5)
    EXPECT_EQ(NameOf(c.schedule), "Alert Face");

    // "Chase Enemy" sets its fail schedule first; its route then fails (no walk, no graph).
    CTestCreature& prey = Spawn("prey", {500, 0, 0}, 0, false);
    c.creatureState = c.idealCreatureState = STATE_COMBAT;
    c.enemy = &prey;
    c.SwitchSchedule(c.ScheduleForType(12));
    // One call carries on from a completed task to the next, so it gets through task 59 and
    // reaches the failing route.
    c.RunSchedule(); // sets the fail schedule, then the route fails
    EXPECT_EQ(c.failScheduleType, 13);
    EXPECT_TRUE(c.conditionBits & COND_TASK_FAILED);
    // The failure is acted on only in the next call, which switches to type 13, "Fail".
    c.RunSchedule();
    EXPECT_EQ(c.failScheduleType, 0); // cleared by the switch to the fail schedule
    EXPECT_EQ(NameOf(c.schedule), "Fail");
    c.enemy = nullptr;
}
