// What the rasteriser's files share: the span clip, the depth a span touches, the
// width quotient and the rows a primitive covers. Positions are 16.16, depth is
// 2^42 / z'.
#pragma once

#include "Internal.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tarvofl::detail {

// A value after n steps of `step` from `start`.
inline std::int32_t Steps(std::int32_t start, std::int32_t step, int n)
{
    return Wrap(static_cast<std::int64_t>(start) + static_cast<std::int64_t>(step) * n);
}

// Clips the span [left, right) of n cells to the raster clip: left and n become the
// cells kept, and the answer says how many were cut off each end, which the caller
// steps its values past.
struct SpanCut {
    int left, right;
};
inline SpanCut ClipSpan(int& left, int right, int& n)
{
    SpanCut cut{0, 0};
    if (left < g_raster.clipLeft) {
        cut.left = g_raster.clipLeft - left;
        left = g_raster.clipLeft;
        n = right - g_raster.clipLeft;
    }
    if (right > g_raster.clipRight) {
        cut.right = right - g_raster.clipRight;
        n = g_raster.clipRight - left;
    }
    return cut;
}

// Before a span of n cells from column left of raster row y reads and writes the
// depth. On the screen's own depth (800 wide) the row and the columns are the span's,
// without a division: tiny spans of far models are many.
inline void TouchDepthSpan(int y, int left, int n)
{
    if (!g_depthPending) {
        return;
    }
    if (g_raster.depth == g_primaryDepth && g_raster.depthPitch == kScreenWidth && y >= 0 && y < kScreenHeight &&
        left >= g_depthRows[y].from && left + n <= g_depthRows[y].to) {
        return;
    }
    SettleDepth(g_raster.depth, static_cast<std::ptrdiff_t>(y) * g_raster.depthPitch + left, n);
}

// The raster depth of row y from column left, n cells that the caller's span reads and
// writes.
inline std::uint16_t* DepthAt(int y, int left, int n)
{
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * g_raster.depthPitch + left;
    TouchDepthSpan(y, left, n);
    return g_raster.depth + at;
}

// WidthQuotient (Internal.h), inline for the spans.
inline constexpr int kWidthReciprocals = 1024;
inline constexpr auto kWidthReciprocal = [] {
    std::array<std::uint64_t, kWidthReciprocals> t{};
    for (std::uint64_t n = 1; n < kWidthReciprocals; ++n) {
        t[n] = ((std::uint64_t{1} << 44) + n - 1) / n;
    }
    return t;
}();

inline std::int64_t InlineWidthQuotient(std::int64_t d, int n)
{
    if (n >= kWidthReciprocals) {
        return ExactQuotient(d, n);
    }
    // The sign is taken off and put back without branches: spans' differences change
    // sign from row to row, which a branch would mispredict.
    const std::uint64_t sign = static_cast<std::uint64_t>(d >> 63);
    const std::uint64_t magnitude = (static_cast<std::uint64_t>(d) ^ sign) - sign;
    const auto q = static_cast<std::uint64_t>(
        (static_cast<unsigned __int128>(magnitude) * kWidthReciprocal[static_cast<std::size_t>(n)]) >> 44);
    return static_cast<std::int64_t>((q ^ sign) - sign);
}

// The rows [top, bottom) inside the clip between the 16.16 heights minY and maxY.
inline void RowsBetween(std::int32_t minY, std::int32_t maxY, int& top, int& bottom)
{
    top = std::max(minY >> 16, g_raster.clipTop);
    bottom = std::min(maxY >> 16, g_raster.clipBottom);
}

// The rows [top, bottom) inside the clip that the vertices span.
inline void ScanRange(const RasterVertex* v, int count, int& top, int& bottom)
{
    std::int32_t minY = v[0].y, maxY = v[0].y;
    for (int i = 1; i < count; ++i) {
        minY = std::min(minY, v[i].y);
        maxY = std::max(maxY, v[i].y);
    }
    RowsBetween(minY, maxY, top, bottom);
}

// Whether there is a target to draw on.
inline bool Ready() { return g_raster.colour != nullptr && g_raster.depth != nullptr; }
// Whether the state draws with the bound texture.
inline bool Textured() { return g_bind.ready && g_s.texture2D; }

// Turns the projected vertices into the rasteriser's units: 16.16 positions, depth as
// 2^42 / z', coordinates divided by depth where the state asks for it, fog.
void Prepare(RasterVertex* v, int count, bool polygon, bool divideSecond);
// An untextured polygon filled as one Gouraud outline, triangles without the edge table.
void UntexturedOutline(RasterVertex* v, int count, int selector);

} // namespace tarvofl::detail
