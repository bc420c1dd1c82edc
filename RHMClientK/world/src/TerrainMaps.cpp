// The terrain layers, the terrain files of a world and the ground queries.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/AppFolders.h"
#include "platform/PathResolver.h"
#include "world/Frame.h"
#include "world/RenderView.h"
#include "world/SceneHooks.h"
#include "world/Terrain.h"
#include "world/TerrainDraw.h"

// Starts with the same defaults as ResetTerrainMaps: 255 in overlayLayer means no second tile and
// 255 in alphaLayer means no mask, which is how the drawing code tests them.
TerrainMaps g_terrain = [] {
    TerrainMaps m{};
    std::memset(m.alphaLayer, 255, sizeof m.alphaLayer);
    std::memset(m.overlayLayer, 255, sizeof m.overlayLayer);
    std::memset(m.baseLayer, 1, sizeof m.baseLayer);
    return m;
}();
// The extent DrawTerrain walks, in cells, in steps of one block.
LONG terrainRows = kTerrainSize;
LONG terrainCols = kTerrainSize;
// Picks one of the four light planes; the lighting code clamps it to 0..3 on each read.
LONG sunIndex = 0;
// Set by LoadWorldMaps and read by RebuildTerrainLight: nonzero takes the brightness from the
// stored planes, zero computes it from the sun.
BYTE lightFromPlanes = 0;

namespace {

int Clamp(int v) { return v < 0 ? 0 : (v >= kTerrainSize ? kTerrainSize - 1 : v); }
// The layer's value at a vertex, read at the nearest edge vertex outside the grid.
float At(const BYTE* layer, int c, int r) { return layer[Clamp(c) + kTerrainSize * Clamp(r)]; }

// The opened flag tells a missing file from an empty one, since both return no bytes.
// LoadWorldMaps leaves a layer alone for the first but still applies its resets for the second.
std::vector<BYTE> ReadWhole(const CString& name, bool& opened)
{
    opened = false;
    const auto path = platform::ResolveInstallFile(static_cast<const char*>(name));
    if (!path) return {};
    std::ifstream in(*path, std::ios::binary);
    if (!in) return {};
    opened = true;
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// Copies up to `planes` planes of N x N bytes, as far as the data reaches.
void ReadPlanes(const std::vector<BYTE>& data, int n, BYTE* const* planes, int planeCount)
{
    // The file packs n bytes to a row, while the layers keep rows kTerrainSize apart. With n =
    // 100, byte 101 lands at column 1 of row 1 and byte 10000 starts the second plane. Cells
    // beyond the data or beyond n keep their old values.
    size_t at = 0;
    for (int p = 0; p < planeCount; ++p)
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                if (at >= data.size()) return;
                planes[p][c + kTerrainSize * r] = data[at++];
            }
}

void ReadHeightBitmap(const std::vector<BYTE>& data)
{
    // Cleared first, so a short or rejected bitmap leaves flat ground instead of the previous
    // world's hills.
    std::memset(g_terrain.heightLayer, 0, sizeof g_terrain.heightLayer);
    if (data.size() < static_cast<size_t>(kBmpHeaderBytes)) return;
    const int32_t width = static_cast<int32_t>(static_cast<uint32_t>(data[kBmpWidthOffset]) |
                                               (static_cast<uint32_t>(data[kBmpWidthOffset + 1]) << 8) |
                                               (static_cast<uint32_t>(data[kBmpWidthOffset + 2]) << 16) |
                                               (static_cast<uint32_t>(data[kBmpWidthOffset + 3]) << 24));
    // Also keeps the division by the stride below from dividing by zero.
    if (width <= 0) return;
    const size_t stride = static_cast<size_t>(width);
    // One byte per pixel, with rows exactly width bytes apart. The division drops an incomplete
    // last row, so the copy never reads past the data.
    const size_t rowsHeld = (data.size() - kBmpHeaderBytes) / stride;
    const int rows = static_cast<int>(std::min<size_t>(rowsHeld, kTerrainSize));
    const int cols = std::min(width, kTerrainSize);
    for (int k = 0; k < rows; ++k) { // bottom row first
        const BYTE* row = data.data() + kBmpHeaderBytes + stride * static_cast<size_t>(k);
        // File row 0 goes to the last grid row. When the file holds fewer rows than the grid, the
        // low-numbered grid rows stay at 0.
        std::memcpy(&g_terrain.heightLayer[kTerrainSize * (kTerrainSize - 1 - k)], row, static_cast<size_t>(cols));
    }
}

// The reverse of ReadPlanes: strips each row to its first n bytes and joins the planes in order,
// so three planes with n = 64 make 12288 bytes. n must not exceed kTerrainSize, which
// SaveWorldMaps checks.
std::vector<BYTE> PlaneBytes(int n, const BYTE* const* planes, int planeCount)
{
    std::vector<BYTE> out;
    out.reserve(static_cast<size_t>(planeCount) * n * n);
    for (int p = 0; p < planeCount; ++p)
        for (int r = 0; r < n; ++r)
            out.insert(out.end(), planes[p] + kTerrainSize * r, planes[p] + kTerrainSize * r + n);
    return out;
}

// False both when the name does not resolve to a path and when the write fails.
bool WriteInstallFile(const CString& name, const std::vector<BYTE>& bytes)
{
    const auto path = platform::ResolveInstallFile(static_cast<const char*>(name));
    return path && platform::WriteFileAtomically(*path, bytes.data(), bytes.size(), 0644);
}

// Truncation of a grid coordinate, as the queries take it.
int Trunc(float v) { return static_cast<int>(std::trunc(std::clamp(v, -1.0e6f, 1.0e6f))); }

// Blends down both sides of the cell by fy, then across by fx. For a = 10, b = 20, cc = 30, d = 40
// with fx = 0.5 and fy = 0.25, left is 12.5, right is 32.5 and the result 22.5.
float Bilinear(const BYTE* layer, int c, int r, float fx, float fy)
{
    const float a = At(layer, c, r), b = At(layer, c, r + 1), cc = At(layer, c + 1, r), d = At(layer, c + 1, r + 1);
    const float left = a + fy * (b - a);
    const float right = cc + fy * (d - cc);
    return left + fx * (right - left);
}

} // namespace

