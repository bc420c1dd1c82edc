// Scripted sequences: keys, which creatures accept a script, the conditions a script
// keeps from interrupting it, holding same-named scripts, and giving the creature
// back alive or dead.
#include <vector>

#include "BrainScene.h"
#include "RecordingScriptLookup.h"
#include "creatures/ScriptedSequence.h"

namespace brain {
namespace {

// Installs a recording lookup that answers name searches from a map, so each test decides which
// objects a script finds.
class Scripts : public BrainScene {
protected:
    void SetUp() override
    {
        BrainScene::SetUp();
        SetScriptLookup(&lookup);
    }
    // The lookup is a member of the fixture, so the global pointer to it is taken away before the
    // fixture goes, in the reverse order of SetUp.
    void TearDown() override
    {
        SetScriptLookup(nullptr);
        BrainScene::TearDown();
    }
    // The new script hangs under root and is handed out by reference. Setup is left to the caller,
    // because the tests first set flags, move mode and names that it reads.
    CScriptedSequence& Script(const char* targetName = "")
    {
        auto* s = new CScriptedSequence("script");
        root.AttachChild(s);
        s->entity->targetName = InternEntityString(targetName);
        return *s;
    }
    RecordingScriptLookup lookup;
};

// Name keys are accepted but their text is not kept: "wave" for m_iszPlay returns true, yet
// playName stays 0 and reads back as empty text. A caller cannot tell from the result of
// SetKeyValue that the name was dropped.
TEST_F(Scripts, KeysKeepNoNamesAndReadRealsWithThreeDecimals)
{
    CScriptedSequence& s = Script();
    struct Case {
        const char* key;
        const char* value;
        const char* readBack;
    };
    // Reals come back with three decimals (0.25 as "0.250") and whole numbers as they were.
    // m_fMoveTo counts as a whole number and lands in moveMode.
    const Case cases[] = {
        {"m_iszIdle", "idle_a", ""},     {"m_iszPlay", "wave", ""},       {"m_iszEntity", "frog", ""},
        {"m_fMoveTo", "2", "2"},         {"m_flRepeat", "0.25", "0.250"}, {"m_flRadius", "12.5", "12.500"},
        {"m_iFinishSchedule", "1", "1"}, {"TriggerCondition", "4", "4"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(s.SetKeyValue(c.key, c.value)) << c.key;
        char out[64] = {};
        EXPECT_TRUE(s.GetKeyValue(c.key, out)) << c.key;
        EXPECT_STREQ(out, c.readBack) << c.key;
    }
    EXPECT_EQ(s.playName, 0);
    EXPECT_EQ(s.moveMode, 2);
    EXPECT_FLOAT_EQ(s.radius, 12.5f);
    // An offset the pool does not hold reads as no text.
    s.idleName = 1 << 30;
    char out[64] = {};
    ASSERT_TRUE(s.GetKeyValue("m_iszIdle", out));
    EXPECT_STREQ(out, "");
    EXPECT_STREQ(EntityString(s.entity->className), "scripted_sequence");
}

// A creature with no state or an idle one accepts at level 0, an alert one needs level 1, and one
// in combat needs the disregard flag.
TEST_F(Scripts, CreaturesAcceptScriptsByStateAndInterruptLevel)
{
    struct Case {
        LONG state, idealState;
        bool disregard;
        LONG level;
        bool accepts;
    };
    // The ideal state counts as well: combat on its way to idle is accepted at level 0. It does
    // not help a prone creature, which refuses even with the disregard flag and level 1.
    const Case cases[] = {
        {STATE_NONE, STATE_NONE, false, 0, true},    {STATE_IDLE, STATE_IDLE, false, 0, true},
        {STATE_COMBAT, STATE_IDLE, false, 0, true},  {STATE_COMBAT, STATE_COMBAT, false, 1, false},
        {STATE_COMBAT, STATE_COMBAT, true, 0, true}, {STATE_ALERT, STATE_ALERT, false, 0, false},
        {STATE_ALERT, STATE_ALERT, false, 1, true},  {STATE_PRONE, STATE_IDLE, true, 1, false},
    };
    CTestCreature& c = Spawn("frog", {0, 0, 0});
    for (const Case& k : cases) {
        c.creatureState = k.state;
        c.idealCreatureState = k.idealState;
        EXPECT_EQ(c.AcceptsScript(k.disregard, k.level), k.accepts) << k.state << " " << k.level;
    }
    // Idle state, disregard and level 1 are the most permissive combination, so the two refusals
    // below can come only from the script already held and from the dead flag.
    c.creatureState = STATE_IDLE;
    CScriptedSequence& s = Script();
    c.script = &s;
    EXPECT_FALSE(c.AcceptsScript(true, 1)); // already held
    c.script = nullptr;
    c.entity->deadFlag = 2;
    EXPECT_FALSE(c.AcceptsScript(true, 1)); // dead
}

// The script masks 0x300 unless it is interruptible. Only the first row gets there: no flag 0x20,
// interruption asked for, and a creature that is not dying. 0x300 is also the whole interrupt mask
// of "WalkToScript" in the schedule table.
TEST_F(Scripts, MaskedConditionsFollowTheInterruptibleFlag)
{
    CTestCreature& c = Spawn("frog", {0, 0, 0});
    struct Case {
        DWORD spawnFlags;
        LONG asked;
        LONG deadFlag;
        DWORD masked;
    };
    const Case cases[] = {
        {0, 1, 0, 0}, {0, 0, 0, 0x300}, {0, 1, 1, 0x300}, {0x20, 1, 0, 0x300}, {0x20, 0, 0, 0x300},
    };
    for (const Case& k : cases) {
        CScriptedSequence& s = Script();
        s.spawnFlags = k.spawnFlags;
        s.Setup();
        // The creature is attached by hand because SetInterruptible looks at its dead flag: the
        // third row asks for interruption but is refused for deadFlag 1.
        s.captured = &c;
        c.entity->deadFlag = k.deadFlag;
        s.SetInterruptible(k.asked);
        EXPECT_EQ(s.ScriptMaskedConditions(), k.masked) << k.spawnFlags << " " << k.asked << " " << k.deadFlag;
        // Detached before the removal, so taking the script away does not touch the creature that
        // the next row uses again.
        s.captured = nullptr;
        RemoveEntity(&s);
    }
    c.entity->deadFlag = 0;
    // The creature's brain masks them while it is in the script's state.
    CScriptedSequence& s = Script();
    s.spawnFlags = 0x20;
    s.Setup();
    s.TakeControl(c);
    // TakeControl sets only the ideal state, while the mask applies in the actual one, so the test
    // moves the creature into the script state itself.
    c.creatureState = STATE_SCRIPT;
    EXPECT_EQ(c.MaskedConditions() & 0x300u, 0x300u);
}

TEST_F(Scripts, NamedScriptsAreHeldAndReleased)
{
    CScriptedSequence& walker = Script("act1");
    CScriptedSequence& other = Script("act1");
    CYObject stranger("stranger"); // found by the name but no script
    // The search returns the walker itself and an object that is no script, so the code going
    // through the results must check the kind of each before using it.
    lookup.named["act1"] = {&walker, &stranger, &other};
    walker.Setup();
    other.Setup();
    EXPECT_GT(other.startTime, Now() + 1000.0f); // a named script waits to be used
    walker.moveMode = 1;

    CTestCreature& c = Spawn("frog", {0, 0, 0});
    walker.TakeControl(c);
    EXPECT_EQ(c.scriptPhase, 3);
    EXPECT_EQ(c.idealCreatureState, STATE_SCRIPT);
    // Taking control holds back every script of that name, the taker included, so both counts go
    // up by one. ReleaseNamedScripts must undo this once for each hold.
    EXPECT_EQ(other.delayCount, 1);
    EXPECT_EQ(walker.delayCount, 1);
    EXPECT_FALSE(other.KeepWaiting(c)); // held back

    walker.ReleaseNamedScripts();
    EXPECT_EQ(other.delayCount, 0);
    // A released script does not start at once but is due 0.05 s later, replacing the far-off
    // start time it got in Setup.
    EXPECT_FLOAT_EQ(other.startTime, Now() + 0.05f);

    // Cancelling the named scripts gives back the creature the walker holds.
    c.creatureState = STATE_SCRIPT;
    walker.CancelNamedScripts();
    EXPECT_EQ(c.scriptPhase, 2);
    EXPECT_EQ(c.script, nullptr);
    EXPECT_EQ(walker.captured, nullptr);
}

TEST_F(Scripts, TakingControlByMoveMode)
{
    struct Case {
        LONG mode;
        LONG phase;
    };
    // Modes 0, 4 and 5 go straight to phase 1, mode 1 gives 3 and mode 2 gives 4. Mode 3 ends with
    // the 0 the test put there before the call.
    for (const Case k : {Case{0, 1}, Case{1, 3}, Case{2, 4}, Case{3, 0}, Case{4, 1}, Case{5, 1}}) {
        CTestCreature& c = Spawn("frog", {0, 0, 0});
        CScriptedSequence& s = Script();
        s.moveMode = k.mode;
        // The script stands away from the creature, so an x of 100 afterwards proves that the
        // creature was moved. Only mode 4 does that inside TakeControl; it also takes over the yaw
        // of 90 and pushes the start time far ahead.
        SetEntityOrigin(*s.entity, {100, 50, 0});
        s.entity->angles.z = 90;
        c.scriptPhase = 0;
        s.TakeControl(c);
        EXPECT_EQ(c.scriptPhase, k.phase) << k.mode;
        EXPECT_EQ(c.script, &s);
        EXPECT_EQ(c.goalObject, &s);
        EXPECT_EQ(c.targetObject, &s);
        const bool teleported = k.mode == 4;
        EXPECT_EQ(c.entity->origin.x == 100.0f, teleported) << k.mode;
        if (teleported) {
            EXPECT_FLOAT_EQ(c.idealYaw, 90.0f);
            EXPECT_GT(s.startTime, Now() + 1000.0f);
            EXPECT_TRUE(c.entity->effects & 0x20);
        }
        RemoveEntity(&s); // the creature forgets a script that goes
        EXPECT_EQ(c.script, nullptr);
        RemoveEntity(&c);
    }
}

TEST_F(Scripts, CancellingRestoresTheSavedKindsOrEndsADyingCreatureDead)
{
    struct Case {
        LONG deadFlag;
        float health;
        DWORD scriptFlags;
        bool result;
        LONG idealState;
    };
    const Case cases[] = {
        {0, 50, 0, true, STATE_IDLE},  // alive: back to idle
        {0, 0, 0, true, STATE_DEAD},   // no health left: dead next
        {1, 10, 0, false, STATE_DEAD}, // dying: ends dead and fades
        {1, 10, 8, false, STATE_DEAD}, // dying with flag 8: freezes
    };
    for (const Case& k : cases) {
        CTestCreature& c = Spawn("frog", {0, 0, 0});
        // These are the values TakeControl must remember. The test changes them while the script
        // holds the creature, so a restore that did nothing would be seen.
        c.entity->moveType = 4;
        c.entity->solid = 3;
        c.entity->effects = 1;
        CScriptedSequence& s = Script();
        s.spawnFlags = k.scriptFlags;
        s.entity->effects = 0x80;
        s.TakeControl(c);
        // The script's effects are added to the creature's own: 1 | 0x80 = 0x81. Cancelling a
        // living creature brings back the saved 1, not just a cleared 0x80.
        EXPECT_EQ(c.entity->effects, 0x81);
        c.entity->moveType = 5;
        c.entity->solid = 0;
        // Set after TakeControl, so the creature starts dying while the script has it.
        // CancelScript then returns false and finishes the death: deadFlag 1 becomes 2, and the
        // health of 10 becomes 0.
        c.entity->deadFlag = k.deadFlag;
        c.entity->health = k.health;
        c.spawnFlags |= 0x80;
        EXPECT_EQ(c.CancelScript(), k.result);
        EXPECT_EQ(c.script, nullptr);
        EXPECT_EQ(s.captured, nullptr);
        if (k.deadFlag == 1) {
            EXPECT_EQ(c.creatureState, STATE_DEAD);
            EXPECT_EQ(c.entity->deadFlag, 2);
            EXPECT_EQ(c.entity->health, 0.0f);
            EXPECT_EQ(c.entity->moveType, 0);
            EXPECT_EQ(c.entity->solid, 0);
            // With flag 8 the creature stops thinking and stays as it lies; otherwise it keeps a
            // think callback, which the fade needs.
            EXPECT_EQ(c.thinkCallback == nullptr, k.scriptFlags == 8);
            if (k.scriptFlags != 8) {
                EXPECT_EQ(c.renderMode, 2); // fading
            }
        } else {
            EXPECT_EQ(c.entity->moveType, 4);
            EXPECT_EQ(c.entity->solid, 3);
            EXPECT_EQ(c.entity->effects, 1);
            EXPECT_EQ(c.idealCreatureState, k.idealState);
            EXPECT_EQ(c.spawnFlags & 0x80u, 0u);
        }
        RemoveEntity(&s);
        RemoveEntity(&c);
    }
}

TEST_F(Scripts, AScriptRunsItsCreatureAndGoes)
{
    for (const DWORD flags : {4u, 0u}) { // kept after it ran, or removed
        CTestCreature& c = Spawn("frog", {0, 0, 0});
        Run(0.5f);
        CScriptedSequence& s = Script();
        s.spawnFlags = flags;
        s.entityName = InternEntityString("frog");
        lookup.named["frog"] = {&c};
        s.Setup(); // no target name: it looks for its actor after 1 s
        // Still short of the 1 s the script waits before its first search, so the creature must be
        // free here.
        Run(0.8f);
        EXPECT_EQ(c.script, nullptr);
        // The search falls due about 0.2 s later. The test steps pass by pass, at most ten times,
        // instead of relying on the exact one.
        int passes = 0;
        while (!c.script && passes++ < 10) Pass();
        ASSERT_EQ(c.script, &s);
        EXPECT_EQ(c.idealCreatureState, STATE_SCRIPT);
        // It waits, finds no play animation and ends: the creature is free again.
        Run(2.0f);
        EXPECT_EQ(c.script, nullptr);
        EXPECT_NE(c.creatureState, STATE_SCRIPT);
        // A script without flag 4 may be gone by now, so it is looked for by address among root's
        // children, and its fields are read only if it was found.
        bool present = false;
        for (CYBaseObject* o = root.firstChild; o; o = o->nextSibling) present |= o == static_cast<CYBaseObject*>(&s);
        EXPECT_EQ(present, flags == 4u);
        if (present) {
            EXPECT_EQ(s.captured, nullptr);
            RemoveEntity(&s);
        }
        // The map still points at the creature, so it is emptied before the creature is removed.
        lookup.named.clear();
        RemoveEntity(&c);
    }
}

} // namespace
} // namespace brain
