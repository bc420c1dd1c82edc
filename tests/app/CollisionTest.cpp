/*
 * Checks the box, triangle, segment, polygon and view-matrix functions against values small enough
 * to work out by hand. An OrientedBox is a corner plus three full edge vectors, so a unit box
 * placed at the origin spans 0 to 1 on each axis. Overlap functions answer 1 or 0, and a shared
 * face counts as overlap; motion functions answer a fraction of the movement. A trace keeps its
 * state in TraceGeometry, which InitTraceResult has to reset before RayPolygonTest can compare a
 * new hit with the nearest one so far.
 */
#include <gtest/gtest.h>

#include "app/Collision.h"

namespace {

// The point is the box's minimum corner, not its centre: with x = 2 the box spans 2 to 3.
OrientedBox UnitBoxAt(float x, float y, float z) { return {{x, y, z}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; }

} // namespace

TEST(Collision, BoxShapes)
{
    Vec3 corners[8];
    BoxCorners(OrientedBox{{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}}, corners);
    // The index works as three bits: bit 0 adds edgeA, bit 1 edgeC and bit 2 edgeB. Index 6 is
    // therefore C + B = (0, 2, 3). Three different edge lengths make a swapped pair show up.
    const Vec3 expected[8] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 3}, {1, 0, 3}, {0, 2, 0}, {1, 2, 0}, {0, 2, 3}, {1, 2, 3}};
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(Vec3Equal(corners[i], expected[i])) << i;

    Matrix4x4 m = Matrix4x4::Identity();
    // The translation sits in the fourth column, so the box moves by 5 along x and its far end
    // comes to 5 + 2 = 7.
    m.at(0, 3) = 5;
    OrientedBox ob;
    BoxToOrientedBox(BoxBounds{{0, 0, 0}, {2, 1, 1}}, m, ob);
    EXPECT_TRUE(Vec3Equal(ob.origin, {5, 0, 0}));
    EXPECT_TRUE(Vec3Equal(ob.edgeA, {2, 0, 0}));
    BoxBounds b;
    TransformedBoxBounds(ob, b);
    EXPECT_TRUE(Vec3Equal(b.max, {7, 1, 1}));

    TraceGeometry q;
    q.queryType = 4;
    q.hitIndex = 9;
    q.nearest = 3;
    InitTraceResult(q);
    EXPECT_EQ(q.queryType, 0);
    EXPECT_EQ(q.hitIndex, -1);
    EXPECT_EQ(q.nearest, 1e38f);
}

