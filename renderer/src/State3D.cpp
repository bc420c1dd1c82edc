// 3D front end: capability switches, fog, viewport, projection and the immediate-mode
// and corner-triangle paths up to the hand-over to the rasteriser (the vertex arrays'
// path is in VertexArrays.cpp).
#include "Convert3D.h"
#include "Internal.h"
#include "Signature.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvofl::detail {

// Keeps the 3D state set by GL-style calls in g_s and turns eye-space vertices into screen-space
// primitives for the rasteriser. Between begin and end, vertices gather in g_immediate; the end
// call clips them into g_clipOut, projects them there, drops what cannot show and hands over the
// rest. Corner triangles convert their points once and skip the clipper when no corner needs it,
// but must give the same pixels, records and hashes as the begin-end path. Order matters: the
// viewport comes before the frustum, whose scales read its size, and a texture is bound before
// coordinates are given, since they are scaled on arrival.
State3D g_s;
RasterVertex g_immediate[kMaxVertices];
// g_cursor is the slot the next vertex fills and g_count is how many are complete. Attribute calls
// write at the cursor and flVertex3f moves both on, so the two stay equal.
int g_cursor = 0;
int g_count = 0;

namespace {

// d / n towards zero for a vertex's projection: a double division where it is exact
// (|d| < 2^53), the integer one, several times slower, only for absurd scales.
inline std::int64_t ProjectedQuotient(std::int64_t d, std::int32_t n, double nd)
{
    // A double holds whole numbers exactly up to 2^53, so below that the conversion of d loses
    // nothing. nd must be n as a double, and n must not be zero.
    constexpr std::int64_t kExact = std::int64_t{1} << 53;
    return d > -kExact && d < kExact ? ExactQuotient(d, nd) : d / n;
}

// Maps a capability to its flag in g_s, so enabling and disabling share one list. An unknown
// capability gives null, which both callers ignore.
bool* CapSwitch(unsigned int cap)
{
    switch (cap) {
    case GL_POLYGON_SMOOTH: return &g_s.polygonSmooth;
    case GL_CULL_FACE: return &g_s.cullFace;
    case GL_FOG: return &g_s.fog;
    case GL_DEPTH_TEST: return &g_s.depthTest;
    case GL_ALPHA_TEST: return &g_s.alphaTest;
    case GL_DITHER: return &g_s.dither;
    case GL_BLEND: return &g_s.blend;
    case GL_SCISSOR_TEST: return &g_s.scissorTest;
    case GL_TEXTURE_2D: return &g_s.texture2D;
    case GL_CLIP_PLANE0: return &g_s.clipPlane0;
    default: return nullptr;
    }
}

// ---- clipping -----------------------------------------------------------------------
RasterVertex g_clipOut[2 * kMaxVertices];

// The point where edge P-C meets the plane. With P.z = 256, C.z = 1280 and plane 512, t is
// 256/1024 = 0.25, so an x going from 100 to 300 becomes 150. The callers pass one end inside and
// one outside, so the depths differ and the division is never by zero.
RasterVertex Intersect(const RasterVertex& P, const RasterVertex& C, std::int32_t plane)
{
    // The differences are taken in 64 bits, as two 32-bit depths can lie further apart than 32
    // bits can hold.
    const float t = static_cast<float>(static_cast<std::int64_t>(plane) - P.z) /
                    static_cast<float>(static_cast<std::int64_t>(C.z) - P.z);
    auto lerp = [t](std::int32_t p, std::int32_t c) {
        return Wrap(p +
                    static_cast<std::int64_t>(TruncToInt(t * static_cast<float>(static_cast<std::int64_t>(c) - p))));
    };
    RasterVertex r = P;
    r.x = lerp(P.x, C.x), r.y = lerp(P.y, C.y), r.u = lerp(P.u, C.u), r.v = lerp(P.v, C.v);
    r.r = lerp(P.r, C.r), r.g = lerp(P.g, C.g), r.b = lerp(P.b, C.b);
    // Translucent and second-texture values are interpolated like the others.
    r.alpha = lerp(P.alpha, C.alpha), r.secondU = lerp(P.secondU, C.secondU), r.secondV = lerp(P.secondV, C.secondV);
    r.fog = 0;
    // Set to the plane itself, not interpolated, so rounding cannot leave the new vertex just
    // outside the bound it was clipped to.
    r.z = plane;
    return r;
}

// Walks the edges from the previous vertex P to the current C and emits P when it is in front,
// then any crossing. With v0 alone behind the plane, a triangle becomes v2, the crossing of v2-v0,
// the crossing of v0-v1, and v1: four vertices, starting at the last one. The input must not be
// g_clipOut.
int ClipNear(const RasterVertex* in, int count)
{
    int n = 0;
    const std::int32_t nb = g_s.nearBound;
    for (int i = 0; i < count; ++i) {
        const RasterVertex& P = in[(i + count - 1) % count];
        const RasterVertex& C = in[i];
        if (P.z >= nb) {
            g_clipOut[n++] = P;
            if (C.z < nb) {
                g_clipOut[n++] = Intersect(P, C, nb);
            }
        } else if (C.z >= nb) {
            g_clipOut[n++] = Intersect(P, C, nb);
        }
    }
    return n;
}

// Unlike ClipNear this emits the current vertex C, so a polygon wholly inside comes out in its own
// order. An entering edge gives its crossing first and then C; a leaving edge gives just the
// crossing.
int ClipNearFar(const RasterVertex* in, int count)
{
    int n = 0;
    const std::int32_t nb = g_s.nearBound, fb = g_s.farBound;
    auto inside = [nb, fb](const RasterVertex& v) { return v.z >= nb && v.z <= fb; };
    for (int i = 0; i < count; ++i) {
        const RasterVertex& P = in[(i + count - 1) % count];
        const RasterVertex& C = in[i];
        const bool pin = inside(P), cin = inside(C);
        if (pin && cin) {
            g_clipOut[n++] = C;
        } else if (pin) {
            // The end that is outside picks the plane: nearer than nb means the near plane,
            // otherwise it must be past the far one.
            g_clipOut[n++] = Intersect(P, C, C.z < nb ? nb : fb);
        } else if (cin) {
            g_clipOut[n++] = Intersect(P, C, P.z < nb ? nb : fb);
            g_clipOut[n++] = C;
        }
    }
    return n;
}

// The first three vertices decide for the whole polygon. shift brings fixed-point positions down
// to whole pixels; the calls here pass 0, since their positions are whole pixels already.
bool Culled(const RasterVertex* v, int shift)
{
    return CulledCorners(v[0].x >> shift, v[0].y >> shift, v[1].x >> shift, v[1].y >> shift, v[2].x >> shift,
                         v[2].y >> shift);
}

// Joins each vertex to the one before it, and the first to the last, so the outline is closed.
// Expects x and y projected, while z is still the eye depth that DepthOf turns into a depth value.
void LineLoop(RasterVertex* v, int count)
{
    struct End {
        int x, y;
        std::int32_t d;
        int r, g, b;
    };
    End ends[2 * kMaxVertices];
    for (int i = 0; i < count; ++i) {
        // With the depth test off the line gets 0x0FFFFFFF, which DepthValue's shift by 12 turns
        // into 0xFFFF, the nearest depth a cell can hold.
        ends[i].d = g_s.depthTest ? DepthOf(v[i].z) : 0x0FFFFFFF;
        // Channels run from 0 to 32640, and 32640 / 128 = 255, so this gives byte values.
        ends[i].r = v[i].r / 128, ends[i].g = v[i].g / 128, ends[i].b = v[i].b / 128;
        // Ends are moved onto the viewport edge, not clipped along the line, so a line that leaves
        // the viewport changes its slope.
        ends[i].x = std::clamp(v[i].x, g_s.vpLeft, g_s.vpRight - 1);
        ends[i].y = std::clamp(v[i].y, g_s.vpTop, g_s.vpBottom - 1);
    }
    for (int i = 0; i < count; ++i) {
        const End& a = ends[i];
        const End& b = ends[(i + count - 1) % count];
        RasterLine(a.x, a.y, a.d, b.x, b.y, b.d, a.r, a.g, a.b);
    }
}

} // namespace

