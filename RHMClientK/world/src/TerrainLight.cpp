// The brightness of the terrain's vertices: from the stored light planes, or from
// the sun with terrain shadows, smoothed; then the lamps at night.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/GameContext.h"
#include "world/RenderView.h"
#include "world/SceneHooks.h"
#include "world/Terrain.h"

namespace {

// Height bytes the shadow ray gains per column when the light direction's z and x are equal in
// size, before truncation.
constexpr float kShadowRisePerStep = 7.619048f;
constexpr LONG kFirstRoomWorld = 9999;

// The shadow march's rise per column step; a vertical sun (x = 0) casts no shadow,
// so its rise is taken as beyond any height.
int ShadowRise(const Vec3& dir, float sign)
{
    const double rise = static_cast<double>(dir.z) / static_cast<double>(dir.x) * kShadowRisePerStep * sign;
    if (!std::isfinite(rise) || rise > 1.0e6) return 1000000;
    if (rise < -1.0e6) return -1000000;
    return static_cast<int>(rise);
}

// Walks from the vertex along its own row, to the side lightDir.x points to, and compares a
// climbing ray with the stored heights; lightDir.y plays no part. With a height of 10 and a rise
// of 3, the column two steps away casts a shadow if its byte is above 16.
bool InShadow(const Vec3& dir, int c, int r)
{
    const BYTE* row = g_terrain.heightLayer + kTerrainSize * r;
    long long h = row[c];
    const int step = dir.x >= 0 ? 1 : -1;
    const int rise = ShadowRise(dir, dir.x >= 0 ? 1.0f : -1.0f);
    // Step 0 compares the vertex with itself and cannot hit, so at most nine neighbours are
    // tested. Reaching the grid's edge ends the march unshadowed.
    for (int k = 0; k < 10; ++k) {
        const int col = c + step * k;
        if (col < 0 || col >= kTerrainSize) break;
        if (h < row[col]) return true;
        h += rise;
    }
    return false;
}

} // namespace

TerrainLighting CurrentTerrainLighting()
{
    TerrainLighting l;
    if (const CRenderView* view = g_renderView) {
        l.lightLevel = view->lightLevel;
        l.shadeLevel = view->shadeLevel;
        l.lightDir = Vec3{view->lightDir[0], view->lightDir[1], view->lightDir[2]};
        l.lampsLit = view->lampsLit;
    }
    return l;
}

// Brightness goes from lightLevel to shadeLevel as the normal turns away from lightDir. With
// levels 1.0 and 0.4, a normal at right angles gives d = 0, g = 1/3 and a result of 0.8. A d of
// -0.5 or less gives the full lightLevel, and the cap of d at 1 ends the range at shadeLevel.
float LightModel(const TerrainLighting& l, const Vec3& n)
{
    const float d = std::min(-(l.lightDir.x * n.x + l.lightDir.y * n.y + l.lightDir.z * n.z), 1.0f);
    const float g = (d + 0.5f) * 2.0f / 3.0f;
    const float b = g <= 0 ? l.lightLevel : l.lightLevel - g * (l.lightLevel - l.shadeLevel);
    return b < 0 ? 0.0f : b;
}

void ComputeTerrainLight(const TerrainLighting& l)
{
    // Each cell's triangle normal once: every vertex averages the normals of the four
    // points half a cell around it, which fall into (up to) four cells.
    static std::vector<Vec3> normals(kTerrainVertices);
    for (int r = 0; r < kTerrainSize; ++r)
        for (int c = 0; c < kTerrainSize; ++c)
            GetTerrainNormal((c + 0.5f) * kTerrainSpacing, -(r + 0.5f) * kTerrainSpacing,
                             normals[static_cast<size_t>(c + kTerrainSize * r)]);
    // The cell a coordinate half a cell off the vertex falls in (truncation toward
    // zero, as the point queries take it).
    auto cellOf = [](int v, float half) { return static_cast<int>(std::trunc(static_cast<float>(v) + half)); };
    const BYTE* plane = g_terrain.lightPlanes[std::clamp<LONG>(sunIndex, 0, 3)];
    for (int r = 0; r < kTerrainSize; ++r)
        for (int c = 0; c < kTerrainSize; ++c) {
            const int i = c + kTerrainSize * r;
            // The stored plane counts here too, as a mask: a 0 byte forces plain shade even where
            // no hill blocks the light.
            if (InShadow(l.lightDir, c, r) || plane[i] == 0) {
                g_terrain.lightLayer[i] = static_cast<BYTE>(l.shadeLevel * 255.0f);
                continue;
            }
            Vec3 sum;
            for (float dx : {-0.5f, 0.5f})
                for (float dy : {-0.5f, 0.5f}) {
                    // Vertex 5 averages cells 4 and 5; vertex 0 takes cell 0 twice, because -0.5
                    // truncates to 0. Four normals are summed at the edges as well, so dividing by
                    // 4 holds everywhere.
                    const int nc = std::min(cellOf(c, dx), kTerrainSize - 1),
                              nr = std::min(cellOf(r, dy), kTerrainSize - 1);
                    const Vec3& n = normals[static_cast<size_t>(nc + kTerrainSize * nr)];
                    sum.x += n.x;
                    sum.y += n.y;
                    sum.z += n.z;
                }
            const Vec3 avg{sum.x / 4, sum.y / 4, sum.z / 4};
            g_terrain.lightLayer[i] = static_cast<BYTE>(std::clamp(LightModel(l, avg) * 255.0f, 0.0f, 255.0f));
        }
}

