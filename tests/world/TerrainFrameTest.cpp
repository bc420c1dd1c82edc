// Terrain drawing, the two-layer frame, the world preload and the screen photo, on
// the headless renderer.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ImageCompare.h"
#include "RecordingSceneHooks.h"
#include "RenderFixture.h"
#include "SampleInstall.h"
#include "SampleItems.h"
#include "SampleWorlds.h"
#include "app/FrameChange.h"
#include "objects/ItemObject.h"
#include "platform/AppFolders.h"
#include "scene/ItemFiles.h"
#include "tarvofox/FXIcon.h"
#include "world/Frame.h"
#include "world/InterfaceIcons.h"
#include "world/SceneHooks.h"
#include "world/ScreenPhoto.h"
#include "world/Terrain.h"
#include "world/TerrainDraw.h"
#include "world/TerrainPick.h"
#include "world/WorldPreload.h"
#include <tarvofl/flTesting.h>

using wtest::RenderTest;

namespace {

// The world's drawing pass says which buffer it drew into.
class RecordingScene : public RecordingSceneHooks {
public:
    void RefreshSceneTree() override
    {
        const bool back = flGetCurrentBuffer() != flGetPrimaryBuffer();
        calls.push_back(back ? "world back" : "world primary");
        if (invalidateWhileDrawing) InvalidateBackground();
        // A white square among the background's static objects.
        if (back && lightSquare) {
            auto* pixels = reinterpret_cast<std::uint16_t*>(flGetCurrentBuffer());
            for (int y = 290; y < 310; ++y)
                for (int x = 390; x < 410; ++x) pixels[y * 800 + x] = 0xFFFF;
        }
    }
    void DrawStatusLine(int x, int y) override
    {
        RecordingSceneHooks::DrawStatusLine(x, y);
        // A thing of the per-frame layer, where the test puts it.
        if (moverX >= 0) flDraw2DFillRectangle(moverX, 200, 30, 30, RGB(250, 200, 0));
        if (picture >= 0) flDraw2DSprite(300, 400, 4, 4, 0, picture);
    }
    void FlushToolkitAndOverlay() override
    {
        RecordingSceneHooks::FlushToolkitAndOverlay();
        if (dialogColour != 0) flDraw2DFillRectangle(600, 500, 120, 60, dialogColour);
    }
    bool invalidateWhileDrawing = false;
    bool lightSquare = false;
    int moverX = -1;
    COLORREF dialogColour = 0;
    int picture = -1;
};

// Camera at eye looking at a point: the renderer's view and the terrain pipeline's.
void SetCamera(CRenderView& rv, Vec3 eye, Vec3 at)
{
    Matrix4x4 view;
    MatrixLookAt(view, eye, at, Vec3{0, 0, 1});
    rv.SetMatrix(1, view);
    for (int i = 0; i < 12; ++i) cameraTransform.m[i] = view.m[i];
}

// Read without handing the buffer out (see RenderTest::Frame).
rhmtest::RgbImage Primary(int x, int y, int w, int h)
{
    return rhmtest::FromRgb565(tarvofl::testing::DisplayPixels(), 800, x, y, w, h);
}

class TerrainFrameTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        SetSceneHooks(&scene);
        ResetTerrainMaps();
        terrainCulling = 1;
        backgroundInvalid = 1;
        overlayOff = 0;
        softFocusBackground = 0;
        sunIndex = 0;
        // The preload series go on across a process; each test starts them afresh.
        nextArtifactModel = nextLampModel = nextGrassTexture = nextTileTexture = nextAlphaTexture = 0;
        ClearTextureNameIndex();
    }
    void TearDown() override
    {
        SetSceneHooks(nullptr);
        RenderTest::TearDown();
    }
    // The sample installation's world textures and worlds in the test's folder.
    void WriteSampleWorld()
    {
        std::string error;
        ASSERT_TRUE(sampledata::WriteWorldSample(install.Root(), &error)) << error;
    }

    RecordingScene scene;
};

} // namespace

