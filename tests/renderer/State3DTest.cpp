// 3D state, projection, immediate-mode records and clipping, and triangles over shared corners.
#include "RendererFixture.h"

#include <array>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using rtest::RendererTest;
using namespace tarvofl::testing;

// Copies the twelve integers the renderer holds for immediate vertex i. The tests below read x, y,
// z at 0 to 2, the texture coordinate u at 3, red, green, blue at 5 to 7 and alpha at 9.
std::array<std::int32_t, 12> Record(int i)
{
    std::array<std::int32_t, 12> r{};
    ImmediateVertex(i, r.data());
    return r;
}

// Positions are clamped first, then scaled by 512, with y and z negated. So x = 7000 becomes 6000
// * 512 = 3072000, y = -7000 becomes +3072000, and z = 50000 becomes -40000 * 512 = -20480000.
// Within range, 1.25 gives 640, 2.5 gives -1280 and z = -100 gives 51200.
TEST_F(RendererTest, VertexIsClampedAndStoredInFixedPoint)
{
    flBegin(GL_TRIANGLES);
    flVertex3f(7000, -7000, 50000);
    flVertex3f(1.25f, 2.5f, -100.0f);
    const auto r0 = Record(0), r1 = Record(1);
    EXPECT_EQ(r0[0], 3072000);
    EXPECT_EQ(r0[1], 3072000);
    EXPECT_EQ(r0[2], -20480000);
    EXPECT_EQ(r1[0], 640);
    EXPECT_EQ(r1[1], -1280);
    EXPECT_EQ(r1[2], 51200);
    flEnd(); // z' behind the eye: clipped away, nothing drawn
    EXPECT_TRUE(Changed().empty());
}

// Red, green and blue are clamped to 0..1 and scaled by 255 * 128, so 1 gives 32640 and 0.5 gives
// 16320. Alpha is scaled by 31 * 32768: 1 gives 0xF8000 and 0.5 gives 507904, while 0 is held at
// one step, 0x8000.
TEST_F(RendererTest, ColourAndAlphaEncoding)
{
    flBegin(GL_TRIANGLES);
    // A colour call writes into the record of the vertex still to come, which is why Record(0) can
    // be read here without a flVertex3f.
    flColor4f(1, 1, 1, 0);
    EXPECT_EQ(Record(0)[9], 0x8000);
    flColor4f(1, 1, 1, 1);
    EXPECT_EQ(Record(0)[9], 0xF8000);
    flColor4f(2.0f, -1.0f, 0.5f, 0.5f);
    const auto r = Record(0);
    EXPECT_EQ(r[5], 32640);
    EXPECT_EQ(r[6], 0);
    EXPECT_EQ(r[7], 16320);
    EXPECT_EQ(r[9], 507904);
    flColor(0.1f, 0.1f, 0.1f); // alpha untouched
    EXPECT_EQ(Record(0)[9], 507904);
    // Unlike flColor just above, the three-component flColor3f also puts alpha back to fully
    // opaque.
    flColor3f(0, 0, 0);
    EXPECT_EQ(Record(0)[9], 0xF8000);
}

// flIsEnabled answers for a limited set of capabilities. For the others it says false, whether
// they are on or unknown, so a false answer does not prove that a capability is off.
TEST_F(RendererTest, CapabilitiesReportTheirSetOnly)
{
    EXPECT_FALSE(flIsEnabled(GL_DEPTH_TEST)); // on, but never reported
    EXPECT_FALSE(flIsEnabled(GL_CLIP_PLANE0));
    EXPECT_TRUE(flIsEnabled(GL_FOG));
    EXPECT_TRUE(flIsEnabled(GL_TEXTURE_2D));
    flEnable(GL_BLEND);
    EXPECT_TRUE(flIsEnabled(GL_BLEND));
    flDisable(GL_BLEND);
    flEnable(12345); // ignored
    EXPECT_FALSE(flIsEnabled(12345));
}

// The ratios passed to flAlphaRatio survive a switch to mode 1; a switch to mode 3 replaces them
// both with one half.
TEST_F(RendererTest, AlphaProcessKeepsRatiosOnlyForModeOne)
{
    flAlphaRatio(0.25f, 0.75f);
    flAlphaProcess(1);
    EXPECT_EQ(SourceRatio(), 0.25f);
    EXPECT_EQ(DestinationRatio(), 0.75f);
    flAlphaProcess(3);
    EXPECT_EQ(SourceRatio(), 0.5f);
    EXPECT_EQ(DestinationRatio(), 0.5f);
}

// For 45 degrees on a screen 600 high the scale is 300 / tan(22.5 degrees) = 724.26, cut to 724;
// the 4:3 aspect gives the same number across. The bounds are the plane distances in 512ths: 10
// becomes 5120 and 1000 becomes 512000.
TEST_F(RendererTest, PerspectiveGivesScalesAndBounds)
{
    EXPECT_EQ(ScaleX(), 724);
    EXPECT_EQ(ScaleY(), 724);
    EXPECT_EQ(NearBound(), 5120);
    EXPECT_EQ(FarBound(), 512000);
    EXPECT_EQ(flGetFovX(), 724);
    // flResize ignores its size: both reset the projection the same way.
    fluPerspective(90, 1, -1, -10);
    flResize(1, 1);
    EXPECT_EQ(ScaleX(), 724);
    // The projection is spoiled a second time so that the next flResize, with another size, has
    // something to undo; otherwise the check after it would pass even if the call did nothing.
    fluPerspective(90, 1, -1, -10);
    flResize(1024, 768);
    EXPECT_EQ(ScaleX(), 724);
}

// Query 0 fills six floats: left, right, top, bottom, near, far. The half height at the near plane
// is 10 * tan(22.5 degrees) = 4.1421, and 4/3 of that gives the half width, 5.5228.
TEST_F(RendererTest, GetReportsFrustumAndFarRule)
{
    float f[6] = {};
    flGet(0, f);
    EXPECT_NEAR(f[0], -5.5228f, 1e-3);
    EXPECT_NEAR(f[1], 5.5228f, 1e-3);
    EXPECT_NEAR(f[2], 4.1421f, 1e-3);
    EXPECT_NEAR(f[3], -4.1421f, 1e-3);
    EXPECT_EQ(f[4], 10.0f);
    EXPECT_EQ(f[5], 1000.0f);
    // With the far clip plane off, the far value reported is 5000 and no longer the 1000 of the
    // projection.
    flDisable(GL_CLIP_PLANE0);
    flGet(0, f);
    EXPECT_EQ(f[5], 5000.0f);
    flPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // This query writes two values, the face and then the mode, so the buffer needs room for both.
    std::uint32_t mode[2] = {};
    flGet(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FRONT_AND_BACK);
    EXPECT_EQ(mode[1], GL_LINE);
}

