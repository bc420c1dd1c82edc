// A character fishing through its six steps, with the fish box, the skill box, the
// server's calls and the sounds recorded by a fake host.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "RecordingFishingHost.h"
#include "RecordingPlaceScene.h"
#include "TemplateTable.h"
#include "objects/FishingItems.h"
#include "objects/FishingSequence.h"
#include "objects/ParticleSystems.h"
#include "objects/PlaceScene.h"
#include "scene/GamePass.h"

namespace {

class LocalAvatar : public CYCharacter {
public:
    using CYCharacter::CYCharacter;
    LONG GetTypeCode() const override { return CLASS_LOCALPLAYER; }
};

// The angler's own character, at the origin unless the test moves it.
class NearScene : public RecordingPlaceScene {
public:
    NearScene()
    {
        hasCharacter = true;
        userId = CString("angler");
    }
};

FishingCastReply Reply(DWORD result, SHORT fish = 1, SHORT castTime = 8, SHORT biteTime = 4)
{
    FishingCastReply r;
    r.result = result;
    r.sizeClass = 1;
    r.fish = fish;
    r.length = 42.5f;
    r.strength = 2;
    r.castTime = castTime;
    r.biteTime = biteTime;
    r.kind = 18;
    return r;
}

class FishingSequenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        actions.FillAll();
        SetFishingHost(&host);
        SetPlaceScene(&scene);
        me = MakeAvatar<LocalAvatar>();
        rodTemplate = new CYFishRodItemObject("Rod", 3, 4, nullptr);
        rodTemplate->id = (CLASS_FISHROD << 16) | 1;
        rodTemplate->minCastCells = 3;
        rodTemplate->maxCastCells = 7;
        rodTemplate->baitList = {0x2D0009, 0x2D0004};
        auto* fish = new CYFishItemObject("Carp", 0, nullptr, -1);
        fish->id = (CLASS_FISH << 16) | 1;
        auto* splash = new CYBubbles("Splash", -1, 7);
        splash->id = CLASS_PARTICLESYSTEM << 16;
        templates = std::make_unique<TemplateTable>(std::vector<CYItemObject*>{rodTemplate, fish, splash});
        GetGameContext()->keys = GetGameContext()->prevKeys = 0;
        chartest::Tick(0);
        chartest::Tick(0);
    }
    void TearDown() override
    {
        me.reset();
        templates.reset();
        SetFishingHost(nullptr);
        SetPlaceScene(nullptr);
        SetGamePassClock(nullptr);
        LocalFishing() = LocalFishingState{};
    }
    template <class T>
    std::unique_ptr<T> MakeAvatar()
    {
        auto c = std::make_unique<T>(0, "avatar");
        c->SetGraphic(chartest::Body());
        c->SetHandBone(true);
        chartest::GiveAnimator(*c);
        return c;
    }
    CYFishRodItemObject* NewRod() { return static_cast<CYFishRodItemObject*>(rodTemplate->Clone()); }
    CYFishActionState& State(LONG action) { return *static_cast<CYFishActionState*>(g_actionTable[0][action]); }
    // One pass of dt seconds with the keys held.
    void Pass(CYCharacter& c, float dt, DWORD keys)
    {
        CYGameContext* ctx = GetGameContext();
        ctx->prevKeys = ctx->keys;
        ctx->keys = keys;
        chartest::Tick(ctx->gameTime + dt);
        State(c.currentAction).HandleInput(c, keys);
    }
    // Ready, charged for the given time, released.
    void Cast(CYCharacter& c, float charge)
    {
        c.Prepare2Fish(NewRod());
        Pass(c, charge, kKeyJump);
        Pass(c, 0.0f, 0);
    }
    chartest::ActionTableScope actions;
    RecordingFishingHost host;
    NearScene scene;
    std::unique_ptr<LocalAvatar> me;
    CYFishRodItemObject* rodTemplate = nullptr;
    std::unique_ptr<TemplateTable> templates;
};