// Clips through the shared g_clipOut and copies the result. out needs room for up to twice the
// clamped count, and vertices past kMaxVertices are dropped.
int ClipPolygon(const RasterVertex* in, int count, bool nearAndFar, RasterVertex* out)
{
    count = std::clamp(count, 0, kMaxVertices);
    const int n = nearAndFar ? ClipNearFar(in, count) : ClipNear(in, count);
    std::copy_n(g_clipOut, n, out);
    return n;
}

} // namespace tarvofl::detail

using namespace tarvofl::detail;

void flEnable(unsigned int cap)
{
    if (bool* p = CapSwitch(cap)) {
        *p = true;
    }
}

void flDisable(unsigned int cap)
{
    if (bool* p = CapSwitch(cap)) {
        *p = false;
    }
}

// Answers for fewer capabilities than CapSwitch accepts; those not listed here read as false.
bool flIsEnabled(unsigned int cap)
{
    switch (cap) {
    case GL_CULL_FACE: return g_s.cullFace;
    case GL_FOG: return g_s.fog;
    case GL_ALPHA_TEST: return g_s.alphaTest;
    case GL_DITHER: return g_s.dither;
    case GL_BLEND: return g_s.blend;
    case GL_SCISSOR_TEST: return g_s.scissorTest;
    case GL_TEXTURE_2D: return g_s.texture2D;
    default: return false;
    }
}

// Any mode but GL_FRONT, GL_FRONT_AND_BACK included, clears cullFront.
void flCullFace(unsigned int mode) { g_s.cullFront = mode == GL_FRONT; }

// The face is just kept for flGet. The mode applies to whatever is drawn, and BeginPrimitive reads
// it, so a change between begin and end waits for the next primitive.
void flPolygonMode(unsigned int face, unsigned int mode)
{
    g_s.polygonFace = face;
    g_s.polygonMode = mode;
}

void flDepthMask(unsigned char flag) { g_s.depthWrite = flag != 0; }
void flMultiMapping(bool on) { g_s.multiMapping = on; }

// Any mode but 1 puts both ratios back to one half, so flAlphaRatio has to follow this call, not
// precede it, for its values to last.
void flAlphaProcess(char mode)
{
    g_s.alphaMode = mode;
    if (mode != 1) {
        g_s.srcRatio = 0.5f;
        g_s.dstRatio = 0.5f;
    }
}

void flAlphaRatio(float src, float dst)
{
    g_s.srcRatio = src;
    g_s.dstRatio = dst;
}

void flFogf(unsigned int pname, float value)
{
    if (pname == GL_FOG_DENSITY) {
        g_s.fogDensity = value * 255.0f;
    } else if (pname == GL_FOG_START) {
        // Vertex depths are in 1/512 units, so the start is scaled to match. The fraction goes
        // first: 100.7 becomes 100 and then 51200.
        g_s.fogStart = Wrap(static_cast<std::int64_t>(TruncToInt(value)) * 512);
    }
}

