// Rebuilding the terrain light (shadow march, four normals, the light model,
// smoothing) next to one light-model pass per vertex.
#include <benchmark/benchmark.h>

#include <cmath>

#include "RecordingSceneHooks.h"
#include "world/SceneHooks.h"
#include "world/Terrain.h"

namespace {

void Hills()
{
    // No world: the light is the terrain's own, no object shades it.
    static RecordingSceneHooks noWorld;
    noWorld.world = -1;
    SetSceneHooks(&noWorld);
    ResetTerrainMaps();
    for (int r = 0; r < kTerrainSize; ++r)
        for (int c = 0; c < kTerrainSize; ++c)
            g_terrain.heightLayer[c + kTerrainSize * r] =
                static_cast<BYTE>(60 + 50 * std::sin(c * 0.05) * std::cos(r * 0.07));
    for (auto& v : g_terrain.lightPlanes[0]) v = 200;
    lightFromPlanes = 0;
    sunIndex = 0;
}

void BM_RebuildTerrainLight(benchmark::State& state)
{
    Hills();
    TerrainLighting l;
    for (auto _ : state) {
        RebuildTerrainLight(l);
        benchmark::DoNotOptimize(g_terrain.lightLayer[1000]);
    }
}
BENCHMARK(BM_RebuildTerrainLight)->Unit(benchmark::kMillisecond);

void BM_LightModelPerVertex(benchmark::State& state)
{
    Hills();
    TerrainLighting l;
    for (auto _ : state) {
        for (int i = 0; i < kTerrainVertices; ++i) {
            const Vec3 n{0.1f * (i & 7), 0.05f, 0.9f};
            g_terrain.lightLayer[i] = static_cast<BYTE>(LightModel(l, n) * 255.0f);
        }
        benchmark::DoNotOptimize(g_terrain.lightLayer[1000]);
    }
}
BENCHMARK(BM_LightModelPerVertex)->Unit(benchmark::kMillisecond);

} // namespace
