#include "world/TerrainDraw.h"

#include <algorithm>
#include <iterator>

#include <tarvofl/tarvofl.h>

#include "world/Frame.h"
#include "world/RenderView.h"
#include "world/SceneHooks.h"
#include "world/Terrain.h"

Matrix3x4 cameraTransform = [] {
    Matrix3x4 m;
    m.at(0, 0) = m.at(1, 1) = m.at(2, 2) = 1;
    return m;
}();
Matrix3x4 modelTransform = cameraTransform;
Matrix3x4 combinedTransform = cameraTransform;
float g_cameraAngles[3] = {};
BYTE multiTexturePass = 0;
CellTexCoords g_tileTexCoords;
CellTexCoords g_alphaTexCoords;
TerrainDrawCounts g_terrainDrawCounts;

namespace {

constexpr int kBlock = 16;
constexpr float kCullRadius = 100.0f;
constexpr LONG kSnowWeather = 4 | 8;

Matrix3x4 Identity()
{
    Matrix3x4 m;
    m.at(0, 0) = m.at(1, 1) = m.at(2, 2) = 1;
    return m;
}

void SetCoords(CellTexCoords& out, int rotation, int u, int v, int w, int h)
{
    if (w <= 0) w = 32;
    if (h <= 0) h = 32;
    const float uLo = static_cast<float>(u) / w, uHi = static_cast<float>(u + 1) / w;
    const float vLo = static_cast<float>(v) / h, vHi = static_cast<float>(v + 1) / h;
    switch (rotation) {
    case 0: out = {{uLo, uLo, uHi, uHi}, {vLo, vHi, vHi, vLo}}; break;
    case 1: out = {{1 - vLo, 1 - vHi, 1 - vHi, 1 - vLo}, {uLo, uLo, uHi, uHi}}; break;
    case 2: out = {{1 - uLo, 1 - uLo, 1 - uHi, 1 - uHi}, {1 - vLo, 1 - vHi, 1 - vHi, 1 - vLo}}; break;
    case 3: out = {{vLo, vHi, vHi, vLo}, {1 - uLo, 1 - uLo, 1 - uHi, 1 - uHi}}; break;
    default: break;
    }
}

float Height(int c, int r) { return g_terrain.heightLayer[c + kTerrainSize * r] * 2.0f; }
float Brightness(int c, int r) { return g_terrain.lightLayer[c + kTerrainSize * r] / 255.0f; }

// A texture slot's renderer texture, or -1.
LONG RendererId(int slot)
{
    const CRenderView* view = g_renderView;
    if (!view || slot < 0 || slot >= kTextureSlotCount) return -1;
    return view->textures[slot].rendererId;
}

int SizeOr32(int v) { return v > 0 ? v : 32; }

} // namespace

void ResetZModelTransform()
{
    modelTransform = Identity();
    combinedTransform = cameraTransform;
}

void ResetZModelTransformFromCamera()
{
    Matrix3x4 unused;
    EulerToMatrixTransposed(Vec3{g_cameraAngles[0], g_cameraAngles[1], g_cameraAngles[2]}, unused);
    ResetZModelTransform();
}

void SetZModelTransform(int angle, const Vec3* position)
{
    EulerToMatrixTransposed(Vec3{0, angle * 1.40625f, 0}, modelTransform);
    const Vec3 p = position ? *position : Vec3{};
    modelTransform.at(0, 3) = p.x;
    modelTransform.at(1, 3) = p.y;
    modelTransform.at(2, 3) = p.z;
    MatrixMultiply(cameraTransform, modelTransform, combinedTransform);
}

void SetTileTexCoords(int rotation, int u, int v, int width, int height)
{
    SetCoords(g_tileTexCoords, rotation, u, v, width, height);
}
void SetAlphaTexCoords(int rotation, int u, int v, int width, int height)
{
    SetCoords(g_alphaTexCoords, rotation, u, v, width, height);
}

