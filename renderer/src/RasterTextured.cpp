// Textured polygons, strips and fans: affine and perspective spans from per-row edge
// tables or straight from a triangle's walked edges, and the polygon entry points.
#include "RasterCommon.h"
#include "SpanLoops.h"

#include <algorithm>
#include <array>

namespace tarvofl::detail {

namespace {

struct TexEdge {
    std::int32_t x, z, u, v, shade, fog, alpha, su, sv;
};
TexEdge gt[kEdgeRows][2];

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

// A textured span between the edge values L and R as both span kinds open it: its
// cells [left, right), n of them, and the steps by 1 / n. False when the span
// misses the clip; otherwise the span state is cleared and holds the steps of depth,
// shade, fog and (translucent) alpha.
struct TexturedSpan {
    int left = 0, right = 0, n = 0;
    float reciprocal = 0;
    std::int32_t Step(std::int32_t a, std::int32_t b) const
    {
        return RoundToInt(static_cast<float>(static_cast<std::int64_t>(a) - b) * reciprocal);
    }
};
inline bool OpenTexturedSpan(const TexEdge& L, const TexEdge& R, TexturedSpan& t)
{
    t.left = L.x >> 16;
    t.right = R.x >> 16;
    t.n = t.right - t.left;
    if (!(t.left < g_raster.clipRight && t.right > g_raster.clipLeft && t.n > 0)) {
        return false;
    }
    t.reciprocal = SpanReciprocal(t.n);
    Span& s = g_span;
    ClearSpan(s);
    s.dDepth = t.Step(R.z, L.z), s.dShade = t.Step(R.shade, L.shade), s.dFog = t.Step(R.fog, L.fog);
    s.dAlpha = g_s.translucent ? t.Step(R.alpha, L.alpha) : 0;
    return true;
}

// Affine span of row y between the edge values L and R.
void AffineSpan(int y, const TexEdge& L, const TexEdge& R, int selector, bool second)
{
    TexturedSpan t;
    if (!OpenTexturedSpan(L, R, t)) {
        return;
    }
    int left = t.left, n = t.n;
    const int right = t.right;
    auto step = [&t](std::int32_t a, std::int32_t b) { return t.Step(a, b); };
    Span& s = g_span;
    s.dv = step(R.v, L.v), s.du = step(R.u, L.u);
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
    TexturedSpan t;
    if (!OpenTexturedSpan(L, R, t)) {
        return;
    }
    int left = t.left, n = t.n;
    const int right = t.right;
    auto step = [&t](std::int32_t a, std::int32_t b) { return t.Step(a, b); };
    Span& s = g_span;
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
            const double endScale = TrueScale(endDepth);
            tu = TrueCoord(endScale, endU), tv = TrueCoord(endScale, endV);
            tsu = TrueCoord(endScale, endSU), tsv = TrueCoord(endScale, endSV);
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

void WalkTexturedTriangles(bool walk) { g_walkTriangles = walk; }

} // namespace tarvofl::detail
