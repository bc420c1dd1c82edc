// Scanline rasteriser and span fillers, checked pixel by pixel on small shapes drawn in
// screen space (an orthographic frustum that maps view units 1:1 onto pixels).
#include "RendererFixture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>

namespace {

using rtest::Rgb5;
using namespace tarvofl::testing;

constexpr std::uint16_t kWhite = Rgb5(31, 31, 31);

class Raster : public rtest::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // scale 1000 / 800 * 800 = 1000: a vertex (sx - 400, 300 - sy) lands on (sx, sy).
        flOrtho(-400, 400, 300, -300, -1000, -2000);
        flDisable(GL_FOG);
    }
    static void Vtx(float sx, float sy, float z = -1500) { flVertex3f(sx - 400, 300 - sy, z); }
    static void Tri(std::array<std::pair<int, int>, 3> p, unsigned mode = GL_TRIANGLES)
    {
        flBegin(mode);
        for (auto [x, y] : p) {
            flColor3f(1, 1, 1);
            Vtx(static_cast<float>(x), static_cast<float>(y));
        }
        flEnd();
    }
    static std::set<std::pair<int, int>> Set()
    {
        auto v = Changed();
        return {v.begin(), v.end()};
    }
    static void Texture(int id, int w, int h, const std::vector<std::uint8_t>& texels)
    {
        flTexImage2D(GL_TEXTURE_2D, id, 3, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        flBindTexture(GL_TEXTURE_2D, static_cast<unsigned>(id));
    }
};

TEST_F(Raster, UntexturedTriangleCoversItsRowsAndInclusiveSpans)
{
    flDisable(GL_TEXTURE_2D);
    Tri({{{10, 10}, {10, 20}, {20, 10}}});
    std::set<std::pair<int, int>> expected;
    for (int y = 10; y < 20; ++y) {          // rows 10 to 19: the bottom row is not drawn
        for (int x = 10; x <= 30 - y; ++x) { // spans include their right end
            expected.emplace(x, y);
        }
    }
    EXPECT_EQ(Set(), expected);
    EXPECT_EQ(At(10, 10), kWhite); // full vertex colour, no fog: 250 >> 3 = 31 per channel
    EXPECT_EQ(Depth()[10 * 800 + 10], static_cast<std::uint16_t>(((1LL << 42) / 768000) >> 12));
}

TEST_F(Raster, TexturedSpansLeaveTheirRightEnd)
{
    Texture(1, 2, 2, std::vector<std::uint8_t>(12, 252));
    flBegin(GL_TRIANGLES);
    for (auto [x, y, s, t] : std::array<std::array<float, 4>, 3>{{{10, 10, 0, 0}, {10, 20, 0, 1}, {20, 10, 1, 0}}}) {
        flColor3f(1, 1, 1);
        flTexCoord2f(s, t);
        Vtx(x, y);
    }
    flEnd();
    std::set<std::pair<int, int>> expected;
    for (int y = 10; y < 20; ++y) {
        for (int x = 10; x < 30 - y; ++x) {
            expected.emplace(x, y);
        }
    }
    EXPECT_EQ(Set(), expected);
    EXPECT_EQ(At(10, 10), kWhite); // texel 252 at full shade: 250 >> 3
}

TEST_F(Raster, FullViewportNeverFillsLastRowNorTexturedLastColumn)
{
    flDisable(GL_TEXTURE_2D);
    flBegin(GL_QUADS);
    for (auto [x, y] : std::array<std::pair<int, int>, 4>{{{0, 0}, {0, 600}, {799, 600}, {799, 0}}}) {
        flColor3f(1, 1, 1);
        Vtx(static_cast<float>(x), static_cast<float>(y));
    }
    flEnd();
    EXPECT_EQ(At(799, 0), kWhite); // untextured: a span ending exactly on 799 includes it
    EXPECT_EQ(At(0, 598), kWhite);
    EXPECT_EQ(At(0, 599), 0);
    Fill(0);
    flEnable(GL_TEXTURE_2D);
    Texture(2, 2, 2, std::vector<std::uint8_t>(12, 252));
    flBegin(GL_QUADS);
    for (auto [x, y, s, t] :
         std::array<std::array<float, 4>, 4>{{{0, 0, 0, 0}, {0, 600, 0, 1}, {800, 600, 1, 1}, {800, 0, 1, 0}}}) {
        flColor3f(1, 1, 1);
        flTexCoord2f(s, t);
        Vtx(x, y);
    }
    flEnd();
    EXPECT_EQ(At(798, 0), kWhite);
    EXPECT_EQ(At(799, 0), 0);
    EXPECT_EQ(At(0, 599), 0);
}

TEST_F(Raster, WindingAndCullFront)
{
    flDisable(GL_TEXTURE_2D);
    Tri({{{10, 10}, {20, 10}, {10, 20}}}); // clockwise on screen: culled
    EXPECT_TRUE(Changed().empty());
    flCullFace(GL_FRONT);
    Tri({{{10, 10}, {10, 20}, {20, 10}}}); // counter-clockwise: now culled
    Tri({{{10, 10}, {20, 10}, {10, 20}}}); // clockwise passes the test but yields no spans
    EXPECT_TRUE(Changed().empty());
}

TEST_F(Raster, TriangleListOfSixIsOneHexagon)
{
    flDisable(GL_TEXTURE_2D);
    flBegin(GL_TRIANGLES);
    for (auto [x, y] :
         std::array<std::pair<int, int>, 6>{{{20, 10}, {10, 20}, {20, 30}, {30, 30}, {40, 20}, {30, 10}}}) {
        flColor3f(1, 1, 1);
        Vtx(static_cast<float>(x), static_cast<float>(y));
    }
    flEnd();
    EXPECT_EQ(At(25, 20), kWhite); // the centre lies in no triangle of the first three vertices
    EXPECT_EQ(At(39, 20), kWhite);
}

