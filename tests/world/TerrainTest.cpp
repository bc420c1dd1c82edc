#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RecordingSceneHooks.h"
#include "TempInstall.h"
#include "objects/FurnitureObject.h"
#include "world/Frame.h"
#include "world/SceneHooks.h"
#include "world/Terrain.h"
#include "world/TerrainDraw.h"

namespace {

int Index(int c, int r) { return c + kTerrainSize * r; }

// An 8-bit bitmap of the given width and rows, bottom row first; each byte
// (row from the bottom k, column c) = (k * 7 + c) & 255.
std::string Bitmap(int width, int rows)
{
    std::string b(kBmpHeaderBytes, '\0');
    b[0] = 'B';
    b[1] = 'M';
    b[10] = static_cast<char>(kBmpHeaderBytes & 0xFF);
    b[11] = static_cast<char>(kBmpHeaderBytes >> 8);
    b[14] = 40;
    for (int i = 0; i < 4; ++i)
        b[static_cast<size_t>(kBmpWidthOffset + i)] = static_cast<char>((width >> (8 * i)) & 0xFF);
    b[22] = static_cast<char>(rows & 0xFF);
    b[23] = static_cast<char>(rows >> 8);
    b[26] = 1;
    b[28] = 8;
    for (int k = 0; k < rows; ++k)
        for (int c = 0; c < width; ++c) b += static_cast<char>((k * 7 + c) & 0xFF);
    return b;
}

std::string Planes(int planes, int n, int salt)
{
    std::string b;
    for (int p = 0; p < planes; ++p)
        for (int i = 0; i < n * n; ++i) b += static_cast<char>((i * 13 + p * 31 + salt) & 0xFF);
    return b;
}

class TerrainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTerrainMaps();
        SetSceneHooks(&scene);
        sunIndex = 0;
    }
    void TearDown() override { SetSceneHooks(nullptr); }

    void WriteWorld(int w)
    {
        const std::string dir = "World" + std::to_string(w) + "/";
        install.Write(dir + "MAP00.bmp", Bitmap(256, 256));
        install.Write(dir + "mapr.pak", Planes(1, 256, 1));
        install.Write(dir + "map00.pak", Planes(3, 256, 2));
        install.Write(dir + "maplight00.pak", Planes(4, 256, 3));
    }

    TempInstall install;
    RecordingSceneHooks scene;
};

} // namespace

TEST_F(TerrainTest, LoadedLayersEqualTheFiles)
{
    WriteWorld(3);
    backgroundInvalid = 0;
    LoadWorldMaps(3, 256);
    EXPECT_EQ(backgroundInvalid, 1);
    EXPECT_EQ(lightFromPlanes, 1); // the current world is 0
    // Bottom row first: file row 0 is grid row 255.
    EXPECT_EQ(g_terrain.heightLayer[Index(5, 255)], 5);
    EXPECT_EQ(g_terrain.heightLayer[Index(5, 0)], (255 * 7 + 5) & 255);
    for (int i : {0, 1, 300, 65535}) {
        EXPECT_EQ(g_terrain.rotationLayer[i], (i * 13 + 1) & 255);
        EXPECT_EQ(g_terrain.baseLayer[i], (i * 13 + 2) & 255);
        EXPECT_EQ(g_terrain.overlayLayer[i], (i * 13 + 31 + 2) & 255);
        EXPECT_EQ(g_terrain.alphaLayer[i], (i * 13 + 62 + 2) & 255);
        EXPECT_EQ(g_terrain.lightPlanes[3][i], (i * 13 + 93 + 3) & 255);
    }
}

