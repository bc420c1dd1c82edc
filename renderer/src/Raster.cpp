// Scanline rasteriser: vertex preparation, filler choice, per-scanline edge tables in
// fixed point, span set-up and clipping. Positions are 16.16, depth is 2^42 / z'.
#include "Internal.h"
#include "SpanLoops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// ---- edge tables ------------------------------------------------------------------
std::int32_t gx[2 * kEdgeRows], gz[2 * kEdgeRows], gr[2 * kEdgeRows], gg[2 * kEdgeRows], gb[2 * kEdgeRows],
    gfog[2 * kEdgeRows];

struct TexEdge {
    std::int32_t x, z, u, v, shade, fog, alpha, su, sv;
};
TexEdge gt[kEdgeRows][2];

inline std::int32_t Steps(std::int32_t start, std::int32_t step, int n)
{
    return Wrap(static_cast<std::int64_t>(start) + static_cast<std::int64_t>(step) * n);
}

// 1 / n as a float for the span widths up to this size, each made exactly as the
// division would make it: a double division per span costs more than a short span.
constexpr int kSpanReciprocals = 1024;
const std::array<float, kSpanReciprocals> kSpanReciprocal = [] {
    std::array<float, kSpanReciprocals> t{};
    for (int n = 1; n < kSpanReciprocals; ++n) {
        t[static_cast<std::size_t>(n)] = static_cast<float>(1.0 / n);
    }
    return t;
}();
inline float SpanReciprocal(int n)
{
    return n < kSpanReciprocals ? kSpanReciprocal[static_cast<std::size_t>(n)] : static_cast<float>(1.0 / n);
}

inline bool Textured() { return g_bind.ready && g_s.texture2D; }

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

constexpr int kWidthReciprocals = 1024;
constexpr auto kWidthReciprocal = [] {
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

} // namespace

std::int64_t WidthQuotient(std::int64_t d, int n) { return InlineWidthQuotient(d, n); }

namespace {

// ---- untextured polygons -------------------------------------------------------------
// An edge's step of one value per row: (lq - uq) * 256 / dy towards zero, dy the edge's
// height in 8.8 rows. Every vertex the projection makes sits on a whole row, so the
// height is a multiple of 256 and the step is (lq - uq) / rows: a width quotient, a
// multiply where the double division is slow, and the same integer (both are the
// integer division).
struct EdgeDivisor {
    std::int32_t dy;
    int rows; // the whole rows of dy, or 0 when dy is not made of whole rows
};
inline EdgeDivisor EdgeDivisorOf(std::int32_t dy) { return EdgeDivisor{dy, (dy & 0xFF) == 0 && dy > 0 ? dy >> 8 : 0}; }
inline std::int32_t EdgeStep(std::int32_t lq, std::int32_t uq, const EdgeDivisor& d)
{
    const std::int64_t difference = static_cast<std::int64_t>(lq) - uq;
    if (d.rows > 0) {
        return Wrap(InlineWidthQuotient(difference, d.rows));
    }
    return d.dy == 0 ? 0 : Wrap(ExactQuotient(difference * 256, d.dy));
}

} // namespace

std::int32_t GouraudEdgeStep(std::int32_t lq, std::int32_t uq, std::int32_t dy)
{
    return EdgeStep(lq, uq, EdgeDivisorOf(dy));
}