TEST_F(FishingSequenceTest, ReleasingWithoutChargeStaysReady)
{
    me->Prepare2Fish(NewRod());
    EXPECT_EQ(me->currentAction, 53);
    CYFishRodItemObject* rod = me->HeldRod();
    ASSERT_NE(rod, nullptr);
    EXPECT_EQ(rod->rodStage, kRodReady);
    EXPECT_EQ(rod->rippleState, kRippleNone);
    EXPECT_EQ(rod->ShownMeshSlot(), 3);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"show box", "PrepareToFish", "switches off"}));
    GetGameContext()->keys = kKeyJump; // held before: its release carries no charge
    Pass(*me, 0.0f, 0);
    EXPECT_EQ(me->currentAction, 53);
    EXPECT_TRUE(host.casts.empty());
    EXPECT_EQ(host.traces, (std::vector<std::string>{"1. Prepare2Fish...\n"}));
}

TEST_F(FishingSequenceTest, ChargeSetsTheCastDistanceAndTheRequestCarriesCellAndBait)
{
    struct Case {
        float charge;
        float distance;
    } cases[] = {{0.05f, 96 + 0.05f * 0.5f * 128}, {1.0f, 96 + 64}, {2.0f, 224}, {5.0f, 224}};
    for (const Case& c : cases) {
        host.casts.clear();
        host.replies = {Reply(8)};
        me->azimuth = 0;
        host.selectedBait = 1;
        Cast(*me, c.charge);
        ASSERT_EQ(host.casts.size(), 1u) << c.charge;
        EXPECT_NEAR(host.lastPoint.x, c.distance, 1e-3f) << c.charge;
        EXPECT_EQ(host.casts[0].cell.x, static_cast<float>(static_cast<LONG>(c.distance / 32)));
        EXPECT_EQ(host.casts[0].bait, 4); // the rod's second bait, its low 16 bits
        EXPECT_EQ(host.casts[0].lastFish, -1);
        EXPECT_EQ(me->currentAction, 54);
        EXPECT_EQ(me->HeldRod()->castValid, 0); // land: nothing more, no message
        EXPECT_EQ(host.Count("error CastFishingRod error result = 8"), 0);
        me->EndFishing();
    }
    // The charge sound loops while held and stops on the throw.
    EXPECT_NE(std::find(host.sounds.begin(), host.sounds.end(), 1000 + kSoundCharge), host.sounds.end());
    EXPECT_NE(std::find(host.sounds.begin(), host.sounds.end(), -kSoundCharge), host.sounds.end());
}

TEST_F(FishingSequenceTest, CastErrorsAndRepeatedLowFish)
{
    host.replies = {Reply(3)};
    Cast(*me, 0.5f);
    EXPECT_EQ(host.Count("error CastFishingRod error result = 3"), 1);
    me->EndFishing();
    host.replies.clear();
    Cast(*me, 0.5f);
    EXPECT_EQ(host.Count("error  CastFishingRod rpc error "), 1);
    me->EndFishing();
    // Fish 0..2 after a cast of such a fish in the same session is cast again at
    // once, at most twice.
    host.casts.clear();
    host.replies = {Reply(0, 2), Reply(0, 1)};
    Cast(*me, 0.5f);
    EXPECT_EQ(host.casts.size(), 1u);
    me->CastFishingRod(0);
    EXPECT_EQ(host.casts.size(), 4u);
    CYFishRodItemObject* rod = me->HeldRod();
    EXPECT_EQ(rod->castValid, 1);
    EXPECT_FLOAT_EQ(rod->castPoint.z, 5.0f);
    EXPECT_EQ(rod->lineObject, rod->lineChoices[1]); // kind 18
    EXPECT_FLOAT_EQ(rod->catchLength, 42.5f);
}

