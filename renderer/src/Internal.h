// Library-wide state of the renderer, shared by its source files. Nothing here is
// exported; tests reach the parts they check through flTesting.h.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <tarvofl/tarvofl.h>

namespace tarvofl::detail {

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;
inline constexpr int kScreenPixels = kScreenWidth * kScreenHeight;
inline constexpr int kTextureSlots = 15500;
inline constexpr int kMaxVertices = 500;
inline constexpr int kMaxClipped = 12;
inline constexpr int kEdgeRows = 1024;
inline constexpr int kMaxImageSide = 4096;

extern int redShift;
extern int greenShift;

// Wrapping 32-bit arithmetic: the fixed-point values are allowed to wrap the way
// two's complement registers do, without undefined behaviour.
inline std::int32_t Wrap(std::int64_t v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

// d / n rounded towards zero, as the integer division gives it, through one double
// division: a span's five steps by its width were five slow integer divisions. While
// |d| < 2^53 the rounded quotient is within |d / n| * 2^-53 < 1 / |n| of the true one,
// closer than any integer it is not equal to, so truncation lands on the same integer.
inline std::int64_t ExactQuotient(std::int64_t d, double n)
{
    return static_cast<std::int64_t>(static_cast<double>(d) / n);
}
// The same quotient for a difference of two 32-bit values (|d| < 2^33) by a span width
// n > 0: below 1024 a multiply by ceil(2^44 / n) and a shift, which is exact while
// |d| < 2^(44 - 11) because m * n - 2^44 < n <= 2^11; wider spans through the double.
std::int64_t WidthQuotient(std::int64_t d, int n);
// An edge's step per row of a value going from uq to lq over an edge dy / 256 rows high
// (dy > 0): (lq - uq) * 256 / dy towards zero, as the integer division gives it.
std::int32_t GouraudEdgeStep(std::int32_t lq, std::int32_t uq, std::int32_t dy);
// A perspective span's true texture coordinate from a divided one: q times 2^30 over
// depth (over 1 for a zero depth), truncated as TruncToInt does.
std::int32_t TrueCoordinate(std::int32_t depth, std::int32_t q);
inline std::int32_t WAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t WMul(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
inline std::int32_t Shl(std::int32_t a, int s) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << s); }

// Nearest integer, ties to even, of a float inside the 32-bit range: what lrintf gives
// in the default rounding mode, as one instruction rather than a library call.
inline std::int32_t NearestInt(float f)
{
#if defined(__SSE__)
    return _mm_cvtss_si32(_mm_set_ss(f));
#else
    return static_cast<std::int32_t>(std::lrintf(f));
#endif
}

// The 3D calls' and the rasteriser's float to integer, which cannot trap: to nearest
// (ties to even), NaN 0, values past the range their nearer bound. The conversion
// instruction runs first: only its INT32_MIN (also the true answer for -2^31, and for no
// other value inside the range, none of which rounds to it) needs a second look.
inline std::int32_t RoundToInt(float f)
{
#if defined(__SSE__)
    if (const std::int32_t r = _mm_cvtss_si32(_mm_set_ss(f)); r != INT32_MIN) [[likely]] {
        return r;
    }
#endif
    if (!(f > -2147483648.0f)) {
        return f != f ? 0 : INT32_MIN;
    }
    if (f >= 2147483648.0f) {
        return INT32_MAX;
    }
    return NearestInt(f);
}
// The same towards zero from a double.
inline std::int32_t TruncToInt(double d)
{
#if defined(__SSE2__)
    if (const std::int32_t r = _mm_cvttsd_si32(_mm_set_sd(d)); r != INT32_MIN) [[likely]] {
        return r;
    }
#endif
    if (!(d > -2147483648.0)) {
        return d != d ? 0 : INT32_MIN;
    }
    if (d >= 2147483648.0) {
        return INT32_MAX;
    }
    return static_cast<std::int32_t>(d);
}

// Stores value into count consecutive 16-bit cells as fast as the machine fills memory.
void FillWords(std::uint16_t* p, std::uint16_t value, std::size_t count);

inline std::uint16_t Pack5(int r, int g, int b)
{
    return static_cast<std::uint16_t>((r << redShift) + (g << greenShift) + b);
}
inline int Red5(std::uint16_t p) { return (p >> redShift) & 31; }
inline int Green5(std::uint16_t p) { return (p >> greenShift) & 31; }
inline int Blue5(std::uint16_t p) { return p & 31; }

// ---- Display: the display surface -----------------------------------------------
struct Target {
    std::uint16_t* colour = nullptr;
    std::uint16_t* depth = nullptr;
    HDC dc = nullptr;
    int width = kScreenWidth;
    int height = kScreenHeight;
    std::uint16_t transparent = 0;
};
extern Target g_target;

extern std::uint16_t g_displayPixels[kScreenPixels]; // what the swap shows
extern std::uint16_t* g_primaryColour;               // usually g_displayPixels
extern std::uint16_t g_primaryDepth[kScreenPixels];
extern std::uint16_t g_backColour[kScreenPixels];
extern std::uint16_t g_backDepth[kScreenPixels];

// The primary depth takes the back depth lazily: flCopyBackToPrimary copies the colour
// and only marks the primary depth as waiting for the back's; the rows a span or a 2D
// write reads or writes are copied first, so a frame pays only for the rows its moving
// objects and its 2D depth writes touch. A row is copied whole when any of its cells is
// first needed; its copied columns are then all of it. Every access to a depth buffer
// goes through TouchDepth first (the back's too: it must not change under cells still
// waiting for it).
struct DepthRowCopied {
    std::int16_t from = 0, to = 0; // the copied columns [from, to); none when from >= to
};
extern bool g_depthPending;
extern DepthRowCopied g_depthRows[kScreenHeight];
void SettleDepth(const std::uint16_t* buffer, std::ptrdiff_t begin, std::ptrdiff_t count);
void SettleAllDepth();
// Before `count` cells from `begin` of `buffer` (a depth buffer's base) are read or written.
// A span inside its row's copied columns (most spans of a frame's moving objects) costs
// a look at the row.
inline void TouchDepth(const std::uint16_t* buffer, std::ptrdiff_t begin, std::ptrdiff_t count)
{
    if (!g_depthPending) {
        return;
    }
    if (buffer == g_primaryDepth && begin >= 0 && count > 0 && begin < kScreenPixels) {
        const DepthRowCopied& r = g_depthRows[begin / kScreenWidth];
        const std::ptrdiff_t from = begin % kScreenWidth;
        if (from >= r.from && from + count <= r.to) {
            return;
        }
    }
    SettleDepth(buffer, begin, count);
}

struct Display {
    HWND host = nullptr;
    HINSTANCE instance = nullptr;
    bool windowed = true;
    bool swapEnabled = false;
    std::uint32_t frameCounter = 0;
    FLDeviceContext memoryDC;
};
extern Display g_display;

// ---- 3D state --------------------------------------------------------------------
struct RasterVertex {
    std::int32_t x = 0, y = 0, z = 0, u = 0, v = 0, r = 0, g = 0, b = 0, fog = 0, alpha = 0, secondU = 0, secondV = 0;
};
static_assert(sizeof(RasterVertex) == 48);

struct State3D {
    bool polygonSmooth = false, cullFace = true, fog = true, depthTest = true, alphaTest = false, dither = false,
         blend = false, scissorTest = false, texture2D = true, clipPlane0 = true;
    unsigned int polygonFace = GL_FRONT, polygonMode = 6914;
    int primitiveMode = 4;
    bool depthWrite = true;
    bool cullFront = false;
    int alphaMode = 0;
    float srcRatio = 0.5f, dstRatio = 0.5f;
    bool multiMapping = false;
    float fogDensity = 7.65f;
    std::int32_t fogStart = 486400;
    float fogColour[3] = {0.0f, 0.1f, 0.1f};
    int fogColourBytes[3] = {0, 25, 25};
    std::int32_t nearBound = 5120, farBound = 512000;
    float frLeft = 0, frRight = 0, frBottom = 0, frTop = 0, frNear = 10, frFar = 1000; // frNear/frFar hold -near, -far
    int scaleX = 0, scaleY = 0, centreX = 320, centreY = 240;
    bool ortho = false;
    // The whole screen until the client sets one, so the projection made at start-up
    // already has the full-screen scales.
    int vpLeft = 0, vpTop = 0, vpRight = 800, vpBottom = 600;
    bool nearFarOut = false, fogNeeded = false;
    bool translucent = false;
    int testValue = 0;
};
extern State3D g_s;

// A colour channel as flColor takes it (1.0 is 32640).
inline std::int32_t ColourValue(float c)
{
    const std::int32_t v = RoundToInt(c * 32640.0f);
    return v < 0 ? 0 : (v > 32640 ? 32640 : v);
}
// Whether a screen box lies wholly beside the viewport.
template <class T>
inline bool BesideViewport(T minX, T maxX, T minY, T maxY)
{
    return maxX < g_s.vpLeft || minX >= g_s.vpRight || maxY < g_s.vpTop || minY >= g_s.vpBottom;
}
// The fog of a vertex at eye depth z past the fog's start. Rounding to the nearest
// integer first changes nothing RoundToInt does not.
inline std::int32_t FogAtDepth(std::int32_t z)
{
    return std::clamp(RoundToInt(static_cast<float>(z - g_s.fogStart) * g_s.fogDensity), 0, 0xF8000);
}
// Whether a triangle with these screen corners faces away, as the culled side is set.
inline bool CulledCorners(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                          std::int64_t y2)
{
    const std::int64_t c = (y1 - y2) * (x0 - x2) - (y0 - y2) * (x1 - x2);
    return g_s.cullFront ? c < 0 : c > 0;
}

// What the rasteriser's preparation makes of a vertex's texture coordinates at z' (as the
// near clip leaves it): divided by z' for perspective spans, the second map's where the
// spans take it so. Every dividend is below 2^53 in size, so the double division gives
// the integer one's quotient.
struct PreparedCoords {
    std::int32_t u, v, secondU, secondV;
};
inline PreparedCoords CoordsAtDepth(const RasterVertex& p, bool polygon, bool divideSecond)
{
    PreparedCoords c{p.u, p.v, p.secondU, p.secondV};
    const double zp = p.z > 0 ? p.z : 1;
    if (polygon && g_s.polygonSmooth) {
        c.u = Wrap(ExactQuotient(static_cast<std::int64_t>(p.u) * 4096, zp));
        c.v = Wrap(ExactQuotient(static_cast<std::int64_t>(p.v) * 4096, zp));
    }
    if (divideSecond) {
        c.secondU = Wrap(ExactQuotient(static_cast<std::int64_t>(p.secondU) * 4096, zp));
        c.secondV = Wrap(ExactQuotient(static_cast<std::int64_t>(p.secondV) * 4096, zp));
    }
    return c;
}
// a * 4096 / zp and b * 4096 / zp as Wrap(ExactQuotient(...)) gives each, through one
// packed division; a quotient past the 32-bit range (the conversion's INT32_MIN) is
// made again one by one, wrapped.
inline void QuotientPair(std::int32_t a, std::int32_t b, double zp, std::int32_t& qa, std::int32_t& qb)
{
    const std::int64_t da = static_cast<std::int64_t>(a) * 4096, db = static_cast<std::int64_t>(b) * 4096;
#if defined(__SSE2__)
    const __m128i q =
        _mm_cvttpd_epi32(_mm_div_pd(_mm_setr_pd(static_cast<double>(da), static_cast<double>(db)), _mm_set1_pd(zp)));
    const std::int32_t first = _mm_cvtsi128_si32(q), second = _mm_cvtsi128_si32(_mm_srli_si128(q, 4));
    if (first != INT32_MIN && second != INT32_MIN) [[likely]] {
        qa = first, qb = second;
        return;
    }
#endif
    qa = Wrap(ExactQuotient(da, zp));
    qb = Wrap(ExactQuotient(db, zp));
}
// CoordsAtDepth with the quotients made two at a time, for the terrain's many corners
// (CoordsAtDepth stays the plain form the other paths and the tests hold it to).
inline PreparedCoords CoordsAtDepthPaired(const RasterVertex& p, bool polygon, bool divideSecond)
{
    PreparedCoords c{p.u, p.v, p.secondU, p.secondV};
    const double zp = p.z > 0 ? p.z : 1;
    if (polygon && g_s.polygonSmooth) {
        QuotientPair(p.u, p.v, zp, c.u, c.v);
    }
    if (divideSecond) {
        QuotientPair(p.secondU, p.secondV, zp, c.secondU, c.secondV);
    }
    return c;
}
// The depth value the rasteriser takes for the quotient 2^42 / z'.
inline std::int32_t PreparedDepth(std::int32_t depth) { return g_s.depthTest ? depth : 0x0FFFFFFF; }

// Room for vertices each written before it is read: clearing them on every call (a
// triangle or two) costs more than the work done in them.
template <int N>
struct UnsetVertices {
    union {
        RasterVertex at[N];
    };
    UnsetVertices() {}
};

extern RasterVertex g_immediate[kMaxVertices];
extern int g_cursor;
extern int g_count;
extern RasterVertex g_vertexArray[kMaxVertices];
extern std::int32_t g_colourArray[kMaxVertices][3];
extern int g_vertexArrayCount;
extern int g_colourArrayCount;

// Recording of the triangles given (tarvofl::testing::RecordTriangles): the 3D paths
// test g_recording and hand their primitive over only while it is set.
extern bool g_recording;
void RecordImmediate(const RasterVertex* v, int count, int mode);
void RecordArrayPositions(const float* xyz, int count);
void RecordArrayTriangle(const FLTriangleVertex& tri);

// ---- Raster target and span state ------------------------------------------------
struct Raster {
    std::uint16_t* colour = nullptr;
    int colourPitch = kScreenWidth;
    std::uint16_t* depth = nullptr;
    int depthPitch = kScreenWidth;
    int clipLeft = 0, clipTop = 0, clipRight = kScreenWidth - 1, clipBottom = kScreenHeight - 1;
    int targetWidth = kScreenWidth, targetHeight = kScreenHeight; // bounds every clip
};
extern Raster g_raster;
// The raster clip, intersected with the raster target so that no span leaves it.
void SetRasterClip(int left, int top, int right, int bottom);

struct Span {
    std::int32_t depth = 0, u = 0, v = 0, shade = 0, fog = 0, red = 0, green = 0, blue = 0, alpha = 0, su = 0, sv = 0;
    std::int32_t dDepth = 0, du = 0, dv = 0, dShade = 0, dFog = 0, dRed = 0, dGreen = 0, dBlue = 0, dAlpha = 0, dsu = 0,
                 dsv = 0;
    int y = 0;
    int x = 0;
};
extern Span g_span;
// Every span value back to zero, field by field: a whole-struct clear compiles to a
// string store whose start-up costs more than a short span.
inline void ClearSpan(Span& s)
{
    s.depth = s.u = s.v = s.shade = s.fog = s.red = s.green = s.blue = s.alpha = s.su = s.sv = 0;
    s.dDepth = s.du = s.dv = s.dShade = s.dFog = s.dRed = s.dGreen = s.dBlue = s.dAlpha = s.dsu = s.dsv = 0;
    s.y = s.x = 0;
}

using Filler = void (*)(std::uint16_t* colour, std::uint16_t* depth, int count);
// The instruction set the span loops use, chosen once from what the processor has.
enum class SpanIsa { Scalar, Avx2, Avx512 };
extern SpanIsa g_spanIsa;
SpanIsa BestSpanIsa();
void RunFiller(int selector, std::uint16_t* colour, std::uint16_t* depth, int count);
// Cells of one row that an opaque untextured span covers whose colours do not change
// along it (a flat face's): its colour and depth cells, how many, and its depth and fog
// at the first cell with their steps per cell.
struct FlatRun {
    std::uint16_t* colour;
    std::uint16_t* depth;
    int count;
    std::int32_t depthAt, dDepth, fogAt, dFog;
};
// The fog rows of the fog-and-shade table (FogOffset(fog) >> kFogRowShift), which a
// flat face's cells take their colour by.
inline constexpr int kFogRows = 32;
inline constexpr int kFogRowShift = 15;
// Draws the runs in order as the opaque untextured filler draws such spans: each cell
// whose depth passes takes its depth and the colour byFog[FogOffset(fog) >> kFogRowShift]
// (packed and remapped) of its fog; the entries of rows no cell reaches may hold
// anything. One call for a face's rows, so that the loop is chosen once for them all.
void FillFlatRuns(const FlatRun* runs, int count, const std::uint16_t (&byFog)[kFogRows]);
// Whether each of the n depth cells from z holds more than `bound`.
bool DepthCellsAbove(const std::uint16_t* z, int n, std::uint16_t bound);
// The loop RunFiller would run for runs of about `count` pixels with the current state
// and span steps, found once for a span of many short runs; null for no filler.
Filler ChooseFiller(int selector, int count);
// Whether the textured filler can take a whole perspective span at once (vector loops
// present, opaque alpha mode), and the filler that does: texture coordinates per pixel
// from us and vs, every other span value stepped as usual.
bool TexturedAlongCoordsUsable();
void FillTexturedAlongCoords(std::uint16_t* colour, std::uint16_t* depth, int count, const std::int32_t* us,
                             const std::int32_t* vs);
void FastTexturedFiller(std::uint16_t* colour, std::uint16_t* depth, int count);
// Around one fast triangle's spans: the texture and tables stay as they are meanwhile,
// so the filler looks them up once. BeginFastTriangle is true when the triangle's spans
// of at least kMaskedVectorSpan pixels whose shade does not ramp may be gathered and
// drawn together by DrawFastSpans instead of each by FastTexturedFiller.
bool BeginFastTriangle();
void EndFastTriangle();
// One gathered span of a fast triangle: its cells, its start values and steps, and the
// fog-and-shade table row of its fixed fog and shade.
struct FastSpan {
    std::uint16_t* colour;
    std::uint16_t* depthCells;
    int count;
    int row;
    std::int32_t depth, dDepth, u, du, v, dv;
};
// Draws spans of one fast triangle between BeginFastTriangle and EndFastTriangle, in any
// order (each is on a row of its own). They leave g_span as it is.
void DrawFastSpans(const FastSpan* spans, int count);

// ---- Colour tables ---------------------------------------------------------------
extern std::uint8_t g_fogShadeTable[1 << 20];
// Changes each time the fog-and-shade table is built anew, for what is derived from it.
extern unsigned g_fogShadeGeneration;
extern std::uint8_t g_ditherTable[16][256];
extern std::uint8_t g_blendTable[32 * 32 * 32];
extern std::uint16_t g_remap[65536];
extern std::uint16_t g_inverseRemap[65536];
// True while the remap leaves every packed colour as it is (no colour effect).
extern bool g_remapIdentity;
void BuildBlendTable();
void BuildFogTables();

// ---- Textures --------------------------------------------------------------------
struct TextureSlot {
    std::int16_t width = 0;
    std::int16_t height = 0;
    char name[72] = {};
    std::uint8_t* pixels = nullptr;
    std::uint8_t keyed = 0;
    std::uint8_t state = 0;
    std::uint32_t lastUse = 0;
    // The pixels as the plain 2D sprite draws them (packed colours, kSpriteKeyTexel where
    // a keyed texel is skipped), made on the first such draw so that the toolkit's icons
    // are not converted again on every frame; dropped whenever the pixels are.
    std::uint16_t* sprite = nullptr;
    bool spriteHasKey = false;
};
// A value no packed colour takes: bit 5 lies between the blue and the green field of
// the surface's layout (red << 11, green << 6, blue).
inline constexpr std::uint16_t kSpriteKeyTexel = 0x0020;
// The slot's sprite texels, made from its pixels when missing; null when they cannot be
// (no memory). The caller holds g_textureLock and has checked the slot's pixels.
const std::uint16_t* SpriteTexels(TextureSlot& slot);
// Forgets the sprite texels, after the pixels changed or went.
void DropSprite(TextureSlot& slot);
enum : std::uint8_t { kSlotEmpty = 0, kSlotLoaded = 1, kSlotFailed = 2, kSlotMemory = 3 };
extern TextureSlot g_slots[kTextureSlots];
// Serialises registration, loading and release between the loading thread and the
// drawing thread.
extern std::recursive_mutex g_textureLock;

struct Sampler {
    const std::uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    int wmask = 0, hmask = 0;
    float scaleU = 0, scaleV = 0;
};
struct Binding {
    unsigned int boundId = 0xFFFFFFFFu;
    bool ready = false;
    Sampler tex;
    bool keyed = false;
    unsigned int alphaId = 0xFFFFFFFFu;
    bool alphaReady = false;
    Sampler alpha;
    const std::uint8_t* tile = nullptr;
};
extern Binding g_bind;

// Loads the slot when its state is 0 (caller holds g_textureLock).
void LoadSlotLocked(int id);
void ReleaseAllTextures();
void SweepTextures(std::uint32_t frame);
void ClearTextureTable();

// ---- Image readers ---------------------------------------------------------------
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::uint8_t* pixels = nullptr; // malloc'ed, width * height * 3
    bool keyed = false;
};
bool ReadJpegTexture(const char* name, DecodedImage& out);
bool ReadGifTexture(const char* name, DecodedImage& out);
// Decoders over bytes already unmasked (also the fuzzers' entry points).
bool DecodeJpegMemory(const std::uint8_t* data, std::size_t size, DecodedImage& out);
bool DecodeGifMemory(const std::uint8_t* data, std::size_t size, DecodedImage& out);
void DebugOutput(const char* text);