// A refused point leaves sx and sy as they were, which the -7 values show. An accepted one is
// scale * coordinate / depth plus the screen centre in whole numbers: x = 10 gives 724 * 5120 /
// 51200 = 72, so 472, and y = 20 gives -144, so 156.
TEST_F(RendererTest, ProjectionAndItsReverse)
{
    int sx = -7, sy = -7;
    EXPECT_FALSE(flProjection(0, 0, 0, sx, sy)); // Z = 0 lies outside the range
    EXPECT_EQ(sx, -7);
    EXPECT_FALSE(flProjection(0, 0, -2000, sx, sy)); // beyond far
    ASSERT_TRUE(flProjection(10, 20, -100, sx, sy));
    EXPECT_EQ(sx, 724 * 5120 / 51200 + 400);
    EXPECT_EQ(sy, 724 * -10240 / 51200 + 300);
    // Turning GL_CULL_FACE off lifts the near and far limits of flProjection, so the point at 2000
    // that was refused above is now accepted.
    flDisable(GL_CULL_FACE);
    EXPECT_TRUE(flProjection(0, 0, -2000, sx, sy));
    EXPECT_FALSE(flProjection(0, 0, 0, sx, sy)); // no division by zero
    float x = 0, y = 0, z = 0;
    // A pixel one scale (724) to the right of the centre and one above it lies on the ray where x,
    // y and -z are equal, and the reverse puts the point at a depth of 600 on that ray. Up on the
    // screen is a smaller row but a positive y.
    flReverseProjection(400 + 724, 300 - 724, x, y, z);
    EXPECT_EQ(x, 600.0f);
    EXPECT_EQ(y, 600.0f);
    EXPECT_EQ(z, -600.0f);
}

// Stored depths grow towards the eye, since they come from dividing by the distance. Both checks
// answer true when the buffer holds something nearer than the point, in other words when the point
// is hidden.
TEST_F(RendererTest, DepthChecksAnswerHiddenPoints)
{
    // A point at z = -100 projects to (400, 300); its depth is (2^42 / 51200) >> 12.
    const std::uint16_t d = static_cast<std::uint16_t>(((1LL << 42) / 51200) >> 12);
    // One step nearer than the point's own depth of 20971 is enough to hide it; an equal depth,
    // tried next, does not.
    Depth()[300 * 800 + 400] = static_cast<std::uint16_t>(d + 1);
    EXPECT_TRUE(flZbufferCheck(0, 0, -100));
    Depth()[300 * 800 + 400] = d;
    EXPECT_FALSE(flZbufferCheck(0, 0, -100));
    EXPECT_FALSE(flBackZbufferCheck(0, 0, -100));
    // BackDepth hands out a pointer to const, so the const is cast away to plant the nearest
    // possible depth at this pixel.
    const_cast<unsigned short*>(BackDepth())[300 * 800 + 400] = 0xFFFF;
    EXPECT_TRUE(flBackZbufferCheck(0, 0, -100));
    EXPECT_FALSE(flZbufferCheck(5000, 0, -100)); // off screen
}

// The near distance 10 and the far distance 1000 themselves count as inside, and one unit beyond
// either does not. The last point fails sideways: at a distance of 100 the view reaches about 55
// units from the centre, far less than 1000.
TEST_F(RendererTest, FrustumCullingBoundsAreInclusive)
{
    EXPECT_TRUE(flCullingInFrustum(0, 0, -10));
    EXPECT_TRUE(flCullingInFrustum(0, 0, -1000));
    EXPECT_FALSE(flCullingInFrustum(0, 0, -1001));
    EXPECT_FALSE(flCullingInFrustum(0, 0, -9));
    EXPECT_FALSE(flCullingInFrustum(1000, 0, -100));
}

// Builds a record by hand in the renderer's fixed-point layout: position, then u, with black as
// the colour and a fully opaque alpha at index 9.
std::array<std::int32_t, 12> V(int x, int y, int z, int u = 0) { return {x, y, z, u, 0, 0, 0, 0, 0, 0xF8000, 0, 0}; }

// Cutting one corner off a quad leaves its three other vertices plus the two points where the
// edges cross the near plane, so five come back. Vertex 0 is behind, at 2000 against the bound of
// 5120.
TEST_F(RendererTest, NearClipOfAQuadWithOneVertexBehind)
{
    std::int32_t quad[4][12];
    const std::array<std::int32_t, 12> in[4] = {V(0, 0, 2000, 0), V(100, 0, 10000, 100), V(100, 100, 10000, 200),
                                                V(0, 100, 10000, 300)};
    // ClipPolygon takes plain arrays of twelve integers, so the records are copied out of their
    // std::array form first.
    for (int i = 0; i < 4; ++i) {
        std::memcpy(quad[i], in[i].data(), sizeof quad[i]);
    }
    // A convex polygon gains at most one vertex for each plane that cuts it, so eight places are
    // more than a quad needs.
    std::int32_t out[8][12];
    ASSERT_EQ(ClipPolygon(quad, 4, false, out), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_GE(out[i][2], 5120);
    }
    // Walking from each vertex's predecessor: vertex 3, then where edge 3 -> 0 meets the
    // plane (t = (5120 - 10000) / (2000 - 10000) = 0.61), then where 0 -> 1 does.
    EXPECT_EQ(out[0][2], 10000);
    // The cut on edge 3 to 0 has y = 100 - 0.61 * 100 = 39 and an unchanged x of 0. Its z must be
    // exactly the near bound, because later steps divide by it.
    EXPECT_EQ(out[1][2], 5120);
    EXPECT_EQ(out[1][0], 0);
    EXPECT_EQ(out[1][1], 39);
    EXPECT_EQ(out[2][2], 5120);
    EXPECT_EQ(out[2][0], 39); // t = (5120 - 2000) / (10000 - 2000) = 0.39
    EXPECT_EQ(out[2][1], 0);
    EXPECT_EQ(out[2][3], 39); // u is interpolated like x
    // At 100 all four vertices lie in front of the near bound, so nothing may come back, whether
    // or not the far plane is clipped too.
    for (auto& v : quad) {
        v[2] = 100;
    }
    EXPECT_EQ(ClipPolygon(quad, 4, false, out), 0);
    EXPECT_EQ(ClipPolygon(quad, 4, true, out), 0);
}

// With the third argument true the far bound of 512000 cuts as well. Vertex 1 lies at 600000, so
// its corner is replaced by two crossing points and the triangle becomes a quad.
TEST_F(RendererTest, NearAndFarClipKeepsTheMiddle)
{
    std::int32_t tri[3][12];
    const std::array<std::int32_t, 12> in[3] = {V(0, 0, 100000), V(100, 0, 600000), V(0, 100, 100000)};
    for (int i = 0; i < 3; ++i) {
        std::memcpy(tri[i], in[i].data(), sizeof tri[i]);
    }
    std::int32_t out[6][12];
    const int n = ClipPolygon(tri, 3, true, out);
    ASSERT_EQ(n, 4);
    for (int i = 0; i < n; ++i) {
        EXPECT_LE(out[i][2], 512000);
    }
}