TEST(TerrainTexCoords, FourRotations)
{
    // Cell (u 1, v 2) of a 4 x 8 tile: uLo .25, uHi .5, vLo .25, vHi .375.
    struct Case {
        int rotation;
        float u[4], v[4];
    };
    const Case cases[] = {
        {0, {.25f, .25f, .5f, .5f}, {.25f, .375f, .375f, .25f}},
        {1, {.75f, .625f, .625f, .75f}, {.25f, .25f, .5f, .5f}},
        {2, {.75f, .75f, .5f, .5f}, {.75f, .625f, .625f, .75f}},
        {3, {.25f, .375f, .375f, .25f}, {.75f, .75f, .5f, .5f}},
    };
    for (const Case& c : cases) {
        SetTileTexCoords(c.rotation, 1, 2, 4, 8);
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(g_tileTexCoords.u[k], c.u[k]) << c.rotation << " corner " << k;
            EXPECT_FLOAT_EQ(g_tileTexCoords.v[k], c.v[k]) << c.rotation << " corner " << k;
        }
    }
    SetTileTexCoords(7, 0, 0, 4, 8); // other values keep the last coordinates
    EXPECT_FLOAT_EQ(g_tileTexCoords.u[0], .25f);
    SetAlphaTexCoords(0, 0, 0, 2, 2);
    EXPECT_FLOAT_EQ(g_alphaTexCoords.u[2], .5f);
}

TEST_F(TerrainFrameTest, CullingAtBlocksAndCells)
{
    WriteSampleWorld();
    PreloadWorldResources();
    LoadWorldMaps(0, 256);
    // Without culling every block is drawn and every cell but the last row and column.
    terrainCulling = 0;
    DrawTerrain();
    EXPECT_EQ(g_terrainDrawCounts.blocks, 256);
    EXPECT_EQ(g_terrainDrawCounts.cells - g_terrainDrawCounts.overlays, 255 * 255);
    EXPECT_GT(g_terrainDrawCounts.overlays, 0); // the overlay band
    EXPECT_EQ(g_terrainDrawCounts.snowBlocks, 0);
    // A camera over the middle sees a few blocks, and not every cell of them.
    terrainCulling = 1;
    SetCamera(*rv, Vec3{128 * 32, -100 * 32, 400}, Vec3{128 * 32, -128 * 32, 80});
    DrawTerrain();
    EXPECT_GT(g_terrainDrawCounts.blocks, 0);
    EXPECT_LT(g_terrainDrawCounts.blocks, 64);
    EXPECT_GT(g_terrainDrawCounts.cells, 0);
    EXPECT_LT(g_terrainDrawCounts.cells, g_terrainDrawCounts.blocks * 256);
    // Snowy weather adds the snow pass to each drawn block.
    scene.weather = 4;
    DrawTerrain();
    EXPECT_EQ(g_terrainDrawCounts.snowBlocks, g_terrainDrawCounts.blocks);
    // A cell whose overlay equals its base is drawn once.
    terrainCulling = 0;
    std::memcpy(g_terrain.overlayLayer, g_terrain.baseLayer, sizeof g_terrain.overlayLayer);
    scene.weather = 0;
    DrawTerrain();
    EXPECT_EQ(g_terrainDrawCounts.overlays, 0);
}