TEST_F(Raster, StripAndFanDrawTheirTriangles)
{
    std::vector<std::uint8_t> texels(4 * 4 * 3, 252);
    Texture(3, 4, 4, texels);
    auto strip = [](unsigned mode, std::vector<std::pair<int, int>> pts) {
        flBegin(mode);
        for (auto [x, y] : pts) {
            flColor3f(1, 1, 1);
            flTexCoord2f(0, 0);
            Vtx(static_cast<float>(x), static_cast<float>(y));
        }
        flEnd();
    };
    // Strip of 4: (0,1,2) and (1,2,3) with the odd one's winding reversed cover the square.
    strip(GL_TRIANGLE_STRIP, {{100, 100}, {100, 140}, {140, 100}, {140, 140}});
    EXPECT_EQ(At(105, 105), kWhite); // first triangle
    EXPECT_EQ(At(135, 135), kWhite); // second triangle
    Fill(0);
    std::fill_n(Depth(), 800 * 600, 0);
    // Fan of 5 around (200, 200): three triangles.
    strip(GL_TRIANGLE_FAN, {{200, 200}, {200, 240}, {240, 240}, {240, 200}, {220, 170}});
    EXPECT_EQ(At(205, 230), kWhite);
    EXPECT_EQ(At(230, 215), kWhite);
    EXPECT_EQ(At(225, 195), kWhite);
}

TEST_F(Raster, UntexturedStripIsOnePolygon)
{
    flDisable(GL_TEXTURE_2D);
    const std::vector<std::pair<int, int>> pts{{100, 100}, {100, 140}, {140, 140}, {140, 100}};
    flBegin(GL_TRIANGLE_STRIP);
    for (auto [x, y] : pts) {
        flColor3f(1, 1, 1);
        Vtx(static_cast<float>(x), static_cast<float>(y));
    }
    flEnd();
    const auto asStrip = Set();
    Fill(0);
    std::fill_n(Depth(), 800 * 600, 0);
    flBegin(7);
    for (auto [x, y] : pts) {
        flColor3f(1, 1, 1);
        Vtx(static_cast<float>(x), static_cast<float>(y));
    }
    flEnd();
    EXPECT_EQ(asStrip, Set());
    EXPECT_EQ(asStrip.size(), 41u * 40u);
}

TEST_F(Raster, DepthTestNearerOrEqualWins)
{
    flDisable(GL_TEXTURE_2D);
    flBegin(GL_TRIANGLES);
    for (auto [x, y] : std::array<std::pair<int, int>, 3>{{{10, 10}, {10, 20}, {20, 10}}}) {
        flColor3f(1, 0, 0);
        Vtx(static_cast<float>(x), static_cast<float>(y), -1500);
    }
    flEnd();
    flBegin(GL_TRIANGLES);
    for (auto [x, y] : std::array<std::pair<int, int>, 3>{{{10, 10}, {10, 20}, {20, 10}}}) {
        flColor3f(0, 0, 1);
        Vtx(static_cast<float>(x), static_cast<float>(y), -1800); // farther: hidden
    }
    flEnd();
    EXPECT_EQ(At(11, 11), Rgb5(31, 0, 0));
    flDisable(GL_DEPTH_TEST); // every fragment passes
    flBegin(GL_TRIANGLES);
    for (auto [x, y] : std::array<std::pair<int, int>, 3>{{{10, 10}, {10, 20}, {20, 10}}}) {
        flColor3f(0, 0, 1);
        Vtx(static_cast<float>(x), static_cast<float>(y), -1800);
    }
    flEnd();
    EXPECT_EQ(At(11, 11), Rgb5(0, 0, 31));
}

TEST_F(Raster, CopiedBackDepthHidesWhatLiesBehindIt)
{
    // Nearest depth left of column 14 in the back: a triangle drawn on the screen after
    // the copy shows only right of it.
    auto* back = const_cast<unsigned short*>(tarvofl::testing::BackDepth());
    for (int y = 0; y < 600; ++y) std::fill_n(back + y * 800, 14, 0xFFFF);
    flCopyBackToPrimary();
    flDisable(GL_TEXTURE_2D);
    Tri({{{10, 10}, {10, 20}, {20, 10}}});
    EXPECT_EQ(At(11, 11), 0);
    EXPECT_EQ(At(13, 11), 0);
    EXPECT_EQ(At(14, 11), Rgb5(31, 31, 31));
    EXPECT_EQ(At(15, 12), Rgb5(31, 31, 31));
}

TEST_F(Raster, PolygonModeLineDrawsAClosedLoop)
{
    flDisable(GL_TEXTURE_2D);
    flPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    Tri({{{10, 10}, {10, 20}, {20, 10}}});
    const auto s = Set();
    EXPECT_TRUE(s.count({10, 15}));  // left edge
    EXPECT_TRUE(s.count({15, 10}));  // top edge
    EXPECT_TRUE(s.count({15, 15}));  // diagonal
    EXPECT_FALSE(s.count({12, 12})); // inside stays empty
    EXPECT_EQ(At(10, 15), Rgb5(31, 31, 31));
}