// Leaves lightLayer at 0, so the ground is black until RebuildTerrainLight runs.
void ResetTerrainMaps()
{
    std::memset(g_terrain.alphaLayer, 255, sizeof g_terrain.alphaLayer);
    std::memset(g_terrain.rotationLayer, 0, sizeof g_terrain.rotationLayer);
    std::memset(g_terrain.overlayLayer, 255, sizeof g_terrain.overlayLayer);
    std::memset(g_terrain.baseLayer, 1, sizeof g_terrain.baseLayer);
    std::memset(g_terrain.lightLayer, 0, sizeof g_terrain.lightLayer);
    std::memset(g_terrain.lightPlanes, 0, sizeof g_terrain.lightPlanes);
    std::memset(g_terrain.heightLayer, 0, sizeof g_terrain.heightLayer);
}

// World 3 and "map00.pak" give "world3\map00.pak". A null name gives just the folder part, and
// snprintf cuts whatever does not fit the buffer.
CString WorldFilePath(const char* name, LONG world)
{
    char buf[300];
    std::snprintf(buf, sizeof buf, "world%d\\%s", static_cast<int>(world), name ? name : "");
    return CString(buf);
}

// A file that cannot be opened leaves its layers as they were, so the previous world's data stays
// unless ResetTerrainMaps ran before. An n out of range skips the files, but the light is still
// rebuilt.
void LoadWorldMaps(LONG world, LONG n)
{
    // Decided by the scene's current world number, not by the world argument.
    lightFromPlanes = SceneHooks().WorldNumber() == 0 ? 1 : 0;
    if (n > 0 && n <= kTerrainSize) {
        const int size = static_cast<int>(n);
        bool opened = false;
        std::vector<BYTE> data = ReadWhole(WorldFilePath("map00.bmp", world), opened);
        if (opened) ReadHeightBitmap(data);

        data = ReadWhole(WorldFilePath("mapr.pak", world), opened);
        if (opened) {
            BYTE* planes[1] = {g_terrain.rotationLayer};
            ReadPlanes(data, size, planes, 1);
        }
        data = ReadWhole(WorldFilePath("map00.pak", world), opened);
        if (opened) {
            // Reset before reading, because ReadPlanes fills only what the file and n cover; the
            // rest must not keep tiles of another world.
            std::memset(g_terrain.baseLayer, 1, sizeof g_terrain.baseLayer);
            std::memset(g_terrain.overlayLayer, 255, sizeof g_terrain.overlayLayer);
            std::memset(g_terrain.alphaLayer, 255, sizeof g_terrain.alphaLayer);
            BYTE* planes[3] = {g_terrain.baseLayer, g_terrain.overlayLayer, g_terrain.alphaLayer};
            ReadPlanes(data, size, planes, 3);
        }
        data = ReadWhole(WorldFilePath("maplight00.pak", world), opened);
        if (opened) {
            BYTE* planes[4] = {g_terrain.lightPlanes[0], g_terrain.lightPlanes[1], g_terrain.lightPlanes[2],
                               g_terrain.lightPlanes[3]};
            ReadPlanes(data, size, planes, 4);
        }
    }
    InvalidateBackground();
    // Has to follow the loading, since it reads the heights, the light planes and lightFromPlanes.
    RebuildTerrainLight();
}