TEST_F(TerrainTest, MissingAndShortFiles)
{
    WriteWorld(1);
    LoadWorldMaps(1, 256);
    const BYTE rotation = g_terrain.rotationLayer[77];
    const BYTE plane = g_terrain.lightPlanes[2][77];
    // World 2 has only a two-plane map00.pak and a narrow, short bitmap.
    install.Write("world2/map00.pak", Planes(2, 256, 9));
    install.Write("world2/map00.bmp", Bitmap(100, 10));
    LoadWorldMaps(2, 256);
    EXPECT_EQ(g_terrain.rotationLayer[77], rotation); // no mapr.pak: kept
    EXPECT_EQ(g_terrain.lightPlanes[2][77], plane);   // no maplight00.pak: kept
    EXPECT_EQ(g_terrain.baseLayer[77], (77 * 13 + 9) & 255);
    EXPECT_EQ(g_terrain.alphaLayer[77], 255); // two planes: no masks
    EXPECT_EQ(g_terrain.heightLayer[Index(99, 255)], 99);
    EXPECT_EQ(g_terrain.heightLayer[Index(100, 255)], 0); // past the bitmap's width
    EXPECT_EQ(g_terrain.heightLayer[Index(0, 245)], 0);   // past its rows

    // A wider bitmap: each row is as wide as its header says; the first 256 bytes count.
    install.Write("world4/map00.bmp", Bitmap(300, 256));
    LoadWorldMaps(4, 256);
    EXPECT_EQ(g_terrain.heightLayer[Index(255, 254)], (7 + 255) & 255);
    // A truncated header reads nothing but still clears the heights.
    install.Write("world5/map00.bmp", std::string(100, 'x'));
    LoadWorldMaps(5, 256);
    EXPECT_EQ(g_terrain.heightLayer[Index(255, 254)], 0);

    // A grid above 256 is refused.
    const BYTE base = g_terrain.baseLayer[5];
    install.Write("world6/map00.pak", Planes(3, 300, 40));
    LoadWorldMaps(6, 300);
    EXPECT_EQ(g_terrain.baseLayer[5], base);
}

TEST_F(TerrainTest, BilinearQueries)
{
    g_terrain.heightLayer[Index(0, 0)] = 10;
    g_terrain.heightLayer[Index(0, 1)] = 20;
    g_terrain.heightLayer[Index(1, 0)] = 30;
    g_terrain.heightLayer[Index(1, 1)] = 40;
    EXPECT_FLOAT_EQ(GetTerrainHeight(16, -16), 50.0f);
    EXPECT_FLOAT_EQ(GetTerrainHeight(-40, 0), -1.0f);
    // Up to one cell before the first vertex is answered, by extrapolation.
    EXPECT_FLOAT_EQ(GetTerrainHeight(-16, 0), 2.0f * (10 - 0.5f * 20));
    EXPECT_FLOAT_EQ(GetTerrainHeight(0, 16), 2.0f * (10 - 0.5f * 10));
    EXPECT_FLOAT_EQ(GetTerrainHeight(256 * 32, 0), -1.0f);
    // The last column's neighbours read the edge.
    g_terrain.heightLayer[Index(255, 0)] = 50;
    EXPECT_FLOAT_EQ(GetTerrainHeight(255 * 32 + 16, 0), 100.0f);
    EXPECT_FLOAT_EQ(GetTerrainHeight(255 * 32 + 16, -255 * 32 - 16), 0.0f);

    g_terrain.lightLayer[Index(2, 2)] = 100;
    g_terrain.lightLayer[Index(3, 2)] = 200;
    EXPECT_FLOAT_EQ(GetTerrainLight(2 * 32 + 8, -2 * 32), 125.0f);
    EXPECT_FLOAT_EQ(GetTerrainLight(0, 300 * 32), 0.0f);

    g_terrain.baseLayer[Index(4, 5)] = 17;
    EXPECT_EQ(GetTerrainTile(4 * 32 + 31, -5 * 32 - 31), 17);
    EXPECT_EQ(GetTerrainTile(0, 257 * 32), -1);

    Vec3 n;
    GetTerrainNormal(100, -100, n);
    EXPECT_NEAR(n.z, 1.0f, 1e-6);
    // Rising towards +x by 2 units per cell: the normal leans towards -x.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) g_terrain.heightLayer[Index(c, r)] = static_cast<BYTE>(c * 16);
    GetTerrainNormal(40, -40, n);
    EXPECT_NEAR(n.x, -std::sin(std::atan(1.0f)), 1e-5);
    EXPECT_NEAR(n.z, std::cos(std::atan(1.0f)), 1e-5);

    EXPECT_EQ(CellIndexOfPoint(Vec3{40, -40, 0}), Index(1, 1));
    EXPECT_EQ(CellIndexOfPoint(Vec3{50, -50, 0}), Index(2, 2));
}

