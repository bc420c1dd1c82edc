// Normals and bounding hulls of Z meshes.
#include "world/ZMeshGeometry.h"

#include <algorithm>

namespace {

// Starting the minimum high and the maximum low lets the first point set both.
constexpr float kBoundsStart = 268435456.0f;
// Corner numbers of the faces at low z, high z, high x, low x, high y and low y, in that order.
// The first three corners of a row define its normal, so changing their order would turn it
// inwards and break PointInHull.
constexpr WORD kHullFaces[6][4] = {{3, 2, 1, 0}, {5, 6, 7, 4}, {2, 6, 5, 1}, {4, 7, 3, 0}, {7, 6, 2, 3}, {1, 5, 4, 0}};

void FaceNormals(ZObject& o)
{
    o.faceNormals.assign(o.faces.size(), Vec3{});
    for (size_t i = 0; i < o.faces.size(); ++i) {
        const ZFace& f = o.faces[i];
        TriangleNormal(o.vertices[f.a], o.vertices[f.b], o.vertices[f.c], o.faceNormals[i]);
    }
}

void MeanVertexNormals(ZObject& o)
{
    o.normals.assign(o.vertices.size(), Vec3{});
    std::vector<int> uses(o.vertices.size(), 0);
    for (size_t i = 0; i < o.faces.size(); ++i) {
        const ZFace& f = o.faces[i];
        for (WORD v : {f.a, f.b, f.c}) {
            Vec3Add(o.normals[v], o.faceNormals[i], o.normals[v]);
            ++uses[v];
        }
    }
    for (size_t v = 0; v < o.normals.size(); ++v) {
        // A vertex that no face uses keeps a zero normal; this also avoids dividing by zero.
        if (uses[v] > 0) {
            Vec3Scale(o.normals[v], 1.0f / static_cast<float>(uses[v]), o.normals[v]);
        }
    }
    o.normalCount = static_cast<WORD>(o.normals.size());
}

} // namespace

void ComputeZMeshNormals(ZModelSlot& slot)
{
    for (ZObject& o : slot.objects) {
        if (o.faces.empty()) {
            continue;
        }
        FaceNormals(o);
        // Vertex normals that are already present are kept, whereas ComputeBinaryZNormals replaces
        // them.
        if (o.normals.empty()) {
            MeanVertexNormals(o);
        }
    }
}

void ComputeBinaryZNormals(ZModelSlot& slot)
{
    for (ZObject& o : slot.objects) {
        FaceNormals(o);
        MeanVertexNormals(o);
    }
}

void BuildHull(ZHull& hull, float minX, float maxX, float minY, float maxY, float minZ, float maxZ)
{
    for (int f = 0; f < 6; ++f) {
        std::copy_n(kHullFaces[f], 4, hull.faces[f]);
    }
    for (int c = 0; c < 8; ++c) {
        // Corners 1, 3 and 4 differ from corner 0 along x, y and z alone, which HullBox relies on
        // for its edges. Corner 6 is high on all three axes.
        const bool highX = c == 1 || c == 2 || c == 5 || c == 6;
        const bool highY = c == 2 || c == 3 || c == 6 || c == 7;
        hull.corners[c] = {highX ? maxX : minX, highY ? maxY : minY, c >= 4 ? maxZ : minZ};
    }
    for (int f = 0; f < 6; ++f) {
        TriangleNormal(hull.corners[hull.faces[f][0]], hull.corners[hull.faces[f][1]], hull.corners[hull.faces[f][2]],
                       hull.normals[f]);
    }
    hull.min = {minX, minY, minZ};
    hull.max = {maxX, maxY, maxZ};
}

void ComputeZMeshBounds(ZModelSlot& slot, ZHull& hull)
{
    Vec3 meshMin{kBoundsStart, kBoundsStart, kBoundsStart};
    Vec3 meshMax{-kBoundsStart, -kBoundsStart, -kBoundsStart};
    for (ZObject& o : slot.objects) {
        Vec3 lo{kBoundsStart, kBoundsStart, kBoundsStart};
        Vec3 hi{-kBoundsStart, -kBoundsStart, -kBoundsStart};
        for (const Vec3& v : o.vertices) {
            AddPointToBounds(v, lo, hi);
        }
        BuildHull(o.hull, lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
        meshMin = {std::min(meshMin.x, lo.x), std::min(meshMin.y, lo.y), std::min(meshMin.z, lo.z)};
        meshMax = {std::max(meshMax.x, hi.x), std::max(meshMax.y, hi.y), std::max(meshMax.z, hi.z)};
    }
    // Applies to the hull of the whole mesh; the objects' own hulls, built above, keep their top
    // at 0.
    if (!slot.objects.empty() && meshMax.y == 0.0f) {
        meshMax.y = 20.0f;
    }
    BuildHull(hull, meshMin.x, meshMax.x, meshMin.y, meshMax.y, meshMin.z, meshMax.z);
}

// The hull's face normals point outwards, so a point inside sees every face's first
// corner on the positive side of that face's normal.
bool PointInHull(const Vec3& point, const ZHull& hull)
{
    for (int f = 0; f < 6; ++f) {
        Vec3 toCorner;
        Vec3Subtract(hull.corners[hull.faces[f][0]], point, toCorner);
        // A point on a face gives 0 and counts as inside. With the top at z 10, a point at z 5
        // gives 5 for that face, and one at z 12 gives -2 and is rejected.
        if (Vec3Dot(toCorner, hull.normals[f]) < 0) {
            return false;
        }
    }
    return true;
}
