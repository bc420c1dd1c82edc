// The 3D front end's vertex arrays: positions projected once per array, triangles by
// index, whole arrays turned away beside the viewport or behind the depth.
#include "Convert3D.h"
#include "Internal.h"
#include "Signature.h"

#include <algorithm>

namespace tarvofl::detail {

RasterVertex g_vertexArray[kMaxVertices];
std::int32_t g_colourArray[kMaxVertices][3];
int g_vertexArrayCount = 0;
int g_colourArrayCount = 0;

namespace {

bool g_arrayUnprojectable[kMaxVertices];
// Whether every projected vertex of the array lies beyond one side of the viewport it
// was projected for: then no triangle of the array reaches the viewport, and each is
// turned away without a look at its corners (mostly whole meshes beside the view).
struct ArrayBeyond {
    bool all = false;
    int left = 0, top = 0, right = 0, bottom = 0; // the viewport it holds for
};
ArrayBeyond g_arrayBeyond;

} // namespace

} // namespace tarvofl::detail

using namespace tarvofl::detail;

void flVertexPointerEx(float* xyz, int count)
{
    g_s.nearFarOut = false;
    g_s.fogNeeded = false;
    if (xyz == nullptr || count < 0) {
        count = 0;
    }
    count = std::min(count, kMaxVertices); // the array holds 500 vertices
    g_vertexArrayCount = count;
    if (g_recording) [[unlikely]] {
        RecordArrayPositions(xyz, count);
    }
    // The sides of the viewport that every projected vertex is beyond (1 left, 2 right,
    // 4 above, 8 below), with the same comparisons the per-triangle test makes.
    unsigned beyondAll = 0xF;
    for (int i = 0; i < count; ++i) {
        RasterVertex& r = g_vertexArray[i];
        const bool wasOut = g_s.nearFarOut;
        g_s.nearFarOut = false;
        ConvertVertex(r, xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
        const bool out = g_s.nearFarOut || r.z <= 0;
        g_s.nearFarOut = wasOut || g_s.nearFarOut;
        if (g_s.fog && r.z >= g_s.fogStart) {
            r.fog = FogAtDepth(r.z);
        } else {
            r.fog = 0;
        }
        g_arrayUnprojectable[i] = out;
        if (out) {
            continue; // a vertex outside the depth range is not projected
        }
        const std::int64_t sx = static_cast<std::int64_t>(g_s.scaleX) * r.x / r.z + g_s.centreX;
        const std::int64_t sy = static_cast<std::int64_t>(r.y) * g_s.scaleY / r.z + g_s.centreY;
        if (sx < -kScreenLimit || sx > kScreenLimit || sy < -kScreenLimit || sy > kScreenLimit) {
            g_arrayUnprojectable[i] = true;
            continue;
        }
        r.x = static_cast<std::int32_t>(sx) << 16;
        r.y = static_cast<std::int32_t>(sy) << 16;
        r.z = DepthOf(r.z);
        const int px = r.x >> 16, py = r.y >> 16;
        beyondAll &= (px < g_s.vpLeft ? 1u : 0u) | (px >= g_s.vpRight ? 2u : 0u) | (py < g_s.vpTop ? 4u : 0u) |
                     (py >= g_s.vpBottom ? 8u : 0u);
    }
    g_arrayBeyond = ArrayBeyond{beyondAll != 0, g_s.vpLeft, g_s.vpTop, g_s.vpRight, g_s.vpBottom};
}

void flColorPointer(float* rgb, int count)
{
    if (rgb == nullptr || count < 0) {
        count = 0;
    }
    count = std::min(count, kMaxVertices);
    g_colourArrayCount = count;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 3; ++k) {
            g_colourArray[i][k] = ColourValue(rgb[3 * i + k]);
        }
    }
    g_s.translucent = false;
}