TEST_F(Raster, KeyedTexelsAreSkippedAndAdditiveAddsUnkeyed)
{
    // 2 x 1: a key texel (red byte 1) and a grey one.
    std::vector<std::uint8_t> texels{1, 0, 0, 128, 128, 128};
    flTexImage2D(GL_TEXTURE_2D, 4, 3, 2, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    flBindTexture(GL_TEXTURE_2D, 4);
    Fill(Rgb5(1, 1, 1));
    flEnable(GL_BLEND); // selector 5: texture without key adds texel >> 3 raw
    flBegin(GL_QUADS);
    for (auto [x, y, s] : std::array<std::array<float, 3>, 4>{{{0, 0, 0}, {0, 4, 0}, {4, 4, 1}, {4, 0, 1}}}) {
        flColor3f(1, 1, 1);
        flTexCoord2f(s, 0);
        Vtx(x, y);
    }
    flEnd();
    // Columns 0-1 sample texel 0 (red 1, added like any colour: 1 + 0), 2-3 texel 1.
    EXPECT_EQ(At(0, 0), Rgb5(1, 1, 1));
    EXPECT_EQ(At(2, 0), Rgb5(1 + 16, 1 + 16, 1 + 16));
}

TEST_F(Raster, FogLevelThirtyOneGivesFogColour)
{
    fluPerspective(45, 800.0f / 600.0f, -10, -1000);
    flEnable(GL_FOG);
    flDisable(GL_TEXTURE_2D);
    float fog[3] = {1.0f, 0.0f, 1.0f};
    flFogfv(0, fog);
    flFogf(GL_FOG_START, 10);
    flFogf(GL_FOG_DENSITY, 1.0f); // density 255 per z' unit: saturates at once
    flBegin(GL_TRIANGLES);
    for (auto [x, y] : std::array<std::pair<float, float>, 3>{{{-50, 50}, {-50, -50}, {50, 50}}}) {
        flColor3f(0, 1, 0);
        flVertex3f(x, y, -200);
    }
    flEnd();
    EXPECT_EQ(At(390, 300), Rgb5(31, 0, 31));
}

TEST_F(Raster, ModelPathFastTriangleKeepsLongSpansConstant)
{
    fluPerspective(45, 800.0f / 600.0f, -10, -1000);
    std::vector<std::uint8_t> texels{252, 0, 0, 0, 0, 252}; // red | blue
    flTexImage2D(GL_TEXTURE_2D, 5, 3, 2, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    flBindTexture(GL_TEXTURE_2D, 5);
    // Three points at z = -100: x = 7.24 * X + 400.
    float xyz[] = {-50, 30, -100, -50, -30, -100, 50, 30, -100};
    float rgb[] = {1, 1, 1};
    flVertexPointerEx(xyz, 3);
    flColorPointer(rgb, 1);
    FLTriangleVertex tri{};
    // Corners are taken 2, 1, 0; list them so that the screen winding is kept.
    tri.corner[2] = {0, 0, 0.0f, 0.0f};
    tri.corner[1] = {1, 0, 0.0f, 0.0f};
    tri.corner[0] = {2, 0, 0.99f, 0.0f};
    flDrawSMDElements(GL_TRIANGLES, &tri);
    // The top row spans 724 pixels: 255 / count = 0, so u does not move along it.
    const int y = 300 - static_cast<int>(7.24 * 30) + 1;
    int red = 0, blue = 0;
    for (int x = 0; x < 800; ++x) {
        red += At(x, y) == Rgb5(31, 0, 0);
        blue += At(x, y) == Rgb5(0, 0, 31);
    }
    EXPECT_GT(red, 300);
    EXPECT_EQ(blue, 0);
}

TEST_F(Raster, ModelPathSkipsOutOfRangeVerticesAndBadIndices)
{
    fluPerspective(45, 800.0f / 600.0f, -10, -1000);
    flDisable(GL_TEXTURE_2D);
    float xyz[] = {-5, 3, -1, -5, -3, -100, 5, 3, -100}; // first vertex nearer than near
    float rgb[] = {1, 1, 1};
    flVertexPointerEx(xyz, 3);
    flColorPointer(rgb, 1);
    FLTriangleVertex tri{};
    tri.corner[0] = {0, 0, 0, 0};
    tri.corner[1] = {1, 0, 0, 0};
    tri.corner[2] = {2, 0, 0, 0};
    flDrawSMDElements(GL_TRIANGLES, &tri);
    EXPECT_TRUE(Changed().empty());
    float ok[] = {-5, 3, -100, -5, -3, -100, 5, 3, -100};
    flVertexPointerEx(ok, 3);
    tri.corner[0].vertex = 7; // beyond the array given
    flDrawSMDElements(GL_TRIANGLES, &tri);
    tri.corner[0].vertex = 0;
    tri.corner[1].colour = -1;
    flDrawSMDElements(GL_TRIANGLES, &tri);
    EXPECT_TRUE(Changed().empty());
}

// Meshes lying wholly beyond one side of the viewport are turned away as a whole; that
// must be exactly the triangles that draw nothing. Each mesh is drawn once from its own
// array and once triangle by triangle from arrays that also hold a vertex in view (so
// nothing is turned away as a whole): the frames must be the same.
TEST_F(Raster, ModelPathTurnsAwayWholeMeshesOnlyWhereNothingIsDrawn)
{
    fluPerspective(45, 800.0f / 600.0f, -10, -1000);
    std::vector<std::uint8_t> texels(8 * 8 * 3);
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint8_t>((i * 37) & 0xFC);
    Texture(5, 8, 8, texels);
    // At z = -100 the screen is x = 400 + 7.24 X, y = 300 - 7.24 Y: it ends at |X| = 55, |Y| = 41;
    // nearer, sooner.
    struct Case {
        const char* name;
        float x0, x1, y0, y1; // where the mesh's vertices lie
        int projectedWidth;   // the viewport's width while the array is given
        bool draws;
    };
    const Case cases[] = {
        {"left of the screen", -90, -57, -60, 60, 800, false},
        {"right of the screen", 57, 90, -60, 60, 800, false},
        {"above the screen", -80, 80, 43, 70, 800, false},
        {"below the screen", -80, 80, -70, -43, 800, false},
        {"left and right of it", -120, 120, -10, 10, 800, true},
        {"left of it and above it", -120, -30, 20, 120, 800, true},
        {"right of a viewport that then widens", 30, 60, -30, 30, 400, true},
    };
    std::mt19937 rng(11);
    auto within = [&rng](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng() % 1001) / 1000.0f; };
    for (const Case& c : cases) {
        std::vector<float> xyz;
        for (int i = 0; i < 12; ++i) xyz.insert(xyz.end(), {within(c.x0, c.x1), within(c.y0, c.y1), within(-100, -92)});
        const float grey[3] = {1, 1, 1};
        std::vector<FLTriangleVertex> tris(30);
        for (FLTriangleVertex& t : tris) {
            for (auto& k : t.corner) k = {static_cast<std::int32_t>(rng() % 12), 0, within(0, 1), within(0, 1)};
        }
        auto draw = [&](bool alone) {
            Fill(0);
            std::fill_n(Depth(), 800 * 600, std::uint16_t{0});
            for (const FLTriangleVertex& t : tris) {
                FLTriangleVertex one = t;
                // Its own corners and, beside them, one vertex in the middle of the view.
                std::vector<float> own{0, 0, -100};
                for (int k = 0; k < 3; ++k) {
                    const int i = t.corner[k].vertex;
                    own.insert(own.end(), {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]});
                    one.corner[k].vertex = k + 1;
                }
                flViewport(0, 0, c.projectedWidth, 600);
                if (alone) {
                    flVertexPointerEx(own.data(), 4);
                } else if (&t == &tris.front()) {
                    flVertexPointerEx(xyz.data(), 12);
                }
                flColorPointer(const_cast<float*>(grey), 1);
                flViewport(0, 0, 800, 600);
                flDrawSMDElements(GL_TRIANGLES, alone ? &one : const_cast<FLTriangleVertex*>(&t));
            }
            return std::make_pair(std::vector<std::uint16_t>(Pixels(), Pixels() + 800 * 600),
                                  std::vector<std::uint16_t>(Depth(), Depth() + 800 * 600));
        };
        const auto want = draw(true);
        const auto got = draw(false);
        EXPECT_EQ(std::count(want.first.begin(), want.first.end(), 0) < 800 * 600, c.draws) << c.name;
        EXPECT_TRUE(got.first == want.first) << c.name;
        EXPECT_TRUE(got.second == want.second) << c.name;
    }
}