bool IsTerrainCornerVisible(float x, float y, float z, float radius)
{
    if (!terrainCulling || !g_renderView) return true;
    const CRenderView& view = *g_renderView;
    return view.IsPointVisible(Vec3{x + radius, y + radius, z}) ||
           view.IsPointVisible(Vec3{x - radius, y + radius, z}) ||
           view.IsPointVisible(Vec3{x + radius, y - radius, z}) || view.IsPointVisible(Vec3{x - radius, y - radius, z});
}

void DrawTerrainCell(int r, int c, int tile, int rotation, int)
{
    if (r < 0 || c < 0 || r > kTerrainSize - 2 || c > kTerrainSize - 2)
        return; // the last row and column close the grid
    const int slot = kTileTextureBase + tile;
    const LONG id = RendererId(slot);
    if (id < 0) return;
    const CRenderView& view = *g_renderView;
    view.BindTexture(slot);
    const int w = SizeOr32(view.TexWidth(id)), h = SizeOr32(view.TexHeight(id));
    SetTileTexCoords(rotation, c % w, r % h, w, h);
    const BYTE alpha = g_terrain.alphaLayer[c + kTerrainSize * r];
    if (multiTexturePass && alpha != 255) {
        const LONG alphaId = RendererId(kAlphaTextureBase + (alpha & 63));
        flEnable(GL_ALPHA_TEST);
        flBindAlpha(static_cast<unsigned>(alphaId < 0 ? 0 : alphaId));
        const int aw = SizeOr32(alphaId < 0 ? 0 : view.TexWidth(alphaId)),
                  ah = SizeOr32(alphaId < 0 ? 0 : view.TexHeight(alphaId));
        SetAlphaTexCoords(alpha >> 6, c % aw, r % ah, aw, ah);
    }
    // Corners P00, P01, P11, P10.
    const int cc[4] = {c, c, c + 1, c + 1};
    const int rr[4] = {r, r + 1, r + 1, r};
    // Two corners are shared by both triangles: each corner is lit, transformed and
    // handed to the renderer once.
    FLCorner corners[4];
    for (int k = 0; k < 4; ++k) {
        Vec3 eye;
        MatrixTransformPoint(Vec3{cc[k] * kTerrainSpacing, -rr[k] * kTerrainSpacing, Height(cc[k], rr[k])},
                             combinedTransform, eye);
        const float bright = Brightness(cc[k], rr[k]);
        corners[k] = FLCorner{g_tileTexCoords.u[k],
                              g_tileTexCoords.v[k],
                              g_alphaTexCoords.u[k],
                              g_alphaTexCoords.v[k],
                              bright,
                              eye.x,
                              eye.y,
                              eye.z};
    }
    // The renderer fills the vertices of one begin-end pair as one polygon, so each
    // triangle goes on its own.
    static constexpr unsigned char kSameParity[6] = {0, 1, 2, 0, 2, 3};
    static constexpr unsigned char kOtherParity[6] = {0, 1, 3, 1, 2, 3};
    flDrawCornerTriangles(corners, 4, (r & 1) == (c & 1) ? kSameParity : kOtherParity, 2);
    flDisable(GL_ALPHA_TEST);
    ++g_terrainDrawCounts.cells;
}

