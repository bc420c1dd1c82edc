// The user's own avatar: click-to-move, walls, floors, water and seats.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CharacterFixture.h"
#include "PlaceSceneFake.h"
#include "RecordingObjectView.h"
#include "app/Collision.h"
#include "app/GameKeys.h"
#include "objects/LocalCharacter.h"

namespace {

using namespace chartest;

// Builds a fresh avatar for each test and takes it through whole passes: the clock moves on, Tick
// and Frame get the new time, and Update moves the avatar against a scene that answers traces by
// plain arithmetic. Keys come from a global mask read through an installed key source, so a test
// decides what is held. Tests write the avatar's fields directly and then look at its position,
// flags and speeds. The constant here is 500 units of model width at scale 0.18, which is 90,
// times 0.9, which is 81, halved to 40.5.
constexpr float kHalf = 500 * 0.18f * 0.9f / 2; // the moving box's half width

// The fixture clears the mask before each test, so a test that holds a key need not release it.
DWORD g_heldKeys = 0; // virtual key bits: 1 << (vk - 0x10) for Shift .. Down

// Answers in the form of the Windows key state calls: the high bit, 0x8000, means down. Keys
// outside these five read as up.
SHORT HeldKey(int vk)
{
    switch (vk) {
    case VK_LEFT: return (g_heldKeys & kKeyLeft) ? SHORT(0x8000) : SHORT(0);
    case VK_RIGHT: return (g_heldKeys & kKeyRight) ? SHORT(0x8000) : SHORT(0);
    case VK_UP: return (g_heldKeys & kKeyUp) ? SHORT(0x8000) : SHORT(0);
    case VK_DOWN: return (g_heldKeys & kKeyDown) ? SHORT(0x8000) : SHORT(0);
    case VK_SHIFT: return (g_heldKeys & kKeyShift) ? SHORT(0x8000) : SHORT(0);
    default: return 0;
    }
}

// A scene with one wall: the plane x = wallX facing -x, and a step: a floor at
// stepHeight where x < stepEndX.
class WallScene : public FakePlaceScene {
public:
    void TraceWorld(TraceQuery& q) override
    {
        // The bounds cover the whole sweep, so taking off the distance travelled leaves the box's
        // own width. A box 81 wide moving 20 has bounds of 101, and (101 - 20) / 2 gives 40.5.
        const float half = (q.bounds.max.x - q.bounds.min.x - std::fabs(q.end.x - q.start.x)) / 2;
        // A trace with any sideways movement is tested against the wall alone; the step's side
        // blocks nothing.
        if (q.start.x != q.end.x || q.start.y != q.end.y) {
            const float s = q.start.x + half, e = q.end.x + half;
            if (e <= wallX) return;
            // A front already at or past the wall gives 0, which also keeps a move along y alone
            // from dividing by zero. Otherwise, with the front going from 1040.5 to 1120.5 and the
            // wall at 1100, the fraction is 59.5 / 80, about 0.74.
            q.nearest = s >= wallX ? 0 : (wallX - s) / (e - s);
            q.hitNormal = {-1, 0, 0};
            q.hitObject = &wall;
            return;
        }
        // Straight down onto the step's top.
        if (q.end.x < stepEndX && q.start.z > q.end.z) {
            // The start is the box's centre, so half the box's height comes off to find its
            // underside. A box 180 high dropping 10 has bounds 190 high, and (190 - 10) / 2 is 90.
            const float bottomStart = q.start.z - (q.bounds.max.z - q.bounds.min.z - (q.start.z - q.end.z)) / 2;
            const float bottomEnd = bottomStart - (q.start.z - q.end.z);
            // The underside must cross the top or start exactly on it; a box already lower falls
            // past. From 55 to 45 over a step at 50, the fraction is 0.5.
            if (bottomStart >= stepHeight && bottomEnd <= stepHeight) {
                q.nearest = (bottomStart - stepHeight) / (bottomStart - bottomEnd);
                q.hitObject = &wall;
            }
        }
    }
    void PlaySoundEffect(LONG id) override { sounds.push_back(id); }

    // The defaults put the wall and the step far out of reach, so a test sets only the obstacle it
    // needs.
    float wallX = 1e9f;
    float stepEndX = -1e9f;
    float stepHeight = 0;
    // Stands for both the wall and the step, which is why an avatar on the step counts as standing
    // on an object.
    CYObject wall{"wall"};
    std::vector<LONG> sounds;
};

class LocalCharacter : public ::testing::Test {
protected:
    LocalCharacter()
    {
        g_heldKeys = 0;
        SetGameKeyStateSource(&HeldKey);
        base = MakeCharacter();
        me = std::make_unique<CYLocalCharacter>(*base, true);
        // An avatar 180 high and 90 wide at the avatars' scale.
        me->collisionBox = {{-250, -250, 0}, {250, 250, 1000}};
        AsNode(me->graphic)->SetScale(0.18f, 0.18f, 0.18f);
        me->position = me->previousPosition = {1000, -1000, 0};
        me->azimuth = 0;
        // These two are static, so a fall in one test would carry over into the next without the
        // reset.
        CYLocalCharacter::s_fallRemaining = 0;
        CYLocalCharacter::s_collapseArmed = false;
        chars.world = 5;
        // Starts the clocks at the fixture's time, so that the first Pass spans only its own dt.
        Tick(now);
        Frame(now);
    }
    ~LocalCharacter() override { SetGameKeyStateSource(nullptr); }
    // One pass of tick length dt.
    void Pass(float dt = 0.1f)
    {
        now += dt;
        Tick(now);
        Frame(now);
        me->Update();
    }

