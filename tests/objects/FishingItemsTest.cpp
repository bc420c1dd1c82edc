// The fishing rod, its float and line, and the fish: what the fishing steps' fields
// make them draw, and the fish's value and life.
#include <gtest/gtest.h>

#include <cmath>

#include <tarvofox/FXIcon.h>

#include "RecordingObjectView.h"
#include "app/GameContext.h"
#include "objects/FishingItems.h"
#include "world/GraphicObject.h"

namespace {

// Keeps what the tests compare of each drawn quad. The half width is taken from the first two
// corners along x, so it is right for a quad whose first edge runs along x: corners at 484 and 516
// give 16.
class QuadView : public RecordingObjectView {
public:
    void DrawTexturedQuad(const Vec3* c, LONG texture, float, int alphaMode) override
    {
        quads.push_back({(c[1].x - c[0].x) / 2, c[0].z, texture, alphaMode});
    }
    struct Quad {
        float half, z;
        LONG texture;
        int alphaMode;
    };
    std::vector<Quad> quads;
};

// Makes n icons numbered from firstSlot and lists them in a record. The record holds plain
// pointers and the icons belong to keep, which must outlive whatever is built from the record.
// Growing keep moves its unique_ptrs but not the icons, so the earlier pointers stay good.
ItemAttachRecord Icons(int n, std::vector<std::unique_ptr<FXIcon>>& keep, int firstSlot)
{
    ItemAttachRecord a;
    for (int i = 0; i < n; ++i) {
        keep.push_back(std::make_unique<FXIcon>(nullptr, firstSlot + i));
        a.icons.push_back(keep.back().get());
    }
    return a;
}

class FishingItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rod = std::make_unique<CYFishRodItemObject>("Rod", 3, 4, nullptr);
        // Slots 20 to 23; the tests recognise a picture by this number, as it comes back as its
        // texture: 21 is the float, 22 and 23 are the two lines.
        const ItemAttachRecord a = Icons(4, icons, 20);
        rodTemplate = std::make_unique<CYFishRodItemObject>("Rod", 3, 4, &a);
        for (size_t i = 0; i < 10; ++i) {
            icons.push_back(std::make_unique<FXIcon>(nullptr, static_cast<FXint>(100 + i)));
            // Textures 100 to 109, set before the clone is made so that the clone shares them. The
            // small ripple starts at 100 and the big one at 105.
            rodTemplate->rippleIcons[i] = icons.back().get();
        }
        clone.reset(static_cast<CYFishRodItemObject*>(rodTemplate->Clone()));
        // Makes the previous and the current draw time equal, so no time step left by an earlier
        // test reaches the first draw.
        Frame(0);
    }
    void TearDown() override { Frame(0), Frame(0); }
    // Moves the shared clock on by dt. Drawing reads the step as the difference of the two times,
    // so a test calls this before each draw; a second draw without it would use the same step
    // again.
    void Frame(float dt)
    {
        CYGameContext* ctx = GetGameContext();
        ctx->prevDrawTime = ctx->drawTime;
        ctx->drawTime += dt;
    }
    // Declared before the rods so that it is destroyed after them, since they point to these
    // icons.
    std::vector<std::unique_ptr<FXIcon>> icons;
    std::unique_ptr<CYFishRodItemObject> rod, rodTemplate, clone;
    QuadView view;
};