namespace {

void GouraudEdge(const RasterVertex& a, const RasterVertex& b)
{
    if (a.y == b.y) {
        return;
    }
    const int side = b.y > a.y ? 1 : 0;
    const RasterVertex& U = b.y > a.y ? a : b;
    const RasterVertex& L = b.y > a.y ? b : a;
    const EdgeDivisor d = EdgeDivisorOf(Wrap((static_cast<std::int64_t>(L.y) - U.y) >> 8));
    const std::int32_t sx = EdgeStep(L.x, U.x, d), sz = EdgeStep(L.z, U.z, d), sr = EdgeStep(L.r, U.r, d),
                       sg = EdgeStep(L.g, U.g, d), sb = EdgeStep(L.b, U.b, d), sf = EdgeStep(L.fog, U.fog, d);
    std::int32_t x = U.x, z = U.z, r = U.r, g = U.g, b2 = U.b, f = U.fog;
    int first = U.y >> 16;
    const int last = (L.y >> 16) - 1;
    if (first < g_raster.clipTop) {
        const int n = g_raster.clipTop - first;
        x = Steps(x, sx, n), z = Steps(z, sz, n), r = Steps(r, sr, n), g = Steps(g, sg, n), b2 = Steps(b2, sb, n),
        f = Steps(f, sf, n);
        first = g_raster.clipTop;
    }
    for (int row = first; row <= last && row < g_raster.clipBottom; ++row) {
        const int e = 2 * row + side;
        gx[e] = x, gz[e] = z, gr[e] = r, gg[e] = g, gb[e] = b2, gfog[e] = f;
        x = WAdd(x, sx), z = WAdd(z, sz), r = WAdd(r, sr), g = WAdd(g, sg), b2 = WAdd(b2, sb), f = WAdd(f, sf);
    }
}

// The rows [top, bottom) inside the clip between the 16.16 heights minY and maxY.
inline void RowsBetween(std::int32_t minY, std::int32_t maxY, int& top, int& bottom)
{
    top = std::max(minY >> 16, g_raster.clipTop);
    bottom = std::min(maxY >> 16, g_raster.clipBottom);
}

void ScanRange(const RasterVertex* v, int count, int& top, int& bottom)
{
    std::int32_t minY = v[0].y, maxY = v[0].y;
    for (int i = 1; i < count; ++i) {
        minY = std::min(minY, v[i].y);
        maxY = std::max(maxY, v[i].y);
    }
    RowsBetween(minY, maxY, top, bottom);
}

// The values of one side of a Gouraud span, as an edge holds them on a row.
struct GouraudEnd {
    std::int32_t x, z, r, g, b, f;
};

// Row y's span between its left and right ends, as the edge tables give them: the
// values step by (right - left) / n over the n cells from the left end to the right
// one inclusive; the span is cut to the clip.
//
// The quick form (triangles) draws the same: the untextured fillers read only the
// span's position, depth, fog and colours with their steps and step the other values
// by zero, so those are cleared once, before a polygon's first span (`cleared` says
// whether that happened); a span of one cell needs no division, and opaque spans too
// short for the vector loops are drawn here rather than through the filler's calls.
template <bool Quick>
inline void GouraudSpan(int y, const GouraudEnd& L, const GouraudEnd& R, int selector, bool& cleared)
{
    const int right = R.x >> 16;
    int left = L.x >> 16;
    int n = right - left + 1;
    if (!(left < g_raster.clipRight && right > g_raster.clipLeft && n > 0)) {
        return;
    }
    Span& s = g_span;
    if (!Quick || !cleared) {
        ClearSpan(s);
        cleared = true;
    }
    if (Quick && n == 1) {
        // One cell (inside the clip): each step is the whole difference.
        s.dDepth = Wrap(static_cast<std::int64_t>(R.z) - L.z), s.dRed = Wrap(static_cast<std::int64_t>(R.r) - L.r),
        s.dGreen = Wrap(static_cast<std::int64_t>(R.g) - L.g), s.dBlue = Wrap(static_cast<std::int64_t>(R.b) - L.b),
        s.dFog = Wrap(static_cast<std::int64_t>(R.f) - L.f);
    } else {
        auto step = [n](std::int32_t a, std::int32_t b) {
            return Wrap(InlineWidthQuotient(static_cast<std::int64_t>(a) - b, n));
        };
        s.dDepth = step(R.z, L.z), s.dRed = step(R.r, L.r), s.dGreen = step(R.g, L.g), s.dBlue = step(R.b, L.b),
        s.dFog = step(R.f, L.f);
    }
    s.depth = L.z, s.red = L.r, s.green = L.g, s.blue = L.b, s.fog = L.f;
    if (const int k = ClipSpan(left, right, n).left) {
        s.depth = Steps(s.depth, s.dDepth, k), s.red = Steps(s.red, s.dRed, k), s.green = Steps(s.green, s.dGreen, k),
        s.blue = Steps(s.blue, s.dBlue, k), s.fog = Steps(s.fog, s.dFog, k);
    }
    s.y = y;
    s.x = left;
    if (Quick && selector == 1 && n < kMaskedVectorSpan) {
        // Shorter than any vector loop takes: the opaque filler's plain loop, here, with
        // the span left as that loop leaves it.
        std::uint16_t* z = DepthAt(y, left, n);
        std::uint16_t* c = g_raster.colour + static_cast<std::ptrdiff_t>(y) * g_raster.colourPitch + left;
        std::int32_t depth = s.depth, fog = s.fog, red = s.red, green = s.green, blue = s.blue;
        const std::int32_t dDepth = s.dDepth, dFog = s.dFog, dRed = s.dRed, dGreen = s.dGreen, dBlue = s.dBlue;
        for (int i = 0; i < n; ++i) {
            const std::uint16_t dz = DepthValue(depth);
            if (dz >= z[i]) {
                z[i] = dz;
                c[i] =
                    UntexturedColour(g_fogShadeTable, g_remap, redShift, greenShift, FogOffset(fog), red, green, blue);
            }
            depth = WAdd(depth, dDepth), fog = WAdd(fog, dFog), red = WAdd(red, dRed), green = WAdd(green, dGreen),
            blue = WAdd(blue, dBlue);
        }
        s.depth = depth, s.fog = fog, s.red = red, s.green = green, s.blue = blue;
        return;
    }
    RunFiller(selector, g_raster.colour + static_cast<std::ptrdiff_t>(y) * g_raster.colourPitch + left,
              DepthAt(y, left, n), n);
}

void UntexturedPolygon(RasterVertex* v, int count, int selector)
{
    int top = 0, bottom = 0;
    ScanRange(v, count, top, bottom);
    for (int i = 0; i < count; ++i) {
        GouraudEdge(v[i], v[(i + 1) % count]);
    }
    bool cleared = false;
    for (int y = top; y < bottom; ++y) {
        if (y + 1 < bottom) {
            // The next row's span starts about here: its first cache lines are asked for
            // while this row is drawn.
            const std::ptrdiff_t next = std::clamp(gx[2 * y + 3] >> 16, g_raster.clipLeft, g_raster.clipRight);
            __builtin_prefetch(g_raster.depth + static_cast<std::ptrdiff_t>(y + 1) * g_raster.depthPitch + next, 1);
            __builtin_prefetch(g_raster.colour + static_cast<std::ptrdiff_t>(y + 1) * g_raster.colourPitch + next, 1);
        }
        const int e0 = 2 * y, e1 = 2 * y + 1;
        GouraudSpan<false>(y, GouraudEnd{gx[e1], gz[e1], gr[e1], gg[e1], gb[e1], gfog[e1]},
                           GouraudEnd{gx[e0], gz[e0], gr[e0], gg[e0], gb[e0], gfog[e0]}, selector, cleared);
    }
}

// One edge of a triangle walked row by row: its values on the current row and its steps.
struct GouraudWalk {
    GouraudEnd at, step;
    void Next()
    {
        at.x = WAdd(at.x, step.x), at.z = WAdd(at.z, step.z), at.r = WAdd(at.r, step.r), at.g = WAdd(at.g, step.g),
        at.b = WAdd(at.b, step.b), at.f = WAdd(at.f, step.f);
    }
};

// Edge U-L (U higher) with its values on row `row` (U's row or below), as GouraudEdge
// would have stored them there.
inline GouraudWalk WalkFrom(const RasterVertex& U, const RasterVertex& L, int row)
{
    const EdgeDivisor d = EdgeDivisorOf(Wrap((static_cast<std::int64_t>(L.y) - U.y) >> 8));
    GouraudWalk w{{U.x, U.z, U.r, U.g, U.b, U.fog},
                  {EdgeStep(L.x, U.x, d), EdgeStep(L.z, U.z, d), EdgeStep(L.r, U.r, d), EdgeStep(L.g, U.g, d),
                   EdgeStep(L.b, U.b, d), EdgeStep(L.fog, U.fog, d)}};
    const int n = row - (U.y >> 16);
    if (n > 0) {
        w.at = GouraudEnd{Steps(w.at.x, w.step.x, n), Steps(w.at.z, w.step.z, n), Steps(w.at.r, w.step.r, n),
                          Steps(w.at.g, w.step.g, n), Steps(w.at.b, w.step.b, n), Steps(w.at.f, w.step.f, n)};
    }
    return w;
}

// An edge's position, depth and fog alone, walked as GouraudWalk walks them: the edges
// of a flat face step nothing else.
struct FlatWalk {
    std::int32_t x, z, f, dx, dz, df;
    void Next() { x = WAdd(x, dx), z = WAdd(z, dz), f = WAdd(f, df); }
};
inline FlatWalk FlatWalkFrom(const RasterVertex& U, const RasterVertex& L, int row)
{
    const EdgeDivisor d = EdgeDivisorOf(Wrap((static_cast<std::int64_t>(L.y) - U.y) >> 8));
    FlatWalk w{U.x, U.z, U.fog, EdgeStep(L.x, U.x, d), EdgeStep(L.z, U.z, d), EdgeStep(L.fog, U.fog, d)};
    if (const int n = row - (U.y >> 16); n > 0) {
        w.x = Steps(w.x, w.dx, n), w.z = Steps(w.z, w.dz, n), w.f = Steps(w.f, w.df, n);
    }
    return w;
}

// The level of a colour value, all that its look-up in the fog-and-shade table reads.
inline int ColourLevel(std::int32_t c) { return std::clamp(c, 0, 32640) >> 8; }

// Whether a colour channel takes one level over a triangle. Its value on the edges and
// along the spans is its corners' interpolated with steps rounded towards zero, never
// taken more times than reach the far end: it stays between the corners' least and
// greatest (the difference fits in 32 bits, so no step wraps), whose levels bound it.
inline bool OneLevel(std::int32_t a, std::int32_t b, std::int32_t c)
{
    const std::int32_t low = std::min({a, b, c}), high = std::max({a, b, c});
    return static_cast<std::int64_t>(high) - low <= INT32_MAX && ColourLevel(low) == ColourLevel(high);
}

// An opaque triangle whose colours take one level each over it (flat faces, mostly):
// each cell's colour depends on its fog row alone, found once per row the corners' fog
// reaches. Its rows, depths and fog are the ones GouraudSpan would give it; they go to
// the filler together.
void FlatTriangle(const RasterVertex& T, const RasterVertex& M, const RasterVertex& B, bool longLeft, int top,
                  int bottom)
{
    const bool fogSteps = T.fog != M.fog || T.fog != B.fog;
    const std::int32_t fogLow = std::min({T.fog, M.fog, B.fog}), fogHigh = std::max({T.fog, M.fog, B.fog});
    // Fog that could wrap reaches any row.
    const bool fogInRange = static_cast<std::int64_t>(fogHigh) - fogLow <= INT32_MAX;
    const int firstRow = fogInRange ? FogOffset(fogLow) >> kFogRowShift : 0;
    const int lastRow = fogInRange ? FogOffset(fogHigh) >> kFogRowShift : kFogRows - 1;
    // The fog rows' colours are read from the fog-and-shade table only when the first runs
    // are drawn: its cells, seldom in the cache, are asked for now and arrive while the
    // rows are set up.
    for (int row = firstRow; row <= lastRow; ++row) {
        const int fogOffset = row << kFogRowShift;
        __builtin_prefetch(g_fogShadeTable + UntexturedCell(fogOffset, T.r, 0));
        __builtin_prefetch(g_fogShadeTable + UntexturedCell(fogOffset, T.g, 1));
        __builtin_prefetch(g_fogShadeTable + UntexturedCell(fogOffset, T.b, 2));
    }
    std::uint16_t byFog[kFogRows] = {};
    bool coloured = false;
    auto fill = [&](const FlatRun* runs, int count) {
        if (!coloured) {
            for (int row = firstRow; row <= lastRow; ++row) {
                byFog[row] = UntexturedColour(g_fogShadeTable, g_remap, redShift, greenShift, row << kFogRowShift, T.r,
                                              T.g, T.b);
            }
            coloured = true;
        }
        FillFlatRuns(runs, count, byFog);
    };
    const int middle = M.y >> 16;
    // The two sides are walked as values, not through references to the long and short
    // edges, so that they stay in registers; the short side is replaced at the middle row.
    const FlatWalk longEdge = FlatWalkFrom(T, B, top);
    const FlatWalk shortEdge = top < middle ? FlatWalkFrom(T, M, top) : FlatWalkFrom(M, B, top);
    FlatWalk leftEdge = longLeft ? longEdge : shortEdge;
    FlatWalk rightEdge = longLeft ? shortEdge : longEdge;
    // The raster's fields, read once: nothing a run's set-up calls moves them, and kept
    // in registers they spare the walk its reloads through the globals.
    const int clipLeft = g_raster.clipLeft, clipRight = g_raster.clipRight;
    std::uint16_t* const colour = g_raster.colour;
    const std::ptrdiff_t colourPitch = g_raster.colourPitch;
    constexpr int kRuns = 64;
    FlatRun runs[kRuns];
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        if (y == middle && y != top) {
            if (longLeft) {
                rightEdge = FlatWalkFrom(M, B, y);
            } else {
                leftEdge = FlatWalkFrom(M, B, y);
            }
        }
        const int right = rightEdge.x >> 16;
        int left = leftEdge.x >> 16;
        int n = right - left + 1;
        if (left < clipRight && right > clipLeft && n > 0) {
            // A quotient by one is the whole difference (the reciprocal of one is exact), so
            // single cells, a quarter of the rows, take no branch of their own.
            const std::int32_t dDepth =
                Wrap(InlineWidthQuotient(static_cast<std::int64_t>(rightEdge.z) - leftEdge.z, n));
            const std::int32_t dFog =
                fogSteps ? Wrap(InlineWidthQuotient(static_cast<std::int64_t>(rightEdge.f) - leftEdge.f, n)) : 0;
            std::int32_t depth = leftEdge.z, fog = leftEdge.f;
            if (left < clipLeft || right > clipRight) [[unlikely]] {
                if (const int k = ClipSpan(left, right, n).left) {
                    depth = Steps(depth, dDepth, k), fog = Steps(fog, dFog, k);
                }
            }
            runs[count++] = FlatRun{colour + y * colourPitch + left, DepthAt(y, left, n), n, depth, dDepth, fog, dFog};
            if (count == kRuns) {
                fill(runs, count);
                count = 0;
            }
        }
        leftEdge.Next();
        rightEdge.Next();
    }
    if (count > 0) {
        fill(runs, count);
    }
}

