// Rain and snow drawn around the camera on every frame pass, and the snow cover that
// builds up on the ground while it snows and melts away afterwards.
#include <tarvofl/tarvofl.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "app/GameContext.h"
#include "objects/Camera.h"
#include "scene/World.h"
#include "world/Frame.h"
#include "world/ModelDraw.h"
#include "world/RenderView.h"
#include "world/Terrain.h"
#include "world/TerrainDraw.h"

// A drop's state is 0 when free, 100 while falling and 1 when it has hit the ground. Zeroed arrays
// therefore start with everything free, and the first update places it.
RainDrop g_rainDrops[kRainDrops] = {};
// A flake's state is 0 when free, 100 while falling, and 20 down to 1 while it lies on the ground.
SnowFlake g_snowFlakes[kSnowFlakes] = {};

namespace {

constexpr unsigned kStrokeMode = 6913; // two-point primitives
constexpr int kSnowTexture = 10039;
constexpr float kSnowSpriteBrightness = 1.0f, kSnowSpriteSize = 64.0f;
constexpr float kSnowStep = 19.0f, kMeltStep = 600.0f;
constexpr int kCoverLevels = 9;

// Rain and snow fall round the eye the camera published, turned with its heading.
Matrix3x4 HeadingRotation()
{
    Matrix3x4 r;
    EulerToMatrixXYZ({0, 0, g_publishedView.yaw}, r);
    return r;
}

Vec3 Add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

void WeatherVertex(const Vec3& v) { flVertex3f(v.x, v.y, v.z); }

// Thresholds reached: one level per step, at most nine.
int StepsReached(float seconds, float step)
{
    // With a step of 19 seconds, 40 seconds give 2 (38 is reached, 57 is not), and from 171
    // seconds on the result stays at 9.
    int k = 0;
    while (k < kCoverLevels && seconds >= step * static_cast<float>(k + 1)) ++k;
    return k;
}

} // namespace

void UpdateRain(int count, float step)
{
    const Matrix3x4 r = HeadingRotation();
    // The count is capped at the array size. Drops beyond it are not touched and keep their state
    // until the count grows again.
    for (int i = 0; i < std::min(count, kRainDrops); ++i) {
        RainDrop& d = g_rainDrops[i];
        if (d.state == 0) {
            d.state = 100;
            const int r1 = std::rand(), r2 = std::rand();
            // Before turning, x lies between -1199 and -200 and y between -500 and 499, at eye
            // height. The turn by the camera's yaw keeps this patch in the same place relative to
            // the view.
            const Vec3 offset{static_cast<float>(-(r1 % 1000) - 200), static_cast<float>(r2 % 1000 - 500), 0};
            Vec3 turned;
            MatrixRotateVector(offset, r, turned);
            d.position = Add(g_publishedView.eye, turned);
            d.speed = static_cast<BYTE>(std::rand() % 4 + 4);
        } else {
            // At a rain count of 40 the step is 1.4, so a drop of speed 5 moves 7 units along y
            // and falls 14.
            const float dist = static_cast<float>(d.speed) * step;
            d.position.y -= dist;
            d.position.z -= 2 * dist;
            // The drop lands 30 units above the terrain. State 1 asks DrawRain for a splash.
            if (GetTerrainHeight(d.position.x, d.position.y) + 30 > d.position.z) d.state = 1;
        }
    }
}

void DrawRainDrop(const Vec3& p, int, int state)
{
    // The streak has the same one-to-two slope as the fall in UpdateRain, so it lies along the
    // drop's path.
    const Vec3 e = Add(p, {0, -8, -16});
    flBegin(kStrokeMode);
    flColor3f(0.8f, 0.8f, 0.8f);
    if (state == 1) {
        Vec3 v;
        MatrixTransformPoint(e, combinedTransform, v);
        // The splash is two short strokes from the streak's lower end. Their offsets are added
        // after the transform, so they do not go through it with the point.
        WeatherVertex(v), flColor3f(0.8f, 0.8f, 0.8f), WeatherVertex({v.x - 4, v.y + 6, v.z});
        flColor3f(0.8f, 0.8f, 0.8f), WeatherVertex(v), flColor3f(0.8f, 0.8f, 0.8f),
            WeatherVertex({v.x + 4, v.y + 6, v.z});
    } else {
        Vec3 a, b;
        MatrixTransformPoint(p, combinedTransform, a);
        MatrixTransformPoint(e, combinedTransform, b);
        WeatherVertex(a), flColor3f(0.8f, 0.8f, 0.8f), WeatherVertex(b);
    }
    flEnd();
}

void DrawRain(int count)
{
    SetZModelTransform(0, nullptr);
    for (int i = 0; i < std::min(count, kRainDrops); ++i) {
        RainDrop& d = g_rainDrops[i];
        if (d.state == 0) continue;
        DrawRainDrop(d.position, d.speed, d.state);
        // A splash is drawn once, then the drop is free and the next UpdateRain places it anew.
        // Update and draw must therefore alternate: updated again without a draw, a landed drop
        // would go on falling.
        if (d.state == 1) d.state = 0;
    }
}