TEST_F(FishingItemsTest, RodFormsFloatsAndLineChoices)
{
    CYFishRodItemObject& r = *clone;
    EXPECT_EQ(r.ShownMeshSlot(), 3);
    EXPECT_EQ(r.floatObject->Picture()->texture, 21);
    EXPECT_EQ(r.lineChoices[0]->Picture()->texture, 22);
    EXPECT_EQ(r.lineChoices[1]->Picture()->texture, 23);
    EXPECT_EQ(r.floatObject->Picture()->alphaMode, 1);
    EXPECT_FALSE(r.FloatShown());
    EXPECT_FALSE(r.LineShown());
    EXPECT_EQ(r.rippleIcons[7], rodTemplate->rippleIcons[7]); // shared with the template
    // A value other than zero, so that the change of model can be seen to clear it.
    r.handOffset = 12;
    r.SetRodModel(0);
    EXPECT_EQ(r.ShownMeshSlot(), 4);
    EXPECT_EQ(r.handOffset, 0.0f);
    r.SetRodModel(1);
    EXPECT_EQ(r.ShownMeshSlot(), 3);
    r.ShowLine(true);
    // Code 18 picks the second line and code 3 the first. The visibility set before goes over to
    // the chosen line and the other one is hidden.
    r.ChooseLine(18);
    EXPECT_EQ(r.lineObject, r.lineChoices[1]);
    EXPECT_TRUE(r.LineShown());
    EXPECT_FALSE(r.lineChoices[0]->Shown());
    r.ChooseLine(3);
    EXPECT_EQ(r.lineObject, r.lineChoices[0]);
    // An empty bait list is never read past.
    EXPECT_EQ(r.BaitCode(0), 0);
    // The bait code is the low part of the item id, so 0x2B0005 gives 5. Index 2 is one past the
    // end of the two entries and, like -1, gives 0.
    r.baitList = {0x2B0005, 7};
    EXPECT_EQ(r.BaitCode(0), 5);
    EXPECT_EQ(r.BaitCode(2), 0);
    EXPECT_EQ(r.BaitCode(-1), 0);
    // A clone made while the template showed its cast form still starts straight.
    rodTemplate->SetRodModel(0);
    std::unique_ptr<CYFishRodItemObject> bent(static_cast<CYFishRodItemObject*>(rodTemplate->Clone()));
    EXPECT_EQ(bent->ShownMeshSlot(), 3);
    bent->SetRodModel(0);
    EXPECT_EQ(bent->ShownMeshSlot(), 4);
}

TEST_F(FishingItemsTest, TipAndButtFollowTheRodsWorldMatrix)
{
    CYFishRodItemObject& r = *clone;
    // The tip is the box's upper corner and the butt its lower end, both moved by the matrix. With
    // a shift of 100 in x and 40 in z the tip is at x 1 + 100 = 101 and z 150 + 40 = 190, and the
    // butt at z 0 + 40 = 40.
    r.localBox = {{-1, -1, 0}, {1, 1, 150}};
    Matrix4x4 m = Matrix4x4::Identity();
    m.at(0, 3) = 100;
    m.at(2, 3) = 40;
    AsNode(r.graphic)->worldMatrix = m;
    r.UpdateTipPositions();
    EXPECT_FLOAT_EQ(r.tipPosition.x, 101);
    EXPECT_FLOAT_EQ(r.tipPosition.z, 190);
    EXPECT_FLOAT_EQ(r.buttPosition.z, 40);
}

TEST_F(FishingItemsTest, RipplesBySquareAndFrames)
{
    CYFishRodItemObject& r = *clone;
    r.castPoint = {500, 600, 20};
    r.ShowFloat(true);
    struct Case {
        LONG ripple;
        float half;
        LONG firstIcon;
    } cases[] = {{kRippleSmall, 16, 100}, {kRippleBig, 24, 105}};
    for (const Case& c : cases) {
        r.SetStage(kRodWaiting, c.ripple);
        // Both counters and the timer start at zero for each case, or the second ripple would
        // inherit the time left by the first.
        r.smallRippleFrame = r.bigRippleFrame = 0;
        r.rippleTimer = 0;
        view.quads.clear();
        // Seven frames of 0.1 s: the picture advances after each draw passing 0.15 s.
        for (int i = 0; i < 7; ++i) {
            Frame(0.1f);
            r.DrawSelf(view);
        }
        ASSERT_EQ(view.quads.size(), 7u);
        // The timer reads 0.1 at the first draw and 0.2 at the second, which still shows picture 0
        // and then advances. From zero again it takes two more draws for each picture, so the
        // seventh shows picture 3.
        const LONG want[7] = {0, 0, 1, 1, 2, 2, 3};
        for (int i = 0; i < 7; ++i) {
            EXPECT_FLOAT_EQ(view.quads[static_cast<size_t>(i)].half, c.half);
            // The ring lies 2 above the cast point's height of 20.
            EXPECT_FLOAT_EQ(view.quads[static_cast<size_t>(i)].z, 22.0f);
            EXPECT_EQ(view.quads[static_cast<size_t>(i)].texture, c.firstIcon + want[i]) << c.ripple << " " << i;
            EXPECT_EQ(view.quads[static_cast<size_t>(i)].alphaMode, 2);
        }
        EXPECT_TRUE(r.FloatShown()); // hidden only while the rod itself draws
    }
    r.SetStage(kRodReady, kRippleNone);
    view.quads.clear();
    Frame(0.1f);
    r.DrawSelf(view);
    EXPECT_TRUE(view.quads.empty());
    // The big ripple stood at picture 3 after the loop, so a sum of zero shows that leaving the
    // ripple resets the counter.
    EXPECT_EQ(r.smallRippleFrame + r.bigRippleFrame, 0);
}