// A box that every vertex of an array lies in tells whether the array would draw nothing:
// wholly outside the depth range, or inside it and beyond one side of the viewport. Where
// the answer is yes, arrays of vertices anywhere in the box must indeed draw nothing, and
// so must elements sent after the answer without new arrays.
TEST_F(Raster, ArraysOutOfViewAreToldFromTheirBox)
{
    fluPerspective(45, 800.0f / 600.0f, -10, -1000);
    flDisable(GL_TEXTURE_2D);
    // At z = -100 the screen is x = 400 + 7.24 X, y = 300 - 7.24 Y: it ends at |X| = 55, |Y| = 41.
    struct Case {
        const char* name;
        float lo[3], hi[3];
        bool out;
    };
    const Case cases[] = {
        {"left of the screen", {-90, -60, -100}, {-57, 60, -92}, true},
        {"right of the screen", {57, -60, -100}, {90, 60, -92}, true},
        {"above the screen", {-80, 43, -100}, {80, 70, -92}, true},
        {"below the screen", {-80, -70, -100}, {80, -43, -92}, true},
        {"behind the eye", {-80, -70, 5}, {80, 70, 50}, true},
        {"beyond the far plane", {-80, -70, -3000}, {80, 70, -1001}, true},
        {"past the coordinate limits, behind the eye", {-9000, -9000, 100}, {9000, 9000, 50000}, true},
        {"on the screen's left edge", {-90, -60, -100}, {-54, 60, -92}, false},
        {"left and right of it", {-120, -10, -100}, {120, 10, -92}, false},
        {"across the near plane", {-90, -60, -20}, {-57, 60, -5}, false},
        {"across the far plane", {-9000, -60, -1100}, {-8000, 60, -900}, false},
        {"turned inside out", {-57, -60, -92}, {-90, 60, -100}, false},
    };
    std::mt19937 rng(5);
    auto within = [&rng](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng() % 1001) / 1000.0f; };
    const float grey[3] = {1, 1, 1};
    for (const Case& c : cases) {
        EXPECT_EQ(flArrayOutOfView(c.lo, c.hi, GL_TRIANGLES, true), c.out) << c.name;
        RecordedFrame frame;
        RecordTriangles(&frame); // a recording takes every array
        EXPECT_FALSE(flArrayOutOfView(c.lo, c.hi, GL_TRIANGLES, true)) << c.name;
        RecordTriangles(nullptr);
        if (!c.out) continue;
        std::vector<float> xyz;
        for (int i = 0; i < 12; ++i) {
            xyz.insert(xyz.end(), {within(c.lo[0], c.hi[0]), within(c.lo[1], c.hi[1]), within(c.lo[2], c.hi[2])});
        }
        std::vector<FLTriangleVertex> tris(30);
        for (FLTriangleVertex& t : tris) {
            for (auto& k : t.corner) k = {static_cast<std::int32_t>(rng() % 12), 0, 0, 0};
        }
        flVertexPointerEx(xyz.data(), 12);
        flColorPointer(const_cast<float*>(grey), 1);
        for (FLTriangleVertex& t : tris) flDrawSMDElements(GL_TRIANGLES, &t);
        EXPECT_TRUE(Changed().empty()) << c.name;
        // After the answer, an element over indices the arrays held before draws nothing.
        float inView[] = {-5, 3, -100, -5, -3, -100, 5, 3, -100};
        flVertexPointerEx(inView, 3);
        flColorPointer(const_cast<float*>(grey), 1);
        FLTriangleVertex tri{};
        tri.corner[0] = {2, 0, 0, 0}, tri.corner[1] = {1, 0, 0, 0}, tri.corner[2] = {0, 0, 0, 0};
        flDrawSMDElements(GL_TRIANGLES, &tri);
        ASSERT_FALSE(Changed().empty()) << c.name; // drawn from the arrays themselves
        Fill(0);
        std::fill_n(Depth(), 800 * 600, std::uint16_t{0});
        ASSERT_TRUE(flArrayOutOfView(c.lo, c.hi, GL_TRIANGLES, true)) << c.name;
        flDrawSMDElements(GL_TRIANGLES, &tri);
        EXPECT_TRUE(Changed().empty()) << c.name;
    }
}