void UpdateSnow(int count)
{
    const Matrix3x4 r = HeadingRotation();
    for (int i = 0; i < std::min(count, kSnowFlakes); ++i) {
        SnowFlake& f = g_snowFlakes[i];
        if (f.state == 0) {
            f.state = 100;
            int v[6];
            for (int& x : v) x = std::rand();
            // Flakes start in the same patch as rain drops, but up to 99 units below the eye.
            const Vec3 offset{static_cast<float>(-(v[0] % 1000) - 200), static_cast<float>(v[1] % 1000 - 500),
                              static_cast<float>(-(v[2] % 100))};
            Vec3 turned;
            MatrixRotateVector(offset, r, turned);
            f.position = Add(g_publishedView.eye, turned);
            // Sideways speed starts between -1.95 and 2.08, and the fall between -4.03 and -2.08
            // units per pass.
            f.velocity = {static_cast<float>(16 - v[3] % 32) * 0.13f, static_cast<float>(16 - v[4] % 32) * 0.13f,
                          static_cast<float>(-16 - v[5] % 16) * 0.13f};
        } else if (f.state <= 20) {
            // A landed flake stays where it is for its 20 passes, then reaches 0 and is placed
            // again on the pass after that.
            --f.state;
        } else {
            f.position = Add(f.position, f.velocity);
            // A random nudge on each pass, from -0.64 to 0.6 sideways and half that vertically,
            // makes the flakes wander.
            f.velocity.x += static_cast<float>(std::rand() % 32 - 16) * 0.04f;
            f.velocity.y += static_cast<float>(std::rand() % 32 - 16) * 0.04f;
            f.velocity.z += static_cast<float>(std::rand() % 32 - 16) * 0.02f;
            // Drift stays bounded sideways, and a flake never rises.
            f.velocity.x = std::clamp(f.velocity.x, -16.0f, 16.0f);
            f.velocity.y = std::clamp(f.velocity.y, -16.0f, 16.0f);
            f.velocity.z = std::clamp(f.velocity.z, -32.0f, 0.0f);
            const float g = GetTerrainHeight(f.position.x, f.position.y) + 2;
            if (g > f.position.z) {
                // The flake is lifted to 2 units above the terrain, so its sprite does not sink
                // into the ground.
                f.position.z = g;
                f.state = 20;
            }
        }
    }
}

void DrawSnow(int count)
{
    ResetZModelTransform();
    // The ground sprites go through the model pipeline's transforms, which still hold
    // the last model drawn: flakes are placed in world space.
    g_zModelTransform = modelTransform;
    g_zCombinedTransform = combinedTransform;
    for (int i = 0; i < std::min(count, kSnowFlakes); ++i)
        if (g_snowFlakes[i].state != 0)
            DrawGroundSprite(kSnowTexture, g_snowFlakes[i].position, kSnowSpriteBrightness, kSnowSpriteSize);
}

// Each phase counts its whole timer from a base that the other phase left behind, so a base must
// not change while its own phase runs, or steps would be counted twice. From bare ground, 40
// seconds of snow give level 2; after it stops, 600 seconds of melting bring it to 1, and new snow
// builds on from there. Returns true only when the level changed.
bool CYWorld::StepSnowCover(float dt)
{
    const LONG before = snowLevel;
    if (snowCount < 1) {
        snowTimer = 0;
        meltTimer += dt;
        snowLevel = std::max<LONG>(meltBase - StepsReached(meltTimer, kMeltStep), 0);
        snowBase = snowLevel;
    } else {
        meltTimer = 0;
        snowTimer += dt;
        snowLevel = std::min<LONG>(snowBase + StepsReached(snowTimer, kSnowStep), kCoverLevels);
        meltBase = snowLevel;
    }
    return snowLevel != before;
}

void CYWorld::DrawWeather(IObjectView& view)
{
    // Only the primary drawing moves the weather on; otherwise further drawings in the same frame
    // would speed up the fall and the snow cover.
    if (view.IsDrawingPrimary()) {
        if (rainCount >= 1) {
            // Heavier rain also falls faster: a count of 40 gives a step of 1.4, and 99 gives
            // 1.99.
            UpdateRain(rainCount, static_cast<float>(rainCount) * 0.01f + 1);
            DrawRain(rainCount);
        }
        if (snowCount >= 1) {
            // Ten flakes for each unit of the count, so 20 asks for 200; update and draw both cap
            // this at the array size.
            UpdateSnow(10 * snowCount);
            DrawSnow(10 * snowCount);
        }
        const CYGameContext* ctx = GetGameContext();
        // The ground's look depends on the cover, so the background is redrawn only when a level
        // is gained or lost.
        if (StepSnowCover(ctx->drawTime - ctx->prevDrawTime)) InvalidateBackground();
    }
    // Set for every drawing, primary or not; the top level 9 becomes 0.9.
    if (g_renderView) g_renderView->snowLevel = static_cast<float>(snowLevel) * 0.1f;
}
