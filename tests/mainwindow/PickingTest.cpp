// Picking over the 3D view: the ray's end, turning steps, hover cursors, and what
// clicks and right clicks do with what they hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWindowFakes.h"
#include "WidgetTestSupport.h"
#include "objects/ObjectKinds.h"
#include "tarvofox/FXTopWindow.h"
#include "ui/FXTarvoMainWindow.h"
#include "ui/MainWindowPicking.h"

namespace {

using Log = std::vector<std::string>;

TEST(Picking, RayEndsAtHeightZero)
{
    struct Case {
        float p[3], q[3], end[3];
    };
    const Case cases[] = {
        {{0, 0, 10}, {10, 0, -10}, {5, 0, 0}},
        {{2, 4, 6}, {2, 4, 3}, {2, 4, 0}},      // the far point above the ground: stretched down
        {{1, 1, 5}, {9, 9, 5}, {9, 9, 5}},      // parallel to the ground: kept
    };
    for (const Case& c : cases) {
        float q[3] = {c.q[0], c.q[1], c.q[2]};
        CutRayAtGround(c.p, q);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(q[i], c.end[i]) << i;
    }
}

TEST(Picking, TurnsInThirtyPixelSteps)
{
    struct Case {
        int press, x, steps;
    };
    for (const Case& c : {Case{100, 129, 0}, Case{100, 130, 1}, Case{100, 160, 2}, Case{100, 71, 0},
                          Case{100, 70, -1}, Case{100, 40, -2}})
        EXPECT_EQ(RotationSteps(c.press, c.x), c.steps) << c.press << " " << c.x;
    struct Plan {
        int done, steps, left, right;
    };
    for (const Plan& p : {Plan{0, 1, 1, 0}, Plan{1, 0, 0, 1}, Plan{0, 0, 0, 0}, Plan{2, -1, 0, 3}, Plan{-1, 2, 3, 0}}) {
        const TurnPlan t = PlanTurn(p.done, p.steps);
        EXPECT_EQ(t.left, p.left) << p.done << "->" << p.steps;
        EXPECT_EQ(t.right, p.right) << p.done << "->" << p.steps;
    }
}

TEST(Picking, HoverCursorFollowsTheUseFlags)
{
    struct Case {
        std::uint32_t flags;
        bool master, goods;
        float distance;
        int cursor;
    };
    const Case cases[] = {
        {0x0, false, false, 999, 7},   {0x1, false, false, 999, 7},   {0x2 | 0x10, false, false, 999, 7},
        {0x4, false, false, 0, -1},    {0x4, true, false, 0, 7},      {0x8, false, true, 0, 7},
        {0x8, false, false, 0, -1},    {0x10, false, false, 399, 7},  {0x10, false, false, 400, -1},
        {0x4 | 0x10, true, false, 500, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HoverCursorIndex(7, c.flags, c.master, c.goods, c.distance), c.cursor) << std::hex << c.flags;
}

class FakeScene : public IViewScene {
public:
    FakeScene() { SetViewScene(this); }
    ~FakeScene() override { SetViewScene(nullptr); }
    Hit Pick(int, int, int mode) override
    {
        log.push_back("pick " + std::to_string(mode));
        return hit;
    }
    void Select(void* o) override { log.push_back(o == &objectA ? "select A" : "select B"); }
    void Deselect(void* o) override { log.push_back(o == &objectA ? "deselect A" : "deselect B"); }
    void Use(void*) override { log.push_back("use"); }
    void WalkTo(const float p[3], bool run) override
    {
        log.push_back(std::string(run ? "run" : "walk") + " to " + std::to_string(static_cast<int>(p[0])));
    }
    void WalkToAvatar(void*, bool run) override { log.push_back(run ? "run to avatar" : "walk to avatar"); }
    void GoThenAct(void*, const float*, bool) override { log.push_back("go then act"); }
    void Interact(void*) override { log.push_back("interact"); }
    bool HoldingFishRod() override { return rod; }
    Hit hit;
    int objectA = 0, objectB = 0;
    bool rod = false;
    Log log;
};

class PointerOverTheView : public ::testing::Test {
protected:
    PointerOverTheView()
    {
        MainWindowDialogs outside;
        piano = new FXDialogBox(&fx.app, "piano");
        outside.places[37] = piano;
        window = new FXTarvoMainWindow(&fx.app, outside);
        fx.app.create();
        window->show();
        fx.Frame();
    }
    ~PointerOverTheView() override
    {
        delete window;
        delete piano;
    }
    void RightClick(int clicks)
    {
        FXEvent ev;
        ev.win_x = 400;
        ev.win_y = 300;
        ev.click_count = clicks;
        window->handle(&fx.app, FXSEL(SEL_RIGHTBUTTONPRESS, 0), &ev);
        window->handle(&fx.app, FXSEL(SEL_RIGHTBUTTONRELEASE, 0), &ev);
    }
    WidgetFixture fx;
    FakeServices services;
    FakeScene scene;
    FXDialogBox* piano = nullptr;
    FXTarvoMainWindow* window = nullptr;
};

TEST_F(PointerOverTheView, ClicksSelectAndHighlight)
{
    scene.hit.object = &scene.objectA;
    scene.hit.kind = CLASS_FURNITURE;
    fx.Click(400, 300);
    EXPECT_EQ(scene.log, (Log{"pick 2", "select A"}));
    EXPECT_EQ(window->GetSelectedObject(), &scene.objectA);
    scene.log.clear();
    scene.hit.object = &scene.objectB;
    scene.hit.kind = CLASS_NPCHARACTER;
    fx.Click(400, 300);
    EXPECT_EQ(scene.log, (Log{"deselect A", "pick 2", "select B", "use"}));
    scene.log.clear();
    scene.hit.object = nullptr;
    fx.Click(400, 300);
    EXPECT_EQ(scene.log, (Log{"deselect B", "pick 2"}));
    EXPECT_EQ(window->GetSelectedObject(), nullptr);
}

TEST_F(PointerOverTheView, RightClicksWalkRunOrAct)
{
    struct Case {
        const char* what;
        int kind;
        bool otherPlayer, usable;
        int clicks;
        bool pianoShown, rod;
        Log log;
    };
    const Case cases[] = {
        {"ground", CLASS_WORLD, false, false, 1, false, false, {"pick 8", "walk to 12"}},
        {"ground, double", CLASS_BLOCK, false, false, 2, false, false, {"pick 8", "run to 12"}},
        {"ground with the piano shown", CLASS_WORLD, false, false, 1, true, false, {"pick 8"}},
        {"ground holding a rod", CLASS_WORLD, false, false, 1, false, true, {"pick 8"}},
        {"another avatar", CLASS_PLAYER, true, false, 1, false, false, {"pick 8", "walk to avatar"}},
        {"a chair", CLASS_CHAIR, false, true, 1, false, false, {"pick 8", "go then act"}},
        {"a lamp", CLASS_FURNITURE, false, true, 1, false, false, {"pick 8", "interact"}},
        {"a lamp not usable", CLASS_FURNITURE, false, false, 1, false, false, {"pick 8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.log.clear();
        scene.hit.object = &scene.objectA;
        scene.hit.kind = c.kind;
        scene.hit.otherPlayer = c.otherPlayer;
        scene.hit.usable = c.usable;
        scene.hit.point[0] = 12;
        scene.rod = c.rod;
        if (c.pianoShown) piano->show();
        else piano->hide();
        RightClick(c.clicks);
        EXPECT_EQ(scene.log, c.log);
    }
}

} // namespace