TEST_F(FishingSequenceTest, WaitBiteFightAndLand)
{
    host.replies = {Reply(0, 1, 6, 2)};
    Cast(*me, 0.5f);
    CYFishRodItemObject* rod = me->HeldRod();
    ASSERT_EQ(rod->castValid, 1);
    ASSERT_TRUE(State(54).OnSequenceEnd(*me->animator));
    EXPECT_EQ(me->currentAction, 55);
    EXPECT_EQ(rod->rodStage, kRodWaiting);
    EXPECT_EQ(rod->rippleState, kRippleSmall);
    EXPECT_TRUE(rod->FloatShown());
    EXPECT_TRUE(rod->LineShown());
    ASSERT_EQ(host.effects.size(), 1u); // the splash at the float
    // The cast time runs down; below 5 s the skill is used once.
    for (int i = 0; i < 5; ++i) Pass(*me, 1.0f, 0);
    EXPECT_EQ(host.Count("UseSkill"), 1);
    EXPECT_EQ(rod->biteFlag, 0);
    Pass(*me, 1.0f, 0);
    EXPECT_EQ(rod->biteFlag, 1);
    EXPECT_EQ(rod->rodStage, kRodFighting);
    EXPECT_NE(std::find(host.sounds.begin(), host.sounds.end(), kSoundBigBite), host.sounds.end());
    // The bite roll: a level this low always fails once; the retry always bites.
    host.level = -100;
    Pass(*me, 2.0f, 0);
    EXPECT_EQ(me->currentAction, 55);
    EXPECT_EQ(LocalFishing().biteRetries, 1);
    EXPECT_GE(rod->biteTimer, 5 + 2 * 3.0f);
    Pass(*me, 20.0f, 0); // a timer above 10 s runs on the wall clock
    EXPECT_EQ(me->currentAction, 55);
    host.ms += 20000;
    Pass(*me, 0.1f, 0);
    EXPECT_EQ(me->currentAction, 56);
    EXPECT_EQ(LocalFishing().biteRetries, 0);
    EXPECT_EQ(host.Count("fishing 1"), 1);
    Pass(*me, 0.1f, kKeyJump);
    Pass(*me, 0.1f, kKeyJump);
    Pass(*me, 0.1f, 0);
    EXPECT_EQ(host.Count("pull"), 1);
    EXPECT_EQ(host.Count("stop pull"), 1);
    // The fish box lands the catch through the fifth step; the pull-out returns to ready.
    me->PullFishRod(1, 0);
    EXPECT_EQ(me->currentAction, 57);
    EXPECT_EQ(rod->rodStage, kRodPulling);
    ASSERT_NE(rod->hookedFish, nullptr);
    EXPECT_FLOAT_EQ(rod->hookedFish->fishSize, 42.5f);
    EXPECT_STREQ(rod->hookedFish->displayName, "angler");
    ASSERT_TRUE(State(57).OnSequenceEnd(*me->animator));
    EXPECT_EQ(me->currentAction, 53);
    EXPECT_EQ(host.Count("page 2"), 1); // the catch page: the fish is still on the line
    // Releasing the key keeps it; ending fishing puts it into the inventory.
    Pass(*me, 0.1f, kKeyJump);
    Pass(*me, 0.1f, 0);
    EXPECT_EQ(host.Count("contain"), 1);
    me->EndFishing();
    EXPECT_EQ(host.Count("keep fish"), 1);
    EXPECT_EQ(me->currentAction, 0);
    EXPECT_EQ(me->heldItem, nullptr);
    EXPECT_EQ(host.calls.back(), "switches on");
    const std::vector<std::string> steps{"1. Prepare2Fish...\n", "2. ThrowFishRod...\n", "3. WaitForfish...\n",
                                         "4. PullNPush...\n",    "5. PullFishRod...\n",  "1. Prepare2Fish...\n",
                                         "6. EndFishing...\n"};
    std::vector<std::string> numbered;
    for (const std::string& t : host.traces)
        if (t.size() > 2 && t[1] == '.') numbered.push_back(t);
    EXPECT_EQ(numbered, steps);
}

