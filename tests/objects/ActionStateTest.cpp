// Action states: playback of the animation lists, the movement model, jumping and
// getting up from a seat.
#include <gtest/gtest.h>

#include <cmath>

#include "CharacterFixture.h"

using namespace chartest;

namespace {

// Runs frames of 0.1 s from the current frame time.
void RunFrames(CYActionState& s, CYAnimator& a, float seconds)
{
    // The start is read once, before the loop moves the clock, and each frame time is computed
    // from it, so rounding does not add up over many frames.
    const float start = GetGameContext()->drawTime;
    // The small tolerance keeps a last frame that lands exactly on the end: 0.5 s gives 5 frames.
    // An uneven length stops at the frame before it, so 1.15 s gives 11 frames and ends at 1.1 s.
    for (int i = 1; i * 0.1f <= seconds + 1e-4f; ++i) {
        Frame(start + i * 0.1f);
        s.Animate(a);
    }
}

} // namespace

TEST(ActionStates, PlayTheirListsLoopingOrOnce)
{
    // Body 0's slots 18 and 33 play at speed 1.0 and last one second; slot 7 two.
    struct Case {
        const char* what;
        bool once;
        std::vector<SHORT> ids;
        float seconds;
        LONG current; // the animator's animation afterwards (-1: none)
        LONG index;   // the state's position in its list
        // A looping state reads 1 throughout. A one-shot reads 0 while part of its list is still
        // to play and 1 once the whole list has run.
        BYTE finished;
    };
    // With slots of one second, 1.1 s lies 0.1 s into the second id (33, index 1) and 2.2 s is
    // past both, so the list has wrapped to 18, index 0. A one-shot wraps its position too; what
    // tells its end from its beginning is finished.
    const Case cases[] = {
        {"loop, within the first", false, {18, 33}, 0.5f, 18, 0, 1},
        {"loop, on to the second", false, {18, 33}, 1.15f, 33, 1, 1},
        {"loop, back to the first", false, {18, 33}, 2.25f, 18, 0, 1},
        {"once, the first of two", true, {18, 33}, 1.15f, 33, 1, 0},
        {"once, the last of two", true, {18, 33}, 2.25f, 18, 0, 1},
        {"once, one id plays once", true, {18}, 1.15f, 18, 0, 1},
        {"loop, one id loops", false, {7}, 2.5f, 7, 0, 1},
        {"empty list plays nothing", true, {}, 1.0f, -1, 0, 1},
    };
    for (const Case& c : cases) {
        ActionTableScope table;
        auto ch = MakeCharacter(0);
        std::unique_ptr<CYActionState> s;
        if (c.once) s = std::make_unique<CYOneActionState>(1, c.ids);
        else s = std::make_unique<CYActionState>(1, c.ids);
        // The clock is set before Enter, so the first animation starts at 10.0 and RunFrames
        // counts its seconds from the same moment.
        Frame(10.0f);
        ASSERT_TRUE(s->Enter(*ch->animator)) << c.what;
        EXPECT_EQ(ch->animator->GetLoop(), !c.once) << c.what;
        RunFrames(*s, *ch->animator, c.seconds);
        EXPECT_EQ(ch->animator->GetCurrent(), c.current) << c.what;
        EXPECT_EQ(s->currentIndex, c.index) << c.what;
        EXPECT_EQ(s->finished, c.finished) << c.what;
        EXPECT_FLOAT_EQ(s->lastAnimateTime, GetGameContext()->drawTime) << c.what;
    }
}

TEST(ActionStates, NegativeSpeedPlaysBackwardsFromTheEnd)
{
    ActionTableScope table;
    auto ch = MakeCharacter(0);
    CYActionState s(-3, {7});
    Frame(1.0f);
    s.Enter(*ch->animator);
    EXPECT_FLOAT_EQ(ch->animator->time, 20.0f); // slot 7 is 20 units long
    Frame(1.1f);
    s.Animate(*ch->animator);
    // The body's speed for slot 7 (1.0) with the list's sign.
    EXPECT_FLOAT_EQ(s.playSpeed, -1.0f);
    // Slot 7 covers 20 units in two seconds, so 0.1 s at speed -1.0 takes one unit off: 20 becomes
    // 19.
    EXPECT_NEAR(ch->animator->time, 19.0f, 1e-3);
}