void flFogfv(int, float* rgb)
{
    if (rgb != nullptr) {
        for (int k = 0; k < 3; ++k) {
            g_s.fogColour[k] = rgb[k];
            // The bytes are clamped while fogColour keeps the value as given: 0.5 gives 127, and
            // 1.5 gives 255.
            g_s.fogColourBytes[k] = std::clamp(TruncToInt(static_cast<double>(rgb[k]) * 255.0), 0, 255);
        }
    }
    // Runs for a null rgb too, so such a call rebuilds the tables with the colour unchanged.
    // flFogf does not rebuild them.
    BuildFogTables();
}

void flViewport(int x, int y, int w, int h)
{
    // The projection centre comes from the rectangle as asked for, before it is cut to the target.
    // For x = 600 and w = 400 on a target 800 wide, the centre is 800 while the drawn width
    // shrinks to 200; taking it after the cut would shift the picture.
    g_s.centreX = x + w / 2;
    g_s.centreY = y + h / 2;
    const int cw = g_target.width, ch = g_target.height;
    x = std::clamp(x, 0, cw);
    w = std::max(w, 0);
    // Summed in 64 bits so that a huge width cannot overflow before it is compared.
    if (static_cast<std::int64_t>(x) + w > cw) {
        w = cw - x;
    }
    y = std::clamp(y, 0, ch);
    h = std::max(h, 0);
    if (static_cast<std::int64_t>(y) + h > ch) {
        h = ch - y;
    }
    g_s.vpLeft = x, g_s.vpTop = y, g_s.vpRight = x + w, g_s.vpBottom = y + h;
    // The rasteriser's buffers and pitches are taken from g_target here, so a change of target
    // needs a new viewport call to reach it through this path.
    g_raster.colour = g_target.colour;
    g_raster.depth = g_target.depth;
    g_raster.colourPitch = cw;
    g_raster.depthPitch = cw;
    g_raster.targetWidth = cw;
    g_raster.targetHeight = ch;
    // The clip bounds are inclusive, hence the minus one. This also replaces any clip an earlier
    // flScissor set.
    SetRasterClip(x, y, x + w - 1, y + h - 1);
}

void flScissor(int x, int y, int w, int h)
{
    // A rectangle given while the scissor test is off is ignored and not remembered, so the test
    // must be enabled first. Turning the test off later does not widen the clip again; flViewport
    // does.
    if (g_s.scissorTest) {
        // Never wider than the raster target, whatever the rectangle says.
        SetRasterClip(x, y, Wrap(static_cast<std::int64_t>(x) + w - 1), Wrap(static_cast<std::int64_t>(y) + h - 1));
    }
}