// Sends more vertices than one primitive can hold. They all share one position, so the ones that
// are kept enclose no area and the frame must stay untouched.
TEST_F(RendererTest, TooManyVerticesAreIgnored)
{
    flBegin(GL_POLYGON);
    for (int i = 0; i < 600; ++i) {
        flVertex3f(0, 0, -100);
    }
    flEnd(); // must neither overrun nor draw a degenerate polygon
    EXPECT_TRUE(Changed().empty());
}

} // namespace

namespace {

using tarvofl::testing::RecordedFrame;

// The triangles recorded from the 3D calls: as given, with the state in force.
TEST_F(RendererTest, RecordingKeepsTheTrianglesAsGiven)
{
    // The texel values do not matter here: a recorded triangle is checked for the number of its
    // texture, 9, and not for what the texture contains.
    const std::vector<std::uint8_t> texels(4 * 4 * 3, 200);
    flTexImage2D(GL_TEXTURE_2D, 9, 3, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    flBindTexture(GL_TEXTURE_2D, 9);
    // Sends the same four corners in either mode, counter-clockwise from the top left. As a strip
    // they form two overlapping triangles, 0 1 2 and 1 2 3, where the fan of a quad has 0 1 2 and
    // 0 2 3.
    auto quad = [](unsigned mode) {
        flBegin(mode);
        const float corners[4][2] = {{-10, 10}, {-10, -10}, {10, -10}, {10, 10}};
        for (const auto& c : corners) {
            flColor4f(0.5f, 0.25f, 1.0f, 0.5f);
            flTexCoord2f(c[0] > 0 ? 1.0f : 0.0f, c[1] > 0 ? 0.0f : 0.5f);
            flVertex3f(c[0], c[1], -100.0f);
        }
        flEnd();
    };
    quad(GL_QUADS); // not recorded: recording is off

    // The recorder writes into this object through the pointer it is given, so the frame has to
    // stay alive until recording is switched off with a null pointer.
    RecordedFrame frame;
    tarvofl::testing::RecordTriangles(&frame);
    quad(GL_QUADS);          // one polygon: two triangles of a fan
    quad(GL_TRIANGLE_STRIP); // two, the second turned to keep the winding
    flBegin(GL_LINES);       // lines are not triangles
    flVertex3f(0, 0, -100);
    flVertex3f(5, 5, -100);
    flEnd();
    // A vertex array triangle, its corners taken in the renderer's order (last first).
    flDisable(GL_TEXTURE_2D);
    // Blending is switched on just for the array triangle, so its flag must show up there and must
    // be missing from the quads recorded earlier.
    flEnable(GL_BLEND);
    float xyz[9] = {0, 0, -50, 4, 0, -50, 0, 4, -50};
    float rgb[3] = {1, 0, 0};
    flVertexPointerEx(xyz, 3);
    flColorPointer(rgb, 1);
    FLTriangleVertex tri;
    // A corner holds a vertex index, a colour index and then s and t. All three share colour 0,
    // the only one supplied, while s runs 0, 0.25, 0.5 so that the order of the corners can be
    // told later.
    for (int k = 0; k < 3; ++k) tri.corner[k] = {k, 0, 0.25f * static_cast<float>(k), 0.0f};
    flDrawSMDElements(GL_TRIANGLES, &tri);
    tarvofl::testing::RecordTriangles(nullptr);
    quad(GL_QUADS);

    // Two triangles from the quad, two from the strip and one from the array make five; the lines
    // add none. The projection did not change in between, so it is stored once for them all.
    ASSERT_EQ(frame.triangles.size(), 5u);
    ASSERT_EQ(frame.projections.size(), 1u);
    EXPECT_EQ(frame.projections[0].centreX, 400);
    EXPECT_EQ(frame.projections[0].scaleX, flGetFovX());
    EXPECT_FLOAT_EQ(frame.projections[0].zNear, 10.0f);
    EXPECT_FLOAT_EQ(frame.projections[0].zFar, 1000.0f);
    struct Corner {
        float x, y, s, t;
    };
    // The first triangle of the fan, corners 0, 1 and 2. Its s is 1 on the right side and its t is
    // 0.5 on the lower side, as the lambda set them.
    const Corner fan[3] = {{-10, 10, 0, 0}, {-10, -10, 0, 0.5f}, {10, -10, 1, 0.5f}};
    const auto& first = frame.triangles[0];
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(first.v[k].x, fan[k].x) << k;
        EXPECT_FLOAT_EQ(first.v[k].y, fan[k].y) << k;
        EXPECT_FLOAT_EQ(first.v[k].z, -100.0f) << k;
        // Coordinates and colours pass through fixed point on their way into the record, so these
        // are compared within a tolerance.
        EXPECT_NEAR(first.v[k].s, fan[k].s, 1e-4f) << k;
        EXPECT_NEAR(first.v[k].t, fan[k].t, 1e-4f) << k;
        EXPECT_NEAR(first.v[k].r, 0.5f, 1e-4f);
        EXPECT_NEAR(first.v[k].g, 0.25f, 1e-4f);
        EXPECT_NEAR(first.v[k].b, 1.0f, 1e-4f);
        EXPECT_NEAR(first.v[k].a, 0.5f, 1e-4f);
    }
    using namespace tarvofl::testing;
    EXPECT_EQ(first.texture, 9);
    // Blending was off when this triangle was drawn, so its flag is absent even though the
    // recorded alpha is 0.5.
    EXPECT_EQ(first.flags, kRecordDepthTest | kRecordDepthWrite | kRecordFog | kRecordCull);
    EXPECT_FLOAT_EQ(frame.triangles[1].v[2].x, 10.0f); // (0, 2, 3) of the fan
    EXPECT_FLOAT_EQ(frame.triangles[1].v[2].y, 10.0f);
    // The strip's second triangle is (1, 0, 2) over its vertices 1, 2, 3.
    EXPECT_FLOAT_EQ(frame.triangles[3].v[0].x, 10.0f);
    // Counted in the strip's own numbering the turned triangle is 2, 1, 3, so it starts at (10,
    // -10) and goes on to (-10, -10).
    EXPECT_FLOAT_EQ(frame.triangles[3].v[0].y, -10.0f);
    EXPECT_FLOAT_EQ(frame.triangles[3].v[1].y, -10.0f);
    EXPECT_FLOAT_EQ(frame.triangles[3].v[1].x, -10.0f);
    const auto& array = frame.triangles[4];
    // Texturing was disabled before the array triangle, and -1 stands for no texture even though
    // number 9 is still bound.
    EXPECT_EQ(array.texture, -1);
    EXPECT_TRUE(array.flags & kRecordBlend);
    // The x values 0, 4, 0 read the same in both directions and cannot show the reversal. The s
    // values can: they were given as 0, 0.25, 0.5 and are expected back as 0.5, 0.25, 0.
    const float wantX[3] = {0, 4, 0}, wantS[3] = {0.5f, 0.25f, 0.0f};
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(array.v[k].x, wantX[2 - k]) << k;
        EXPECT_FLOAT_EQ(array.v[k].z, -50.0f) << k;
        EXPECT_FLOAT_EQ(array.v[k].s, wantS[k]) << k;
        EXPECT_FLOAT_EQ(array.v[k].r, 1.0f) << k;
    }
}

} // namespace

