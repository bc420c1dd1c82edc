// Finding the terrain cell along a segment: each cell's plane through its corners
// (32 c, -32 r), (32 c, -32 (r + 1)), (32 (c + 1), -32 (r + 1)) at their heights,
// hit only from its front side and within the cell's square.
#pragma once

#include "app/Collision.h"
#include "platform/Types.h"

// The best fraction found, the hit point and the hit vertex index (-1 none).
struct TerrainPickResult {
    float best = 1e38f;
    Vec3 point;
    LONG vertex = -1;
};
extern TerrainPickResult g_terrainPick;

// The segment start..end against cell (c, r): when it runs into the cell's front
// side at t (0 <= t < best) inside the square, best = t, the pick result is
// recorded and the vertex index returned; else 0. Cells of the last row and column
// (whose corners lie outside the grid) are never hit.
LONG RayCellHit(int r, int c, const Vec3& start, const Vec3& end, float& best);
// Over the n x n cells from (c0, r0); the last hit index when best improved, else 0.
LONG RayCellsHit(int c0, int r0, int unused, const Vec3& start, const Vec3& end, float& best, int n);
// The vertex index of the cell under a screen point, or -1: the ray from the eye
// down to z = 0 against the cells of the visible blocks. A ray that never comes down
// to z = 0 picks nothing.
LONG PickTerrain(int sx, int sy);
// The trace's segment against a square of size cells, split into quadrants whose
// boxes are visible and overlap the segment; true when the trace's nearest
// improved. hitPoint is the hit 3 units up.
bool PickTerrainQuad(TraceGeometry& trace, int c0, int r0, int size);
