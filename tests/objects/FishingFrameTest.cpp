// What the angler sees of the line: the float on the water in its ring of ripples at
// the cast point, small while waiting, big while fighting. Drawn through the object
// tree and the real renderer from the sample installation, looking straight down.
// Beside it the scenery the angler stands in: the sample oak, its age's mesh and the
// leaves the season puts on its marker points.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "SampleFrameFixture.h"
#include "SampleItemNames.h"
#include "objects/FishingItems.h"
#include "objects/ItemObject.h"
#include "objects/RenderViewObjectView.h"
#include "objects/SceneryItems.h"
#include "objects/TreeTable.h"
#include "scene/ItemFiles.h"
#include "world/InterfaceIcons.h"

#include <tarvofl/tarvofl.h>

namespace {

class FishingFrameTest : public SampleFrameTest {
protected:
    // One frame of 0.1 s of the rod, seen from above the cast point.
    void DrawRod(CYFishRodItemObject& rod)
    {
        CYGameContext* ctx = GetGameContext();
        ctx->prevDrawTime = ctx->drawTime;
        ctx->drawTime += 0.1f;
        PlainFrame();
        Look(Vec3{2000, -2000, 160}, Vec3{2000, -1999.9f, 0}, Vec3{0, 1, 0});
        RenderViewObjectView objects(*rv);
        rod.Draw(objects);
    }
    void DrawSummerOak();
    std::filesystem::path Golden(const char* name) const
    {
        return std::filesystem::path(RHM_OBJECTS_GOLDEN_DIR) / name;
    }
};

// GIF pictures through five bits a channel; the sprite edges may fall a pixel apart.
const rhmtest::CompareRule kFrameRule{12, 0.002};

TEST_F(FishingFrameTest, FloatInSmallThenBigRipples)
{
    ASSERT_GT(LoadItemTablesIntoIndex(*rv), 0);
    LoadItemEffects(rv);
    const LONG rodId = FindItemIdByName(sampledata::SampleItemName("rod").c_str());
    ASSERT_NE(rodId, 0);
    std::unique_ptr<CYFishRodItemObject> rod(static_cast<CYFishRodItemObject*>(CloneItemById(rodId)));
    ASSERT_NE(rod, nullptr);
    ASSERT_NE(rod->rippleIcons[0], nullptr);
    ASSERT_NE(rod->rippleIcons[9], nullptr);
    // The rod itself lies far outside the view; its float is on the water below it.
    AsNode(rod->graphic)->SetPosition(0, 0, -5000);
    rod->castPoint = {2000, -2000, 0};
    rod->ShowFloat(true);
    rod->SetStage(kRodWaiting, kRippleSmall);
    DrawRod(*rod);
    EXPECT_TRUE(
        rhmtest::MatchesReference(Frame(250, 150, 300, 300), Golden("fishing_float_small_ripple.png"), kFrameRule));
    rod->SetStage(kRodFighting, kRippleBig);
    std::srand(5);                             // the fighting float's dip is random
    for (int i = 0; i < 4; ++i) DrawRod(*rod); // the big ring two pictures on
    EXPECT_TRUE(
        rhmtest::MatchesReference(Frame(250, 150, 300, 300), Golden("fishing_float_big_ripple.png"), kFrameRule));
}

// The sample oak of a fresh template table, grown and in summer leaves, drawn from the
// side into the whole frame.
void FishingFrameTest::DrawSummerOak()
{
    ASSERT_GT(LoadItemTablesIntoIndex(*rv), 0);
    const LONG oakId = FindItemIdByName("oak");
    ASSERT_NE(oakId, 0);
    std::unique_ptr<CYTreeItemObject> oak(static_cast<CYTreeItemObject*>(CloneItemById(oakId)));
    ASSERT_NE(oak, nullptr);
    ASSERT_NE(oak->graphic, nullptr);
    LoadTreeTable();   // the sample's table: the oak's size and leaves by season
    SetTreeSeason(10); // summer
    AsNode(oak->graphic)->SetPosition(0, 0, 0);
    PlainFrame();
    // A grown oak (age 19, its second stage) is some five metres tall.
    Look(Vec3{0, -900, 260}, Vec3{0, 0, 260}, Vec3{0, 0, 1});
    RenderViewObjectView objects(*rv);
    oak->Draw(objects);
    SetTreeSeason(0);
}

TEST_F(FishingFrameTest, TheSampleOakDrawsItsMeshAndTheSeasonsLeaves)
{
    DrawSummerOak();
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(), Golden("oak_summer.png"), kFrameRule));
}

// The oak reads its shape row by its id: a scene whose templates were loaded and freed
// before (as the float's scene does) must leave it the id, and so the leaves, it has in
// a fresh process.
TEST_F(FishingFrameTest, TheOakDrawsTheSameAfterAnEarlierSceneLoadedTheTemplates)
{
    ASSERT_GT(LoadItemTablesIntoIndex(*rv), 0);
    LoadItemEffects(rv);
    FreeLoadedItemTables();
    DrawSummerOak();
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(), Golden("oak_summer.png"), kFrameRule));
}

} // namespace