// A triangle draws exactly what the edge tables would give it, without them: each row
// lies between the edge from the top vertex to the bottom one and one of the two edges
// through the middle vertex, on the sides the winding puts them. The edges are walked
// in registers, and an edge wholly above the clip or flat is never set up.
void UntexturedTriangle(const RasterVertex* v, int selector)
{
    int top = 0, bottom = 0;
    ScanRange(v, 3, top, bottom);
    if (top >= bottom) {
        return;
    }
    int t = 0;
    t = v[1].y < v[t].y ? 1 : t;
    t = v[2].y < v[t].y ? 2 : t;
    const int next = t == 2 ? 0 : t + 1, previous = t == 0 ? 2 : t - 1;
    // Of the two vertices after the top one in the winding, the lower ends the long edge.
    const bool longAfter = v[next].y > v[previous].y;
    const RasterVertex& T = v[t];
    const RasterVertex& B = longAfter ? v[next] : v[previous];
    const RasterVertex& M = longAfter ? v[previous] : v[next];
    // An edge running down the winding holds its rows' left ends.
    const bool longLeft = longAfter;
    if (selector == 1 && OneLevel(T.r, M.r, B.r) && OneLevel(T.g, M.g, B.g) && OneLevel(T.b, M.b, B.b)) {
        FlatTriangle(T, M, B, longLeft, top, bottom);
        return;
    }
    const int middle = M.y >> 16;
    GouraudWalk longEdge = WalkFrom(T, B, top);
    GouraudWalk shortEdge = top < middle ? WalkFrom(T, M, top) : WalkFrom(M, B, top);
    const GouraudWalk* leftEdge = longLeft ? &longEdge : &shortEdge;
    const GouraudWalk* rightEdge = longLeft ? &shortEdge : &longEdge;
    bool cleared = false;
    for (int y = top; y < bottom; ++y) {
        if (y == middle && y != top) {
            shortEdge = WalkFrom(M, B, y);
        }
        // No prefetch of the next row here: a triangle's rows are few and short, and it
        // did not pay.
        GouraudSpan<true>(y, leftEdge->at, rightEdge->at, selector, cleared);
        longEdge.Next();
        shortEdge.Next();
    }
}

void UntexturedOutline(RasterVertex* v, int count, int selector)
{
    if (count == 3) {
        UntexturedTriangle(v, selector);
    } else {
        UntexturedPolygon(v, count, selector);
    }
}

// ---- textured polygons ---------------------------------------------------------------
// An edge's values at its first row inside the clip and their steps per row; it holds
// the rows [first, end).
struct EdgeWalk {
    TexEdge c, d;
    int first, end;
};

