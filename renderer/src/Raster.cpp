// Scanline rasteriser: the raster target and clip, vertex preparation and lines. The
// polygons' spans are in RasterUntextured.cpp and RasterTextured.cpp, the vertex
// arrays' fast triangles and depth tiles in RasterFast.cpp. Positions are 16.16, depth
// is 2^42 / z'.
#include "RasterCommon.h"

#include <algorithm>

namespace tarvofl::detail {

Raster g_raster;

void SetRasterClip(int left, int top, int right, int bottom)
{
    // The clip never reaches past the target nor past the edge tables.
    g_raster.clipLeft = std::max(left, 0);
    g_raster.clipTop = std::max(top, 0);
    g_raster.clipRight = std::min(right, g_raster.targetWidth - 1);
    g_raster.clipBottom = std::min({bottom, g_raster.targetHeight - 1, kEdgeRows - 1});
}

// ---- vertex preparation -------------------------------------------------------------
void Prepare(RasterVertex* v, int count, bool polygon, bool divideSecond)
{
    g_s.translucent = false;
    for (int i = 0; i < count; ++i) {
        RasterVertex& p = v[i];
        if (g_s.fogNeeded) {
            p.fog = FogAtDepth(p.z);
        } else {
            p.fog = 0;
        }
        p.x = Shl(p.x, 16);
        p.y = Shl(p.y, 16);
        const PreparedCoords c = CoordsAtDepth(p, polygon, divideSecond);
        p.u = c.u, p.v = c.v, p.secondU = c.secondU, p.secondV = c.secondV;
        const double zp = p.z > 0 ? p.z : 1; // the near clip keeps z' positive
        p.z = PreparedDepth(Wrap(ExactQuotient(std::int64_t{1} << 42, zp)));
        if (p.alpha != 0xF8000) {
            g_s.translucent = true;
        }
    }
}

std::int64_t WidthQuotient(std::int64_t d, int n) { return InlineWidthQuotient(d, n); }

namespace {

// Moves an end point outside [lo, hi] on axis a along the line to the bound.
// Returns false when the whole segment lies beyond a bound.
bool ClipAxis(std::int64_t& a0, std::int64_t& b0, std::int64_t& a1, std::int64_t& b1, std::int64_t lo, std::int64_t hi)
{
    if ((a0 < lo && a1 < lo) || (a0 > hi && a1 > hi)) {
        return false;
    }
    auto move = [&](std::int64_t& a, std::int64_t& b, std::int64_t oa, std::int64_t ob, std::int64_t bound) {
        b = b + (ob - b) * (bound - a) / (oa - a);
        a = bound;
    };
    if (a0 < lo) move(a0, b0, a1, b1, lo);
    if (a1 < lo) move(a1, b1, a0, b0, lo);
    if (a0 > hi) move(a0, b0, a1, b1, hi);
    if (a1 > hi) move(a1, b1, a0, b0, hi);
    return true;
}

} // namespace

bool ClipSegment(std::int64_t& x0, std::int64_t& y0, std::int64_t& x1, std::int64_t& y1, int left, int top, int right,
                 int bottom)
{
    if (!ClipAxis(x0, y0, x1, y1, left, right)) {
        return false;
    }
    if (!ClipAxis(y0, x0, y1, x1, top, bottom)) {
        return false;
    }
    return x0 >= left && x0 <= right && x1 >= left && x1 <= right;
}

void RasterLine(int ix0, int iy0, std::int32_t d0, int ix1, int iy1, std::int32_t d1, int r, int g, int b)
{
    if (!Ready()) {
        return;
    }
    std::int64_t x0 = ix0, y0 = iy0, x1 = ix1, y1 = iy1;
    if (!ClipSegment(x0, y0, x1, y1, g_raster.clipLeft, g_raster.clipTop, g_raster.clipRight, g_raster.clipBottom)) {
        return;
    }
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const std::int64_t n = std::max(adx, ady);
    if (n == 0) {
        return;
    }
    const std::int32_t dstep = Wrap((static_cast<std::int64_t>(d1) - d0) / n);
    const std::int64_t minor = std::min(adx, ady);
    const bool xMajor = adx >= ady;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const std::uint16_t colour =
        static_cast<std::uint16_t>(((r >> 3) << redShift) + ((g >> 3) << greenShift) + (b >> 3));
    std::int64_t x = x0, y = y0, err = 0;
    std::int32_t d = d0;
    for (std::int64_t i = 0; i <= n; ++i) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y);
        const std::uint16_t dz = static_cast<std::uint16_t>(static_cast<std::uint32_t>(d) >> 12);
        TouchDepth(g_raster.depth, at * g_raster.depthPitch + x, 1);
        if (dz >= g_raster.depth[at * g_raster.depthPitch + x]) {
            g_raster.colour[at * g_raster.colourPitch + x] = colour;
        }
        d = WAdd(d, dstep);
        err += minor;
        if (xMajor) {
            x += sx;
        } else {
            y += sy;
        }
        if (err > n / 2) {
            if (xMajor) {
                y += sy;
            } else {
                x += sx;
            }
            err -= n;
        }
        if (x < g_raster.clipLeft || x > g_raster.clipRight || y < g_raster.clipTop || y > g_raster.clipBottom) {
            break; // rounding of the intercepts can never walk out of the clip
        }
    }
}

} // namespace tarvofl::detail