TEST_F(TerrainTest, WorldZeroTakesItsLightFromThePlanes)
{
    WriteWorld(0);
    LoadWorldMaps(0, 256);
    ASSERT_EQ(lightFromPlanes, 1);
    TerrainLighting l;
    l.lightLevel = 0.9f;
    l.shadeLevel = 0.4f;
    for (LONG plane = 0; plane < 4; ++plane) {
        sunIndex = plane;
        RebuildTerrainLight(l);
        for (int i : {0, 1000, 65535}) {
            const BYTE v = g_terrain.lightPlanes[plane][i];
            EXPECT_EQ(g_terrain.lightLayer[i], static_cast<BYTE>(0.4f * 255 + (0.9f - 0.4f) * v)) << plane << " " << i;
        }
    }
}

TEST_F(TerrainTest, ComputedLightWithShadowsBothWays)
{
    scene.world = 7;
    lightFromPlanes = 0;
    std::memset(g_terrain.lightPlanes[0], 255, sizeof g_terrain.lightPlanes[0]);
    // A wall of height byte 40 along column 100 on flat ground.
    for (int r = 0; r < kTerrainSize; ++r) g_terrain.heightLayer[Index(100, r)] = 40;
    TerrainLighting l;
    l.lightDir = Vec3{0.6f, 0.0f, 0.8f}; // rise (0.8 / 0.6) x 7.619 = 10 per column
    ComputeTerrainLight(l);
    const BYTE shade = static_cast<BYTE>(l.shadeLevel * 255.0f);
    const BYTE flat = static_cast<BYTE>(LightModel(l, Vec3{0, 0, 1}) * 255.0f);
    EXPECT_EQ(g_terrain.lightLayer[Index(97, 50)], shade); // 0, 10, 20, then 30 at the wall: below 40
    EXPECT_EQ(g_terrain.lightLayer[Index(99, 50)], shade);
    EXPECT_EQ(g_terrain.lightLayer[Index(96, 50)], flat);  // reaches 40 at the wall: not below it
    EXPECT_EQ(g_terrain.lightLayer[Index(90, 50)], flat);  // the wall is 10 columns away
    EXPECT_EQ(g_terrain.lightLayer[Index(104, 50)], flat); // behind the wall, away from the march
    l.lightDir = Vec3{-0.6f, 0.0f, 0.8f};
    ComputeTerrainLight(l);
    EXPECT_EQ(g_terrain.lightLayer[Index(103, 50)], shade);
    EXPECT_EQ(g_terrain.lightLayer[Index(104, 50)], flat);
    EXPECT_EQ(g_terrain.lightLayer[Index(96, 50)], flat);
    // A zero in the sun's light plane shades too; a vertical sun casts no march shadow.
    g_terrain.lightPlanes[0][Index(10, 10)] = 0;
    l.lightDir = Vec3{0.0f, 0.0f, 1.0f};
    ComputeTerrainLight(l);
    EXPECT_EQ(g_terrain.lightLayer[Index(10, 10)], shade);
    EXPECT_EQ(g_terrain.lightLayer[Index(97, 50)], static_cast<BYTE>(LightModel(l, Vec3{0, 0, 1}) * 255.0f));
    // Lit vertices take the mean of the four normals half a cell around them, not
    // renormalised: beside the wall the normals lean, and their mean is shorter.
    l.lightDir = Vec3{0.0f, 0.0f, 1.0f};
    ComputeTerrainLight(l);
    Vec3 mean;
    for (float dx : {-16.0f, 16.0f})
        for (float dy : {-16.0f, 16.0f}) {
            Vec3 n;
            GetTerrainNormal(101 * 32 + dx, -50 * 32 + dy, n);
            mean = Vec3{mean.x + n.x / 4, mean.y + n.y / 4, mean.z + n.z / 4};
        }
    EXPECT_LT(mean.z, 0.9f);
    EXPECT_EQ(g_terrain.lightLayer[Index(101, 50)], static_cast<BYTE>(LightModel(l, mean) * 255.0f));
}