TEST(ActionStates, MovementModelTurnsKeysIntoSpeedTurningAndTheNextAction)
{
    struct Case {
        const char* what;
        LONG body;
        DWORD actionFlags;
        LONG tired;
        LONG posture;
        float speed0;
        DWORD keys;
        // One pass shows a single step of the model; 20 passes let the speed reach its ceiling.
        int passes;
        float speed;
        float turn; // expected turn rate
        // Without keys the next action follows the posture: 0 standing, 4 sitting, 11 lying. A
        // character still rolling forwards keeps 1, while one slowing from a backward move already
        // gets 0.
        LONG next;
        // Goes up once for each pass with the up or down key held, so 20 passes give 20. Turning
        // and slowing down leave it at 0.
        int mapHidden;
    };
    const float turn0 = 2.3726f;
    // With no key held, body 0 loses 26 a pass (100 to 74) and body 1 loses 41 (-100 to -59). A
    // speed smaller than the step becomes 0 instead of changing sign, as 20 does. In the last row
    // the turn rate is divided by 120 * 0.008333334 + 1, about 2, so it uses the speed before this
    // pass lowers it to 94.
    const Case cases[] = {
        {"standing still", 0, 0, 0, kPostureStanding, 0, 0, 1, 0, 0, 0, 0},
        {"sitting still", 0, 0, 0, kPostureSitting, 0, 0, 1, 0, 0, 4, 0},
        {"lying still", 0, 0, 0, kPostureLying, 0, 0, 1, 0, 0, 11, 0},
        {"walking tops out", 0, 0, 0, kPostureStanding, 0, kKeyUp, 20, 135, 0, 1, 20},
        {"running allowed", 0, 0x2, 0, kPostureStanding, 0, kKeyUp, 20, 248, 0, 3, 20},
        {"running refused by 0x20", 0, 0x2 | 0x20, 0, kPostureStanding, 0, kKeyUp, 20, 135, 0, 1, 20},
        {"tired walk, body 1", 1, 0, 1, kPostureStanding, 0, kKeyUp, 20, 26, 0, 1, 20},
        {"backwards", 0, 0, 0, kPostureStanding, 0, kKeyDown, 20, -135, 0, 2, 20},
        {"slows down", 0, 0, 0, kPostureStanding, 100, 0, 1, 74, 0, 1, 0},
        {"stops below the step", 0, 0, 0, kPostureStanding, 20, 0, 1, 0, 0, 0, 0},
        {"backwards slows too", 1, 0, 0, kPostureStanding, -100, 0, 1, -59, 0, 0, 0},
        {"turns left", 0, 0, 0, kPostureStanding, 0, kKeyLeft, 1, 0, turn0, 1, 0},
        {"left and right turn right", 0, 0, 0, kPostureStanding, 0, kKeyLeft | kKeyRight, 1, 0, -turn0, 1, 0},
        {"turning slower at speed", 0, 0, 0, kPostureStanding, 120, kKeyLeft, 1, 94, turn0 / (120 * 0.008333334f + 1),
         1, 0},
    };
    RecordingScene scene;
    for (const Case& c : cases) {
        ActionTableScope table;
        auto ch = MakeCharacter(c.body);
        ch->actionFlags = c.actionFlags;
        ch->tired = c.tired;
        ch->posture = c.posture;
        ch->speed = c.speed0;
        // The scene is shared by all cases, so its counter has to start again at 0 for each one.
        scene.travelMapHidden = 0;
        CYActionState s(1, {0});
        for (int i = 0; i < c.passes; ++i) s.HandleInput(*ch, c.keys);
        EXPECT_NEAR(ch->speed, c.speed, 1e-3) << c.what;
        EXPECT_NEAR(ch->turnRate, c.turn, 1e-4) << c.what;
        EXPECT_EQ(ch->nextAction, c.next) << c.what;
        EXPECT_EQ(scene.travelMapHidden, c.mapHidden) << c.what;
    }
}