// ---- Rasteriser entry points -----------------------------------------------------
void RasterPolygon(RasterVertex* v, int count);
// Whether RasterPolygon divides the second map's coordinates by depth in the state now.
bool PolygonDividesSecond();
// RasterPolygon on vertices that already hold what its preparation makes of them
// (positions in 16.16, CoordsAtDepth with PolygonDividesSecond(), PreparedDepth, fog); `translucent` is whether
// any of them has an alpha below one.
void RasterPreparedPolygon(RasterVertex* v, int count, bool translucent);
// For a triangle about to go to RasterPreparedPolygon (not translucent) with its corners
// on screen rows y0, y1 and y2: true where it covers no raster row, having done all that
// call would do (it only sets the state); false, having done nothing, for any other.
bool PreparedTriangleWithoutRows(std::int32_t y0, std::int32_t y1, std::int32_t y2);
void RasterStrip(RasterVertex* v, int count);
void RasterFan(RasterVertex* v, int count);
void RasterFastTriangle(RasterVertex* v); // three records in 16.16
// Whether no pixel of a triangle with corners (in whole pixels) inside the box from
// (minX, minY) to (maxX, maxY) and depths (2^42 / z') up to `nearest` can pass the depth
// test in the current raster, whatever the filler: every cell it could reach holds a
// nearer depth already. False where that is not sure.
bool HiddenBehindDepth(int minX, int maxX, int minY, int maxY, std::int32_t nearest);
// Whatever may lower depth cells, where drawing only raises them (a clear, a copy between
// the buffers, a buffer handed out), calls this first.
void DepthMayFall();
// Whether HiddenBehindDepth may answer yes (the default) or always says no (for the tests'
// comparison).
void LeaveHiddenTriangles(bool leave);
// Whether textured triangles are drawn from their edges directly (the default) or
// through the edge table as other polygons are (for the tests' comparison).
void WalkTexturedTriangles(bool walk);
// The untextured polygon routine on records already in 16.16 with depth values (the
// model path).
void RasterUntexturedPrepared(RasterVertex* v, int count, int selector);
// Clips a segment to an inclusive rectangle with integer intercepts; false when
// nothing is left.
bool ClipSegment(std::int64_t& x0, std::int64_t& y0, std::int64_t& x1, std::int64_t& y1, int left, int top, int right,
                 int bottom);
void RasterLine(int x0, int y0, std::int32_t d0, int x1, int y1, std::int32_t d1, int r, int g, int b);
// Clips against the near plane, or both planes; `out` holds up to 2 * count records.
int ClipPolygon(const RasterVertex* in, int count, bool nearAndFar, RasterVertex* out);
void RasterSolidPolygon(const POINT* points, int count, COLORREF colour);

} // namespace tarvofl::detail