// The edge from a to b and the side it bounds (1 where it runs down, the span's left
// end); false for a level edge, which holds no rows.
bool StartEdge(const RasterVertex& a, const RasterVertex& b, bool second, EdgeWalk& e, int& side)
{
    if (a.y == b.y) {
        return false;
    }
    side = b.y > a.y ? 1 : 0;
    const RasterVertex& U = b.y > a.y ? a : b;
    const RasterVertex& L = b.y > a.y ? b : a;
    const std::int32_t dy = Wrap(static_cast<std::int64_t>(L.y) - U.y);
    const float k = 65536.0f / static_cast<float>(RoundToInt(static_cast<float>(dy)));
    auto step = [k](std::int32_t lq, std::int32_t uq) {
        const float p = k * static_cast<float>(static_cast<std::int64_t>(lq) - uq);
        return RoundToInt(p);
    };
    const TexEdge& d = e.d = TexEdge{step(L.x, U.x),
                                     step(L.z, U.z),
                                     step(L.u, U.u),
                                     step(L.v, U.v),
                                     step(L.r, U.r),
                                     step(L.fog, U.fog),
                                     step(L.alpha, U.alpha),
                                     second ? step(L.secondU, U.secondU) : 0,
                                     second ? step(L.secondV, U.secondV) : 0};
    TexEdge& c = e.c = TexEdge{U.x, U.z, U.u, U.v, U.r, U.fog, U.alpha, U.secondU, U.secondV};
    int first = U.y >> 16;
    const int last = (L.y >> 16) - 1;
    if (first < g_raster.clipTop) {
        const int n = g_raster.clipTop - first;
        c = TexEdge{Steps(c.x, d.x, n),         Steps(c.z, d.z, n),         Steps(c.u, d.u, n),
                    Steps(c.v, d.v, n),         Steps(c.shade, d.shade, n), Steps(c.fog, d.fog, n),
                    Steps(c.alpha, d.alpha, n), Steps(c.su, d.su, n),       Steps(c.sv, d.sv, n)};
        first = g_raster.clipTop;
    }
    e.first = first;
    e.end = std::min(last + 1, g_raster.clipBottom);
    return true;
}

inline void StepEdge(TexEdge& c, const TexEdge& d)
{
    c = TexEdge{WAdd(c.x, d.x),     WAdd(c.z, d.z),         WAdd(c.u, d.u),   WAdd(c.v, d.v),  WAdd(c.shade, d.shade),
                WAdd(c.fog, d.fog), WAdd(c.alpha, d.alpha), WAdd(c.su, d.su), WAdd(c.sv, d.sv)};
}

// The edge's rows into the edge table, on its side.
void TexturedEdge(const RasterVertex& a, const RasterVertex& b, bool second)
{
    EdgeWalk e;
    int side = 0;
    if (!StartEdge(a, b, second, e, side)) {
        return;
    }
    for (int row = e.first; row < e.end; ++row) {
        gt[row][side] = e.c;
        StepEdge(e.c, e.d);
    }
}

// Affine span of row y between the edge values L and R.
void AffineSpan(int y, const TexEdge& L, const TexEdge& R, int selector, bool second)
{
    int left = L.x >> 16;
    const int right = R.x >> 16;
    int n = right - left;
    if (!(left < g_raster.clipRight && right > g_raster.clipLeft && n > 0)) {
        return;
    }
    const float f = SpanReciprocal(n);
    auto step = [f](std::int32_t a, std::int32_t b) {
        return RoundToInt(static_cast<float>(static_cast<std::int64_t>(a) - b) * f);
    };
    Span& s = g_span;
    ClearSpan(s);
    s.dDepth = step(R.z, L.z), s.dv = step(R.v, L.v), s.du = step(R.u, L.u), s.dShade = step(R.shade, L.shade),
    s.dFog = step(R.fog, L.fog);
    s.dAlpha = g_s.translucent ? step(R.alpha, L.alpha) : 0;
    if (second) {
        s.dsu = step(R.su, L.su), s.dsv = step(R.sv, L.sv);
    }
    s.depth = L.z, s.u = L.u, s.v = L.v, s.shade = L.shade, s.fog = L.fog, s.alpha = L.alpha, s.su = L.su, s.sv = L.sv;
    if (const int k = ClipSpan(left, right, n).left) {
        s.depth = Steps(s.depth, s.dDepth, k), s.u = Steps(s.u, s.du, k), s.v = Steps(s.v, s.dv, k),
        s.shade = Steps(s.shade, s.dShade, k), s.fog = Steps(s.fog, s.dFog, k), s.alpha = Steps(s.alpha, s.dAlpha, k),
        s.su = Steps(s.su, s.dsu, k), s.sv = Steps(s.sv, s.dsv, k);
    }
    s.y = y;
    s.x = left;
    RunFiller(selector, g_raster.colour + static_cast<std::ptrdiff_t>(y) * g_raster.colourPitch + left,
              DepthAt(y, left, n), n);
}

// True coordinate from a divided one: 2^30 / d * q. The quotient is the same for every
// coordinate a run divides by one depth, so it is taken once (the same double each time).
inline double TrueScale(std::int32_t d) { return 1073741824.0 / (d == 0 ? 1.0 : static_cast<double>(d)); }
inline std::int32_t TrueCoord(double scale, std::int32_t q) { return TruncToInt(scale * static_cast<double>(q)); }

} // namespace

std::int32_t TrueCoordinate(std::int32_t depth, std::int32_t q) { return TrueCoord(TrueScale(depth), q); }

namespace {

// (to - from) / run for a run of at most eight pixels; eight, the common length, divides
// by a constant.
inline std::int32_t RunStep(std::int32_t to, std::int32_t from, int run)
{
    const std::int64_t d = static_cast<std::int64_t>(to) - from;
    // Each length divides by its constant: a multiply, where a variable divisor is a
    // slow hardware division.
    switch (run) {
    case 1: return Wrap(d);
    case 2: return Wrap(d / 2);
    case 3: return Wrap(d / 3);
    case 4: return Wrap(d / 4);
    case 5: return Wrap(d / 5);
    case 6: return Wrap(d / 6);
    case 7: return Wrap(d / 7);
    case 8: return Wrap(d / 8);
    default: return Wrap(d / run);
    }
}

// RunStep for a span's last run, whose length changes from row to row: a jump on the
// length mispredicts there, the span width's multiply does not.
inline std::int32_t LastRunStep(std::int32_t to, std::int32_t from, int run)
{
    return Wrap(InlineWidthQuotient(static_cast<std::int64_t>(to) - from, run));
}

constexpr int kCoordSpan = 1024;

// Whether a coordinate span of n pixels takes its start coordinates from the vector
// division of its runs (the first run divides by the same start depth) instead of a
// division of its own.
inline bool StartsInRunDivisions(int n) { return g_spanIsa == SpanIsa::Avx512 && n >= 16; }

} // namespace

