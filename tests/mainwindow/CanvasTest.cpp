// Preview canvases: the view from eye, target and up, scale and spin, the viewport
// from the margins, the model at full light, the render view's matrix, light and full
// viewport given back, the dress canvas without fog, and a canvas without a model
// drawing only its frame.
#include <gtest/gtest.h>

#include <tarvofl/tarvofl.h>

#include <array>
#include <cmath>
#include <vector>

#include "WidgetTestSupport.h"
#include "app/Collision.h"
#include "tarvofox/FXTopWindow.h"
#include "widgets/FXYCanvas.h"
#include "world/GraphicObject.h"
#include "world/RenderView.h"

namespace {

// M p for a column vector p = (x, y, z, 1).
Vec3 Apply(const Matrix4x4& m, const Vec3& p)
{
    const float v[4] = {p.x, p.y, p.z, 1};
    float o[3] = {};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k) o[r] += m.at(r, k) * v[k];
    return {o[0], o[1], o[2]};
}

void ExpectNear(const Vec3& a, const Vec3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

class SeenModel : public CYGraphicObject {
public:
    void Render(CRenderView& rv) override
    {
        Matrix4x4 m;
        rv.GetMatrix(1, m);
        seen.push_back(m);
        fogOnWhileDrawn = flIsEnabled(2912);
        orthoWhileDrawn = flGetProjection(projectionWhileDrawn.data());
        unlitWhileDrawn = rv.IsUnlit();
    }
    std::vector<Matrix4x4> seen;
    std::array<float, 6> projectionWhileDrawn{};
    bool orthoWhileDrawn = false;
    bool fogOnWhileDrawn = true;
    bool unlitWhileDrawn = false;
};

class Canvas : public ::testing::Test {
protected:
    Canvas()
    {
        FXYCanvas::SetRenderView(&rv);
        FXYCanvas::SetViewportProbe([this](int x, int y, int w, int h) { viewports.push_back({x, y, w, h}); });
        shell = new FXMainWindow(&fx.app, "main", nullptr, nullptr, 0, 0, 0, 800, 600);
        holder = new FXHorizontalFrame(shell, LAYOUT_EXPLICIT, 100, 50, 300, 300);
    }
    ~Canvas() override
    {
        delete shell;
        FXYCanvas::SetRenderView(nullptr);
        FXYCanvas::SetViewportProbe(nullptr);
    }
    // One paint of a 100 x 50 canvas of the model, by itself.
    void PaintOnce(SeenModel& model)
    {
        auto* c = new FXYCanvas(holder, &model, LAYOUT_EXPLICIT, 0, 0, 100, 50);
        c->create();
        c->handle(c, FXSEL(SEL_PAINT, 0), nullptr);
        delete c;
    }
    void Show()
    {
        shell->create();
        shell->show();
        fx.Frame();
    }

    WidgetFixture fx;
    CRenderView rv;
    FXMainWindow* shell = nullptr;
    FXHorizontalFrame* holder = nullptr;
    std::vector<std::vector<int>> viewports;
};

TEST_F(Canvas, ViewLooksFromTheEyeAtTheTargetInTheRenderersAxes)
{
    FXYCanvas c(holder, nullptr, 0, 0, 0, 10, 10);
    const Matrix4x4 v = c.getView();
    const float d = std::sqrt(600.0f * 600.0f * 2);
    ExpectNear(Apply(v, {600, 0, 600}), {0, 0, 0}); // the eye at the origin
    ExpectNear(Apply(v, {0, 0, 0}), {0, 0, -d});    // ahead is -z, as the game's camera has it
    // Up (made orthogonal to the view) becomes y; right (view x up) x.
    const float k = std::sqrt(0.5f);
    ExpectNear(Apply(v, {600 - k, 0, 600 + k}), {0, 1, 0});
    ExpectNear(Apply(v, {600, 1, 600}), {1, 0, 0});
    // The same view as the game's camera gives the renderer.
    Matrix4x4 game;
    ASSERT_EQ(MatrixLookAt(game, {600, 0, 600}, {0, 0, 0}, {0, 0, 1}), 0);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(v.m[i], game.m[i], 1e-4f) << i;
    // An up along the view falls back to the vertical axis; eye on target changes nothing.
    c.setEye(0, 0, 500);
    c.setTarget(0, 0, 0);
    c.setUp(0, 0, 1);
    ExpectNear(Apply(c.getView(), {0, 0, 0}), {0, 0, -500});
    const Matrix4x4 before = c.getView();
    c.setTarget(0, 0, 500);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(c.getView().m[i], before.m[i]);
    EXPECT_TRUE(c.dirty);
}

TEST_F(Canvas, PaintDrawsTheModelInItsViewportAndGivesTheViewBack)
{
    SeenModel model;
    auto* c = new FXYCanvas(holder, &model, FRAME_SUNKEN | LAYOUT_EXPLICIT, 20, 30, 200, 150, 3, 4, 5, 6);
    c->scaleX = c->scaleY = c->scaleZ = 0.4f;
    c->spin = 1.5707964f;
    Matrix4x4 outside = Matrix4x4::Identity();
    outside.at(0, 3) = 7;
    rv.SetMatrix(1, outside);
    Show();
    ASSERT_EQ(model.seen.size(), 1u);
    // view x scale x spin: the model turns a quarter about z, is scaled, then viewed.
    const Vec3 p = Apply(model.seen[0], {10, 0, 0});
    const Vec3 q = Apply(c->getView(), {0, 4, 0});
    ExpectNear(p, q);
    // Screen position 120, 80; border 1 (sunken), margins 3, 4, 5, 6.
    ASSERT_EQ(viewports.size(), 2u);
    EXPECT_EQ(viewports[0], (std::vector<int>{120 + 3 + 2, 80 + 5 + 2, 200 - 4 - 3 - 1, 150 - 6 - 5 - 1}));
    EXPECT_EQ(viewports[1], (std::vector<int>{0, 0, 800, 600}));
    Matrix4x4 after;
    rv.GetMatrix(1, after);
    EXPECT_FLOAT_EQ(after.at(0, 3), 7);
    EXPECT_FALSE(c->dirty);
}

// The screen's projection scaled into a small viewport would show only a few pixels'
// cut of the screen: the canvas keeps the vertical field of view over its own height and
// takes its own aspect, for a perspective and an orthographic projection alike.
TEST_F(Canvas, TheModelIsProjectedIntoTheCanvasAndTheScreensProjectionGivenBack)
{
    const struct {
        bool ortho;
        std::array<float, 6> screen;
        std::array<float, 6> canvas; // 100 x 50 inside: twice as wide as high
    } cases[] = {
        {false, {-4, 4, 3, -3, -20, -3000}, {-6, 6, 3, -3, -20, -3000}},
        {true, {-40, 40, -30, 30, -1, -100}, {-60, 60, -30, 30, -1, -100}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.ortho ? "orthographic" : "perspective");
        const auto& s = k.screen;
        if (k.ortho) flOrtho(s[0], s[1], s[2], s[3], s[4], s[5]);
        else flFrustum(s[0], s[1], s[2], s[3], s[4], s[5]);
        SeenModel model;
        PaintOnce(model);
        ASSERT_EQ(model.seen.size(), 1u);
        EXPECT_EQ(model.orthoWhileDrawn, k.ortho);
        for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(model.projectionWhileDrawn[i], k.canvas[i]) << i;
        std::array<float, 6> after{};
        EXPECT_EQ(flGetProjection(after.data()), k.ortho);
        for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(after[i], s[i]) << i;
    }
    fluPerspective(45.0f, 800.0f / 600.0f, -10.0f, -1000.0f);
}

// A preview shows the model at full light, not in the scene's dusk or room light; the
// render view's own setting is what it was after the paint.
TEST_F(Canvas, TheModelIsDrawnAtFullLightAndTheViewsLightGivenBack)
{
    for (const bool unlitBefore : {false, true}) {
        SCOPED_TRACE(unlitBefore ? "full light before" : "scene light before");
        if (unlitBefore) rv.SetUnlit();
        else rv.ClearUnlit();
        SeenModel model;
        PaintOnce(model);
        ASSERT_EQ(model.seen.size(), 1u);
        EXPECT_TRUE(model.unlitWhileDrawn);
        EXPECT_EQ(rv.IsUnlit(), unlitBefore);
    }
}

TEST_F(Canvas, ACanvasWithoutAModelDrawsOnlyItsFrame)
{
    new FXYCanvas(holder, nullptr, FRAME_SUNKEN | LAYOUT_EXPLICIT, 20, 30, 200, 150);
    Show();
    EXPECT_TRUE(viewports.empty());
}

TEST_F(Canvas, TheDressCanvasDrawsWithoutFogAndClicksItsTarget)
{
    SeenModel model;
    flEnable(2912);
    auto* c = new FXDressYCanvas(holder, &model, nullptr, 0, LAYOUT_EXPLICIT, 0, 0, 100, 100);
    Show();
    ASSERT_EQ(model.seen.size(), 1u);
    EXPECT_FALSE(model.fogOnWhileDrawn);
    EXPECT_FALSE(c->modelLoaded);
    EXPECT_EQ(c->handle(c, FXSEL(SEL_COMMAND, 50), nullptr), 1);
}

} // namespace