namespace {

// Fills the viewport rectangle; a viewport as wide as the target is one run.
void FillRect(std::uint16_t* buffer, int pitch, std::uint16_t value)
{
    const int w = g_s.vpRight - g_s.vpLeft, h = g_s.vpBottom - g_s.vpTop;
    if (w <= 0 || h <= 0) {
        return;
    }
    std::uint16_t* first = buffer + static_cast<std::ptrdiff_t>(g_s.vpTop) * pitch + g_s.vpLeft;
    // The stretch runs from the rectangle's first cell to its last, with the gaps between rows
    // counted in: 200 wide and 3 high at pitch 800 makes 2 * 800 + 200 = 1800 cells.
    TouchDepth(buffer, first - buffer, static_cast<std::ptrdiff_t>(h - 1) * pitch + w); // nothing for a colour buffer
    // Rows as wide as the pitch lie end to end, so one fill covers them all.
    if (w == pitch) {
        FillWords(first, value, static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        return;
    }
    for (int y = 0; y < h; ++y) {
        FillWords(first + static_cast<std::ptrdiff_t>(y) * pitch, value, static_cast<std::size_t>(w));
    }
}

} // namespace

void flClear(unsigned int mask)
{
    // When the signature code takes the clear, nothing is written here. The mask is the data it is
    // given, so clears of different buffers differ.
    if (SignatureTakes(g_target.colour, 0xC1Eu, &mask, sizeof mask, true, Reach::whole)) {
        return;
    }
    const int pitch = g_target.width;
    if ((mask & GL_COLOR_BUFFER_BIT) && g_target.colour != nullptr) {
        // The clear colour is the fog colour; there is no separate one.
        const int r = TruncToInt(g_s.fogColour[0] * 255.0f), g = TruncToInt(g_s.fogColour[1] * 255.0f),
                  b = TruncToInt(g_s.fogColour[2] * 255.0f);
        // Each channel keeps five bits. With shifts of 11 and 6, white packs to 63488 + 1984 + 31
        // = 0xFFDF, leaving the lowest green bit zero. g_remap then translates it as the fillers
        // do for their pixels.
        const std::uint16_t packed =
            static_cast<std::uint16_t>(((g >> 3) << greenShift) + ((r >> 3) << redShift) + (b >> 3));
        const std::uint16_t value = g_remap[packed];
        FillRect(g_target.colour, pitch, value);
    }
    // Zero is the farthest depth, since stored values grow as points come nearer. The clear can
    // therefore lower cells, and DepthMayFall is called before it does.
    if ((mask & GL_DEPTH_BUFFER_BIT) && g_target.depth != nullptr) {
        DepthMayFall();
        FillRect(g_target.depth, pitch, 0);
    }
}

// Near and far arrive negative, as eye-space z, and are kept positive: -10 gives frNear = 10 and
// nearBound = 5120, in the vertices' 1/512 units. The scales use the viewport's present size, so a
// later flViewport leaves them stale until this is called again.
void flFrustum(float left, float right, float bottom, float top, float nearValue, float farValue)
{
    g_s.frNear = -nearValue;
    g_s.frFar = -farValue;
    g_s.frLeft = left, g_s.frRight = right, g_s.frBottom = bottom, g_s.frTop = top;
    g_s.nearBound = RoundToInt(-nearValue * 512.0f);
    g_s.farBound = RoundToInt(-farValue * 512.0f);
    // Just the whole part of the near distance enters the scales. For flSetTransform on an 800 x
    // 600 viewport, 10 / 11.05 * 800 gives a scaleX of 724, and scaleY comes out the same.
    const int n = TruncToInt(-nearValue);
    g_s.scaleX = TruncToInt(
        static_cast<double>(static_cast<float>(n) / (right - left) * static_cast<float>(g_s.vpRight - g_s.vpLeft)));
    g_s.scaleY = TruncToInt(
        static_cast<double>(static_cast<float>(n) / (bottom - top) * static_cast<float>(g_s.vpBottom - g_s.vpTop)));
    g_s.ortho = false;
}

void flOrtho(float left, float right, float bottom, float top, float nearValue, float farValue)
{
    flFrustum(left, right, bottom, top, nearValue, farValue);
    // Set after flFrustum, which clears it.
    g_s.ortho = true;
}

// The constant is about pi/360, turning the full angle in degrees into half of it in radians.
// Bottom is passed as +t and top as -t, so bottom - top, and with it scaleY, is positive.
void fluPerspective(float fovY, float aspect, float nearValue, float farValue)
{
    const float t =
        static_cast<float>(std::tan(static_cast<double>(fovY) * 0.00872664638888889) * static_cast<double>(-nearValue));
    flFrustum(-t * aspect, t * aspect, t, -t, nearValue, farValue);
}

void flSetTransform() { fluPerspective(45.0f, 800.0f / 600.0f, -10.0f, -1000.0f); }

// Copies six floats for pname 0 or two 32-bit values for GL_POLYGON_MODE, so out must have room
// for them; other names leave it untouched.
void flGet(unsigned int pname, void* out)
{
    if (out == nullptr) {
        return;
    }
    if (pname == 0) {
        // The far distance is reported five times as long unless the far clip can act, which takes
        // clip plane 0 and a perspective projection.
        const float far = (g_s.clipPlane0 && !g_s.ortho) ? g_s.frFar : 5.0f * g_s.frFar;
        const float values[6] = {g_s.frLeft, g_s.frRight, g_s.frBottom, g_s.frTop, g_s.frNear, far};
        std::memcpy(out, values, sizeof values);
    } else if (pname == GL_POLYGON_MODE) {
        const std::uint32_t values[2] = {g_s.polygonFace, g_s.polygonMode};
        std::memcpy(out, values, sizeof values);
    }
}

// Gives near and far back with the signs flFrustum took them in, and the far distance unstretched,
// so the values can be passed in again. A null out still gets the orthographic flag.
bool flGetProjection(float out[6])
{
    if (out != nullptr) {
        const float values[6] = {g_s.frLeft, g_s.frRight, g_s.frBottom, g_s.frTop, -g_s.frNear, -g_s.frFar};
        std::memcpy(out, values, sizeof values);
    }
    return g_s.ortho;
}

// The projection scales in pixels, not angles.
int flGetFovX() { return g_s.scaleX; }
int flGetFovY() { return g_s.scaleY; }

// Projects a point in whole eye-space units. With scale 724 and centre (400, 300), (10, 5, -100)
// gives 724 * 5120 / 51200 = 72 and so sx = 472, while the negated y gives sy = 264. On false, sx
// and sy are left as they were.
bool flProjection(int x, int y, int z, int& sx, int& sy)
{
    const std::int64_t X = static_cast<std::int64_t>(x) * 512, Y = -static_cast<std::int64_t>(y) * 512,
                       Z = -static_cast<std::int64_t>(z) * 512;
    // The near and far bounds are tested just while face culling is on. Otherwise a point behind
    // the eye still gets a position, so callers who care must test z, as DepthCheck does.
    if (g_s.cullFace && (Z < g_s.nearBound || Z > g_s.farBound)) {
        return false;
    }
    if (Z == 0) {
        return false; // no screen position for a point in the eye's plane
    }
    sx = Wrap(g_s.scaleX * X / Z + g_s.centreX);
    sy = Wrap(g_s.scaleY * Y / Z + g_s.centreY);
    return true;
}

// Finds the point on the plane z = -600 under a screen position. The division is whole: at scale
// 724, 72 pixels right of the centre gives 43200 / 724 = 59. A zero scale yields 0 instead of
// dividing.
void flReverseProjection(int sx, int sy, float& x, float& y, float& z)
{
    const std::int64_t dx = (static_cast<std::int64_t>(sx) - g_s.centreX) * 600,
                       dy = (static_cast<std::int64_t>(sy) - g_s.centreY) * 600;
    x = g_s.scaleX != 0 ? static_cast<float>(dx / g_s.scaleX) : 0.0f;
    y = g_s.scaleY != 0 ? -static_cast<float>(dy / g_s.scaleY) : 0.0f;
    z = -600.0f;
}

namespace {

// True when the buffer holds something nearer than the point. A point off the screen, behind the
// eye or at equal depth gives false, so false does not prove that it is visible.
bool DepthCheck(float x, float y, float z, const std::uint16_t* depth, int width, int height)
{
    const int ix = RoundToInt(x), iy = RoundToInt(y), iz = RoundToInt(z);
    int sx = 0, sy = 0;
    if (depth == nullptr || !flProjection(ix, iy, iz, sx, sy)) {
        return false;
    }
    // The depth buffers are always 800 x 600, whatever the target claims.
    if (sx < 0 || sx >= std::min(width, kScreenWidth) || sy < 0 || sy >= std::min(height, kScreenHeight)) {
        return false;
    }
    const std::int64_t Z = -static_cast<std::int64_t>(iz) * 512;
    if (Z <= 0) {
        return false;
    }
    // The same 2^42 / Z, shifted by 12, that the depth cells are compared in: z = -100 gives Z =
    // 51200, then 85899345, then 20971.
    const auto d = static_cast<std::uint16_t>(static_cast<std::uint32_t>((std::int64_t{1} << 42) / Z) >> 12);
    if (depth != g_backDepth) {
        TouchDepth(depth, sy * kScreenWidth + sx, 1); // reading the back needs no row settled
    }
    return depth[sy * kScreenWidth + sx] > d;
}

} // namespace

bool flZbufferCheck(float x, float y, float z)
{
    SignatureReadsPrimary();
    return DepthCheck(x, y, z, g_raster.depth, g_target.width, g_target.height);
}
bool flBackZbufferCheck(float x, float y, float z)
{
    return DepthCheck(x, y, z, g_backDepth, kScreenWidth, kScreenHeight);
}

// True when the point is inside the frustum, despite the name.
bool flCullingInFrustum(float x, float y, float z)
{
    // Written as a negated range so that a NaN depth is rejected too.
    if (!(g_s.frNear <= -z && -z <= g_s.frFar)) {
        return false;
    }
    // Scales the point onto the near plane. With near 10 and z = -100, k is -0.1, so x = 50 lands
    // at -5, inside a half-width of 5.52, while x = 60 falls outside. The negative k also turns y
    // over, to match a top below bottom in value.
    const float k = g_s.frNear / z;
    return g_s.frLeft <= k * x && k * x <= g_s.frRight && g_s.frTop <= k * y && k * y <= g_s.frBottom;
}

namespace {

// Resets the cursor and flags but not the slots of g_immediate: an attribute not given for a
// vertex keeps what an earlier primitive left there.
void BeginPrimitive(unsigned int mode)
{
    g_s.primitiveMode = static_cast<int>(mode & 0xFF);
    if (g_s.polygonMode == GL_LINE) {
        // Mode 1 draws a closed outline, so in line mode strips and fans too become one loop
        // through their vertices.
        g_s.primitiveMode = 1;
    }
    g_cursor = 0;
    g_count = 0;
    g_s.nearFarOut = false;
    g_s.fogNeeded = false;
}

} // namespace

void flBegin(unsigned int mode) { BeginPrimitive(mode); }

// Writes into the slot of the vertex still to come, so it must precede its flVertex3f. Unlike
// OpenGL, the value does not carry over to later vertices.
void flTexCoord2f(float s, float t)
{
    if (g_cursor < kMaxVertices) {
        g_immediate[g_cursor].u = RoundToInt(s * g_bind.tex.scaleU);
        g_immediate[g_cursor].v = RoundToInt(t * g_bind.tex.scaleV);
    }
}

void flAlphaCoord2f(float s, float t)
{
    if (g_cursor < kMaxVertices) {
        g_immediate[g_cursor].secondU = RoundToInt(s * g_bind.alpha.scaleU);
        g_immediate[g_cursor].secondV = RoundToInt(t * g_bind.alpha.scaleV);
    }
}

void flColor(float r, float g, float b)
{
    if (g_cursor < kMaxVertices) {
        g_immediate[g_cursor].r = ColourValue(r);
        g_immediate[g_cursor].g = ColourValue(g);
        g_immediate[g_cursor].b = ColourValue(b);
    }
}

void flColor3f(float r, float g, float b)
{
    flColor(r, g, b);
    if (g_cursor < kMaxVertices) {
        // Full alpha. flColor alone leaves the slot's alpha as it was.
        g_immediate[g_cursor].alpha = 0xF8000;
    }
}

void flColor4f(float r, float g, float b, float a)
{
    flColor(r, g, b);
    if (g_cursor < kMaxVertices) {
        // 1015808 is 0xF8000, or 31 steps of 0x8000. An alpha of 1 gives the full value, 0.5 gives
        // 0x7C000, and 0 is raised to a single step, never to zero.
        std::int32_t alpha = RoundToInt(a * 1015808.0f);
        alpha = alpha < 0x8000 ? 0x8000 : alpha;
        alpha = alpha >= 0xF8000 ? 0xF8000 : alpha;
        g_immediate[g_cursor].alpha = alpha;
    }
}

void flVertex3f(float x, float y, float z)
{
    if (g_cursor >= kMaxVertices) {
        return; // a primitive holds at most 500 vertices; the rest are ignored
    }
    RasterVertex& r = g_immediate[g_cursor];
    ConvertVertex(r, x, y, z);
    // One vertex at or past the fog start is enough to mark the whole primitive as fogged.
    if (g_s.fog && r.z >= g_s.fogStart) {
        g_s.fogNeeded = true;
    }
    ++g_cursor;
    ++g_count;
}

namespace {

// Clips, projects and tests the vertices gathered since begin, then hands over what remains.
// Clipping must come first, since a vertex at or behind the eye has no projection. g_immediate
// itself is left unchanged, and z stays the eye depth in the projected copy.
void EndPrimitive()
{
    if (g_count <= 0) {
        return;
    }
    // The clippers start their output at the last vertex; a primitive that needs no
    // clipping keeps its own order, which strips and fans depend on.
    bool behind = false;
    for (int i = 0; i < g_count; ++i) {
        behind = behind || g_immediate[i].z < g_s.nearBound;
    }
    int count = g_count;
    // The far plane is clipped against just while clip plane 0 is on; without it, vertices past
    // the far bound pass through.
    if (g_s.nearFarOut && g_s.clipPlane0) {
        count = ClipNearFar(g_immediate, g_count);
    } else if (behind) {
        count = ClipNear(g_immediate, g_count);
    } else {
        std::copy_n(g_immediate, g_count, g_clipOut);
    }
    if (count == 0) {
        return;
    }
    if (g_recording) [[unlikely]] {
        // Records the vertices as given, before clipping and projection, but after a primitive
        // clipped away entirely has been left out.
        RecordImmediate(g_immediate, g_count, g_s.primitiveMode);
    }
    RasterVertex* v = g_clipOut;
    int minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    for (int i = 0; i < count; ++i) {
        std::int64_t px = 0, py = 0;
        if (g_s.ortho) {
            // In the orthographic case depth plays no part: with scaleX = 724, an x of 512000
            // lands 724 pixels right of the centre.
            px = static_cast<std::int64_t>(v[i].x) * g_s.scaleX / 512 / 1000 + g_s.centreX;
            py = static_cast<std::int64_t>(v[i].y) * g_s.scaleY / 512 / 1000 + g_s.centreY;
        } else {
            if (v[i].z <= 0) {
                return; // only a degenerate frustum lets such a vertex through the near clip
            }
            const double z = v[i].z;
            px = ProjectedQuotient(static_cast<std::int64_t>(v[i].x) * g_s.scaleX, v[i].z, z) + g_s.centreX;
            py = ProjectedQuotient(static_cast<std::int64_t>(v[i].y) * g_s.scaleY, v[i].z, z) + g_s.centreY;
        }
        if (px < -kScreenLimit || px > kScreenLimit || py < -kScreenLimit || py > kScreenLimit) {
            return; // cannot be held in 16.16 fixed point; such primitives are dropped
        }
        v[i].x = static_cast<std::int32_t>(px);
        v[i].y = static_cast<std::int32_t>(py);
        minX = std::min(minX, v[i].x), maxX = std::max(maxX, v[i].x), minY = std::min(minY, v[i].y),
        maxY = std::max(maxY, v[i].y);
    }
    // Orthographic primitives are never fogged, however deep their vertices lie.
    if (g_s.ortho) {
        g_s.fogNeeded = false;
    }
    if (BesideViewport(minX, maxX, minY, maxY)) {
        return;
    }
    if (count >= 3 && Culled(v, 0)) {
        return;
    }
    // Hashes the projected vertices as raw records. DrawProjectedCorners uses the same tag and
    // layout, so a triangle must look alike from either path; a change to the fields filled here
    // has to be made there as well.
    if (SignatureTakes3D(0x3D1u, v, static_cast<std::size_t>(count) * sizeof(RasterVertex), minY, maxY, minX, maxX)) {
        return;
    }
    switch (g_s.primitiveMode) {
    case 1: LineLoop(v, count); break;
    case 4:
    // Modes 4 and 7 hand over all vertices as a single polygon, so a begin-end pair holds one
    // triangle or one quad, not a list of them.
    case 7: RasterPolygon(v, count); break;
    case 5: RasterStrip(v, count); break;
    case 6: RasterFan(v, count); break;
    default: break;
    }
}

} // namespace

void flEnd() { EndPrimitive(); }

namespace {

// DrawProjectedCorners keeps one bit per corner in an unsigned, so this cannot grow past 32
// without changing that.
constexpr int kMaxCorners = 16;

// A point with its screen position and depth value where no triangle on it can need
// clipping: they are what each triangle's hand-over would make of it again. Written in
// place field by field: a record made on the stack and copied wide waits for its narrow
// stores to land.
void ConvertGridPoint(FLGridPointDone& p, float grey, float x, float y, float z)
{
    RasterVertex r;
    // Cleared so that the flag afterwards speaks for this point alone. The flag of the primitive
    // being made is lost, so a caller that needs it must save it.
    g_s.nearFarOut = false;
    ConvertVertex(r, x, y, z);
    p.x = r.x, p.y = r.y, p.z = r.z, p.colour = ColourValue(grey);
    p.outside = g_s.nearFarOut;
    p.fogged = g_s.fog && r.z >= g_s.fogStart;
    p.screenX = p.screenY = p.depth = 0;
    p.projected = false;
    // Projected just where EndPrimitive would neither near-clip nor drop the vertex. Other points
    // keep zeros and are left to the one-by-one path.
    if (!g_s.ortho && r.z >= g_s.nearBound && r.z > 0) {
        const double eyeDepth = r.z;
        const std::int64_t px =
            ProjectedQuotient(static_cast<std::int64_t>(r.x) * g_s.scaleX, r.z, eyeDepth) + g_s.centreX;
        const std::int64_t py =
            ProjectedQuotient(static_cast<std::int64_t>(r.y) * g_s.scaleY, r.z, eyeDepth) + g_s.centreY;
        if (px >= -kScreenLimit && px <= kScreenLimit && py >= -kScreenLimit && py <= kScreenLimit) {
            p.screenX = static_cast<std::int32_t>(px);
            p.screenY = static_cast<std::int32_t>(py);
            p.depth = Wrap(ExactQuotient(std::int64_t{1} << 42, eyeDepth));
            p.projected = true;
        }
    }
}

// A corner's texture and alpha-map coordinates in the units of the textures bound now.
// Left uninitialised in the arrays below: each is set before it is read, and clearing
// sixteen corners cost more than converting four.
struct CornerCoords {
    std::int32_t u, v, secondU, secondV;
};
// The vector store in CoordsOf writes all sixteen bytes at once, so the four fields must stay
// packed and in this order.
static_assert(sizeof(CornerCoords) == 16);

CornerCoords CoordsOf(float s, float t, float alphaS, float alphaT)
{
#if defined(__SSE2__)
    // All four rounded at once; the instruction's INT32_MIN (past the range, NaN, or
    // -2^31 itself) sends the corner through the one-by-one rounding.
    const __m128 scaled =
        _mm_mul_ps(_mm_setr_ps(s, t, alphaS, alphaT),
                   _mm_setr_ps(g_bind.tex.scaleU, g_bind.tex.scaleV, g_bind.alpha.scaleU, g_bind.alpha.scaleV));
    const __m128i rounded = _mm_cvtps_epi32(scaled);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(rounded, _mm_set1_epi32(INT32_MIN))) == 0) [[likely]] {
        CornerCoords c;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&c), rounded);
        return c;
    }
