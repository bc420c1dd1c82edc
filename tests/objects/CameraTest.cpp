#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "objects/Camera.h"
#include "world/RenderView.h"
#include "world/TerrainDraw.h"

namespace {

class RecordingScene : public ICameraScene {
public:
    void SetViewMatrix(const Matrix4x4& m) override
    {
        calls.push_back("view");
        last = m;
    }
    void InvalidateBackground() override { calls.push_back("invalidate"); }
    float TraceSegment(const Vec3& from, const Vec3& to) override
    {
        ++traces;
        return blocked && blocked(from, to) ? 0.5f : 1.0f;
    }
    float FovX() const override { return 400; }
    float FovY() const override { return 300; }

    std::vector<std::string> calls;
    Matrix4x4 last;
    int traces = 0;
    std::function<bool(const Vec3&, const Vec3&)> blocked;
};

void ExpectNear(const Vec3& a, const Vec3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-2f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-2f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-2f) << what;
}

} // namespace

TEST(Camera, EveryChangeAppliesPublishesAndInvalidates)
{
    RecordingScene scene;
    CYCamera cam({0, 0, 0}, {100, 0, 0}, {0, 0, 1}, &scene);
    struct Case {
        const char* what;
        std::function<void()> change;
        Vec3 eye, target;
    };
    const Case cases[] = {
        {"from",
         [&] {
             cam.SetFrom({0, -100, 0});
         },
         {0, -100, 0},
         {100, 0, 0}},
        {"at",
         [&] {
             cam.SetAt({0, 0, 0});
         },
         {0, -100, 0},
         {0, 0, 0}},
        {"target moved",
         [&] {
             cam.MoveTargetTo({10, 10, 10});
         },
         {10, -90, 10},
         {10, 10, 10}},
        {"yaw", [&] { cam.SetYaw(0); }, {-90, 10, 10}, {10, 10, 10}},
        {"pitch", [&] { cam.SetPitch(std::asin(0.6f)); }, {-70, 10, 70}, {10, 10, 10}},
        {"distance", [&] { cam.SetDistance(50); }, {-30, 10, 40}, {10, 10, 10}},
        {"up",
         [&] {
             cam.SetUp({0, 0, 1});
         },
         {-30, 10, 40},
         {10, 10, 10}},
    };
    for (const Case& c : cases) {
        scene.calls.clear();
        c.change();
        EXPECT_EQ(scene.calls, (std::vector<std::string>{"view", "invalidate"})) << c.what;
        ExpectNear(cam.eye, c.eye, c.what);
        ExpectNear(cam.target, c.target, c.what);
    }
    // Looking down the +x axis from 40 above: the eye is 40 units behind in x, so the
    // published yaw points back at it, and the pitch looks down.
    EXPECT_NEAR(std::fabs(g_publishedView.yaw), 180.0f, 1e-3f);
    EXPECT_NEAR(g_publishedView.pitch, std::atan2(30.0f, 40.0f) / 3.1415927f * 180.0f, 1e-3f);
    EXPECT_FLOAT_EQ(g_publishedView.eye.z, 40.0f);
    EXPECT_NEAR(cam.GetYaw(), 0.0f, 1e-6f);
}

// The camera's own scene feeds both pipelines: the render view's view matrix for the
// objects and the three-row camera transform the ground and the weather are drawn with.
TEST(Camera, TheRenderViewSceneSetsBothViews)
{
    CRenderView* rv = CreateRenderView();
    cameraTransform = Matrix3x4{};
    CYCamera cam({4000, -4000, 200}, {4100, -4100, 80}, {0, 0, 1});
    cam.SetFrom({3960, -3960, 170});
    Matrix4x4 view;
    ASSERT_EQ(rv->GetMatrix(1, view), 0);
    for (int k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(cameraTransform.m[k], view.m[k]) << k;
    EXPECT_NE(cameraTransform.at(2, 3), 0.0f); // the eye is far from the origin
    DestroyRenderView();
}

TEST(Camera, DegenerateViews)
{
    RecordingScene scene;
    CYCamera down({0, 0, 100}, {0, 0, 0}, {0, 1, 0}, &scene);
    down.SetYaw(3.1415927f / 2); // straight down: the up vector turns, the eye stays
    ExpectNear(down.eye, {0, 0, 100}, "eye");
    ExpectNear(down.up, {0, 1, 0}, "up");

    down.SetPitch(0); // no horizontal direction: the old up gives it, up becomes +z
    ExpectNear(down.eye, {0, -100, 0}, "pitched eye");
    ExpectNear(down.up, {0, 0, 1}, "pitched up");

    CYCamera onTarget({5, 5, 5}, {5, 5, 5}, {0, 0, 1}, &scene);
    onTarget.SetDistance(30); // no direction: no division by zero, the eye stays
    ExpectNear(onTarget.eye, {5, 5, 5}, "eye on target");
    EXPECT_FALSE(std::isnan(onTarget.eye.x));
}

TEST(Camera, PanMovesEyeAndTargetTogether)
{
    RecordingScene scene;
    CYCamera cam({0, -100, 100}, {0, 0, 0}, {0, 0, 1}, &scene);
    cam.Pan(40, 0); // 40 px at distance 141.42 and factor 400: 14.14 units to the right
    ExpectNear(cam.eye, {14.142f, -100, 100}, "pan eye");
    ExpectNear(cam.target, {14.142f, 0, 0}, "pan target");

    CYCamera ground({0, -100, 100}, {0, 0, 0}, {0, 0, 1}, &scene);
    ground.PanGround(40, 0);
    EXPECT_NEAR(ground.target.z, 0.0f, 1e-4f); // stays on its ground plane
    EXPECT_NEAR(ground.target.x - ground.eye.x, 0.0f, 1e-3f);
    EXPECT_NEAR(ground.target.x, 14.142f, 1e-2f);
}

TEST(Camera, ObstacleAvoidanceTurnsFourTimesAgainstAWall)
{
    struct Case {
        const char* what;
        std::function<bool(const Vec3&, const Vec3&)> wall;
        int traces;
        Vec3 eye;
    };
    const Vec3 point{0, 0, 0};
    const Case cases[] = {
        {"clear view", [](const Vec3&, const Vec3&) { return false; }, 2, {-100, 0, 95}},
        // A wall everywhere except on one side: a quarter turn (yaw + pi/2 puts the eye
        // at -y), then the other quarter.
        {"clear at -y", [](const Vec3& a, const Vec3& b) { return a.y > -50 && b.y > -50; }, 3, {0, -100, 0}},
        {"clear at +y", [](const Vec3& a, const Vec3& b) { return a.y < 50 && b.y < 50; }, 4, {0, 100, 0}},
        {"clear behind", [](const Vec3& a, const Vec3& b) { return a.x < 50 && b.x < 50; }, 5, {100, 0, 0}},
        // Blocked everywhere: after the fourth change it looks down from above and stops testing.
        {"walled in",
         [](const Vec3&, const Vec3&) { return true; },
         4,
         {-100 * std::cos(1.3707963f), 0, 100 * std::sin(1.3707963f)}},
    };
    for (const Case& c : cases) {
        RecordingScene scene;
        scene.blocked = c.wall;
        CYCamera cam({-100, 0, 95}, {0, 0, 95}, {0, 0, 1}, &scene);
        cam.AvoidObstacles(point, 0);
        EXPECT_EQ(scene.traces, c.traces) << c.what;
        ExpectNear(cam.eye, c.eye, c.what);
    }
}
