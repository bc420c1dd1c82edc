/*
 * Casts trace segments at the height grid and checks which quad they hit, where, and at what
 * fraction of the segment. Each test starts from cleared maps, because the grid and the last pick
 * are globals that outlive a test. The first test goes through PickTerrainQuad, the second through
 * the single-cell and area functions. Height bytes are worth two units each, and rows run towards
 * negative y.
 */
#include <gtest/gtest.h>

#include "world/Terrain.h"
#include "world/TerrainPick.h"

namespace {
int Index(int c, int r) { return c + kTerrainSize * r; }
} // namespace

TEST(TerrainPick, KnownCellHitThreeUnitsUp)
{
    ResetTerrainMaps();
    for (int i = 0; i < kTerrainVertices; ++i) g_terrain.heightLayer[i] = 10; // ground at z = 20
    TraceGeometry trace;
    trace.start = Vec3{100 * 32 + 10, -(50 * 32 + 20), 500};
    trace.end = Vec3{100 * 32 + 10, -(50 * 32 + 20), -500};
    trace.nearest = 1.0f;
    ASSERT_TRUE(PickTerrainQuad(trace, 0, 0, 256));
    EXPECT_EQ(g_terrainPick.vertex, Index(100, 50));
    // The hit lies 3 units above the ground: 2 * 10 + 3 = 23. The segment drops 1000 units from z
    // = 500, so the fraction below is 477 / 1000 = 0.477.
    EXPECT_FLOAT_EQ(trace.hitPoint.z, 23.0f);
    EXPECT_FLOAT_EQ(trace.hitPoint.x, 100 * 32 + 10);
    EXPECT_NEAR(trace.nearest, (500.0f - 23.0f) / 1000.0f, 1e-6);
    // A second trace that ends above the ground finds nothing and keeps its fraction.
    TraceGeometry shortTrace = trace;
    shortTrace.nearest = 1.0f;
    shortTrace.end.z = 100;
    EXPECT_FALSE(PickTerrainQuad(shortTrace, 0, 0, 256));
    EXPECT_EQ(shortTrace.nearest, 1.0f);
}

TEST(TerrainPick, CellsAndSides)
{
    ResetTerrainMaps();
    struct Case {
        const char* what;
        int c, r;
        Vec3 start, end;
        bool hit;
    };
    const Case cases[] = {
        {"from above", 3, 4, {3 * 32 + 5, -4 * 32 - 5, 50}, {3 * 32 + 5, -4 * 32 - 5, -50}, true},
        {"from behind", 3, 4, {3 * 32 + 5, -4 * 32 - 5, -50}, {3 * 32 + 5, -4 * 32 - 5, 50}, false},
        {"parallel", 3, 4, {0, -4 * 32 - 5, 0}, {300, -4 * 32 - 5, 0}, false},
        {"beside the cell", 3, 4, {5 * 32 + 5, -4 * 32 - 5, 50}, {5 * 32 + 5, -4 * 32 - 5, -50}, false},
        {"edge included", 3, 4, {4 * 32, -5 * 32, 50}, {4 * 32, -5 * 32, -50}, true},
        {"last column", 255, 10, {255 * 32 + 5, -10 * 32 - 5, 50}, {255 * 32 + 5, -10 * 32 - 5, -50}, false},
        {"last row", 10, 255, {10 * 32 + 5, -255 * 32 - 5, 50}, {10 * 32 + 5, -255 * 32 - 5, -50}, false},
    };
    for (const Case& c : cases) {
        float best = 1e38f;
        g_terrainPick = {};
        // Row comes before column here, the reverse of Index. A miss leaves best at 1e38, which is
        // how the next line tells the two apart.
        const LONG index = RayCellHit(c.r, c.c, c.start, c.end, best);
        EXPECT_EQ(best < 1e38f, c.hit) << c.what;
        if (c.hit) EXPECT_EQ(index, Index(c.c, c.r)) << c.what;
        else EXPECT_EQ(g_terrainPick.vertex, -1) << c.what;
    }
    // Over an area the nearest cell wins: a slanted segment crossing a raised cell.
    g_terrain.heightLayer[Index(6, 4)] = 60;
    g_terrain.heightLayer[Index(6, 5)] = 60;
    g_terrain.heightLayer[Index(7, 5)] = 60;
    float best = 1e38f;
    const LONG index =
        RayCellsHit(0, 0, 0, Vec3{6 * 32 + 20, -4 * 32 - 4, 400}, Vec3{6 * 32 + 20, -4 * 32 - 4, -400}, best, 16);
    EXPECT_EQ(index, Index(6, 4));
    // This segment stops at z = 300, above the ground. A miss returns 0, the same number as vertex
    // (0,0).
    EXPECT_EQ(RayCellsHit(0, 0, 0, Vec3{0, 0, 400}, Vec3{0, 0, 300}, best, 16), 0);
}
