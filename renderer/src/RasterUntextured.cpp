// Untextured polygons: Gouraud spans between per-row edge tables, triangles walked
// without them, and opaque flat faces filled by fog row.
#include "RasterCommon.h"
#include "SpanLoops.h"

#include <algorithm>

namespace tarvofl::detail {

namespace {

// ---- edge tables ------------------------------------------------------------------
std::int32_t gx[2 * kEdgeRows], gz[2 * kEdgeRows], gr[2 * kEdgeRows], gg[2 * kEdgeRows], gb[2 * kEdgeRows],
    gfog[2 * kEdgeRows];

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

} // namespace

void UntexturedOutline(RasterVertex* v, int count, int selector)
{
    if (count == 3) {
        UntexturedTriangle(v, selector);
    } else {
        UntexturedPolygon(v, count, selector);
    }
}

void RasterUntexturedPrepared(RasterVertex* v, int count, int selector)
{
    if (Ready() && count >= 3) {
        UntexturedOutline(v, count, selector);
    }
}

} // namespace tarvofl::detail