// Elements sent as one array draw what they draw one by one with nothing left out before
// the raster, whatever depth the cells already hold: nearer than all the array reaches
// (it is then left out whole), nearer but for one cell the array draws (its box's
// extremes among them), or level with the array's own nearest cells; with the alpha
// modes that draw where the test fails, near enough for the depth to wrap, textured and
// not.
TEST_F(Raster, ArraysBehindNearerDepthDrawWhatTheirElementsDraw)
{
    fluPerspective(45, 800.0f / 600.0f, -10, -1000);
    std::mt19937 rng(11);
    auto unit = [&rng] { return static_cast<float>(rng() % 10001) / 10000.0f; };
    std::vector<std::uint8_t> texels(16 * 3);
    for (std::uint8_t& t : texels) t = static_cast<std::uint8_t>(rng());
    Texture(3, 4, 4, texels);
    static constexpr int kVertices = 12, kElements = 40;
    int compared = 0;
    for (int trial = 0; trial < 36; ++trial) {
        (trial % 2 == 0 ? flEnable : flDisable)(GL_TEXTURE_2D);
        flAlphaProcess(std::array{0, 0, 1, 3, 4, 0}[static_cast<std::size_t>(trial / 2 % 6)]);
        const float z = trial % 8 == 7 ? -12 - 20 * unit() : -40 - 300 * unit();
        const float cx = z * (0.6f * unit() - 0.3f), cy = z * (0.4f * unit() - 0.2f),
                    size = -z * (0.02f + 0.2f * unit());
        std::vector<float> xyz, rgb;
        for (int i = 0; i < kVertices; ++i) {
            xyz.insert(xyz.end(), {cx + size * (2 * unit() - 1), cy + size * (2 * unit() - 1), z - size * unit()});
            const float g = unit();
            rgb.insert(rgb.end(), {g, g, g});
        }
        // Some elements name a vertex or a colour past the counts: they are left out.
        std::vector<FLTriangleVertex> tris(kElements);
        for (FLTriangleVertex& t : tris) {
            for (auto& c : t.corner) {
                c = {static_cast<std::int32_t>(rng() % (kVertices + 1)),
                     static_cast<std::int32_t>(rng() % (kVertices + 1)), unit(), unit()};
            }
        }
        auto oneByOne = [&] {
            flVertexPointerEx(xyz.data(), kVertices);
            flColorPointer(rgb.data(), kVertices);
            for (FLTriangleVertex& t : tris) {
                if (std::all_of(std::begin(t.corner), std::end(t.corner),
                                [](const auto& c) { return c.vertex < kVertices && c.colour < kVertices; }))
                    flDrawSMDElements(GL_TRIANGLES, &t);
            }
        };
        auto whole = [&] {
            flVertexPointerEx(xyz.data(), kVertices);
            flColorPointer(rgb.data(), kVertices);
            flDrawSMDElementArray(GL_TRIANGLES, tris.data(), kElements, kVertices, kVertices);
        };
        // The cells the array draws onto cleared buffers, and the nearest depth it leaves.
        Fill(0);
        std::fill_n(Depth(), 800 * 600, std::uint16_t{0});
        oneByOne();
        std::vector<int> drawn;
        std::uint16_t nearest = 0;
        for (int i = 0; i < 800 * 600; ++i) {
            if (Depth()[i] != 0) drawn.push_back(i), nearest = std::max(nearest, Depth()[i]);
        }
        if (drawn.empty()) continue;
        auto byX = [](int a, int b) { return a % 800 < b % 800; };
        const int left = *std::min_element(drawn.begin(), drawn.end(), byX),
                  right = *std::max_element(drawn.begin(), drawn.end(), byX);
        const int holes[] = {-1, drawn[rng() % drawn.size()], drawn.front(), drawn.back(), left, right};
        // Nothing is drawn outside the cells drawn here: only their rows' columns are compared.
        const int x0 = left % 800, x1 = right % 800, y0 = drawn.front() / 800, y1 = drawn.back() / 800;
        for (const int step : {-1, 0, 1, 2, 8, 0x10000}) {
            const auto wall = static_cast<std::uint16_t>(std::clamp(nearest + step, 0, 0xFFFF));
            Fill(Rgb5(3, 5, 7));
            std::fill_n(Depth(), 800 * 600, wall);
            for (const int hole : holes) {
                auto draw = [&](auto how) {
                    if (hole >= 0) Depth()[hole] = 0;
                    how();
                    std::vector<std::uint16_t> cells;
                    for (int y = y0; y <= y1; ++y) {
                        std::uint16_t* colour = Pixels() + y * 800 + x0;
                        std::uint16_t* depth = Depth() + y * 800 + x0;
                        cells.insert(cells.end(), colour, colour + (x1 - x0 + 1));
                        cells.insert(cells.end(), depth, depth + (x1 - x0 + 1));
                        std::fill(colour, colour + (x1 - x0 + 1), Rgb5(3, 5, 7));
                        std::fill(depth, depth + (x1 - x0 + 1), wall);
                    }
                    return cells;
                };
                SetHiddenTrianglesLeft(false);
                const auto expected = draw(oneByOne);
                SetHiddenTrianglesLeft(true);
                ASSERT_TRUE(draw(whole) == expected) << "trial " << trial << ", wall " << wall << ", hole " << hole;
                ++compared;
            }
        }
    }
    flAlphaProcess(0);
    EXPECT_GT(compared, 500); // most trials put triangles on the screen
}

// Triangles are left out before the raster only where they would draw nothing, however
// the depth they meet came to be. A near wall hides a face behind it; then something
// lowers the wall's depths (a clear, a copy between the buffers, a write through the
// handed-out buffer, the raster moved to the other buffer) or the face is drawn in a mode
// that blends where the test fails, and the same face, drawn again, must show as it does
// with nothing left out.
TEST_F(Raster, HiddenTrianglesAreLeftOnlyWhereNothingWouldBeDrawn)
{
    // The raster takes its target at the viewport.
    static constexpr auto target = [](bool back) {
        (back ? flRenderBack : flRenderPrimary)();
        flViewport(0, 0, 800, 600);
    };
    struct Case {
        const char* name;
        bool inBack; // the wall drawn in the back buffer
        void (*lower)();
        bool showsInBack; // where the face is drawn again
    };
    const Case cases[] = {
        {"cleared", false, [] { flClear(GL_DEPTH_BUFFER_BIT); }, false},
        {"the back copied to the primary", false, [] { flCopyBackToPrimary(); }, false},
        {"the primary copied to the back", true,
         [] {
             target(false);
             flCopyPrimaryToBack();
             target(true);
         },
         true},
        {"written through the buffer handed out", false,
         [] {
             auto* depth = reinterpret_cast<std::uint16_t*>(flGetCurrentZBuffer());
             std::fill_n(depth, 800 * 600, std::uint16_t{0});
         },
         false},
        {"the raster on the other buffer", false, [] { target(true); }, true},
        // Not a fall of depths: textured faces blended everywhere, whatever the test says.
        {"blended everywhere", false,
         [] {
             flEnable(GL_TEXTURE_2D);
             flBindTexture(GL_TEXTURE_2D, 3);
             flAlphaProcess(4);
         },
         false},
    };
    fluPerspective(45, 800.0f / 600.0f, -10, -1000);
    flDisable(GL_TEXTURE_2D);
    auto face = [](float z, float size, float grey) {
        const FLGridPoint points[4] = {
            {grey, -size, -size, z}, {grey, size, -size, z}, {grey, size, size, z}, {grey, -size, size, z}};
        FLGridPointDone done[4];
        flConvertGridPoints(points, 4, done);
        for (const auto& tri : {std::array{0, 1, 2}, std::array{0, 2, 3}}) {
            FLModelCorner corners[3];
            for (int k = 0; k < 3; ++k) corners[k] = {0, 0, grey, grey, grey, &done[tri[static_cast<std::size_t>(k)]]};
            flDrawModelTriangle(corners, false, false);
        }
    };
    for (const Case& c : cases) {
        std::vector<std::uint16_t> result[2];
        for (const bool leave : {false, true}) {
            rtest::ResetRenderer();
            fluPerspective(45, 800.0f / 600.0f, -10, -1000);
            Texture(3, 2, 2, std::vector<std::uint8_t>(12, 200));
            flDisable(GL_TEXTURE_2D);
            SetHiddenTrianglesLeft(leave);
            target(c.inBack);
            face(-50, 20, 0.9f);  // the wall, 290 cells wide
            face(-200, 10, 0.4f); // behind it: hidden
            c.lower();
            face(-200, 10, 0.4f); // shows where the wall's depths are gone
            target(false);
            flAlphaProcess(0);
            SetHiddenTrianglesLeft(true);
            result[leave].assign(Pixels(), Pixels() + 800 * 600);
            result[leave].insert(result[leave].end(), BackColour(), BackColour() + 800 * 600);
        }
        EXPECT_TRUE(result[true] == result[false]) << c.name;
        const std::size_t at = c.showsInBack ? 800 * 600 : 0;
        EXPECT_NE(result[false][at + 300 * 800 + 400], result[false][at + 300 * 800 + 270])
            << c.name; // the face on the wall
    }
}