// Writes the tile, light and rotation planes but not the heights. With normalise set, the layers
// in memory change too, not just the files.
bool SaveWorldMaps(LONG world, LONG n, bool normalise)
{
    if (n <= 0 || n > kTerrainSize) return false;
    const int size = static_cast<int>(n);
    if (normalise) {
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c) {
                const int i = c + kTerrainSize * r;
                // An overlay equal to the base is not drawn by DrawBlock, so it is dropped. It
                // then holds 255, which keeps the next test from matching the same cell.
                if (g_terrain.overlayLayer[i] == g_terrain.baseLayer[i]) {
                    g_terrain.overlayLayer[i] = 255;
                    g_terrain.alphaLayer[i] = 255;
                }
                // An overlay without a mask takes the base's place: base 3, overlay 7 and alpha
                // 255 become base 7 and overlay 255.
                if (g_terrain.alphaLayer[i] == 255 && g_terrain.overlayLayer[i] != 255) {
                    g_terrain.baseLayer[i] = g_terrain.overlayLayer[i];
                    g_terrain.overlayLayer[i] = 255;
                }
            }
    }
    const BYTE* tiles[3] = {g_terrain.baseLayer, g_terrain.overlayLayer, g_terrain.alphaLayer};
    const BYTE* light[4] = {g_terrain.lightPlanes[0], g_terrain.lightPlanes[1], g_terrain.lightPlanes[2],
                            g_terrain.lightPlanes[3]};
    const BYTE* rotation[1] = {g_terrain.rotationLayer};
    bool ok = WriteInstallFile(WorldFilePath("map00.pak", world), PlaneBytes(size, const_cast<BYTE* const*>(tiles), 3));
    // The write stands left of the && so that it runs even if an earlier file failed; ok only
    // collects the results.
    ok = WriteInstallFile(WorldFilePath("maplight00.pak", world),
                          PlaneBytes(size, const_cast<BYTE* const*>(light), 4)) &&
         ok;
    ok = WriteInstallFile(WorldFilePath("mapr.pak", world), PlaneBytes(size, const_cast<BYTE* const*>(rotation), 1)) &&
         ok;
    // The material list: the file of every texture slot in use, one a line.
    if (const CRenderView* view = g_renderView) {
        std::vector<BYTE> list;
        for (const TextureSlot& slot : view->textures) {
            if (slot.path[0] == '\0') continue;
            list.insert(list.end(), slot.path, slot.path + std::strlen(slot.path));
            list.push_back('\n');
        }
        // The outcome is left out of the return value.
        WriteInstallFile("data\\sorvik_mtrl.txt", list); // only when it can be written
    }
    return ok;
}