// Terrain-like cells, each four corners and two triangles, sent once call by call, once
// through flDrawCornerTriangles and once over grid points converted all at first: the
// frames, depths and recorded triangles must be the same, whatever the state
// (perspective or affine spans, fog, a second map through an alpha mask, corners behind
// the eye or past the far bound, cells off the screen).
class CornerTriangles : public RendererTest {
protected:
    // One terrain square with its corners in order around the edge. evenSplit picks the diagonal
    // that cuts it in two: corners 0 and 2 when true, 1 and 3 when false.
    struct Cell {
        FLCorner corner[4];
        bool evenSplit = true;
    };
    struct Drawn {
        std::vector<std::uint16_t> colour, depth;
        RecordedFrame recorded;
    };

    // Builds 150 squares from a seed. Distances run from 1100 in front of the eye to 10 behind it
    // and sides from 4 to 64 units, so both clip planes and the screen edges come into play.
    static std::vector<Cell> Cells(std::uint32_t seed)
    {
        std::mt19937 rng(seed);
        // Takes the generator's raw output modulo 10001 for steps of 1/10000 from 0 to 1
        // inclusive. The standard fixes the output of mt19937 but not that of its distributions,
        // so a seed gives the same cells on any library.
        auto unit = [&rng] { return static_cast<float>(rng() % 10001) / 10000.0f; };
        std::vector<Cell> cells(150);
        for (Cell& cell : cells) {
            // Mostly in view; some reach behind the eye, past the far bound or off the screen.
            const float cx = -300 + 600 * unit(), cy = -60 + 40 * unit(), cz = -1100 + 1110 * unit(),
                        size = 4 + 60 * unit();
            const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (int k = 0; k < 4; ++k) {
                // Members in a braced list are evaluated from left to right, so the calls to
                // unit() draw their numbers in a fixed order. The mask coordinates are the
                // corner's place in the square, while s and t reach 2 and so repeat the texture.
                cell.corner[k] = FLCorner{unit() * 2,      unit() * 2,
                                          corners[k][0],   corners[k][1],
                                          unit(),          cx + corners[k][0] * size,
                                          cy + 8 * unit(), cz - corners[k][1] * size};
            }
            cell.evenSplit = rng() % 2 == 0;
        }
        return cells;
    }

    // The three routes under comparison: immediate calls, which serve as the reference, whole
    // cells of corners, and corners that point at grid points converted beforehand.
    enum class Path { calls, corners, grid };

    // Draws the cells by one route on a freshly cleared frame and returns all that it left behind.
    // Texture, fog and projection are taken as the caller set them, so they must be in place
    // before this call.
    static Drawn Draw(const std::vector<Cell>& cells, Path path, bool record = true)
    {
        Fill(rtest::Rgb5(2, 4, 6));
        // Zero is the farthest depth, so nothing left by an earlier run can hide what is drawn
        // now.
        std::fill_n(Depth(), 800 * 600, std::uint16_t{0});
        Drawn out;
        tarvofl::testing::RecordTriangles(record ? &out.recorded : nullptr);
        // Both ways of cutting a square keep the same winding in both triangles, so back-face
        // culling treats the two halves alike while the square is flat.
        static constexpr unsigned char kEven[6] = {0, 1, 2, 0, 2, 3}, kOdd[6] = {0, 1, 3, 1, 2, 3};
        // The corner k of cell n sits at 4 * n + k. The vector gets its full size at once because
        // the grid corners below keep pointers into it.
        std::vector<FLGridPointDone> points(4 * cells.size());
        if (path == Path::grid) {
            std::vector<FLGridPoint> grid;
            for (const Cell& cell : cells)
                for (const FLCorner& c : cell.corner) grid.push_back(FLGridPoint{c.grey, c.x, c.y, c.z});
            // All the points are converted in one go, under the projection and fog then in force,
            // before the first triangle is drawn.
            flConvertGridPoints(grid.data(), static_cast<int>(grid.size()), points.data());
        }
        for (std::size_t n = 0; n < cells.size(); ++n) {
            const Cell& cell = cells[n];
            const unsigned char* order = cell.evenSplit ? kEven : kOdd;
            if (path == Path::corners) {
                flDrawCornerTriangles(cell.corner, 4, order, 2);
                continue;
            }
            if (path == Path::grid) {
                FLGridCorner corners[4];
                for (int k = 0; k < 4; ++k) {
                    const FLCorner& c = cell.corner[k];
                    // Position and grey come from the converted point; the corner itself adds just
                    // the texture and mask coordinates.
                    corners[k] = FLGridCorner{c.s, c.t, c.alphaS, c.alphaT, &points[4 * n + k]};
                }
                flDrawGridTriangles(corners, 4, order, 2);
                continue;
            }
            for (int t = 0; t < 2; ++t) {
                flBegin(GL_TRIANGLES);
                for (int k = 0; k < 3; ++k) {
                    const FLCorner& c = cell.corner[order[3 * t + k]];
                    // Coordinates and colour have to come before flVertex3f, which completes the
                    // vertex and moves on to the next record.
                    flTexCoord2f(c.s, c.t);
                    flAlphaCoord2f(c.alphaS, c.alphaT);
                    flColor3f(c.grey, c.grey, c.grey);
                    flVertex3f(c.x, c.y, c.z);
                }
                flEnd();
            }
        }
        // Recording stops before the return, since the recorder holds the address of the local
        // result, which may be moved elsewhere on the way out.
        tarvofl::testing::RecordTriangles(nullptr);
        out.colour.assign(Pixels(), Pixels() + 800 * 600);
        out.depth.assign(Depth(), Depth() + 800 * 600);
        return out;
    }
};

