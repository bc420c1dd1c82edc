// Glows and puffs over a lit wall: the sample lamp's glow and the sample fountain's
// bubble puffs, drawn through the object tree and the real renderer in front of an
// evenly lit grey wall. A glow adds light and a puff covers only its round shape: the
// wall around either keeps its own grey (no dark square round the sprite).
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "RecordingFurnitureHost.h"
#include "SampleFrameFixture.h"
#include "SampleItemNames.h"
#include "objects/FurnitureObject.h"
#include "objects/ParticleSystems.h"
#include "objects/RenderViewObjectView.h"
#include "scene/ItemFiles.h"

#include <tarvofl/tarvofl.h>

namespace {

constexpr unsigned kWallTexture = 15000;
constexpr int kWallGrey = 140;

class GlowFrameTest : public SampleFrameTest {
protected:
    // The wall 200 units behind the point looked at, filling the view; the eye 300
    // units in front of the point, level with it.
    void WallBehind(const Vec3& at)
    {
        PlainFrame();
        static unsigned char grey[8 * 8 * 3];
        for (unsigned char& c : grey) c = kWallGrey;
        flTexImage2D(GL_TEXTURE_2D, static_cast<int>(kWallTexture), 0, 8, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, grey);
        Look(Vec3{at.x, at.y - 300, at.z}, at, Vec3{0, 0, 1});
        const float y = at.y + 200;
        const Vec3 corners[4] = {{at.x - 2000, y, at.z - 2000},
                                 {at.x + 2000, y, at.z - 2000},
                                 {at.x + 2000, y, at.z + 2000},
                                 {at.x - 2000, y, at.z + 2000}};
        rv->DrawTexturedQuad(corners, static_cast<int>(kWallTexture), 1.0f, 0);
        wall = Pixel(20, 20);
        ASSERT_GT(wall.r, 100) << "the wall is not drawn";
    }
    // Every pixel of the area shows the wall as it was, give or take the renderer's
    // rounding: nothing of the sprite's square outside its round picture was drawn.
    void ExpectWallShows(int x0, int y0, int x1, int y1)
    {
        int changed = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb p = Pixel(x, y);
                if (std::abs(p.r - wall.r) > 8 || std::abs(p.g - wall.g) > 8 || std::abs(p.b - wall.b) > 8) ++changed;
            }
        EXPECT_EQ(changed, 0) << "pixels unlike the wall in (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ")";
    }
    std::filesystem::path Golden(const char* name) const
    {
        return std::filesystem::path(RHM_OBJECTS_GOLDEN_DIR) / name;
    }

    Rgb wall{};
};

TEST_F(GlowFrameTest, TheLitLampsGlowAddsLightWithNoDarkSquare)
{
    furniture_test::RecordingFurnitureHost host;
    ASSERT_GT(LoadItemTablesIntoIndex(*rv), 0);
    LoadItemEffects(rv);
    ASSERT_NE(g_itemEffectIcons.light, nullptr);
    const LONG id = FindItemIdByName(sampledata::SampleItemName("stand_lamp").c_str());
    ASSERT_NE(id, 0);
    std::unique_ptr<CYStandFurnitureItemObject> lamp(static_cast<CYStandFurnitureItemObject*>(CloneItemById(id)));
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(lamp->graphic, nullptr);
    AsNode(lamp->graphic)->SetPosition(0, 0, 0);
    const Vec3 bulb{lamp->lightPositions[0].x, lamp->lightPositions[0].y, lamp->lightPositions[0].z};
    lamp->flags |= 0x4; // drawn every frame, as a lamp in a room is
    lamp->LightOn();
    WallBehind(bulb);
    RenderViewObjectView objects(*rv);
    lamp->DrawSelf(objects);
    // The glow's middle is brighter than the wall, and nothing of its square darkens it.
    const Rgb middle = Pixel(400, 300);
    EXPECT_GT(middle.r + middle.g + middle.b, wall.r + wall.g + wall.b + 60);
    // The corners of the glow's square, about 345 to 455 across, outside its round
    // picture (the shade and its pole stand in the middle).
    for (const int x : {346, 446})
        for (const int y : {246, 346}) ExpectWallShows(x, y, x + 8, y + 8);
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(300, 200, 200, 200), Golden("glow_lamp_over_wall.png"),
                                          rhmtest::CompareRule{12, 0.002}));
}

TEST_F(GlowFrameTest, BubblePuffsCoverOnlyTheirRoundShape)
{
    ASSERT_GT(LoadItemTablesIntoIndex(*rv), 0);
    const LONG id = FindItemIdByName("bubbles");
    ASSERT_NE(id, 0);
    std::unique_ptr<CYBubbles> bubbles(static_cast<CYBubbles*>(CloneItemById(id)));
    ASSERT_NE(bubbles, nullptr);
    ASSERT_GE(bubbles->texture, 0);
    // One big puff standing still in the middle of the view.
    ASSERT_TRUE(bubbles->SetParticleCount(1));
    bubbles->SetNodePosition(Vec3{0, 0, 0});
    Particle& p = bubbles->particles[0];
    p.alive = 1;
    p.position = {0, 0, 0};
    p.velocity = {0, 0, 0};
    p.size = 20;
    WallBehind(Vec3{0, 0, 0});
    RenderViewObjectView objects(*rv);
    bubbles->DrawSelf(objects);
    // The puff's middle has its own colour; the square's corners show the wall.
    const Rgb middle = Pixel(400, 300);
    EXPECT_NE(middle.b, wall.b);
    // The corners of the puff's square, about 355 to 445 across, outside its round picture.
    for (const int x : {357, 437})
        for (const int y : {257, 337}) ExpectWallShows(x, y, x + 6, y + 6);
    EXPECT_TRUE(rhmtest::MatchesReference(Frame(300, 200, 200, 200), Golden("puff_bubble_over_wall.png"),
                                          rhmtest::CompareRule{12, 0.002}));
}

} // namespace