// The terrain pass as it is drawn cell by cell through the public calls: each cell culled
// at its centre's height, then drawn by DrawTerrainCell (its base, then its overlay).
// The block drawing shares grid points, culling products and texture look-ups between
// cells; it must draw exactly this.
void DrawTerrainCellByCell(bool snow)
{
    g_terrainDrawCounts = {};
    flEnable(GL_TEXTURE_2D);
    ResetZModelTransform();
    for (int r0 = 0; r0 < terrainRows; r0 += 16)
        for (int c0 = 0; c0 < terrainCols; c0 += 16) {
            bool visible = false;
            for (const auto& k :
                 {std::pair{c0, r0}, std::pair{c0, r0 + 15}, std::pair{c0 + 15, r0}, std::pair{c0 + 15, r0 + 15}}) {
                const float x = k.first * kTerrainSpacing, y = -k.second * kTerrainSpacing;
                visible = visible || IsTerrainCornerVisible(x, y, GetTerrainHeight(x, y), 100);
            }
            if (!visible) continue;
            ++g_terrainDrawCounts.blocks;
            for (int r = r0; r < r0 + 16 && r < kTerrainSize; ++r)
                for (int c = c0; c < c0 + 16 && c < kTerrainSize; ++c) {
                    const float x = (c + 0.5f) * kTerrainSpacing, y = -(r + 0.5f) * kTerrainSpacing;
                    if (!IsTerrainCornerVisible(x, y, GetTerrainHeight(x, y), 100)) continue;
                    const int i = c + kTerrainSize * r;
                    DrawTerrainCell(r, c, g_terrain.baseLayer[i], g_terrain.rotationLayer[i] & 15);
                    const BYTE overlay = g_terrain.overlayLayer[i];
                    if (overlay == g_terrain.baseLayer[i] || overlay == 255) continue;
                    if (g_terrain.alphaLayer[i] != 255) {
                        multiTexturePass = 1;
                        flMultiMapping(true);
                    }
                    const LONG drawn = g_terrainDrawCounts.cells;
                    DrawTerrainCell(r, c, overlay, g_terrain.rotationLayer[i] >> 4);
                    if (g_terrainDrawCounts.cells != drawn) ++g_terrainDrawCounts.overlays;
                    multiTexturePass = 0;
                    flMultiMapping(false);
                }
            if (snow) DrawTerrainSnow(c0, r0);
        }
}

TEST(TerrainHeights, CellCentresAreTheBilinearHeight)
{
    std::mt19937 rng(11);
    for (auto& h : g_terrain.heightLayer) h = static_cast<BYTE>(rng());
    for (int r : {0, 1, 100, 254, 255}) {
        float got[kTerrainSize];
        TerrainCentreHeights(0, r, kTerrainSize, got);
        for (int c = 0; c < kTerrainSize; ++c)
            ASSERT_EQ(got[c], GetTerrainHeight((c + 0.5f) * kTerrainSpacing, -(r + 0.5f) * kTerrainSpacing))
                << c << ", " << r;
    }
    ResetTerrainMaps();
}