TEST_F(FishingItemsTest, FloatDipsByStageAndBobPhase)
{
    CYFishRodItemObject& r = *clone;
    struct Case {
        LONG stage;
        float timer;
        float low, high;
    } cases[] = {
        {kRodWaiting, 0.5f, -10, -10},  {kRodWaiting, 1.5f, -8, -8},   {kRodWaiting, 0.0f, 0, 0},
        {kRodFighting, 0.5f, -17, -14}, {kRodFighting, 1.5f, -10, -7}, {kRodReady, 0.5f, 0, 0},
    };
    for (const Case& c : cases) {
        r.SetStage(c.stage, 1);
        // The fighting dip is random within its range, so it is sampled twenty times. Step and
        // timer are set again each round because BobOffset can change both. With T at 1.2 s, a
        // timer of 0.5 falls in the first phase and 1.5 in the second.
        for (int i = 0; i < 20; ++i) {
            r.bobIndex = 0; // T = 1.2 s
            r.bobTimer = c.timer;
            const float dz = r.BobOffset();
            EXPECT_GE(dz, c.low) << c.stage << " " << c.timer;
            EXPECT_LE(dz, c.high) << c.stage << " " << c.timer;
        }
    }
    // Past both phases the step advances and the first phase starts again.
    r.SetStage(kRodWaiting, 1);
    r.bobIndex = 9;
    r.bobTimer = 2.9f;
    // The result is the first phase's -10 although the timer ends at zero, while a call that
    // begins with the timer at zero gives 0. Step 9 wraps round to 0.
    EXPECT_FLOAT_EQ(r.BobOffset(), -10.0f);
    EXPECT_EQ(r.bobIndex, 0);
    EXPECT_FLOAT_EQ(r.bobTimer, 0.0f);
}

class FishTest : public FishingItemsTest {
protected:
    // Returns a clone of a template that ends with this call; the icons live on in the fixture.
    // Power and price are set before cloning so that the clone has them. The record needs one icon
    // more than there are swim pictures.
    std::unique_ptr<CYFishItemObject> Fish(LONG power, int pictures, LONG mesh = -1)
    {
        const ItemAttachRecord a = Icons(pictures + 1, icons, 60);
        auto t = std::make_unique<CYFishItemObject>("Carp", pictures, &a, mesh);
        t->fishPower = power;
        t->price = 1000;
        return std::unique_ptr<CYFishItemObject>(static_cast<CYFishItemObject*>(t->Clone()));
    }
};

TEST_F(FishTest, SwimPicturesTiltByPower)
{
    struct Case {
        LONG power;
        float tilt;
    } cases[] = {{1, 0.0f}, {3, 0.1309f}, {5, 0.1309f}, {8, 0.1963f}};
    // Neighbouring pictures tilt to opposite sides, which makes the fish wriggle as they
    // alternate. The angles are radians: 0.1309 is 7.5 degrees and 0.1963 is 11.25.
    for (const Case& c : cases) {
        auto f = Fish(c.power, 3);
        ASSERT_EQ(f->PictureCount(), 3);
        EXPECT_NEAR(f->PictureAt(0)->angle, -c.tilt, 1e-4f) << c.power;
        EXPECT_NEAR(f->PictureAt(1)->angle, c.tilt, 1e-4f) << c.power;
        EXPECT_NEAR(f->PictureAt(2)->angle, -c.tilt, 1e-4f) << c.power;
    }
}