TEST_F(TerrainTest, SmoothingRunsInPlace)
{
    TerrainLighting l;
    l.lightDir = Vec3{1, 0, 0};
    g_terrain.lightLayer[Index(2, 1)] = 200;
    SmoothTerrainLight(l, 256, 256);
    // (1,1): (above 0 + below 0 + right 200 + itself 0) / 4 = 50; then (2,1) uses the
    // updated values of the row only through its own neighbours: (0 + 0 + 0 + 200) / 4.
    EXPECT_EQ(g_terrain.lightLayer[Index(1, 1)], 50);
    EXPECT_EQ(g_terrain.lightLayer[Index(2, 1)], 50);
    // Row 2 reads the already smoothed row 1 as its "above".
    EXPECT_EQ(g_terrain.lightLayer[Index(2, 2)], 12);
    // Edges are never touched.
    g_terrain.lightLayer[Index(0, 5)] = 9;
    l.lightDir = Vec3{-1, 0, 0};
    SmoothTerrainLight(l, 256, 256);
    EXPECT_EQ(g_terrain.lightLayer[Index(0, 5)], 9);
    EXPECT_EQ(g_terrain.lightLayer[Index(1, 5)], 2); // its left neighbour this time
}

TEST_F(TerrainTest, LampsOnAtNightOffByDay)
{
    scene.world = 3;
    lightFromPlanes = 1;
    auto* lamp = new CYStandFurnitureItemObject("lamp", -1, 0);
    auto* high = new CYStandFurnitureItemObject("high", -1, 0);
    auto* zero = new CYStandFurnitureItemObject("zero", -1, 0);
    scene.objects.emplace_back(lamp, Vec3{10 * 32, -10 * 32, 0});
    scene.objects.emplace_back(high, Vec3{50 * 32, -50 * 32, 180});
    scene.objects.emplace_back(zero, Vec3{70 * 32, -70 * 32, 140}); // radius truncates to 1
    scene.objects.emplace_back(new CYFurnitureItemObject("table", -1, 0), Vec3{30 * 32, -30 * 32, 0});
    TerrainLighting night;
    night.lightLevel = 0.1f;
    night.shadeLevel = 0.1f;
    night.lampsLit = 1;
    RebuildTerrainLight(night);
    const BYTE dark = static_cast<BYTE>(0.1f * 255);
    EXPECT_EQ(lamp->lit, 1);
    EXPECT_EQ(high->lit, 1);
    EXPECT_EQ(g_terrain.lightLayer[Index(10, 10)], 255);                                                  // capped
    EXPECT_EQ(g_terrain.lightLayer[Index(11, 10)], dark + static_cast<int>((1 - 32 * 0.025f / 7) * 255)); // m = 7
    EXPECT_EQ(g_terrain.lightLayer[Index(17, 10)], dark + static_cast<int>((1 - 7 * 32 * 0.025f / 7) * 255));
    EXPECT_EQ(g_terrain.lightLayer[Index(18, 10)], dark); // beyond m columns
    EXPECT_EQ(g_terrain.lightLayer[Index(50, 50)], dark); // 180 above the ground: nothing
    EXPECT_EQ(g_terrain.lightLayer[Index(30, 30)], dark); // not a lamp
    EXPECT_EQ(g_terrain.lightLayer[Index(71, 70)], dark + static_cast<int>((1 - 32 * 0.025f) * 255));

    TerrainLighting day;
    RebuildTerrainLight(day);
    EXPECT_EQ(lamp->lit, 0);
    EXPECT_EQ(g_terrain.lightLayer[Index(10, 10)],
              static_cast<BYTE>(day.shadeLevel * 255 + (day.lightLevel - day.shadeLevel) * 0));

    // In rooms the lamps are left alone.
    scene.world = 10001;
    RebuildTerrainLight(night);
    EXPECT_EQ(lamp->lit, 0);
    // A lamp near the edge lights only vertices inside the grid.
    scene.world = 3;
    scene.objects.emplace_back(new CYStandFurnitureItemObject("edge", -1, 0), Vec3{0, 0, 0});
    RebuildTerrainLight(night);
    EXPECT_EQ(g_terrain.lightLayer[0], 255);
}

