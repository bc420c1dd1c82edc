#include "world/TerrainDraw.h"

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

void SetTileTexCoords(int rotation, int u, int v, int width, int height) { SetCoords(g_tileTexCoords, rotation, u, v, width, height); }
void SetAlphaTexCoords(int rotation, int u, int v, int width, int height) { SetCoords(g_alphaTexCoords, rotation, u, v, width, height); }

bool IsTerrainCornerVisible(float x, float y, float z, float radius)
{
    if (!terrainCulling || !g_renderView) return true;
    const CRenderView& view = *g_renderView;
    return view.IsPointVisible(Vec3{x + radius, y + radius, z}) || view.IsPointVisible(Vec3{x - radius, y + radius, z}) ||
           view.IsPointVisible(Vec3{x + radius, y - radius, z}) || view.IsPointVisible(Vec3{x - radius, y - radius, z});
}

void DrawTerrainCell(int r, int c, int tile, int rotation, int)
{
    if (r < 0 || c < 0 || r > kTerrainSize - 2 || c > kTerrainSize - 2) return; // the last row and column close the grid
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
        const int aw = SizeOr32(alphaId < 0 ? 0 : view.TexWidth(alphaId)), ah = SizeOr32(alphaId < 0 ? 0 : view.TexHeight(alphaId));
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

void DrawTerrainBlock(int c0, int r0)
{
    ++g_terrainDrawCounts.blocks;
    for (int r = r0; r < r0 + kBlock && r < kTerrainSize; ++r)
        for (int c = c0; c < c0 + kBlock && c < kTerrainSize; ++c) {
            const float x = (c + 0.5f) * kTerrainSpacing, y = -(r + 0.5f) * kTerrainSpacing;
            if (!IsTerrainCornerVisible(x, y, GetTerrainHeight(x, y), kCullRadius)) continue;
            const int i = c + kTerrainSize * r;
            DrawTerrainCell(r, c, g_terrain.baseLayer[i], g_terrain.rotationLayer[i] & 15);
            const BYTE overlay = g_terrain.overlayLayer[i];
            if (overlay != g_terrain.baseLayer[i] && overlay != 255) {
                if (g_terrain.alphaLayer[i] != 255) {
                    multiTexturePass = 1;
                    flMultiMapping(true);
                }
                const LONG drawn = g_terrainDrawCounts.cells;
                DrawTerrainCell(r, c, overlay, g_terrain.rotationLayer[i] >> 4);
                if (g_terrainDrawCounts.cells != drawn) ++g_terrainDrawCounts.overlays;
                multiTexturePass = 0;
                flMultiMapping(false);
            }
        }
}

void DrawTerrainSnow(int c0, int r0)
{
    const CRenderView* view = g_renderView;
    if (!view) return;
    Vec3 points[kBlock + 1][kBlock + 1];
    for (int r = 0; r <= kBlock; ++r)
        for (int c = 0; c <= kBlock; ++c) {
            const int gc = std::min(c0 + c, kTerrainSize - 1), gr = std::min(r0 + r, kTerrainSize - 1);
            MatrixTransformPoint(Vec3{(c0 + c) * kTerrainSpacing, -(r0 + r) * kTerrainSpacing, Height(gc, gr)}, combinedTransform, points[r][c]);
        }
    flEnable(GL_TEXTURE_2D);
    flAlphaProcess(4);
    flAlphaRatio(view->snowLevel, 1 - view->snowLevel);
    view->BindTexture(kSnowTextureSlot);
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
            DrawTerrainBlock(c0, r0);
            if (snow) DrawTerrainSnow(c0, r0);
        }
}
