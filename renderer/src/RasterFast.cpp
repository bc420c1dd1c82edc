// The vertex arrays' fast triangles (one texture, no fog steps, spans gathered for the
// vector loop) and the coarse depth tiles that turn away triangles hidden behind it.
#include "RasterCommon.h"
#include "SpanLoops.h"

#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvofl::detail {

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

} // namespace tarvofl::detail
