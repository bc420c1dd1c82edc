// The running client's balloon canvas: where a balloon hangs, and the shapes it draws
// through the drawing table (recorded).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <tarvofl/tarvofl.h>

#include "BalloonCanvas.h"
#include "FramePresenter.h"
#include "Recorder.h"
#include "objects/Character.h"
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
        {true, kPostureStanding, 0, {100, 200, 160}},
        {true, kPostureSitting, 0, {100, 200, 100}},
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

} // namespace