// Runs seven combinations of state, each with its own set of cells, and demands identical pixels,
// depths and recorded triangles from the two batch routes. The immediate calls provide the
// expected result.
TEST_F(CornerTriangles, DrawWhatTheCallsDraw)
{
    std::mt19937 rng(3);
    std::vector<std::uint8_t> texels(64 * 64 * 3), mask(32 * 32 * 3);
    for (auto& t : texels) t = static_cast<std::uint8_t>(rng() & 0xFC);
    for (auto& t : mask) t = static_cast<std::uint8_t>(rng());
    flTexImage2D(GL_TEXTURE_2D, 1, 3, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    flTexImage2D(GL_TEXTURE_2D, 2, 3, 32, 32, 0, GL_RGB, GL_UNSIGNED_BYTE, mask.data());
    fluPerspective(45, 800.0f / 600.0f, -10, -1000);
    struct State {
        bool perspective, fog, secondMap;
        float fogDensity = 0.001f; // thick fog shows which corners of a triangle are fogged
    };
    const State states[] = {{false, false, false},     {true, false, false}, {true, true, false},
                            {false, true, false},      {true, true, true},   {true, true, false, 0.02f},
                            {false, true, true, 0.02f}};
    std::uint32_t seed = 1;
    for (const State& s : states) {
        (s.perspective ? flEnable : flDisable)(GL_POLYGON_SMOOTH);
        (s.fog ? flEnable : flDisable)(GL_FOG);
        flFogf(GL_FOG_START, 100.0f);
        flFogf(GL_FOG_DENSITY, s.fogDensity);
        flBindTexture(GL_TEXTURE_2D, 1);
        flMultiMapping(s.secondMap);
        (s.secondMap ? flEnable : flDisable)(GL_ALPHA_TEST);
        // Texture 2 serves as the mask, addressed by the alpha coordinates. It is bound in all the
        // states, including those with the second map switched off.
        flBindAlpha(2);
        const std::vector<Cell> cells = Cells(seed++);
        const Drawn want = Draw(cells, Path::calls);
        int drawn = 0;
        // Counts the pixels that differ from the background. Without this floor and the one on
        // recorded triangles, two empty frames would compare equal and prove nothing.
        for (std::uint16_t c : want.colour) drawn += c != rtest::Rgb5(2, 4, 6);
        EXPECT_GT(drawn, 1000) << "perspective " << s.perspective << " fog " << s.fog << " second map " << s.secondMap;
        EXPECT_GT(want.recorded.triangles.size(), 200u);
        // The comparison is exact down to the last bit. It stops at the first wrong pixel, because
        // one bad triangle would otherwise report thousands.
        for (Path path : {Path::corners, Path::grid}) {
            const Drawn got = Draw(cells, path);
            const int p = static_cast<int>(path);
            for (int i = 0; i < 800 * 600; ++i) {
                ASSERT_EQ(got.colour[i], want.colour[i])
                    << "colour at (" << i % 800 << ", " << i / 800 << "), state " << seed - 1 << ", path " << p;
                ASSERT_EQ(got.depth[i], want.depth[i])
                    << "depth at (" << i % 800 << ", " << i / 800 << "), state " << seed - 1 << ", path " << p;
            }
            ASSERT_EQ(got.recorded.triangles.size(), want.recorded.triangles.size()) << "path " << p;
            for (std::size_t t = 0; t < want.recorded.triangles.size(); ++t) {
                for (int k = 0; k < 3; ++k) {
                    const RecordedVertex &a = got.recorded.triangles[t].v[k], &b = want.recorded.triangles[t].v[k];
                    // Positions and coordinates must match exactly, with no tolerance. Red stands
                    // for the whole colour, as the cells are grey.
                    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.s == b.s && a.t == b.t && a.r == b.r &&
                                a.a == b.a)
                        << "recorded triangle " << t << " corner " << k << ", path " << p;
                }
            }
        }
    }
    // The renderer's state is global, so the switches that this test turned on are put back.
    flMultiMapping(false);
    flDisable(GL_ALPHA_TEST);
}

// A frame signature takes each triangle as the calls hand it over, whichever way the
// cells came: the same cells hash the same, a moved corner differently.
TEST_F(CornerTriangles, HashedAsTheCallsHashThem)
{
    fluPerspective(45, 800.0f / 600.0f, -10, -1000);
    flEnable(GL_POLYGON_SMOOTH);
    flDisable(GL_FOG);
    std::vector<Cell> cells = Cells(11);
    // Brackets one complete drawing of the cells with the begin and end of a signature and returns
    // the hash. Recording stays off, as just the hash is wanted.
    auto hashOf = [&cells](Path path) {
        flBeginFrameSignature(true);
        Draw(cells, path, false);
        unsigned long long hash = 0;
        flEndFrameSignature(&hash);
        return hash;
    };
    const unsigned long long want = hashOf(Path::calls);
    EXPECT_EQ(hashOf(Path::corners), want);
    EXPECT_EQ(hashOf(Path::grid), want);
    // Shifting one corner of each cell by 3 units shows that the hash depends on the geometry; a
    // constant hash would have passed the two checks above.
    for (Cell& cell : cells) cell.corner[2].x += 3.0f;
    EXPECT_NE(hashOf(Path::grid), want);
    flDisable(GL_POLYGON_SMOOTH);
}

// Fog reaches every corner of a triangle once any one corner is past its start: cells
// with one corner alone in thick fog, that corner at each place of either split.
TEST_F(CornerTriangles, OneFoggedCornerFogsItsTriangles)
{
    flDisable(GL_TEXTURE_2D);
    fluPerspective(45, 800.0f / 600.0f, -10, -1000);
    flEnable(GL_FOG);
    // Fog starts at 190. The ordinary corners lie at 180 or 188, just short of it, and the chosen
    // one at 260, so exactly one corner of a cell is past the start.
    flFogf(GL_FOG_START, 190.0f);
    flFogf(GL_FOG_DENSITY, 0.02f);
    std::vector<Cell> cells;
    for (int fogged = 0; fogged < 4; ++fogged) {
        for (bool even : {true, false}) {
            for (bool mirrored : {false, true}) { // either winding, one of them faces the eye
                Cell cell;
                // Sixteen cells, four fogged places by two splits by two windings, stand side by
                // side. They are 10 units wide and 12 apart, from x = -96 to 84, so they do not
                // cover one another.
                const float x = -96.0f + 12.0f * static_cast<float>(cells.size());
                for (int k = 0; k < 4; ++k) {
                    // Mirroring swaps the left and right sides while the corners keep their
                    // numbers, and that reverses the winding.
                    const float across = (k == 2 || k == 3) != mirrored ? 1.0f : 0.0f,
                                along = k == 1 || k == 2 ? 1.0f : 0.0f;
                    const float z = k == fogged ? -260.0f : -180.0f - 8.0f * along;
                    cell.corner[k] = FLCorner{0, 0, 0, 0, 0.25f + 0.5f * across, x + 10 * across, -40 + 6 * along, z};
                }
                cell.evenSplit = even;
                cells.push_back(cell);
            }
        }
    }
    const Drawn want = Draw(cells, Path::calls);
    int drawn = 0;
    for (std::uint16_t c : want.colour) drawn += c != rtest::Rgb5(2, 4, 6);
    // About half of the cells face away and are culled, so the floor is set for those that remain.
    EXPECT_GT(drawn, 2000);
    for (Path path : {Path::corners, Path::grid}) {
        const Drawn got = Draw(cells, path);
        EXPECT_TRUE(got.colour == want.colour && got.depth == want.depth) << "path " << static_cast<int>(path);
    }
    flEnable(GL_TEXTURE_2D);
}