namespace {

// A tile or alpha-mask slot's renderer texture and size, looked up once per pass: the
// sizes come through the renderer's locked texture table, and a pass's cells ask for
// the same few slots thousands of times. Nothing changes the table while a pass draws.
struct SlotLook {
    bool idKnown = false, sizeKnown = false;
    LONG id = -1;
    int width = 32, height = 32;
};
struct PassTextures {
    SlotLook tiles[256];
    SlotLook masks[64];
};

void LookUpSize(const CRenderView& view, SlotLook& look)
{
    if (look.sizeKnown) return;
    look.width = SizeOr32(look.id < 0 ? 0 : view.TexWidth(look.id));
    look.height = SizeOr32(look.id < 0 ? 0 : view.TexHeight(look.id));
    look.sizeKnown = true;
}

// The block's cells in culling and drawing: their grid points are transformed, lit and
// converted once, where a cell alone would do it for its four corners (the shared
// corners of its neighbours and of its own overlay again and again).
struct BlockCells {
    int c0 = 0, r0 = 0, cols = 0, rows = 0;
    bool visible[kBlock][kBlock] = {};
    short pointIndex[kBlock + 1][kBlock + 1] = {};
    FLGridPointDone points[(kBlock + 1) * (kBlock + 1)];
    // What was bound last by this block: binding the same texture again does nothing.
    int boundSlot = -1;
    LONG boundMask = -1;
};

// The four-point culling test of every cell of the block. A cell's four points share its
// height, a column's share their x and a row's their y, so each plane's x and y products
// are made once per column and row, and a cell's four points are summed side by side;
// the sums are the point test's own, in its order, so every answer is the same.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int __attribute__((vector_size(16)));

void CullCells(BlockCells& b)
{
    const CRenderView* view = g_renderView;
    if (!terrainCulling || !view) {
        for (auto& row : b.visible) std::fill(std::begin(row), std::end(row), true);
        return;
    }
    const FrustumVolume& f = view->frustum;
    const int planes = std::clamp<LONG>(f.planeCount, 0, 6);
    // The lanes are the points (x + R, y + R), (x - R, y + R), (x + R, y - R), (x - R, y - R).
    struct Axis {
        LaneMask inside = {};
        Lanes product[6] = {};
    };
    Axis xs[kBlock], ys[kBlock];
    for (int i = 0; i < b.cols; ++i) {
        const float x = (b.c0 + i + 0.5f) * kTerrainSpacing;
        const float p[2] = {x + kCullRadius, x - kCullRadius};
        bool in[2];
        for (int s = 0; s < 2; ++s) in[s] = !(p[s] < f.boundsMin.x || p[s] > f.boundsMax.x);
        xs[i].inside = LaneMask{-in[0], -in[1], -in[0], -in[1]};
        for (int k = 0; k < planes; ++k) {
            const float n = f.planes[k].normal.x;
            xs[i].product[k] = Lanes{n * p[0], n * p[1], n * p[0], n * p[1]};
        }
    }
    for (int j = 0; j < b.rows; ++j) {
        const float y = -(b.r0 + j + 0.5f) * kTerrainSpacing;
        const float p[2] = {y + kCullRadius, y - kCullRadius};
        bool in[2];
        for (int s = 0; s < 2; ++s) in[s] = !(p[s] < f.boundsMin.y || p[s] > f.boundsMax.y);
        ys[j].inside = LaneMask{-in[0], -in[0], -in[1], -in[1]};
        for (int k = 0; k < planes; ++k) {
            const float n = f.planes[k].normal.y;
            ys[j].product[k] = Lanes{n * p[0], n * p[0], n * p[1], n * p[1]};
        }
    }
    float heights[kBlock];
    for (int j = 0; j < b.rows; ++j) {
        TerrainCentreHeights(b.c0, b.r0 + j, b.cols, heights);
        for (int i = 0; i < b.cols; ++i) {
            const float z = heights[i];
            bool visible = false;
            if (!(z < f.boundsMin.z || z > f.boundsMax.z)) {
                LaneMask in = xs[i].inside & ys[j].inside;
                for (int k = 0; k < planes; ++k) {
                    const float zk = f.planes[k].normal.z * z;
                    in &= ~(xs[i].product[k] + ys[j].product[k] + zk - f.planes[k].distance > 0);
                }
                visible = (in[0] | in[1] | in[2] | in[3]) != 0;
            }
            b.visible[j][i] = visible;
        }
    }
}

bool Drawable(int r, int c) { return r >= 0 && c >= 0 && r <= kTerrainSize - 2 && c <= kTerrainSize - 2; }

// Every grid point a visible cell stands on, transformed and lit as the cell would.
void ConvertGridPoints(BlockCells& b)
{
    bool needed[kBlock + 1][kBlock + 1] = {};
    for (int j = 0; j < b.rows; ++j)
        for (int i = 0; i < b.cols; ++i)
            if (b.visible[j][i] && Drawable(b.r0 + j, b.c0 + i))
                needed[j][i] = needed[j + 1][i] = needed[j][i + 1] = needed[j + 1][i + 1] = true;
    FLGridPoint in[(kBlock + 1) * (kBlock + 1)];
    int count = 0;
    for (int j = 0; j <= kBlock; ++j)
        for (int i = 0; i <= kBlock; ++i) {
            if (!needed[j][i]) continue;
            const int c = b.c0 + i, r = b.r0 + j;
            Vec3 eye;
            MatrixTransformPoint(Vec3{c * kTerrainSpacing, -r * kTerrainSpacing, Height(c, r)}, combinedTransform, eye);
            in[count] = FLGridPoint{Brightness(c, r), eye.x, eye.y, eye.z};
            b.pointIndex[j][i] = static_cast<short>(count++);
        }
    flConvertGridPoints(in, count, b.points);
}

// DrawTerrainCell over the block's converted grid points, with the pass's slot look-ups.
void DrawGridCell(BlockCells& b, PassTextures& textures, int r, int c, int tile, int rotation)
{
    if (!Drawable(r, c)) return;
    const int slot = kTileTextureBase + tile;
    SlotLook& look = textures.tiles[tile & 255];
    if (!look.idKnown) {
        look.id = RendererId(slot);
        look.idKnown = true;
    }
    if (look.id < 0) return;
    const CRenderView& view = *g_renderView;
    if (b.boundSlot != slot) {
        view.BindTexture(slot);
        b.boundSlot = slot;
    }
    LookUpSize(view, look);
    SetTileTexCoords(rotation, c % look.width, r % look.height, look.width, look.height);
    const BYTE alpha = g_terrain.alphaLayer[c + kTerrainSize * r];
    if (multiTexturePass && alpha != 255) {
        SlotLook& mask = textures.masks[alpha & 63];
        if (!mask.idKnown) {
            mask.id = RendererId(kAlphaTextureBase + (alpha & 63));
            mask.idKnown = true;
        }
        flEnable(GL_ALPHA_TEST);
        const LONG maskId = mask.id < 0 ? 0 : mask.id;
        if (b.boundMask != maskId) {
            flBindAlpha(static_cast<unsigned>(maskId));
            b.boundMask = maskId;
        }
        LookUpSize(view, mask);
        SetAlphaTexCoords(alpha >> 6, c % mask.width, r % mask.height, mask.width, mask.height);
    }
    const int j = r - b.r0, i = c - b.c0;
    // Corners P00, P01, P11, P10.
    const FLGridPointDone* at[4] = {&b.points[b.pointIndex[j][i]], &b.points[b.pointIndex[j + 1][i]],
                                    &b.points[b.pointIndex[j + 1][i + 1]], &b.points[b.pointIndex[j][i + 1]]};
    FLGridCorner corners[4];
    for (int k = 0; k < 4; ++k)
        corners[k] = FLGridCorner{g_tileTexCoords.u[k], g_tileTexCoords.v[k], g_alphaTexCoords.u[k],
                                  g_alphaTexCoords.v[k], at[k]};
    static constexpr unsigned char kSameParity[6] = {0, 1, 2, 0, 2, 3};
    static constexpr unsigned char kOtherParity[6] = {0, 1, 3, 1, 2, 3};
    flDrawGridTriangles(corners, 4, (r & 1) == (c & 1) ? kSameParity : kOtherParity, 2);
    flDisable(GL_ALPHA_TEST);
    ++g_terrainDrawCounts.cells;
}

// The block's state is kept across a pass's blocks: each block sets what it reads.
void DrawBlock(int c0, int r0, PassTextures& textures, BlockCells& b)
{
    ++g_terrainDrawCounts.blocks;
    b.boundSlot = -1;
    b.boundMask = -1;
    b.c0 = c0;
    b.r0 = r0;
    b.cols = std::clamp(kTerrainSize - c0, 0, kBlock);
    b.rows = std::clamp(kTerrainSize - r0, 0, kBlock);
    if (c0 < 0 || r0 < 0) b.cols = b.rows = 0; // DrawTerrain's blocks start inside the grid
    CullCells(b);
    ConvertGridPoints(b);
    for (int j = 0; j < b.rows; ++j)
        for (int i = 0; i < b.cols; ++i) {
            if (!b.visible[j][i]) continue;
            const int r = r0 + j, c = c0 + i;
            const int index = c + kTerrainSize * r;
            DrawGridCell(b, textures, r, c, g_terrain.baseLayer[index], g_terrain.rotationLayer[index] & 15);
            const BYTE overlay = g_terrain.overlayLayer[index];
            if (overlay != g_terrain.baseLayer[index] && overlay != 255) {
                if (g_terrain.alphaLayer[index] != 255) {
                    multiTexturePass = 1;
                    flMultiMapping(true);
                }
                const LONG drawn = g_terrainDrawCounts.cells;
                DrawGridCell(b, textures, r, c, overlay, g_terrain.rotationLayer[index] >> 4);
                if (g_terrainDrawCounts.cells != drawn) ++g_terrainDrawCounts.overlays;
                multiTexturePass = 0;
                flMultiMapping(false);
            }
        }
}

} // namespace

