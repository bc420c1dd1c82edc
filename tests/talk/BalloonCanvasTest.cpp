// The running client's balloon canvas: where a balloon hangs, and the shapes it draws
// through the drawing table (recorded).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <tarvofl/tarvofl.h>

#include "BalloonCanvas.h"
#include "FramePresenter.h"
#include "ImageCompare.h"
#include "Recorder.h"
#include "app/GameContext.h"
#include "objects/Character.h"
#include "objects/ItemObject.h"
#include "objects/ItemTemplateIndex.h"
#include "tarvofox/FXIcon.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"

namespace {

using Log = std::vector<std::string>;

TEST(BalloonCanvas, AnchorByPostureOrBox)
{
    const Vec3 at{100, 200, 10};
    struct Case {
        bool avatar;
        LONG posture;
        float azimuth;
        Vec3 want;
    };
    const float half = 1.5707964f;
    const Case cases[] = {
        {true, kPostureStanding, 0, {100, 200, 160}}, {true, kPostureSitting, 0, {100, 200, 100}},
        {true, kPostureLying, 0, {50, 200, 40}},      // 50 behind a figure facing +x
        {true, kPostureLying, half, {100, 150, 40}},  // turned a quarter
        {false, kPostureStanding, 0, {100, 200, 45}}, // up by the box's 35
    };
    for (const Case& c : cases) {
        const Vec3 a = BalloonAnchor(at, c.avatar, c.posture, c.azimuth, 35);
        EXPECT_NEAR(a.x, c.want.x, 1e-3f);
        EXPECT_NEAR(a.y, c.want.y, 1e-3f);
        EXPECT_NEAR(a.z, c.want.z, 1e-3f);
    }
}

TEST(BalloonCanvas, DrawsRoundBoxesWithAnOpenTailGapAndText)
{
    rec::InstallRecordingTable();
    CProgramBalloonCanvas canvas;
    // A filled box of radius 4: four inset rows at the top and bottom, the middle whole.
    rec::Clear();
    canvas.FillRoundRect(10, 20, 30, 12, 4);
    const Log fills = rec::Only({"fill("});
    ASSERT_EQ(fills.size(), 9u);
    EXPECT_EQ(fills.back(), "fill(10,24,30,4)");
    for (std::size_t i = 0; i + 1 < fills.size(); ++i) {
        int x = 0, y = 0, w = 0, h = 0;
        ASSERT_EQ(std::sscanf(fills[i].c_str(), "fill(%d,%d,%d,%d)", &x, &y, &w, &h), 4) << fills[i];
        EXPECT_EQ(h, 1);
        if (y == 20 || y == 31) EXPECT_GT(x, 10) << fills[i]; // the corners are cut
        else EXPECT_GE(x, 10) << fills[i];
        EXPECT_EQ(x - 10, 40 - (x + w)) << fills[i];
        EXPECT_TRUE(y < 24 || y >= 28) << fills[i];
    }
    // Radius 0 and empty boxes.
    rec::Clear();
    canvas.FillRoundRect(0, 0, 5, 5, 0);
    canvas.FillRoundRect(0, 0, 0, 5, 2);
    EXPECT_EQ(rec::Only({"fill("}), Log{"fill(0,0,5,5)"});

    // The outline's bottom edge stays open from the tail's x for the gap.
    rec::Clear();
    canvas.OutlineRoundRect(10, 20, 30, 12, 4, 20, 5);
    const Log lines = rec::Only({"line("});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "line(14,20,35,20)"), lines.end()); // top
    EXPECT_NE(std::find(lines.begin(), lines.end(), "line(14,31,19,31)"), lines.end()); // bottom, left of the gap
    EXPECT_NE(std::find(lines.begin(), lines.end(), "line(25,31,35,31)"), lines.end()); // bottom, right of it
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "line(14,31,35,31)"), lines.end());
    for (const std::string& l : lines) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ASSERT_EQ(std::sscanf(l.c_str(), "line(%d,%d,%d,%d)", &x1, &y1, &x2, &y2), 4);
        for (int x : {x1, x2}) EXPECT_TRUE(x >= 10 && x <= 39) << l;
        for (int y : {y1, y2}) EXPECT_TRUE(y >= 20 && y <= 31) << l;
    }

    // An arc of a 10 x 10 ellipse from a quarter to a half turn: from its top to its
    // left, drawn as short lines.
    rec::Clear();
    canvas.Arc(0, 0, 10, 10, 1.5707964f, 3.1415927f);
    const Log arc = rec::Only({"line("});
    ASSERT_FALSE(arc.empty());
    EXPECT_EQ(arc.front().rfind("line(5,0,", 0), 0u) << arc.front();
    EXPECT_NE(arc.back().find(",0,5)"), std::string::npos) << arc.back();

    // Text in its colour and effect.
    rec::Clear();
    canvas.Text(3, 4, "hello", 5, 0xFFFAFFFA, 900);
    EXPECT_EQ(rec::Only({"fore(", "textEffect("}), (Log{"fore(FFFAFFFA)", "textEffect(3,4,hello,900)"}));
}