// Texture coordinates past the 32-bit range, or not numbers, saturate or give 0 as the
// calls convert them, on every path.
TEST_F(CornerTriangles, CoordinatesPastTheRangeConvertAsTheCallsDo)
{
    std::vector<std::uint8_t> texels(64 * 64 * 3);
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint8_t>(i * 7 & 0xFC);
    flTexImage2D(GL_TEXTURE_2D, 1, 3, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    flBindTexture(GL_TEXTURE_2D, 1);
    flDisable(GL_FOG);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Rows of s, t, alphaS and alphaT. The last row is chosen for the edge: times the 64 texels of
    // the width it is exactly -2147483648, the lowest 32-bit integer, where the others lie beyond
    // the range or are no number at all.
    const float odd[][4] = {{1e12f, 0.5f, 0, 0},
                            {0.5f, -1e12f, 0, 0},
                            {nan, 0.5f, 0, 0},
                            {0.5f, 0.5f, nan, 3e9f},
                            {-2147483648.0f / 64, 0, 0, 0}};
    // Close to the eye, saturated coordinates divided by depth pass the 32-bit range too.
    const struct {
        bool perspective;
        float nearPlane;
    } states[] = {{false, -10}, {true, -10}, {true, -1}};
    for (const auto [perspective, nearPlane] : states) {
        fluPerspective(45, 800.0f / 600.0f, nearPlane, -1000);
        (perspective ? flEnable : flDisable)(GL_POLYGON_SMOOTH);
        std::vector<Cell> cells = Cells(21);
        for (std::size_t n = 0; n < cells.size(); ++n) {
            // Five rows and four corners have no common factor, so over any 20 cells in a row each
            // odd row meets each corner once.
            const float* c = odd[n % std::size(odd)];
            FLCorner& corner = cells[n].corner[n % 4];
            corner.s = c[0], corner.t = c[1], corner.alphaS = c[2], corner.alphaT = c[3];
        }
        // These cells lie 3 to 4 units from the eye. With the near plane at 10 they are clipped
        // away entirely, and with it at 1 they are drawn, which is where dividing by a small depth
        // makes the saturated values larger still.
        for (float side : {-1.0f, 1.0f}) { // a few units in front of the eye, either winding, a saturated corner
            Cell close;
            const float at[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (int k = 0; k < 4; ++k) {
                close.corner[k] = FLCorner{
                    k == 2 ? 1e12f : at[k][0], at[k][1], 0, 0, 0.5f, side * (0.2f + at[k][0]), -1, -3 - at[k][1]};
            }
            cells.push_back(close);
        }
        const Drawn want = Draw(cells, Path::calls);
        for (Path path : {Path::corners, Path::grid}) {
            const Drawn got = Draw(cells, path);
            EXPECT_TRUE(got.colour == want.colour && got.depth == want.depth)
                << "path " << static_cast<int>(path) << ", perspective " << perspective << ", near " << nearPlane;
        }
    }
    flDisable(GL_POLYGON_SMOOTH);
}

// Checks that bad input is turned away without a pixel changing, then that the same corners with
// good input do draw.
TEST_F(CornerTriangles, BadCornersIndicesOrPointsDrawNothing)
{
    const FLCorner corners[3] = {
        {0, 0, 0, 0, 1, -50, 50, -100}, {0, 1, 0, 0, 1, -50, -50, -100}, {1, 1, 0, 0, 1, 50, -50, -100}};
    // Three corners have the indices 0 to 2, so the 3 is the first value out of range.
    const unsigned char outside[3] = {0, 1, 3}, good[3] = {0, 1, 2};
    flDisable(GL_TEXTURE_2D);
    flDrawCornerTriangles(corners, 3, outside, 1); // an index past the corners
    flDrawCornerTriangles(nullptr, 3, good, 1);
    flDrawCornerTriangles(corners, 3, nullptr, 1);
    // The array holds three corners, so this call has to be refused on the count alone, before any
    // corner is read.
    flDrawCornerTriangles(corners, 17, good, 1); // more corners than it takes
    FLGridPointDone points[3];
    const FLGridPoint grid[3] = {{1, -50, 50, -100}, {1, -50, -50, -100}, {1, 50, -50, -100}};
    flConvertGridPoints(grid, 3, points);
    const FLGridCorner noPoint[3] = {{0, 0, 0, 0, &points[0]}, {0, 1, 0, 0, nullptr}, {1, 1, 0, 0, &points[2]}};
    flDrawGridTriangles(noPoint, 3, good, 1);
    const FLGridCorner onGrid[3] = {{0, 0, 0, 0, &points[0]}, {0, 1, 0, 0, &points[1]}, {1, 1, 0, 0, &points[2]}};
    flDrawGridTriangles(onGrid, 3, outside, 1);
    flDrawGridTriangles(onGrid, 17, good, 1);
    EXPECT_TRUE(Changed().empty());
    // The control: the same points with valid indices do change the frame, so the empty result
    // above is due to the refusals and not to the state or the position.
    flDrawGridTriangles(onGrid, 3, good, 1);
    EXPECT_FALSE(Changed().empty());
    // Clears the frame and the depths after the first control, so that the second one cannot pass
    // on pixels left over from it.
    Fill(0);
    std::fill_n(Depth(), 800 * 600, std::uint16_t{0});
    flDrawCornerTriangles(corners, 3, good, 1);
    EXPECT_FALSE(Changed().empty());
}

// A model's faces drawn one call each over vertices converted once, and the same faces
// through the immediate calls: the frames, depths, recorded triangles, frame hashes and
// the records the faces leave must be the same, whatever the state, with vertices
// behind the eye, past the far bound and off the screen, faces textured and not, flat
// and shaded, colours past the range.
class ModelTriangles : public RendererTest {
protected:
    // corner holds indices into the model's points, so neighbouring faces share them; coordinates
    // and colours belong to the face itself.
    struct Face {
        int corner[3] = {};
        bool textured = false;
        float s[3] = {}, t[3] = {}, rgb[3][3] = {};
    };
    struct Model {
        std::vector<FLGridPoint> points;
        std::vector<Face> faces;
    };
    // Everything a run leaves behind, including the hash and, in last, the three vertex records as
    // they stand after the final face.
    struct Drawn {
        std::vector<std::uint16_t> colour, depth;
        RecordedFrame recorded;
        unsigned long long hash = 0;
        std::array<std::int32_t, 12> last[3];
    };

    // Builds 240 points and 400 faces from a seed; the same seed gives the same model.
    static Model Make(std::uint32_t seed)
    {
        std::mt19937 rng(seed);
        auto unit = [&rng] { return static_cast<float>(rng() % 10001) / 10000.0f; };
        Model m;
        // A walk through the view: neighbours in the list lie close, and a face takes
        // its corners among neighbours. Some vertices stand behind the eye, past the far
        // bound or off the screen.
        float x = 0, y = 0, z = -400;
        for (int i = 0; i < 240; ++i) {
            // A random step plus a pull of one tenth back towards (0, 0, -400), so the walk
            // wanders but does not drift out of view.
            x += 80 * (unit() - 0.5f) - 0.1f * x;
            y += 60 * (unit() - 0.5f) - 0.1f * y;
            z += 160 * (unit() - 0.5f) - 0.1f * (z + 400);
            FLGridPoint p{0, x, y, z};
            // One point in sixteen goes to each special case: 15 units behind the eye, 120 past
            // the far bound, or six times as far to the side. Just the copy p is moved, so the
            // walk goes on undisturbed.
            switch (rng() % 16) {
            case 0: p.z = 15; break;
            case 1: p.z = -1120; break;
            case 2: p.x *= 6; break;
            default: break;
            }
            m.points.push_back(p);
        }
        for (int n = 0; n < 400; ++n) {
            Face f;
            // The highest index is 233 + 5 = 238, inside the 240 points. The second corner is 1 to
            // 3 past the first and the third 4 or 5 past it, so the three are distinct.
            const int first = static_cast<int>(rng() % 234);
            f.corner[0] = first, f.corner[1] = first + 1 + static_cast<int>(rng() % 3),
            f.corner[2] = first + 4 + static_cast<int>(rng() % 2);
            if (rng() % 2) std::swap(f.corner[1], f.corner[2]); // either winding
            f.textured = rng() % 3 == 0;
            const bool flat = rng() % 2 == 0;
            for (int k = 0; k < 3; ++k) {
                f.s[k] = 2 * unit(), f.t[k] = 2 * unit();
                // A flat face repeats the colour of corner 0, which is filled in first. Other
                // values run from -0.2 to 1.2, so clamping at both ends is exercised.
                for (int c = 0; c < 3; ++c) f.rgb[k][c] = flat && k > 0 ? f.rgb[0][c] : 1.4f * unit() - 0.2f;
            }
            m.faces.push_back(f);
        }
        return m;
    }

    // `owing`: the model path leaves an untextured face that cannot show undrawn until
    // a face after it is drawn, or the last face is reached, as the client's model
    // drawing does (and nothing is recorded then, or every face shows).
    enum class Path { calls, model, owing };

    // Draws the model by one route and collects the results. State other than texturing comes from
    // the caller and must be set first, as the points are converted here under it.
    static Drawn Draw(const Model& m, Path path)
    {
        // An opaque triangle first: a hash takes the state the primitive before left.
        flDisable(GL_TEXTURE_2D);
        flBegin(GL_TRIANGLES);
        for (float x : {-20.0f, 20.0f, 0.0f}) {
            flColor3f(1, 1, 1);
            flVertex3f(x, x == 0 ? 20.0f : -20.0f, -100);
        }
        flEnd();
        Fill(rtest::Rgb5(2, 4, 6));
        std::fill_n(Depth(), 800 * 600, std::uint16_t{0});
        // Clears the vertex records so that those read at the end stem from this run and not from
        // the opaque triangle or an earlier route.
        tarvofl::testing::ClearImmediateVertices();
        Drawn out;
        // The owing route has to run unrecorded: while a recording is on, flModelTriangleShows
        // answers true for faces out of view and none would be skipped.
        if (path != Path::owing) tarvofl::testing::RecordTriangles(&out.recorded);
        flBeginFrameSignature(true);
        std::vector<FLGridPointDone> done(m.points.size());
        if (path != Path::calls) flConvertGridPoints(m.points.data(), static_cast<int>(m.points.size()), done.data());
        // Hands one face to the model call, with pointers to its converted points.
        auto give = [&](const Face& f) {
            FLModelCorner corners[3];
            for (int k = 0; k < 3; ++k) {
                corners[k] = FLModelCorner{f.s[k],      f.t[k],      f.rgb[k][0],
                                           f.rgb[k][1], f.rgb[k][2], &done[static_cast<std::size_t>(f.corner[k])]};
            }
            // Both flags follow f.textured, to match the calls route: there textured faces alone
            // send coordinates, and they use flColor3f, which resets alpha, where the others use
            // flColor, which leaves it.
            flDrawModelTriangle(corners, f.textured, f.textured);
        };
        const Face* owed = nullptr;
        for (const Face& f : m.faces) {
            if (f.textured) {
                flEnable(GL_TEXTURE_2D);
                flBindTexture(GL_TEXTURE_2D, 1);
            } else {
                flDisable(GL_TEXTURE_2D);
            }
            if (path == Path::owing) {
                const FLGridPointDone* p[3] = {&done[static_cast<std::size_t>(f.corner[0])],
                                               &done[static_cast<std::size_t>(f.corner[1])],
                                               &done[static_cast<std::size_t>(f.corner[2])]};
                // Remembers the latest face that was skipped. A later skipped face takes its place
                // and a drawn one clears it, so at most one is ever owed.
                owed = !f.textured && !flModelTriangleShows(p[0], p[1], p[2]) ? &f : nullptr;
                if (owed == nullptr) give(f);
                continue;
            }
            if (path == Path::model) {
                give(f);
                continue;
            }
            flBegin(GL_TRIANGLES);
            for (int k = 0; k < 3; ++k) {
                if (f.textured) {
                    flTexCoord2f(f.s[k], f.t[k]);
                    flColor3f(f.rgb[k][0], f.rgb[k][1], f.rgb[k][2]);
                } else {
                    flColor(f.rgb[k][0], f.rgb[k][1], f.rgb[k][2]);
                }
                const FLGridPoint& p = m.points[static_cast<std::size_t>(f.corner[k])];
                flVertex3f(p.x, p.y, p.z);
            }
            flEnd();
        }
        // If a face is still owed here it is the last of the model, so the texture state set for
        // it still holds. Drawing it leaves the same vertex records as the other routes do.
        if (owed != nullptr) give(*owed);
        flEndFrameSignature(&out.hash);
        tarvofl::testing::RecordTriangles(nullptr);
        out.colour.assign(Pixels(), Pixels() + 800 * 600);
        out.depth.assign(Depth(), Depth() + 800 * 600);
        for (int k = 0; k < 3; ++k) out.last[k] = Record(k);
        return out;
    }
};

// Compares the three routes under eight states. The model route must match the calls in
// everything; the owing route, which records nothing, in pixels, depths, hash and final records.
TEST_F(ModelTriangles, DrawWhatTheCallsDraw)
{
    std::vector<std::uint8_t> texels(64 * 64 * 3);
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint8_t>(i * 13 & 0xFC);
    flTexImage2D(GL_TEXTURE_2D, 1, 3, 64, 64, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    flFogf(GL_FOG_START, 200.0f);
    flFogf(GL_FOG_DENSITY, 0.005f);
    struct State {
        const char* name;
        bool perspective = false, fog = false, blend = false, lines = false, ortho = false, farClip = true,
             cullFront = false;
    };
    const State states[] = {
        {"plain"},
        {"perspective and fog", true, true},
        {"fog", false, true},
        {"blend", false, false, true},
        {"lines", false, false, false, true},
        {"orthographic", false, false, false, false, true},
        {"no far clip, fog", true, true, false, false, false, false},
        {"front faces culled", false, false, false, false, false, true, true},
    };
    std::uint32_t seed = 1;
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        (s.perspective ? flEnable : flDisable)(GL_POLYGON_SMOOTH);
        (s.fog ? flEnable : flDisable)(GL_FOG);
        (s.blend ? flEnable : flDisable)(GL_BLEND);
        (s.farClip ? flEnable : flDisable)(GL_CLIP_PLANE0);
        // Lines and fill are chosen for front faces, and the setting has to be put back afterwards
        // like the culling side below.
        flPolygonMode(GL_FRONT, s.lines ? GL_LINE : GL_FILL);
        flCullFace(s.cullFront ? GL_FRONT : GL_BACK);
        if (s.ortho) {
            flOrtho(-4, 4, 3, -3, -10, -1000); // one unit a pixel
        } else {
            fluPerspective(45, 800.0f / 600.0f, -10, -1000);
        }
        const Model m = Make(seed++);
        // Both runs use the same model and state, and Draw clears frame and depths itself, so the
        // order of the two does not matter.
        const Drawn want = Draw(m, Path::calls), got = Draw(m, Path::model);
        int drawn = 0;
        for (std::uint16_t c : want.colour) drawn += c != rtest::Rgb5(2, 4, 6);
        // With the front faces culled, the faces left are wound against the walk and
        // draw next to nothing: the culling is what is compared there.
        EXPECT_GT(drawn, s.cullFront ? 0 : 10000);
        EXPECT_EQ(want.recorded.triangles.empty(), s.ortho || s.lines); // nor are lines and orthographic triangles
        for (int i = 0; i < 800 * 600; ++i) {
            ASSERT_EQ(got.colour[i], want.colour[i]) << "colour at (" << i % 800 << ", " << i / 800 << ")";
            ASSERT_EQ(got.depth[i], want.depth[i]) << "depth at (" << i % 800 << ", " << i / 800 << ")";
        }
        ASSERT_EQ(got.recorded.triangles.size(), want.recorded.triangles.size());
        for (std::size_t t = 0; t < want.recorded.triangles.size(); ++t) {
            // Compares the raw bytes, which is stricter than comparing the numbers: 0 and -0 would
            // count as different.
            EXPECT_EQ(std::memcmp(&got.recorded.triangles[t], &want.recorded.triangles[t], sizeof(RecordedTriangle)), 0)
                << "recorded triangle " << t;
        }
        EXPECT_EQ(got.hash, want.hash);
        // The records left by the final face must agree too, because a later primitive can take
        // over what they hold, such as the alpha that flColor leaves alone.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(got.last[k], want.last[k]) << "record " << k;
        const Drawn owing = Draw(m, Path::owing);
        EXPECT_TRUE(owing.colour == want.colour && owing.depth == want.depth) << "owing";
        EXPECT_EQ(owing.hash, want.hash) << "owing";
        for (int k = 0; k < 3; ++k) EXPECT_EQ(owing.last[k], want.last[k]) << "owing, record " << k;
    }
    // Puts back the fill mode, the culling side and blending, which the loop leaves as its last
    // state had them.
    flPolygonMode(GL_FRONT, GL_FILL);
    flCullFace(GL_BACK);
    flDisable(GL_BLEND);
}

TEST_F(ModelTriangles, CornersWithoutAPointDrawNothing)
{
    flDisable(GL_TEXTURE_2D);
    const FLGridPoint grid[3] = {{0, -50, 50, -100}, {0, -50, -50, -100}, {0, 50, -50, -100}};
    FLGridPointDone points[3];
    flConvertGridPoints(grid, 3, points);
    // The middle corner has no point; the other two are valid, so the null must be noticed at
    // whichever corner it stands.
    FLModelCorner corners[3] = {{0, 0, 1, 1, 1, &points[0]}, {0, 0, 1, 1, 1, nullptr}, {0, 0, 1, 1, 1, &points[2]}};
    flDrawModelTriangle(corners, false, false);
    flDrawModelTriangle(nullptr, false, false);
    EXPECT_TRUE(Changed().empty());
    // With a point missing the answer is true, so a caller that skips hidden faces will pass this
    // one on to flDrawModelTriangle, which then draws nothing.
    EXPECT_TRUE(flModelTriangleShows(&points[0], nullptr, &points[2]));
    // Filling in the missing point makes the very same corners draw, which shows that the null
    // alone had stopped them.
    corners[1].point = &points[1];
    flDrawModelTriangle(corners, false, false);
    EXPECT_FALSE(Changed().empty());
}

// A triangle shows unless it is wholly beside the viewport with no corner to clip, and
// nothing is recorded.
TEST_F(ModelTriangles, ShowsUnlessWhollyBesideTheViewUnrecorded)
{
    // At a distance of 100 this view reaches about 55 units to either side and 41 up and down, so
    // x from -500 to -400 is well off to the left and y from -500 to -400 well below.
    fluPerspective(45, 800.0f / 600.0f, -10, -1000);
    struct Case {
        const char* name;
        FLGridPoint corner[3];
        bool record, shows;
    };
    // A corner behind the eye or past the far bound makes the answer true even where the rest lies
    // off to the left, since the triangle must then go through clipping before its place on the
    // screen is known.
    const Case cases[] = {
        {"in view", {{0, -50, 50, -100}, {0, -50, -50, -100}, {0, 50, -50, -100}}, false, true},
        {"left of the view", {{0, -500, 50, -100}, {0, -500, -50, -100}, {0, -400, -50, -100}}, false, false},
        {"below the view", {{0, -50, -400, -100}, {0, -50, -500, -100}, {0, 50, -500, -100}}, false, false},
        {"left of the view, recorded", {{0, -500, 50, -100}, {0, -500, -50, -100}, {0, -400, -50, -100}}, true, true},
        {"across the left edge", {{0, -500, 50, -100}, {0, -50, -50, -100}, {0, -400, -50, -100}}, false, true},
        {"a corner behind the eye", {{0, -500, 50, -100}, {0, -500, -50, 5}, {0, -400, -50, -100}}, false, true},
        {"a corner past the far bound",
         {{0, -5000, 50, -1100}, {0, -500, -50, -100}, {0, -400, -50, -100}},
         false,
         true},
    };
    for (const Case& c : cases) {
        FLGridPointDone points[3];
        flConvertGridPoints(c.corner, 3, points);
        RecordedFrame frame;
        // The recorder is set before the question is asked because the answer depends on it: the
        // same triangle to the left gives false without a recording and true with one.
        tarvofl::testing::RecordTriangles(c.record ? &frame : nullptr);
        EXPECT_EQ(flModelTriangleShows(&points[0], &points[1], &points[2]), c.shows) << c.name;
        // Detaches the recorder before frame goes out of scope at the end of this pass.
        tarvofl::testing::RecordTriangles(nullptr);
    }
}