TEST_F(TerrainFrameTest, BlocksDrawWhatTheCellsDrawOneByOne)
{
    WriteSampleWorld();
    PreloadWorldResources();
    LoadWorldMaps(0, 256);
    // Every tile in use, overlays over most cells with masks of every kind (and none),
    // all rotations, and hills: every path of the cell drawing is taken.
    std::vector<BYTE> tiles;
    for (int i = 0; i < kTerrainVertices; ++i)
        if (std::find(tiles.begin(), tiles.end(), g_terrain.baseLayer[i]) == tiles.end())
            tiles.push_back(g_terrain.baseLayer[i]);
    tiles.push_back(200); // a tile without a texture is not drawn
    std::mt19937 rng(5);
    for (int i = 0; i < kTerrainVertices; ++i) {
        g_terrain.heightLayer[i] = static_cast<BYTE>(rng() % 40 + 20 * ((i / 7) % 3));
        g_terrain.lightLayer[i] = static_cast<BYTE>(rng());
        g_terrain.rotationLayer[i] = static_cast<BYTE>(rng());
        g_terrain.baseLayer[i] = tiles[rng() % tiles.size()];
        g_terrain.overlayLayer[i] = rng() % 4 == 0 ? 255 : tiles[rng() % tiles.size()];
        g_terrain.alphaLayer[i] = rng() % 3 == 0 ? 255 : static_cast<BYTE>(rng());
    }
    struct Case {
        Vec3 eye, at;
        bool culling, snow, fog;
    };
    std::vector<Case> cases = {
        {{128 * 32, -100 * 32, 400}, {128 * 32, -128 * 32, 80}, true, false, true},
        {{128 * 32, -100 * 32, 400}, {128 * 32, -128 * 32, 80}, true, true, false},
        {{10 * 32, -10 * 32, 300}, {40 * 32, -40 * 32, 0}, true, false, false},     // a corner of the map
        {{250 * 32, -250 * 32, 200}, {256 * 32, -256 * 32, 0}, true, false, true},  // the last row and column
        {{128 * 32, -128 * 32, 1500}, {128 * 32, -129 * 32, 0}, true, false, true}, // looking down
        {{-20 * 32, -128 * 32, 150}, {40 * 32, -128 * 32, 40}, true, false, false}, // from outside the map
        {{128 * 32, -60 * 32, 300}, {128 * 32, -128 * 32, 80}, false, false, true}, // no culling
    };
    auto unit = [&rng] { return static_cast<float>(rng() % 10001) / 10000.0f; };
    for (int n = 0; n < 6; ++n) {
        const Vec3 eye{256 * 32 * unit(), -256 * 32 * unit(), 50 + 900 * unit()};
        cases.push_back(
            {eye, {eye.x + 3000 * (unit() - 0.5f), eye.y + 3000 * (unit() - 0.5f), 0}, true, n % 2 == 0, n % 3 != 0});
    }
    struct Drawn {
        std::vector<std::uint16_t> colour, depth;
        tarvofl::testing::RecordedFrame recorded;
        TerrainDrawCounts counts;
    };
    auto draw = [&](bool cellByCell, bool snow) {
        flClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // A cell of rotation 4 or more keeps the coordinates it finds: both passes start
        // from the same.
        SetTileTexCoords(0, 0, 0, 32, 32);
        SetAlphaTexCoords(0, 0, 0, 32, 32);
        Drawn out;
        tarvofl::testing::RecordTriangles(&out.recorded);
        if (cellByCell) DrawTerrainCellByCell(snow);
        else DrawTerrain();
        tarvofl::testing::RecordTriangles(nullptr);
        out.counts = g_terrainDrawCounts;
        const auto* colour = reinterpret_cast<const std::uint16_t*>(flGetPrimaryBuffer());
        out.colour.assign(colour, colour + 800 * 600);
        out.depth.assign(tarvofl::testing::PrimaryDepth(), tarvofl::testing::PrimaryDepth() + 800 * 600);
        return out;
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE("case " + std::to_string(n));
        terrainCulling = c.culling ? 1 : 0;
        scene.weather = c.snow ? 4 : 0;
        (c.fog ? flEnable : flDisable)(GL_FOG);
        SetCamera(*rv, c.eye, c.at);
        const Drawn want = draw(true, c.snow), got = draw(false, c.snow);
        EXPECT_EQ(got.counts.blocks, want.counts.blocks);
        EXPECT_EQ(got.counts.cells, want.counts.cells);
        EXPECT_EQ(got.counts.overlays, want.counts.overlays);
        EXPECT_EQ(got.counts.snowBlocks, want.counts.snowBlocks);
        if (n == 0) {
            EXPECT_GT(want.counts.overlays, 100);
        }
        int differ = 0;
        for (int i = 0; i < 800 * 600; ++i) differ += got.colour[i] != want.colour[i] || got.depth[i] != want.depth[i];
        EXPECT_EQ(differ, 0) << "pixels differing in colour or depth";
        ASSERT_EQ(got.recorded.triangles.size(), want.recorded.triangles.size());
        std::size_t unequal = 0;
        for (std::size_t t = 0; t < want.recorded.triangles.size(); ++t) {
            const auto &a = got.recorded.triangles[t], &b = want.recorded.triangles[t];
            bool same = a.texture == b.texture && a.flags == b.flags;
            for (int k = 0; k < 3; ++k)
                same = same && a.v[k].x == b.v[k].x && a.v[k].y == b.v[k].y && a.v[k].z == b.v[k].z &&
                       a.v[k].s == b.v[k].s && a.v[k].t == b.v[k].t && a.v[k].r == b.v[k].r;
            unequal += !same;
        }
        EXPECT_EQ(unequal, 0u) << "of " << want.recorded.triangles.size() << " recorded triangles";
    }
    flEnable(GL_FOG);
}