// A balloon hides when its owner is behind what is drawn: every corner of the owner's
// box (moved with its graphic) behind a wall; seen in the open or with the wall behind
// it, it shows.
TEST(BalloonCanvas, HiddenOnlyBehindWhatIsDrawn)
{
    flInit(&rhmtest::FramePresenter(), nullptr);
    flEnable(GL_DEPTH_TEST);
    flViewport(0, 0, 800, 600);
    fluPerspective(45, 1.3333334f, -20, -3000);
    CRenderView* rv = CreateRenderView();
    rv->SetMatrix(0, Matrix4x4::Identity());
    rv->SetMatrix(1, Matrix4x4::Identity()); // the eye at the origin, looking down -z
    rv->SelectPrimary();
    flDisable(GL_TEXTURE_2D);

    CYBaseObject owner("owner");
    auto* node = new CYNode("owner");
    node->transform.position = {0, 0, -300};
    owner.SetGraphic(node);
    owner.localBox = {{-10, -10, 0}, {10, 10, 20}};
    auto wallAt = [](float z) {
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (z == 0) return;
        flColor(1, 1, 1);
        flBegin(GL_QUADS);
        flVertex3f(-200, -150, z);
        flVertex3f(200, -150, z);
        flVertex3f(200, 150, z);
        flVertex3f(-200, 150, z);
        flEnd();
    };
    struct Case {
        const char* what;
        float wall;
        bool hidden;
    };
    const Case cases[] = {{"nothing drawn", 0, false}, {"a wall in front", -100, true}, {"a wall behind", -500, false}};
    CProgramBalloonCanvas canvas;
    for (const Case& c : cases) {
        wallAt(c.wall);
        EXPECT_EQ(canvas.IsHidden(owner), c.hidden) << c.what;
    }
    DestroyRenderView();
}

// Balloons are kept inside the render view's viewport; before a view exists, inside
// the window's 800 x 600.
TEST(BalloonCanvas, ScreenIsTheRenderViewsViewport)
{
    CProgramBalloonCanvas canvas;
    EXPECT_EQ(canvas.ScreenWidth(), 800);
    EXPECT_EQ(canvas.ScreenHeight(), 600);
    flInit(&rhmtest::FramePresenter(), nullptr);
    CRenderView* rv = CreateRenderView();
    rv->viewportWidth = 640;
    rv->viewportHeight = 480;
    EXPECT_EQ(canvas.ScreenWidth(), 640);
    EXPECT_EQ(canvas.ScreenHeight(), 480);
    DestroyRenderView();
}