void DrawTerrainBlock(int c0, int r0)
{
    PassTextures textures;
    BlockCells cells;
    DrawBlock(c0, r0, textures, cells);
}

void DrawTerrainSnow(int c0, int r0)
{
    const CRenderView* view = g_renderView;
    if (!view) return;
    Vec3 points[kBlock + 1][kBlock + 1];
    for (int r = 0; r <= kBlock; ++r)
        for (int c = 0; c <= kBlock; ++c) {
            const int gc = std::min(c0 + c, kTerrainSize - 1), gr = std::min(r0 + r, kTerrainSize - 1);
            MatrixTransformPoint(Vec3{(c0 + c) * kTerrainSpacing, -(r0 + r) * kTerrainSpacing, Height(gc, gr)},
                                 combinedTransform, points[r][c]);
        }
    flEnable(GL_TEXTURE_2D);
    flAlphaProcess(4);
    flAlphaRatio(view->snowLevel, 1 - view->snowLevel);
    view->BindTexture(view->SnowTileTexture());
    flColor3f(view->lightLevel, view->lightLevel, view->lightLevel);
    for (int r = 0; r < kBlock; ++r)
        for (int c = 0; c < kBlock; ++c) {
            const float u0 = ((c0 + c) % 4) / 4.0f, v0 = ((r0 + r) % 4) / 4.0f, u1 = u0 + 0.25f, v1 = v0 + 0.25f;
            auto send = [&](int dr, int dc, float u, float v) {
                flTexCoord2f(u, v);
                const Vec3& p = points[r + dr][c + dc];
                flVertex3f(p.x, p.y, p.z);
            };
            flBegin(GL_TRIANGLES);
            send(0, 0, u0, v0); // P00
            send(1, 0, u0, v1); // P01
            send(0, 1, u1, v0); // P10
            flEnd();
            flBegin(GL_TRIANGLES);
            send(1, 0, u0, v1); // P01
            send(1, 1, u1, v1); // P11
            send(0, 1, u1, v0); // P10
            flEnd();
        }
    flAlphaProcess(0);
    ++g_terrainDrawCounts.snowBlocks;
}

void DrawTerrain(int)
{
    g_terrainDrawCounts = {};
    flEnable(GL_TEXTURE_2D);
    ResetZModelTransform();
    const bool snow = (SceneHooks().Weather() & kSnowWeather) != 0;
    PassTextures textures;
    BlockCells cells;
    for (int r0 = 0; r0 < terrainRows; r0 += kBlock)
        for (int c0 = 0; c0 < terrainCols; c0 += kBlock) {
            bool visible = false;
            const int corners[4][2] = {{c0, r0}, {c0, r0 + 15}, {c0 + 15, r0}, {c0 + 15, r0 + 15}};
            for (const auto& k : corners) {
                const float x = k[0] * kTerrainSpacing, y = -k[1] * kTerrainSpacing;
                if (IsTerrainCornerVisible(x, y, GetTerrainHeight(x, y), kCullRadius)) {
                    visible = true;
                    break;
                }
            }
            if (!visible) continue;
            DrawBlock(c0, r0, textures, cells);
            if (snow) DrawTerrainSnow(c0, r0);
        }
}