    ActionTableScope table;
    RecordingScene chars;
    WallScene scene;
    std::unique_ptr<CYCharacter> base;
    std::unique_ptr<CYLocalCharacter> me;
    float now = 10;
};

TEST_F(LocalCharacter, KeysAndNearTargetsEndAClickToMove)
{
    struct Case {
        const char* what;
        bool run;
        float distance;
        DWORD held;
        bool stillMoving;
        // Keys the pass pressed by itself, without those the user holds.
        DWORD keysAdded;
    };
    const Case cases[] = {
        {"walk far, no key", false, 25, 0, true, kKeyUp},
        {"walk near", false, 15, 0, false, 0},
        {"run far", true, 80, 0, true, kKeyUp | kKeyShift},
        {"run within 70", true, 60, 0, false, 0},
        {"Shift alone keeps it", false, 25, kKeyShift, true, kKeyUp},
        {"Left ends it", false, 25, kKeyLeft, false, 0},
        {"Down ends it", true, 80, kKeyDown, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_heldKeys = c.held;
        // The cases share one avatar, so flags and place are put back before each.
        me->flags = 0;
        me->position = me->previousPosition = {1000, -1000, 0};
        me->SetMoveTarget({1000 + c.distance, -1000, 0}, c.run);
        Pass();
        const DWORD moving = me->flags & (kCharWalkToTarget | kCharRunToTarget);
        EXPECT_EQ(moving != 0, c.stillMoving);
        EXPECT_EQ(GetGameContext()->keys & ~c.held, c.keysAdded);
    }
    // A target off to the side turns first: a turning key, no Up.
    g_heldKeys = 0;
    // The target lies a quarter turn to the left, 1.57 rad, too far to be taken at once.
    me->SetMoveTarget({1000, -500, 0}, false);
    Pass();
    EXPECT_EQ(GetGameContext()->keys, DWORD(kKeyLeft));
    EXPECT_TRUE(me->flags & kCharWalkToTarget);
    // A bump ends it as a key does.
    me->flags |= kCharBumped;
    Pass();
    EXPECT_FALSE(me->flags & kCharWalkToTarget);
}

TEST_F(LocalCharacter, WallsStopHeadOnAndSlideAtAnAngle)
{
    scene.wallX = 1100;
    me->speed = 200;
    // Each pass asks for 20 units and the front has 59.5 to go, so ten passes are more than enough
    // to reach the wall.
    for (int i = 0; i < 10; ++i) Pass();
    // The box's front stays at the wall.
    EXPECT_LE(me->position.x + kHalf, 1100.01f);
    // The lower bound catches an avatar that stops well short of the wall.
    EXPECT_GT(me->position.x + kHalf, 1090.0f);
    EXPECT_EQ(me->speed, 0);
    EXPECT_NEAR(me->position.y, -1000, 0.01f);

    me->position = me->previousPosition = {1000, -1000, 0};
    me->azimuth = kPi / 4;
    me->slideVelocity = me->pushVelocity = {};
    float lastY = me->position.y;
    bool slid = false;
    for (int i = 0; i < 20; ++i) {
        // A head-on hit sets the speed to 0, as checked above, so it is set again to keep the
        // avatar pressing on the wall.
        me->speed = 200;
        Pass();
        EXPECT_LE(me->position.x + kHalf, 1100.01f);
        slid = slid || (me->slideVelocity.y > 0 && me->position.y > lastY);
        lastY = me->position.y;
    }
    EXPECT_TRUE(slid);
    // Unhindered, y would gain about 14 a pass, or 283 in twenty; sliding must keep at least 50 of
    // that.
    EXPECT_GT(me->position.y, -1000 + 50);

    // Clear of the wall, a push halves on each free step.
    me->position = me->previousPosition = {1060, -1000, 0};
    me->azimuth = 0;
    me->speed = 0;
    me->slideVelocity = {};
    me->pushVelocity = {-100, 0, 0};
    scene.wallX = 1e9f;
    Pass();
    EXPECT_FLOAT_EQ(me->pushVelocity.x, -50);
    Pass();
    EXPECT_FLOAT_EQ(me->pushVelocity.x, -25);
}

TEST_F(LocalCharacter, FallsWithGravityAndLandsExactlyOnTheFloor)
{
    chars.ground = 0;
    me->position = me->previousPosition = {1000, -1000, 137.5f};
    std::vector<float> heights;
    for (int i = 0; i < 30 && (me->flags & kCharOnGround) == 0; ++i) {
        Pass(0.1f);
        heights.push_back(me->position.z);
    }
    ASSERT_GE(heights.size(), 3u);
    // 400 units/s/s: the first pass only gains speed, then it falls faster each pass.
    EXPECT_NEAR(heights[0], 137.5f, 1e-3);
    // The first pass reaches a speed of 40, so the second drops 4; at 80 the third drops 8 more,
    // 12 in all.
    EXPECT_NEAR(heights[1], 137.5f - 4, 1e-3);
    EXPECT_NEAR(heights[2], 137.5f - 12, 1e-3);
    // Compared exactly: landing must put the avatar on the floor, not merely near it.
    EXPECT_EQ(me->position.z, 0.0f);
    EXPECT_TRUE(me->flags & kCharOnGround);
    EXPECT_EQ(me->verticalSpeed, 0);

    // Off a step's edge onto the ground below; on the step the avatar stands on an object.
    scene.stepEndX = 1050;
    scene.stepHeight = 50;
    me->position = me->previousPosition = {1000, -1000, 50};
    Pass();
    EXPECT_TRUE(me->flags & kCharOnObject);
    EXPECT_EQ(me->position.z, 50);
    me->position.x = me->previousPosition.x = 1060;
    // Waits for the height as well, since the ground flag may still be set from before the edge.
    for (int i = 0; i < 30 && !(me->flags & kCharOnGround && me->position.z == 0); ++i) Pass(0.05f);
    EXPECT_EQ(me->position.z, 0.0f);
    EXPECT_FALSE(me->flags & kCharOnObject);
}

TEST_F(LocalCharacter, SwimsInWaterWithSoundsInAndOut)
{
    chars.waterFromX = 1050;
    chars.ground = 0;
    ActionTableScope filled;
    filled.FillAll();
    g_heldKeys = kKeyUp;
    RecordingObjectView view;
    for (int i = 0; i < 20; ++i) {
        Pass();
        me->Draw(view);
    }
    EXPECT_TRUE(me->flags & kCharInWater);
    EXPECT_EQ(me->currentAction, 13); // swimming
    EXPECT_EQ(me->inWater, 1);
    EXPECT_NEAR(me->DrawPosition().z, me->floorHeight + 1 - 90, 0.01f);
    // Twenty passes with a draw each give one sound, so it belongs to the entry and not to being
    // in the water.
    ASSERT_EQ(scene.sounds, std::vector<LONG>{41});
    // Back on land: one sound out.
    chars.waterFromX = 1e9f;
    Pass();
    me->Draw(view);
    // The second draw shows that the sound for leaving is not repeated.
    me->Draw(view);
    EXPECT_EQ(scene.sounds, (std::vector<LONG>{41, 42}));
}

TEST_F(LocalCharacter, SeatedNeverCollidesNorFalls)
{
    scene.wallX = 1010;
    me->flags |= kCharOnFurniture;
    me->position = me->previousPosition = {1000, -1000, 80};
    me->speed = 100;
    for (int i = 0; i < 5; ++i) Pass();
    EXPECT_FALSE(me->flags & kCharBumped);
    EXPECT_EQ(me->position.z, 80);
    // Five passes at 100 cover 50 units, to 1050, although the wall at 1010 was inside the box
    // from the start.
    EXPECT_GT(me->position.x, 1040);
}

TEST_F(LocalCharacter, AZeroTickMovesNothingAndGivesNoNaN)
{
    scene.wallX = 1040; // already overlapping: the push would divide by the tick
    me->speed = 100;
    // Ticking twice at the same time leaves no time between the previous tick and this one.
    Tick(now);
    Tick(now);
    Frame(now);
    me->Update();
    for (float v :
         {me->position.x, me->position.y, me->position.z, me->pushVelocity.x, me->slideVelocity.x, me->slideVelocity.y})
        EXPECT_FALSE(std::isnan(v));
    EXPECT_FLOAT_EQ(me->position.x, 1000);
}

TEST_F(LocalCharacter, TurnTowardTakesSmallTurnsAtOnce)
{
    EXPECT_TRUE(me->TurnToward({1, 0.4f, 0})); // 0.38 rad: within 0.2 x 2.3726
    EXPECT_NEAR(me->azimuth, std::atan2(0.4f, 1.0f), 1e-6);
    // Cleared so that the check below sees only the key pressed by the second turn, about 1.95 rad
    // clockwise.
    GetGameContext()->keys = 0;
    EXPECT_FALSE(me->TurnToward({0, -1, 0}));
    EXPECT_EQ(GetGameContext()->keys, DWORD(kKeyRight));
    EXPECT_STREQ(me->GetTypeCode() == CLASS_LOCALPLAYER ? "local" : "other", "local");
    EXPECT_TRUE(me->IsKindOf(CLASS_PLAYER));
}

} // namespace
