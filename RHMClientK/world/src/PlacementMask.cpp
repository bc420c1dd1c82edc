/*
 * Builds a square byte mask, stored row by row, with 0 on water tiles and 255 elsewhere; the
 * present mask also has 0 for tiles below 2 and for tile 31. Footprints are laid on last and set
 * the cells they touch back to 255, water included.
 */
#include "world/PlacementMask.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCellUnits = 32;

// The cell range of a coordinate span, cut to 0..n-1; false when nothing is left.
bool CellSpan(double from, double to, int n, int& first, int& last)
{
    // NaN and infinity must go before the casts to int below.
    if (!std::isfinite(from) || !std::isfinite(to)) return false;
    const double a = std::floor(std::min(from, to) / kCellUnits), b = std::floor(std::max(from, to) / kCellUnits);
    // With n = 256, a span from 40 to 100 gives the cells 1 to 3.
    if (b < 0 || a > n - 1) return false;
    first = static_cast<int>(std::max(a, 0.0));
    last = static_cast<int>(std::min(b, static_cast<double>(n - 1)));
    return true;
}

std::vector<BYTE> BuildMask(int n, IPlacementSource& source, bool present)
{
    // A size outside 1 to 256 gives an empty vector.
    if (n < 1 || n > 256) return {};
    std::vector<BYTE> mask(static_cast<size_t>(n) * static_cast<size_t>(n), 255);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const int tile = source.BaseTile(c, r);
            if (source.IsWaterTile(tile) || (present && (tile < 2 || tile == 31)))
                mask[static_cast<size_t>(r) * n + static_cast<size_t>(c)] = 0;
        }
    for (const FootprintBox& box : source.Footprints()) {
        int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        // Rows run against y, hence the negated bounds: y from -64 to -33 covers the rows 1 and 2.
        if (!CellSpan(box.minX, box.maxX, n, c0, c1) ||
            !CellSpan(-static_cast<double>(box.maxY), -static_cast<double>(box.minY), n, r0, r1))
            continue;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) mask[static_cast<size_t>(r) * n + static_cast<size_t>(c)] = 255;
    }
    return mask;
}

} // namespace

std::vector<BYTE> BuildWaterMask(int n, IPlacementSource& source) { return BuildMask(n, source, false); }
std::vector<BYTE> BuildPresentMask(IPlacementSource& source) { return BuildMask(256, source, true); }