bool flArrayOutOfView(const float lo[3], const float hi[3], unsigned int mode, bool elements)
{
    if (g_recording || g_s.ortho || lo == nullptr || hi == nullptr) {
        return false; // a recording takes every array; orthographic views are left to the arrays
    }
    for (int k = 0; k < 3; ++k) {
        if (!(lo[k] <= hi[k])) {
            return false;
        }
    }
    // ConvertVertex's clamp and rounding both keep the order of values: the fixed-point
    // values of the box's corners bound every vertex's.
    auto fixed = [](float v, float limit) { return std::int64_t{RoundToInt(std::clamp(v, -limit, limit) * 512.0f)}; };
    const std::int64_t x[2] = {fixed(lo[0], 6000.0f), fixed(hi[0], 6000.0f)};
    const std::int64_t y[2] = {fixed(-hi[1], 6000.0f), fixed(-lo[1], 6000.0f)};
    const std::int64_t z[2] = {fixed(-hi[2], 40000.0f), fixed(-lo[2], 40000.0f)};
    // Every vertex outside the depth range: the array's elements are all turned away.
    const bool outOfRange = z[1] < g_s.nearBound || z[0] > g_s.farBound;
    if (!outOfRange) {
        if (z[0] <= 0 || z[0] < g_s.nearBound || z[1] > g_s.farBound) {
            return false; // some vertices might fall inside the depth range, some outside
        }
        // A vertex's projection divides by its depth: over the box it is largest and
        // smallest at corners, and so is its truncation.
        std::int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
        for (const std::int64_t zc : z) {
            for (const std::int64_t xc : x) {
                const std::int64_t sx = static_cast<std::int64_t>(g_s.scaleX) * xc / zc + g_s.centreX;
                minX = std::min(minX, sx), maxX = std::max(maxX, sx);
            }
            for (const std::int64_t yc : y) {
                const std::int64_t sy = yc * g_s.scaleY / zc + g_s.centreY;
                minY = std::min(minY, sy), maxY = std::max(maxY, sy);
            }
        }
        if (!BesideViewport(minX, maxX, minY, maxY)) {
            return false;
        }
    }
    // The state the array's calls leave; it holds no vertices, so elements drawn from it
    // without new arrays draw nothing, as they would from the array itself.
    g_s.nearFarOut = outOfRange;
    g_s.fogNeeded = false;
    g_vertexArrayCount = 0;
    g_colourArrayCount = 0;
    g_arrayBeyond = ArrayBeyond{true, g_s.vpLeft, g_s.vpTop, g_s.vpRight, g_s.vpBottom};
    g_s.translucent = false;
    if (elements) {
        g_s.primitiveMode = static_cast<int>(mode);
        g_count = 3;
    }
    return true;
}