#endif
    return CornerCoords{RoundToInt(s * g_bind.tex.scaleU), RoundToInt(t * g_bind.tex.scaleV),
                        RoundToInt(alphaS * g_bind.alpha.scaleU), RoundToInt(alphaT * g_bind.alpha.scaleV)};
}

// A corner as the calls would hand it over: eye-space position, converted coordinates.
// Written in place field by field: a record made on the stack and copied wide waits for
// its narrow stores to land.
void SetEyeVertex(RasterVertex& r, const CornerCoords& c, const FLGridPointDone& p)
{
    r.x = p.x, r.y = p.y, r.z = p.z;
    r.u = c.u, r.v = c.v, r.secondU = c.secondU, r.secondV = c.secondV;
    r.r = r.g = r.b = p.colour;
    r.fog = 0;
    r.alpha = 0xF8000;
}

// Each triangle goes through its own begin-end pair, as the calls would send it.
void DrawCornerVerticesOneByOne(const CornerCoords* coords, const FLGridPointDone* const* points, int cornerCount,
                                const unsigned char* indices, int triangles)
{
    for (int t = 0; t < triangles; ++t) {
        BeginPrimitive(GL_TRIANGLES);
        for (int k = 0; k < 3; ++k) {
            const int i = indices[3 * t + k];
            // A bad index ends the whole call, but the triangles before it are already drawn.
            if (i >= cornerCount) {
                return;
            }
            const FLGridPointDone& p = *points[i];
            SetEyeVertex(g_immediate[k], coords[i], p);
            // Gathers the flags that flVertex3f would have raised while converting the same
            // corners.
            g_s.nearFarOut = g_s.nearFarOut || p.outside;
            g_s.fogNeeded = g_s.fogNeeded || p.fogged;
        }
        g_cursor = g_count = 3;
        EndPrimitive();
    }
}