TEST(Collision, OverlapTests)
{
    EXPECT_EQ(BoxOverlap({{0, 0, 0}, {1, 1, 1}}, {{1, 0, 0}, {2, 1, 1}}), 1); // a shared face
    EXPECT_EQ(BoxOverlap({{0, 0, 0}, {1, 1, 1}}, {{1.01f, 0, 0}, {2, 1, 1}}), 0);

    const BoxBounds box{{0, 0, 0}, {2, 2, 2}};
    EXPECT_EQ(SegmentBoxOverlap({0.5f, 0.5f, 0.5f}, {1.5f, 1.5f, 1.5f}, box), 1); // inside
    EXPECT_EQ(SegmentBoxOverlap({3, -1, 1}, {3, 3, 1}, box), 0);                  // beside, along y
    EXPECT_EQ(SegmentBoxOverlap({-1, 1, 1}, {3, 1, 1}, box), 1);                  // through
    // The segment runs along x + y = 2.5, while the box reaches only x + y = 2 at its corner.
    // Their extents overlap on each axis, so comparing extents alone would report a hit.
    EXPECT_EQ(SegmentBoxOverlap({-1, 3.5f, 0}, {3.5f, -1, 0}, {{0, 0, 0}, {1, 1, 1}}),
              0); // misses the corner diagonally

    const OrientedBox unit = UnitBoxAt(0, 0, 0);
    EXPECT_EQ(TriangleOrientedBoxOverlap({0.5f, 0.5f, 0.5f}, {3, 0.5f, 0.5f}, {0.5f, 3, 0.5f}, unit), 1);
    EXPECT_EQ(TriangleBoxOverlap({2, 2, 2}, {3, 2, 2}, {2, 3, 2}, unit.origin, unit.edgeA, unit.edgeB, unit.edgeC), 0);
    // Separated only by the triangle's own plane.
    EXPECT_EQ(TriangleOrientedBoxOverlap({-5, -5, 1.5f}, {5, -5, 1.5f}, {0, 5, 1.5f}, unit), 0);

    EXPECT_EQ(OrientedBoxOverlap(unit, UnitBoxAt(0.5f, 0.5f, 0.5f)), 1);
    EXPECT_EQ(OrientedBoxOverlap(unit, UnitBoxAt(1.5f, 0, 0)), 0);
    // A box turned 45 degrees whose corner pokes past the diagonal, but not into the unit box.
    const OrientedBox turned{{2.2f, 0, 0}, {0.7071f, 0.7071f, 0}, {-0.7071f, 0.7071f, 0}, {0, 0, 1}};
    // The nearest corner of the turned box lies at x = 2.2 - 0.7071 = 1.4929, past the unit box's
    // face at x = 1.
    EXPECT_EQ(OrientedBoxOverlap(unit, turned), 0);

    // The second triangle's upright edge pierces the first at (0.5, 0.5, 0), which is inside it
    // because 0.5 + 0.5 < 2.
    EXPECT_EQ(TriangleTriangleOverlap({0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0.5f, 0.5f, -1}, {0.5f, 0.5f, 1}, {1, 1, 1}),
              1);
    EXPECT_EQ(TriangleTriangleOverlap({0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {2, 0, 1}, {0, 2, 1}), 0);
}

TEST(Collision, MotionFractions)
{
    const OrientedBox unit = UnitBoxAt(0, 0, 0);
    EXPECT_EQ(SegmentBoxEntryFraction({0.5f, 0.5f, 0.5f}, {4, 0.5f, 0.5f}, unit), 0.0f); // starts inside
    EXPECT_FLOAT_EQ(SegmentBoxEntryFraction({-1, 0.5f, 0.5f}, {1, 0.5f, 0.5f}, unit), 0.5f);

    // Moving along x from a gap of 1 with a motion of 4.
    Vec3 axis;
    const float f = BoxSweepFraction(UnitBoxAt(-2, 0, 0), UnitBoxAt(2, 0, 0), unit, &axis);
    EXPECT_FLOAT_EQ(f, 0.25f);
    // Only the direction is fixed here: the reported axis may point either way along x.
    EXPECT_NE(axis.x, 0.0f);
    EXPECT_EQ(axis.y, 0.0f);
    EXPECT_EQ(axis.z, 0.0f);

    // Boxes that overlap at the start give -0.1, which cannot be mistaken for a fraction of the
    // motion, and a zeroed axis. The axis pointer may be null.
    EXPECT_FLOAT_EQ(BoxSweepFraction(UnitBoxAt(0.5f, 0, 0), UnitBoxAt(3, 0, 0), unit, &axis), -0.1f);
    EXPECT_TRUE(Vec3Equal(axis, {0, 0, 0}));
    EXPECT_FLOAT_EQ(BoxSweepFraction(UnitBoxAt(0.5f, 0, 0), UnitBoxAt(3, 0, 0), unit, nullptr), -0.1f);

    // A box falling onto a floor triangle from 1 above, moving 2.
    const float sweep =
        TriangleBoxSweepFraction({-5, -5, 0}, {5, -5, 0}, {0, 5, 0}, UnitBoxAt(0, 0, 1), UnitBoxAt(0, 0, -1));
    EXPECT_FLOAT_EQ(sweep, 0.5f);

    EXPECT_FLOAT_EQ(SegmentPlaneFraction({0, 0, 2}, {0, 0, -2}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0.5f);
    // A segment parallel to the plane does not cross it and reports the whole motion, 1.
    EXPECT_FLOAT_EQ(SegmentPlaneFraction({0, 0, 2}, {1, 0, 2}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 1.0f);
}

TEST(Collision, PlaneSets)
{
    FrustumVolume v;
    v.boundsMin = {-10, -10, -10};
    v.boundsMax = {10, 10, 10};
    v.planeCount = 1;
    // A plane keeps the points whose dot product with its normal is at most its distance.
    v.planes[0] = {{1, 0, 0}, 0};        // everything with x > 0 is outside
    EXPECT_TRUE(PointInBox(v, 0, 0, 0)); // on the plane
    EXPECT_FALSE(PointInBox(v, 0.1f, 0, 0));
    EXPECT_FALSE(PointInBox(v, -11, 0, 0));

    EXPECT_TRUE(PlanesBoxTest(v, {{-1, -1, -1}, {0.5f, 1, 1}})); // reaches inside
    EXPECT_FALSE(PlanesBoxTest(v, {{0.5f, -1, -1}, {1, 1, 1}})); // wholly outside
    v.planes[0] = {{-1, -1, -1}, -2.5f};                         // inside only beyond x + y + z = 2.5
    // The maximum corner gives -3, which is at most -2.5, so it lies inside. The smaller box below
    // reaches only -1.5.
    EXPECT_TRUE(PlanesBoxTest(v, {{0, 0, 0}, {1, 1, 1}}));       // only the maximum corner is inside
    EXPECT_FALSE(PlanesBoxTest(v, {{0, 0, 0}, {0.5f, 0.5f, 0.5f}}));
    EXPECT_FALSE(PlanesBoxTest(v, {{20, 20, 20}, {21, 21, 21}})); // outside the bounds

    v.planes[0] = {{1, 0, 0}, 0};
    EXPECT_TRUE(PlanesOrientedBoxTest(v, UnitBoxAt(-0.5f, 0, 0)));
    EXPECT_FALSE(PlanesOrientedBoxTest(v, UnitBoxAt(0.5f, 0, 0)));
}

TEST(Collision, RayPolygon)
{
    const Vec3 square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    TraceGeometry q;
    InitTraceResult(q);
    q.start = {0.5f, 0.5f, 2};
    q.end = {0.5f, 0.5f, -2};
    q.planeLimit = 0;
    ASSERT_TRUE(RayPolygonTest(q, square, {0, 0, 1}, 4));
    // The result is a distance, 2 of the segment's 4 units, not the fraction 0.5. It stays in q,
    // so the same ray cast again further down finds nothing nearer.
    EXPECT_FLOAT_EQ(q.nearest, 2);
    EXPECT_TRUE(Vec3Equal(q.hitPoint, {0.5f, 0.5f, 0}));

    TraceGeometry miss;
    InitTraceResult(miss);
    miss.start = {1.5f, 0.5f, 2};
    miss.end = {1.5f, 0.5f, -2};
    EXPECT_FALSE(RayPolygonTest(miss, square, {0, 0, 1}, 4));
    EXPECT_FALSE(RayPolygonTest(q, square, {0, 0, 1}, 4)); // not nearer than the hit already found
}

TEST(Collision, LookAt)
{
    Matrix4x4 m;
    ASSERT_EQ(MatrixLookAt(m, {0, 0, 0}, {0, 5, 0}, {0, 0, 1}), 0);
    Vec3 p;
    TransformPoint(p, {0, 5, 0}, m);
    EXPECT_TRUE(Vec3Equal(p, {0, 0, -5})); // straight ahead is down -z

    // Up parallel to the view: (0, 1, 0) is used instead.
    ASSERT_EQ(MatrixLookAt(m, {0, 0, 0}, {0, 0, 5}, {0, 0, 1}), 0);
    TransformPoint(p, {0, 0, 5}, m);
    EXPECT_TRUE(Vec3Equal(p, {0, 0, -5}));

    Matrix4x4 keep = Matrix4x4::Identity();
    // The mark shows that an eye equal to the target returns 1 and leaves the matrix as it was.
    keep.m[3] = 42;
    EXPECT_EQ(MatrixLookAt(keep, {1, 1, 1}, {1, 1, 1}, {0, 0, 1}), 1);
    EXPECT_EQ(keep.m[3], 42);
}
