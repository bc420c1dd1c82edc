// Flowers in vases and flowerpots: which flower a vase keeps, as one or a bunch, and
// which picture a flower shows.
#include <gtest/gtest.h>

#include "RecordingObjectView.h"
#include "RecordingPlaceScene.h"
#include "objects/FurnitureObject.h"
#include "objects/ItemObject.h"
#include "objects/PlaceScene.h"
#include "world/GraphicObject.h"

namespace {

class DeselectCountingScene : public RecordingPlaceScene {
public:
    void DeselectObject() override { ++deselects; }
    void InvalidateBackground() override { ++redraws; }
    int deselects = 0, redraws = 0;
};

// A flower template of a kind with the given number of pictures (the icon list's
// first entry is the item's own icon).
std::unique_ptr<CYFlowerItemObject> Template(LONG kind, int pictures)
{
    ItemAttachRecord a;
    a.icons.assign(static_cast<size_t>(pictures + 1), nullptr);
    auto t = std::make_unique<CYFlowerItemObject>("Flower", 15, 20, &a);
    t->flowerKind = kind;
    t->price = 15; // the reader's list price
    return t;
}

CYFlowerItemObject* Clone(const CYFlowerItemObject& t) { return static_cast<CYFlowerItemObject*>(t.Clone()); }

class FlowerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPlaceScene(&scene);
        vase.localBox = {{-10, -10, 0}, {10, 10, 30}};
        static_cast<CYNode*>(vase.graphic)->SetPosition(100, 200, 10);
    }
    void TearDown() override { SetPlaceScene(nullptr); }
    // Draws the vase's flower and answers which picture shows: 0 single, 1 bunch.
    int Shown()
    {
        auto* f = vase.HeldFlower();
        if (!f) return -1;
        f->DrawSelf(view);
        return f->PictureVisible(1) ? 1 : f->PictureVisible(0) ? 0 : -1;
    }
    DeselectCountingScene scene;
    RecordingObjectView view;
    CYVaseItemObject vase{"Vase", 3, 0};
    std::unique_ptr<CYFlowerItemObject> rose = Template(0, 2), tulip = Template(3, 2);
};

TEST_F(FlowerTest, SameKindGrowsABunchAnotherKindReplacesIt)
{
    vase.PutFlower(Clone(*rose));
    CYFlowerItemObject* first = vase.HeldFlower();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->flowerCount, 1);
    EXPECT_FLOAT_EQ(first->stemHeight, 24.5f);
    EXPECT_FLOAT_EQ(static_cast<CYNode*>(first->graphic)->transform.position.z, 34.5f);
    EXPECT_NE(vase.flags & kFlagHoldsFlower, 0u);
    EXPECT_EQ(first->flags & kItemFlagDefault, 0u);
    EXPECT_EQ(Shown(), 0);

    vase.PutFlower(Clone(*rose));
    EXPECT_EQ(vase.HeldFlower()->flowerCount, 2);
    EXPECT_EQ(vase.HeldFlower()->nextSibling, nullptr); // the first rose is gone
    EXPECT_EQ(Shown(), 1);

    vase.PutFlower(Clone(*tulip));
    EXPECT_EQ(vase.HeldFlower()->flowerKind, 3);
    EXPECT_EQ(vase.HeldFlower()->flowerCount, 1);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(scene.deselects, 2);

    EXPECT_TRUE(vase.RemoveFlower());
    EXPECT_EQ(vase.firstChild, nullptr);
    EXPECT_EQ(vase.flags & kFlagHoldsFlower, 0u);
    const int redraws = scene.redraws;
    EXPECT_FALSE(vase.RemoveFlower()); // empty: nothing changes
    EXPECT_EQ(scene.redraws, redraws);
    EXPECT_EQ(scene.deselects, 3);
}

TEST_F(FlowerTest, PictureIsChosenOnceAndOnePictureShowsWhatItHas)
{
    auto* f = Clone(*rose);
    vase.PutFlower(f);
    EXPECT_EQ(Shown(), 0);
    f->flowerCount = 5; // later changes keep the picture
    EXPECT_EQ(Shown(), 0);

    auto lone = Template(1, 1);
    auto* g = Clone(*lone);
    g->flowerCount = 3;
    vase.PutFlower(g);
    EXPECT_EQ(g->PictureCount(), 1);
    EXPECT_EQ(Shown(), 0);

    // A flower in the per-frame pass with a sibling after it leaves the drawing to it.
    view.calls.clear();
    auto* h = Clone(*rose);
    vase.AttachChild(h);
    g->DrawSelf(view);
    EXPECT_TRUE(view.calls.empty());
    vase.UnlinkDescendant(h);
    delete h;
}

TEST_F(FlowerTest, ClonesStartAtTheClonePriceAndFlowerpotsHoldOne)
{
    EXPECT_EQ(rose->price, 15);
    std::unique_ptr<CYFlowerItemObject> c(Clone(*rose));
    EXPECT_EQ(c->price, 20);
    EXPECT_EQ(c->basePrice, 15);
    EXPECT_EQ(c->flowerState, kFlowerBloomed);

    CYFlowerpotItemObject pot("Pot", 3, 0);
    pot.localBox = {{0, 0, 5}, {10, 10, 25}};
    EXPECT_TRUE(pot.PlantFlower(Clone(*rose)));
    EXPECT_FLOAT_EQ(static_cast<CYFlowerItemObject*>(pot.firstChild)->stemHeight, 18.0f);
    auto* second = Clone(*tulip);
    EXPECT_FALSE(pot.PlantFlower(second));
    delete second;
    EXPECT_TRUE(pot.RemoveFlower());
    EXPECT_FALSE(pot.RemoveFlower());
}

} // namespace