// Whether the triangles can be handed over from the points' own projections: no corner
// needs the near or far clip, every index names a corner, triangles are filled.
bool ProjectedCornersServe(const FLGridPointDone* const* points, int cornerCount, const unsigned char* indices,
                           int triangles)
{
    if (g_s.ortho || g_s.polygonMode == GL_LINE) {
        return false;
    }
    for (int i = 0; i < cornerCount; ++i) {
        // A projected point is already past the near bound. Being outside matters just with clip
        // plane 0 on, as in EndPrimitive.
        if (!points[i]->projected || (points[i]->outside && g_s.clipPlane0)) {
            return false;
        }
    }
    for (int n = 0; n < 3 * triangles; ++n) {
        if (indices[n] >= cornerCount) {
            return false;
        }
    }
    return true;
}

// What the hand-over and the rasteriser's preparation would do triangle by triangle, with
// each corner projected, divided and rejected on its own point's values: a corner is
// prepared once for all its triangles, and a triangle off the viewport or facing away
// costs no more than its test. Recording and hashing see what they would see.
void DrawProjectedCorners(const CornerCoords* coords, const FLGridPointDone* const* points,
                          const unsigned char* indices, int triangles)
{
    const bool divideSecond = PolygonDividesSecond();
    // Each corner's coordinates divided once for its triangles; the vertices are then
    // written field by field, as the hand-over's preparation writes them (a wide copy of
    // a record just written narrow waits for the stores to land).
    PreparedCoords divided[kMaxCorners];
    // Bit i is set once divided[i] is filled. Corners are divided on first use, so one whose
    // triangles are all rejected costs nothing.
    unsigned dividedMask = 0;
    g_s.primitiveMode = GL_TRIANGLES;
    for (int t = 0; t < triangles; ++t) {
        const unsigned char* at = indices + 3 * t;
        const FLGridPointDone* p[3] = {points[at[0]], points[at[1]], points[at[2]]};
        g_s.nearFarOut = p[0]->outside || p[1]->outside || p[2]->outside;
        g_s.fogNeeded = p[0]->fogged || p[1]->fogged || p[2]->fogged;
        // Recorded before any rejection, because EndPrimitive also records primitives that then
        // turn out to be off the viewport or culled.
        if (g_recording) [[unlikely]] {
            RasterVertex eye[3];
            for (int k = 0; k < 3; ++k) {
                SetEyeVertex(eye[k], coords[at[k]], *p[k]);
            }
            RecordImmediate(eye, 3, GL_TRIANGLES);
        }
        UnsetVertices<3> room;
        RasterVertex* v = room.at;
        for (int k = 0; k < 3; ++k) {
            // Just x and y are set at first; the tests below need no more, and the remaining
            // fields are filled for triangles that pass.
            v[k].x = p[k]->screenX, v[k].y = p[k]->screenY;
        }
        const int minX = std::min({v[0].x, v[1].x, v[2].x}), maxX = std::max({v[0].x, v[1].x, v[2].x});
        const int minY = std::min({v[0].y, v[1].y, v[2].y}), maxY = std::max({v[0].y, v[1].y, v[2].y});
        if (BesideViewport(minX, maxX, minY, maxY) || Culled(v, 0)) {
            continue;
        }
        if (g_sig.active) [[unlikely]] {
            // The hash takes the vertices as the hand-over has them, projected, not prepared.
            for (int k = 0; k < 3; ++k) {
                // SetEyeVertex overwrites x and y with the eye position, so the projected ones are
                // kept aside and put back.
                const std::int32_t x = v[k].x, y = v[k].y;
                SetEyeVertex(v[k], coords[at[k]], *p[k]);
                v[k].x = x, v[k].y = y;
            }
        }
        if (SignatureTakes3D(0x3D1u, v, 3 * sizeof(RasterVertex), minY, maxY, minX, maxX)) {
            continue;
        }
        // Comes after the hash, so that a triangle without rows is still counted in it.
        if (PreparedTriangleWithoutRows(p[0]->screenY, p[1]->screenY, p[2]->screenY)) {
            // Between two rows (the far ground's thin slivers): nothing to prepare.
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const int i = at[k];
            const FLGridPointDone& q = *p[k];
            if ((dividedMask & (1u << i)) == 0) {
                RasterVertex eye;
                SetEyeVertex(eye, coords[i], q);
                divided[i] = CoordsAtDepthPaired(eye, true, divideSecond);
                dividedMask |= 1u << i;
            }
            RasterVertex& r = v[k];
            // Screen positions go to 16.16 fixed point; the kScreenLimit test in ConvertGridPoint
            // ensures that they fit.
            r.x = Shl(q.screenX, 16), r.y = Shl(q.screenY, 16), r.z = PreparedDepth(q.depth);
            r.u = divided[i].u, r.v = divided[i].v, r.secondU = divided[i].secondU, r.secondV = divided[i].secondV;
            r.r = r.g = r.b = q.colour;
            r.alpha = 0xF8000;
            // Depends on the triangle, not the corner: a near corner gets its fog value when
            // another corner is fogged. That is why fog is not kept with the divided coordinates.
            r.fog = g_s.fogNeeded ? FogAtDepth(q.z) : 0;
        }
        RasterPreparedPolygon(v, 3, false);
    }
    if (triangles > 0) {
        // The last triangle stays the primitive being made, as after its own end call.
        const unsigned char* at = indices + 3 * (triangles - 1);
        for (int k = 0; k < 3; ++k) {
            SetEyeVertex(g_immediate[k], coords[at[k]], *points[at[k]]);
        }
        g_cursor = g_count = 3;
    }
}