namespace {

// Whether every cell the array's triangles could reach already holds a nearer depth, so
// that none of their pixels would pass: from the projected vertices' screen box and the
// nearest of their depths.
bool ArrayHidden()
{
    std::int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN, nearest = INT32_MIN;
    for (int i = 0; i < g_vertexArrayCount; ++i) {
        if (g_arrayUnprojectable[i]) {
            continue; // a triangle on it is not drawn
        }
        const RasterVertex& r = g_vertexArray[i];
        minX = std::min(minX, r.x), maxX = std::max(maxX, r.x), minY = std::min(minY, r.y), maxY = std::max(maxY, r.y);
        nearest = std::max(nearest, r.z);
    }
    return nearest != INT32_MIN && HiddenBehindDepth(minX >> 16, maxX >> 16, minY >> 16, maxY >> 16, nearest);
}

// One element of the arrays. Whether the whole array is hidden (`hidden`, -1 while not
// asked) is asked once, when an element first reaches the raster, and kept: the array's
// own triangles only bring depths nearer.
void DrawSMDElement(unsigned int mode, const FLTriangleVertex* tri, int& hidden)
{
    g_s.primitiveMode = static_cast<int>(mode);
    g_count = 3;
    if (g_s.nearFarOut || tri == nullptr) {
        return;
    }
    g_s.translucent = false;
    if (g_recording) [[unlikely]] {
        RecordArrayTriangle(*tri);
    }
    const ArrayBeyond& beyond = g_arrayBeyond;
    if (beyond.all && beyond.left == g_s.vpLeft && beyond.top == g_s.vpTop && beyond.right == g_s.vpRight &&
        beyond.bottom == g_s.vpBottom) {
        return; // the whole array lies beside the viewport
    }
    // The tests that turn a triangle away look only at its projected corners: the
    // corners' other values are worked out for the few triangles that are drawn.
    const RasterVertex* src[3];
    for (int k = 0; k < 3; ++k) {
        const FLTriangleVertex::Corner& c = tri->corner[2 - k];
        // Indices outside the arrays given last, or vertices that could not be
        // projected, make the triangle undrawable.
        if (c.vertex < 0 || c.vertex >= g_vertexArrayCount || c.colour < 0 || c.colour >= g_colourArrayCount ||
            g_arrayUnprojectable[c.vertex]) {
            return;
        }
        src[k] = &g_vertexArray[c.vertex];
        if (src[k]->fog > 0xF7E00) {
            return; // fully fogged triangles are skipped
        }
    }
    const int x0 = src[0]->x >> 16, x1 = src[1]->x >> 16, x2 = src[2]->x >> 16;
    const int y0 = src[0]->y >> 16, y1 = src[1]->y >> 16, y2 = src[2]->y >> 16;
    const int minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2}), minY = std::min({y0, y1, y2}),
              maxY = std::max({y0, y1, y2});
    if (BesideViewport(minX, maxX, minY, maxY) || CulledCorners(x0, y0, x1, y1, x2, y2)) {
        return;
    }
    RasterVertex v[3];
    for (int k = 0; k < 3; ++k) {
        const FLTriangleVertex::Corner& c = tri->corner[2 - k];
        v[k].x = src[k]->x, v[k].y = src[k]->y, v[k].z = src[k]->z, v[k].fog = src[k]->fog;
        v[k].r = g_colourArray[c.colour][0], v[k].g = g_colourArray[c.colour][1], v[k].b = g_colourArray[c.colour][2];
        v[k].u = RoundToInt(c.s * g_bind.tex.scaleU);
        v[k].v = RoundToInt(c.t * g_bind.tex.scaleV);
        v[k].alpha = 0xF8000;
    }
    if (SignatureTakes3D(0x3D2u, v, sizeof v, minY, maxY, minX, maxX)) {
        return;
    }
    if (hidden < 0) {
        hidden = ArrayHidden() ? 1 : 0;
    }
    // Behind what every cell it could reach holds (the whole array's, or the triangle's
    // own), it would draw nothing.
    if (hidden != 0 || HiddenBehindDepth(minX, maxX, minY, maxY, std::max({v[0].z, v[1].z, v[2].z}))) {
        return;
    }
    if (g_bind.ready && g_s.texture2D) {
        RasterFastTriangle(v);
    } else if (!g_s.multiMapping) {
        RasterUntexturedPrepared(v, 3, 1);
    }
}

} // namespace

void flDrawSMDElements(unsigned int mode, FLTriangleVertex* tri)
{
    int hidden = 0; // one triangle alone: only its own box is asked
    DrawSMDElement(mode, tri, hidden);
}

void flDrawSMDElementArray(unsigned int mode, const FLTriangleVertex* elements, int count, int vertexCount,
                           int colourCount)
{
    if (elements == nullptr) {
        return;
    }
    int hidden = -1;
    for (int e = 0; e < count; ++e) {
        bool named = true;
        for (const FLTriangleVertex::Corner& c : elements[e].corner) {
            named = named && c.vertex >= 0 && c.vertex < vertexCount && c.colour >= 0 && c.colour < colourCount;
        }
        if (named) {
            DrawSMDElement(mode, &elements[e], hidden);
        }
    }
}