TEST(ActionStates, JumpKeyPicksTheActionByWornItems)
{
    struct Case {
        DWORD actionFlags;
        bool water;
        LONG next;
        LONG handMode;
    };
    // Flag 0x8 next to 0x4 changes nothing, and 0x20 refuses the jump, leaving action 0. The
    // 0x80000 row is tried twice: on land it gives action 67, in water it falls back to the
    // ordinary jump 10 with a hand mode of its own.
    const Case cases[] = {
        {0, false, 10, 2},        {0x4, false, 44, 2},      {0x8 | 0x4, false, 44, 2}, {0x800, false, 62, 2},
        {0x10000, false, 10, 2},  {0x80000, false, 67, 0},  {0x80000, true, 10, 1},    {0x100000, false, 70, 0},
        {0x200000, false, 72, 0}, {0x400000, false, 75, 0}, {0x20000, false, 78, 0},   {0x20, false, 0, 2},
    };
    for (const Case& c : cases) {
        ActionTableScope table;
        auto ch = MakeCharacter(0);
        ch->actionFlags = c.actionFlags;
        if (c.water) ch->flags |= kCharInWater;
        CYActionState s(1, {0});
        s.HandleInput(*ch, kKeyJump);
        EXPECT_EQ(ch->nextAction, c.next) << std::hex << c.actionFlags;
        EXPECT_EQ(ch->handAttachMode, c.handMode) << std::hex << c.actionFlags;
    }
}

TEST(ActionStates, OneShotActionsIgnoreMovingTurningAndJumping)
{
    ActionTableScope table;
    auto ch = MakeCharacter(0);
    CYOneActionState s(1, {0});
    // Under a plain state the up, left and jump keys change the speed, the turn rate and the next
    // action, as the two tests above show. Here all three must stay at 0.
    s.HandleInput(*ch, kKeyUp | kKeyLeft | kKeyJump | kKeyCtrl);
    EXPECT_EQ(ch->speed, 0);
    EXPECT_EQ(ch->turnRate, 0);
    EXPECT_EQ(ch->nextAction, 0);
}

TEST(ActionStates, JumpTakesOffAfterItsDelayAndKnowsWater)
{
    RecordingScene scene;
    // Water begins between the two loop positions, so the jump at x 100 starts on land and the one
    // at x 600 in water.
    scene.waterFromX = 500;
    for (float x : {100.0f, 600.0f}) {
        ActionTableScope table;
        table.FillAll();
        auto ch = MakeCharacter(0);
        ch->position = {x, -100, 0};
        // The node's height differs from the character's own z of 0, which shows that
        // jumpStartHeight is taken from the graphic.
        static_cast<CYNode*>(ch->graphic)->transform.position.z = 33;
        Frame(1.0f);
        ch->ChangeAction(10, true);
        ASSERT_EQ(ch->currentAction, 10);
        // The cast relies on the table holding a jump state for action 10.
        auto& jump = *static_cast<CYJumpActionState*>(ch->CurrentState());
        EXPECT_EQ(ch->jumpFromGround, x < 500 ? 1 : 0);
        EXPECT_EQ(ch->jumpStartHeight, 33);

        struct Step {
            float now;
            DWORD flags;
            float vertical;
            BYTE started;
            float speed;
        };
        // The jump is entered at 1.0, so take-off comes later than 0.05 s and no later than 0.1 s
        // after that. The steps run in order on one character and depend on each other. On
        // landing, the up key gives 91 in one pass, while jumpStarted and the vertical speed keep
        // their values.
        const Step steps[] = {
            {1.05f, 0, 0, 0, 0},               // waiting for take-off
            {1.1f, 0, 157, 1, 0},              // take-off
            {1.2f, 0, 157, 1, 0},              // in the air: no control
            {1.3f, kCharOnGround, 157, 1, 91}, // landed: the movement model again
        };
        for (const Step& st : steps) {
            Frame(st.now);
            ch->flags |= st.flags;
            jump.HandleInput(*ch, kKeyUp | kKeyJump);
            EXPECT_FLOAT_EQ(ch->verticalSpeed, st.vertical) << st.now;
            EXPECT_EQ(ch->jumpStarted, st.started) << st.now;
            EXPECT_FLOAT_EQ(ch->speed, st.speed) << st.now;
        }
    }
}

namespace {

// Bumps into something on the first `bumps` stand-up tests.
class Bumper : public CYCharacter {
public:
    Bumper() : CYCharacter(0, "bumper")
    {
        SetGraphic(Body());
        GiveAnimator(*this);
    }
    void StandUpCollisionTest() override
    {
        tried.push_back(position);
        // The position is stored before the count is compared, so with bumps at 1 the first test
        // sets the flag and the second does not. Nothing here clears the flag; that is left to
        // GetUp.
        if (static_cast<int>(tried.size()) <= bumps) flags |= kCharBumped;
    }
    int bumps = 0;
    std::vector<Vec3> tried;
};

} // namespace