RunEnd WholeRunCoords(int runs, const RunStart& start, std::int32_t* us, std::int32_t* vs)
{
    std::int32_t depth = start.depth, uq = start.uq, vq = start.vq, pu = start.u, pv = start.v, du = 0, dv = 0;
    for (int at = 0; at < 8 * runs; at += 8) {
        uq = WAdd(uq, start.duq8), vq = WAdd(vq, start.dvq8);
        // The run's start depth divides the advanced coordinates.
        const double scale = TrueScale(depth);
        const std::int32_t tu = TrueCoord(scale, uq), tv = TrueCoord(scale, vq);
        du = RunStep(tu, pu, 8), dv = RunStep(tv, pv, 8);
        for (int k = 0; k < 8; ++k) {
            us[at + k] = WAdd(pu, WMul(du, k));
            vs[at + k] = WAdd(pv, WMul(dv, k));
        }
        pu = tu, pv = tv;
        depth = WAdd(depth, start.dDepth8);
    }
    return RunEnd{pu, pv, du, dv};
}

namespace {

// The perspective span's texture coordinates pixel by pixel, exactly as its runs of
// eight would step them, then one filler call over the whole span: the vector loops
// need more than eight pixels to pay. Each whole run divides once by its start depth;
// every other span value is only needed at the span's end, where it is stepped once.
void CoordSpan(int y, int left, int n, std::int32_t uq, std::int32_t vq, std::int32_t duq, std::int32_t dvq,
               std::int32_t endDepth, std::int32_t endU, std::int32_t endV)
{
    // Room for a whole run past the last pixel: the runs' stores are always eight wide.
    alignas(64) static std::int32_t us[kCoordSpan + 8], vs[kCoordSpan + 8];
    Span& s = g_span;
    std::int32_t pu = s.u, pv = s.v, du = 0, dv = 0;
    int at = 0;
    if (n >= 8) {
        const int runs = n / 8;
        const RunStart start{s.depth, WMul(s.dDepth, 8), uq, WMul(duq, 8), vq, WMul(dvq, 8), pu, pv};
        // Eight runs' divisions at once where the processor can: the same quotients, the
        // start coordinates' one among them (pu and pv are then still to be made).
        const RunEnd end = StartsInRunDivisions(n) ? WholeRunCoordsAvx512(runs, start, us, vs, true)
                                                   : WholeRunCoords(runs, start, us, vs);
        pu = end.u, pv = end.v, du = end.du, dv = end.dv;
        at = 8 * runs;
    }
    int lastRun = at - 8;
    if (at < n) {
        const int run = n - at;
        const double scale = TrueScale(endDepth);
        const std::int32_t tu = TrueCoord(scale, endU), tv = TrueCoord(scale, endV);
        du = LastRunStep(tu, pu, run), dv = LastRunStep(tv, pv, run);
        // Always eight: there is room, the filler reads only the span's pixels, and the
        // count of a short run would be one more branch mispredicted per row.
        for (int k = 0; k < 8; ++k) {
            us[at + k] = WAdd(pu, WMul(du, k));
            vs[at + k] = WAdd(pv, WMul(dv, k));
        }
        pu = tu, pv = tv;
        lastRun = at;
        at = n;
    }
    s.x = left;
    FillTexturedAlongCoords(g_raster.colour + static_cast<std::ptrdiff_t>(y) * g_raster.colourPitch + left,
                            g_raster.depth + static_cast<std::ptrdiff_t>(y) * g_raster.depthPitch + left, at, us, vs);
    // What the run-by-run loop leaves behind: the last run's start and steps, its end
    // coordinates, every other value stepped over the whole span (the filler stepped
    // them already, from the span's start).
    s.x = left + lastRun;
    s.u = pu, s.v = pv, s.du = du, s.dv = dv;
}

void PerspectiveSpan(int y, const TexEdge& L, const TexEdge& R, int selector, bool second)
{
    int left = L.x >> 16;
    const int right = R.x >> 16;
    int n = right - left;
    if (!(left < g_raster.clipRight && right > g_raster.clipLeft && n > 0)) {
        return;
    }
    const float f = SpanReciprocal(n);
    auto step = [f](std::int32_t a, std::int32_t b) {
        return RoundToInt(static_cast<float>(static_cast<std::int64_t>(a) - b) * f);
    };
    Span& s = g_span;
    ClearSpan(s);
    s.dDepth = step(R.z, L.z), s.dShade = step(R.shade, L.shade), s.dFog = step(R.fog, L.fog);
    s.dAlpha = g_s.translucent ? step(R.alpha, L.alpha) : 0;
    const std::int32_t duq = step(R.u, L.u), dvq = step(R.v, L.v);
    const std::int32_t dsuq = second ? step(R.su, L.su) : 0, dsvq = second ? step(R.sv, L.sv) : 0;
    std::int32_t uq = L.u, vq = L.v, suq = L.su, svq = L.sv;
    s.depth = L.z, s.shade = L.shade, s.fog = L.fog, s.alpha = L.alpha;
    const SpanCut cut = ClipSpan(left, right, n);
    if (const int k = cut.left) {
        s.depth = Steps(s.depth, s.dDepth, k), s.shade = Steps(s.shade, s.dShade, k), s.fog = Steps(s.fog, s.dFog, k),
        s.alpha = Steps(s.alpha, s.dAlpha, k);
        uq = Steps(uq, duq, k), vq = Steps(vq, dvq, k), suq = Steps(suq, dsuq, k), svq = Steps(svq, dsvq, k);
    }
    std::int32_t endDepth = R.z, endU = R.u, endV = R.v, endSU = R.su, endSV = R.sv;
    if (const int back = cut.right) {
        endDepth = Steps(endDepth, s.dDepth, -back), endU = Steps(endU, duq, -back), endV = Steps(endV, dvq, -back);
        endSU = Steps(endSU, dsuq, -back), endSV = Steps(endSV, dsvq, -back);
    }
    s.y = y;
    TouchDepthSpan(y, left, n); // both ways below
    const bool coords = selector == 3 && !second && n <= kCoordSpan && TexturedAlongCoordsUsable();
    if (coords && StartsInRunDivisions(n)) {
        CoordSpan(y, left, n, uq, vq, duq, dvq, endDepth, endU, endV);
        return;
    }
    const double startScale = TrueScale(s.depth);
    s.u = TrueCoord(startScale, uq), s.v = TrueCoord(startScale, vq);
    if (second) {
        s.su = TrueCoord(startScale, suq), s.sv = TrueCoord(startScale, svq);
    }
    if (coords) {
        CoordSpan(y, left, n, uq, vq, duq, dvq, endDepth, endU, endV);
        return;
    }
    int x = left;
    const Filler fill = ChooseFiller(selector, 8);
    std::uint16_t* colour = g_raster.colour + static_cast<std::ptrdiff_t>(y) * g_raster.colourPitch;
    std::uint16_t* depth = g_raster.depth + static_cast<std::ptrdiff_t>(y) * g_raster.depthPitch;
    // The quotient for the depth `scaleDepth`: the span's start depth first (its start
    // coordinates' quotient), then each next run's start depth, divided before the run
    // ahead of it is filled so that the division's latency hides behind the fill.
    std::int32_t scaleDepth = s.depth;
    double scale = startScale;
    while (n > 0) {
        const int run = n >= 8 ? 8 : n;
        std::int32_t tu = 0, tv = 0, tsu = 0, tsv = 0;
        if (run == 8) {
            uq = Steps(uq, duq, 8), vq = Steps(vq, dvq, 8);
            suq = Steps(suq, dsuq, 8), svq = Steps(svq, dsvq, 8);
            // The run's start depth divides the advanced coordinates.
            if (scaleDepth != s.depth) {
                scaleDepth = s.depth, scale = TrueScale(s.depth); // a filler that left the depth elsewhere
            }
            tu = TrueCoord(scale, uq), tv = TrueCoord(scale, vq);
            tsu = TrueCoord(scale, suq), tsv = TrueCoord(scale, svq);
        } else {
            const double scale = TrueScale(endDepth);
            tu = TrueCoord(scale, endU), tv = TrueCoord(scale, endV);
            tsu = TrueCoord(scale, endSU), tsv = TrueCoord(scale, endSV);
        }
        s.du = RunStep(tu, s.u, run), s.dv = RunStep(tv, s.v, run);
        if (second) {
            s.dsu = RunStep(tsu, s.su, run), s.dsv = RunStep(tsv, s.sv, run);
        }
        s.x = x;
        if (n - run >= 8) {
            // Every filler steps the depth over the run it fills.
            scaleDepth = Ahead(s.depth, s.dDepth, run);
            scale = TrueScale(scaleDepth);
        }
        if (fill != nullptr) {
            fill(colour + x, depth + x, run);
        }
        s.u = tu, s.v = tv;
        if (second) {
            s.su = tsu, s.sv = tsv;
        }
        x += run;
        n -= run;
    }
}

int TexturedSelector()
{
    if (!g_s.multiMapping) {
        return g_s.blend ? 5 : (g_s.dither ? 4 : 3);
    }
    return (g_s.alphaTest && g_bind.alphaReady) ? 7 : 6;
}

int UntexturedSelector() { return g_s.blend ? 2 : 1; }

void TexturedTriangleRows(const RasterVertex* tri, int leftSide, bool second)
{
    int top = 0, bottom = 0;
    ScanRange(tri, 3, top, bottom);
    for (int y = top; y < bottom; ++y) {
        AffineSpan(y, gt[y][leftSide], gt[y][1 - leftSide], 3, second);
    }
}

bool Ready() { return g_raster.colour != nullptr && g_raster.depth != nullptr; }

// Strips and fans as polygons (DrawPreparedPolygon): without a texture the vertices are
// filled as one Gouraud outline, and a second map without a texture draws nothing. False when the
// primitive is textured and still to be drawn.
bool DoneUntextured(RasterVertex* v, int count, bool polygon)
{
    if (Textured()) {
        return false;
    }
    if (!g_s.multiMapping) {
        Prepare(v, count, polygon, false);
        UntexturedOutline(v, count, UntexturedSelector());
    }
    return true;
}

} // namespace