TEST_F(TerrainTest, SaveRewritesTheFilesByteForByte)
{
    WriteWorld(0);
    LoadWorldMaps(0, 256);
    const std::string tiles = install.Read("World0/map00.pak");
    std::filesystem::remove(install.Root() / "World0" / "map00.pak");
    install.Write("World0/map00.pak", std::string("old"));
    ASSERT_TRUE(SaveWorldMaps(0, 256, false));
    EXPECT_EQ(install.Read("World0/map00.pak"), tiles);
    EXPECT_EQ(install.Read("World0/mapr.pak"), Planes(1, 256, 1));
    EXPECT_EQ(install.Read("World0/maplight00.pak"), Planes(4, 256, 3));

    // Normalising: an overlay without a mask becomes the base; one equal to its base goes.
    g_terrain.baseLayer[Index(1, 1)] = 3;
    g_terrain.overlayLayer[Index(1, 1)] = 5;
    g_terrain.alphaLayer[Index(1, 1)] = 255;
    g_terrain.baseLayer[Index(2, 1)] = 4;
    g_terrain.overlayLayer[Index(2, 1)] = 4;
    g_terrain.alphaLayer[Index(2, 1)] = 7;
    g_terrain.baseLayer[Index(3, 1)] = 4;
    g_terrain.overlayLayer[Index(3, 1)] = 6;
    g_terrain.alphaLayer[Index(3, 1)] = 7;
    ASSERT_TRUE(SaveWorldMaps(0, 2, true)); // only the 2 x 2 area
    EXPECT_EQ(g_terrain.baseLayer[Index(1, 1)], 5);
    EXPECT_EQ(g_terrain.overlayLayer[Index(1, 1)], 255);
    EXPECT_EQ(g_terrain.overlayLayer[Index(3, 1)], 6); // outside the area
    const std::string small = install.Read("World0/map00.pak");
    ASSERT_EQ(small.size(), 12u);
    EXPECT_EQ(static_cast<BYTE>(small[3]), 5); // base plane, row 1, column 1
    EXPECT_EQ(static_cast<BYTE>(small[4 + 3]), 255);
    ASSERT_TRUE(SaveWorldMaps(0, 3, true));
    EXPECT_EQ(g_terrain.baseLayer[Index(2, 1)], 4);
    EXPECT_EQ(g_terrain.overlayLayer[Index(2, 1)], 255);
    EXPECT_EQ(g_terrain.alphaLayer[Index(2, 1)], 255);

    EXPECT_FALSE(SaveWorldMaps(0, 0, false));
    EXPECT_FALSE(SaveWorldMaps(0, 257, false));
    EXPECT_FALSE(SaveWorldMaps(42, 256, false)); // no folder for world 42
}

TEST_F(TerrainTest, RainPhaseAndPaths)
{
    g_cameraAngles[1] = 1;
    g_cameraAngles[2] = 2;
    ResetRainPhase();
    EXPECT_EQ(g_cameraAngles[2], 0);
    EXPECT_EQ(g_cameraAngles[1], 1);
    EXPECT_EQ(WorldFilePath("map00.bmp", 12), CString("world12\\map00.bmp"));
}
