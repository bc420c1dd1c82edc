/*
 * Answers geometric questions about segments, triangles, boxes, convex volumes and polygons, and
 * builds look-at matrices. Most of the overlap tests use separating axes: both shapes are
 * projected onto a set of candidate directions, and a gap on one of them proves that they do not
 * meet. The sweep functions use the same projections to find what fraction of a movement closes
 * the gap. The functions share no state; results come back as return values or through reference
 * and pointer arguments, and RayPolygonTest also narrows the query it is given.
 */
#include "app/Collision.h"

#include <algorithm>
#include <cmath>

namespace {

// The closed range a shape covers along an axis. The axes are not normalised, so the numbers are
// scaled by the axis length and may be compared only with ranges from the same axis.
struct Interval {
    float lo, hi;
};

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
// An exact test, meant for cross products of parallel edges. Such an axis projects everything to 0
// and can never show a gap, so the overlap tests pass over it.
bool IsZero(const Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// Needs at least one point, since the first one starts the range.
Interval Project(const Vec3& axis, const Vec3* points, int n)
{
    Interval r{Vec3Dot(axis, points[0]), Vec3Dot(axis, points[0])};
    for (int i = 1; i < n; ++i) {
        const float d = Vec3Dot(axis, points[i]);
        r.lo = std::min(r.lo, d);
        r.hi = std::max(r.hi, d);
    }
    return r;
}

// Finds the range without building the eight corners: an edge pointing against the axis lowers the
// low end, the others raise the high end. With the origin at 5 and edges of 2, -3 and 0 along the
// axis, the range is 2 to 7.
Interval Project(const Vec3& axis, const OrientedBox& box)
{
    const float o = Vec3Dot(axis, box.origin);
    Interval r{o, o};
    for (const Vec3* e : {&box.edgeA, &box.edgeB, &box.edgeC}) {
        const float d = Vec3Dot(axis, *e);
        if (d < 0) r.lo += d;
        else r.hi += d;
    }
    return r;
}

OrientedBox FromBounds(const BoxBounds& b)
{
    return {b.min, {b.max.x - b.min.x, 0, 0}, {0, b.max.y - b.min.y, 0}, {0, 0, b.max.z - b.min.z}};
}

// Strict comparisons, so shapes that only touch are not separated: 0 to 1 and 1 to 2 count as
// overlapping.
bool Separated(const Interval& a, const Interval& b) { return a.lo > b.hi || b.lo > a.hi; }

// The 13 axes of a triangle against a box: the box edges, the triangle normal and
// the triangle edges crossed with the box edges.
int TriangleBoxAxes(const Vec3& p0, const Vec3& p1, const Vec3& p2, const OrientedBox& box, Vec3 axes[13])
{
    // The edges serve as the box's face normals, which is right as long as they stand at right
    // angles to each other.
    const Vec3* edges[3] = {&box.edgeA, &box.edgeB, &box.edgeC};
    int n = 0;
    for (const Vec3* e : edges) axes[n++] = *e;
    const Vec3 t[3] = {Sub(p1, p0), Sub(p2, p1), Sub(p0, p2)};
    // A triangle with no area gives a zero normal here, which the overlap test skips.
    axes[n++] = Vec3Cross(t[0], Sub(p2, p0));
    for (const Vec3& te : t)
        for (const Vec3* e : edges) axes[n++] = Vec3Cross(te, *e);
    return n;
}

} // namespace

// The index is a bit pattern: 1 adds edgeA, 2 adds edgeC and 4 adds edgeB. So corner 6 is the
// origin plus edgeB plus edgeC.
void BoxCorners(const OrientedBox& b, Vec3 out[8])
{
    const Vec3 o = b.origin, a = b.edgeA, bb = b.edgeB, c = b.edgeC;
    out[0] = o;
    out[1] = Add(o, a);
    out[2] = Add(o, c);
    out[3] = Add(Add(o, a), c);
    out[4] = Add(o, bb);
    out[5] = Add(Add(o, bb), a);
    out[6] = Add(Add(o, bb), c);
    out[7] = Add(Add(Add(o, bb), a), c);
}

// Only the corner is transformed as a point; the edges go through as directions. Corners are sums
// of origin and edges, so a translation in the edges would be counted more than once.
HRESULT BoxToOrientedBox(const BoxBounds& bounds, const Matrix4x4& m, OrientedBox& out)
{
    const OrientedBox local = FromBounds(bounds);
    TransformPoint(out.origin, bounds.min, m);
    TransformVector(out.edgeA, local.edgeA, m);
    TransformVector(out.edgeB, local.edgeB, m);
    return TransformVector(out.edgeC, local.edgeC, m);
}

// Grows an empty box around the eight corners. For a turned box the result is larger than the box
// itself, so it suits a first rough test.
void TransformedBoxBounds(const OrientedBox& box, BoxBounds& out)
{
    Vec3 corners[8];
    BoxCorners(box, corners);
    out = BoxBounds::Empty();
    for (const Vec3& c : corners) AddPointToBounds(c, out.min, out.max);
}

// On each axis the larger minimum must not exceed the smaller maximum. For 0 to 2 against 1 to 3
// that is 1 against 2, an overlap; touching faces count too.
int BoxOverlap(const BoxBounds& a, const BoxBounds& b)
{
    return std::max(a.min.x, b.min.x) <= std::min(a.max.x, b.max.x) &&
           std::max(a.min.y, b.min.y) <= std::min(a.max.y, b.max.y) &&
           std::max(a.min.z, b.min.z) <= std::min(a.max.z, b.max.z);
}

// Six axes are enough for a segment: the three box directions and their cross products with the
// segment. If p equals q the cross products are zero and skipped, which leaves a plain test of a
// point in the box.
int SegmentBoxOverlap(const Vec3& p, const Vec3& q, const BoxBounds& bounds)
{
    const OrientedBox box = FromBounds(bounds);
    const Vec3 seg[2] = {p, q};
    const Vec3 d = Sub(q, p);
    const Vec3 axes[6] = {
        Vec3Cross(d, {1, 0, 0}), Vec3Cross(d, {0, 1, 0}), Vec3Cross(d, {0, 0, 1}), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Vec3& axis : axes)
        if (!IsZero(axis) && Separated(Project(axis, seg, 2), Project(axis, box))) return 0;
    return 1;
}

int SegmentOrientedBoxOverlap(const Vec3& p, const Vec3& q, const OrientedBox& box)
{
    const Vec3 seg[2] = {p, q};
    const Vec3 d = Sub(q, p);
    const Vec3 axes[6] = {
        Vec3Cross(d, box.edgeA), Vec3Cross(d, box.edgeB), Vec3Cross(d, box.edgeC), box.edgeA, box.edgeB, box.edgeC};
    for (const Vec3& axis : axes)
        if (!IsZero(axis) && Separated(Project(axis, seg, 2), Project(axis, box))) return 0;
    return 1;
}

int TriangleOrientedBoxOverlap(const Vec3& p0, const Vec3& p1, const Vec3& p2, const OrientedBox& box)
{
    Vec3 axes[13];
    const int n = TriangleBoxAxes(p0, p1, p2, box, axes);
    const Vec3 tri[3] = {p0, p1, p2};
    for (int i = 0; i < n; ++i)
        if (!IsZero(axes[i]) && Separated(Project(axes[i], tri, 3), Project(axes[i], box))) return 0;
    return 1;
}

int TriangleBoxOverlap(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& origin, const Vec3& edgeA,
                       const Vec3& edgeB, const Vec3& edgeC)
{
    return TriangleOrientedBoxOverlap(p0, p1, p2, OrientedBox{origin, edgeA, edgeB, edgeC});
}

// Fifteen axes: three edges of each box and the nine cross products between them. The cross
// products catch boxes that pass each other edge to edge, where no face direction shows the gap.
int OrientedBoxOverlap(const OrientedBox& a, const OrientedBox& b)
{
    const Vec3 ea[3] = {a.edgeA, a.edgeB, a.edgeC}, eb[3] = {b.edgeA, b.edgeB, b.edgeC};
    Vec3 axes[15];
    int n = 0;
    for (const Vec3& e : ea) axes[n++] = e;
    for (const Vec3& e : eb) axes[n++] = e;
    for (const Vec3& x : ea)
        for (const Vec3& y : eb) axes[n++] = Vec3Cross(x, y);
    for (const Vec3& axis : axes)
        if (!IsZero(axis) && Separated(Project(axis, a), Project(axis, b))) return 0;
    return 1;
}

int TriangleTriangleOverlap(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& q0, const Vec3& q1,
                            const Vec3& q2)
{
    const Vec3 tp[3] = {p0, p1, p2}, tq[3] = {q0, q1, q2};
    const Vec3 ep[3] = {Sub(p1, p0), Sub(p2, p1), Sub(p0, p2)}, eq[3] = {Sub(q1, q0), Sub(q2, q1), Sub(q0, q2)};
    const Vec3 np = Vec3Cross(ep[0], Sub(p2, p0)), nq = Vec3Cross(eq[0], Sub(q2, q0));
    // Two normals, nine edge-edge crosses, and each edge crossed with its own normal.
    Vec3 axes[17];
    int n = 0;
    axes[n++] = np;
    axes[n++] = nq;
    for (const Vec3& a : ep)
        for (const Vec3& b : eq) axes[n++] = Vec3Cross(a, b);
    // These matter when both triangles lie in one plane: all nine edge-edge products then point
    // along the normal, and only directions within the plane can show a gap between them.
    for (const Vec3& a : ep) axes[n++] = Vec3Cross(a, np);
    for (const Vec3& b : eq) axes[n++] = Vec3Cross(b, nq);
    for (const Vec3& axis : axes)
        if (!IsZero(axis) && Separated(Project(axis, tp, 3), Project(axis, tq, 3))) return 0;
    return 1;
}

// Gives the fraction of the way from p to q at which the last of the box's slabs is entered. It
// does not check that the segment hits the box, so that has to be known beforehand; 0 also comes
// back when no slab is entered from outside.
float SegmentBoxEntryFraction(const Vec3& p, const Vec3& q, const OrientedBox& box)
{
    const Vec3 d = Sub(q, p);
    const Vec3 axes[6] = {
        Vec3Cross(d, box.edgeA), Vec3Cross(d, box.edgeB), Vec3Cross(d, box.edgeC), box.edgeA, box.edgeB, box.edgeC};
    float result = 0.0f;
    for (const Vec3& axis : axes) {
        const float a = Vec3Dot(axis, p), b = Vec3Dot(axis, q);
        const Interval i = Project(axis, box);
        float f;
        // The strict comparisons make a and b differ, so the division is sound and f lies between
        // 0 and 1. From 0 to 10 against a slab of 4 to 6, f is 0.4.
        if (a < i.lo && i.lo < b) f = (i.lo - a) / (b - a);
        else if (a > i.hi && i.hi > b) f = (i.hi - a) / (b - a);
        else continue;
        if (f >= result) result = f;
    }
    return result;
}

// How far the box can move from startBox towards endBox before it meets the triangle. The axes
// come from startBox alone, so the box is taken to move without turning. The result stays 0 when
// the two already meet at the start.
float TriangleBoxSweepFraction(const Vec3& p0, const Vec3& p1, const Vec3& p2, const OrientedBox& startBox,
                               const OrientedBox& endBox)
{
    Vec3 axes[13];
    const int n = TriangleBoxAxes(p0, p1, p2, startBox, axes);
    const Vec3 tri[3] = {p0, p1, p2};
    float result = 0.0f;
    for (int k = 0; k < n; ++k) {
        const Interval t = Project(axes[k], tri, 3);
        const Interval s = Project(axes[k], startBox), e = Project(axes[k], endBox);
        float f;
        // The gap divided by the movement of the facing side. With the triangle starting at 5 and
        // the box's high side going from 2 to 6, f is 3 / 4 = 0.75. Above 1 the box stops before
        // closing this gap.
        if (t.lo > s.hi) f = (t.lo - s.hi) / (e.hi - s.hi);
        else if (s.lo > t.hi) f = (t.hi - s.lo) / (e.lo - s.lo);
        else continue;
        result = std::max(result, f);
    }
    return result;
}

// Like the triangle sweep, but for two boxes, and it also reports the axis whose gap closes last.
// That axis keeps the length of the edge or cross product it came from, so normalise it before
// using it as a direction.
float BoxSweepFraction(const OrientedBox& startBox, const OrientedBox& endBox, const OrientedBox& other, Vec3* axisOut)
{
    const Vec3 es[3] = {startBox.edgeA, startBox.edgeB, startBox.edgeC},
               eo[3] = {other.edgeA, other.edgeB, other.edgeC};
    Vec3 axes[15];
    int n = 0;
    for (const Vec3& e : es) axes[n++] = e;
    for (const Vec3& e : eo) axes[n++] = e;
    for (const Vec3& x : es)
        for (const Vec3& y : eo) axes[n++] = Vec3Cross(x, y);
    // This value, with a zero axis, comes back when no gap yields a fraction of at least -0.1, as
    // when the boxes overlap from the start. Callers can tell it from a contact at 0.
    float result = -0.1f;
    Vec3 best{};
    for (const Vec3& axis : axes) {
        const Interval s = Project(axis, startBox), o = Project(axis, other);
        // Stricter than Separated: boxes that just touch go on to the division, so a contact at
        // the start gives fraction 0 and an axis.
        if (s.hi > o.lo && s.lo < o.hi) continue;
        const Interval e = Project(axis, endBox);
        float f;
        // Without movement along the axis the divisor would be 0; such an axis sets no limit and
        // is passed over.
        if (s.hi <= o.lo && e.hi != s.hi) f = (o.lo - s.hi) / (e.hi - s.hi);
        else if (s.lo >= o.hi && s.lo != e.lo) f = (o.hi - s.lo) / (e.lo - s.lo);
        else continue;
        if (f >= result) {
            result = f;
            best = axis;
        }
    }
    if (axisOut) *axisOut = best;
    return result;
}

// Where the line through p and q crosses the plane of a, b and c, as a fraction from p. With p 3
// above the plane and q 1 below it, that is 3 / 4. The result is not clamped, so values outside 0
// to 1 mean a crossing beyond the segment.
float SegmentPlaneFraction(const Vec3& p, const Vec3& q, const Vec3& a, const Vec3& b, const Vec3& c)
{
    const Vec3 n = Vec3Cross(Sub(b, a), Sub(c, b));
    const float denominator = Vec3Dot(n, Sub(p, q));
    // The segment runs parallel to the plane, or a, b and c span none: 1 stands for the full way
    // without a crossing.
    if (denominator == 0.0f) return 1.0f;
    return Vec3Dot(n, Sub(p, a)) / denominator;
}

// The cheap bounds check comes first, then the planes. Their normals point out of the volume, so a
// positive value is outside and a point on a plane is inside.
bool PointInBox(const FrustumVolume& v, float x, float y, float z)
{
    if (x < v.boundsMin.x || x > v.boundsMax.x || y < v.boundsMin.y || y > v.boundsMax.y || z < v.boundsMin.z ||
        z > v.boundsMax.z)
        return false;
    const Vec3 p{x, y, z};
    // At most six planes are read, whatever planeCount says; a negative count reads none.
    const int count = std::clamp<LONG>(v.planeCount, 0, 6);
    for (int i = 0; i < count; ++i)
        if (Vec3Dot(v.planes[i].normal, p) - v.planes[i].distance > 0) return false;
    return true;
}

// Rejects a box only when it lies wholly beyond the bounds or a single plane. A box near a corner
// of the volume can pass without touching it, so true means "may be visible".
bool PlanesBoxTest(const FrustumVolume& v, const BoxBounds& box)
{
    if (!BoxOverlap(BoxBounds{v.boundsMin, v.boundsMax}, box)) return false;
    const Vec3 ext = Sub(box.max, box.min);
    const int count = std::clamp<LONG>(v.planeCount, 0, 6);
    for (int i = 0; i < count; ++i) {
        const Vec3& nrm = v.planes[i].normal;
        // The smallest value over the corners: start at min, add each extent whose
        // normal component is negative.
        float smallest = Vec3Dot(nrm, box.min) - v.planes[i].distance;
        // With normal.x -1, distance -4 and x from 2 to 5, the value at min is 2; adding 3 * -1
        // gives -1, so part of the box is inside this plane.
        if (nrm.x < 0) smallest += ext.x * nrm.x;
        if (nrm.y < 0) smallest += ext.y * nrm.y;
        if (nrm.z < 0) smallest += ext.z * nrm.z;
        if (smallest > 0) return false;
    }
    return true;
}

// The same test for a turned box, with its enclosing bounds as the first check. One corner that is
// not outside a plane is enough to keep the box for that plane.
bool PlanesOrientedBoxTest(const FrustumVolume& v, const OrientedBox& box)
{
    BoxBounds bounds;
    TransformedBoxBounds(box, bounds);
    if (!BoxOverlap(BoxBounds{v.boundsMin, v.boundsMax}, bounds)) return false;
    Vec3 corners[8];
    BoxCorners(box, corners);
    const int count = std::clamp<LONG>(v.planeCount, 0, 6);
    for (int i = 0; i < count; ++i) {
        bool allOutside = true;
        for (const Vec3& c : corners)
            if (!(Vec3Dot(v.planes[i].normal, c) > v.planes[i].distance)) {
                allOutside = false;
                break;
            }
        if (allOutside) return false;
    }
    return true;
}

// Tests the segment in the query against one convex polygon. The query changes only on a hit, so
// it can be passed from polygon to polygon and keeps the one with the smallest start height over
// its plane.
bool RayPolygonTest(TraceGeometry& query, const Vec3* points, const Vec3& normal, int count)
{
    if (!points || count < 3) return false;
    const float ds = Vec3Dot(normal, Sub(query.start, points[0]));
    const float de = Vec3Dot(normal, Sub(query.end, points[0]));
    // The start must be on the front side, the end below planeLimit, and the start nearer to this
    // plane than to that of the hit kept so far. Written with !, the last two also refuse a NaN.
    if (ds < 0 || !(de < query.planeLimit) || !(ds < query.nearest)) return false;
    const float f = ds / (ds - de);
    const Vec3 candidate{query.start.x + f * (query.end.x - query.start.x),
                         query.start.y + f * (query.end.y - query.start.y),
                         query.start.z + f * (query.end.z - query.start.z)};
    // The corners must run counterclockwise seen from the side the normal points to; in the other
    // order every inner point would be refused. The modulo closes the last edge, and a point
    // exactly on an edge counts as a hit.
    for (int i = 0; i < count; ++i) {
        const Vec3& a = points[i];
        const Vec3& b = points[(i + 1) % count];
        if (Vec3Dot(Vec3Cross(Sub(b, a), Sub(candidate, a)), normal) < 0) return false;
    }
    // This is the start's height over the plane, scaled by the normal's length, and not the
    // distance along the ray.
    query.nearest = ds;
    query.hitNormal = normal;
    query.hitPoint = candidate;
    return true;
}

// Builds a view matrix whose rows are right, forward and up, with the translation in the fourth
// column. It fails when eye and at nearly coincide, and then leaves out untouched.
HRESULT MatrixLookAtRows(Matrix4x4& out, const Vec3& eye, const Vec3& at, const Vec3& up)
{
    Vec3 forward = Sub(at, eye);
    if (Vec3Length(forward) < 1e-6f) return -1;
    Vec3Normalize(forward);
    auto orthogonal = [&](const Vec3& u, float along) {
        return Vec3{u.x - along * forward.x, u.y - along * forward.y, u.z - along * forward.z};
    };
    Vec3 u = orthogonal(up, Vec3Dot(forward, up));
    // An up vector along the view direction leaves nothing once its forward part is removed. The y
    // axis is tried instead, then the z axis; forward.y and forward.z are simply the dot products
    // with those axes.
    if (Vec3Length(u) < 1e-6f) u = orthogonal({0, 1, 0}, forward.y);
    if (Vec3Length(u) < 1e-6f) u = orthogonal({0, 0, 1}, forward.z);
    if (Vec3Length(u) < 1e-6f) return E_INVALIDARG;
    Vec3Normalize(u);
    const Vec3 right = Vec3Cross(forward, u);
    out = Matrix4x4::Identity();
    const Vec3* rows[3] = {&right, &forward, &u};
    for (int r = 0; r < 3; ++r) {
        out.at(r, 0) = rows[r]->x;
        out.at(r, 1) = rows[r]->y;
        out.at(r, 2) = rows[r]->z;
        // Moves the eye to the origin: with a row of (0, 0, 1) and the eye at z 5 the entry is -5,
        // so z 5 maps to 0.
        out.at(r, 3) = -Vec3Dot(*rows[r], eye);
    }
    return 0;
}

// Reorders the rows to right, up and negated forward, so the view looks down the negative z axis.
// Either failure of MatrixLookAtRows becomes 1, and out is written only on success.
int MatrixLookAt(Matrix4x4& out, const Vec3& eye, const Vec3& at, const Vec3& up)
{
    Matrix4x4 rows;
    if (MatrixLookAtRows(rows, eye, at, up) != 0) return 1;
    Matrix4x4 r = Matrix4x4::Identity();
    for (int c = 0; c < 4; ++c) {
        r.at(0, c) = rows.at(0, c);  // right
        r.at(1, c) = rows.at(2, c);  // up
        r.at(2, c) = -rows.at(1, c); // -forward
    }
    out = r;
    return 0;
}