TEST_F(Raster, ScissorNeverLeavesTheTarget)
{
    flDisable(GL_TEXTURE_2D);
    flEnable(GL_SCISSOR_TEST);
    flScissor(-100, -100, 5000, 5000);
    int l = 0, t = 0, r = 0, b = 0;
    RasterClip(l, t, r, b);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(r, 799);
    EXPECT_EQ(b, 599);
    flScissor(15, 0, 100, 100);
    Tri({{{10, 10}, {10, 20}, {20, 10}}});
    for (auto [x, y] : Set()) {
        EXPECT_GE(x, 15);
    }
}

// An untextured triangle walks its three edges row by row; the same outline with its
// first corner repeated (a fourth, flat edge) goes through the general polygon set-up.
// Both must leave the same colour and depth everywhere: both windings, flat tops and
// bottoms, slivers, corners on one row, edges taller than the reciprocal table and far
// above the screen, shapes past the screen's and the scissor's edges, added colours,
// and fog changing along the spans.
class UntexturedTriangles : public rtest::RendererTest {
protected:
    struct Corner {
        float x, y, z, r, g, b;
    };
    struct Shape {
        std::array<Corner, 3> c;
        bool blend;
    };
    struct Frame {
        std::vector<std::uint16_t> colour, depth;
    };

    static Frame Draw(const std::vector<Shape>& shapes, bool perspective, bool asOutline)
    {
        std::fill_n(Pixels(), 800 * 600, rtest::Rgb5(3, 9, 27));
        std::fill_n(Depth(), 800 * 600, std::uint16_t{0});
        if (perspective) {
            fluPerspective(45, 800.0f / 600.0f, -10, -1000);
            flEnable(GL_FOG);
            flFogf(GL_FOG_START, 30.0f);
            flFogf(GL_FOG_DENSITY, 0.02f);
        } else {
            flOrtho(-400, 400, 300, -300, -1000, -2000); // (sx - 400, 300 - sy) lands on (sx, sy)
            flDisable(GL_FOG);
        }
        for (const Shape& shape : shapes) {
            (shape.blend ? flEnable : flDisable)(GL_BLEND);
            flBegin(asOutline ? GL_QUADS : GL_TRIANGLES);
            for (int k = 0; k < (asOutline ? 4 : 3); ++k) {
                const Corner& c = shape.c[static_cast<std::size_t>(k % 3)];
                flColor3f(c.r, c.g, c.b);
                if (perspective) {
                    flVertex3f(c.x, c.y, c.z);
                } else {
                    flVertex3f(c.x - 400, 300 - c.y, c.z);
                }
            }
            flEnd();
        }
        flDisable(GL_BLEND);
        return Frame{std::vector<std::uint16_t>(Pixels(), Pixels() + 800 * 600),
                     std::vector<std::uint16_t>(Depth(), Depth() + 800 * 600)};
    }

    static void ExpectSame(const std::vector<Shape>& shapes, bool perspective, const char* what)
    {
        const Frame want = Draw(shapes, perspective, true);
        const Frame got = Draw(shapes, perspective, false);
        int drawn = 0;
        for (int i = 0; i < 800 * 600; ++i) {
            drawn += want.colour[i] != rtest::Rgb5(3, 9, 27);
            ASSERT_EQ(got.colour[i], want.colour[i]) << what << ": colour at (" << i % 800 << ", " << i / 800 << ")";
            ASSERT_EQ(got.depth[i], want.depth[i]) << what << ": depth at (" << i % 800 << ", " << i / 800 << ")";
        }
        EXPECT_GT(drawn, 20000) << what; // the shapes cover a good part of the screen
    }
};