// Rows grow as y falls, hence the minus sign. Stored bytes are doubled into world units, and -1
// marks a point off the grid.
float GetTerrainHeight(float x, float y)
{
    const float gx = x / kTerrainSpacing, gy = -y / kTerrainSpacing;
    const int c = Trunc(gx), r = Trunc(gy);
    if (c < 0 || c >= kTerrainSize || r < 0 || r >= kTerrainSize) return -1.0f;
    return Bilinear(g_terrain.heightLayer, c, r, gx - static_cast<float>(c), gy - static_cast<float>(r)) * 2.0f;
}

// Gives CullCells a row of cell centres without a query for each. Bytes of 10, 20, 30 and 40 give
// 25, doubled to 50. Unlike GetTerrainHeight it has no -1 result, and out must have room for count
// values.
void TerrainCentreHeights(int c0, int r, int count, float* out)
{
    // Bilinear at (0.5, 0.5), the edge read past the last row and column, as At does.
    const BYTE* row = g_terrain.heightLayer + kTerrainSize * Clamp(r);
    const BYTE* next = g_terrain.heightLayer + kTerrainSize * Clamp(r + 1);
    for (int i = 0; i < count; ++i) {
        const int c = Clamp(c0 + i), c1 = Clamp(c0 + i + 1);
        const float a = row[c], b = next[c], cc = row[c1], d = next[c1];
        const float left = a + 0.5f * (b - a);
        const float right = cc + 0.5f * (d - cc);
        out[i] = (left + 0.5f * (right - left)) * 2.0f;
    }
}

// The result is on the layer's byte scale, not divided by 255 as the drawing code does it.
float GetTerrainLight(float x, float y)
{
    const float gx = x / kTerrainSpacing, gy = -y / kTerrainSpacing;
    const int c = Trunc(gx), r = Trunc(gy);
    const long long index = c + static_cast<long long>(kTerrainSize) * r;
    if (index < 0 || index >= kTerrainVertices) return 0.0f;
    return Bilinear(g_terrain.lightLayer, c, r, gx - static_cast<float>(c), gy - static_cast<float>(r));
}

// Reports the base tile only, even where an overlay covers it.
LONG GetTerrainTile(float x, float y)
{
    const int c = Trunc(x / kTerrainSpacing), r = Trunc(-y / kTerrainSpacing);
    const long long index = c + static_cast<long long>(kTerrainSize) * r;
    if (index < 0 || index >= kTerrainVertices) return -1;
    return g_terrain.baseLayer[index];
}

// Uses one triangle per cell, whichever half the point lies in, so the normal is constant across a
// cell.
void GetTerrainNormal(float x, float y, Vec3& out)
{
    const int c = Trunc(x / kTerrainSpacing), r = Trunc(-y / kTerrainSpacing);
    // Only the height lookup is clamped, not the position. Past the last row or column the
    // triangle keeps its size and continues at the edge height, instead of collapsing to a line.
    auto point = [](int pc, int pr) {
        return Vec3{pc * kTerrainSpacing, -pr * kTerrainSpacing, At(g_terrain.heightLayer, pc, pr) * 2.0f};
    };
    TriangleNormalFromPoints(point(c, r), point(c, r + 1), point(c + 1, r + 1), out);
}

// The shift by 16 makes the index change 16 units before each grid line. Nothing is range checked,
// so a point off the grid can give an index outside the layers, and the caller must test it before
// use.
LONG CellIndexOfPoint(const Vec3& p)
{
    const int c = Trunc((p.x + 16.0f) / kTerrainSpacing), r = Trunc((16.0f - p.y) / kTerrainSpacing);
    return c + kTerrainSize * r;
}

// The phase lives in the third camera angle, which ResetZModelTransformFromCamera also reads; the
// other two angles are kept.
void ResetRainPhase() { g_cameraAngles[2] = 0; }