TEST(ActionStates, GettingUpStepsAsideAndRetriesAroundObstacles)
{
    struct Case {
        const char* what;
        LONG posture;
        // 0 gets up to the left, 1 to the right and 2 forward.
        LONG mode;
        int bumps;
        Vec3 at;
        LONG action;
    };
    // Each place is an offset from the seat at {1000, -1000, 100}. Sitting forward adds 80 to x
    // and takes 30 off z; sideways moves y by 65. The retries go 80 left, 80 right, then 100
    // straight on, each measured from the seat and not from the try before: two bumps end at y
    // -1080. If the last one bumps as well, the seat's position is put back.
    const Case cases[] = {
        {"sitting, forward", kPostureSitting, 2, 0, {1080, -1000, 70}, 0},
        {"sitting, to the left", kPostureSitting, 0, 0, {1000, -935, 70}, 0},
        {"sitting, to the right", kPostureSitting, 1, 0, {1000, -1065, 70}, 0},
        {"lying, forward moves only y", kPostureLying, 2, 0, {1000, -1000, 55}, 0},
        {"lying, to the left", kPostureLying, 0, 0, {1000, -920, 55}, 0},
        {"sitting, one bump: left with the forward step", kPostureSitting, 2, 1, {1000, -920, 55}, 0},
        {"sitting, two bumps: right", kPostureSitting, 2, 2, {1000, -1080, 55}, 0},
        {"lying, three bumps: the last try straight on", kPostureLying, 0, 3, {1100, -1000, 70}, 0},
        {"every try bumps: stays", kPostureSitting, 2, 4, {1000, -1000, 100}, 0},
    };
    for (const Case& c : cases) {
        ActionTableScope table;
        table.FillAll();
        Bumper b;
        b.ChangeAction(c.posture == kPostureSitting ? 4 : 11, true);
        ASSERT_EQ(b.posture, c.posture) << c.what;
        // Set after the change of action, so the expected places are measured from a known point.
        b.position = {1000, -1000, 100};
        b.azimuth = 0;
        b.bumps = c.bumps;
        CYItemActionState::GetUp(b, c.mode);
        EXPECT_NEAR(b.position.x, c.at.x, 1e-3) << c.what;
        EXPECT_NEAR(b.position.y, c.at.y, 1e-3) << c.what;
        EXPECT_NEAR(b.position.z, c.at.z, 1e-3) << c.what;
        // The character ends up standing, with its shadow back and the bump flag cleared, even
        // when no free place was found.
        EXPECT_EQ(b.posture, kPostureStanding) << c.what;
        EXPECT_EQ(b.currentAction, c.action) << c.what;
        EXPECT_EQ(b.castsShadow, 1) << c.what;
        EXPECT_EQ(b.flags & (kCharBumped | kCharOnFurniture), 0u) << c.what;
        // There is one first try and at most three retries: no bumps give 1 test, three give 4,
        // and four still give 4.
        EXPECT_EQ(b.tried.size(), static_cast<size_t>(std::min(c.bumps + 1, 4))) << c.what;
    }
}

TEST(ActionStates, SeatedKeysGetUpOnlyOnAFreshPress)
{
    ActionTableScope table;
    table.FillAll();
    Bumper b;
    b.ChangeAction(4, true);
    b.position = {1000, -1000, 100};
    b.azimuth = 0;
    // Set to 1 so that the check below proves that the seated state itself switches the shadow
    // off.
    b.castsShadow = 1;
    auto& seated = *static_cast<CYItemActionState*>(b.CurrentState());
    GetGameContext()->prevKeys = kKeyUp;
    seated.HandleInput(b, kKeyUp); // held since before: stays seated
    EXPECT_EQ(b.posture, kPostureSitting);
    EXPECT_EQ(b.castsShadow, 0);
    // With no keys down in the previous frame, the right key counts as a fresh press and gets up
    // to the right: -1000 - 65 = -1065.
    GetGameContext()->prevKeys = 0;
    seated.HandleInput(b, kKeyRight);
    EXPECT_EQ(b.posture, kPostureStanding);
    EXPECT_NEAR(b.position.y, -1065, 1e-3);
}