namespace {

bool g_walkTriangles = true;

// A triangle's spans straight from its edges, without the edge table: each side's rows
// come from its one or two edges, which meet end to end, so every row sees the values
// the table would hold. False, having drawn nothing, where the edges do not cover the
// rows so (they always do; the table then decides as before).
bool WalkTriangle(const RasterVertex* v, int selector, bool perspective, bool second)
{
    // A triangle between two rows, or wholly outside the clip's rows, has no span: its
    // edges are never set up (a fifth of the far ground's triangles).
    int top = 0, bottom = 0;
    ScanRange(v, 3, top, bottom);
    if (top >= bottom) {
        return true;
    }
    EdgeWalk edges[3];
    EdgeWalk* bySide[2][3] = {};
    int onSide[2] = {0, 0};
    for (int i = 0; i < 3; ++i) {
        int side = 0;
        if (StartEdge(v[i], v[i == 2 ? 0 : i + 1], second, edges[i], side) && edges[i].first < edges[i].end) {
            bySide[side][onSide[side]++] = &edges[i];
        }
    }
    for (int side = 0; side < 2; ++side) {
        EdgeWalk** e = bySide[side];
        const int n = onSide[side];
        if (n == 2 && e[1]->first < e[0]->first) {
            std::swap(e[0], e[1]);
        }
        if (n == 0 || n > 2 || e[0]->first != top || e[n - 1]->end < bottom || (n == 2 && e[0]->end != e[1]->first)) {
            return false;
        }
    }
    EdgeWalk* right = bySide[0][0];
    EdgeWalk* left = bySide[1][0];
    for (int y = top; y < bottom; ++y) {
        if (y == right->end) {
            right = bySide[0][1];
        }
        if (y == left->end) {
            left = bySide[1][1];
        }
        if (y + 1 < bottom) {
            // The next row's span starts and ends about here: the cache lines at both ends
            // are asked for while this row is drawn (a new row's first reads miss the
            // caches, and the opaque loop reads a span's last depth cells first).
            const std::ptrdiff_t from =
                std::clamp(WAdd(left->c.x, left->d.x) >> 16, g_raster.clipLeft, g_raster.clipRight);
            const std::ptrdiff_t to =
                std::clamp((WAdd(right->c.x, right->d.x) >> 16) - 1, g_raster.clipLeft, g_raster.clipRight);
            const std::uint16_t* depthRow = g_raster.depth + static_cast<std::ptrdiff_t>(y + 1) * g_raster.depthPitch;
            const std::uint16_t* colourRow =
                g_raster.colour + static_cast<std::ptrdiff_t>(y + 1) * g_raster.colourPitch;
            __builtin_prefetch(depthRow + from, 1);
            __builtin_prefetch(colourRow + from, 1);
            __builtin_prefetch(depthRow + to, 1);
            __builtin_prefetch(colourRow + to, 1);
        }
        if (perspective) {
            PerspectiveSpan(y, left->c, right->c, selector, second);
        } else {
            AffineSpan(y, left->c, right->c, selector, second);
        }
        StepEdge(left->c, left->d);
        StepEdge(right->c, right->d);
    }
    return true;
}

} // namespace

namespace {
void DrawPreparedPolygon(RasterVertex* v, int count);
} // namespace

bool PolygonDividesSecond()
{
    return Textured() && g_s.polygonSmooth && g_s.alphaTest && g_bind.alphaReady && g_s.multiMapping;
}

void RasterPolygon(RasterVertex* v, int count)
{
    if (!Ready() || count < 3) {
        return;
    }
    Prepare(v, count, true, PolygonDividesSecond());
    DrawPreparedPolygon(v, count);
}

void RasterPreparedPolygon(RasterVertex* v, int count, bool translucent)
{
    if (!Ready() || count < 3) {
        return;
    }
    g_s.translucent = translucent;
    DrawPreparedPolygon(v, count);
}

bool PreparedTriangleWithoutRows(std::int32_t y0, std::int32_t y1, std::int32_t y2)
{
    // The rows as ScanRange finds them on the prepared corners.
    const std::int32_t a = Shl(y0, 16), b = Shl(y1, 16), c = Shl(y2, 16);
    int top = 0, bottom = 0;
    RowsBetween(std::min({a, b, c}), std::max({a, b, c}), top, bottom);
    if (top < bottom) {
        return false;
    }
    if (Ready()) {
        g_s.translucent = false;
    }
    return true;
}