void SmoothTerrainLight(const TerrainLighting& l, int width, int rows)
{
    width = std::min(width, kTerrainSize);
    rows = std::min(rows, kTerrainSize);
    const int side = l.lightDir.x >= 0 ? 1 : -1;
    BYTE* light = g_terrain.lightLayer;
    // Works in place: the row above is already smoothed when it is read, and so is the side
    // neighbour when side is -1, so another scan order would give other values. The outermost rows
    // and columns are left as they are, since they lack a neighbour.
    for (int r = 1; r < rows - 1; ++r)
        for (int c = 1; c < width - 1; ++c) {
            const int i = c + kTerrainSize * r;
            light[i] =
                static_cast<BYTE>((light[i - kTerrainSize] + light[i + kTerrainSize] + light[i + side] + light[i]) / 4);
        }
}

void AddLampLight()
{
    SceneHooks().SwitchLamps(true, [](const Vec3& p) {
        const float ground = GetTerrainHeight(p.x, p.y);
        // The lamp's reach in cells shrinks with its height over the ground: 0 gives 7, 90 gives 3
        // and 160 gives 0.
        const int m = static_cast<int>(std::clamp((180.0f - (p.z - ground)) / 180.0f * 7.0f, -1.0e6f, 1.0e6f));
        if (m <= 0) return; // a lamp that high lights no vertex (and the fall-off divides by m)
        const int lc = static_cast<int>(std::trunc(std::clamp(p.x / kTerrainSpacing, -1.0e6f, 1.0e6f)));
        const int lr = static_cast<int>(std::trunc(std::clamp(-p.y / kTerrainSpacing, -1.0e6f, 1.0e6f)));
        for (int r = lr - m; r <= lr + m; ++r)
            for (int c = lc - m; c <= lc + m; ++c) {
                if (c < 0 || c >= kTerrainSize || r < 0 || r >= kTerrainSize) continue;
                const Vec3 vertex{c * kTerrainSpacing, -r * kTerrainSpacing, 0};
                // Full strength at the lamp, falling in a straight line to nothing at 40 * m
                // units, which is 280 for m = 7. Overlapping lamps add up and stop at 255.
                const float f =
                    std::clamp(1.0f - Vec3DistanceXY(vertex, p) * 0.025f / static_cast<float>(m), 0.0f, 1.0f);
                BYTE& v = g_terrain.lightLayer[c + kTerrainSize * r];
                v = static_cast<BYTE>(std::min(255, v + static_cast<int>(f * 255.0f)));
            }
    });
}

void RebuildTerrainLight() { RebuildTerrainLight(CurrentTerrainLighting()); }

// Both branches write lightLayer afresh before the lamps are added, so repeated calls do not pile
// up lamp light. AddLampLight must therefore stay after them.
void RebuildTerrainLight(const TerrainLighting& l)
{
    if (lightFromPlanes) {
        const BYTE* plane = g_terrain.lightPlanes[std::clamp<LONG>(sunIndex, 0, 3)];
        // The plane byte blends from shade to light: with levels 0.4 and 1.0, a byte of 0 gives
        // 102, 128 gives 178 and 255 gives 255.
        for (int i = 0; i < kTerrainVertices; ++i)
            g_terrain.lightLayer[i] = static_cast<BYTE>(
                std::clamp(l.shadeLevel * 255.0f + (l.lightLevel - l.shadeLevel) * plane[i], 0.0f, 255.0f));
    } else {
        ComputeTerrainLight(l);
        SmoothTerrainLight(l, kTerrainSize, kTerrainSize);
    }
    // Worlds from this number up keep the light without lamps; SwitchLamps is called for them
    // neither on nor off.
    if (SceneHooks().WorldNumber() >= kFirstRoomWorld) return;
    if (l.lampsLit) {
        AddLampLight();
    } else {
        SceneHooks().SwitchLamps(false, nullptr);
    }
}
