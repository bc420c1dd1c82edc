/*
 * Finds where a ray meets the terrain, for a screen point and for a traced segment. PickTerrain
 * turns the screen point into a ray and scans the visible blocks of 16 by 16 cells, while
 * PickTerrainQuad splits a square into quadrants down to pieces of that size; both end in
 * RayCellsHit and RayCellHit. The nearest fraction so far travels down by reference, so a farther
 * cell cannot replace a nearer one. Details of the last accepted hit stay in g_terrainPick, where
 * the callers read them back.
 */
#include "world/TerrainPick.h"

#include <cmath>

#include "world/RenderView.h"
#include "world/Terrain.h"
#include "world/TerrainDraw.h"

TerrainPickResult g_terrainPick;

namespace {

Vec3 Corner(int c, int r)
{
    // Rows run towards negative y and heights are stored at half scale: column 3, row 2 lies at y
    // = -2 * kTerrainSpacing and reads element 3 + 2 * kTerrainSize.
    return Vec3{c * kTerrainSpacing, -r * kTerrainSpacing, g_terrain.heightLayer[c + kTerrainSize * r] * 2.0f};
}
Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Quadrants outside the view are skipped; without a render context every box counts
// as seen.
bool BoxVisible(const OrientedBox& b)
{
    if (!g_renderView) return true;
    const float box[12] = {b.origin.x, b.origin.y, b.origin.z, b.edgeA.x, b.edgeA.y, b.edgeA.z,
                           b.edgeB.x,  b.edgeB.y,  b.edgeB.z,  b.edgeC.x, b.edgeC.y, b.edgeC.z};
    return g_renderView->IsBoxVisible(box);
}

} // namespace

LONG RayCellHit(int r, int c, const Vec3& start, const Vec3& end, float& best)
{
    // A cell needs the corners one row and one column further on, so the last row and column start
    // no cell.
    if (r < 0 || c < 0 || r >= kTerrainSize - 1 || c >= kTerrainSize - 1) return 0;
    const Vec3 p00 = Corner(c, r), p01 = Corner(c, r + 1), p11 = Corner(c + 1, r + 1);
    Vec3 n;
    TriangleNormalFromPoints(p00, p01, p11, n);
    const Vec3 d = Sub(end, start);
    const float nd = Vec3Dot(n, d);
    if (!(nd < 0)) return 0; // parallel, or running out through the back side
    // Solves n.(start + t * d) = n.p00. Over flat ground at height 0, a ray from z 10 to z -10
    // with n = (0, 0, 1) gives -(10 - 0) / -20 = 0.5.
    const float t = -(Vec3Dot(n, start) - Vec3Dot(n, p00)) / nd;
    if (!(t >= 0 && t < best)) return 0;
    const Vec3 hit{start.x + t * d.x, start.y + t * d.y, start.z + t * d.z};
    // The plane of this one triangle stands for the whole square cell. Because y falls as rows
    // rise, p00.y is the upper limit and p11.y the lower.
    if (hit.x < p00.x || hit.x > p11.x || hit.y > p00.y || hit.y < p11.y) return 0;
    best = t;
    g_terrainPick.best = t;
    g_terrainPick.point = hit;
    g_terrainPick.vertex = c + kTerrainSize * r;
    return g_terrainPick.vertex;
}

LONG RayCellsHit(int c0, int r0, int, const Vec3& start, const Vec3& end, float& best, int n)
{
    const float before = best;
    LONG last = 0;
    for (int r = r0; r < r0 + n; ++r)
        for (int c = c0; c < c0 + n; ++c) {
            const float was = best;
            const LONG index = RayCellHit(r, c, start, end, best);
            // Vertex 0 and a miss both come back as 0, so a hit is recognised by best having
            // shrunk, not by the index.
            if (best < was) last = index;
        }
    return best < before ? last : 0;
}

bool PickTerrainQuad(TraceGeometry& trace, int c0, int r0, int size)
{
    if (size <= 16) {
        float best = trace.nearest;
        RayCellsHit(c0, r0, 0, trace.start, trace.end, best, size);
        if (!(best < trace.nearest)) return false;
        // The reported point sits 3 units above the ground, so its fraction is measured again from
        // the raised point and must still beat trace.nearest. That is why the search above works
        // on a copy of it.
        const Vec3 raised{g_terrainPick.point.x, g_terrainPick.point.y, g_terrainPick.point.z + 3.0f};
        const Vec3 along = Sub(trace.end, trace.start);
        const float length = Vec3Length(along);
        if (!(length > 0)) return false;
        const Vec3 to = Sub(raised, trace.start);
        const float fraction = Vec3Length(to) / length;
        if (!(fraction < trace.nearest)) return false;
        trace.nearest = fraction;
        trace.hitPoint = raised;
        return true;
    }
    const int h = size / 2;
    const int origins[4][2] = {{c0, r0}, {c0 + h, r0}, {c0 + h, r0 + h}, {c0, r0 + h}};
    bool improved = false;
    for (const auto& o : origins) {
        OrientedBox box;
        box.origin = Vec3{o[0] * kTerrainSpacing, -o[1] * kTerrainSpacing, 0};
        box.edgeA = Vec3{h * kTerrainSpacing, 0, 0};
        box.edgeB = Vec3{0, -h * kTerrainSpacing, 0};
        box.edgeC = Vec3{0, 0, 600};
        // The recursion comes last because it is the costly test and changes trace; a hit in one
        // quadrant lowers trace.nearest for those after it.
        if (BoxVisible(box) && SegmentOrientedBoxOverlap(trace.start, trace.end, box) &&
            PickTerrainQuad(trace, o[0], o[1], h))
            improved = true;
    }
    return improved;
}

LONG PickTerrain(int sx, int sy)
{
    g_terrainPick = {};
    const CRenderView* view = g_renderView;
    if (!view) return -1;
    Vec3 eye, far;
    view->UnprojectRay(sx, sy, eye, far);
    const float dz = far.z - eye.z;
    // Only a ray going down from above the ground reaches z = 0 ahead of the eye.
    if (!(eye.z > 0 && dz < 0)) return -1;
    // With the eye at z 100 and the far point at z -300, t is 100 / 400 = 0.25. This makes the
    // ground point the unit in which best is measured.
    const float t = -eye.z / dz;
    const Vec3 ground{eye.x + t * (far.x - eye.x), eye.y + t * (far.y - eye.y), 0};
    // Starting far above 1 lets the ray also hit terrain lying beyond its crossing of z = 0.
    float best = 1e38f;
    for (int r0 = 0; r0 < terrainRows; r0 += 16)
        for (int c0 = 0; c0 < terrainCols; c0 += 16) {
            // Four cells just inside the block's corners stand for its visibility; one visible
            // sample is enough to search the whole block.
            const int cells[4][2] = {{c0 + 1, r0 + 1}, {c0 + 1, r0 + 15}, {c0 + 15, r0 + 1}, {c0 + 15, r0 + 15}};
            bool visible = false;
            for (const auto& k : cells) {
                const float x = k[0] * kTerrainSpacing, y = -k[1] * kTerrainSpacing;
                if (IsTerrainCornerVisible(x, y, GetTerrainHeight(x, y), 100.0f)) {
                    visible = true;
                    break;
                }
            }
            if (visible) RayCellsHit(c0, r0, 0, eye, ground, best, 16);
        }
    return g_terrainPick.vertex;
}
