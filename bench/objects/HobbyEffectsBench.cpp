// Smoke aging and drawing, and a season-blended tree crown, each next to the same
// work done plainly: a flat array of the same arithmetic, a prepared sprite list.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "RecordingObjectView.h"
#include "RecordingPlaceScene.h"
#include "app/GameContext.h"
#include "app/GameRandom.h"
#include "objects/ParticleSystems.h"
#include "objects/PlaceScene.h"
#include "objects/SceneryItems.h"
#include "objects/TreeTable.h"

namespace {

// Everything in view; the pictures only sum up what they were given.
class CountingView : public RecordingObjectView {
public:
    CountingView()
    {
        record = false;
        allVisible = true;
        darkness = 0;
    }
    Matrix4x4 GraphicRootMatrix(const CYGraphicObject&) const override { return Matrix4x4::Identity(); }
    void DrawBillboard(const Vec3& c, float h, float, LONG t, float) override
    {
        // The sum depends on the caller's arguments and ends in DoNotOptimize, so the work that
        // produced them cannot be optimised away.
        sink += c.z + h + static_cast<float>(t);
    }
    void DrawSprite3D(const Vec3& p, float s, LONG t, float) override { sink += p.x + s + static_cast<float>(t); }
    float sink = 0;
};

// The local character stands at the origin.
class NearScene : public RecordingPlaceScene {
public:
    NearScene() { hasCharacter = true; }
};

constexpr int kParticles = 5000;

// Moves the game clock on by 0.03, saving the old time first so that the two differ by one step.
// The context is shared, so time carries on from one benchmark to the next.
void AdvanceTick()
{
    CYGameContext* ctx = GetGameContext();
    ctx->prevGameTime = ctx->gameTime;
    ctx->gameTime += 0.03f;
    ctx->drawTime = ctx->gameTime;
}

void BM_SmokeUpdateAndDraw(benchmark::State& state)
{
    NearScene scene;
    SetPlaceScene(&scene);
    std::srand(1);
    CYSmoke smoke("Smoke", -1, 3);
    smoke.id = kRespawningSmokeId;
    smoke.radius = 1e6f;
    smoke.SetParticleCount(kParticles);
    smoke.RespawnAll();
    CountingView view;
    for (auto _ : state) {
        AdvanceTick();
        smoke.Update();
        smoke.DrawSelf(view);
    }
    benchmark::DoNotOptimize(view.sink);
    // The scene is a local, so it has to be unregistered before it goes out of scope, or the
    // pointer would dangle.
    SetPlaceScene(nullptr);
}
BENCHMARK(BM_SmokeUpdateAndDraw);

// The same step and draw written out over a plain array.
void BM_FlatParticleLoop(benchmark::State& state)
{
    std::srand(1);
    struct P {
        Vec3 pos, prev, vel;
        LONG energy;
        float size, fade;
        bool alive;
    };
    std::vector<P> ps(kParticles);
    for (P& p : ps) p = {{0, 0, 2}, {}, {0, 0, 10}, 30, 0.7f, 0.5f, true};
    float sink = 0;
    for (auto _ : state) {
        AdvanceTick();
        const float dt = 0.03f;
        for (P& p : ps) {
            if (!p.alive) {
                // A dead particle spends this tick being reborn: z from 1 to 5, energy 24 to 35,
                // size 0.5 to 0.9. The continue skips the movement step, but the draw pass below
                // still counts it.
                p = {{0, 0, RandomFloat(1, 5)},       {},   {0, 0, 10}, 24 + std::rand() % 12,
                     (std::rand() % 5) * 0.1f + 0.5f, 0.5f, true};
                continue;
            }
            p.prev = p.pos;
            p.size += dt * 4.0f;
            // Fade follows the energy held before this tick's loss: 30 gives 0.5, 15 gives 0.25.
            p.fade = static_cast<float>(p.energy) / 30.0f * 0.5f;
            // The cast cuts off the fraction, so a loss of 0.3 costs a whole unit: 30 becomes 29.7
            // and then 29. A particle with energy 30 therefore lasts 30 ticks.
            p.energy = static_cast<LONG>(static_cast<float>(p.energy) - dt * 10.0f);
            p.vel.x += RandomFloat(-1, 1);
            p.vel.y += RandomFloat(-1, 1);
            p.pos = {p.pos.x + dt * p.vel.x, p.pos.y + dt * p.vel.y, p.pos.z + dt * p.vel.z};
            // The negated test also catches a NaN size. Death only clears the flag; the next tick
            // refills the slot, so the array keeps its length.
            if (p.energy <= 0 || !(p.size > 0)) p.alive = false;
        }
        for (const P& p : ps)
            if (p.alive) sink += p.pos.z + p.size + 3.0f;
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_FlatParticleLoop);

std::vector<Vec3> MarkerPoints()
{
    std::vector<Vec3> points;
    // A rising spiral of radius 40, each point 0.7 radians round and one unit higher than the
    // last: k = 0 gives (40, 0, 100).
    for (int k = 0; k < CYTreeItemObject::kMaxMarkerPoints; ++k)
        points.push_back({std::cos(k * 0.7f) * 40, std::sin(k * 0.7f) * 40, 100.0f + static_cast<float>(k)});
    return points;
}

void BM_SeasonBlendedTree(benchmark::State& state)
{
    FillDefaultTreeTable();
    CYTreeItemObject tree("Oak");
    tree.id = (CLASS_TREE << 16) | 1;
    for (int i = 0; i < CYTreeItemObject::kLeafTextures; ++i) tree.leafTextures[static_cast<size_t>(i)] = i;
    g_treeSeason = 25;
    const std::vector<Vec3> points = MarkerPoints();
    std::vector<TreeLeafSprite> leaves;
    CountingView view;
    for (auto _ : state) {
        tree.ComputeLeaves(points.data(), static_cast<int>(points.size()), {100, 200, 0}, leaves);
        for (const TreeLeafSprite& l : leaves) view.DrawSprite3D(l.position, l.size, l.texture, 1.0f);
    }
    benchmark::DoNotOptimize(view.sink);
}
BENCHMARK(BM_SeasonBlendedTree);

void BM_PreparedSpriteList(benchmark::State& state)
{
    FillDefaultTreeTable();
    CYTreeItemObject tree("Oak");
    tree.id = (CLASS_TREE << 16) | 1;
    g_treeSeason = 25;
    const std::vector<Vec3> points = MarkerPoints();
    std::vector<TreeLeafSprite> prepared;
    // Computed once before the timing starts, so the loop below times the draw calls alone,
    // without ComputeLeaves.
    tree.ComputeLeaves(points.data(), static_cast<int>(points.size()), {100, 200, 0}, prepared);
    CountingView view;
    for (auto _ : state)
        for (const TreeLeafSprite& l : prepared) view.DrawSprite3D(l.position, l.size, l.texture, 1.0f);
    benchmark::DoNotOptimize(view.sink);
}
BENCHMARK(BM_PreparedSpriteList);

} // namespace