TEST_F(FishTest, ValueLifeAndMeshOrPictures)
{
    struct Case {
        bool found;
        LONG ratio;
        LONG want;
    } cases[] = {{true, 50, 37},  {true, 0, 75}, {true, 150, 0}, {true, -3, 0},
                 {true, 100, 75}, {true, 1, 0},  {false, 50, 75}};
    for (const Case& c : cases)
        EXPECT_EQ(CYFishItemObject::SaleValue(1000, 75.0f, c.found, c.ratio), c.want) << c.ratio;
    auto f = Fish(3, 2, 9);
    EXPECT_EQ(f->GetTemplateValue(), 75); // no replicated fish: the whole value

    // This comes to 0.9965 days and marks the fish as expiring; 288 gives 288.5 / 144 = 2.0035
    // days and takes the mark away again.
    f->SetDurability(143); // (143 + 0.5) / 144 days
    EXPECT_NE(f->flags & kItemFlagExpiring, 0u);
    EXPECT_EQ(f->price, 1000);
    f->SetDurability(288);
    EXPECT_EQ(f->flags & kItemFlagExpiring, 0u);
    EXPECT_NEAR(f->durability, 2.0035f, 1e-4f);

    // Elsewhere the fish shows its mesh; on a rod its swim pictures.
    CYFishItemObject* onShelf = f.release();
    CYFishItemObject shelfHolder("Shelf", 0, nullptr, -1);
    ASSERT_TRUE(onShelf->AttachTo({&shelfHolder, {1, 2, 3}}));
    EXPECT_EQ(onShelf->showsMesh, 1);
    onShelf->Detach();
    ASSERT_TRUE(onShelf->AttachTo({clone.get(), {}}));
    EXPECT_EQ(onShelf->showsMesh, 0);
    EXPECT_EQ(onShelf->graphic, onShelf->swimPictures);
}

TEST_F(FishTest, ReelingInShortensTheLineAndTheFishFlutters)
{
    CYFishRodItemObject& r = *clone;
    auto* f = Fish(3, 2).release();
    ASSERT_TRUE(f->AttachTo({&r, {0, 0, 0}}));
    r.hookedFish = f;
    r.tipPosition = {100, 0, 200};
    r.lineLength = 330;
    r.SetStage(kRodPulling, kRippleNone);
    Frame(0.1f);
    f->DrawSelf(view);
    // A step of 0.1 s takes 25 off the line. The height checked below still uses the 330 from
    // before the step.
    EXPECT_NEAR(r.lineLength, 305.0f, 1e-3f);
    const Vec3 p = AsNode(f->graphic)->transform.position;
    EXPECT_NEAR(p.x, 12.5f, 1e-3f); // a step of 0.1 x 1.25 towards the tip
    EXPECT_FLOAT_EQ(p.z, 200.0f - 330.0f);
    EXPECT_EQ(f->PictureAt(0)->alphaMode, 1); // translucent the first half second
    for (int i = 0; i < 5; ++i) {
        Frame(0.1f);
        f->DrawSelf(view);
    }
    EXPECT_EQ(f->PictureAt(0)->alphaMode, 0);
    r.SetStage(kRodReady, kRippleNone);
    Frame(0.1f);
    f->DrawSelf(view);
    // In this stage the fish hangs 130 below the tip: 200 - 130 = 70.
    EXPECT_FLOAT_EQ(AsNode(f->graphic)->transform.position.z, 70.0f);
    EXPECT_FLOAT_EQ(f->flutterTimer, 0.0f);
}

TEST_F(FishTest, SwimmingShowsOnePictureAtATimeAndNeedsPictures)
{
    auto f = Fish(3, 3);
    f->frameTimer = 0.15f;
    f->StepSwim();
    EXPECT_EQ(f->frameIndex, 1);
    EXPECT_TRUE(f->PictureAt(1)->visible);
    EXPECT_FALSE(f->PictureAt(0)->visible);
    // The timing step moves on together with the picture, and the timer starts again from zero.
    EXPECT_EQ(f->timingIndex, 1);
    EXPECT_FLOAT_EQ(f->frameTimer, 0.0f);
    // Without pictures, or with a count of none, nothing divides.
    for (int pictures : {0}) {
        auto empty = Fish(1, pictures);
        empty->frameTimer = 1;
        empty->StepSwim();
        EXPECT_EQ(empty->frameIndex, 0);
    }
    auto odd = Fish(1, 2);
    // Ten steps take the frame count past the two pictures held. There is no value to compare: the
    // test passes if stepping gets through without a crash.
    odd->frameCount = 5; // more frames named than pictures held
    for (int i = 0; i < 10; ++i) {
        odd->frameTimer = 1;
        odd->StepSwim();
    }
    SUCCEED();
}

} // namespace