TEST_F(TerrainFrameTest, OneRedrawPerBurstAndTheFrameOrder)
{
    InvalidateBackground();
    InvalidateBackground();
    EXPECT_EQ(PresentFrame(), frameCount);
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"world back", "status", "world primary", "dialogs"}));
    scene.calls.clear();
    PresentFrame();
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"status", "world primary", "dialogs"}));
    // An invalidation raised while the background is drawn is dropped.
    InvalidateBackground();
    EXPECT_EQ(lastInvalidationFrame, frameCount);
    scene.invalidateWhileDrawing = true;
    scene.calls.clear();
    PresentFrame();
    scene.invalidateWhileDrawing = false;
    EXPECT_EQ(backgroundInvalid, 1); // raised again by the primary pass's world drawing
    backgroundInvalid = 0;
    scene.calls.clear();
    PresentFrame();
    EXPECT_EQ(std::count(scene.calls.begin(), scene.calls.end(), "world back"), 0);
    overlayOff = 1;
    scene.calls.clear();
    const LONG before = frameCount;
    EXPECT_EQ(PresentFrame(), before + 1);
    EXPECT_TRUE(scene.calls.empty());
    overlayOff = 0;
    scene.calls.clear();
    PresentFrameNoBackground();
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"dialogs"}));
}

// Frames that come out alike are drawn once: a frame at rest is kept as it is (a mark
// put into it behind the renderer's back stays), its pass not even made again until a
// change is marked, the background or a picture changes, or the dialogs have work due;
// the first frame after any change is the frame a redraw from scratch gives.
TEST_F(TerrainFrameTest, AFrameAtRestIsKeptUntilSomethingChanges)
{
    auto* pixels = reinterpret_cast<std::uint16_t*>(flGetPrimaryBuffer());
    scene.moverX = 100;
    scene.dialogColour = RGB(40, 60, 200);
    const std::vector<std::uint8_t> grey(4 * 4 * 3, 128);
    scene.picture = 9;
    flTexImage2D(GL_TEXTURE_2D, scene.picture, 3, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, grey.data());
    InvalidateBackground();
    // At rest within a few dozen frames: a frame drawn covers the mark, a kept one not.
    // The mark is written through the buffer as handed out, so that a frame drawn knows
    // it has to restore the row.
    const auto toRest = [&] {
        for (int i = 0; i < 40; ++i) {
            reinterpret_cast<std::uint16_t*>(flGetPrimaryBuffer())[0] = 0x1234;
            PresentFrame();
            if (pixels[0] == 0x1234) return true;
        }
        return false;
    };
    ASSERT_TRUE(toRest());
    scene.calls.clear();
    PresentFrame();
    EXPECT_EQ(scene.calls, std::vector<std::string>{"keep"}) << "nothing marked: no pass at all";
    scene.calls.clear();
    MarkFrameChanged();
    PresentFrame();
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"status", "world primary", "dialogs"}))
        << "a marked frame is made (only hashed, and kept when it comes out alike)";
    EXPECT_EQ(pixels[0], 0x1234);
    const struct {
        const char* what;
        bool marked; // the change comes with a mark (a game tick, a message), else it is seen
        std::function<void()> change;
    } changes[] = {
        {"a thing moved", true, [&] { scene.moverX += 3; }},
        {"a dialog changed", true, [&] { scene.dialogColour = RGB(40, 60, 160); }},
        {"a dialog's own time-out", false,
         [&] {
             scene.dialogColour = RGB(40, 90, 160);
             scene.dialogsDue = true;
         }},
        {"the background redrawn", false,
         [&] {
             scene.lightSquare = !scene.lightSquare;
             InvalidateBackground();
         }},
        {"a picture's pixels written", false, [&] { flTexBuffer(scene.picture)[0] = 250; }},
    };
    for (const auto& c : changes) {
        ASSERT_TRUE(toRest()) << c.what;
        c.change();
        if (c.marked) MarkFrameChanged();
        PresentFrame();
        scene.dialogsDue = false;
        EXPECT_NE(pixels[0], 0x1234) << c.what << ": the frame was made anew";
        const rhmtest::RgbImage shown = Primary(0, 0, 800, 600);
        InvalidateBackground();
        PresentFrame();
        EXPECT_TRUE(rhmtest::MatchesImage(shown, Primary(0, 0, 800, 600), "frame_after_rest")) << c.what;
    }
}