TEST_F(UntexturedTriangles, DrawWhatTheirOutlineDraws)
{
    flDisable(GL_TEXTURE_2D);
    flDisable(GL_CULL_FACE); // both windings reach the rasteriser
    auto tri = [](std::array<std::pair<float, float>, 3> p, float z = -1500, bool blend = false, float blue = 0.5f) {
        Shape s{};
        for (std::size_t k = 0; k < 3; ++k) {
            s.c[k] = Corner{p[k].first,
                            p[k].second,
                            z - 150.0f * static_cast<float>(k),
                            0.2f + 0.3f * static_cast<float>(k),
                            0.9f - 0.4f * static_cast<float>(k),
                            blue};
        }
        s.blend = blend;
        return s;
    };
    std::vector<Shape> fixed = {
        tri({{{10, 10}, {10, 20}, {20, 10}}}),                    // flat top
        tri({{{40, 10}, {30, 30}, {50, 30}}}),                    // flat bottom
        tri({{{60, 10}, {90, 12}, {70, 60}}}),                    // middle corner on the right
        tri({{{100, 10}, {120, 60}, {130, 20}}}),                 // ... and its other winding
        tri({{{140, 10}, {141, 90}, {142, 50}}}),                 // a sliver
        tri({{{150, 30}, {180, 30}, {210, 30}}}),                 // all corners on one row
        tri({{{220, 5}, {221, 6}, {219, 7}}}),                    // a few cells
        tri({{{300, -4000}, {250, 590}, {380, 300}}}),            // an edge over a thousand rows, starting far above
        tri({{{-300, 100}, {400, 80}, {420, 900}}}),              // past the left and the bottom
        tri({{{700, 200}, {1500, 250}, {760, 400}}}),             // past the right
        tri({{{500, 100}, {600, 100}, {550, 200}}}, -1400, true), // colour added onto what lies behind
        tri({{{200, 300}, {260, 500}, {330, 350}}}, -1450, true),
        tri({{{400, 400}, {402, 440}, {440, 420}}}), // again in another colour at the same depths: it wins
        tri({{{400, 400}, {402, 440}, {440, 420}}}, -1500, false, 1.0f),
    };
    ExpectSame(fixed, false, "fixed shapes");

    flEnable(GL_SCISSOR_TEST);
    flScissor(57, 33, 600, 400);
    ExpectSame(fixed, false, "fixed shapes in a scissor");
    flDisable(GL_SCISSOR_TEST);
    flViewport(0, 0, 800, 600);

    std::mt19937 rng(49);
    auto unit = [&rng] { return static_cast<float>(rng() % 10001) / 10000.0f; };
    std::vector<Shape> flat, deep;
    for (int n = 0; n < 300; ++n) {
        Shape s{};
        const float cx = -100 + 1000 * unit(), cy = -100 + 800 * unit(),
                    size = n % 5 == 0 ? 400 * unit() : 3 + 40 * unit();
        for (Corner& c : s.c) {
            c = Corner{
                cx + size * (unit() - 0.5f), cy + size * (unit() - 0.5f), -1100 - 800 * unit(), unit(), unit(), unit()};
        }
        s.blend = rng() % 8 == 0;
        flat.push_back(s);
        for (Corner& c : s.c) {
            c.x = (c.x - 400) / 4, c.y = (300 - c.y) / 4, c.z = -20 - 300 * unit();
        }
        deep.push_back(s);
    }
    ExpectSame(flat, false, "random shapes");
    ExpectSame(deep, true, "random shapes in perspective and fog");
}

// Faces whose colours keep one level of the lighting table at every corner (one colour,
// or corners a little apart inside a level) are drawn by their fog alone: they must
// leave what their outline leaves, fogged and not, clipped, with the colour effect's
// remap and without; and corners a level apart keep the ramp.
TEST_F(UntexturedTriangles, FlatFacesDrawWhatTheirOutlineDraws)
{
    flDisable(GL_TEXTURE_2D);
    flDisable(GL_CULL_FACE);
    // The colour value `offset` into table level `level`.
    auto level = [](int l, int offset) { return static_cast<float>(256 * l + offset) / 32640.0f; };
    struct Case {
        const char* what;
        int red, green, blue; // levels
        int spread;           // how far apart the corners' values lie
        int offset;
    };
    const Case cases[] = {
        {"one colour", 40, 90, 12, 0, 8},
        {"corners inside one level", 63, 17, 101, 100, 8},
        {"corners at the ends of the top level", 127, 127, 0, 127, 0},
        {"corners at the ends of the bottom level", 0, 5, 0, 255, 0},
        {"corners a level apart", 31, 60, 90, 200, 200},
    };
    std::mt19937 rng(57);
    auto unit = [&rng] { return static_cast<float>(rng() % 10001) / 10000.0f; };
    for (const Case& c : cases) {
        std::vector<Shape> flat, deep;
        for (int n = 0; n < 250; ++n) {
            Shape s{};
            const float cx = -100 + 1000 * unit(), cy = -100 + 800 * unit(),
                        size = n % 4 == 0 ? 500 * unit() : 3 + 40 * unit();
            for (int k = 0; k < 3; ++k) {
                const int at = c.offset + c.spread * k / 2;
                s.c[static_cast<std::size_t>(k)] = Corner{cx + size * (unit() - 0.5f),
                                                          cy + size * (unit() - 0.5f),
                                                          -1100 - 800 * unit(),
                                                          level(c.red, at),
                                                          level(c.green, c.offset + c.spread - (at - c.offset)),
                                                          level(c.blue, c.offset)};
            }
            flat.push_back(s);
            for (Corner& corner : s.c) {
                corner.x = (corner.x - 400) / 4, corner.y = (300 - corner.y) / 4, corner.z = -20 - 300 * unit();
            }
            deep.push_back(s);
        }
        const std::string what = c.what;
        ExpectSame(flat, false, (what + ", unfogged").c_str());
        ExpectSame(deep, true, (what + ", in perspective and fog").c_str()); // fog ramps across many faces
        flEnable(GL_SCISSOR_TEST);
        flScissor(57, 33, 700, 540);
        ExpectSame(flat, false, (what + ", in a scissor").c_str());
        flDisable(GL_SCISSOR_TEST);
        flViewport(0, 0, 800, 600);
        flSetSaturation(0, 6, 3, 9, 12); // the remap is no longer the identity
        ExpectSame(deep, true, (what + ", remapped").c_str());
        flSetSaturation(0, 0, 0, 0, 0);
    }
}