void DrawCornerVertices(const CornerCoords* coords, const FLGridPointDone* const* points, int cornerCount,
                        const unsigned char* indices, int triangles)
{
    if (ProjectedCornersServe(points, cornerCount, indices, triangles)) {
        DrawProjectedCorners(coords, points, indices, triangles);
    } else {
        DrawCornerVerticesOneByOne(coords, points, cornerCount, indices, triangles);
    }
}

} // namespace

void flDrawCornerTriangles(const FLCorner* corners, int cornerCount, const unsigned char* indices, int triangles)
{
    if (corners == nullptr || indices == nullptr || cornerCount <= 0 || cornerCount > kMaxCorners) {
        return;
    }
    // Left uninitialised; the first cornerCount entries are filled below, and indices are checked
    // against cornerCount before drawing uses them.
    FLGridPointDone points[kMaxCorners];
    const FLGridPointDone* pointOf[kMaxCorners];
    CornerCoords coords[kMaxCorners];
    for (int i = 0; i < cornerCount; ++i) {
        const FLCorner& c = corners[i];
        coords[i] = CoordsOf(c.s, c.t, c.alphaS, c.alphaT);
        ConvertGridPoint(points[i], c.grey, c.x, c.y, c.z);
        pointOf[i] = &points[i];
    }
    DrawCornerVertices(coords, pointOf, cornerCount, indices, triangles);
}

