// Geometric tests behind picking, camera placement, culling and the movement of the
// local avatar. Overlap tests return 1 for overlap and 0 for separation; touching
// counts as overlap. Nothing here allocates or keeps state.
#pragma once

#include "app/Maths.h"

struct BoxBounds {
    Vec3 min, max;
    // Holds nothing yet: the first point added to it (AddPointToBounds) becomes the box,
    // and min.x > max.x says nothing was.
    static BoxBounds Empty() { return {{1e8f, 1e8f, 1e8f}, {-1e8f, -1e8f, -1e8f}}; }
};

// origin + u edgeA + v edgeB + w edgeC for u, v, w in [0, 1]; the edges need be
// neither unit length nor orthogonal.
struct OrientedBox {
    Vec3 origin, edgeA, edgeB, edgeC;
};

struct FrustumPlane {
    Vec3 normal;
    float distance = 0;
};

// A point p is outside plane i when normal . p - distance > 0.
struct FrustumVolume {
    LONG planeCount = 0;
    FrustumPlane planes[6];
    Vec3 boundsMin, boundsMax;
};

// The geometry of a pick or trace and its nearest hit so far, filled by its user and
// cleared by InitTraceResult. The libraries that pick add what the pick hit: the world
// library the graphic node (NodeTrace), the object library the object (TraceQuery).
struct TraceGeometry {
    enum : LONG { segment = 1, boxOverlap = 2, sweptBox = 4, segmentAlt = 8 };

    LONG queryType = 0;
    OrientedBox box;      // type 2: the query box; type 4: the moving box at the end
    OrientedBox startBox; // type 4: the moving box at the start
    Vec3 start, end;      // types 1 and 8
    BoxBounds bounds;     // types 2 and 4
    Vec3 hitPoint;
    Vec3 hitNormal;
    float nearest = 1e38f;
    // The world matrix of the node whose subtree the pick is in (set as it descends).
    Matrix4x4 nodeMatrix = Matrix4x4::Identity();
    float planeLimit = 0;
    LONG hitIndex = -1;
};

// Empties a query of any of the pick structures for its next use: no hit, nothing
// nearer than 1e38, every field as a new query has it.
template <class Query>
void InitTraceResult(Query& query)
{
    query = Query{};
}

// Corners in the order O, O+A, O+C, O+A+C, O+B, O+B+A, O+B+C, O+B+A+C.
void BoxCorners(const OrientedBox& box, Vec3 out[8]);
HRESULT BoxToOrientedBox(const BoxBounds& bounds, const Matrix4x4& m, OrientedBox& out);
void TransformedBoxBounds(const OrientedBox& box, BoxBounds& out);

int BoxOverlap(const BoxBounds& a, const BoxBounds& b);
int SegmentBoxOverlap(const Vec3& p, const Vec3& q, const BoxBounds& box);
int SegmentOrientedBoxOverlap(const Vec3& p, const Vec3& q, const OrientedBox& box);
int TriangleBoxOverlap(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& origin, const Vec3& edgeA,
                       const Vec3& edgeB, const Vec3& edgeC);
int TriangleOrientedBoxOverlap(const Vec3& p0, const Vec3& p1, const Vec3& p2, const OrientedBox& box);
int OrientedBoxOverlap(const OrientedBox& a, const OrientedBox& b);
int TriangleTriangleOverlap(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& q0, const Vec3& q1,
                            const Vec3& q2);

float SegmentBoxEntryFraction(const Vec3& p, const Vec3& q, const OrientedBox& box);
float TriangleBoxSweepFraction(const Vec3& p0, const Vec3& p1, const Vec3& p2, const OrientedBox& startBox,
                               const OrientedBox& endBox);
// -0.1 when no axis gives an entry; axis (may be null) receives the contact axis.
float BoxSweepFraction(const OrientedBox& startBox, const OrientedBox& endBox, const OrientedBox& other, Vec3* axis);
float SegmentPlaneFraction(const Vec3& p, const Vec3& q, const Vec3& a, const Vec3& b, const Vec3& c);

bool PointInBox(const FrustumVolume& volume, float x, float y, float z);
bool PlanesBoxTest(const FrustumVolume& volume, const BoxBounds& box);
bool PlanesOrientedBoxTest(const FrustumVolume& volume, const OrientedBox& box);

bool RayPolygonTest(TraceGeometry& query, const Vec3* points, const Vec3& normal, int count);

// Rows (right, forward, up): 0, -1 when eye and at coincide, E_INVALIDARG when no up
// direction can be found.
HRESULT MatrixLookAtRows(Matrix4x4& out, const Vec3& eye, const Vec3& at, const Vec3& up);
// The view matrix of an eye looking down its -z axis: 0, or 1 when it cannot be made
// (out is then unchanged).
int MatrixLookAt(Matrix4x4& out, const Vec3& eye, const Vec3& at, const Vec3& up);