TEST_F(TerrainFrameTest, TheSpecialEffectGlowsOverTheBackground)
{
    // The room environment's special switch is the background's soft focus: the
    // background pass glows, so the light spreads past the square's edge.
    scene.lightSquare = true;
    for (BYTE on : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(on));
        softFocusBackground = on;
        InvalidateBackground();
        PresentFrame();
        EXPECT_EQ(Primary(412, 300, 1, 1).rgb[0] > 0, on == 1) << "beside the square";
        EXPECT_GT(Primary(400, 300, 1, 1).rgb[0], 240) << "the square itself";
    }
    softFocusBackground = 0;
}

TEST_F(TerrainFrameTest, PreloadFillsItsSlotsInOrderAndCountersContinue)
{
    WriteSampleWorld();
    PreloadWorldResources();
    EXPECT_TRUE(notices.notices.empty()) << notices.notices[0].text;
    EXPECT_STREQ(ZModelCacheSlot(0).path, "World_Common\\artifi00.z");
    EXPECT_FLOAT_EQ(ZModelCacheSlot(0).scale, 0.012f);
    EXPECT_EQ(ZModelCacheSlot(78).path[0], '\0');
    EXPECT_EQ(ZModelCacheSlot(186).path[0], '\0');
    EXPECT_STREQ(ZModelCacheSlot(229).path, "World_Common\\lamp29.z");
    EXPECT_STREQ(ZModelCacheSlot(230).path, "world_tree\\tree_w01_a1.z");
    EXPECT_STREQ(ZModelCacheSlot(230 + 4 * 7 + 3).path, "world_tree\\tree_n01_a4.z");
    EXPECT_STREQ(ZModelCacheSlot(230 + 4 * 19).path, "world_tree\\tree_t01_a1.z");
    EXPECT_STREQ(ZModelCacheSlot(361).path, "data\\label.z");
    EXPECT_FLOAT_EQ(ZModelCacheSlot(360).scale, 0.002f);
    for (int slot :
         {kTileTextureBase, kTileTextureBase + 299, kAlphaTextureBase + 59, kGrassTextureBase + 59, kSnowTextureSlot})
        EXPECT_EQ(rv->textures[slot].rendererId, slot) << slot;
    EXPECT_STREQ(rv->textures[kTileTextureBase + 123].path, "world_tile\\tile123.jpg");
    EXPECT_EQ(nextArtifactModel, 200);
    EXPECT_EQ(nextTileTexture, 300);
    // A second preload continues the series past their tables: nothing more is loaded.
    const LONG count = rv->textureCount;
    PreloadWorldModels();
    EXPECT_EQ(nextArtifactModel, 400);
    EXPECT_EQ(nextAlphaTexture, 120);
    EXPECT_EQ(rv->textureCount, count);
}

