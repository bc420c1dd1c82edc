// The background redraw of the sample terrain next to the same triangles sent to
// the renderer already transformed; a plain frame next to the buffer copy alone.
#include <benchmark/benchmark.h>
#include <tarvofl/tarvofl.h>

#include <platform/video/Display.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameView.h"
#include "RecordingSceneHooks.h"
#include "SampleWorlds.h"
#include "app/Collision.h"
#include "app/FrameChange.h"
#include "platform/PathResolver.h"
#include "world/Frame.h"
#include "world/RenderView.h"
#include "world/SceneHooks.h"
#include "world/Terrain.h"
#include "world/TerrainDraw.h"
#include "world/WorldPreload.h"

namespace {

// No world over the terrain: the frame's hooks walk and draw nothing, so a frame is
// the terrain's alone.
class TerrainOnly final : public RecordingSceneHooks {
public:
    TerrainOnly() { world = -1; }
    void RefreshSceneTree() override {}
    void DrawStatusLine(int, int) override {}
    void FlushToolkitAndOverlay() override {}
};

// One fixture shared by the four benchmarks. Its constructor changes process-wide state (scene
// hooks, install roots, terrain, camera), and the camera it leaves in place is the one both
// terrain benchmarks draw with.
class Scene {
public:
    Scene()
    {
        SetSceneHooks(&hooks);
        // The process id in the folder name keeps two runs at the same time from writing over, or
        // deleting, each other's sample.
        root = std::filesystem::temp_directory_path() / ("rhm-bench-frame-" + std::to_string(::getpid()));
        std::string error;
        sampledata::WriteWorldSample(root, &error);
        platform::SetInstallationRoot(root);
        StartGameView(presenter);
        flSetInstallRoot(root.c_str());
        rv = CreateRenderView();
        PreloadWorldResources();
        LoadWorldMaps(0, 256);
        // Base tiles only, so both sides draw the same triangles.
        for (auto& v : g_terrain.overlayLayer) v = 255;
        Matrix4x4 view;
        // A terrain cell is 32 units wide and rows run towards negative y, so the eye stands over
        // column 100, row 150 at height 700 and looks at column 128, row 128.
        MatrixLookAt(view, Vec3{100 * 32, -150 * 32, 700}, Vec3{128 * 32, -128 * 32, 60}, Vec3{0, 0, 1});
        rv->SetMatrix(1, view);
        // The view goes to the render view and to the global camera alike; a change to one without
        // the other would leave two different cameras.
        for (int i = 0; i < 12; ++i) cameraTransform.m[i] = view.m[i];
        // Comes last because it reads the loaded maps, the texture slots and the camera set above.
        Record();
    }
    ~Scene()
    {
        // The hooks are a member of this object, so the global pointer to them is cleared before
        // they are destroyed.
        DestroyRenderView();
        SetSceneHooks(nullptr);
        flSetInstallRoot(nullptr);
        platform::SetInstallationRoot({});
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // A transformed position, its texture coordinates and one brightness, which is sent as red,
    // green and blue alike.
    struct Vertex {
        float x, y, z, u, v, b;
    };
    struct Cell {
        int slot;
        Vertex v[6];
    };
    // The triangles DrawTerrain sends for the visible cells, transformed once.
    void Record()
    {
        // The loop below puts every corner through combinedTransform, so the transform is reset
        // before the first cell.
        ResetZModelTransform();
        // Stops one short of the edge because each cell also reads the corners at r + 1 and c + 1.
        for (int r = 0; r < kTerrainSize - 1; ++r)
            for (int c = 0; c < kTerrainSize - 1; ++c) {
                // The centre of the cell: column 10, row 20 gives x = 336, y = -656.
                const float x = (c + 0.5f) * 32, y = -(r + 0.5f) * 32;
                if (!IsTerrainCornerVisible(x, y, GetTerrainHeight(x, y), 100)) continue;
                const int i = c + kTerrainSize * r;
                Cell cell{kTileTextureBase + g_terrain.baseLayer[i], {}};
                const int id = rv->textures[cell.slot].rendererId;
                if (id < 0) continue;
                // A size that is not positive becomes 32, which also keeps the remainders below
                // from dividing by zero.
                const int w = rv->TexWidth(id) > 0 ? rv->TexWidth(id) : 32,
                          h = rv->TexHeight(id) > 0 ? rv->TexHeight(id) : 32;
                // The remainder picks the cell's place within a texture that spans several cells:
                // with w = 32, column 40 uses place 8. The result is left in g_tileTexCoords,
                // which the corner loop reads before the next cell overwrites it.
                SetTileTexCoords(g_terrain.rotationLayer[i] & 15, c % w, r % h, w, h);
                const int cc[4] = {c, c, c + 1, c + 1}, rr[4] = {r, r + 1, r + 1, r};
                const int even[6] = {0, 1, 2, 0, 2, 3}, odd[6] = {0, 1, 3, 1, 2, 3};
                // Cells split along alternating diagonals, like a chessboard: row 3, column 5 are
                // both odd, so the cut joins corners 0 and 2; row 3, column 4 differ, so it joins
                // 1 and 3.
                const int* order = (r & 1) == (c & 1) ? even : odd;
                for (int k = 0; k < 6; ++k) {
                    const int q = order[k];
                    Vec3 p;
                    MatrixTransformPoint(
                        Vec3{cc[q] * 32.0f, -rr[q] * 32.0f, g_terrain.heightLayer[cc[q] + 256 * rr[q]] * 2.0f},
                        combinedTransform, p);
                    // Light is scaled to the range of a colour: a stored 51 becomes 0.2.
                    cell.v[k] = {p.x,
                                 p.y,
                                 p.z,
                                 g_tileTexCoords.u[q],
                                 g_tileTexCoords.v[q],
                                 g_terrain.lightLayer[cc[q] + 256 * rr[q]] / 255.0f};
                }
                cells.push_back(cell);
            }
    }

    TerrainOnly hooks;
    platform::video::HeadlessPresenter presenter;
    std::filesystem::path root;
    CRenderView* rv = nullptr;
    std::vector<Cell> cells;
};

Scene& TheScene()
{
    // Built on the first call, so whichever benchmark runs first pays for the set-up, before its
    // timed loop starts.
    static Scene scene;
    return scene;
}

void BM_RedrawBackground(benchmark::State& state)
{
    TheScene();
    for (auto _ : state) RedrawBackground();
    // Should agree with the counter of the same name below; if they differ, the two benchmarks are
    // not drawing the same cells.
    state.counters["cells"] = static_cast<double>(g_terrainDrawCounts.cells);
}
BENCHMARK(BM_RedrawBackground)->Unit(benchmark::kMillisecond);

void BM_PretransformedTriangles(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state) {
        flRenderBack();
        flViewport(0, 0, 800, 600);
        flClear(0x4100);
        flEnable(GL_TEXTURE_2D);
        for (const Scene::Cell& cell : scene.cells) {
            scene.rv->BindTexture(cell.slot);
            for (int t = 0; t < 2; ++t) {
                flBegin(GL_TRIANGLES);
                for (int k = 0; k < 3; ++k) {
                    // The second triangle starts at index 3, so t = 1, k = 2 reads the sixth
                    // vertex.
                    const Scene::Vertex& v = cell.v[3 * t + k];
                    flTexCoord2f(v.u, v.v);
                    flColor3f(v.b, v.b, v.b);
                    flVertex3f(v.x, v.y, v.z);
                }
                flEnd();
            }
        }
    }
    state.counters["cells"] = static_cast<double>(scene.cells.size());
}
BENCHMARK(BM_PretransformedTriangles)->Unit(benchmark::kMillisecond);

void BM_PresentFrame(benchmark::State& state)
{
    TheScene();
    PresentFrame(); // draws the background once
    // Each frame follows a game pass, as in the game: made (or hashed at rest), not kept.
    for (auto _ : state) {
        MarkFrameChanged();
        PresentFrame();
    }
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

void BM_CopyBackToPrimary(benchmark::State& state)
{
    TheScene();
    for (auto _ : state) {
        flCopyBackToPrimary();
        flRenderPrimary();
        flViewport(0, 0, 800, 600);
    }
}
BENCHMARK(BM_CopyBackToPrimary)->Unit(benchmark::kMicrosecond);

} // namespace