TEST_F(FishingSequenceTest, LongTimersCountByTheHostsClockAndShortOnesByTheTicks)
{
    // The host's clock here runs with the game's time (as the program's does under a
    // frame-step clock): the bite retry's long timer runs down by it.
    host.clock = [] { return static_cast<DWORD>(GetGameContext()->gameTime * 1000.0f + 0.5f); };
    host.replies = {Reply(0, 1, 6, 2)};
    Cast(*me, 0.5f);
    CYFishRodItemObject* rod = me->HeldRod();
    ASSERT_TRUE(State(54).OnSequenceEnd(*me->animator));
    for (int i = 0; i < 6; ++i) Pass(*me, 1.0f, 0);
    ASSERT_EQ(rod->biteFlag, 1);
    host.level = -100;
    Pass(*me, 2.0f, 0);
    ASSERT_EQ(LocalFishing().biteRetries, 1);
    ASSERT_GT(rod->biteTimer, 10.0f);
    Pass(*me, 6.0f, 0);
    EXPECT_EQ(me->currentAction, 55); // not yet
    Pass(*me, 14.0f, 0);
    Pass(*me, 0.1f, 0);
    EXPECT_EQ(me->currentAction, 56);
    EXPECT_EQ(LocalFishing().biteRetries, 0);
}

TEST_F(FishingSequenceTest, EndingWithTheLineOutPullsOutFirstAndUnknownFishIsAMiss)
{
    host.replies = {Reply(0)};
    Cast(*me, 0.5f);
    State(54).OnSequenceEnd(*me->animator);
    me->EndFishing();
    EXPECT_EQ(me->currentAction, 57);
    EXPECT_EQ(me->HeldRod()->continueFlag, 1);
    State(57).OnSequenceEnd(*me->animator);
    EXPECT_EQ(me->currentAction, 0);
    EXPECT_EQ(me->heldItem, nullptr);

    host.replies = {Reply(0)};
    Cast(*me, 0.5f);
    State(54).OnSequenceEnd(*me->animator);
    me->PullFishRod(77, 0); // no template: a warning, and the pull-out goes on empty
    EXPECT_EQ(me->currentAction, 57);
    EXPECT_EQ(me->HeldRod()->hookedFish, nullptr);
    EXPECT_NE(std::find(host.traces.begin(), host.traces.end(), "PullFishRod: no fish template 77\n"),
              host.traces.end());
    // An empty bait list casts with bait 0.
    me->EndFishing();
    State(57).OnSequenceEnd(*me->animator);
    rodTemplate->baitList.clear();
    host.casts.clear();
    Cast(*me, 0.5f);
    ASSERT_EQ(host.casts.size(), 1u);
    EXPECT_EQ(host.casts[0].bait, 0);
}

TEST_F(FishingSequenceTest, OtherPlayersFishWithoutCallsOrDialogsAndSoundOnlyNearby)
{
    auto other = MakeAvatar<CYCharacter>();
    other->position = {0, 0, 0};
    scene.localPosition = {1299, 0, 0};
    other->Prepare2Fish(NewRod());
    other->ThrowFishRod();
    other->WaitForfish({10, 10, 0});
    other->PullNPush();
    EXPECT_EQ(other->HeldRod()->rodStage, kRodFighting);
    EXPECT_EQ(other->HeldRod()->rippleState, kRippleBig);
    other->PullFishRod(1, 0);
    EXPECT_NE(other->HeldRod()->hookedFish, nullptr);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(host.casts.empty());
    EXPECT_EQ(host.sounds, (std::vector<LONG>{kSoundCastSmall, kSoundSplash, kSoundBite, kSoundCatch}));
    host.sounds.clear();
    scene.localPosition = {1300, 0, 0};
    other->EndFishing();
    other->Prepare2Fish(NewRod());
    other->ThrowFishRod();
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_FALSE(State(54).OnSequenceEnd(*other->animator));
}

} // namespace