void flConvertGridPoints(const FLGridPoint* points, int count, FLGridPointDone* out)
{
    if (points == nullptr || out == nullptr) {
        return;
    }
    // Converting is no part of a primitive: the one being made keeps its flag.
    const bool nearFarOut = g_s.nearFarOut;
    for (int i = 0; i < count; ++i) {
        ConvertGridPoint(out[i], points[i].grey, points[i].x, points[i].y, points[i].z);
    }
    g_s.nearFarOut = nearFarOut;
}

// Takes points converted beforehand, so neighbouring calls can share them, while texture
// coordinates are scaled here for the textures bound now.
void flDrawGridTriangles(const FLGridCorner* corners, int cornerCount, const unsigned char* indices, int triangles)
{
    if (corners == nullptr || indices == nullptr || cornerCount <= 0 || cornerCount > kMaxCorners) {
        return;
    }
    const FLGridPointDone* pointOf[kMaxCorners];
    CornerCoords coords[kMaxCorners];
    for (int i = 0; i < cornerCount; ++i) {
        const FLGridCorner& c = corners[i];
        // Checked while gathering, so one missing point means that nothing is drawn.
        if (c.point == nullptr) {
            return;
        }
        pointOf[i] = c.point;
        coords[i] = CoordsOf(c.s, c.t, c.alphaS, c.alphaT);
    }
    DrawCornerVertices(coords, pointOf, cornerCount, indices, triangles);
}

void flTestValue(int value) { g_s.testValue = value; }

// These calls are accepted and change nothing; the second texture's coordinates come in through
// flAlphaCoord2f.
void flActiveTextureARB(unsigned int) {}
void flClientActiveTextureARB(unsigned int) {}
void flMultiTexCoord2fARB(unsigned int, float, float) {}
void flFilter256() {}
void fluOrtho2D(double, double, double, double) {}