// The present sprites: "pany" frames are the four effect icons, drawn where the
// balloon projects in its colour; the text goes right of the first one's width.
TEST(BalloonCanvas, PresentSpritesAreTheEffectIconsByFrame)
{
    const ItemEffectIcons kept = g_itemEffectIcons;
    std::array<std::unique_ptr<FXIcon>, 4> pany;
    for (int i = 0; i < 4; ++i) {
        pany[static_cast<size_t>(i)] = std::make_unique<FXIcon>(nullptr, 300 + i, 20 + i, 10);
        g_itemEffectIcons.pany[i] = pany[static_cast<size_t>(i)].get();
    }
    rec::InstallRecordingTable();
    CProgramBalloonCanvas canvas;
    EXPECT_EQ(canvas.SpriteWidth("pany"), 20);
    EXPECT_EQ(canvas.SpriteWidth("other"), 0);
    rec::Clear();
    canvas.Sprite("pany", 0, 5, 6, 0xFF00FFFF);
    canvas.Sprite("pany", 3, 7, 8, 0xFF00FFFF);
    canvas.Sprite("other", 1, 7, 8, 0xFF00FFFF);
    EXPECT_EQ(rec::Only({"fore(", "sprite("}),
              (Log{"fore(FF00FFFF)", "sprite(5,6,20,10,0,300)", "fore(FF00FFFF)", "sprite(7,8,23,10,0,303)"}));
    // Without the effect icons (none loaded) nothing is drawn.
    g_itemEffectIcons = ItemEffectIcons{};
    rec::Clear();
    canvas.Sprite("pany", 0, 5, 6, 0xFF00FFFF);
    EXPECT_TRUE(rec::Only({"sprite("}).empty());
    EXPECT_EQ(canvas.SpriteWidth("pany"), 0);
    g_itemEffectIcons = kept;
}

// The camera-facing squares through the real renderer: the glow, a skill-effect frame
// and an item template's picture each fill a square of half their size times the scale
// round the centre's projection, and write no depth (a wall drawn behind afterwards
// still covers them).
class FacingSquares : public ::testing::Test {
protected:
    static constexpr int kLight = 301, kEffect = 302, kPicture = 303, kWall = 304;