namespace {

void DrawPreparedPolygon(RasterVertex* v, int count)
{
    // Without a texture the vertices are filled as one Gouraud outline, and a second
    // map without a texture draws nothing.
    if (!Textured()) {
        if (!g_s.multiMapping) {
            UntexturedOutline(v, count, UntexturedSelector());
        }
        return;
    }
    const int selector = TexturedSelector();
    const bool perspective = g_s.polygonSmooth;
    const bool second = selector == 7 || (g_s.alphaTest && g_bind.alphaReady && g_s.multiMapping);
    if (count == 3 && g_walkTriangles && WalkTriangle(v, selector, perspective, second)) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        TexturedEdge(v[i], v[(i + 1) % count], second);
    }
    int top = 0, bottom = 0;
    ScanRange(v, count, top, bottom);
    for (int y = top; y < bottom; ++y) {
        if (perspective) {
            PerspectiveSpan(y, gt[y][1], gt[y][0], selector, second);
        } else {
            AffineSpan(y, gt[y][1], gt[y][0], selector, second);
        }
    }
}

} // namespace

void RasterStrip(RasterVertex* v, int count)
{
    if (!Ready() || count < 3 || DoneUntextured(v, count, false)) {
        return;
    }
    Prepare(v, count, false, false);
    TexturedEdge(v[0], v[1], false);
    for (int i = 0; i + 2 < count; ++i) {
        TexturedEdge(v[i + 1], v[i + 2], false);
        TexturedEdge(v[i + 2], v[i], false);
        TexturedTriangleRows(v + i, (i & 1) ? 0 : 1, false);
    }
}

void RasterFan(RasterVertex* v, int count)
{
    if (!Ready() || count < 3 || DoneUntextured(v, count, false)) {
        return;
    }
    Prepare(v, count, false, false);
    for (int i = 0; i + 2 < count; ++i) {
        RasterVertex tri[3] = {v[0], v[i + 1], v[i + 2]};
        TexturedEdge(tri[0], tri[1], false);
        TexturedEdge(tri[1], tri[2], false);
        TexturedEdge(tri[2], tri[0], false);
        TexturedTriangleRows(tri, 1, false);
    }
}

namespace {

// 255 / n for the span widths of small triangles: a division per span costs more than
// the span's few pixels.
constexpr int kStepDivisors = 1024;
constexpr auto kStepOf255 = [] {
    std::array<std::int64_t, kStepDivisors> t{};
    for (int n = 1; n < kStepDivisors; ++n) {
        t[static_cast<std::size_t>(n)] = 255 / n;
    }
    return t;
}();

// One side of a fast triangle's row: x, depth, u, v and shade, padded to two vectors
// of four so that an edge steps a row with two vector adds.
struct alignas(16) FastEdgeRow {
    std::int32_t x, z, u, v, shade, unused[3];
};
FastEdgeRow gf[kEdgeRows][2];

void FastEdge(const RasterVertex& a, const RasterVertex& b)
{
    if (a.y == b.y) {
        return;
    }
    const int side = b.y > a.y ? 1 : 0;
    const RasterVertex& U = b.y > a.y ? a : b;
    const RasterVertex& L = b.y > a.y ? b : a;
    const std::int64_t h = static_cast<std::int64_t>(L.y) - U.y;
    const std::int64_t rec = 0xFFFFFF / h;
    auto step = [rec](std::int32_t lq, std::int32_t uq) {
        return Wrap(rec * ((static_cast<std::int64_t>(lq) - uq) >> 8));
    };
    const FastEdgeRow d{step(L.x, U.x), step(L.z, U.z), step(L.u, U.u), step(L.v, U.v), step(L.r, U.r), {0, 0, 0}};
    FastEdgeRow c{U.x, U.z, U.u, U.v, U.r, {0, 0, 0}};
    int first = U.y >> 16;
    const int last = (L.y >> 16) - 1;
    if (first < g_raster.clipTop) {
        const int n = g_raster.clipTop - first;
        c = FastEdgeRow{Steps(c.x, d.x, n), Steps(c.z, d.z, n),         Steps(c.u, d.u, n),
                        Steps(c.v, d.v, n), Steps(c.shade, d.shade, n), {0, 0, 0}};
        first = g_raster.clipTop;
    }
    // Wrapping 32-bit adds, as WAdd.
    const __m128i d0 = _mm_load_si128(reinterpret_cast<const __m128i*>(&d.x)),
                  d1 = _mm_load_si128(reinterpret_cast<const __m128i*>(&d.shade));
    __m128i c0 = _mm_load_si128(reinterpret_cast<const __m128i*>(&c.x)),
            c1 = _mm_load_si128(reinterpret_cast<const __m128i*>(&c.shade));
    for (int row = first; row <= last && row < g_raster.clipBottom; ++row) {
        _mm_store_si128(reinterpret_cast<__m128i*>(&gf[row][side].x), c0);
        _mm_store_si128(reinterpret_cast<__m128i*>(&gf[row][side].shade), c1);
        c0 = _mm_add_epi32(c0, d0), c1 = _mm_add_epi32(c1, d1);
    }
}

// A coarse view of the screen's depth for HiddenBehindDepth: per tile of 16 x 8 cells, a
// value that none of its cells holds less than. Drawing only raises a cell (it is written
// where the new depth is not below it), so a tile's value stays true until something
// lowers cells (DepthMayFall) or the raster moves to the other buffer. A tile's value is
// made from its cells when first asked, and made again when it is too low to answer.
constexpr int kTileWidth = 16, kTileHeight = 8;
constexpr int kTilesAcross = (kScreenWidth + kTileWidth - 1) / kTileWidth,
              kTilesDown = (kScreenHeight + kTileHeight - 1) / kTileHeight;
struct DepthTile {
    std::uint32_t epoch = 0; // the tile's value holds while this is g_tileEpoch
    std::uint16_t least = 0;
};
DepthTile g_tiles[kTilesDown][kTilesAcross];
std::uint32_t g_tileEpoch = 1;
const std::uint16_t* g_tilesOf = nullptr; // the depth buffer the tiles stand for
bool g_leaveHidden = true;

// The least depth among a tile's cells.
std::uint16_t TileLeast(int tx, int ty)
{
    const int x0 = tx * kTileWidth, y0 = ty * kTileHeight;
    const int w = std::min(kTileWidth, g_raster.targetWidth - x0),
              h = std::min(kTileHeight, g_raster.targetHeight - y0);
    std::uint16_t least = 0xFFFF;
#if defined(__SSE2__)
    if (w == kTileWidth) {
        // Unsigned minimum as the signed one, with the top bit flipped on the way in and out.
        const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
        __m128i m = _mm_set1_epi16(0x7FFF);
        for (int y = y0; y < y0 + h; ++y) {
            const std::uint16_t* z = DepthAt(y, x0, w);
            m = _mm_min_epi16(m, _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(z)), flip));
            m = _mm_min_epi16(m, _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(z + 8)), flip));
        }
        m = _mm_min_epi16(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
        m = _mm_min_epi16(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
        m = _mm_min_epi16(m, _mm_shufflelo_epi16(m, _MM_SHUFFLE(2, 3, 0, 1)));
        return static_cast<std::uint16_t>(_mm_cvtsi128_si32(m) ^ 0x8000);
    }
#endif
    for (int y = y0; y < y0 + h; ++y) {
        const std::uint16_t* z = DepthAt(y, x0, w);
        for (int i = 0; i < w; ++i) {
            least = std::min(least, z[i]);
        }
    }
    return least;
}