// The Gouraud set-up divides its edge steps by heights in doubles and its span steps by
// widths with reciprocals, and vertices divide by their depth in doubles: each quotient
// must be the integer division's (towards zero) where rounding could land on the next
// integer: one short of a multiple, signs, the widest differences each takes, widths on
// both sides of the reciprocal table, and at random; and so must an edge's step per row.
TEST(SetUpQuotients, AreTheIntegerDivision)
{
    struct Case {
        std::int64_t d;
        int n;
    };
    constexpr std::int64_t kSpanLimit = (std::int64_t{1} << 33) - 1, kEdgeLimit = (std::int64_t{1} << 53) - 1;
    const std::vector<Case> fixed = {
        {0, 1},
        {7, 1},
        {-7, 1},
        {7, 8},
        {-7, 8},
        {8, 8},
        {-8, 8},
        {9, 8},
        {-9, 8},
        {kSpanLimit, 1},
        {-kSpanLimit, 1},
        {kSpanLimit, 3},
        {-kSpanLimit, 1023},
        {kSpanLimit, 1023},
        {kSpanLimit, 1024},
        {kSpanLimit - 1, 1021},
        {4294967295LL, 3},
        {-4294967295LL, 3},
        {799LL * 5374839 - 1, 799},
        {-(799LL * 5374839 - 1), 799},
        {1023LL * 8396807 - 1, 1023},
        {-(1023LL * 8396807 - 1), 1023},
        {65535LL * 65537 - 1, 65535},
        {-(65535LL * 65537) + 1, 65535},
    };
    const std::vector<Case> edgeOnly = {
        {(std::int64_t{1} << 40) - 1, 8388607},
        {-(std::int64_t{1} << 40) + 1, 8388607},
        {(std::int64_t{1} << 40) - 1, 3},
        {kEdgeLimit, 2},
        {-kEdgeLimit, 2},
        {(std::int64_t{1} << 52) + 1, 2097151},
        // Depth and divided texture coordinates: 2^42 and texture coordinates times 4096
        // over z' up to its largest value; projected positions over z'.
        {std::int64_t{1} << 42, 1},
        {std::int64_t{1} << 42, 20480000},
        {std::int64_t{1} << 42, 2147483647},
        {-(std::int64_t{1} << 43), 5121},
        {(std::int64_t{1} << 43) - 4096, 2147483647},
        {3072000LL * 1000000 - 1, 3072000},
    };
    std::mt19937_64 rng(49);
    std::vector<Case> spans = fixed, edges = fixed;
    edges.insert(edges.end(), edgeOnly.begin(), edgeOnly.end());
    for (int k = 0; k < 40000; ++k) {
        const bool edge = k % 2 == 1;
        const int n = 1 + static_cast<int>(rng() % (edge ? 8388607 : (k % 4 ? 1100 : 70000)));
        std::int64_t d = static_cast<std::int64_t>(rng() >> (edge ? 11 + rng() % 40 : 31 + rng() % 30));
        if (k % 3 == 0) {
            d = d / n * n - 1; // one short of a multiple: the quotient is just below an integer
        }
        (edge ? edges : spans).push_back({rng() % 2 ? d : -d, n});
    }
    for (const Case& c : edges) {
        ASSERT_EQ(EdgeQuotient(c.d, c.n), c.d / c.n) << "edge: " << c.d << " / " << c.n;
    }
    for (const Case& c : spans) {
        ASSERT_EQ(SpanQuotient(c.d, c.n), c.d / c.n) << "span: " << c.d << " / " << c.n;
    }
    // Edge steps: heights of whole rows (what the projection makes) on both sides of the
    // reciprocal table, and heights with parts of rows, over the widest differences.
    struct Step {
        std::int32_t lower, upper, height;
    };
    std::vector<Step> steps = {
        {INT32_MAX, INT32_MIN, 256},
        {INT32_MIN, INT32_MAX, 256},
        {INT32_MAX, INT32_MIN, 1023 * 256},
        {INT32_MIN, INT32_MAX, 1024 * 256},
        {INT32_MAX, INT32_MIN, 1025 * 256},
        {INT32_MIN, INT32_MAX, 65535 * 256},
        {-1, 0, 3 * 256},
        {1, 0, 3 * 256},
        {1, 0, 257},
        {2147483646, -1, 511},
        {-1000, 1000, 16777215},
        {5, 5, 7},
    };
    for (int k = 0; k < 40000; ++k) {
        const int rows = 1 + static_cast<int>(rng() % (k % 4 ? 1100 : 65536));
        const std::int32_t height = k % 5 == 0 ? static_cast<std::int32_t>(1 + rng() % 16777215) : rows * 256;
        auto value = [&rng] { return static_cast<std::int32_t>(static_cast<std::uint32_t>(rng())) >> (rng() % 32); };
        std::int32_t lower = value(), upper = value();
        if (k % 3 == 0 && height % 256 == 0) {
            // one short of a multiple of the rows: the quotient is just below an integer
            lower = static_cast<std::int32_t>(upper + (static_cast<std::int64_t>(lower) - upper) / rows * rows - 1);
        }
        steps.push_back({lower, upper, height});
    }
    for (const Step& c : steps) {
        const std::int64_t want = (static_cast<std::int64_t>(c.lower) - c.upper) * 256 / c.height;
        ASSERT_EQ(EdgeStep(c.lower, c.upper, c.height), static_cast<std::int32_t>(static_cast<std::uint32_t>(want)))
            << "edge step: (" << c.lower << " - " << c.upper << ") * 256 / " << c.height;
    }
}

// The textured set-up's conversions at the ends of the 32-bit range, where the
// instruction's own answer for NaN and values past it is INT32_MIN: only -2^31 itself
// may keep it.
TEST(SetUpConversions, SaturateAtTheRangeAndRoundAsAsked)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float f;
        std::int32_t want;
    } rounds[] = {
        {0.5f, 0},
        {1.5f, 2},
        {-2.5f, -2},
        {-0.49f, 0},
        {123456.7f, 123457},
        {2147483520.0f, 2147483520},
        {2147483648.0f, INT32_MAX},
        {4.0e9f, INT32_MAX},
        {-2147483520.0f, -2147483520},
        {-2147483648.0f, INT32_MIN},
        {-4.0e9f, INT32_MIN},
        {inf, INT32_MAX},
        {-inf, INT32_MIN},
        {nan, 0},
    };
    for (const auto& c : rounds) {
        EXPECT_EQ(SetUpRound(c.f), c.want) << c.f;
    }
    const struct {
        double d;
        std::int32_t want;
    } truncations[] = {
        {0.99, 0},
        {-0.99, 0},
        {-7.9, -7},
        {2147483647.9, INT32_MAX},
        {2147483648.0, INT32_MAX},
        {1e300, INT32_MAX},
        {-2147483647.9, -2147483647},
        {-2147483648.0, INT32_MIN},
        {-2147483648.5, INT32_MIN},
        {-1e300, INT32_MIN},
        {static_cast<double>(inf), INT32_MAX},
        {static_cast<double>(nan), 0},
    };
    for (const auto& c : truncations) {
        EXPECT_EQ(SetUpTruncate(c.d), c.want) << c.d;
    }
}

} // namespace