    void SetUp() override
    {
        kept = g_itemEffectIcons;
        g_itemEffectIcons = ItemEffectIcons{};
        flInit(&rhmtest::FramePresenter(), nullptr);
        flEnable(GL_DEPTH_TEST);
        flDisable(GL_FOG);
        flViewport(0, 0, 800, 600);
        fluPerspective(45, 1.3333334f, -20, -3000);
        flRenderPrimary();
        rv = CreateRenderView();
        rv->SetMatrix(0, Matrix4x4::Identity());
        rv->SetMatrix(1, Matrix4x4::Identity()); // the eye at the origin, looking down -z
        rv->SelectPrimary();
        Solid(kLight, 0xFF0000);
        Solid(kEffect, 0x00FF00);
        Solid(kPicture, 0x0000FF);
        Solid(kWall, 0xFFFFFF);
        light = std::make_unique<FXIcon>(nullptr, kLight, 64, 64);
        effect = std::make_unique<FXIcon>(nullptr, kEffect, 32, 32);
        picture = std::make_unique<FXIcon>(nullptr, kPicture, 64, 32);
        g_itemEffectIcons.light = light.get();
        g_itemEffectIcons.skillEffects[2][3] = effect.get();
        ItemAttachRecord attach;
        attach.icons = {picture.get(), nullptr};
        gift = std::make_unique<CYItemObject>("gift", &attach);
        gift->id = MakeItemId(CLASS_FLOWER, 0);
        templates[0] = gift.get();
        g_itemTemplates.templates = templates;
        g_itemTemplates.templateCount = 1;
    }
    void TearDown() override
    {
        g_itemTemplates.templates = nullptr;
        g_itemTemplates.templateCount = 0;
        g_itemEffectIcons = kept;
        DestroyRenderView();
    }
    static void Solid(int id, std::uint32_t rgb)
    {
        std::vector<unsigned char> texels(8 * 8 * 3);
        for (size_t i = 0; i < texels.size(); i += 3) {
            texels[i] = static_cast<unsigned char>(rgb >> 16);
            texels[i + 1] = static_cast<unsigned char>(rgb >> 8);
            texels[i + 2] = static_cast<unsigned char>(rgb);
        }
        flTexImage2D(GL_TEXTURE_2D, id, 3, 8, 8, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    }
    static void Clear() { flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
    // The colour at a screen point as 0xRRGGBB, each channel on (FF) or off (00):
    // the frame keeps 5 or 6 bits a channel, and the solid textures need no more.
    static std::uint32_t At(int x, int y)
    {
        const rhmtest::RgbImage one =
            rhmtest::FromRgb565(reinterpret_cast<const std::uint16_t*>(flGetPrimaryBuffer()), 800, x, y, 1, 1);
        std::uint32_t out = 0;
        for (int c = 0; c < 3; ++c) out = out << 8 | (one.rgb[static_cast<size_t>(c)] >= 0xC0 ? 0xFFu : 0u);
        return out;
    }
    // How far right of the middle the square's colour reaches along the middle row.
    static int HalfWidthOnScreen()
    {
        const std::uint32_t middle = At(400, 300);
        int x = 400;
        while (x < 799 && At(x + 1, 300) == middle) ++x;
        return x - 400;
    }

    ItemEffectIcons kept;
    CRenderView* rv = nullptr;
    std::unique_ptr<FXIcon> light, effect, picture;
    std::unique_ptr<CYItemObject> gift;
    CYItemObject* templates[1] = {};
};

TEST_F(FacingSquares, ShowTheirPictureAtHalfItsSizeTimesTheScale)
{
    CProgramBalloonCanvas canvas;
    const Vec3 centre{0, 0, -300};
    // 2.414 pixels a unit at depth 300 with a 45 degree view over 600 rows.
    struct Case {
        const char* name;
        int frame;
        float scale;
        std::uint32_t colour;
        float halfUnits; // across
    };
    const Case cases[] = {
        {"light", 0, 0.5f, 0xFF0000, 16},
        {"skilleffect", 2 * 7 + 3, 1.5f, 0x00FF00, 24},
        {"gift", 0, 0.5f, 0x0000FF, 16},
        {"GIFT", 0, 1.0f, 0x0000FF, 32}, // template names ignore case
    };
    for (const Case& c : cases) {
        Clear();
        canvas.FacingSquare(c.name, c.frame, centre, c.scale);
        EXPECT_EQ(At(400, 300), c.colour) << c.name;
        EXPECT_NEAR(HalfWidthOnScreen(), c.halfUnits * 2.414f, 2.0f) << c.name;
    }
    // Nothing for an unknown picture, an effect frame past the table, an empty name.
    for (const Case& c : {Case{"nosuch", 0, 1, 0, 0}, Case{"skilleffect", 77, 1, 0, 0}, Case{"", 0, 1, 0, 0}}) {
        Clear();
        canvas.FacingSquare(c.name, c.frame, centre, c.scale);
        EXPECT_EQ(At(400, 300), 0u) << c.name << " " << c.frame;
    }
}

TEST_F(FacingSquares, WriteNoDepth)
{
    CProgramBalloonCanvas canvas;
    Clear();
    canvas.FacingSquare("light", 0, Vec3{0, 0, -300}, 0.5f);
    ASSERT_EQ(At(400, 300), 0xFF0000u);
    const Vec3 wall[4] = {{-400, -300, -600}, {400, -300, -600}, {400, 300, -600}, {-400, 300, -600}};
    rv->DrawTexturedQuad(wall, kWall, 1.0f, 0);
    EXPECT_EQ(At(400, 300), 0xFFFFFFu) << "the square kept the wall behind it from being drawn";
}

} // namespace