// Whether every cell of rows top to bottom, columns left to right is above `bound`.
bool CellsAbove(int left, int right, int top, int bottom, std::uint16_t bound)
{
    const int n = right - left + 1;
    for (int y = top; y <= bottom; ++y) {
        if (!DepthCellsAbove(DepthAt(y, left, n), n, bound)) {
            return false;
        }
    }
    return true;
}

} // namespace

void LeaveHiddenTriangles(bool leave) { g_leaveHidden = leave; }

void DepthMayFall()
{
    if (++g_tileEpoch == 0) {
        // Once in 2^32: no tile may still carry the epoch coming round again.
        for (auto& row : g_tiles) {
            std::fill(std::begin(row), std::end(row), DepthTile{});
        }
        g_tileEpoch = 1;
    }
}

bool HiddenBehindDepth(int minX, int maxX, int minY, int maxY, std::int32_t nearest)
{
    // Alpha modes 1 and 4 draw where the test fails, and a depth past the buffer's range
    // wraps in it.
    if (!g_leaveHidden || !Ready() || !g_s.depthTest || g_s.alphaMode == 1 || g_s.alphaMode == 4 || nearest < 0 ||
        nearest > 0x0FFF0000) {
        return false;
    }
    // The rasterisers step x and depth from the corners by truncated slopes: a cell they
    // draw lies within a pixel of the corners' box, and its depth within a few thousand
    // of the corners' (one step of the buffer's cells is 4096), so two steps and two
    // pixels of room are sure.
    const std::uint16_t bound = static_cast<std::uint16_t>(DepthValue(nearest) + 2);
    const int left = std::max(minX - 2, g_raster.clipLeft), right = std::min(maxX + 2, g_raster.clipRight);
    const int top = std::max(minY - 2, g_raster.clipTop), bottom = std::min(maxY + 2, g_raster.clipBottom);
    if (left > right || top > bottom) {
        return true;
    }
    if (g_raster.depthPitch != kScreenWidth || g_raster.targetWidth > kScreenWidth ||
        g_raster.targetHeight > kScreenHeight) {
        return CellsAbove(left, right, top, bottom, bound); // a narrower target: no tiles
    }
    if (g_tilesOf != g_raster.depth) {
        g_tilesOf = g_raster.depth;
        DepthMayFall();
    }
    for (int ty = top / kTileHeight; ty <= bottom / kTileHeight; ++ty) {
        for (int tx = left / kTileWidth; tx <= right / kTileWidth; ++tx) {
            DepthTile& tile = g_tiles[ty][tx];
            if (tile.epoch == g_tileEpoch && tile.least > bound) {
                continue;
            }
            tile.least = TileLeast(tx, ty);
            tile.epoch = g_tileEpoch;
            if (tile.least > bound) {
                continue;
            }
            // The tile holds a cell as far or farther: the box's own cells of it decide.
            if (!CellsAbove(std::max(left, tx * kTileWidth), std::min(right, tx * kTileWidth + kTileWidth - 1),
                            std::max(top, ty * kTileHeight), std::min(bottom, ty * kTileHeight + kTileHeight - 1),
                            bound)) {
                return false;
            }
        }
    }
    return true;
}

// Scalar: the compiler's own pairing of the span steps' 64-bit products into SSE2
// vectors costs more than the four multiplies (GCC's switch; clang has none per function).
#if defined(__GNUC__) && !defined(__clang__)
#define RHM_SCALAR_PRODUCTS __attribute__((optimize("no-tree-slp-vectorize")))
#else
#define RHM_SCALAR_PRODUCTS
#endif
RHM_SCALAR_PRODUCTS void RasterFastTriangle(RasterVertex* v)
{
    if (!Ready()) {
        return;
    }
    FastEdge(v[0], v[1]);
    FastEdge(v[1], v[2]);
    FastEdge(v[2], v[0]);
    int top = 0, bottom = 0;
    ScanRange(v, 3, top, bottom);
    Span& s = g_span;
    // Spans the vector loop takes whole are gathered and drawn a batch at a time, with
    // the loop's set-up made once for all of them; the others are drawn as they come.
    const bool gather = BeginFastTriangle();
    constexpr int kBatch = 32;
    FastSpan batch[kBatch];
    int gathered = 0;
    // The row whose span values g_span last took, and the last row gathered with its
    // count: a gathered span's values are advanced once, after the triangle.
    int lastSet = -1, lastGathered = -1, lastGatheredCount = 0;
    for (int y = top; y < bottom; ++y) {
        const FastEdgeRow& L = gf[y][1];
        const FastEdgeRow& R = gf[y][0];
        int left = L.x >> 16;
        const int right = R.x >> 16;
        int n = right - left;
        if (!(left < g_raster.clipRight && right > g_raster.clipLeft && n > 0)) {
            continue;
        }
        const std::int64_t c = n < kStepDivisors ? kStepOf255[static_cast<std::size_t>(n)] : 255 / n;
        auto step = [c](std::int32_t a, std::int32_t b) { return Wrap(((static_cast<std::int64_t>(a) - b) * c) >> 8); };
        s.dDepth = step(R.z, L.z), s.du = step(R.u, L.u), s.dv = step(R.v, L.v), s.dShade = step(R.shade, L.shade);
        s.depth = L.z, s.u = L.u, s.v = L.v, s.shade = L.shade, s.fog = v[0].fog;
        lastSet = y;
        if (const int k = ClipSpan(left, right, n).left) {
            s.depth = Steps(s.depth, s.dDepth, k), s.u = Steps(s.u, s.du, k), s.v = Steps(s.v, s.dv, k),
            s.shade = Steps(s.shade, s.dShade, k);
        }
        if (n <= 0) {
            continue;
        }
        std::uint16_t* colour = g_raster.colour + static_cast<std::ptrdiff_t>(y) * g_raster.colourPitch + left;
        if (!gather || n < kMaskedVectorSpan || s.dShade != 0) {
            FastTexturedFiller(colour, DepthAt(y, left, n), n);
            continue;
        }
        batch[gathered++] = FastSpan{
            colour, DepthAt(y, left, n), n, FogOffset(s.fog) + ShadeOffset(s.shade), s.depth, s.dDepth, s.u, s.du, s.v,
            s.dv};
        lastGathered = y, lastGatheredCount = n;
        if (gathered == kBatch) {
            DrawFastSpans(batch, gathered);
            gathered = 0;
        }
    }
    if (gathered > 0) {
        DrawFastSpans(batch, gathered);
    }
    if (lastSet >= 0 && lastSet == lastGathered) {
        AdvanceFast(s, lastGatheredCount); // where the filler would have left the span
    }
    EndFastTriangle();
}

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

namespace tarvofl::detail {

void WalkTexturedTriangles(bool walk) { g_walkTriangles = walk; }

void RasterUntexturedPrepared(RasterVertex* v, int count, int selector)
{
    if (Ready() && count >= 3) {
        UntexturedOutline(v, count, selector);
    }
}

} // namespace tarvofl::detail