TEST_F(TerrainFrameTest, PhotoNamesSkipExistingFiles)
{
    const auto root = install.Root() / "user";
    platform::SetAppFoldersRoot(root);
    std::filesystem::create_directories(PhotoFolder());
    for (const char* name : {"VuvirAvave0.jpg", "VuvirAvave1.jpg"}) std::ofstream(PhotoFolder() / name) << "x";
    std::filesystem::permissions(PhotoFolder() / "VuvirAvave1.jpg", std::filesystem::perms::none);
    const auto first = CaptureScreenPhoto();
    const auto second = CaptureScreenPhoto();
    EXPECT_EQ(first.filename(), "VuvirAvave2.jpg");
    EXPECT_EQ(second.filename(), "VuvirAvave3.jpg");
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_EQ(std::filesystem::file_size(PhotoFolder() / "VuvirAvave1.jpg"), 1u);
    platform::SetAppFoldersRoot({});
}

TEST_F(TerrainFrameTest, SampleWorldUnderTwoSunPlanes)
{
    WriteSampleWorld();
    PreloadWorldResources();
    EXPECT_TRUE(notices.notices.empty());
    LoadWorldMaps(0, 256);
    SetCamera(*rv, Vec3{100 * 32, -150 * 32, 700}, Vec3{128 * 32, -128 * 32, 60});
    for (LONG plane : {0, 3}) {
        sunIndex = plane;
        RebuildTerrainLight();
        InvalidateBackground();
        PresentFrame();
        // The frame is drawn by our own renderer: exact.
        EXPECT_TRUE(rhmtest::MatchesReference(Primary(0, 0, 800, 600), std::string(RHM_FRAME_GOLDEN_DIR)
                                                                           .append("/sample_world_sun")
                                                                           .append(std::to_string(plane))
                                                                           .append(".png")));
    }
}

TEST_F(TerrainFrameTest, PickUnderTheMouseAndTheMaterialList)
{
    WriteSampleWorld();
    PreloadWorldResources();
    LoadWorldMaps(0, 256);
    SetCamera(*rv, Vec3{128 * 32, -150 * 32, 700}, Vec3{128 * 32 + 16, -128 * 32 - 16, 80});
    const LONG vertex = PickTerrain(400, 300);
    EXPECT_EQ(vertex, 128 + 256 * 128);
    SetCamera(*rv, Vec3{128 * 32, -150 * 32, 700}, Vec3{128 * 32, -100 * 32, 900});
    EXPECT_EQ(PickTerrain(400, 300), -1); // the sky
    ASSERT_TRUE(SaveWorldMaps(0, 256, false));
    const std::string list = install.Read("data/sorvik_mtrl.txt");
    EXPECT_NE(list.find("world_tile\\tile299.jpg\n"), std::string::npos);
    EXPECT_NE(list.find("data\\snow.gif\n"), std::string::npos);
}

TEST_F(TerrainFrameTest, SampleItemFilesLoadThroughTheRenderContext)
{
    std::string error;
    ASSERT_TRUE(sampledata::WriteInstallation(install.Root(), {}, &error)) << error;
    std::vector<CYItemObject*> table(kMaxItemTemplates, nullptr);
    LONG count = LoadItemTables(*rv, table.data());
    EXPECT_TRUE(notices.notices.empty()) << notices.notices[0].text;
    EXPECT_EQ(count, sampledata::SampleItemTemplateCount());
    EXPECT_GE(rv->FindTexture("m_hair01_m_hair0.jpg"), 0);
    EXPECT_STREQ(GetGameContext()->texturePrefix, "");
    // Every template the writer gave an icon carries one from the icon maker.
    int withIcon = 0;
    for (LONG i = 0; i < count; ++i) {
        const auto& icons = table[i]->attach.icons;
        withIcon += !icons.empty() && icons[0] != nullptr && icons[0]->getTexture() >= 0;
    }
    EXPECT_GT(withIcon, count / 2);
    FreeItemTemplates(table.data(), count);
    ReleaseInterfaceIcons(); // the icon table owns them
    ResetInterfaceIcons();
}
